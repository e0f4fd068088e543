#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include "core/run_fake_host.h"
#include "files_below.h"
#include "platform/data_folder.h"
#include "platform/program_info.h"
#include "platform/system_folders.h"
#include "rename/moving/file_mover.h"
#include "rename/engine/rename_run.h"

namespace quillon {
namespace {

using testing::Content;
using testing::FilesBelow;
using testing::MakeFile;

using testing::FakeRunHost;

QString Message(int number) {
    return QStringLiteral("msg%1").arg(number);
}

// Prefix only, replace, counter from 1: the names show each folder's own
// counter and width.
RenameOptions NumberingOptions(bool subfolders) {
    RenameOptions options;
    options.what = WhatToChange::Prefix;
    options.prefixMode = PrefixMode::Replace;
    options.newPrefix = QStringLiteral("n");
    options.incrementText = QStringLiteral("1");
    options.subfolders = subfolders;
    return options;
}

class RenameRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(work_.isValid());
        root_ = work_.path();
        program_ = root_ + QStringLiteral("/program");
        QDir().mkpath(program_);
        SetProgramFolderForTesting(program_);
        SetFolderWritableTestForTesting([](const QString&) { return true; });
    }
    void TearDown() override {
        SetOpticalTestForTesting({});
        SetFolderWritableTestForTesting({});
        SetProgramFolderForTesting({});
    }

    // The window state every run must leave behind: enabled again, frames
    // matching the what-to-change choice.
    static void ExpectWindowGivenBack(const FakeRunHost& host) {
        EXPECT_FALSE(host.disabled);
        EXPECT_EQ(host.disableCalls, host.enableCalls);
        if (host.options.what == WhatToChange::Prefix) {
            EXPECT_TRUE(host.prefixFrameEnabled);
            EXPECT_FALSE(host.suffixFrameEnabled);
        } else if (host.options.what == WhatToChange::Suffix) {
            EXPECT_FALSE(host.prefixFrameEnabled);
            EXPECT_TRUE(host.suffixFrameEnabled);
        }
    }

    QTemporaryDir work_;
    QString root_;
    QString program_;
    DiskFileMover mover_;
};

struct RefusalCase {
    const char* label;
    QString folder;  // absolute, or below the work folder; empty: the work folder
    bool opticalDrive;
    bool refused;
};

void PrintTo(const RefusalCase& row, std::ostream* out) {
    *out << row.label;
}

class RenameRunRefusal : public RenameRunTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RenameRunRefusal, RefusesOnlyTheSystemFoldersAndADiscThatHasGone) {
    const RefusalCase& row = GetParam();
    const QString folder = row.folder.isEmpty()         ? root_
                           : row.folder.startsWith('/') ? row.folder
                                                        : root_ + QLatin1Char('/') + row.folder;
    MakeFile(root_ + QStringLiteral("/a.txt"));
    SetOpticalTestForTesting([&](const QString& path) {
        return row.opticalDrive && path == QStringLiteral("/media/cdrom");
    });

    FakeRunHost host(folder);
    host.driveText = QStringLiteral("/media/cdrom");
    host.user.answers = {Answer::No};
    // Some rows name real system folders: a dry run, so that a refusal that
    // ever broke could still not rename their files.
    NameIndex names;
    SimulatedFileMover dryRun(names);
    RenameRun run(host, Message, dryRun);
    const RunReport report = run.Run();

    ASSERT_FALSE(host.user.asked.isEmpty());
    const auto& first = host.user.asked.first();
    EXPECT_EQ(first.title, QStringLiteral("quillon"));
    if (row.refused) {
        EXPECT_EQ(report.end, RunEnd::Refused);
        EXPECT_EQ(first.text, QStringLiteral("msg23"));
        EXPECT_EQ(first.buttons, Buttons::Ok);
        EXPECT_EQ(host.user.asked.size(), 1);
    } else {
        EXPECT_EQ(report.end, RunEnd::NotConfirmed);
        EXPECT_EQ(first.text, QStringLiteral("msg24"));
        EXPECT_EQ(first.buttons, Buttons::YesNo);
        EXPECT_EQ(first.icon, Icon::Stop);
    }
    EXPECT_TRUE(host.settings.isEmpty());
    EXPECT_EQ(FilesBelow(root_), QStringList({"a.txt"}));
    ExpectWindowGivenBack(host);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, RenameRunRefusal,
    ::testing::Values(RefusalCase{"ReadableFolderOnAnOpticalDrive", {}, true, false},
                      RefusalCase{"OpticalDriveWhoseFolderHasGone", QStringLiteral("gone"), true,
                                  true},
                      RefusalCase{"FolderGoneOnAnotherDrive", QStringLiteral("gone"), false, false},
                      RefusalCase{"SystemFolder", QStringLiteral("/usr/bin"), false, true},
                      RefusalCase{"WindowsFolder", QStringLiteral("/etc"), false, true},
                      RefusalCase{"OtherCase", QStringLiteral("/ETC"), false, false},
                      // The same folder, as its links and separators lead.
                      RefusalCase{"TrailingSeparator", QStringLiteral("/etc/"), false, true},
                      RefusalCase{"BelowWindowsFolder", QStringLiteral("/etc/ssl"), false, false},
                      RefusalCase{"OrdinaryFolder", {}, false, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RenameRunTest, NoToTheConfirmationRenamesAndWritesNothing) {
    MakeFile(root_ + QStringLiteral("/a.txt"));
    FakeRunHost host(root_);
    host.options = NumberingOptions(false);
    host.user.answers = {Answer::No};
    RenameRun run(host, Message, mover_);
    run.Run();
    EXPECT_EQ(FilesBelow(root_), QStringList({"a.txt"}));
    EXPECT_TRUE(host.settings.isEmpty());
    ExpectWindowGivenBack(host);
}

TEST_F(RenameRunTest, AFolderWithoutMatchingFilesStillRemembersTheFolder) {
    MakeFile(root_ + QStringLiteral("/a.txt"));
    FakeRunHost host(root_, QStringLiteral("*.jpg"));
    host.label = QStringLiteral("  ") + root_ + QStringLiteral(" ");
    host.options = NumberingOptions(false);
    RenameRun run(host, Message, mover_);
    EXPECT_EQ(run.Run().end, RunEnd::NothingToDo);
    EXPECT_EQ(host.settings.value(QStringLiteral("default/LastUsedPath")), root_);
    EXPECT_EQ(FilesBelow(root_), QStringList({"a.txt"}));
    ExpectWindowGivenBack(host);
}

TEST_F(RenameRunTest, OneFolderRunRenamesOnlyTheCurrentFolder) {
    for (const char* name : {"a.txt", "b.txt", "sub/c.txt"}) MakeFile(root_ + '/' + name);
    FakeRunHost host(root_);
    host.options = NumberingOptions(false);
    RenameRun run(host, Message, mover_);
    run.Run();
    EXPECT_EQ(FilesBelow(root_), QStringList({"n1.txt", "n2.txt", "sub/c.txt"}));
    EXPECT_EQ(host.FileNames(), QStringList({"n1.txt", "n2.txt"}));
    ExpectWindowGivenBack(host);
}

TEST_F(RenameRunTest, SubfolderRunGivesEveryFolderItsOwnCounterAndWidth) {
    const QString tree = root_ + QStringLiteral("/Photos");
    for (int i = 0; i < 10; ++i) MakeFile(tree + QStringLiteral("/p%1.jpg").arg(i));
    for (const char* name : {"Spring/a.jpg", "Spring/b.jpg", "Spring/Jan/x.jpg",
                             "Spring/Jan/Deep/y.jpg", "Spring/Jan/Deep/z.txt", "Summer/only.txt"})
        MakeFile(tree + '/' + name);

    FakeRunHost host(tree, QStringLiteral("*.jpg"));
    host.options = NumberingOptions(true);
    RenameRun run(host, Message, mover_);
    const RunReport report = run.Run();

    QStringList expected;
    for (int i = 1; i <= 10; ++i)
        expected << QStringLiteral("n%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
    expected << "Spring/Jan/Deep/n1.jpg"
             << "Spring/Jan/Deep/z.txt"
             << "Spring/Jan/n1.jpg"
             << "Spring/n1.jpg"
             << "Spring/n2.jpg"
             << "Summer/only.txt";
    expected.sort();
    EXPECT_EQ(FilesBelow(tree), expected);
    EXPECT_EQ(report.foldersRenamed, 4);  // Summer holds no match and is passed over
    EXPECT_EQ(report.filesRenamed, 14);
    EXPECT_EQ(host.FolderPath(), tree);
    EXPECT_EQ(host.FileNames().size(), 10);
    EXPECT_EQ(host.FileNames().first(), QStringLiteral("n01.jpg"));
    ExpectWindowGivenBack(host);
}

// The program ended during the run (the window closed in an event round):
// the file in hand is finished, nothing after it is touched, not even in the
// folders still to come, and the window is given back as usual.
TEST_F(RenameRunTest, EndingTheProgramStopsTheWholeRunAfterTheFileInHand) {
    for (const char* name : {"a.txt", "b.txt", "c.txt", "sub/d.txt"}) MakeFile(root_ + '/' + name);
    FakeRunHost host(root_);
    host.options = NumberingOptions(true);
    host.user.stopAfterRounds = 2;
    RenameRun run(host, Message, mover_);
    run.Run();
    EXPECT_EQ(FilesBelow(root_), QStringList({"c.txt", "n1.txt", "n2.txt", "sub/d.txt"}));
    EXPECT_EQ(host.FolderPath(), root_);
    ExpectWindowGivenBack(host);
}

TEST_F(RenameRunTest, AWalkThatFailsRenamesNothingAndReturnsToTheStart) {
    // 21 levels below the start folder is one more than the walk keeps.
    QString deep = root_ + QStringLiteral("/top");
    MakeFile(deep + QStringLiteral("/a.txt"));
    for (int level = 1; level <= 21; ++level) deep += QStringLiteral("/d%1").arg(level);
    MakeFile(deep + QStringLiteral("/b.txt"));

    FakeRunHost host(root_ + QStringLiteral("/top"));
    host.options = NumberingOptions(true);
    RenameRun run(host, Message, mover_);
    EXPECT_EQ(run.Run().end, RunEnd::NothingToDo);
    EXPECT_TRUE(FilesBelow(root_).contains(QStringLiteral("top/a.txt")));
    EXPECT_EQ(FilesBelow(root_).filter(QStringLiteral("n1")), QStringList());
    EXPECT_EQ(host.FolderPath(), root_ + QStringLiteral("/top"));
    ExpectWindowGivenBack(host);
}

TEST_F(RenameRunTest, ASecondRunOnAnotherTreeTouchesOnlyThatTree) {
    const QString first = root_ + QStringLiteral("/one");
    const QString second = root_ + QStringLiteral("/two");
    for (const QString& tree : {first, second}) {
        MakeFile(tree + QStringLiteral("/a.txt"));
        MakeFile(tree + QStringLiteral("/in/b.txt"));
    }
    FakeRunHost host(first);
    host.options = NumberingOptions(true);
    RenameRun run(host, Message, mover_);
    run.Run();
    EXPECT_EQ(FilesBelow(first), QStringList({"in/n1.txt", "n1.txt"}));

    host.SetFolderPath(second);
    host.options.newPrefix = QStringLiteral("m");
    run.Run();
    EXPECT_EQ(FilesBelow(first), QStringList({"in/n1.txt", "n1.txt"}));
    EXPECT_EQ(FilesBelow(second), QStringList({"in/m1.txt", "m1.txt"}));
    EXPECT_EQ(host.settings.value(QStringLiteral("default/LastUsedPath")), second);
    ExpectWindowGivenBack(host);
}

TEST_F(RenameRunTest, ProgressCountsTheFilesOfEachFolder) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) MakeFile(root_ + '/' + name);
    FakeRunHost host(root_);
    host.options = NumberingOptions(false);
    RenameRun run(host, Message, mover_);
    run.Run();
    ASSERT_FALSE(host.progress.isEmpty());
    const RunProgress last = host.progress.last();
    EXPECT_EQ(last.file, 3);
    EXPECT_EQ(last.fileCount, 3);
    EXPECT_EQ(host.progress.size(), 4);  // the start and once per file
    EXPECT_EQ(host.user.eventRounds, 3);
}

// The listed folder is moved away and a link to another folder with the same
// names takes its place before the run: the run renames in the folder it
// listed, and the other folder keeps its names.
TEST_F(RenameRunTest, AFolderReplacedByALinkAfterListingIsNotTheOneRenamed) {
    const QString listed = root_ + QStringLiteral("/work");
    const QString other = root_ + QStringLiteral("/other");
    for (const QString& folder : {listed, other}) {
        MakeFile(folder + QStringLiteral("/a.txt"));
        MakeFile(folder + QStringLiteral("/b.txt"));
    }
    FakeRunHost host(listed);
    host.options = NumberingOptions(false);
    ASSERT_TRUE(QDir().rename(listed, root_ + QStringLiteral("/moved")));
    ASSERT_TRUE(QFile::link(other, listed));

    RenameRun run(host, Message, mover_);
    run.Run();
    EXPECT_EQ(FilesBelow(other), QStringList({"a.txt", "b.txt"}));
    EXPECT_EQ(FilesBelow(root_ + QStringLiteral("/moved")), QStringList({"n1.txt", "n2.txt"}));
}

// During a subfolder run one of the walked folders is swapped for another
// folder with the same file names: that folder is left alone, and the files
// of the impostor are not renamed.
TEST_F(RenameRunTest, AFolderSwappedDuringTheRunIsLeftAlone) {
    const QString tree = root_ + QStringLiteral("/t");
    for (const char* name : {"a.txt", "A/x.txt", "B/y.txt"}) MakeFile(tree + '/' + name);
    MakeFile(root_ + QStringLiteral("/impostor/y.txt"));

    FakeRunHost host(tree);
    host.options = NumberingOptions(true);
    host.user.onEvents = [&](int round) {
        if (round != 1) return;
        QDir().rename(tree + QStringLiteral("/B"), root_ + QStringLiteral("/B.walked"));
        QDir().rename(root_ + QStringLiteral("/impostor"), tree + QStringLiteral("/B"));
    };
    RenameRun run(host, Message, mover_);
    const RunReport report = run.Run();

    EXPECT_EQ(FilesBelow(tree), QStringList({"A/n1.txt", "B/y.txt", "n1.txt"}));
    EXPECT_EQ(FilesBelow(root_ + QStringLiteral("/B.walked")), QStringList({"y.txt"}));
    EXPECT_EQ(report.foldersReplaced, QStringList({tree + QStringLiteral("/B/")}));
    EXPECT_EQ(report.failures, 1);
    ExpectWindowGivenBack(host);
}

}  // namespace
}  // namespace quillon
