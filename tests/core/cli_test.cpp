/*
 * Runs the built command-line program as a child process on temporary folder trees and checks its
 * printed lines, its standard error, its exit status and the names left on disk. Most tests build
 * a TempTree, pass option lists through RunCli, then compare the "old -> new" lines with listings
 * taken from the tree. The parameterised suite turns each row of the shared rename table into
 * options with OptionArguments. The other tests cover preview, dry run and --apply agreeing,
 * clashes, escaping, folder walking, refusals and undo. As the tests assert it, status 0 means the
 * plan ran, 1 that some file failed or was left alone, and 2 a refusal or nothing to change.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFileInfo>

#include "cli_runner.h"
#include "composition_cases.h"
#include "qt_print.h"
#include "temp_tree.h"

namespace quillon {
namespace {

using testing::CliRun;
using testing::RunCli;

// Acting, not previewing, with the journals in a folder of this test program.
QStringList Apply() {
    // Built on the first call and kept for the whole test program, so every test that uses Apply
    // writes its journals into this one folder. Tests that list or undo journals make their own
    // folder, so that other runs' journals cannot mix in.
    static testing::TempTree journals;
    return {"--apply", "--journal-folder", journals.Path()};
}

// The three arrays are indexed by each enum's integer value, so their order has to follow the
// values of WhatToChange, PrefixMode and SuffixMode; the suffix list has no delete entry.
QStringList OptionArguments(const testing::CompositionCase& c) {
    static const char* what[] = {"prefix", "suffix", "whole"};
    static const char* prefixModes[] = {"replace", "before", "after", "delete"};
    static const char* suffixModes[] = {"replace", "before", "after"};
    QStringList arguments{"--what",        what[int(c.what)],
                          "--prefix-mode", prefixModes[int(c.prefixMode)],
                          "--suffix-mode", suffixModes[int(c.suffixMode)],
                          "--new-prefix",  QString::fromUtf8(c.newPrefix),
                          "--new-suffix",  QString::fromUtf8(c.newSuffix)};
    // A row with an empty increment text leaves --increment out altogether, so the table's
    // empty-box rows test the program with the option absent.
    if (*c.increment) arguments << "--increment" << QString::fromUtf8(c.increment);
    if (c.noCounter) arguments << "--no-counter";
    return arguments;
}

class CliCompositionTest : public ::testing::TestWithParam<testing::CompositionCase> {};

// Every rule of the table, on real files: the file is the third of twelve.
TEST_P(CliCompositionTest, RenamesRealFilesByTheRules) {
    const testing::CompositionCase& c = GetParam();
    testing::TempTree tree;
    for (const QString& name : testing::CompanionNames()) tree.Write(name, name.toUtf8());
    tree.Write(QString::fromUtf8(c.oldName), "the file");
    const QStringList before = tree.Names();
    // The + joins the two lists before << appends the folder, so the folder comes last.
    const CliRun run = RunCli(OptionArguments(c) + Apply() << tree.Path());
    // A run whose plan changes no name says there was nothing to change.
    const bool changedAny = tree.Names() != before;
    // The listing taken before the run covers all twelve names, so a case whose plan keeps every
    // name, such as PrefixDeleteEmptyTextKeepsName, must end with 2.
    EXPECT_EQ(run.status, changedAny ? 0 : 2) << run.err;
    const QString line = QString::fromUtf8(c.oldName) + " -> " + QString::fromUtf8(c.expected);
    // The line is expected even when the old and new names are equal.
    EXPECT_TRUE(run.lines().contains(line)) << run.out;
    EXPECT_EQ(tree.Read(QString::fromUtf8(c.expected)), "the file");
    // Twelve names after the run show that no two files ended up under one name where the new
    // names clash.
    EXPECT_EQ(tree.Names().size(), 12);
}

// Each case label becomes the generated test name, so labels have to be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Examples, CliCompositionTest,
                         ::testing::ValuesIn(testing::kCompositionCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Runs the same options three ways on one tree: the dry run and the preview first, while the names
// are untouched, then --apply. Equal output means the plan printed beforehand is the one the real
// run carried out.
TEST(Cli, PreviewAndDryRunPrintTheSameLinesAndChangeNothing) {
    testing::TempTree tree;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "trip.jpg", "trip(2).jpg"}) {
        tree.Write(name, name);
    }
    tree.MakeFolder("sub");
    tree.Write("sub/d.jpg");
    const QStringList arguments{"--what",       "prefix",       "--prefix-mode",
                                "replace",      "--new-prefix", "trip",
                                "--no-counter", "--subfolders", tree.Path()};
    const QStringList before = tree.Names();
    const CliRun dry = RunCli(QStringList{"--dry-run"} + arguments);
    EXPECT_EQ(tree.Names(), before);
    const CliRun preview = RunCli(arguments);
    EXPECT_EQ(tree.Names(), before);
    const CliRun real = RunCli(Apply() + arguments);
    EXPECT_EQ(dry.status, 0);
    EXPECT_EQ(preview.out, real.out);
    EXPECT_TRUE(preview.err.contains("--apply")) << preview.err;
    EXPECT_EQ(real.status, 0);
    EXPECT_EQ(dry.out, real.out);
    // trip.jpg and trip(2).jpg already hold their wanted names and keep them, so the clash numbers
    // given to a, b and c skip (2): trip(1), trip(3), trip(4). The subfolder's lines follow the
    // top folder's, and its file gets plain trip.jpg because clashes are counted within each
    // folder.
    EXPECT_EQ(real.lines(), QStringList({"a.jpg -> trip(1).jpg", "b.jpg -> trip(3).jpg",
                                         "c.jpg -> trip(4).jpg", "trip(2).jpg -> trip(2).jpg",
                                         "trip.jpg -> trip.jpg", "sub/d.jpg -> sub/trip.jpg"}));
    // Its contents show that the file which already had the name was not overwritten.
    EXPECT_EQ(tree.Read("trip.jpg"), "trip.jpg");
}

// The names the pattern leaves out, and the folder's folders, take part in
// the clashes of a dry run as they do on disk.
TEST(Cli, DryRunClashesWithNamesThePatternLeavesOut) {
    testing::TempTree tree;
    for (const char* name : {"a.txt", "b.txt", "trip.txt"}) tree.Write(name, name);
    // A folder holds the name trip(1).txt, so the first free numbered name is trip(2).txt.
    tree.MakeFolder("trip(1).txt");
    const QStringList arguments{"--what",       "prefix",   "--prefix-mode", "replace",
                                "--new-prefix", "trip",     "--no-counter",  "--pattern",
                                "a*;b*",        tree.Path()};
    const CliRun dry = RunCli(QStringList{"--dry-run"} + arguments);
    const CliRun real = RunCli(Apply() + arguments);
    EXPECT_EQ(real.lines(), QStringList({"a.txt -> trip(2).txt", "b.txt -> trip(3).txt"}));
    // The dry run goes first on the untouched tree, so equal lines mean it predicted the very
    // numbers the real run then used.
    EXPECT_EQ(dry.out, real.out);
}

// Names with line breaks and tabs are written escaped: one line per file.
TEST(Cli, WritesEveryFileOnOneLine) {
    testing::TempTree tree;
    tree.Write("a\nb.txt");
    tree.Write("c\td.txt");
    const CliRun run = RunCli({"--what", "prefix", "--prefix-mode", "before", "--new-prefix", "x",
                               "--dry-run", tree.Path()});
    EXPECT_EQ(run.status, 0);
    // In these literals "\\n" is a backslash followed by n: the output holds those two characters
    // and no line break, so each name stays on one line and lines() splits it correctly.
    EXPECT_EQ(run.lines(), QStringList({"a\\nb.txt -> xa\\nb.txt", "c\\td.txt -> xc\\td.txt"}));

    // The way back too, the newest rename first.
    testing::TempTree journals;
    const QStringList journal{"--journal-folder", journals.Path()};
    const CliRun applied = RunCli(QStringList{"--what", "prefix", "--prefix-mode", "before",
                                              "--new-prefix", "x", "--apply", tree.Path()} +
                                  journal);
    EXPECT_EQ(applied.out, run.out);
    const CliRun undone = RunCli(QStringList{"--undo", "--apply"} + journal);
    EXPECT_EQ(undone.status, 0) << undone.err;
    // c\td.txt was renamed after a\nb.txt in the applied run, so its undo line comes first.
    EXPECT_EQ(undone.lines(), QStringList({"xc\\td.txt -> c\\td.txt", "xa\\nb.txt -> a\\nb.txt"}));
    EXPECT_EQ(tree.Names(), QStringList({"a\nb.txt", "c\td.txt"}));
}

// Patterns as typed: blanks around items go; a pattern that lists nothing
// says so on standard error and changes nothing.
TEST(Cli, SaysWhenThePatternListsNothing) {
    testing::TempTree tree;
    tree.Write("a.jpg");
    tree.Write("b.txt");
    const struct {
        const char* label;
        QStringList arguments;
        const char* err;
        int lines;
    } rows[] = {
        {"TrimmedItems", {"--pattern", "*.jpg; *.txt", "--new-suffix", "x"}, "", 2},
        {"OnlySemicolon", {"--pattern", ";", "--new-suffix", "x"}, "names no file type", 0},
        {"Empty", {"--pattern", "", "--new-suffix", "x"}, "names no file type", 0},
        {"NoMatch",
         {"--pattern", "*.png", "--new-suffix", "x"},
         "no file matches the pattern \"*.png\"",
         0},
        {"FormatNoMatch", {"--format", "0", "--pattern", "*.png"}, "no file matches", 0},
    };
    for (const auto& row : rows) {
        // Every row is a dry run, so no row may rename anything, which the final listing checks.
        const CliRun run = RunCli(row.arguments + QStringList{"--dry-run", tree.Path()});
        EXPECT_EQ(run.status, 0) << row.label;
        EXPECT_EQ(run.lines().size(), row.lines) << row.label << run.out.toStdString();
        // An empty err text marks the rows whose standard error must stay empty. Here that is only
        // TrimmedItems, where the blank after the semicolon is dropped and both files match.
        if (*row.err == '\0') {
            EXPECT_TRUE(run.err.isEmpty()) << row.label << run.err.toStdString();
        } else {
            EXPECT_TRUE(run.err.contains(QString::fromUtf8(row.err)))
                << row.label << run.err.toStdString();
            // A single newline means the message is one line, with nothing else written next to
            // it.
            EXPECT_EQ(run.err.count('\n'), 1) << row.label;
        }
    }
    EXPECT_EQ(tree.Names(), QStringList({"a.jpg", "b.txt"}));
}

// Renames the .dat files to keep.txt without a counter. keep.txt lies outside the pattern yet
// still counts as taken, so a and b get keep(1).txt and keep(2).txt and the unlisted file keeps
// its contents.
TEST(Cli, NeverOverwritesAFileOutsideThePattern) {
    testing::TempTree tree;
    tree.Write("keep.txt", "kept");
    tree.Write("a.dat", "a");
    tree.Write("b.dat", "b");
    const CliRun run = RunCli({"--pattern", "*.dat", "--what", "whole", "--prefix-mode", "replace",
                               "--suffix-mode", "replace", "--new-prefix", "keep", "--new-suffix",
                               "txt", "--no-counter", "--apply", "--no-journal", tree.Path()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(tree.Names(), QStringList({"keep(1).txt", "keep(2).txt", "keep.txt"}));
    EXPECT_EQ(tree.Read("keep.txt"), "kept");
}

// The counter width comes from each folder's file count: ten top-level files give two digits, so
// f0 to f9 become n01 to n10. The single file in sub gets one digit and starts again at n1.
TEST(Cli, CountersRestartInEveryFolder) {
    testing::TempTree tree;
    for (int i = 0; i < 10; ++i) tree.Write(QStringLiteral("f%1.txt").arg(i));
    tree.MakeFolder("sub");
    tree.Write("sub/g.txt");
    const CliRun run =
        RunCli(QStringList{"--what", "prefix", "--prefix-mode", "replace", "--new-prefix", "n",
                           "--increment", "1", "--subfolders", tree.Path()} +
               Apply());
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(tree.Has("n01.txt"));
    EXPECT_TRUE(tree.Has("n10.txt"));
    EXPECT_EQ(tree.Names("sub"), QStringList({"n1.txt"}));
}

// The new prefix holds a slash, so each new name points into a folder x that the tree lacks, and
// the test expects that rename to fail. With --on-error stop, b.txt and sub/d.txt get no line at
// all, yet the walk still enters sub, and the run ends with 1.
TEST(Cli, StopOnErrorStopsTheCurrentFolderOnly) {
    testing::TempTree tree;
    tree.Write("a.txt");
    tree.Write("b.txt");
    tree.MakeFolder("sub");
    tree.Write("sub/c.txt");
    tree.Write("sub/d.txt");
    const CliRun run =
        RunCli(QStringList{"--what", "prefix", "--prefix-mode", "replace", "--new-prefix", "x/",
                           "--on-error", "stop", "--subfolders", tree.Path()} +
               Apply());
    EXPECT_EQ(run.status, 1);
    const QStringList lines = run.lines();
    ASSERT_EQ(lines.size(), 2) << run.out;
    EXPECT_TRUE(lines[0].startsWith("a.txt -> x/1.txt: failed: ")) << lines[0];
    EXPECT_TRUE(lines[1].startsWith("sub/c.txt -> sub/x/1.txt: failed: ")) << lines[1];
    // Nothing was renamed: both failures left their files in place, and the stop kept the second
    // file of each folder untouched.
    EXPECT_EQ(tree.Names(), QStringList({"a.txt", "b.txt", "sub"}));
}

// Each row must be refused with status 2. Its message names the offending argument, option or
// folder, and nothing is printed to standard output.
TEST(Cli, BadArgumentsAndRefusedFoldersExitWithTwo) {
    testing::TempTree tree;
    struct Row {
        QStringList arguments;
        const char* named;
    } rows[] = {
        {{"--what", "middle", tree.Path()}, "middle"},
        {{"--colour", tree.Path()}, "--colour"},
        {{"--increment"}, "--increment"},
        {{}, "FOLDER"},
        {{tree.Path(), tree.Path()}, "one FOLDER"},
        {{tree.Path("missing")}, "missing"},
        // Dry runs: the refusal comes first, so they still test it, and a
        // broken refusal can never rename a system folder's files.
        {{"--dry-run", "/etc"}, "/etc"},
        {{"--dry-run", "/usr/bin/"}, "/usr/bin"},
        {{"--apply", "--dry-run", tree.Path()}, "--dry-run"},
        {{"--undo", "--journals"}, "--journals"},
        {{"--journals", tree.Path()}, "takes no FOLDER"},
    };
    for (const Row& row : rows) {
        // A change to make, so that the row fails for its own reason.
        const CliRun run = RunCli(QStringList{"--new-prefix", "x"} + row.arguments);
        EXPECT_EQ(run.status, 2) << row.arguments.join(' ');
        EXPECT_TRUE(run.err.contains(row.named)) << run.err;
        EXPECT_TRUE(run.out.isEmpty());
    }
}

// Without --hidden-folders the walk skips .git and .cache, so only top.txt and notes/n.txt are
// renamed. The second run adds the flag and reaches both, including the nested .cache/a.
TEST(Cli, HiddenFoldersAreRenamedInOnlyWhenAsked) {
    testing::TempTree tree;
    for (const char* name : {".git/config.txt", ".cache/a/b.txt", "notes/n.txt", "top.txt"}) {
        // Derives the file's folder relative to the tree root by cutting the root and its slash
        // from the parent path, giving "notes" for notes/n.txt and an empty string for top.txt.
        tree.MakeFolder(QFileInfo(tree.Path(name)).path().mid(tree.Path().size() + 1));
        tree.Write(name, name);
    }
    const QStringList arguments{"--apply",      "--what",       "prefix", "--prefix-mode",
                                "replace",      "--new-prefix", "r",      "--no-counter",
                                "--subfolders", tree.Path()};
    const CliRun plain = RunCli(arguments);
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.lines(), QStringList({"top.txt -> r.txt", "notes/n.txt -> notes/r.txt"}));
    EXPECT_EQ(tree.Names(".git"), QStringList({"config.txt"}));

    const CliRun hidden = RunCli(QStringList{"--hidden-folders"} + arguments);
    EXPECT_EQ(hidden.status, 0) << hidden.err;
    EXPECT_EQ(tree.Names(".cache/a"), QStringList({"r.txt"}));
    EXPECT_EQ(tree.Names(".git"), QStringList({"r.txt"}));

    // Started inside a hidden folder, its own hidden folders are walked too.
    tree.MakeFolder(".git/.inner");
    tree.Write(".git/.inner/i.txt");
    // With only --new-suffix given, r.txt becomes r.txt.x. The lines are relative to the folder
    // the run starts in, and .inner is walked although --hidden-folders is absent.
    EXPECT_EQ(RunCli({"--apply", "--subfolders", "--new-suffix", "x", tree.Path(".git")}).lines(),
              QStringList({"r.txt -> r.txt.x", ".inner/i.txt -> .inner/i.txt.x"}));
}

// --format 1 turns b.txt into B.TXT. The hidden .cache is formatted only in the second run, where
// the already formatted B.TXT still gets its line.
TEST(Cli, FormattingLeavesHiddenFoldersAloneUnlessAsked) {
    testing::TempTree tree;
    tree.MakeFolder(".cache");
    tree.Write(".cache/a.txt");
    tree.Write("b.txt");
    EXPECT_EQ(RunCli({"--apply", "--format", "1", "--subfolders", tree.Path()}).lines(),
              QStringList({"b.txt -> B.TXT"}));
    EXPECT_EQ(RunCli({"--apply", "--format", "1", "--subfolders", "--hidden-folders", tree.Path()})
                  .lines(),
              QStringList({"B.TXT -> B.TXT", ".cache/a.txt -> .cache/A.TXT"}));
}

TEST(Cli, NamesThatAreNotUtf8AreReportedAsSkipped) {
    testing::TempTree tree;
    tree.Write("good.txt");
    // The name is built as raw bytes because the invalid byte cannot pass through a QString, and
    // the file is then created with open directly.
    const QByteArray bad = QFile::encodeName(tree.Path()) + "/bad\xff\x01.txt";
    ::close(::open(bad.constData(), O_WRONLY | O_CREAT, 0600));
    const CliRun run = RunCli({"--apply", "--new-suffix", "x", tree.Path()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.lines(), QStringList({"good.txt -> good.txt.x"}));
    // The skip goes to standard error with the bad bytes escaped, and the status stays at 0.
    EXPECT_EQ(run.err, "quillon-cli: skipped bad\\xff\\x01.txt: the name is not valid UTF-8\n");
    EXPECT_EQ(::unlink(bad.constData()), 0);  // still there; the temporary folder cannot say
}

// The promise of the command line: a plan first, then the run, then the way back.
TEST(Cli, PreviewApplyAndUndoOfASubfolderRun) {
    testing::TempTree tree;
    testing::TempTree journals;
    for (const char* name : {"a.txt", "b.txt", "sub/a.txt", "sub/deeper/c.txt"}) {
        tree.MakeFolder(QFileInfo(tree.Path(name)).path().mid(tree.Path().size() + 1));
        tree.Write(name, name);
    }
    // Lists names with their folder in front. The top folder is the empty string, so its names
    // start with a slash, as in "/a.txt".
    auto names = [&] {
        QStringList all;
        for (const QString& folder :
             {QString(), QStringLiteral("sub"), QStringLiteral("sub/deeper")})
            for (const QString& name : tree.Names(folder)) all << folder + '/' + name;
        return all;
    };
    const QStringList before = names();
    const QStringList run{
        "--new-prefix",  "x",        "--what", "prefix", "--subfolders", "--journal-folder",
        journals.Path(), tree.Path()};

    // Without --apply the run only previews: no names change and no journal is written.
    const CliRun preview = RunCli(run);
    EXPECT_EQ(preview.status, 0);
    EXPECT_TRUE(preview.lines().contains("sub/deeper/c.txt -> sub/deeper/xc.txt")) << preview.out;
    EXPECT_EQ(names(), before);
    EXPECT_TRUE(journals.Names().isEmpty());

    const CliRun applied = RunCli(QStringList{"--apply"} + run);
    EXPECT_EQ(applied.status, 0) << applied.err;
    EXPECT_EQ(applied.out, preview.out);
    EXPECT_TRUE(tree.Has("sub/deeper/xc.txt"));

    const QStringList journal{"--journal-folder", journals.Path()};
    const CliRun listed = RunCli(QStringList{"--journals"} + journal);
    ASSERT_EQ(listed.lines().size(), 1) << listed.out;
    // One journal covers the whole run; it counts the files of every subfolder and records the
    // folder the run started in.
    EXPECT_TRUE(listed.out.contains("4 files")) << listed.out;
    EXPECT_TRUE(listed.out.contains(tree.Path())) << listed.out;

    const CliRun plan = RunCli(QStringList{"--undo"} + journal);
    EXPECT_EQ(plan.status, 0);
    // Without --apply the undo is only a plan, and it starts with the deepest folder's file, which
    // was renamed last.
    EXPECT_EQ(plan.lines().first(), "sub/deeper/xc.txt -> sub/deeper/c.txt") << plan.out;
    EXPECT_EQ(plan.lines().size(), 4);
    EXPECT_TRUE(tree.Has("sub/deeper/xc.txt"));

    const CliRun undone = RunCli(QStringList{"--undo", "--apply"} + journal);
    EXPECT_EQ(undone.status, 0) << undone.err;
    EXPECT_EQ(undone.out, plan.out);
    EXPECT_EQ(names(), before);
    EXPECT_EQ(tree.Read("sub/a.txt"), "sub/a.txt");

    // A journal that has already been restored is refused a second time with 2, and the listing
    // marks it as restored.
    const CliRun again = RunCli(QStringList{"--undo", "--apply"} + journal);
    EXPECT_EQ(again.status, 2);
    EXPECT_TRUE(RunCli(QStringList{"--journals"} + journal).out.contains("restored"));
}

TEST(Cli, UndoListsWhatItLeavesAloneAndExitsWithOne) {
    testing::TempTree tree;
    testing::TempTree journals;
    tree.Write("a.txt", "a");
    tree.Write("b.txt", "b");
    const QStringList journal{"--journal-folder", journals.Path()};
    ASSERT_EQ(RunCli(QStringList{"--new-suffix", "old", "--apply", tree.Path()} + journal).status,
              0);
    // A new a.txt takes the old name between the rename and the undo.
    tree.Write("a.txt", "taken meanwhile");
    const CliRun undone = RunCli(QStringList{"--undo", "--apply"} + journal);
    // b is restored first because it was the newest rename. a.txt.old is left alone and reported
    // on its own line, which ends the run with 1, and the new a.txt keeps its contents.
    EXPECT_EQ(undone.status, 1);
    EXPECT_EQ(undone.lines(),
              QStringList(
                  {"b.txt.old -> b.txt", "a.txt.old -> a.txt: left alone: the old name is taken"}));
    EXPECT_EQ(tree.Read("a.txt"), "taken meanwhile");
    EXPECT_EQ(tree.Read("a.txt.old"), "a");
}

// "Nothing to change" is the plan's answer: every listed file keeps its
// name, whatever options say so.
// Catches: deciding from the option values (an empty new suffix is a real
// request), or a run that changes nothing reported as success.
TEST(Cli, NothingToChangeChangesNothing) {
    struct Row {
        const char* name;
        QStringList arguments;
    };
    // The defaults keep every name, deleting zzz finds nothing in a.txt, and replacing txt with
    // txt without a counter rebuilds the same name.
    for (const Row& row :
         {Row{"the defaults", {}},
          Row{"delete finds nothing",
              {"--what", "prefix", "--prefix-mode", "delete", "--new-prefix", "zzz"}},
          Row{"the same suffix again",
              {"--suffix-mode", "replace", "--new-suffix", "txt", "--no-counter"}}}) {
        testing::TempTree tree;
        tree.Write("a.txt");
        const CliRun run = RunCli(Apply() + row.arguments + QStringList{tree.Path()});
        EXPECT_EQ(run.status, 2) << row.name;
        EXPECT_TRUE(run.err.contains("nothing to change")) << row.name << ": " << run.err;
        EXPECT_EQ(tree.Names(), QStringList({"a.txt"})) << row.name;
    }
}

TEST(Cli, AnEmptyNewSuffixReplacingTheOldRemovesTheExtensions) {
    testing::TempTree tree;
    tree.Write("a.txt", "a");
    tree.Write("b.tar.gz", "b");
    const CliRun run = RunCli(Apply() + QStringList{"--what", "suffix", "--suffix-mode", "replace",
                                                    "--new-suffix=", tree.Path()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(tree.Names(), QStringList({"a", "b.tar"}));
    EXPECT_EQ(tree.Read("a"), "a");
}

TEST(Cli, HelpDescribesEveryOption) {
    const CliRun run = RunCli({"--help"});
    EXPECT_EQ(run.status, 0);
    for (const char* option :
         {"--pattern", "--what", "--prefix-mode", "--suffix-mode", "--new-prefix", "--new-suffix",
          "--increment", "--no-counter", "--subfolders", "--hidden-folders", "--on-error",
          "--dry-run", "--help", "--apply", "--undo", "--journals", "--no-journal",
          "--journal-folder", "--output"}) {
        // Each option is looked for only as text anywhere in the help printed on standard output.
        EXPECT_TRUE(run.out.contains(option)) << option;
    }
}

}  // namespace
}  // namespace quillon
