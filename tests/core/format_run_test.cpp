/*
 * Drives RunFormatName over real files in a temporary folder, using a fixture that fills
 * FormatRunServices and a ScriptedUser host which answers the run's questions and can ask it to
 * stop. SetUp sets the GB18030 code page, fixed message texts and a non-optical medium. TearDown
 * resets the code page and the program folder, so a test that changes them does not affect the
 * next one. Individual tests swap in a failing mover, a fixed file list, or callbacks that record
 * files, folders and the remembered folder. Each then checks the result's counts and outcome, the
 * names left on disk, and every question the host was asked.
 */
#include "format/format_run.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/run_fake_host.h"
#include "platform/codepage.h"
#include "platform/program_info.h"
#include "rename/moving/file_mover.h"

namespace quillon {
namespace {

using testing::ScriptedUser;

// Messages 23, 25 and 26 get fixed texts, and any other number gives an empty one. The expected
// question texts are built from these.
QString TestMessage(int number) {
    switch (number) {
        case 23:
            return QStringLiteral("不能对光盘或系统目录中的文件执行改名");
        case 25:
            return QStringLiteral("文件改名时出错");
        case 26:
            return QStringLiteral("继续下一个?");
        default:
            return {};
    }
}

// Fails the rename of the files whose names it is given, passes the others
// to the disk.
class FailingMover : public FileMover {
  public:
    // Files are matched by their last path component, so only bare names are given.
    explicit FailingMover(QStringList failing) : failing_(std::move(failing)) {}
    QStringList moves;

  protected:
    // Each old name is recorded in order before deciding, so failed moves appear in moves too. A
    // refused move returns a result with only its error set.
    RenameResult MoveChecked(const QString& oldPath, const QString& newPath) override {
        moves.append(oldPath.section(QLatin1Char('/'), -1));
        if (failing_.contains(oldPath.section(QLatin1Char('/'), -1))) {
            RenameResult refused;
            refused.error = QStringLiteral("refused");
            return refused;
        }
        return disk_.Move(oldPath, newPath);
    }

  private:
    QStringList failing_;
    DiskFileMover disk_;
};

class FormatRun : public ::testing::Test {
  protected:
    void SetUp() override {
        SetSystemCodePageForTesting(QStringLiteral("GB18030"));
        ASSERT_TRUE(root_.isValid());
        services_.message = TestMessage;
        // Runs are not refused as optical unless a test overrides this, as OpticalMediumIsRefused
        // does.
        services_.isOptical = [](const QString&) { return false; };
    }
    // The program folder is reset here because
    // MissingPinyinTableIsReportedPerFileAndRenamesNothing points it at an empty folder.
    void TearDown() override {
        SetSystemCodePageForTesting({});
        SetProgramFolderForTesting({});
    }

    // mkpath creates every missing parent, such as Photos for Photos/Trip. A failure is an EXPECT
    // because the function must return a path.
    QString Folder(const QString& relative) {
        const QString path = root_.filePath(relative);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    void Create(const QString& folder, const QString& name, const QByteArray& content = "x") {
        QFile file(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Only files, hidden ones included, sorted by name, so results can be compared as lists.
    static QStringList Names(const QString& folder) {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // Runs one operation index over one folder, with subfolders off unless asked for.
    FormatRunResult Run(int operation, const QString& folder, bool subfolders = false) {
        FormatRunOptions options;
        options.operationIndex = operation;
        options.folder = folder;
        options.includeSubfolders = subfolders;
        return RunFormatName(options, services_, host_);
    }

    QTemporaryDir root_;
    FormatRunServices services_;
    ScriptedUser host_;
};

// A folder large enough to be named ahead on the planning thread: every
// file gets its own name, in the list's order, once, and the clashes of
// names that differ only in letter case are numbered as on one thread.
// Catches: a planned slot reused with a stale name, or a left-alone mark
// that outlives its file.
TEST_F(FormatRun, ALargeFolderIsNamedAheadAsOnOneThread) {
    // 1500 files, F0000.TXT to F1499.TXT (four digits padded with zeros), are enough to make the
    // run plan names ahead on another thread.
    const QString folder = Folder(QStringLiteral("large"));
    const int count = 1500;
    for (int i = 0; i < count; ++i)
        Create(folder, QStringLiteral("F%1.TXT").arg(i, 4, 10, QLatin1Char('0')));
    Create(folder, QStringLiteral("f0007.txt"));  // the lower-cased name of F0007.TXT, taken
    const FormatRunResult result = Run(0, folder);
    // f0007.txt already has its lower-case name yet counts as renamed, so all 1501 files count.
    // Its clash with F0007.TXT produces f0007(1).txt.
    EXPECT_EQ(result.renamed, count + 1);
    EXPECT_EQ(result.failed, 0);
    const QStringList names = Names(folder);
    EXPECT_EQ(names.size(), count + 1);
    EXPECT_TRUE(names.contains(QStringLiteral("f0007(1).txt")));
    EXPECT_TRUE(names.contains(QStringLiteral("f1499.txt")));
    for (const QString& name : names) EXPECT_EQ(name, name.toLower());
}

// The same numbering as the command line: a.JPG and b.jpg clash on Trip.jpg, while c.png does not.
TEST_F(FormatRun, FolderNameNumbersTheFilesThatClash) {
    const QString trip = Folder(QStringLiteral("Photos/Trip"));
    for (const char* name : {"a.JPG", "b.jpg", "c.png"}) Create(trip, QString::fromLatin1(name));
    const FormatRunResult result = Run(11, trip);
    EXPECT_EQ(result.outcome, FormatRunResult::Outcome::Finished);
    EXPECT_EQ(result.renamed, 3);
    EXPECT_EQ(Names(trip), (QStringList{QStringLiteral("Trip(1).jpg"), QStringLiteral("Trip.jpg"),
                                        QStringLiteral("Trip.png")}));
    // A run without failures asks the user nothing.
    EXPECT_TRUE(host_.asked.isEmpty());
}

// The second file's numbered name would pass 255 bytes: the failure names
// that numbered name, the one the disk refused, not the name the operation
// gave.
TEST_F(FormatRun, AFailedNumberedNameIsTheOneReported) {
    // A 251-letter folder name plus ".txt" is exactly 255 bytes. The second file's "(1)" adds 3
    // more, so the disk refuses 258 bytes.
    const QString folder = Folder(QString(251, QLatin1Char('n')));
    Create(folder, QStringLiteral("a.txt"));
    Create(folder, QStringLiteral("b.txt"));
    QList<FormatFileOutcome> outcomes;
    // Outcomes arrive in file order, so index 1 is b.txt.
    services_.onFile = [&](const FormatFileOutcome& file) { outcomes.append(file); };
    const FormatRunResult result = Run(11, folder);
    EXPECT_EQ(result.renamed, 1);
    ASSERT_EQ(outcomes.size(), 2);
    EXPECT_FALSE(outcomes[1].ok);
    // wantedPath is the name the operation gave, while failedPath is the numbered name the disk
    // refused.
    EXPECT_EQ(outcomes[1].wantedPath, folder + QLatin1Char('/') + QString(251, 'n') + ".txt");
    EXPECT_EQ(outcomes[1].failedPath, folder + QLatin1Char('/') + QString(251, 'n') + "(1).txt");
    // b.txt stays where it was.
    EXPECT_EQ(Names(folder), (QStringList{QStringLiteral("b.txt"), QString(251, 'n') + ".txt"}));
}

// With the listing stubbed, "/" is never read. The root has no folder name, so both files are left
// alone and the mover is never called.
TEST_F(FormatRun, FolderNameAtTheRootRenamesNothing) {
    FailingMover mover({});
    services_.mover = &mover;
    services_.listFiles = [](const QString&, const QString&) {
        return QStringList{QStringLiteral("a.JPG"), QStringLiteral("b.jpg")};
    };
    const FormatRunResult result = Run(11, QStringLiteral("/"));
    EXPECT_EQ(result.leftAlone, 2);
    EXPECT_TRUE(mover.moves.isEmpty());
}

// Operation 6 lowers the tail: Readme.TXT becomes Readme.txt. README has no dot and keeps its
// name, yet counts as renamed and raises no question.
TEST_F(FormatRun, CaseOperationsRenameInPlaceAndSameNameSucceeds) {
    const QString folder = Folder(QStringLiteral("case"));
    Create(folder, QStringLiteral("Readme.TXT"));
    Create(folder, QStringLiteral("README"));
    const FormatRunResult result = Run(6, folder);
    EXPECT_EQ(result.renamed, 2);
    EXPECT_EQ(Names(folder), (QStringList{QStringLiteral("README"), QStringLiteral("Readme.txt")}));
    EXPECT_TRUE(host_.asked.isEmpty());
}

TEST_F(FormatRun, EndingTheProgramStopsTheRunAfterTheFileInHand) {
    const QString top = Folder(QStringLiteral("End"));
    const QString sub = Folder(QStringLiteral("End/Sub"));
    for (const char* name : {"A.TXT", "B.TXT"}) Create(top, QString::fromLatin1(name));
    Create(sub, QStringLiteral("C.TXT"));
    host_.stopAfterRounds = 1;
    const FormatRunResult result = Run(0, top, true);
    EXPECT_EQ(result.outcome, FormatRunResult::Outcome::Stopped);
    EXPECT_EQ(Names(top), (QStringList{QStringLiteral("B.TXT"), QStringLiteral("a.txt")}));
    EXPECT_EQ(Names(sub), QStringList{QStringLiteral("C.TXT")});
}

// B.TXT fails and the answer is No, so C.TXT is never moved. The question joins message 25, the
// file name in parentheses, two carriage returns and message 26.
TEST_F(FormatRun, FailedRenameAskedNoStopsTheRun) {
    const QString folder = Folder(QStringLiteral("stop"));
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) Create(folder, QString::fromLatin1(name));
    FailingMover mover({QStringLiteral("B.TXT")});
    services_.mover = &mover;
    host_.answers = {Answer::No};

    const FormatRunResult result = Run(0, folder);
    EXPECT_EQ(result.outcome, FormatRunResult::Outcome::Stopped);
    EXPECT_EQ(mover.moves, (QStringList{QStringLiteral("A.TXT"), QStringLiteral("B.TXT")}));
    EXPECT_EQ(Names(folder), (QStringList{QStringLiteral("B.TXT"), QStringLiteral("C.TXT"),
                                          QStringLiteral("a.txt")}));
    ASSERT_EQ(host_.asked.size(), 1);
    EXPECT_EQ(host_.asked[0].title, ApplicationTitle());
    EXPECT_EQ(host_.asked[0].text, QStringLiteral("文件改名时出错(B.TXT)\r\r继续下一个?"));
    EXPECT_EQ(host_.asked[0].buttons, Buttons::YesNo);
    EXPECT_EQ(host_.asked[0].icon, Icon::Question);
}

// Both failures are asked about and answered Yes, so C.TXT is still renamed: two failed, one
// renamed, Finished.
TEST_F(FormatRun, FailedRenameAskedYesGoesOn) {
    const QString folder = Folder(QStringLiteral("goon"));
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) Create(folder, QString::fromLatin1(name));
    FailingMover mover({QStringLiteral("A.TXT"), QStringLiteral("B.TXT")});
    services_.mover = &mover;
    host_.answers = {Answer::Yes, Answer::Yes};
    const FormatRunResult result = Run(0, folder);
    EXPECT_EQ(result.outcome, FormatRunResult::Outcome::Finished);
    EXPECT_EQ(result.failed, 2);
    EXPECT_EQ(result.renamed, 1);
    EXPECT_EQ(host_.asked.size(), 2);
}

// The program folder is empty, so the pinyin table is missing. Each of the three files brings one
// message, nothing is renamed, and all three count as left alone.
TEST_F(FormatRun, MissingPinyinTableIsReportedPerFileAndRenamesNothing) {
    SetProgramFolderForTesting(Folder(QStringLiteral("program")));
    const QString folder = Folder(QStringLiteral("names"));
    for (const char* name : {"中国.TXT", "长江.TXT", "银行.TXT"})
        Create(folder, QString::fromUtf8(name));
    const FormatRunResult result = Run(7, folder);
    EXPECT_EQ(result.leftAlone, 3);
    EXPECT_EQ(result.renamed, 0);
    ASSERT_EQ(host_.asked.size(), 3);
    EXPECT_EQ(host_.asked[2].title, QStringLiteral("云笺工坊"));
    EXPECT_EQ(Names(folder).size(), 3);
    EXPECT_TRUE(Names(folder).contains(QStringLiteral("中国.TXT")));
}

// With the program folder not overridden, the table delivered with the build is found.
TEST_F(FormatRun, PinyinWithTheDeliveredTable) {
    const QString folder = Folder(QStringLiteral("pinyin"));
    Create(folder, QStringLiteral("中华人民共和国.TXT"));
    Run(7, folder);
    EXPECT_EQ(Names(folder), QStringList{QStringLiteral("zhonghuarenming.txt")});
}

// Operation 10 takes only *.htm, upper-case a.HTM included, so c.txt is not read despite its
// title. d.htm has no title and is left alone, and a and b share one title, so b is numbered.
TEST_F(FormatRun, PagesWithOneTitleAreNumberedAndOnlyHtmIsTaken) {
    const QString folder = Folder(QStringLiteral("pages"));
    Create(folder, QStringLiteral("a.HTM"), "<title>Same</title>");
    Create(folder, QStringLiteral("b.htm"), "<title>Same</title>");
    Create(folder, QStringLiteral("c.txt"), "<title>Other</title>");
    Create(folder, QStringLiteral("d.htm"), "no title here");
    const FormatRunResult result = Run(10, folder);
    EXPECT_EQ(result.pattern, QStringLiteral("*.htm"));
    EXPECT_EQ(result.leftAlone, 1);
    EXPECT_EQ(Names(folder), (QStringList{QStringLiteral("Same(1).htm"), QStringLiteral("Same.htm"),
                                          QStringLiteral("c.txt"), QStringLiteral("d.htm")}));
}

// With subfolders, each folder's files take that folder's own name. enterFolder is called once per
// folder, three times here, and a run over subfolders never calls rememberFolder.
TEST_F(FormatRun, SubfoldersTakeTheirOwnFolderNames) {
    const QString album = Folder(QStringLiteral("Album"));
    const QString sub = Folder(QStringLiteral("Album/Sub"));
    const QString deeper = Folder(QStringLiteral("Album/Sub/Deeper"));
    Create(album, QStringLiteral("x.TXT"));
    Create(sub, QStringLiteral("y.TXT"));
    Create(deeper, QStringLiteral("z.TXT"));
    QStringList entered;
    bool remembered = false;
    services_.enterFolder = [&](const QString& folder) { entered.append(folder); };
    services_.rememberFolder = [&] { remembered = true; };

    const FormatRunResult result = Run(11, album, true);
    EXPECT_EQ(result.renamed, 3);
    EXPECT_EQ(Names(album), QStringList{QStringLiteral("Album.txt")});
    EXPECT_EQ(Names(sub), QStringList{QStringLiteral("Sub.txt")});
    EXPECT_EQ(Names(deeper), QStringList{QStringLiteral("Deeper.txt")});
    EXPECT_EQ(entered.size(), 3);
    EXPECT_FALSE(remembered);
}

// A run over one folder calls rememberFolder before the first file's outcome is reported.
TEST_F(FormatRun, SingleFolderRunRemembersTheFolderFirst) {
    const QString folder = Folder(QStringLiteral("remember"));
    Create(folder, QStringLiteral("A.TXT"));
    QStringList events;
    services_.rememberFolder = [&] { events.append(QStringLiteral("remember")); };
    services_.onFile = [&](const FormatFileOutcome&) { events.append(QStringLiteral("file")); };
    Run(0, folder);
    EXPECT_EQ(events, (QStringList{QStringLiteral("remember"), QStringLiteral("file")}));
}

// An optical medium stops the run before any rename or remembering. One Ok box is shown, titled
// with the program's base name and showing message 23.
TEST_F(FormatRun, OpticalMediumIsRefused) {
    const QString folder = Folder(QStringLiteral("cdrom"));
    Create(folder, QStringLiteral("A.TXT"));
    services_.isOptical = [](const QString&) { return true; };
    bool remembered = false;
    services_.rememberFolder = [&] { remembered = true; };
    const FormatRunResult result = Run(0, folder);
    EXPECT_EQ(result.outcome, FormatRunResult::Outcome::Refused);
    EXPECT_EQ(Names(folder), QStringList{QStringLiteral("A.TXT")});
    EXPECT_FALSE(remembered);
    ASSERT_EQ(host_.asked.size(), 1);
    EXPECT_EQ(host_.asked[0].title, ProgramBaseName());
    EXPECT_EQ(host_.asked[0].text, TestMessage(23));
    EXPECT_EQ(host_.asked[0].buttons, Buttons::Ok);
}

}  // namespace
}  // namespace quillon
