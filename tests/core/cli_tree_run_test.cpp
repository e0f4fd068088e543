#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <ostream>

#include "cli_runner.h"
#include "files_below.h"
#include "qt_print.h"
#include "temp_tree.h"

namespace quillon {
namespace {

using testing::CliRun;
using testing::RunCli;

QByteArray BadName(const testing::TempTree& tree) {
    return QFile::encodeName(tree.Path("d120")) + "/f\xff.txt";
}

// A tree of many small folders, enough for the run to share them out among
// its threads, with the cases that make a folder's outcome its own: a clash
// that takes a numbered name, a name too long to be given, a name that is not
// UTF-8, a file the pattern leaves out, empty and deeper folders.
void MakeTree(const testing::TempTree& tree) {
    for (int d = 0; d < 200; ++d) {
        const QString folder = QStringLiteral("d%1").arg(d, 3, 10, QLatin1Char('0'));
        tree.MakeFolder(folder);
        if (d % 40 == 5) continue;  // empty
        for (int f = 1; f <= 3; ++f) tree.Write(folder + QStringLiteral("/f%1.txt").arg(f));
    }
    tree.Write("d007/x1f1.txt", "kept");  // the first file's new name, taken
    tree.Write("d050/f0" + QString(249, QLatin1Char('g')) + ".txt");  // first in its folder
    ::close(::open(BadName(tree).constData(), O_WRONLY | O_CREAT, 0600));
    tree.MakeFolder("d150/deeper");
    tree.Write("d150/deeper/f1.txt");
}

struct TreeRunCase {
    const char* name;
    QStringList options;
    // The line of a file after the failing one in its folder, or none.
    const char* afterFailure;
};

void PrintTo(const TreeRunCase& c, std::ostream* os) {
    *os << c.name;
}

class CliTreeRunTest : public ::testing::TestWithParam<TreeRunCase> {};

// A run without a journal renames a tree's folders on several threads; its
// lines, messages, status and names on disk are those of the same run with a
// journal, which renames one folder after the other, and of the preview.
TEST_P(CliTreeRunTest, SideBySideRunReportsAsOneFolderAfterTheOther) {
    const QStringList run =
        QStringList{"--pattern",    "f*", "--what",      "prefix", "--prefix-mode", "before",
                    "--new-prefix", "x",  "--increment", "1",      "--subfolders"} +
        GetParam().options;
    testing::TempTree sideBySide;
    testing::TempTree oneByOne;
    testing::TempTree journals;
    MakeTree(sideBySide);
    MakeTree(oneByOne);

    const CliRun preview = RunCli(run + QStringList{sideBySide.Path()});
    const CliRun shared = RunCli(run + QStringList{"--apply", "--no-journal", sideBySide.Path()});
    const CliRun serial =
        RunCli(run + QStringList{"--apply", "--journal-folder", journals.Path(), oneByOne.Path()});

    EXPECT_EQ(shared.status, 1);  // the name too long
    EXPECT_EQ(shared.status, serial.status);
    EXPECT_EQ(shared.out, serial.out);
    EXPECT_EQ(shared.err, serial.err);
    EXPECT_EQ(shared.out, preview.out);
    EXPECT_TRUE(shared.out.contains("d007/f1.txt -> d007/x1f1(1).txt\n")) << shared.out;
    if (*GetParam().afterFailure) {
        EXPECT_TRUE(shared.out.contains(GetParam().afterFailure)) << shared.out;
    } else {
        EXPECT_FALSE(shared.out.contains("d050/f1.txt")) << shared.out;
    }
    EXPECT_TRUE(shared.out.contains("d150/deeper/f1.txt -> d150/deeper/x1f1.txt\n"));
    EXPECT_TRUE(shared.err.contains("skipped d120/f\\xff.txt")) << shared.err;
    EXPECT_EQ(shared.out.count(": failed: "), 1) << shared.out;
    EXPECT_EQ(testing::FilesBelow(sideBySide.Path()), testing::FilesBelow(oneByOne.Path()));
    EXPECT_EQ(sideBySide.Read("d007/x1f1.txt"), "kept");
    // Still there, as the run left it; the temporary folder cannot say.
    EXPECT_EQ(::unlink(BadName(sideBySide).constData()), 0);
    EXPECT_EQ(::unlink(BadName(oneByOne).constData()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, CliTreeRunTest,
    ::testing::Values(TreeRunCase{"GoingOnAfterAFailure", {}, "d050/f1.txt -> d050/x2f1.txt\n"},
                      // The failure leaves the rest of its folder alone, and
                      // only its folder.
                      TreeRunCase{"StoppingTheFolderAtAFailure", {"--on-error", "stop"}, ""}),
    [](const ::testing::TestParamInfo<TreeRunCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quillon
