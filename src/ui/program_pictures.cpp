/*
 * Paints the program's pictures with QPainter, drawing in fixed design units scaled to the
 * requested size. The icon is drawn on a 32-unit square, the about picture on a 64 by 96 grid, and
 * the side strip is a gradient with light stripes. ProgramIcon and DrawAboutPicture both get the
 * icon from DrawIcon, so they show the same drawing.
 */
#include "ui/program_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace quillon {

namespace {

QPixmap DrawIcon(int side) {
    QPixmap pixmap(side, side);
    // A new QPixmap has undefined contents, so it is cleared to transparent before painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    PaintProgramIcon(painter, side);
    return pixmap;
}

}  // namespace

void PaintProgramIcon(QPainter& painter, qreal side) {
    // save and restore leave the caller's pen, brush and transform as they were. The scale maps 32
    // units onto side, so at side 16 every coordinate is halved.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 32.0, side / 32.0);

    // A sheet of paper with a folded corner.
    QPainterPath sheet;
    sheet.moveTo(6, 3);
    sheet.lineTo(20, 3);
    sheet.lineTo(26, 9);
    sheet.lineTo(26, 29);
    sheet.lineTo(6, 29);
    sheet.closeSubpath();
    painter.setPen(QPen(QColor(60, 90, 60), 1.2));
    painter.setBrush(QColor(250, 250, 240));
    painter.drawPath(sheet);
    painter.setBrush(QColor(215, 225, 205));
    // The folded corner is a separate triangle painted over the sheet's top-right edge.
    painter.drawPolygon(QPolygonF({QPointF(20, 3), QPointF(20, 9), QPointF(26, 9)}));

    // A green blade of grain across it.
    QPainterPath blade;
    blade.moveTo(10, 26);
    // Two curves outline the blade: up one edge to the tip at (22,8), then back down the other
    // edge.
    blade.cubicTo(11, 18, 15, 12, 22, 8);
    blade.cubicTo(18, 14, 15, 20, 13, 26);
    blade.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(46, 139, 87));
    painter.drawPath(blade);
    painter.setBrush(QColor(110, 180, 90));
    painter.drawEllipse(QPointF(17, 17), 2.2, 1.4);
    painter.drawEllipse(QPointF(14, 21), 2.0, 1.3);
    painter.restore();
}

QIcon ProgramIcon() {
    QIcon icon;
    // Pixmaps at five sizes are added so QIcon can pick the closest one for each use.
    for (int side : {16, 24, 32, 48, 64}) icon.addPixmap(DrawIcon(side));
    return icon;
}

QPixmap DrawAboutPicture(QSize size) {
    // The picture is never smaller than 24x36; a request for 10x10 yields 24x36. A size not in 2:3
    // proportion stretches the drawing unevenly.
    QPixmap pixmap(size.expandedTo(QSize(24, 36)));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixmap.width() / 64.0, pixmap.height() / 96.0);

    QLinearGradient ground(0, 0, 0, 96);
    ground.setColorAt(0, QColor(244, 250, 238));
    ground.setColorAt(1, QColor(196, 228, 182));
    painter.setPen(QPen(QColor(46, 139, 87), 1.5));
    painter.setBrush(ground);
    painter.drawRoundedRect(QRectF(1, 1, 62, 94), 7, 7);

    // The icon is painted at 88 pixels, then its whole source rectangle is scaled into a 44-unit
    // square.
    painter.drawPixmap(QRectF(10, 6, 44, 44), DrawIcon(88), QRectF(0, 0, 88, 88));

    // A sheet with an old name, an arrow, and the same sheet renamed.
    auto sheet = [&](double left, const QColor& fill, const QColor& lines) {
        QPainterPath path;
        path.moveTo(left, 60);
        path.lineTo(left + 12, 60);
        path.lineTo(left + 17, 65);
        path.lineTo(left + 17, 84);
        path.lineTo(left, 84);
        path.closeSubpath();
        painter.setPen(QPen(QColor(60, 90, 60), 1));
        painter.setBrush(fill);
        painter.drawPath(path);
        painter.setPen(QPen(lines, 1.6));
        // This draws three text lines per sheet, at y = 69, 74 and 79.
        for (double y = 69; y <= 79; y += 5)
            painter.drawLine(QPointF(left + 3, y), QPointF(left + 14, y));
    };
    sheet(6, QColor(250, 250, 240), QColor(150, 150, 150));
    sheet(41, QColor(235, 248, 228), QColor(46, 139, 87));
    painter.setPen(QPen(QColor(46, 139, 87), 2.2, Qt::SolidLine, Qt::RoundCap));
    // The shaft and two head strokes meet at (37,72), forming an arrow that points right.
    painter.drawLine(QPointF(26, 72), QPointF(37, 72));
    painter.drawLine(QPointF(33, 68), QPointF(37, 72));
    painter.drawLine(QPointF(33, 76), QPointF(37, 72));
    return pixmap;
}

QPixmap DrawSideStrip(QSize size) {
    // The size is at least 1x1, so the painter always has a device. No transparent fill is needed
    // because fillRect covers the whole pixmap.
    QPixmap pixmap(size.expandedTo(QSize(1, 1)));
    QPainter painter(&pixmap);
    QLinearGradient gradient(0, 0, 0, pixmap.height());
    gradient.setColorAt(0, QColor(46, 139, 87));
    gradient.setColorAt(1, QColor(190, 225, 170));
    painter.fillRect(pixmap.rect(), gradient);
    painter.setPen(QColor(255, 255, 255, 90));
    // Half-transparent white lines are drawn every 12 pixels down the strip, each falling 4 pixels
    // across its width.
    for (int y = 6; y < pixmap.height(); y += 12) painter.drawLine(2, y, pixmap.width() - 3, y + 4);
    return pixmap;
}

}  // namespace quillon
