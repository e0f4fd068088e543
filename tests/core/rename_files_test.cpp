/*
 * Tests RenameFiles, which renames one list of names in one folder, against real temporary
 * folders. The fixture writes a.txt to d.txt, each holding its own name, and sets options that
 * replace the prefix with "n" and a counter starting at 1. Each test passes a FileMover and a
 * ScriptedUser through a RenameContext, then checks the names on disk, the contents, the
 * FolderOutcome and the questions asked. RefusingMover makes the move of one path fail and
 * IndexedDiskFileMover moves on disk. The last tests compare PlanRenameFiles with a real run and
 * drive a FolderSimulation held in memory.
 */
#include "rename/engine/rename_files.h"

#include <gtest/gtest.h>

#include <QFile>

#include "core/refusing_mover.h"
#include "core/run_fake_host.h"
#include "qt_print.h"
#include "rename/naming/counter.h"
#include "rename/listing/file_filter.h"
#include "rename/moving/folder_simulation.h"
#include "temp_tree.h"

namespace quillon {
namespace {

using testing::RefusingMover;
using testing::ScriptedUser;

// The texts of the failure questions asked; each is a Yes/No question under
// the application's title.
QStringList Questions(const ScriptedUser& host) {
    // The EXPECTs fail the test on a wrong title, button set or icon, but every text is still
    // collected so the caller can check the wording too.
    QStringList texts;
    for (const ScriptedUser::Question& question : host.asked) {
        EXPECT_EQ(question.title, "Quillon");
        EXPECT_EQ(question.buttons, Buttons::YesNo);
        EXPECT_EQ(question.icon, Icon::Question);
        texts.append(question.text);
    }
    return texts;
}

// ScriptedUser answers Yes once its script runs out, so only the first Yes/No question gets this
// No.
ScriptedUser AnsweringNo() {
    ScriptedUser host;
    host.answers = {Answer::No};
    return host;
}

class RenameFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each file holds its own old name, so after a run the content tells which file took which
        // new name.
        for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) tree.Write(name, name);
        options.what = WhatToChange::Prefix;
        options.prefixMode = PrefixMode::Replace;
        options.newPrefix = "n";
        // RunList turns this text into the counter's start value through IncrementValue.
        options.incrementText = "1";
    }
    // The expected names in these tests show the listing giving a.txt first and b.txt second.
    FolderOutcome Run(FileMover& mover, UserHost& host, const QString& target = {}) {
        return RunList(FileFilter(tree.Path(), "*.txt").Entries(), mover, host, target);
    }
    FolderOutcome RunList(const QStringList& names, FileMover& mover, UserHost& host,
                          const QString& target = {}) {
        RenameContext context{mover, host};
        // An empty target renames in place; TargetFolderReceivesTheFiles passes a folder instead.
        return RenameFiles(names, tree.Path(), options, IncrementValue(options.incrementText),
                           target, context);
    }
    testing::TempTree tree;
    RenameOptions options;
};

// The list is not in alphabetical order, so the counter can only follow it.
// Catches: the files renamed sorted by name instead of in the list's order.
TEST_F(RenameFilesTest, RenamesInListOrderAndLetsEventsRunOncePerFile) {
    IndexedDiskFileMover mover;
    ScriptedUser host;
    // Traced: c.txt becomes n1, a.txt n2, d.txt n3 and b.txt n4, so the counter follows the given
    // list.
    const FolderOutcome outcome = RunList({"c.txt", "a.txt", "d.txt", "b.txt"}, mover, host);
    EXPECT_EQ(tree.Names(), QStringList({"n1.txt", "n2.txt", "n3.txt", "n4.txt"}));
    EXPECT_EQ(tree.Read("n1.txt"), "c.txt");
    EXPECT_EQ(tree.Read("n2.txt"), "a.txt");
    EXPECT_EQ(tree.Read("n3.txt"), "d.txt");
    EXPECT_EQ(tree.Read("n4.txt"), "b.txt");
    EXPECT_EQ(outcome.failures, 0);
    // One event round per file, and no failure question on a clean run.
    EXPECT_EQ(host.eventRounds, 4);
    EXPECT_TRUE(Questions(host).isEmpty());
}

TEST_F(RenameFilesTest, YesToTheFailureQuestionGoesOn) {
    // The move of the path ending in "/b.txt" is refused; the question text below shows
    // "Permission denied" as its error.
    RefusingMover mover("/b.txt");
    ScriptedUser host;
    const FolderOutcome outcome = Run(mover, host);
    // The counter still moves past the failed file: a.txt takes n1, b.txt keeps its name, and
    // c.txt and d.txt take n3 and n4, so n2 is never used.
    EXPECT_EQ(tree.Names(), QStringList({"b.txt", "n1.txt", "n3.txt", "n4.txt"}));
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_FALSE(outcome.stopped);
    ASSERT_EQ(Questions(host).size(), 1);
    // The question names the old name and the new name that was meant.
    EXPECT_TRUE(Questions(host)[0].contains("b.txt -> n2.txt")) << Questions(host)[0];
    EXPECT_TRUE(Questions(host)[0].contains("Permission denied"));
    EXPECT_EQ(host.eventRounds, 4);
}

TEST_F(RenameFilesTest, NoToTheFailureQuestionLeavesTheRestOfTheFolder) {
    RefusingMover mover("/b.txt");
    ScriptedUser host = AnsweringNo();
    const FolderOutcome outcome = Run(mover, host);
    // a.txt was renamed before b.txt failed; after the No, c.txt and d.txt are never touched.
    EXPECT_EQ(tree.Names(), QStringList({"b.txt", "c.txt", "d.txt", "n1.txt"}));
    EXPECT_TRUE(outcome.stopped);
    // The outcome holds the two files that were tried, a.txt and the failed b.txt, and none for
    // the files after the stop.
    EXPECT_EQ(outcome.files.size(), 2);
    // Only one event round is counted, against four when the run goes on.
    EXPECT_EQ(host.eventRounds, 1);
}

TEST_F(RenameFilesTest, NameWithASlashFailsWithoutLeavingTheFolder) {
    tree.MakeFolder("x");
    // The new name becomes "x/1.txt"; even with a real folder x there, the file must not end up
    // inside it.
    options.newPrefix = "x/";
    IndexedDiskFileMover mover;
    ScriptedUser host;
    const FolderOutcome outcome = Run(mover, host);
    // Each of the four files fails and asks; the script is empty, so each answer is Yes and the
    // run goes on.
    EXPECT_EQ(outcome.failures, 4);
    ASSERT_EQ(Questions(host).size(), 4);
    EXPECT_TRUE(Questions(host)[0].contains("a.txt -> x/1.txt")) << Questions(host)[0];
    EXPECT_TRUE(tree.Names("x").isEmpty());
    EXPECT_EQ(tree.Names(), QStringList({"a.txt", "b.txt", "c.txt", "d.txt", "x"}));
}

// An empty new suffix would end every name in a dot; the numbered variants
// of a clash are built on the name without it.
TEST_F(RenameFilesTest, NoNameOrNumberedVariantEndsInADot) {
    // Every file wants the same whole name "photo.txt" with an empty new suffix. Traced: a.txt
    // takes photo.txt, then b, c and d clash and get photo(1) to photo(3), each with the number
    // put before ".txt".
    options.what = WhatToChange::Whole;
    options.suffixMode = SuffixMode::Replace;
    options.newPrefix = "photo.txt";
    options.noCounter = true;
    IndexedDiskFileMover mover;
    ScriptedUser host;
    const FolderOutcome outcome = Run(mover, host);
    EXPECT_EQ(outcome.failures, 0);
    EXPECT_EQ(tree.Names(),
              QStringList({"photo(1).txt", "photo(2).txt", "photo(3).txt", "photo.txt"}));
}

TEST_F(RenameFilesTest, NameOfOnlyDotsFailsAsAnEmptyName) {
    options.what = WhatToChange::Whole;
    options.suffixMode = SuffixMode::Replace;
    // No name is left: the question says "empty", and after the No nothing in the folder has
    // changed.
    options.newPrefix = ". ";
    options.noCounter = true;
    IndexedDiskFileMover mover;
    ScriptedUser host = AnsweringNo();
    const FolderOutcome outcome = Run(mover, host);
    EXPECT_TRUE(outcome.stopped);
    ASSERT_EQ(Questions(host).size(), 1);
    EXPECT_TRUE(Questions(host)[0].contains("empty")) << Questions(host)[0];
    EXPECT_EQ(tree.Names(), QStringList({"a.txt", "b.txt", "c.txt", "d.txt"}));
}

TEST_F(RenameFilesTest, EachCallHasItsOwnCounter) {
    IndexedDiskFileMover mover;
    ScriptedUser host;
    tree.MakeFolder("sub");
    tree.Write("sub/z.txt");
    // This run renames a.txt to d.txt to n1 to n4 with the same mover first.
    Run(mover, host);
    RenameContext context{mover, host};
    // The start value is given directly here; the second call starts again at 1, so z.txt takes n1
    // and not n5.
    RenameFiles({"z.txt"}, tree.Path("sub"), options, 1, {}, context);
    EXPECT_EQ(tree.Names("sub"), QStringList({"n1.txt"}));
}

// A mover that serves several runs must not carry one run's names into the
// next: files removed in between would otherwise keep their numbers taken.
TEST_F(RenameFilesTest, ForgottenNamesLetTheNextRunTakeFreedNumbers) {
    options.newPrefix = "n";
    // Without a counter all four want n.txt, so three of them get n(1) to n(3).
    options.noCounter = true;
    IndexedDiskFileMover mover;
    ScriptedUser host;
    Run(mover, host);
    ASSERT_EQ(tree.Names(), QStringList({"n(1).txt", "n(2).txt", "n(3).txt", "n.txt"}));
    for (const char* name : {"n(1).txt", "n(2).txt", "n(3).txt"})
        ASSERT_TRUE(QFile::remove(tree.Path(name)));
    tree.Write("e.txt", "e.txt");

    // Without this call the mover would still hold n(1) to n(3) as taken, and e.txt would get a
    // higher number.
    mover.ForgetNames();
    RenameContext context{mover, host};
    RenameFiles({"e.txt"}, tree.Path(), options, 0, {}, context);
    // e.txt clashes with the n.txt still there and takes n(1), the lowest freed number.
    EXPECT_EQ(tree.Names(), QStringList({"n(1).txt", "n.txt"}));
    EXPECT_EQ(tree.Read("n(1).txt"), "e.txt");
}

TEST_F(RenameFilesTest, NameOfAFileStillWaitingIsAClash) {
    // Every file wants c.txt, and c.txt itself is still in the list waiting for its turn.
    options.newPrefix = "c";
    options.noCounter = true;
    IndexedDiskFileMover mover;
    ScriptedUser host;
    Run(mover, host);
    // a and b find c.txt still there; c keeps its name; d takes the next free one.
    EXPECT_EQ(tree.Names(), QStringList({"c(1).txt", "c(2).txt", "c(3).txt", "c.txt"}));
    EXPECT_EQ(tree.Read("c.txt"), "c.txt");
    // b.txt, like a.txt, found c.txt still in place and took c(2).
    EXPECT_EQ(tree.Read("c(1).txt"), "a.txt");
    EXPECT_EQ(tree.Read("c(3).txt"), "d.txt");
}

TEST_F(RenameFilesTest, TargetFolderReceivesTheFiles) {
    tree.MakeFolder("out");
    IndexedDiskFileMover mover;
    ScriptedUser host;
    Run(mover, host, tree.Path("out"));
    // The files leave the run folder and are renamed in the target folder.
    EXPECT_EQ(tree.Names("out"), QStringList({"n1.txt", "n2.txt", "n3.txt", "n4.txt"}));
}

TEST_F(RenameFilesTest, PlanGivesTheNamesOfTheRealRunAndTouchesNothing) {
    // n.txt and n(2).txt are taken and also match "*.txt", so they are in the list too.
    tree.Write("n.txt", "taken");
    tree.Write("n(2).txt", "taken");
    options.noCounter = true;
    const QStringList names = FileFilter(tree.Path(), "*.txt").Entries();
    const QStringList before = tree.Names();
    // The plan needs no mover or host, and the folder is checked unchanged afterwards.
    const QList<FileOutcome> plan = PlanRenameFiles(names, tree.Path(), options);
    EXPECT_EQ(tree.Names(), before);

    IndexedDiskFileMover mover;
    ScriptedUser host;
    RenameContext context{mover, host};
    const FolderOutcome real = RenameFiles(names, tree.Path(), options, 1, {}, context);
    ASSERT_EQ(plan.size(), real.files.size());
    // Plan and run give their outcomes in the same order, so they are compared index by index.
    for (qsizetype i = 0; i < plan.size(); ++i) {
        EXPECT_EQ(plan[i].finalPath, real.files[i].finalPath) << i;
    }
    // a.txt finds n.txt taken and gets n(1); b.txt finds n(2) taken and gets n(3).
    EXPECT_EQ(real.files[0].finalPath, tree.Path("n(1).txt"));
    EXPECT_EQ(real.files[1].finalPath, tree.Path("n(3).txt"));
}

// A taken name of 255 bytes leaves no room for "(1)": the run fails on the
// numbered name, the plan says so too, and both name the numbered name.
TEST_F(RenameFilesTest, APlanFailsOnANumberedNameTooLongJustAsTheRun) {
    // 251 characters plus ".txt" makes a name of 255 bytes; with "(1)" added it would be 258.
    const QString longest = QString(251, 'n') + ".txt";
    tree.Write(longest, "taken");
    options.newPrefix = QString(251, 'n');
    options.noCounter = true;
    // The plan covers only a.txt, while Run lists every .txt file, the long one among them; only
    // the first outcome of each is compared.
    const QStringList names = FileFilter(tree.Path(), "a.txt").Entries();
    const QList<FileOutcome> plan = PlanRenameFiles(names, tree.Path(), options);

    ScriptedUser host;
    IndexedDiskFileMover disk;
    const FolderOutcome real = Run(disk, host);
    ASSERT_EQ(plan.size(), 1);
    ASSERT_GE(real.files.size(), 1);
    const QString numbered = tree.Path(QString(251, 'n') + "(1).txt");
    for (const FileOutcome& file : {plan[0], real.files[0]}) {
        EXPECT_FALSE(file.ok);
        EXPECT_EQ(file.failedPath, numbered);
        // The run must fail with the very error the plan foretold, and on the same numbered path.
        EXPECT_EQ(file.error, plan[0].error);
    }
    ASSERT_FALSE(Questions(host).isEmpty());
    EXPECT_TRUE(Questions(host)[0].contains("a.txt -> " + QString(251, 'n') + "(1).txt"));
    // The failed file keeps its old name.
    EXPECT_TRUE(tree.Has("a.txt"));
}

TEST(FolderSimulation, WorksOnNamesInMemory) {
    // The folder /photos exists only as a list of names; nothing is made on disk.
    FolderSimulation simulation({{"/photos", {"trip.jpg", "a.jpg", "b.jpg", "trip(1).jpg"}}});
    FileMover& mover = simulation.Mover();
    // trip.jpg and trip(1).jpg are both taken, so a.jpg gets trip(2).jpg.
    EXPECT_EQ(mover.Move("/photos/a.jpg", "/photos/trip.jpg").finalPath, "/photos/trip(2).jpg");
    // Freed numbers are found again.
    EXPECT_TRUE(mover.Move("/photos/trip(1).jpg", "/photos/other.jpg").ok);
    // trip(1).jpg was moved away just before, so b.jpg can take that number again.
    EXPECT_EQ(mover.Move("/photos/b.jpg", "/photos/trip.jpg").finalPath, "/photos/trip(1).jpg");
    EXPECT_FALSE(mover.Move("/photos/missing.jpg", "/photos/x.jpg").ok);
    QStringList held = simulation.Names().NamesIn("/photos/");
    // Sorted first, so the check does not depend on the order NamesIn gives.
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, QStringList({"other.jpg", "trip(1).jpg", "trip(2).jpg", "trip.jpg"}));
}

}  // namespace
}  // namespace quillon
