/*
 * Tests for the name-formatting run of the main window. Each test fills a folder below the
 * fixture's work folder, sets the folder, pattern and operation controls, clicks the format button
 * and then checks the files, the remembered folder and the message boxes.
 * ClickFormatAndExpectWindowBack also checks that every control's enabled flag is the same after
 * the run as before it. A closing pair of tests covers how the operation drop-down reacts to
 * typing and how wide its list opens.
 */
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <map>

#include "core/files_below.h"
#include "lang/message_catalogue.h"
#include "lang/message_numbers.h"
#include "platform/system_folders.h"
#include "ui/restore_names_window.h"
#include "ui/drive_list.h"
#include "ui/file_list.h"
#include "ui/folder_list_box.h"
#include "ui/format_run_window.h"
#include "window_test_support.h"

namespace quillon::testing {
namespace {

// Positions in the operation drop-down Combo5 that the tests choose by index.
constexpr int kLowerName = 0;
constexpr int kPageTitle = 10;

class FormatWindowTest : public WindowFixture {
  protected:
    // Removes the injected optical-drive test before the fixture's own teardown.
    void TearDown() override {
        SetOpticalTestForTesting({});
        WindowFixture::TearDown();
    }

    // The restore menu entry is left out of the before and after comparison, because a run can
    // change it; it is checked against the journal store instead.
    void ClickFormatAndExpectWindowBack() {
        const auto before = EnabledStatesBesideRestore(Window().AllControls());
        Ui().CmdFormatName->click();
        EXPECT_EQ(EnabledStatesBesideRestore(Window().AllControls()), before);
        // The latest run's journal stays, whatever the backup box says.
        EXPECT_EQ(Ui().mnuRestore->isEnabled(),
                  RestoreNamesWindow::Of(Window()).Store().LatestRestorable().has_value());
    }

    // setCurrentIndex does not emit activated, which Qt keeps for user choices, so the signal is
    // emitted by hand to run the window's reaction to a user pick.
    void Choose(int index) {
        Ui().Combo5->setCurrentIndex(index);
        Q_EMIT Ui().Combo5->activated(index);
    }
};

TEST_F(FormatWindowTest, SubfolderRunFormatsTheWholeTreeAndEndsOnTheLastFolder) {
    for (const char* name : {"Tree/A.TXT", "Tree/Sub/B.Txt", "Tree/Sub/Deep/C.TXT"})
        MakeFile(QString::fromLatin1(name));
    const QString tree = WorkFolder() + QStringLiteral("/Tree");
    Form();
    Ui().Dir3->SetPath(tree);
    Ui().Combo3->setEditText(QStringLiteral("*.txt"));
    Choose(kLowerName);
    Ui().ChkRenSubdirs->setChecked(true);
    // Read before the run, so the check after it shows that a subfolder run leaves the setting
    // untouched.
    const QString remembered = Setting("LastUsedPath");

    ClickFormatAndExpectWindowBack();

    // Every matching file in every level is lower-cased; FilesBelow lists them as sorted paths
    // relative to the tree.
    EXPECT_EQ(FilesBelow(tree), QStringList({"Sub/Deep/c.txt", "Sub/b.txt", "a.txt"}));
    // After a subfolder run the folder list stays on the last folder the run visited, here the
    // deepest one.
    EXPECT_EQ(Ui().Dir3->Path(), tree + QStringLiteral("/Sub/Deep"));
    EXPECT_EQ(Setting("LastUsedPath"), remembered);  // not written with subfolders
    EXPECT_TRUE(Boxes().ShownBoxes().empty());
}

TEST_F(FormatWindowTest, OneFolderRunRemembersTheFolderAndRefreshesTheList) {
    MakeFile(QStringLiteral("Docs/Read Me.TXT"));
    MakeFile(QStringLiteral("Docs/Sub/Other.TXT"));
    const QString docs = WorkFolder() + QStringLiteral("/Docs");
    Form();
    Ui().Dir3->SetPath(docs);
    Ui().Combo3->setEditText(QStringLiteral("*.txt"));
    Choose(kLowerName);

    ClickFormatAndExpectWindowBack();

    EXPECT_EQ(FilesBelow(docs), QStringList({"Sub/Other.TXT", "read me.txt"}));
    EXPECT_EQ(Setting("LastUsedPath"), docs);
    EXPECT_EQ(Ui().File3->Filter().Entries(), QStringList({"read me.txt"}));
    EXPECT_EQ(Ui().Dir3->Path(), docs);
}

TEST_F(FormatWindowTest, AnOpticalDriveIsRefusedWithMessage23) {
    MakeFile(QStringLiteral("disc/A.TXT"));
    const QString disc = WorkFolder() + QStringLiteral("/disc");
    Form();
    // The drive list sees the disc as an iso9660 volume beside the root.
    Ui().Drive3->SetVolumeSource([&] {
        return std::vector<Volume>{{QStringLiteral("/"), QStringLiteral("ext4")},
                                   {disc, QStringLiteral("iso9660")}};
    });
    // Only the disc folder counts as optical, so the refusal rests on this test and not on the
    // folder's name.
    SetOpticalTestForTesting([&](const QString& path) { return path == disc; });
    Ui().Dir3->SetPath(disc);
    Ui().Combo3->setEditText(QStringLiteral("*.*"));

    ClickFormatAndExpectWindowBack();

    ASSERT_EQ(Boxes().ShownBoxes().size(), 1u);
    EXPECT_EQ(Boxes().ShownBoxes().front().title, QStringLiteral("quillon"));
    EXPECT_EQ(Boxes().ShownBoxes().front().text, GetMessage(msg::kCannotRenameHere));
    // The refused run leaves the file exactly as it was.
    EXPECT_EQ(FilesBelow(disc), QStringList({"A.TXT"}));
}

TEST_F(FormatWindowTest, ThePageTitleEntryPutsItsPatternIntoThePatternBoxAndItStays) {
    Form();
    Choose(kPageTitle);
    // Choosing the page-title operation writes "*.htm" into both the pattern box and the file
    // list's filter.
    EXPECT_EQ(Ui().Combo3->currentText(), QStringLiteral("*.htm"));
    EXPECT_EQ(Ui().File3->Pattern(), QStringLiteral("*.htm"));
    Choose(kLowerName);
    // Going back to another operation does not restore the previous pattern.
    EXPECT_EQ(Ui().Combo3->currentText(), QStringLiteral("*.htm"));
    EXPECT_EQ(Ui().File3->Pattern(), QStringLiteral("*.htm"));
}

TEST_F(FormatWindowTest, TypingDoesNotPickAnOperationButTheArrowKeysDo) {
    Form();
    Ui().Combo5->setCurrentIndex(0);
    // Each of these would pick a later entry by its first character.
    for (const QString& typed :
         {QString::fromUtf8("以"), QString::fromUtf8("删"), QString::fromUtf8("后")}) {
        // Key_unknown carries only text, so any reaction can come only from keyboard search on the
        // typed character.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QCoreApplication::sendEvent(Ui().Combo5, &press);
    }
    EXPECT_EQ(Ui().Combo5->currentIndex(), 0);
    QTest::keyClick(Ui().Combo5, Qt::Key_Down);
    EXPECT_EQ(Ui().Combo5->currentIndex(), 1);
}

TEST_F(FormatWindowTest, TheDropDownTakesTheWidestEntryPlus20WithinTheScreen) {
    Form();
    QComboBox* list = Ui().Combo5;
    // The list width is worked out again on each focus-in, so the event is sent after every change
    // to the entries.
    QFocusEvent focus(QEvent::FocusIn);
    const QFontMetrics metrics(list->view()->font());
    // The screen width less 20 pixels is the most the list may take.
    const int screenLimit = list->screen()->geometry().width() - 20;

    const QString wide = QString(60, QLatin1Char('W'));
    list->addItem(wide);
    QCoreApplication::sendEvent(list, &focus);
    // For example, if 60 W glyphs measure 540 pixels, the list wants 560; it then takes that or
    // the combo's own width if that is larger.
    const int wanted = metrics.horizontalAdvance(wide) + 20;
    ASSERT_LT(wanted, screenLimit);
    EXPECT_EQ(list->view()->minimumWidth(), std::max(wanted, list->width()));

    // Never narrower than it already is, never wider than the screen.
    list->removeItem(list->count() - 1);
    QCoreApplication::sendEvent(list, &focus);
    // Removing the wide entry does not shrink the list back below what it already was.
    EXPECT_EQ(list->view()->minimumWidth(), std::max(wanted, list->width()));
    list->addItem(QString(2000, QLatin1Char('W')));
    QCoreApplication::sendEvent(list, &focus);
    // A 2000-character entry would ask for more than the screen, so the width stops at the screen
    // limit.
    EXPECT_EQ(list->view()->minimumWidth(), screenLimit);
}

}  // namespace
}  // namespace quillon::testing
