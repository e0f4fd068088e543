/*
 * Builds the About dialog in code. Each control is placed in twips converted to pixels and
 * registered with the window's language object under its language-file name, with an index for
 * array members. The constructor fixes the size and wires the two buttons. Load then fills the
 * texts from the message catalogue, shows the box and applies the language file. Clicks on the
 * icon and the description arrive through the event filter, and showEvent centres the box on its
 * first showing.
 */
#include "ui/about_box.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "lang/language_apply.h"
#include "lang/language_state.h"
#include "lang/maker_addresses.h"
#include "lang/message_catalogue.h"
#include "lang/message_numbers.h"
#include "platform/program_info.h"
#include "ui/open_document.h"
#include "ui/program_pictures.h"
#include "ui/system_info_program.h"
#include "ui/twips.h"
#include "ui/window_placement.h"

namespace quillon {
namespace {

// The box's outer size less a fixed dialog's frame: the inner area every
// control of the box fits in.
constexpr int kInnerWidthTwips = 5646;
constexpr int kInnerHeightTwips = 3708;

QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

// The size is passed with the data, so the address needs no terminating NUL.
QString HomePageBare() {
    return QString::fromLatin1(kHomePageAddressBare.data(),
                               static_cast<qsizetype>(kHomePageAddressBare.size()));
}

// All four arguments are in twips, and each is converted to pixels on its own.
void Place(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                        TwipsToPixels(height));
}

QLabel* BlackLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Plain text keeps any markup characters in messages from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

// One half of the etched rule: a horizontal line of a colour and width.
class LineShape : public QWidget {
  public:
    LineShape(QColor colour, QWidget* parent) : QWidget(parent), colour_(colour) {
        // Clicks pass through the rule to whatever lies beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        painter.fillRect(rect(), colour_);
    }

  private:
    QColor colour_;
};

}  // namespace

AboutBox::AboutBox(UserHost& host, QWidget* parent)
    : QDialog(parent), host_(host), language_(this, QStringLiteral("frmAbout")) {
    setObjectName(QStringLiteral("frmAbout"));
    // A title bar only: no minimise, maximise or close button; a tool window
    // gets no task-bar entry.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Because the box is not modal, show() in Load returns at once.
    setModal(false);
    setWindowTitle(Utf8("关于 Quillon"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9);
    setFont(font);
    // The controls must exist before the connects below, which use ui_.cmdOK and ui_.cmdSysInfo.
    BuildControls();
    setFixedSize(TwipsToPixels(kInnerWidthTwips), TwipsToPixels(kInnerHeightTwips));

    connect(ui_.cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_.cmdSysInfo, &QPushButton::clicked, this, &AboutBox::OnCmdSysInfoClick);
}

AboutBox::~AboutBox() = default;

void AboutBox::BuildControls() {
    auto declare = [&](const char* name, int index, ControlKind kind, QWidget* widget) {
        // An index gives an array-style name such as "Line1(1)", so both halves of the rule share
        // the language-file name Line1. An index of -1 gives the bare name.
        widget->setObjectName(index < 0
                                  ? QString::fromLatin1(name)
                                  : QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index));
        language_.AddControl(QString::fromLatin1(name), index, kind, widget);
    };

    ui_.picIcon = new QLabel(this);
    ui_.picIcon->setPixmap(ProgramIcon().pixmap(TwipsToPixels(432)));
    Place(ui_.picIcon, 240, 240, 432, 432);
    // Through eventFilter, a left-button release on the icon calls OnPicIconClick.
    ui_.picIcon->installEventFilter(this);
    declare("picIcon", -1, ControlKind::Other, ui_.picIcon);

    ui_.cmdOK = new QPushButton(Utf8("确定"), this);
    ui_.cmdOK->setDefault(true);
    Place(ui_.cmdOK, 4125, 2880, 1500, 345);
    declare("cmdOK", -1, ControlKind::CommandButton, ui_.cmdOK);

    ui_.cmdSysInfo = new QPushButton(Utf8("系统信息(&S)..."), this);
    // Without this, the button would become the default while focused, and Enter would open system
    // information instead of closing the box.
    ui_.cmdSysInfo->setAutoDefault(false);
    Place(ui_.cmdSysInfo, 4140, 3360, 1485, 345);
    declare("cmdSysInfo", -1, ControlKind::CommandButton, ui_.cmdSysInfo);

    ui_.Image1 = new QLabel(this);
    ui_.Image1->setPixmap(DrawAboutPicture(QSize(TwipsToPixels(960), TwipsToPixels(1440))));
    Place(ui_.Image1, 2760, 1080, 960, 1440);
    // Image1 starts hidden. Clicking the icon swaps it with the description, whose area it
    // overlaps.
    ui_.Image1->setVisible(false);
    declare("Image1", -1, ControlKind::Other, ui_.Image1);

    // The etched rule: grey, with the white half just below it.
    ui_.Line1_1 = new LineShape(QColor(128, 128, 128), this);
    // The rule ends at 5666 twips, beyond the 5646-twip inner width, so it is clipped at the
    // dialog's right edge.
    ui_.Line1_1->setGeometry(TwipsToPixels(96), TwipsToPixels(2640), TwipsToPixels(5666 - 96), 1);
    declare("Line1", 1, ControlKind::Other, ui_.Line1_1);

    ui_.lblDescription = BlackLabel(QString(), this);
    ui_.lblDescription->setWordWrap(true);
    ui_.lblDescription->setToolTip(Utf8("登陆“青禾软件”主页"));
    // Together with the tooltip, the pointing cursor marks the description as a link, which
    // eventFilter opens on click.
    ui_.lblDescription->setCursor(Qt::PointingHandCursor);
    Place(ui_.lblDescription, 1056, 1128, 3888, 1404);
    ui_.lblDescription->installEventFilter(this);
    declare("lblDescription", -1, ControlKind::Label, ui_.lblDescription);

    ui_.lblTitle = BlackLabel(Utf8("青禾批量改名器（Quillon）:"), this);
    Place(ui_.lblTitle, 1050, 240, 3885, 480);
    declare("lblTitle", -1, ControlKind::Label, ui_.lblTitle);

    ui_.Line1_0 = new LineShape(Qt::white, this);
    // Moved down one pixel and two pixels high, the white half lies directly under the one-pixel
    // grey line.
    ui_.Line1_0->setGeometry(TwipsToPixels(120), TwipsToPixels(2640) + 1, TwipsToPixels(5675 - 120),
                             2);
    declare("Line1", 0, ControlKind::Other, ui_.Line1_0);

    ui_.lblVersion = new QLabel(Utf8("版本"), this);
    ui_.lblVersion->setTextFormat(Qt::PlainText);
    Place(ui_.lblVersion, 1050, 780, 3885, 225);
    declare("lblVersion", -1, ControlKind::Label, ui_.lblVersion);
}

void AboutBox::Load() {
    setWindowTitle(GetMessage(msg::kAboutWord) + ApplicationTitle());
    ui_.lblVersion->setText(GetMessage(msg::kVersionWord) + GetVersionText(false));
    ui_.lblTitle->setText(ApplicationTitle());
    ui_.lblDescription->setText(GetMessage(msg::kAuthorCredit) + QStringLiteral("   \n\n") +
                                GetMessage(msg::kStudioLine) + QStringLiteral("\n\n    ") +
                                HomePageBare());
    show();
    // The language file is applied only after the box is shown.
    ApplyLanguageFile(AboutLanguageFilePath(), true, &language_);
    // The build number is appended after the language file has been applied, so it follows
    // whatever version caption the file left.
    ui_.lblVersion->setText(ui_.lblVersion->text() + QLatin1Char(' ') + GetVersionText(true));
}

void AboutBox::OnCmdSysInfoClick() {
    StartSysInfo(host_);
}

void AboutBox::OnLblDescriptionClick() {
    OpenDocument(HomePageBare(), host_);
}

void AboutBox::OnPicIconClick() {
    // isHidden reads each widget's own flag even while the dialog is hidden, so the two widgets
    // always swap.
    ui_.lblDescription->setVisible(ui_.lblDescription->isHidden());
    ui_.Image1->setVisible(ui_.Image1->isHidden());
}

bool AboutBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* widget = static_cast<QWidget*>(watched);
        // Only a release inside the widget counts, so pressing and dragging off cancels the click,
        // as with a button.
        if (mouse->button() == Qt::LeftButton &&
            widget->rect().contains(mouse->position().toPoint())) {
            if (watched == ui_.picIcon) OnPicIconClick();
            if (watched == ui_.lblDescription) OnLblDescriptionClick();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centring happens only on the first show, so a box that was moved and is shown again stays
    // where it was left.
    if (centred_) return;
    centred_ = true;
    CentreOnItsScreen(*this);
}

}  // namespace quillon
