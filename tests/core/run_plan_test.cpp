/*
 * Checks that the plans shown before a run foretell what the run then does on disk. PlanRename is
 * compared with RenameRun and PlanFormat with RunFormatName, both over one tree of awkward names:
 * dots, upper-case suffixes, a name without suffix, spaces, subfolders and pages with titles.
 * ExpectDiskMatches turns a plan's rows into the set of paths that should exist and checks each
 * moved file's content. Separate tests check marks and summary counts, notes on files left alone,
 * start names, cancelling and the refusal of the system folder.
 */
#include "rename/engine/run_plan.h"

#include <gtest/gtest.h>

#include <QSet>

#include "core/files_below.h"
#include "core/qt_print.h"
#include "core/run_fake_host.h"
#include "core/temp_tree.h"
#include "format/format_plan.h"
#include "format/format_run.h"
#include "platform/system_folders.h"
#include "rename/moving/file_mover.h"
#include "rename/moving/folder_simulation.h"
#include "rename/engine/rename_run.h"

namespace quillon {
namespace {

using testing::FakeRunHost;
using testing::FilesBelow;
using testing::TempTree;

// A row's folder is relative to the run folder and empty for the run folder itself.
QString RowPath(const PlanRow& row, const QString& name) {
    return row.folder.isEmpty() ? name : row.folder + QLatin1Char('/') + name;
}

// Every file holds its own starting path, so after the run each file can be
// traced to where it went.
class PlanAgainstRun : public ::testing::Test {
  protected:
    void SetUp() override {
        // The names invite clashes: trip1.txt and trip.txt against a "trip" prefix, "my file" next
        // to "my_file", c.TXT in upper case, and the same names in several folders.
        for (const char* name : {"a.txt", "b.txt", "c.TXT", "README", "trip1.txt", "trip.txt",
                                 "notes.tar.gz", "my file.txt", "my_file.txt", "sub/x.txt",
                                 "sub/y.TXT", "sub/trip.txt", "sub/deep/z.txt", "sub/deep/a b.txt",
                                 "web/index.htm", "web/blank.htm", "web/other.htm"}) {
            const QString relative = QString::fromUtf8(name);
            // QFileInfo gives "." as the folder of a top-level name.
            tree_.MakeFolder(QFileInfo(relative).path());
            QByteArray content = relative.toUtf8();
            // index.htm and other.htm share the title "Home", so a title run gives both the same
            // name; blank.htm has no title.
            if (relative == QLatin1String("web/index.htm"))
                content = "<html><title>Home</title></html>";
            if (relative == QLatin1String("web/other.htm"))
                content = "<html><title>Home</title></html>";
            tree_.Write(relative, content);
            // Kept by relative path; these contents are the truth every later check compares
            // against.
            contents_.insert(relative, content);
        }
    }

    // The files on disk after the run must be those the plan foretold: each
    // planned file under its new name with its own content, every other file
    // where it was.
    void ExpectDiskMatches(const RunPlan& plan) {
        // A cancelled or refused plan has no rows to check.
        ASSERT_EQ(plan.status, RunPlan::Status::Complete);
        QSet<QString> expected(contents_.keyBegin(), contents_.keyEnd());
        // Every source the plan moves leaves the expected set; failing rows keep their files where
        // they are.
        for (const PlanRow& row : plan.rows) {
            if (row.mark != PlanMark::Failing) expected.remove(RowPath(row, row.oldName));
        }
        for (const PlanRow& row : plan.rows) {
            const QString old = RowPath(row, row.oldName);
            // An unchanged row's new name is its old name, so it is checked in place like a
            // failing one.
            const QString now = row.mark == PlanMark::Failing ? old : RowPath(row, row.newName);
            if (row.mark != PlanMark::Failing) {
                // Two rows planned at one path would mean one file overwrote or hid another.
                EXPECT_FALSE(expected.contains(now))
                    << "two files planned at " << now.toStdString();
                expected.insert(now);
            }
            // The file now at the new path must hold the content of the file that started at the
            // old path.
            EXPECT_EQ(tree_.Read(now), contents_.value(old))
                << old.toStdString() << " -> " << now.toStdString();
        }
        QStringList sorted(expected.begin(), expected.end());
        sorted.sort();
        // Nothing more and nothing less may be on disk than the plan foretold.
        EXPECT_EQ(FilesBelow(tree_.Path()), sorted);
    }

    TempTree tree_;
    QMap<QString, QByteArray> contents_;
};

struct RenameCase {
    const char* name;
    const char* pattern;
    RenameOptions options;
};

void PrintTo(const RenameCase& c, std::ostream* out) {
    *out << c.name;
}

// Fills the fields each case sets; np and ns become the new prefix and new suffix.
RenameOptions Options(WhatToChange what, PrefixMode prefix, SuffixMode suffix, const char* np,
                      const char* ns, const char* increment, bool noCounter, bool subfolders) {
    RenameOptions options;
    options.what = what;
    options.prefixMode = prefix;
    options.suffixMode = suffix;
    options.newPrefix = QString::fromUtf8(np);
    options.newSuffix = QString::fromUtf8(ns);
    options.incrementText = QString::fromUtf8(increment);
    options.noCounter = noCounter;
    options.subfolders = subfolders;
    return options;
}

class RenamePlanAgainstRun : public PlanAgainstRun,
                             public ::testing::WithParamInterface<RenameCase> {};

TEST_P(RenamePlanAgainstRun, TheRunDoesWhatThePlanShowed) {
    const RenameCase& c = GetParam();
    RenamePlanRequest request;
    request.folder = tree_.Path();
    request.pattern = QString::fromUtf8(c.pattern);
    request.options = c.options;
    const RunPlan plan = PlanRename(request);
    // The summary counts one file per row.
    EXPECT_EQ(plan.summary.files, plan.rows.size());

    // The run sees the same folder and pattern as the plan.
    FakeRunHost host(tree_.Path(), request.pattern);
    host.options = c.options;
    IndexedDiskFileMover mover;
    RenameRun run(
        host, [](int) { return QString(); }, mover);
    run.Run();
    ExpectDiskMatches(plan);
}

using W = WhatToChange;
using P = PrefixMode;
using S = SuffixMode;

// Each case puts the plan to one rule it has to share with the run: a prefix meeting a file still
// waiting, one name for all, walking subfolders, a slash in the name, a delete that finds nothing,
// a counter from 0, and numbers having to pass a name the pattern leaves out.
INSTANTIATE_TEST_SUITE_P(
    Options, RenamePlanAgainstRun,
    ::testing::Values(
        RenameCase{"SuffixAfter", "*.*",
                   Options(W::Suffix, P::Before, S::After, "", "bak", "", false, false)},
        RenameCase{"PrefixReplaceMeetsAWaitingFile", "*.*",
                   Options(W::Prefix, P::Replace, S::After, "trip", "", "1", false, false)},
        RenameCase{"NoCounterOneNameForAll", "*.txt",
                   Options(W::Prefix, P::Replace, S::After, "trip", "", "", true, true)},
        RenameCase{"WholeNameThroughSubfolders", "*.*",
                   Options(W::Whole, P::Before, S::Replace, "n", "dat", "2", false, true)},
        RenameCase{"ReplaceSuffixKeepsSomeNames", "*.*",
                   Options(W::Suffix, P::Before, S::Replace, "", "txt", "", false, true)},
        RenameCase{"NameWithASlashFails", "*.txt",
                   Options(W::Suffix, P::Before, S::Replace, "", "a/b", "", false, false)},
        RenameCase{"DeleteThatFindsNothing", "*.*",
                   Options(W::Prefix, P::Delete, S::After, "zzz", "", "", false, true)},
        RenameCase{"CounterOfZeroClashes", "*.*",
                   Options(W::Whole, P::Replace, S::Replace, "f", "x", "0", false, true)},
        RenameCase{"NumbersPastANameThePatternLeavesOut", "a*;b*",
                   Options(W::Whole, P::Replace, S::Replace, "README", "", "", true, true)}),
    [](const ::testing::TestParamInfo<RenameCase>& info) { return std::string(info.param.name); });

struct FormatCase {
    const char* name;
    int operation;
    const char* pattern;
    bool subfolders;
};

void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << c.name;
}

class FormatPlanAgainstRun : public PlanAgainstRun,
                             public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatPlanAgainstRun, TheRunDoesWhatThePlanShowed) {
    const FormatCase& c = GetParam();
    FormatPlanRequest request;
    request.operationIndex = c.operation;
    request.folder = tree_.Path();
    request.pattern = QString::fromUtf8(c.pattern);
    request.includeSubfolders = c.subfolders;
    const RunPlan plan = PlanFormat(request);

    FormatRunOptions options;
    options.operationIndex = c.operation;
    options.folder = tree_.Path();
    options.pattern = request.pattern;
    options.includeSubfolders = c.subfolders;
    FormatRunServices services;
    // No folder counts as optical, so the run renames in place and the disk can be compared with
    // the plan.
    services.isOptical = [](const QString&) { return false; };
    // Every question is answered Yes.
    FixedAnswerHost host(Answer::Yes);
    RunFormatName(options, services, host);
    ExpectDiskMatches(plan);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, FormatPlanAgainstRun,
    ::testing::Values(FormatCase{"LowerCase", 0, "*.*", true},
                      FormatCase{"UpperHead", 3, "*.txt", false},
                      FormatCase{"SpacesToUnderscoresMeetsAWaitingFile", 8, "*.*", true},
                      FormatCase{"PageTitleOneTitleTwice", 10, "*.*", true},
                      FormatCase{"FolderNameNumbersEachFolder", 11, "*.*", true}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

TEST(RunPlan, MarksAndSummaryOfClashesUnchangedAndFailingNames) {
    TempTree tree;
    // 252 characters plus ".d" is 254 bytes; with ".txt" the name grows to 256.
    const QString longHead(252, QLatin1Char('n'));
    for (const QString& name :
         {QStringLiteral("a.txt"), QStringLiteral("b.dat"), QStringLiteral("b.txt"),
          QStringLiteral("c.dat"), longHead + QStringLiteral(".d")}) {
        tree.Write(name);
    }
    RenamePlanRequest request;
    request.folder = tree.Path();
    request.options.what = WhatToChange::Suffix;
    request.options.suffixMode = SuffixMode::Replace;
    request.options.newSuffix = QStringLiteral("txt");
    // Traced: a.txt keeps its name; b.dat wants b.txt, which is still waiting in the list, and is
    // numbered b(1).txt; b.txt keeps its name; c.dat becomes c.txt; the long name is marked
    // failing.
    const RunPlan plan = PlanRename(request);

    ASSERT_EQ(plan.rows.size(), 5);
    struct Expected {
        const char* oldName;
        const char* newName;
        PlanMark mark;
    };
    const Expected expected[] = {
        {"a.txt", "a.txt", PlanMark::Unchanged},
        {"b.dat", "b(1).txt", PlanMark::Numbered},
        {"b.txt", "b.txt", PlanMark::Unchanged},
        {"c.dat", "c.txt", PlanMark::Renamed},
    };
    // Rows come in name order; the fifth, failing row is checked on its own below.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(plan.rows[i].folder, QString());
        EXPECT_EQ(plan.rows[i].oldName, QString::fromUtf8(expected[i].oldName));
        EXPECT_EQ(plan.rows[i].newName, QString::fromUtf8(expected[i].newName));
        EXPECT_EQ(plan.rows[i].mark, expected[i].mark) << expected[i].oldName;
    }
    EXPECT_EQ(plan.rows[4].mark, PlanMark::Failing);
    EXPECT_EQ(plan.rows[4].newName, longHead + QStringLiteral(".txt"));
    // The reason must say why the name fails, here that it is too long.
    EXPECT_TRUE(plan.rows[4].reason.contains(QStringLiteral("longer"))) << plan.rows[4].reason;

    EXPECT_EQ(plan.summary.files, 5);
    EXPECT_EQ(plan.summary.renamed, 1);
    EXPECT_EQ(plan.summary.numbered, 1);
    EXPECT_EQ(plan.summary.unchanged, 2);
    EXPECT_EQ(plan.summary.failing, 1);
    // Nothing was touched.
    EXPECT_TRUE(tree.Has(QStringLiteral("c.dat")));
    EXPECT_FALSE(tree.Has(QStringLiteral("c.txt")));
}

TEST(RunPlan, FilesAnOperationLeavesAloneSayWhy) {
    TempTree tree;
    tree.MakeFolder(QStringLiteral("site"));
    tree.Write(QStringLiteral("site/notitle.htm"), "<html><body>none</body></html>");
    tree.Write(QStringLiteral("site/home.htm"), "<title>Start</title>");
    FormatPlanRequest request;
    request.operationIndex = static_cast<int>(FormatOperation::PageTitle);
    request.folder = tree.Path();
    request.includeSubfolders = true;
    // home.htm takes its page title; notitle.htm is left alone with a note saying why.
    const RunPlan plan = PlanFormat(request);

    ASSERT_EQ(plan.rows.size(), 2);
    EXPECT_EQ(plan.rows[0].folder, QStringLiteral("site"));
    EXPECT_EQ(plan.rows[0].oldName, QStringLiteral("home.htm"));
    EXPECT_EQ(plan.rows[0].newName, QStringLiteral("Start.htm"));
    EXPECT_EQ(plan.rows[0].mark, PlanMark::Renamed);
    EXPECT_EQ(plan.rows[1].oldName, QStringLiteral("notitle.htm"));
    EXPECT_EQ(plan.rows[1].mark, PlanMark::Unchanged);
    EXPECT_EQ(plan.rows[1].note, PlanNote::NoPageTitle);
    EXPECT_EQ(plan.summary.unchanged, 1);
}

TEST(RunPlan, TheFileListsNamesAreWhatAOneFolderRunRenames) {
    TempTree tree;
    tree.Write(QStringLiteral("a.txt"));
    tree.Write(QStringLiteral("b.txt"));
    RenamePlanRequest request;
    request.folder = tree.Path();
    // Only the given start names are planned, as a one-folder run renames only the file list's
    // names.
    request.startNames = QStringList{QStringLiteral("b.txt")};
    request.options.newSuffix = QStringLiteral("bak");
    const RunPlan plan = PlanRename(request);
    ASSERT_EQ(plan.rows.size(), 1);
    // With the default options, the new suffix is added after the whole old name.
    EXPECT_EQ(plan.rows[0].newName, QStringLiteral("b.txt.bak"));
}

TEST(RunPlan, ACancelledPlanStopsWithoutRows) {
    TempTree tree;
    tree.MakeFolder(QStringLiteral("sub"));
    tree.Write(QStringLiteral("a.txt"));
    tree.Write(QStringLiteral("sub/b.txt"));
    // Cancelled before the plan starts, so both planners must stop at once, with or without
    // subfolders.
    const PlanCancel cancelled{true};
    for (const bool subfolders : {false, true}) {
        RenamePlanRequest rename;
        rename.folder = tree.Path();
        rename.options.subfolders = subfolders;
        const RunPlan renamePlan = PlanRename(rename, &cancelled);
        EXPECT_EQ(renamePlan.status, RunPlan::Status::Cancelled);
        EXPECT_TRUE(renamePlan.rows.isEmpty());

        FormatPlanRequest format;
        format.folder = tree.Path();
        format.includeSubfolders = subfolders;
        const RunPlan formatPlan = PlanFormat(format, &cancelled);
        EXPECT_EQ(formatPlan.status, RunPlan::Status::Cancelled);
        EXPECT_TRUE(formatPlan.rows.isEmpty());
    }
}

TEST(RunPlan, TheSystemFolderIsRefusedAsTheRunRefusesIt) {
    RenamePlanRequest request;
    // The plan refuses the system folder with no rows, as the run refuses it.
    request.folder = GetSystemDir();
    const RunPlan plan = PlanRename(request);
    EXPECT_EQ(plan.status, RunPlan::Status::Refused);
    EXPECT_TRUE(plan.rows.isEmpty());
}

}  // namespace
}  // namespace quillon
