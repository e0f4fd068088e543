#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>

#include "core/run_fake_host.h"
#include "files_below.h"
#include "platform/data_folder.h"
#include "platform/program_info.h"
#include "platform/system_folders.h"
#include "read_only_mount.h"
#include "rename/engine/cd_output.h"
#include "rename/moving/file_mover.h"
#include "rename/moving/file_system_calls.h"
#include "rename/engine/rename_run.h"
#include "textutil/path_functions.h"

namespace quillon {
namespace {

using testing::Content;
using testing::FakeRunHost;
using testing::FilesBelow;
using testing::MakeFile;
using testing::ReadOnlyBindMount;

QString Message(int number) {
    return QStringLiteral("msg%1").arg(number);
}

// Every file below a folder with its content.
std::map<QString, QByteArray> Contents(const QString& root) {
    std::map<QString, QByteArray> files;
    for (const QString& name : FilesBelow(root)) files[name] = Content(root + '/' + name);
    return files;
}

// A folder tree mounted read-only, as a disc or a write-protected card is:
// the kernel itself refuses every change on it. The tree is written through
// its own, writable path before the test looks at the medium.
class ReadOnlyMediumTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(work_.isValid());
        root_ = work_.path();
        program_ = root_ + QStringLiteral("/program");
        disc_ = root_ + QStringLiteral("/disc");
        medium_ = root_ + QStringLiteral("/medium");
        QDir().mkpath(program_);
        QDir().mkpath(medium_);
        SetProgramFolderForTesting(program_);
        SetFolderWritableTestForTesting([](const QString&) { return true; });

        MakeFile(disc_ + QStringLiteral("/top.txt"), "top");
        MakeFile(disc_ + QStringLiteral("/Music/a.mp3"), "song a");
        MakeFile(disc_ + QStringLiteral("/Music/b.mp3"), "song b");
        MakeFile(disc_ + QStringLiteral("/Music/Live/c.mp3"), "song c");
        MakeFile(disc_ + QStringLiteral("/Music/Live/1999/d.mp3"), "song d");
        MakeFile(disc_ + QStringLiteral("/Video/v.avi"), "video");
        discBefore_ = Contents(disc_);

        mount_ = std::make_unique<ReadOnlyBindMount>(disc_, medium_);
        if (!mount_->Error().isEmpty()) GTEST_SKIP() << mount_->Error().toStdString();
    }
    void TearDown() override {
        mount_.reset();
        SetFolderWritableTestForTesting({});
        SetProgramFolderForTesting({});
    }

    QString Temp() const { return program_ + QStringLiteral("/temp/"); }

    // Prefix only, replaced by "t" and a counter from 1.
    static RenameOptions Numbering(bool subfolders) {
        RenameOptions options;
        options.what = WhatToChange::Prefix;
        options.prefixMode = PrefixMode::Replace;
        options.newPrefix = QStringLiteral("t");
        options.incrementText = QStringLiteral("1");
        options.subfolders = subfolders;
        return options;
    }

    void ExpectMediumUntouched() const { EXPECT_EQ(Contents(disc_), discBefore_); }

    QTemporaryDir work_;
    QString root_, program_, disc_, medium_;
    std::map<QString, QByteArray> discBefore_;
    std::unique_ptr<ReadOnlyBindMount> mount_;
    DiskFileMover mover_;
};

TEST_F(ReadOnlyMediumTest, EveryPathOnTheMediumIsOneTheProgramCannotWrite) {
    EXPECT_TRUE(IsCdromPath(medium_));
    EXPECT_TRUE(IsCdromPath(medium_ + QStringLiteral("/Music/Live/")));
    EXPECT_TRUE(IsCdromPath(medium_ + QStringLiteral("/Music/a.mp3")));
    EXPECT_FALSE(IsCdromPath(disc_ + QStringLiteral("/Music")));  // the same files, writable
    EXPECT_FALSE(IsCdromPath(root_ + QStringLiteral("/missing")));
    // Not optical: the drive's answer refuses nothing here.
    EXPECT_FALSE(DriveAnswersCdrom(medium_, medium_ + QStringLiteral("/Music")));
}

struct MirrorCase {
    const char* label;
    bool subfolders;
    bool chooseFolder;  // No to the question, then a folder in the browser
    std::map<QString, QByteArray> mirror;
};

void PrintTo(const MirrorCase& row, std::ostream* out) {
    *out << row.label;
}

class ReadOnlyMediumRun : public ReadOnlyMediumTest,
                          public ::testing::WithParamInterface<MirrorCase> {};

TEST_P(ReadOnlyMediumRun, LeavesTheMediumAsItWasAndFillsTheMirror) {
    const MirrorCase& row = GetParam();
    const QString chosen = root_ + QStringLiteral("/Out");
    QDir().mkpath(chosen);
    FakeRunHost host(medium_ + QStringLiteral("/Music"));
    host.options = Numbering(row.subfolders);
    host.user.answers = {Answer::Yes, row.chooseFolder ? Answer::No : Answer::Yes};
    host.browseAnswers = {chosen};
    RenameRun run(host, Message, mover_);
    const RunReport report = run.Run();

    const QString out = row.chooseFolder ? chosen : Temp();
    ExpectMediumUntouched();
    EXPECT_EQ(Contents(out), row.mirror);  // hidden files too: no partial copy left
    EXPECT_EQ(report.failures, 0);
    EXPECT_EQ(report.filesRenamed, static_cast<int>(row.mirror.size()));
    EXPECT_EQ(report.outputFolder, AddBackslash(out) + QStringLiteral("Music/"));
    ASSERT_EQ(host.user.asked.size(), 2);  // the confirmation, the output folder
    EXPECT_TRUE(host.user.asked.at(1).text.contains(Temp()));
    EXPECT_EQ(host.FolderPath(), medium_ + QStringLiteral("/Music"));
}

const std::map<QString, QByteArray> kOneFolder = {{"Music/t1.mp3", "song a"},
                                                  {"Music/t2.mp3", "song b"}};
const std::map<QString, QByteArray> kWholeTree = {{"Music/t1.mp3", "song a"},
                                                  {"Music/t2.mp3", "song b"},
                                                  {"Music/Live/t1.mp3", "song c"},
                                                  {"Music/Live/1999/t1.mp3", "song d"}};

INSTANTIATE_TEST_SUITE_P(
    Runs, ReadOnlyMediumRun,
    ::testing::Values(MirrorCase{"OneFolderIntoTheWorkFolder", false, false, kOneFolder},
                      MirrorCase{"SubfoldersIntoTheWorkFolder", true, false, kWholeTree},
                      MirrorCase{"OneFolderIntoAChosenFolder", false, true, kOneFolder},
                      MirrorCase{"SubfoldersIntoAChosenFolder", true, true, kWholeTree}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ReadOnlyMediumTest, TheOutputFolderIsAskedForOncePerStart) {
    FakeRunHost host(medium_ + QStringLiteral("/Music"));
    host.options = Numbering(false);
    RenameRun run(host, Message, mover_);
    run.Run();
    EXPECT_EQ(host.user.asked.size(), 2);

    host.user.asked.clear();
    host.SetFolderPath(medium_ + QStringLiteral("/Video"));
    run.Run();
    EXPECT_EQ(host.user.asked.size(), 1);  // the confirmation only
    EXPECT_EQ(Content(Temp() + QStringLiteral("Video/t1.avi")), QByteArray("video"));

    // The next start of the program asks again.
    RenameRun restarted(host, Message, mover_);
    host.user.asked.clear();
    restarted.Run();
    EXPECT_EQ(host.user.asked.size(), 2);
    ExpectMediumUntouched();
}

TEST_F(ReadOnlyMediumTest, ARunFromTheMediumRootMirrorsTheWholeMedium) {
    FakeRunHost host(medium_);
    host.options = Numbering(true);
    RenameRun run(host, Message, mover_);
    const RunReport report = run.Run();

    ExpectMediumUntouched();
    const std::map<QString, QByteArray> expected = {{"medium/t1.txt", "top"},
                                                    {"medium/Music/t1.mp3", "song a"},
                                                    {"medium/Music/t2.mp3", "song b"},
                                                    {"medium/Music/Live/t1.mp3", "song c"},
                                                    {"medium/Music/Live/1999/t1.mp3", "song d"},
                                                    {"medium/Video/t1.avi", "video"}};
    EXPECT_EQ(Contents(Temp()), expected);
    EXPECT_EQ(report.failures, 0);
}

TEST_F(ReadOnlyMediumTest, ANameTakenInTheMirrorGivesANumberedName) {
    MakeFile(Temp() + QStringLiteral("Music/t1.mp3"), "earlier");
    FakeRunHost host(medium_ + QStringLiteral("/Music"));
    host.options = Numbering(false);
    RenameRun run(host, Message, mover_);
    const RunReport report = run.Run();

    ExpectMediumUntouched();
    const std::map<QString, QByteArray> expected = {
        {"Music/t1.mp3", "earlier"}, {"Music/t1(1).mp3", "song a"}, {"Music/t2.mp3", "song b"}};
    EXPECT_EQ(Contents(Temp()), expected);
    EXPECT_EQ(report.failures, 0);
}

// The disk fills up while the second file is being copied.
class DiskFullOnSecondCopy final : public FileSystemCalls {
  public:
    int CopyData(int fromFd, int toFd) override {
        if (++copies_ != 2) return FileSystemCalls::CopyData(fromFd, toFd);
        if (::write(toFd, "so", 2) != 2) return EIO;
        return ENOSPC;
    }

  private:
    int copies_ = 0;
};

TEST_F(ReadOnlyMediumTest, ACopyBrokenOffLeavesNothingHalfCopiedAndTheSourceInPlace) {
    DiskFullOnSecondCopy calls;
    DiskFileMover mover(calls);
    FakeRunHost host(medium_ + QStringLiteral("/Music"));
    host.options = Numbering(false);
    host.user.answers = {Answer::Yes, Answer::Yes, Answer::Yes};  // and go on after b.mp3
    RenameRun run(host, Message, mover);
    const RunReport report = run.Run();

    ExpectMediumUntouched();
    const std::map<QString, QByteArray> expected = {{"Music/t1.mp3", "song a"}};
    EXPECT_EQ(Contents(Temp()), expected);
    EXPECT_EQ(report.failures, 1);
    ASSERT_EQ(host.user.asked.size(), 3);
    EXPECT_TRUE(host.user.asked.at(2).text.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
        << host.user.asked.at(2).text.toStdString();
}

}  // namespace
}  // namespace quillon
