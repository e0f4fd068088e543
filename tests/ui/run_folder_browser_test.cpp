/*
 * Tests for the folder-browsing dialog and the Browse and BFFC entry points that run it. Each test
 * installs a runner through SetFolderDialogRunnerForTesting that plays the user against the open
 * dialog and returns its result code in place of a real modal run. Folder-name answers and
 * warnings go through a scripted BrowserPrompts, so no real input box appears. A temporary tree
 * holding Data/Old is built for every test, and AllFolders compares the tree before and after.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "ui/bffc.h"
#include "ui/browser_prompts.h"
#include "ui/folder_browser_dialog.h"

namespace quillon {
namespace {

// Answers name questions from a queue and keeps warning texts instead of showing them.
class ScriptedPrompts final : public BrowserPrompts {
  public:
    QStringList names;     // answers to the name question, in order
    QStringList warnings;  // texts of the warnings shown

    QString AskFolderName(QWidget*, const QString&, const QString&) override {
        // An empty queue answers with an empty string, which the tests use to stand for a
        // cancelled name box.
        return names.isEmpty() ? QString() : names.takeFirst();
    }
    void Warn(QWidget*, const QString&, const QString& text) override { warnings << text; }
};

// Lists every folder below `root`, hidden ones included, as sorted paths relative to `root`, so
// comparisons do not depend on the order the walk visits them.
QStringList AllFolders(const QString& root) {
    QStringList found;
    QDirIterator walk(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) found << QDir(root).relativeFilePath(walk.next());
    found.sort();
    return found;
}

class FolderBrowserTest : public ::testing::Test {
  protected:
    // Every test starts with `<tmp>/Data/Old`, and `data_` is `<tmp>/Data`, the usual start
    // folder.
    void SetUp() override {
        ASSERT_TRUE(tree_.isValid());
        ASSERT_TRUE(QDir(tree_.path()).mkpath(QStringLiteral("Data/Old")));
        data_ = tree_.path() + QStringLiteral("/Data");
    }
    // Clears the runner so a later test cannot reach a lambda that captured this test's locals.
    void TearDown() override { SetFolderDialogRunnerForTesting({}); }

    // Runs one browse; `drive` plays the user while the dialog is open.
    QString RunBrowse(bool create, bool recurse, const QString& init, const QString& title,
                      const std::function<int(FolderBrowserDialog&)>& drive) {
        // The runner must be in place before Browse is called, since Browse runs the dialog
        // through it; whatever `drive` returns stands as the dialog's result.
        SetFolderDialogRunnerForTesting(drive);
        return Browse(nullptr, create, recurse, init, title, prompts_);
    }

    QTemporaryDir tree_;
    QString data_;
    ScriptedPrompts prompts_;
};

TEST_F(FolderBrowserTest, CreateMakesOneFolderBelowTheSelectionAndSelectsIt) {
    prompts_.names << QStringLiteral("New");
    QString selectedAfterCreate, statusAfterCreate;
    // The arguments are create on, recurse off, start in Data, default title.
    const QString answer = RunBrowse(true, false, data_, {}, [&](FolderBrowserDialog& dialog) {
        EXPECT_FALSE(dialog.CreateButton()->isHidden());
        EXPECT_TRUE(dialog.RecurseBox()->isHidden());
        dialog.CreateButton()->click();
        selectedAfterCreate = dialog.SelectedFolder();
        statusAfterCreate = dialog.StatusText();
        // Accepting after the create shows that the new folder, not the start folder, becomes the
        // answer.
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(selectedAfterCreate, data_ + QStringLiteral("/New"));
    EXPECT_EQ(statusAfterCreate, data_ + QStringLiteral("/New"));
    EXPECT_EQ(answer, data_ + QStringLiteral("/New"));
    // Exactly one folder is added, directly below the selection.
    EXPECT_EQ(AllFolders(tree_.path()), QStringList({"Data", "Data/New", "Data/Old"}));
    EXPECT_TRUE(prompts_.warnings.isEmpty());
}

// Names that must leave the tree exactly as it was, with a warning.
struct RefusedName {
    const char* label;
    const char* name;
};

// Lets gtest print a row by its label instead of dumping raw bytes.
void PrintTo(const RefusedName& row, std::ostream* out) {
    *out << row.label;
}

class FolderBrowserRefusal : public FolderBrowserTest,
                             public ::testing::WithParamInterface<RefusedName> {};

TEST_P(FolderBrowserRefusal, WarnsKeepsTheSelectionAndMakesNothing) {
    // Each refused name is queued as the single answer to the one name question.
    prompts_.names << QString::fromUtf8(GetParam().name);
    const QStringList before = AllFolders(tree_.path());
    QString selected;
    RunBrowse(true, false, data_, {}, [&](FolderBrowserDialog& dialog) {
        dialog.CreateFolderAction();
        selected = dialog.SelectedFolder();
        return int(QDialog::Rejected);
    });
    // One warning each time, and no folder is added anywhere in the tree, not even for "x/y" or
    // "/Old2".
    EXPECT_EQ(prompts_.warnings.size(), 1);
    EXPECT_EQ(selected, data_);
    EXPECT_EQ(AllFolders(tree_.path()), before);
}

// Each instance is named after its row's label, for example
// Names/FolderBrowserRefusal.WarnsKeepsTheSelectionAndMakesNothing/Slash.
INSTANTIATE_TEST_SUITE_P(Names, FolderBrowserRefusal,
                         ::testing::Values(RefusedName{"Exists", "Old"},
                                           RefusedName{"Slash", "x/y"},
                                           RefusedName{"LeadingSlash", "/Old2"},
                                           RefusedName{"Parent", ".."}, RefusedName{"Dot", "."}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(FolderBrowserTest, ExistingNameWarnsWithTheFolderExistsText) {
    // Here the dialog is built directly with its own texts and prompts, so the warning text can be
    // matched against the one set in `folderExists`.
    ScriptedPrompts prompts;
    prompts.names << QStringLiteral("Old");
    FolderBrowserTexts texts;
    texts.folderExists = QStringLiteral("exists");
    texts.cannotCreate = QStringLiteral("cannot");
    FolderBrowserDialog dialog(nullptr, QStringLiteral("t"), data_, true, false, texts, prompts);
    dialog.CreateFolderAction();
    EXPECT_EQ(prompts.warnings, QStringList({"exists"}));
}

TEST_F(FolderBrowserTest, AnEmptyOrCancelledNameLeavesTheDialogAsItWas) {
    QString selected;
    RunBrowse(true, false, data_, {}, [&](FolderBrowserDialog& dialog) {
        dialog.CreateFolderAction();  // no scripted name: the box was cancelled
        selected = dialog.SelectedFolder();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(selected, data_);
    EXPECT_TRUE(prompts_.warnings.isEmpty());
    EXPECT_EQ(AllFolders(tree_.path()), QStringList({"Data", "Data/Old"}));
}

TEST_F(FolderBrowserTest, CancelAnswersEmptyAndOkAnswersTheSelection) {
    // Rejected gives an empty answer whatever is selected, and Accepted gives the start folder
    // when nothing else was chosen.
    EXPECT_EQ(RunBrowse(true, false, data_, {}, [](auto&) { return int(QDialog::Rejected); }),
              QString());
    EXPECT_EQ(RunBrowse(true, false, data_, {}, [](auto&) { return int(QDialog::Accepted); }),
              data_);
}

TEST_F(FolderBrowserTest, DefaultsAreTheRootAndTheStandardTitle) {
    QString title, selected;
    // With no start folder and no title, the dialog opens at the root "/" with the standard title.
    RunBrowse(false, false, {}, {}, [&](FolderBrowserDialog& dialog) {
        title = dialog.windowTitle();
        selected = dialog.SelectedFolder();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(title, QStringLiteral("Select a Folder"));
    EXPECT_EQ(selected, QStringLiteral("/"));
}

TEST_F(FolderBrowserTest, StatusLineFollowsEverySelectionChange) {
    QStringList shown;
    RunBrowse(false, false, data_, QStringLiteral("Pick"), [&](FolderBrowserDialog& dialog) {
        shown << dialog.StatusText();
        dialog.SelectFolder(data_ + QStringLiteral("/Old"));
        shown << dialog.StatusText();
        dialog.SelectFolder(tree_.path());
        shown << dialog.StatusText();
        return int(QDialog::Rejected);
    });
    // The status line holds the full path of the selection at the start and again after each
    // SelectFolder call.
    EXPECT_EQ(shown, QStringList({data_, data_ + QStringLiteral("/Old"), tree_.path()}));
}

TEST_F(FolderBrowserTest, DoRecurseAnswersTheBoxOfTheLastBrowse) {
    // BFFC keeps the options of each browse and what its recurse box said, and the runner stays
    // installed for both browses below.
    BFFC bffc(prompts_);
    bffc.InitDir = data_;
    bffc.ShowRecurse = true;
    bffc.ShowCreate = true;

    SetFolderDialogRunnerForTesting([](FolderBrowserDialog& dialog) {
        // With both options on, an open browse shows the recurse box and hides the create button.
        EXPECT_TRUE(dialog.CreateButton()->isHidden());
        EXPECT_FALSE(dialog.RecurseBox()->isHidden());
        dialog.RecurseBox()->setChecked(true);
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(bffc.OpenBrowse(), data_);
    EXPECT_TRUE(bffc.DoRecurse());

    // A save-style browse never shows the box, so it answers false after it.
    SetFolderDialogRunnerForTesting([](FolderBrowserDialog& dialog) {
        EXPECT_TRUE(dialog.RecurseBox()->isHidden());
        return int(QDialog::Accepted);
    });
    // The save browse is expected to open with the recurse box hidden, so DoRecurse reports false
    // even though the earlier browse checked it.
    bffc.SaveBrowse();
    EXPECT_FALSE(bffc.DoRecurse());
}

TEST_F(FolderBrowserTest, AfterACreateLaterBrowsersOpenWhereItStood) {
    prompts_.names << QStringLiteral("Moved");
    // An arbitrary geometry, chosen so that it cannot match a default placement by chance.
    const QRect place(130, 140, 500, 400);
    RunBrowse(true, false, data_, {}, [&](FolderBrowserDialog& dialog) {
        dialog.setGeometry(place);
        dialog.CreateFolderAction();
        return int(QDialog::Accepted);
    });
    QRect reopened;
    // A second, separate browse opens where the first one stood when its folder was created.
    RunBrowse(true, false, data_, {}, [&](FolderBrowserDialog& dialog) {
        reopened = dialog.geometry();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(reopened, place);
}

// The tree is read in the background, so the rows above the selection come
// in after the dialog has opened; the selection must still be in view then.
TEST_F(FolderBrowserTest, TheSelectedFolderIsInViewOnceTheDialogIsOpen) {
    const QString many = tree_.path() + QStringLiteral("/Many");
    // Zero-padding gives f000 to f199, so the names sort in number order and f199 ends up in the
    // last row, far below the first screenful.
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(QDir().mkpath(many + QStringLiteral("/f%1").arg(i, 3, 10, QLatin1Char('0'))));
    const QString wanted = many + QStringLiteral("/f199");
    // A child folder below the wanted one makes the selected row expandable.
    ASSERT_TRUE(QDir().mkpath(wanted + QStringLiteral("/Deep")));

    FolderBrowserDialog dialog(nullptr, QStringLiteral("t"), wanted, true, false, {}, prompts_);
    dialog.show();
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("FolderTree"));
    ASSERT_NE(tree, nullptr);
    const QModelIndex parent = tree->currentIndex().parent();
    // Waits up to ten seconds for all 200 siblings of the selected row to be loaded by the
    // background reader.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->model()->rowCount(parent) == 200; }, 10000));
    QTest::qWait(200);  // the last rows' layout and any scroll they cause

    ASSERT_EQ(dialog.SelectedFolder(), wanted);
    const QRect row = tree->visualRect(tree->currentIndex());
    // The whole row rectangle must lie inside the viewport; the message gives its position when it
    // does not.
    EXPECT_TRUE(tree->viewport()->rect().contains(row))
        << "row at y " << row.y() << ", view " << tree->viewport()->height() << " high";
}

}  // namespace
// A screen reader reads the folder tree by the dialog's question and the
// chosen folder as its detail; typing goes to the tree from the start.
TEST_F(FolderBrowserTest, TheTreeIsReadByTheQuestionAndHasTheFocus) {
    // The tree's accessible name is the dialog's question ("Pick") and its description is the
    // selected path, which follows the selection as it changes.
    FolderBrowserDialog dialog(nullptr, QStringLiteral("Pick"), data_, true, false, {}, prompts_);
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("FolderTree"));
    ASSERT_NE(tree, nullptr);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(tree);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Pick"));
    EXPECT_EQ(face->text(QAccessible::Description), data_);
    dialog.SelectFolder(data_ + QStringLiteral("/Old"));
    EXPECT_EQ(face->text(QAccessible::Description), data_ + QStringLiteral("/Old"));
    EXPECT_EQ(dialog.focusWidget(), tree);
}

}  // namespace quillon
