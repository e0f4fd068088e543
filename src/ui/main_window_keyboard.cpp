// What keyboard and screen reader users meet in the main window: the names
// the inputs are read by, the order Tab walks them in, and the option groups
// Tab enters at their chosen option.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include "ui/accessible_combo_box.h"
#include "ui/drive_list.h"
#include "ui/file_list.h"
#include "ui/focus_mark.h"
#include "ui/folder_list_box.h"
#include "ui/main_window.h"

namespace quillon {

namespace {

QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

// Only the chosen option of a group is a Tab stop; the arrow keys move
// between the options, as in any option group.
template <std::size_t N>
void TabEntersAtChosenOption(const std::array<QRadioButton*, N>& group) {
    auto update = [group] {
        for (QRadioButton* option : group) {
            option->setFocusPolicy(option->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
        }
    };
    for (QRadioButton* option : group) QObject::connect(option, &QAbstractButton::toggled, update);
    update();
}

// Alt pressed and let go on its own enters the menu bar, on every platform
// style: the Chinese captions carry no letters to reach a menu by.
class AltEntersMenuBar : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_MenuBar_AltKeyNavigation) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }

    // Some styles light up a menu bar entry only while its menu is open;
    // the entry the keyboard stands on is lit up too.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_MenuBarItem && (option->state & State_Selected)) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                QStyleOptionMenuItem lit(*item);
                lit.state |= State_Sunken;
                return QProxyStyle::drawControl(element, &lit, painter, widget);
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

}  // namespace

void MainWindow::OpenFirstMenu() {
    for (QAction* entry : menuBar()->actions()) {
        if (!entry->isVisible() || !entry->isEnabled() || entry->menu() == nullptr) continue;
        menuBar()->setActiveAction(entry);
        const QList<QAction*> inside = entry->menu()->actions();
        for (QAction* first : inside) {
            if (first->isVisible() && first->isEnabled() && !first->isSeparator()) {
                entry->menu()->setActiveAction(first);
                break;
            }
        }
        return;
    }
}

std::vector<QWidget*> MainWindow::TabOrder() const {
    const MainControls& c = ui_;
    return {c.Drive3,        c.Dir3,          c.Combo3,       c.File3,         c.Combo5,
            c.ChkRenSubdirs, c.CmdFormatName, c.Option1[0],   c.Option1[1],    c.Option1[2],
            c.Check4,        c.Txtnewprefix,  c.TxtIncrement, c.Option2[0],    c.Option2[1],
            c.Option2[2],    c.Option2[3],    c.ChkNoCounter, c.TxtNewpostfix, c.Option3[0],
            c.Option3[1],    c.Option3[2],    c.Text6,        c.CmdPreview,    c.ChkRenSubdirs2,
            c.CmdRenamer};
}

void MainWindow::SetUpKeyboard() {
    // Each box is read by its own caption, so its name follows the language.
    ui_.Label11->setBuddy(ui_.Txtnewprefix);
    ui_.Label15->setBuddy(ui_.TxtIncrement);
    ui_.Label12->setBuddy(ui_.TxtNewpostfix);
    ui_.Label16->setBuddy(ui_.Text6);

    // Inputs without a caption of their own; the language file renames them.
    ui_.Drive3->setAccessibleName(Utf8("驱动器"));
    ui_.Dir3->setAccessibleName(Utf8("文件夹"));
    ui_.Combo3->setAccessibleName(Utf8("文件类型"));
    ui_.File3->setAccessibleName(Utf8("文件"));
    ui_.Combo5->setAccessibleName(Utf8("特殊功能"));

    const std::vector<QWidget*> order = TabOrder();
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    TabEntersAtChosenOption(ui_.Option1);
    TabEntersAtChosenOption(ui_.Option2);
    TabEntersAtChosenOption(ui_.Option3);

    new FocusMark(this);

    auto* style = new AltEntersMenuBar(QStyleFactory::create(menuBar()->style()->name()));
    style->setParent(menuBar());
    menuBar()->setStyle(style);
    auto* f10 = new QAction(this);
    f10->setShortcut(QKeySequence(Qt::Key_F10));
    connect(f10, &QAction::triggered, this, &MainWindow::OpenFirstMenu);
    addAction(f10);
}

}  // namespace quillon
