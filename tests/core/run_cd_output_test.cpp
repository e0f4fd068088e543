/*
 * Tests how output is placed when the start folder lies on an optical medium. GetCdTargetFolder
 * mirrors the renamed folder below the start folder's own name under an output root,
 * AskOutputFolder picks that root with a question and a folder browser, and RenameRun puts both to
 * work through a FakeRunHost. The fixture works in a temporary folder and sets three test hooks:
 * the program folder, so the work folder is program/temp/; every folder counted as writable; and
 * cdrom plus all below it counted as optical. TearDown clears the hooks again. The last tests
 * stand in a read-only medium through a FileSystemCalls subclass that refuses writes there, or
 * through a real read-only bind mount.
 */
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>

#include "core/run_fake_host.h"
#include "files_below.h"
#include "platform/data_folder.h"
#include "platform/program_info.h"
#include "platform/system_folders.h"
#include "rename/engine/cd_output.h"
#include "rename/moving/file_mover.h"
#include "rename/moving/file_system_calls.h"
#include "rename/engine/rename_run.h"

namespace quillon {
namespace {

using testing::Content;
using testing::FilesBelow;
using testing::MakeFile;

using testing::FakeRunHost;
using testing::ScriptedUser;

// Turns each message number into "msg" plus the number, so a test can tell which message a
// question used.
QString Message(int number) {
    return QStringLiteral("msg%1").arg(number);
}

class CdOutputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // An ASSERT in SetUp ends the test before any step that needs the folder.
        ASSERT_TRUE(work_.isValid());
        root_ = work_.path();
        program_ = root_ + QStringLiteral("/program");
        medium_ = root_ + QStringLiteral("/cdrom");
        QDir().mkpath(program_);
        // The work folder is then program/temp/, as Temp gives it.
        SetProgramFolderForTesting(program_);
        SetFolderWritableTestForTesting([](const QString&) { return true; });
        // The '/' after medium_ keeps a sibling such as "cdrom2" from counting as the medium.
        SetOpticalTestForTesting([this](const QString& path) {
            return path == medium_ || path.startsWith(medium_ + QLatin1Char('/'));
        });
    }
    // Every hook is cleared, so what this fixture set does not reach other tests in the same
    // binary.
    void TearDown() override {
        SetOpticalTestForTesting({});
        SetFolderWritableTestForTesting({});
        SetProgramFolderForTesting({});
    }

    // The trailing slash is part of what the tests expect, since paths are compared as strings.
    QString Temp() const { return program_ + QStringLiteral("/temp/"); }

    // A small medium: Music with two files and a subfolder Live.
    void MakeMedium() {
        MakeFile(medium_ + QStringLiteral("/Music/a.mp3"), "song a");
        MakeFile(medium_ + QStringLiteral("/Music/b.mp3"), "song b");
        MakeFile(medium_ + QStringLiteral("/Music/Live/c.mp3"), "song c");
    }

    // Each folder numbers from 1 with prefix "t" and subfolders are walked, which gives names such
    // as Music/t1.mp3 next to Music/Live/t1.mp3.
    static RenameOptions Numbering() {
        RenameOptions options;
        options.what = WhatToChange::Prefix;
        options.prefixMode = PrefixMode::Replace;
        options.newPrefix = QStringLiteral("t");
        options.incrementText = QStringLiteral("1");
        options.subfolders = true;
        return options;
    }

    QTemporaryDir work_;
    QString root_, program_, medium_;
    DiskFileMover mover_;
};

// One row gives the start folder, the folder being renamed and the expected path below the output
// root.
struct TargetCase {
    const char* label;
    QString start;
    QString folder;
    QString expectedBelowRoot;  // the answer with the output root cut off
};

// Makes gtest print the row's label instead of its bytes.
void PrintTo(const TargetCase& row, std::ostream* out) {
    *out << row.label;
}

class CdTargetFolder : public CdOutputTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(CdTargetFolder, MirrorsTheFolderBelowTheStartFolderAndMakesIt) {
    const TargetCase& row = GetParam();
    const QString out = root_ + QStringLiteral("/out");
    QDir().mkpath(out);
    // The folder is also created, as the isDir check below requires.
    const QString target = GetCdTargetFolder(row.start, row.folder, out);
    EXPECT_EQ(target, out + QLatin1Char('/') + row.expectedBelowRoot);
    EXPECT_TRUE(QFileInfo(target).isDir());
}

// Traced: with start /media/cd/Music and folder /media/cd/Music/Live/, the start's own name
// "Music" heads the part below it, giving "Music/Live/". The root "/" has no name, so its rows
// give "" and "Live/". A folder outside the start gives only "Music/". A trailing slash on the
// start changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Folders, CdTargetFolder,
    ::testing::Values(
        TargetCase{"StartFolderItself", "/media/cd/Music", "/media/cd/Music/", "Music/"},
        TargetCase{"Subfolder", "/media/cd/Music", "/media/cd/Music/Live/", "Music/Live/"},
        TargetCase{"DeepSubfolder", "/media/cd/Music/", "/media/cd/Music/Live/1999/Set",
                   "Music/Live/1999/Set/"},
        TargetCase{"FileSystemRoot", "/", "/", ""},
        TargetCase{"BelowFileSystemRoot", "/", "/Live/", "Live/"},
        TargetCase{"NotBelowTheStart", "/media/cd/Music", "/elsewhere/x", "Music/"}),
    [](const auto& info) { return std::string(info.param.label); });

// With no output root, the mirror goes into the work folder, and its folders are made.
TEST_F(CdOutputTest, AnEmptyOutputRootMeansTheWorkFolder) {
    EXPECT_EQ(GetCdTargetFolder(QStringLiteral("/media/cd/Music"),
                                QStringLiteral("/media/cd/Music/Live"), QString()),
              Temp() + QStringLiteral("Music/Live/"));
    EXPECT_TRUE(QFileInfo(Temp() + QStringLiteral("Music/Live")).isDir());
}

// The work folder is made again when it is missing, so callers can count on it existing.
TEST_F(CdOutputTest, TheWorkFolderIsMadeAgainWhenRemoved) {
    EXPECT_EQ(GetTempWorkFolder(), Temp());
    ASSERT_TRUE(QDir(Temp()).removeRecursively());
    EXPECT_EQ(GetTempWorkFolder(), Temp());
    EXPECT_TRUE(QFileInfo(Temp()).isDir());
}

TEST_F(CdOutputTest, MakeAllDirsMakesEveryMissingFolderAndKeepsExistingOnes) {
    const QString kept = root_ + QStringLiteral("/a/keep.txt");
    MakeFile(kept, "kept");
    // The trailing slash is accepted, each missing level is made, and a file already in a/ is
    // kept.
    EXPECT_TRUE(MakeAllDirs(root_ + QStringLiteral("/a/b/c/")));
    EXPECT_TRUE(QFileInfo(root_ + QStringLiteral("/a/b/c")).isDir());
    EXPECT_EQ(Content(kept), QByteArray("kept"));
    // A folder that already exists counts as success.
    EXPECT_TRUE(MakeAllDirs(root_ + QStringLiteral("/a/b")));  // already there
}

TEST_F(CdOutputTest, MakeAllDirsStopsAtAFileInTheWay) {
    MakeFile(root_ + QStringLiteral("/a/blocker"), "file");
    // A file on the path stops it with false, and the file is left as it was.
    EXPECT_FALSE(MakeAllDirs(root_ + QStringLiteral("/a/blocker/inner/")));
    EXPECT_EQ(Content(root_ + QStringLiteral("/a/blocker")), QByteArray("file"));
}

struct QuestionCase {
    const char* label;
    Answer answer;
    QString browserAnswer;  // empty: the browser was cancelled
    bool expectBrowser;
    // An empty expected value means the answer must be the initial folder.
    QString expected;  // empty: the initial folder
};

void PrintTo(const QuestionCase& row, std::ostream* out) {
    *out << row.label;
}

class AskOutputFolderTest : public CdOutputTest,
                            public ::testing::WithParamInterface<QuestionCase> {};

// Yes keeps the initial folder without a browser. No opens the browser at the initial folder and
// takes its answer, or falls back to the initial folder when the browser is cancelled.
TEST_P(AskOutputFolderTest, NeverAnswersEmpty) {
    const QuestionCase& row = GetParam();
    ScriptedUser user;
    user.answers = {row.answer};
    QStringList browsed;
    // The question text is the head, then the folder, then the tail; the third text is the
    // browser's title.
    const OutputFolderTexts texts{QStringLiteral("head "), QStringLiteral(" tail"),
                                  QStringLiteral("pick")};
    const QString answer = AskOutputFolder(
        Temp(), user,
        [&](const QString& initDir, QString& title, bool create) {
            // The browser must be allowed to create a folder and must get the given title.
            EXPECT_TRUE(create);
            EXPECT_EQ(title, QStringLiteral("pick"));
            browsed << initDir;
            return row.browserAnswer;
        },
        texts);
    EXPECT_EQ(answer, row.expected.isEmpty() ? Temp() : row.expected);
    EXPECT_EQ(browsed, row.expectBrowser ? QStringList{Temp()} : QStringList());
    ASSERT_EQ(user.asked.size(), 1);
    EXPECT_EQ(user.asked.first().text, QStringLiteral("head ") + Temp() + QStringLiteral(" tail"));
    EXPECT_EQ(user.asked.first().title, ApplicationTitle());
    EXPECT_EQ(user.asked.first().buttons, Buttons::YesNo);
    EXPECT_EQ(user.asked.first().icon, Icon::Exclamation);
}

INSTANTIATE_TEST_SUITE_P(Answers, AskOutputFolderTest,
                         ::testing::Values(QuestionCase{"Yes", Answer::Yes, {}, false, {}},
                                           QuestionCase{"NoThenFolder", Answer::No, "/chosen", true,
                                                        "/chosen"},
                                           QuestionCase{"NoThenCancel", Answer::No, {}, true, {}}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(CdOutputTest, YesPutsTheRenamedTreeIntoTheWorkFolder) {
    MakeMedium();
    FakeRunHost host(medium_ + QStringLiteral("/Music"));
    host.options = Numbering();
    // Without the second Yes, the browser would be opened instead of using the work folder.
    host.user.answers = {Answer::Yes, Answer::Yes};  // confirmation, output folder
    RenameRun run(host, Message, mover_);
    run.Run();

    // The renamed tree lands in the work folder under Music, and each folder has its own counter.
    EXPECT_EQ(FilesBelow(Temp()),
              QStringList({"Music/Live/t1.mp3", "Music/t1.mp3", "Music/t2.mp3"}));
    EXPECT_EQ(Content(Temp() + QStringLiteral("Music/t2.mp3")), QByteArray("song b"));
    EXPECT_EQ(run.OutputRoot(), Temp());
    // The run walks into Live but sets the host back to the start folder when it ends.
    EXPECT_EQ(host.FolderPath(), medium_ + QStringLiteral("/Music"));
}

TEST_F(CdOutputTest, AChosenFolderIsAskedForOnceAndKeptForLaterRuns) {
    MakeMedium();
    MakeFile(medium_ + QStringLiteral("/Video/v.avi"), "video");
    const QString chosen = root_ + QStringLiteral("/Out");
    QDir().mkpath(chosen);

    FakeRunHost host(medium_ + QStringLiteral("/Music"));
    host.options = Numbering();
    // The No to the output question opens the browser, which answers with chosen.
    host.user.answers = {Answer::Yes, Answer::No};  // confirmation, then "pick a folder"
    host.browseAnswers = {chosen};
    RenameRun run(host, Message, mover_);
    run.Run();
    EXPECT_EQ(host.browsedFrom, QStringList({Temp()}));
    EXPECT_EQ(FilesBelow(chosen),
              QStringList({"Music/Live/t1.mp3", "Music/t1.mp3", "Music/t2.mp3"}));

    // A second run from another folder on the medium; the questions are cleared so only this run's
    // questions count.
    host.SetFolderPath(medium_ + QStringLiteral("/Video"));
    host.user.asked.clear();
    run.Run();
    // The output folder is not asked for again and the browser is not reopened; the only question
    // is the confirmation, which Message turns into "msg24".
    ASSERT_EQ(host.user.asked.size(), 1);  // the confirmation only
    EXPECT_EQ(host.user.asked.first().text, QStringLiteral("msg24"));
    EXPECT_EQ(host.browsedFrom.size(), 1);
    EXPECT_TRUE(FilesBelow(chosen).contains(QStringLiteral("Video/t1.avi")));
}

TEST_F(CdOutputTest, ARunFromTheMediumRootMirrorsTheWholeMedium) {
    // The medium's root folder is the start folder here.
    MakeFile(medium_ + QStringLiteral("/top.txt"), "top");
    MakeFile(medium_ + QStringLiteral("/Live/in.txt"), "in");
    FakeRunHost host(medium_);
    host.options = Numbering();
    host.user.answers = {Answer::Yes, Answer::Yes};
    RenameRun run(host, Message, mover_);
    run.Run();
    // The mount point's own name heads the mirror, as any start folder's does.
    EXPECT_EQ(FilesBelow(Temp()), QStringList({"cdrom/Live/t1.txt", "cdrom/t1.txt"}));
}

// The first run, outside the medium, renames Docs in place and makes Docs the output root.
TEST_F(CdOutputTest, AnEarlierRunElsewhereGivesTheOutputRootWithoutAQuestion) {
    const QString docs = root_ + QStringLiteral("/Docs");
    MakeFile(docs + QStringLiteral("/d.txt"), "doc");
    MakeMedium();
    FakeRunHost host(docs);
    host.options = Numbering();
    RenameRun run(host, Message, mover_);
    run.Run();
    EXPECT_EQ(run.OutputRoot(), docs);

    host.SetFolderPath(medium_ + QStringLiteral("/Music"));
    host.user.asked.clear();
    run.Run();
    // The medium run then mirrors into Docs without an output question, next to the t1.txt the
    // first run left.
    EXPECT_EQ(host.user.asked.size(), 1);  // the confirmation only
    EXPECT_EQ(FilesBelow(docs),
              QStringList({"Music/Live/t1.mp3", "Music/t1.mp3", "Music/t2.mp3", "t1.txt"}));
}

// The medium as the system sees it: renames out of it cross file systems,
// and nothing on it can be removed. One copy can be made to break off.
class ReadOnlyMediumCalls final : public FileSystemCalls {
  public:
    // Takes the medium's path as encoded file-name bytes, the form FileRef paths are compared in.
    explicit ReadOnlyMediumCalls(QByteArray medium) : medium_(std::move(medium)) {}
    QByteArray failCopyOf;  // a source whose copy breaks off half-way

    // A rename between the medium and anywhere else gives EXDEV, as a rename across file systems
    // does; one that lands on the medium gives EROFS.
    int RenameNoReplace(const FileRef& from, const FileRef& to) override {
        if (OnMedium(from) != OnMedium(to)) return EXDEV;
        return OnMedium(to) ? EROFS : FileSystemCalls::RenameNoReplace(from, to);
    }
    int Rename(const FileRef& from, const FileRef& to) override {
        if (OnMedium(from) != OnMedium(to)) return EXDEV;
        return OnMedium(to) ? EROFS : FileSystemCalls::Rename(from, to);
    }
    int Link(const FileRef& from, const FileRef& to) override {
        if (OnMedium(from) != OnMedium(to)) return EXDEV;
        return FileSystemCalls::Link(from, to);
    }
    // Nothing on the medium can be removed, so a source copied out must stay.
    int Unlink(const FileRef& file) override {
        return OnMedium(file) ? EROFS : FileSystemCalls::Unlink(file);
    }
    // Keeps the descriptor of the chosen source so that CopyData can recognise that copy.
    int OpenForReading(const FileRef& file, int* fd) override {
        const int code = FileSystemCalls::OpenForReading(file, fd);
        if (code == 0 && file.path == failCopyOf) brokenFd_ = *fd;
        return code;
    }
    int CopyData(int fromFd, int toFd) override {
        if (fromFd != brokenFd_) return FileSystemCalls::CopyData(fromFd, toFd);
        brokenFd_ = -1;  // the number is reused by the next open
        // Four bytes reach the target and the copy reports EIO either way, leaving a partial file
        // behind for the mover to deal with.
        if (::write(toFd, "half", 4) != 4) return EIO;
        return EIO;
    }

  private:
    // Matches only paths below the medium, not the medium's own path or a sibling sharing its
    // start.
    bool OnMedium(const FileRef& file) const { return file.path.startsWith(medium_ + '/'); }
    QByteArray medium_;
    int brokenFd_ = -1;
};

TEST_F(CdOutputTest, AReadOnlyMediumKeepsEveryFileOrGivesAWholeCopy) {
    MakeMedium();
    const QStringList mediumBefore = FilesBelow(medium_);
    ReadOnlyMediumCalls calls(QFile::encodeName(medium_));
    calls.failCopyOf = QFile::encodeName(medium_ + QStringLiteral("/Music/b.mp3"));
    // The mover works through these calls instead of the real ones.
    DiskFileMover mover(calls);

    FakeRunHost host(medium_ + QStringLiteral("/Music"));
    host.options = Numbering();
    // The third Yes answers the failure question for b.mp3, so the run goes on to Live.
    host.user.answers = {Answer::Yes, Answer::Yes, Answer::Yes};  // and go on after b.mp3
    RenameRun run(host, Message, mover);
    const RunReport report = run.Run();

    // Every file is still on the medium with its old content.
    EXPECT_EQ(FilesBelow(medium_), mediumBefore);
    EXPECT_EQ(Content(medium_ + QStringLiteral("/Music/b.mp3")), QByteArray("song b"));
    // b.mp3 failed whole: no trace of its broken copy in the mirror.
    EXPECT_EQ(FilesBelow(Temp()), QStringList({"Music/Live/t1.mp3", "Music/t1.mp3"}));
    // a.mp3 became t1 in Music, c.mp3 became t1 in Live, and the single failure is b.mp3.
    EXPECT_EQ(Content(Temp() + QStringLiteral("Music/t1.mp3")), QByteArray("song a"));
    EXPECT_EQ(Content(Temp() + QStringLiteral("Music/Live/t1.mp3")), QByteArray("song c"));
    EXPECT_EQ(report.failures, 1);
}

// The same against the kernel's own refusal, where a read-only bind mount
// can be made (root); it is detached again however the test ends.
TEST_F(CdOutputTest, AReadOnlyBindMountKeepsItsFilesAndTheMirrorGetsCopies) {
    // The tree is made in disc and shown at cdrom through the bind mount, so the optical hook
    // covers it.
    const QString source = root_ + QStringLiteral("/disc");
    MakeFile(source + QStringLiteral("/Music/a.mp3"), "song a");
    MakeFile(source + QStringLiteral("/Music/Live/c.mp3"), "song c");
    QDir().mkpath(medium_);
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(medium_);
    // Without the right to mount, the test is skipped, not failed.
    if (::mount(from.constData(), to.constData(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "no bind mounts here";
    // Declared right after the bind succeeds, so its destructor detaches the mount on a skip, a
    // failed assertion or a normal end.
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount{to};
    // On Linux a bind mount turns read-only only through this second remount call.
    if (::mount(nullptr, to.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        GTEST_SKIP() << "cannot make the bind mount read-only";

    FakeRunHost host(medium_ + QStringLiteral("/Music"));
    host.options = Numbering();
    host.user.answers = {Answer::Yes, Answer::Yes};
    RenameRun run(host, Message, mover_);
    const RunReport report = run.Run();

    // The kernel's own refusals still end in whole copies, with no failure.
    EXPECT_EQ(report.failures, 0);
    // The source behind the mount is unchanged.
    EXPECT_EQ(FilesBelow(source), QStringList({"Music/Live/c.mp3", "Music/a.mp3"}));
    EXPECT_EQ(FilesBelow(Temp()), QStringList({"Music/Live/t1.mp3", "Music/t1.mp3"}));
    EXPECT_EQ(Content(Temp() + QStringLiteral("Music/Live/t1.mp3")), QByteArray("song c"));
}

}  // namespace
}  // namespace quillon
