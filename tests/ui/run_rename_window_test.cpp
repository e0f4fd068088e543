/*
 * Tests for the numbering run of the rename window, driven end to end through the main window.
 * ChooseNumbering sets a folder, a pattern and a prefix-only numbering scheme; the scripted boxes
 * answer the confirmation and any later questions in order; and ClickRenameAndExpectWindowBack
 * checks that the controls come back as they were. The tests cover subfolder runs, refusals in
 * system folders, a closed window in mid-run, read-only media whose renamed copies go to an output
 * folder, and the format of the progress line.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <map>
#include <memory>

#include "core/files_below.h"
#include "core/read_only_mount.h"
#include "lang/message_catalogue.h"
#include "lang/message_numbers.h"
#include "platform/system_folders.h"
#include "ui/restore_names_window.h"
#include "ui/bffc.h"
#include "ui/drive_list.h"
#include "ui/file_list.h"
#include "ui/folder_browser_dialog.h"
#include "ui/folder_list_box.h"
#include "ui/rename_run_window.h"
#include "window_test_support.h"

namespace quillon::testing {
namespace {

// Also clears the folder-dialog runner, since the read-only-media tests use the browser to pick an
// output folder.
class RenameWindowTest : public WindowFixture {
  protected:
    void TearDown() override {
        SetOpticalTestForTesting({});
        SetFolderDialogRunnerForTesting({});
        WindowFixture::TearDown();
    }

    // Prefix only, replace with "n" and a counter from 1, on `pattern`.
    void ChooseNumbering(const QString& folder, const QString& pattern, bool subfolders) {
        // Form() comes first, so each call starts from a freshly built window before the controls
        // are set.
        Form();
        Ui().Dir3->SetPath(folder);
        Ui().Combo3->setEditText(pattern);
        // The first option of each group picks prefix only and replacement, which is what leaves
        // the suffix frame disabled later on.
        Ui().Option1[0]->click();
        Ui().Option2[0]->click();
        Ui().Txtnewprefix->setText(QStringLiteral("n"));
        Ui().TxtIncrement->setText(QStringLiteral("1"));
        Ui().ChkRenSubdirs2->setChecked(subfolders);
    }

    // Clicks the rename button and checks that the window came back exactly
    // as it was (every control's own enabled flag, the progress line gone).
    void ClickRenameAndExpectWindowBack() {
        // Taken before the click so that a run leaving any control disabled shows up as a
        // difference.
        const auto before = EnabledStatesBesideRestore(Window().AllControls());
        Ui().CmdRenamer->click();
        EXPECT_EQ(EnabledStatesBesideRestore(Window().AllControls()), before);
        // The latest run's journal stays, whatever the backup box says.
        EXPECT_EQ(Ui().mnuRestore->isEnabled(),
                  RestoreNamesWindow::Of(Window()).Store().LatestRestorable().has_value());
        // The progress line must be hidden again once the run is over.
        EXPECT_TRUE(RenameRunWindow::Of(Window()).ProgressLine()->isHidden());
    }

    // Only valid once at least one box has been shown.
    const ScriptedMessageBoxes::Shown& LastBox() { return Boxes().ShownBoxes().back(); }
};

TEST_F(RenameWindowTest, SubfolderRunNumbersEveryFolderAndReturnsToTheStart) {
    const QString tree = WorkFolder() + QStringLiteral("/Photos");
    for (int i = 0; i < 10; ++i) MakeFile(QStringLiteral("Photos/p%1.jpg").arg(i));
    for (const char* name :
         {"Photos/Spring/a.jpg", "Photos/Spring/b.jpg", "Photos/Spring/Jan/x.jpg",
          "Photos/Spring/Jan/Deep/y.jpg", "Photos/Summer/only.txt"})
        MakeFile(QString::fromLatin1(name));
    ChooseNumbering(tree, QStringLiteral("*.jpg"), true);
    // Only the confirmation is scripted, and the whole run asks nothing else.
    Boxes().Script(Answer::Yes);

    ClickRenameAndExpectWindowBack();

    QStringList expected;
    // Ten files in the top folder get two-digit counters, n01 to n10, while each subfolder numbers
    // its own files from 1 with no padding: Spring has two and gets n1 and n2.
    for (int i = 1; i <= 10; ++i)
        expected << QStringLiteral("n%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
    expected << "Spring/Jan/Deep/n1.jpg"
             << "Spring/Jan/n1.jpg"
             << "Spring/n1.jpg"
             << "Spring/n2.jpg"
             << "Summer/only.txt";
    expected.sort();
    EXPECT_EQ(FilesBelow(tree), expected);
    // Unlike the format run, this run puts the folder list back on the start folder, and the
    // folder label and the remembered folder follow it.
    EXPECT_EQ(Ui().Dir3->Path(), tree);
    EXPECT_EQ(Ui().Label8->text(), tree);
    EXPECT_EQ(Ui().File3->Filter().Entries().first(), QStringLiteral("n01.jpg"));
    EXPECT_EQ(Setting("LastUsedPath"), tree);
    EXPECT_FALSE(Ui().Frame16->isEnabled());  // prefix only: the suffix frame is off
    EXPECT_TRUE(Ui().Frame15->isEnabled());
    ASSERT_EQ(Boxes().ShownBoxes().size(), 1u);
    EXPECT_EQ(LastBox().title, QStringLiteral("quillon"));
    EXPECT_EQ(LastBox().text, GetMessage(msg::kRenameConfirm));
    // The confirmation is the only box shown and uses the stop icon.
    EXPECT_EQ(LastBox().icon, Icon::Stop);
}

TEST_F(RenameWindowTest, TwoRunsOnTwoTreesTouchOnlyTheirOwnTree) {
    MakeFile(QStringLiteral("one/a.txt"));
    MakeFile(QStringLiteral("one/in/b.txt"));
    MakeFile(QStringLiteral("two/a.txt"));
    MakeFile(QStringLiteral("two/in/b.txt"));
    ChooseNumbering(WorkFolder() + QStringLiteral("/one"), QStringLiteral("*.txt"), true);
    Boxes().Script(Answer::Yes);
    ClickRenameAndExpectWindowBack();

    // The same settings with a new folder and prefix: the first tree's names must not change
    // again.
    Ui().Dir3->SetPath(WorkFolder() + QStringLiteral("/two"));
    Ui().Txtnewprefix->setText(QStringLiteral("m"));
    Boxes().Script(Answer::Yes);
    ClickRenameAndExpectWindowBack();

    EXPECT_EQ(FilesBelow(WorkFolder()),
              QStringList({"one/in/n1.txt", "one/n1.txt", "two/in/m1.txt", "two/m1.txt"}));
}

TEST_F(RenameWindowTest, NoToTheConfirmationLeavesFilesAndSettingsAlone) {
    MakeFile(QStringLiteral("docs/a.txt"));
    ChooseNumbering(WorkFolder() + QStringLiteral("/docs"), QStringLiteral("*.txt"), false);
    const QString remembered = Setting("LastUsedPath");
    // Declining the confirmation must not rename anything or write the remembered folder.
    Boxes().Script(Answer::No);
    ClickRenameAndExpectWindowBack();
    EXPECT_EQ(FilesBelow(WorkFolder()), QStringList({"docs/a.txt"}));
    EXPECT_EQ(Setting("LastUsedPath"), remembered);
}

TEST_F(RenameWindowTest, AnEmptyFolderIsStillRemembered) {
    MakeFile(QStringLiteral("docs/a.txt"));
    // No file matches "*.zip", but the folder is remembered all the same.
    ChooseNumbering(WorkFolder() + QStringLiteral("/docs"), QStringLiteral("*.zip"), false);
    Boxes().Script(Answer::Yes);
    ClickRenameAndExpectWindowBack();
    EXPECT_EQ(Setting("LastUsedPath"), WorkFolder() + QStringLiteral("/docs"));
    EXPECT_EQ(FilesBelow(WorkFolder()), QStringList({"docs/a.txt"}));
}

// Message boxes that also note what the progress line shows while each box
// is up.
class ProgressWatchingBoxes final : public MessageBoxes {
  public:
    // Holds a reference to the caller's pointer variable, not a copy of the pointer, so it always
    // reads whatever label that variable names when a box is shown.
    explicit ProgressWatchingBoxes(QLabel*& line) : line_(line) {}
    QStringList seen;  // the progress line's text, or "hidden"

    Answer Show(QWidget*, const QString&, const QString&, Buttons, Icon) override {
        // Records the label's text only while it is visible, and answers Yes to every box.
        seen << (line_ != nullptr && line_->isVisible() ? line_->text() : QStringLiteral("hidden"));
        return Answer::Yes;
    }

  private:
    QLabel*& line_;
};

TEST_F(RenameWindowTest, TheProgressLineCountsTheFilesWhileTheRunIsUnderWay) {
    for (const char* name : {"docs/a.txt", "docs/b.txt", "docs/c.txt"})
        MakeFile(QString::fromLatin1(name));
    ChooseNumbering(WorkFolder() + QStringLiteral("/docs"), QStringLiteral("*.txt"), false);
    // A name with a separator cannot be given: every file asks the failure
    // question, and the boxes look at the line each time.
    Ui().Txtnewprefix->setText(QStringLiteral("a/b"));
    // The progress label is taken before the boxes are swapped in, and the watching boxes read it
    // through this variable.
    QLabel* line = RenameRunWindow::Of(Window()).ProgressLine();
    auto boxes = std::make_unique<ProgressWatchingBoxes>(line);
    ProgressWatchingBoxes* watching = boxes.get();
    Window().SetMessageBoxes(std::move(boxes));

    ClickRenameAndExpectWindowBack();

    // Four boxes: the confirmation while the line is still hidden, then one failure box per file
    // showing "1 / 3" up to "3 / 3".
    ASSERT_EQ(watching->seen.size(), 4);  // the confirmation, then one per file
    EXPECT_EQ(watching->seen.first(), QStringLiteral("hidden"));
    EXPECT_EQ(watching->seen.at(1), QStringLiteral("1 / 3"));
    EXPECT_EQ(watching->seen.last(), QStringLiteral("3 / 3"));
    // Since every new name contains a separator, no file is renamed.
    EXPECT_EQ(FilesBelow(WorkFolder()), QStringList({"docs/a.txt", "docs/b.txt", "docs/c.txt"}));
}

TEST_F(RenameWindowTest, ClosingTheWindowDuringARunEndsItAfterTheFileInHand) {
    for (const char* name : {"docs/a.txt", "docs/b.txt", "docs/c.txt"})
        MakeFile(QString::fromLatin1(name));
    ChooseNumbering(WorkFolder() + QStringLiteral("/docs"), QStringLiteral("*.txt"), false);
    // The second scripted Yes answers the question the close raises.
    Boxes().Script(Answer::Yes);  // start the run
    Boxes().Script(Answer::Yes);  // and then, in its first event round, quit
    // The zero-delay timer fires in the run's first round of event processing, which comes after
    // the first file.
    QTimer::singleShot(0, &Window(), [this] { Window().close(); });

    Ui().CmdRenamer->click();

    // Only a.txt was renamed before the close took effect; b and c keep their names.
    EXPECT_EQ(FilesBelow(WorkFolder()), QStringList({"docs/b.txt", "docs/c.txt", "docs/n1.txt"}));
    EXPECT_EQ(Boxes().ShownBoxes().size(), 2u);
    // The fixture's end counter shows the close ended the program exactly once.
    EXPECT_EQ(ends_, 1);
}

struct RefusalRow {
    const char* label;
    const char* folder;
};

void PrintTo(const RefusalRow& row, std::ostream* out) {
    *out << row.label;
}

class RenameWindowRefusal : public RenameWindowTest,
                            public ::testing::WithParamInterface<RefusalRow> {};

TEST_P(RenameWindowRefusal, RefusesWithMessage23AndGivesTheWindowBack) {
    const QString folder = QString::fromLatin1(GetParam().folder);
    ChooseNumbering(folder, QStringLiteral("*.*"), false);
    // Checks that the folder list really took the system folder before the run is tried.
    ASSERT_EQ(Ui().Dir3->Path(), folder);

    // These are real system folders: should the refusal ever break, No to
    // the confirmation still keeps the run from renaming their files.
    Boxes().Script(Answer::No);
    ClickRenameAndExpectWindowBack();

    ASSERT_EQ(Boxes().ShownBoxes().size(), 1u);
    EXPECT_EQ(LastBox().title, QStringLiteral("quillon"));
    EXPECT_EQ(LastBox().text, GetMessage(msg::kCannotRenameHere));
    // The refusal box offers only OK, and it is the only box shown, so the scripted No is never
    // used.
    EXPECT_EQ(LastBox().buttons, Buttons::Ok);
}

INSTANTIATE_TEST_SUITE_P(Folders, RenameWindowRefusal,
                         ::testing::Values(RefusalRow{"SystemFolder", "/usr/bin"},
                                           RefusalRow{"WindowsFolder", "/etc"}),
                         [](const auto& info) { return std::string(info.param.label); });

// A read-only medium as the start folder's own test sees it; the drive list
// shows an ordinary volume, so the run goes the output-root way.
class RenameWindowMediumTest : public RenameWindowTest {
  protected:
    // Any path equal to the medium folder or below it counts as optical, but the drive list is not
    // told about it.
    void SetUp() override {
        RenameWindowTest::SetUp();
        medium_ = WorkFolder() + QStringLiteral("/cdrom");
        SetOpticalTestForTesting([this](const QString& path) {
            return path.startsWith(medium_ + QLatin1Char('/')) || path == medium_;
        });
        MakeFile(QStringLiteral("cdrom/Music/a.mp3"));
        MakeFile(QStringLiteral("cdrom/Music/Live/b.mp3"));
        MakeFile(QStringLiteral("cdrom/Video/v.mp3"));
    }
    // The output root for renamed copies, inside the program folder.
    QString Temp() const { return ProgramDir() + QStringLiteral("/temp"); }
    QString medium_;
};

TEST_F(RenameWindowMediumTest, YesMovesTheRenamedTreeIntoTheWorkFolder) {
    ChooseNumbering(medium_ + QStringLiteral("/Music"), QStringLiteral("*.mp3"), true);
    Boxes().Script(Answer::Yes);  // confirmation
    Boxes().Script(Answer::Yes);  // the work folder
    ClickRenameAndExpectWindowBack();

    // The renamed copies keep the tree's shape below the output root, starting from the start
    // folder's own name.
    EXPECT_EQ(FilesBelow(Temp()), QStringList({"Music/Live/n1.mp3", "Music/n1.mp3"}));
    ASSERT_EQ(Boxes().ShownBoxes().size(), 3u);
    const auto& question = Boxes().ShownBoxes()[1];
    // The second box asks about the work folder and names the output root with a trailing
    // separator.
    EXPECT_TRUE(question.text.contains(Temp() + QLatin1Char('/')));
    EXPECT_EQ(question.title, ApplicationTitle());
    EXPECT_EQ(Ui().Dir3->Path(), medium_ + QStringLiteral("/Music"));
    // The file list still shows the originals: the last box says where the
    // renamed files are. Left unanswered, it opens nothing.
    EXPECT_EQ(LastBox().text, GetMessage(msg::kFilesPlacedInOutputFolder)
                                  .arg(QStringLiteral("2"), Temp() + QStringLiteral("/Music/")));
    EXPECT_EQ(LastBox().buttons, Buttons::YesNo);
    // That final box is answered by nothing scripted, so the folder is not opened.
    EXPECT_TRUE(opened_.isEmpty());
}

TEST_F(RenameWindowMediumTest, YesToTheLastBoxOpensTheOutputFolder) {
    ChooseNumbering(medium_ + QStringLiteral("/Music"), QStringLiteral("*.mp3"), false);
    Boxes().Script(Answer::Yes);  // confirmation
    Boxes().Script(Answer::Yes);  // the work folder
    Boxes().Script(Answer::Yes);  // open it
    ClickRenameAndExpectWindowBack();
    // A Yes to the last box opens the output folder by the same path, trailing slash included,
    // that the message shows.
    EXPECT_EQ(opened_, QStringList({Temp() + QStringLiteral("/Music/")}));
    EXPECT_EQ(Boxes().ShownBoxes().size(), 3u);
}

// The drive list shows the disc's mount root, and the optical test says yes
// for it: still every readable folder of the disc goes the output-folder way.
TEST_F(RenameWindowMediumTest, AFolderOnAnOpticalDriveIsNotRefused) {
    Form();
    // Here the drive list lists the medium as an iso9660 volume, which the format run refuses but
    // this run must not.
    Ui().Drive3->SetVolumeSource([&] {
        return std::vector<Volume>{{QStringLiteral("/"), QStringLiteral("ext4")},
                                   {medium_, QStringLiteral("iso9660")}};
    });
    ChooseNumbering(medium_ + QStringLiteral("/Music"), QStringLiteral("*.mp3"), false);
    ASSERT_EQ(Ui().Drive3->currentText(), medium_);
    Boxes().Script(Answer::Yes);
    Boxes().Script(Answer::Yes);
    ClickRenameAndExpectWindowBack();

    // The first box is the confirmation and not the refusal message.
    EXPECT_NE(Boxes().ShownBoxes().front().text, GetMessage(msg::kCannotRenameHere));
    EXPECT_EQ(FilesBelow(Temp()), QStringList({"Music/n1.mp3"}));
}

TEST_F(RenameWindowMediumTest, NoOpensTheBrowserAndItsFolderServesLaterRunsToo) {
    const QString chosen = WorkFolder() + QStringLiteral("/Out");
    QDir().mkpath(chosen);
    QStringList browserTitles;
    // The browser's runner selects a folder made ahead of time and accepts.
    SetFolderDialogRunnerForTesting([&](FolderBrowserDialog& dialog) {
        browserTitles << dialog.windowTitle();
        EXPECT_FALSE(dialog.CreateButton()->isHidden());
        dialog.SelectFolder(chosen);
        return int(QDialog::Accepted);
    });
    ChooseNumbering(medium_ + QStringLiteral("/Music"), QStringLiteral("*.mp3"), true);
    Boxes().Script(Answer::Yes);
    // No to the work-folder question opens the browser to choose the output folder instead.
    Boxes().Script(Answer::No);
    ClickRenameAndExpectWindowBack();
    EXPECT_EQ(browserTitles, QStringList({GetMessage(msg::kOutputFolderBrowseTitle)}));
    EXPECT_EQ(FilesBelow(chosen), QStringList({"Music/Live/n1.mp3", "Music/n1.mp3"}));

    // A second run from another folder of the same medium goes to the chosen folder without asking
    // again or opening the browser.
    const size_t boxesBefore = Boxes().ShownBoxes().size();
    Ui().Dir3->SetPath(medium_ + QStringLiteral("/Video"));
    Boxes().Script(Answer::Yes);
    ClickRenameAndExpectWindowBack();
    // The confirmation and where the files went, no output-folder question.
    EXPECT_EQ(Boxes().ShownBoxes().size(), boxesBefore + 2);
    EXPECT_EQ(browserTitles.size(), 1);
    EXPECT_TRUE(FilesBelow(chosen).contains(QStringLiteral("Video/n1.mp3")));
}

// A real read-only mount, as the system reports it: nothing injected.
class RenameWindowReadOnlyMountTest : public RenameWindowTest {
  protected:
    // The card tree is bind-mounted read-only at `medium_`; if the mount cannot be made, the test
    // is skipped with the reason.
    void SetUp() override {
        RenameWindowTest::SetUp();
        MakeFile(QStringLiteral("card/Photos/a.jpg"));
        MakeFile(QStringLiteral("card/Photos/b.jpg"));
        MakeFile(QStringLiteral("card/Photos/2019/c.jpg"));
        MakeFile(QStringLiteral("card/Photos/2019/May/d.jpg"));
        medium_ = WorkFolder() + QStringLiteral("/medium");
        QDir().mkpath(medium_);
        mount_ =
            std::make_unique<ReadOnlyBindMount>(WorkFolder() + QStringLiteral("/card"), medium_);
        if (!mount_->Error().isEmpty()) GTEST_SKIP() << mount_->Error().toStdString();
    }
    void TearDown() override {
        // The mount is released before the fixture's own teardown runs.
        mount_.reset();
        RenameWindowTest::TearDown();
    }
    QString medium_;
    std::unique_ptr<ReadOnlyBindMount> mount_;
};

TEST_F(RenameWindowReadOnlyMountTest, ASubfolderRunLeavesTheCardAndFillsTheMirror) {
    const QString card = WorkFolder() + QStringLiteral("/card");
    const QStringList before = FilesBelow(card);
    const QString out = ProgramDir() + QStringLiteral("/temp/Photos/");
    ChooseNumbering(medium_ + QStringLiteral("/Photos"), QStringLiteral("*.jpg"), true);
    Boxes().Script(Answer::Yes);  // confirmation
    Boxes().Script(Answer::Yes);  // the work folder
    Boxes().Script(Answer::Yes);  // open it
    ClickRenameAndExpectWindowBack();

    // The card underneath the mount is left as it was, and four renamed copies appear in the
    // output mirror.
    EXPECT_EQ(FilesBelow(card), before);
    EXPECT_EQ(FilesBelow(out), QStringList({"2019/May/n1.jpg", "2019/n1.jpg", "n1.jpg", "n2.jpg"}));
    ASSERT_EQ(Boxes().ShownBoxes().size(), 3u);
    EXPECT_EQ(LastBox().text,
              GetMessage(msg::kFilesPlacedInOutputFolder).arg(QStringLiteral("4"), out));
    EXPECT_EQ(opened_, QStringList({out}));
    // The file list still shows the original names of the top folder.
    EXPECT_EQ(Ui().File3->Filter().Entries(), QStringList({"a.jpg", "b.jpg"}));
}

struct ProgressRow {
    const char* label;
    // Judging by the rows, the four numbers are the folder position, the folder count, the file
    // position and the file count.
    RunProgress progress;
    const char* text;
};

void PrintTo(const ProgressRow& row, std::ostream* out) {
    *out << row.label;
}

class ProgressLineText : public ::testing::TestWithParam<ProgressRow> {};

TEST_P(ProgressLineText, GroupsDigitsAndNamesTheFolderOfManyFolders) {
    EXPECT_EQ(ProgressText(GetParam().progress), QString::fromLatin1(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ProgressLineText,
    ::testing::Values(ProgressRow{"OneFolder", {1, 1, 1234, 100000}, "1,234 / 100,000"},
                      ProgressRow{"ManyFolders", {3, 12, 5, 9}, "[3/12]  5 / 9"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace quillon::testing
