/*
 * Tests the main window for keyboard and screen-reader use in each built-in language. The checks
 * cover the accessible name of each input, the Tab order, where focus goes after a run or a
 * refusal, clashing shortcut letters, entering the menu bar with Alt or F10, the contrast of the
 * focus mark, and how a disabled text box looks. KeyboardTest shows the window active so that
 * focus and Tab behave as on screen. SwitchLanguage works through the Language menu. The free
 * helpers gather captions, find shortcut letters that are used twice and compute contrast ratios
 * from luminance.
 */
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cmath>

#include "ui/drive_list.h"
#include "ui/file_list.h"
#include "ui/focus_mark.h"
#include "ui/folder_list_box.h"
#include "ui/preview_list_window.h"
#include "window_test_support.h"

namespace quillon::testing {
namespace {

class KeyboardTest : public WindowFixture {
  protected:
    // The window shown and active, so that focus and Tab behave as on screen.
    void ShowActive() {
        Form();
        Window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    }

    // Triggers every entry whose text matches exactly; an unknown name does nothing.
    void SwitchLanguage(const char* entryText) {
        for (QAction* entry : Ui().mnuLangs) {
            if (entry->text() == QLatin1String(entryText)) entry->trigger();
        }
    }

    // Returns the accessible Name a screen reader would announce, or an empty string when the
    // widget has no accessible interface.
    static QString Name(QWidget* widget) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        return face != nullptr ? face->text(QAccessible::Name) : QString();
    }
    // What the input holds, for the boxes that hold a text.
    static QString Content(QWidget* widget) {
        if (auto* line = qobject_cast<QLineEdit*>(widget)) return line->text();
        if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->currentText();
        // Other widgets give an empty string, so the "name differs from content" check only has
        // force for text inputs.
        return {};
    }

    // The object names Tab visits from `start` until it comes back round.
    QStringList TabWalk(QWidget* start) {
        // Walks until focus comes back to the start, loses focus entirely, or reaches 60 steps, so
        // an order that never closes still ends. The start is listed once, at the head.
        start->setFocus(Qt::TabFocusReason);
        QStringList visited;
        QWidget* at = QApplication::focusWidget();
        for (int step = 0; at != nullptr && step < 60; ++step) {
            visited << at->objectName();
            QTest::keyClick(at, Qt::Key_Tab);
            at = QApplication::focusWidget();
            if (at == start) break;
        }
        return visited;
    }
};

// What a screen reader reads for each input, in each built-in language:
// a name of its own, never the value it holds, and the name the language
// file gives (the big5 file is read through the fixture's GB code page, so
// only its distinctness is checked).
TEST_F(KeyboardTest, EveryInputIsReadByItsOwnNameInEveryLanguage) {
    struct Case {
        const char* entry;  // Language menu entry
        // Expected names by object name. The big5 case has none, so it only checks that names are
        // non-empty, differ from the content and are unique.
        std::map<QString, QString> names;
    };
    const Case cases[] = {
        {"chinesegb2312",
         {{"Drive3", "驱动器"},
          {"Dir3", "文件夹"},
          {"Combo3", "文件类型"},
          {"File3", "文件"},
          {"Txtnewprefix", "新前缀:"},
          {"TxtIncrement", "计数器递增值:"},
          {"TxtNewpostfix", "新后缀："},
          {"Text6", "效果预览: 以\" Preview.html \"为例"}}},
        {"chinesebig5", {}},
        {"English",
         {{"Drive3", "Drive"},
          {"Dir3", "Folders"},
          {"Combo3", "File types"},
          {"File3", "Files"},
          {"Combo5", "Special function"},
          {"Txtnewprefix", "Name:"},
          {"TxtIncrement", "Counter step:"},
          {"TxtNewpostfix", "Ext.:"},
          {"Text6", "Preview of \" Preview.html \""}}},
    };
    Form();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        SwitchLanguage(c.entry);
        QStringList names;
        for (QWidget* input : Window().TabOrder()) {
            // Ampersands are dropped so a shortcut marker cannot make two names look different.
            const QString name = Name(input).remove(QLatin1Char('&'));
            EXPECT_FALSE(name.isEmpty()) << input->objectName().toStdString();
            EXPECT_NE(name, Content(input)) << input->objectName().toStdString();
            // The list is rebuilt for each language, so names only have to be unique within one
            // language.
            EXPECT_FALSE(names.contains(name)) << name.toStdString();
            names << name;
            const auto expected = c.names.find(input->objectName());
            if (expected != c.names.end()) {
                EXPECT_EQ(name, QString(expected->second).remove(QLatin1Char('&')))
                    << input->objectName().toStdString();
            }
        }
    }
}

TEST_F(KeyboardTest, TabWalksTheLeftColumnThenTheRightEnteringGroupsAtTheirChoice) {
    ShowActive();
    EXPECT_EQ(QApplication::focusWidget(), Ui().Dir3);  // where the user starts
    // Choosing the third option in both groups enables both option frames, so their inputs join
    // the walk.
    Ui().Option1[2]->click();                           // whole name: both option frames take part
    Ui().Option2[2]->click();
    // Each radio group is entered at its checked button only, for example "Option1(2)", while its
    // unchecked siblings stay out of the walk.
    EXPECT_EQ(TabWalk(Ui().Drive3),
              QStringList({"Drive3", "Dir3", "Combo3", "File3", "Combo5", "ChkRenSubdirs",
                           "CmdFormatName", "Option1(2)", "Check4", "Txtnewprefix", "TxtIncrement",
                           "Option2(2)", "ChkNoCounter", "TxtNewpostfix", "Option3(2)", "Text6",
                           "CmdPreview", "ChkRenSubdirs2", "CmdRenamer"}));
}

TEST_F(KeyboardTest, FocusReturnsToTheButtonAfterARunAndAfterANo) {
    struct Case {
        const char* name;
        Answer answer;
        bool format;  // else rename
    };
    const Case cases[] = {
        {"rename run", Answer::Yes, false},
        {"rename refused", Answer::No, false},
        {"format run", Answer::Yes, true},
    };
    ShowActive();
    MakeFile(QStringLiteral("a.txt"));
    Ui().Dir3->SetPath(WorkFolder());
    Ui().Option1[0]->click();
    Ui().Txtnewprefix->setText(QStringLiteral("n"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPushButton* button = c.format ? Ui().CmdFormatName : Ui().CmdRenamer;
        // Focus is first moved to the prefix box, so finding it on the button afterwards shows the
        // button took focus back.
        Ui().Txtnewprefix->setFocus();
        Boxes().Script(c.answer);
        Boxes().Script(c.answer);
        button->click();
        EXPECT_EQ(QApplication::focusWidget(), button);
    }
}

// The shortcut letter a caption carries ("&x" or "(&X)"), empty without.
QString Mnemonic(const QString& caption) {
    // For example, "&Rename" gives "Alt+R". A caption without a marker gives an empty string.
    return QKeySequence::mnemonic(caption).toString();
}

// Letters used more than once among the captions, each with its captions.
QStringList Clashes(const QStringList& captions) {
    // The std::map keeps the letters sorted, so the clash list comes out in a stable order.
    std::map<QString, QStringList> byLetter;
    for (const QString& caption : captions) {
        const QString letter = Mnemonic(caption);
        if (!letter.isEmpty()) byLetter[letter] << caption;
    }
    QStringList clashes;
    for (const auto& [letter, users] : byLetter) {
        // Each clash reads as the letter and its captions, for example "Alt+R: &Rename | &Run".
        if (users.size() > 1) clashes << letter + QStringLiteral(": ") + users.join(" | ");
    }
    return clashes;
}

// The captions of a window a letter can reach: buttons, captioned frames,
// labels of a box, and the menu bar's titles.
QStringList WindowCaptions(QWidget* window) {
    QStringList captions;
    for (QWidget* child : window->findChildren<QWidget*>()) {
        // Children that belong to another top-level window, such as a dialog parented here, are
        // skipped, since their letters do not act in this window.
        if (child->window() != window) continue;
        if (auto* button = qobject_cast<QAbstractButton*>(child)) captions << button->text();
        if (auto* frame = qobject_cast<QGroupBox*>(child)) captions << frame->title();
        // Labels count only when they have a buddy, because only then does their letter move
        // focus.
        if (auto* label = qobject_cast<QLabel*>(child); label && label->buddy())
            captions << label->text();
        if (auto* bar = qobject_cast<QMenuBar*>(child)) {
            for (QAction* entry : bar->actions()) {
                if (entry->isVisible()) captions << entry->text();
            }
        }
    }
    return captions;
}

TEST_F(KeyboardTest, NoShortcutLetterServesTwoCaptionsOfAWindowOrMenu) {
    Form();
    PreviewListWindow& preview = PreviewListWindow::Of(Window());
    // The preview window is opened so that its captions exist and are in the current language when
    // they are collected.
    preview.Open();
    for (const char* language : {"chinesegb2312", "chinesebig5", "English"}) {
        SCOPED_TRACE(language);
        SwitchLanguage(language);
        EXPECT_EQ(Clashes(WindowCaptions(&Window())), QStringList());
        EXPECT_EQ(Clashes(WindowCaptions(&preview)), QStringList());
        // Each menu is checked on its own, because a letter only has to be unique among the
        // entries of one open menu.
        for (QMenu* menu : Window().menuBar()->findChildren<QMenu*>()) {
            QStringList captions;
            for (QAction* entry : menu->actions()) {
                if (entry->isVisible()) captions << entry->text();
            }
            EXPECT_EQ(Clashes(captions), QStringList()) << menu->title().toStdString();
        }
    }
    // The English file gives the window its letters.
    EXPECT_EQ(Mnemonic(Ui().CmdRenamer->text()), QStringLiteral("Alt+R"));
    EXPECT_EQ(Ui().Label11->buddy(), Ui().Txtnewprefix);
    EXPECT_EQ(Mnemonic(Ui().Label11->text()), QStringLiteral("Alt+N"));
}

TEST_F(KeyboardTest, AltOrF10EntersTheMenuBarAtItsFirstMenu) {
    ShowActive();
    QMenuBar* bar = Window().menuBar();
    // A bare Alt press highlights the first menu without opening it, and Escape leaves the bar
    // again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Alt);
    EXPECT_EQ(bar->activeAction(), Ui().mnuFile->menuAction());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(bar->activeAction(), nullptr);

    // F10 also opens the File menu, with its first entry, Preview, highlighted.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    EXPECT_EQ(bar->activeAction(), Ui().mnuFile->menuAction());
    EXPECT_TRUE(Ui().mnuFile->isVisible());
    EXPECT_EQ(Ui().mnuFile->activeAction(), Ui().mnuPreview);
    Ui().mnuFile->close();
}

// Relative luminance as in the WCAG formula: each sRGB channel is linearised, then the channels
// are weighted 0.2126, 0.7152 and 0.0722. White gives 1 and black gives 0.
double Luminance(const QColor& colour) {
    auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

// The WCAG contrast ratio, taken in either order: white against black gives (1 + 0.05) / (0 +
// 0.05) = 21, and equal colours give 1.
double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// On every kind of control, the mark drawn round it stands out from the
// window colour around it by at least 3:1.
TEST_F(KeyboardTest, TheFocusedControlOfEveryKindIsFramedInAColourThatStandsOut) {
    ShowActive();
    // The whole-name option enables both option frames, so more kinds of controls receive focus.
    Ui().Option1[2]->click();
    auto* mark = Window().findChild<FocusMark*>();
    ASSERT_NE(mark, nullptr);
    for (QWidget* control : Window().TabOrder()) {
        // Disabled controls take no focus and are left out.
        if (!control->isEnabled()) continue;
        SCOPED_TRACE(control->objectName().toStdString());
        control->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(mark->Target(), control);
        EXPECT_TRUE(mark->isVisible());
        // Round the part that shows: the lists reach past their frame's edge.
        QWidget* holder = control->parentWidget();
        // The mark should surround only the visible part, found by clipping the control's
        // rectangle to its parent's rectangle in window coordinates.
        const QRect shown = QRect(control->mapTo(&Window(), QPoint(0, 0)), control->size()) &
                            QRect(holder->mapTo(&Window(), QPoint(0, 0)), holder->size());
        // The mark sits kGap away from the control and is kWidth thick on every side.
        const int margin = FocusMark::kGap + FocusMark::kWidth;
        EXPECT_EQ(mark->geometry(), shown.adjusted(-margin, -margin, margin, margin));
        const QImage shot = Window().grab().toImage();
        // Samples the mark's left edge, kWidth + 3 pixels below its top, away from the corner.
        const QPoint corner = mark->geometry().topLeft() + QPoint(0, FocusMark::kWidth + 3);
        const QColor line = shot.pixelColor(corner);
        const QColor around = control->parentWidget()->palette().color(QPalette::Window);
        EXPECT_GE(Contrast(line, around), 3.0) << line.name().toStdString();
    }
}

TEST_F(KeyboardTest, ADisabledTextBoxDoesNotLookLikeAnEnabledOne) {
    // In the starting state only the extension frame is on, so the prefix box is disabled and the
    // suffix box is enabled.
    ShowActive();  // extension only: the name frame is off
    ASSERT_FALSE(Ui().Txtnewprefix->isEnabled());
    ASSERT_TRUE(Ui().TxtNewpostfix->isEnabled());
    auto inside = [](QLineEdit* box) {
        // Reads a pixel 4 pixels in from the left at half height, which lies inside the box's
        // border.
        return box->grab().toImage().pixelColor(4, box->height() / 2);
    };
    EXPECT_EQ(inside(Ui().TxtNewpostfix), QColor(Qt::white));
    EXPECT_NE(inside(Ui().Txtnewprefix), QColor(Qt::white));
    // The text colour must also differ, so disabled text cannot be mistaken for active text.
    EXPECT_NE(Ui().Txtnewprefix->palette().color(QPalette::Disabled, QPalette::Text),
              Ui().Txtnewprefix->palette().color(QPalette::Active, QPalette::Text));
}

// The buttons of a message box fill their row; the mark round them must
// not be cut off by it.
TEST_F(KeyboardTest, TheButtonsOfAMessageBoxAreFramedWhole) {
    QMessageBox box(QMessageBox::Question, "t", "x", QMessageBox::Yes | QMessageBox::No);
    // The mark is attached straight to a plain message box, apart from the main window.
    auto* mark = new FocusMark(&box);
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    QAbstractButton* no = box.button(QMessageBox::No);
    no->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(mark->Target(), no);
    const QRect place(no->mapTo(&box, QPoint(0, 0)), no->size());
    // The mark must cover the whole button and still lie inside the box, so its row does not clip
    // it.
    EXPECT_TRUE(mark->geometry().contains(place));
    EXPECT_TRUE(box.rect().contains(mark->geometry()));
    const QImage shot = box.grab().toImage();
    // Samples the mark's left edge 4 pixels below its top and checks it against the box's window
    // colour, with the same 3:1 rule.
    const QColor line = shot.pixelColor(mark->geometry().topLeft() + QPoint(0, 4));
    EXPECT_GE(Contrast(line, box.palette().color(QPalette::Window)), 3.0);
}

}  // namespace
}  // namespace quillon::testing
