/*
 * Runs the built quillon-cli, or a copy of it, with --format and an operation number, then checks
 * its exit status, the "old -> new" lines it prints and the names left on disk. Apply adds the
 * flags that make a run rename instead of previewing, with journals kept in one folder for the
 * whole test program. Status 0 is expected even when a file cannot be named. Status 2 is expected
 * for arguments the program rejects.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "cli_runner.h"
#include "temp_tree.h"

namespace quillon {
namespace {

struct FormatCliRun {
    int status = -1;
    QStringList out;
    QStringList err;
};

using testing::BuiltCli;

// Acting, not previewing, with the journals in a folder of this test program.
QStringList Apply() {
    // The folder is static, so it outlives each test and every applied run writes its journal into
    // the same place.
    static testing::TempTree journals;
    return {"--apply", "--journal-folder", journals.Path()};
}

// quillon-cli, or a copy of it.
FormatCliRun RunCli(const QStringList& arguments, const QString& program = BuiltCli()) {
    const testing::CliRun run = testing::RunCli(arguments, program);
    // Empty lines of standard error are dropped, so a trailing newline does not count as a message
    // when the lines are counted.
    return {run.status, run.lines(), run.err.split('\n', Qt::SkipEmptyParts)};
}

// Operation 11 names files after their folder. a.JPG and b.jpg both become Trip.jpg once the tail
// is lower-cased, so the second gets "(1)". c.png keeps plain Trip.png because its extension
// differs.
TEST(FormatCli, FolderNameNumbersClashes) {
    testing::TempTree tree;
    tree.MakeFolder("Trip");
    for (const char* name : {"a.JPG", "b.jpg", "c.png"}) tree.Write(QStringLiteral("Trip/") + name);
    const FormatCliRun run = RunCli(QStringList{"--format", "11", tree.Path("Trip")} + Apply());
    EXPECT_EQ(run.status, 0) << run.err.join('\n').toStdString();
    EXPECT_EQ(run.out,
              (QStringList{"a.JPG -> Trip.jpg", "b.jpg -> Trip(1).jpg", "c.png -> Trip.png"}));
    // The names come back sorted, and '(' sorts before '.', so "Trip(1).jpg" is first.
    EXPECT_EQ(tree.Names("Trip"), (QStringList{"Trip(1).jpg", "Trip.jpg", "Trip.png"}));
}

// Operation 10 takes the page title. Files with one title are numbered, and c.htm, which has none,
// is reported as left alone. With --dry-run the names on disk stay as they were.
TEST(FormatCli, DryRunPrintsThePlanAndChangesNothing) {
    testing::TempTree tree;
    tree.Write("a.HTM", "<title>Same</title>");
    tree.Write("b.htm", "<title>Same</title>");
    tree.Write("c.htm", "no title");
    const FormatCliRun run = RunCli({"--format", "10", "--dry-run", tree.Path()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              (QStringList{"a.HTM -> Same.htm", "b.htm -> Same(1).htm", "c.htm: left alone"}));
    EXPECT_EQ(tree.Names(), (QStringList{"a.HTM", "b.htm", "c.htm"}));
}

// Operation 7 turns the Hanzi head into pinyin using the table found beside the built program, and
// lower-cases the tail.
TEST(FormatCli, PinyinWithTheTableNextToTheProgram) {
    testing::TempTree tree;
    tree.Write(QStringLiteral("中华人民共和国.TXT"));
    const FormatCliRun run = RunCli(QStringList{"--format", "7", tree.Path()} + Apply());
    EXPECT_EQ(run.status, 0) << run.err.join('\n').toStdString();
    EXPECT_EQ(tree.Names(), QStringList{"zhonghuarenming.txt"});
}

// The copy sits in a folder with no table beside it. Each of the three files reports the missing
// table once on standard error, the status is still 0, and no file is renamed.
TEST(FormatCli, MissingTableIsReportedOncePerFile) {
    testing::TempTree program;
    const QString copy = program.Path("quillon-cli");
    ASSERT_TRUE(QFile::copy(BuiltCli(), copy));
    // Owner read and execute are enough for the copy to be started.
    ASSERT_TRUE(QFile::setPermissions(copy, QFile::ReadOwner | QFile::ExeOwner));
    testing::TempTree tree;
    for (const char* name : {"中国.TXT", "长江.TXT", "银行.TXT"})
        tree.Write(QString::fromUtf8(name));

    const FormatCliRun run = RunCli({"--format", "7", "--apply", tree.Path()}, copy);
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.err.size(), 3) << run.err.join('\n').toStdString();
    // The message names the table's path in the copy's folder, which is where the program looked
    // for it.
    EXPECT_TRUE(run.err[0].contains(program.Path("VuDadoz.dat"))) << run.err[0].toStdString();
    EXPECT_EQ(tree.Names().size(), 3);
    EXPECT_TRUE(tree.Has(QStringLiteral("中国.TXT")));
}

// 12 is past the last operation, "x" is not a number, and a rename option such as --new-prefix
// cannot be combined with --format; each must give status 2.
TEST(FormatCli, RejectsBadOperationsAndRenameOptions) {
    testing::TempTree tree;
    for (const QStringList& arguments :
         {QStringList{"--format", "12", tree.Path()}, QStringList{"--format", "x", tree.Path()},
          QStringList{"--format", "3", "--new-prefix", "p", tree.Path()}}) {
        EXPECT_EQ(RunCli(arguments).status, 2) << arguments.join(' ').toStdString();
    }
}

}  // namespace
}  // namespace quillon
