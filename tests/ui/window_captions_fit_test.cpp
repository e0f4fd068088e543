// Every caption of every built-in language fits its control, whether the
// program started in that language or switched to it.

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionGroupBox>

#include "ui/about_box.h"
#include "window_test_support.h"

namespace quillon::testing {
namespace {

// Removes every ampersand so that widths are measured on the caption as drawn, without its
// shortcut markers; for example, "&Rename" is measured as "Rename".
QString Shown(QString text) {
    text.remove(QLatin1Char('&'));
    return text;
}

// What each captioned control needs against what it has, in pixels; the
// controls that do not fit.
QStringList Misfits(const QWidget* window) {
    QStringList misfits;
    // Records a control only when it needs strictly more pixels than it has, so a caption of 80
    // pixels in a control 80 pixels wide counts as fitting. The line names the control, the part
    // measured and both widths.
    const auto misfit = [&](const QWidget* widget, int needed, int has, const char* what) {
        if (needed > has) {
            misfits << QStringLiteral("%1 %2 needs %3, has %4")
                           .arg(widget->objectName(), QLatin1String(what))
                           .arg(needed)
                           .arg(has);
        }
    };
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        // Hidden controls are skipped, and so are unnamed ones, whose report line would not tell
        // which control failed.
        if (widget->isHidden() || widget->objectName().isEmpty()) continue;
        const QFontMetrics metrics = widget->fontMetrics();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            if (button->text().isEmpty()) continue;
            // Push buttons are measured as their text plus 6 pixels of margin. Check boxes and
            // radio buttons use their size hint, which includes the indicator drawn beside the
            // text.
            const int needed = qobject_cast<const QPushButton*>(widget) != nullptr
                                   ? metrics.horizontalAdvance(Shown(button->text())) + 6
                                   : button->sizeHint().width();
            misfit(widget, needed, widget->width(), "text");
        } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            // Word-wrapped labels reflow to their width and are skipped. Every other label is
            // checked one explicit line at a time, so a two-line caption is judged by its longest
            // line.
            if (label->wordWrap() || label->text().isEmpty()) continue;
            for (const QString& line : label->text().split(QLatin1Char('\n'))) {
                misfit(widget, metrics.horizontalAdvance(line), widget->width(), "line");
            }
        } else if (const auto* frame = qobject_cast<const QGroupBox*>(widget)) {
            // Frames narrower than 10 pixels and frames without a title are left out.
            if (frame->title().isEmpty() || frame->width() < 10) continue;
            // The title needs its own width plus 16 pixels for the frame's inset on each side.
            misfit(widget, metrics.horizontalAdvance(Shown(frame->title())) + 16, frame->width(),
                   "title");
            // The frame's border line runs above its top row, not through it.
            QStyleOptionGroupBox option;
            option.initFrom(frame);
            option.text = frame->title();
            option.textAlignment = frame->alignment();
            option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            option.lineWidth = 1;
            const int line =
                frame->style()
                    ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, frame)
                    .top();
            for (const QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (child->isHidden()) continue;
                // Each visible direct child must start at least 2 pixels below the border line.
                // For example, with the line at y 8, a child at y 9 is reported and a child at y
                // 10 passes.
                misfit(child, line + 2, child->y(), "top below the border line");
            }
        }
    }
    return misfits;
}

struct FitCase {
    const char* name;
    const char* startFile;  // the language stored at start
    const char* entry;      // the Language menu entry picked afterwards, if any
};

// Each FitCase value runs the same check under the window fixture.
class CaptionsFit : public WindowFixture, public ::testing::WithParamInterface<FitCase> {};

TEST_P(CaptionsFit, InTheMainWindowAndTheAboutBox) {
    const FitCase& c = GetParam();
    // The start language is stored before Form() builds the window, so the window is built in that
    // language from the outset.
    WriteSetting("languagedefault", QString::fromLatin1(c.startFile));
    Form();
    // An empty entry means the window is checked in the language it started in, with no switch.
    if (*c.entry != '\0') {
        bool picked = false;
        // Every menu entry whose text matches exactly is triggered. The assertion then fails the
        // case if no entry matched.
        for (QAction* entry : Ui().mnuLangs) {
            if (entry->text() == QLatin1String(c.entry)) {
                entry->trigger();
                picked = true;
            }
        }
        ASSERT_TRUE(picked) << c.entry;
    }
    const QStringList main = Misfits(&Window());
    EXPECT_TRUE(main.isEmpty()) << main.join(QLatin1Char('\n')).toStdString();

    // The About box is opened through the menu, so it is built in the current language before its
    // captions are measured.
    Ui().mnuAbout->trigger();
    ASSERT_NE(Form().About(), nullptr);
    const QStringList about = Misfits(Form().About());
    EXPECT_TRUE(about.isEmpty()) << about.join(QLatin1Char('\n')).toStdString();
}

// The name field of each case becomes the test's name, so a failure shows which language path
// broke.
INSTANTIATE_TEST_SUITE_P(
    Languages, CaptionsFit,
    ::testing::Values(FitCase{"StartedInGb2312", "chinesegb2312.lng", ""},
                      FitCase{"StartedInBig5", "chinesebig5.lng", ""},
                      FitCase{"StartedInEnglish", "english.lng", ""},
                      FitCase{"SwitchedToEnglish", "chinesegb2312.lng", "English"},
                      FitCase{"SwitchedToBig5", "english.lng", "chinesebig5"},
                      FitCase{"SwitchedToGb2312", "chinesebig5.lng", "chinesegb2312"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillon::testing
