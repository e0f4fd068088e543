// Writes the program's icon, as the window draws it, into the icon files
// the desktop menus use: PNG files at the usual sizes and a scalable SVG,
// laid out as share/icons/hicolor/ wants them.
//
//   make_icons OUTPUT_FOLDER ICON_NAME

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>

#include "ui/program_pictures.h"

namespace {

bool WritePng(const QString& folder, const QString& name, int side) {
    const QString dir = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(side);
    if (!QDir().mkpath(dir)) return false;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        quillon::PaintProgramIcon(painter, side);
    }
    return image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG");
}

bool WriteSvg(const QString& folder, const QString& name) {
    const QString dir = folder + QStringLiteral("/scalable/apps");
    if (!QDir().mkpath(dir)) return false;
    constexpr int kSide = 32;  // the units the icon is drawn in
    QSvgGenerator svg;
    svg.setFileName(dir + QLatin1Char('/') + name + QStringLiteral(".svg"));
    svg.setSize(QSize(kSide, kSide));
    svg.setViewBox(QRect(0, 0, kSide, kSide));
    svg.setTitle(QStringLiteral("Quillon"));
    svg.setDescription(QStringLiteral("The Quillon program icon"));
    QPainter painter;
    if (!painter.begin(&svg)) return false;
    quillon::PaintProgramIcon(painter, kSide);
    return painter.end();
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: make_icons OUTPUT_FOLDER ICON_NAME\n", stderr);
        return 2;
    }
    const QString& folder = arguments[1];
    const QString& name = arguments[2];
    for (int side : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        if (!WritePng(folder, name, side)) {
            std::fprintf(stderr, "make_icons: cannot write the %dx%d icon\n", side, side);
            return 1;
        }
    }
    if (!WriteSvg(folder, name)) {
        std::fputs("make_icons: cannot write the scalable icon\n", stderr);
        return 1;
    }
    return 0;
}
