// One option table through every front: the preview list's plan rows and
// quillon-cli without --apply show the same rows, and the window's run and
// quillon-cli --apply leave the same files, each where the rows said.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/cli_runner.h"
#include "core/files_below.h"
#include "core/qt_print.h"
#include "core/read_only_mount.h"
#include "core/run_fake_host.h"
#include "core/temp_tree.h"
#include "platform/data_folder.h"
#include "platform/program_info.h"
#include "rename/engine/rename_run.h"
#include "rename/engine/run_plan.h"
#include "rename/moving/file_mover.h"

namespace quillon {
namespace {

using testing::CliRun;
using testing::FakeRunHost;
using testing::FilesBelow;
using testing::RunCli;
using testing::TempTree;

struct FrontsRow {
    const char* name;
    std::vector<const char*> files;
    const char* pattern;
    WhatToChange what;
    PrefixMode prefixMode;
    SuffixMode suffixMode;
    const char* newPrefix;
    const char* newSuffix;
    const char* increment;
    bool noCounter;
    bool subfolders;
};

void PrintTo(const FrontsRow& row, std::ostream* out) {
    *out << row.name;
}

RenameOptions OptionsOf(const FrontsRow& row) {
    RenameOptions options;
    options.what = row.what;
    options.prefixMode = row.prefixMode;
    options.suffixMode = row.suffixMode;
    options.newPrefix = QString::fromUtf8(row.newPrefix);
    options.newSuffix = QString::fromUtf8(row.newSuffix);
    options.incrementText = QString::fromUtf8(row.increment);
    options.noCounter = row.noCounter;
    options.subfolders = row.subfolders;
    return options;
}

QStringList ArgumentsOf(const FrontsRow& row) {
    static const char* what[] = {"prefix", "suffix", "whole"};
    static const char* prefixModes[] = {"replace", "before", "after", "delete"};
    static const char* suffixModes[] = {"replace", "before", "after"};
    QStringList arguments{"--pattern",
                          QString::fromUtf8(row.pattern),
                          "--what",
                          what[int(row.what)],
                          "--prefix-mode",
                          prefixModes[int(row.prefixMode)],
                          "--suffix-mode",
                          suffixModes[int(row.suffixMode)],
                          "--new-prefix=" + QString::fromUtf8(row.newPrefix),
                          "--new-suffix=" + QString::fromUtf8(row.newSuffix),
                          "--increment=" + QString::fromUtf8(row.increment)};
    if (row.noCounter) arguments << "--no-counter";
    if (row.subfolders) arguments << "--subfolders";
    return arguments;
}

// Each file holds its own starting path, so every file can be traced.
void MakeFiles(const TempTree& tree, const FrontsRow& row) {
    for (const char* file : row.files) {
        const QString relative = QString::fromUtf8(file);
        tree.MakeFolder(QFileInfo(relative).path());
        tree.Write(relative, relative.toUtf8());
    }
}

// "old -> new" for each file, paths relative to the start folder.
QStringList LinesOf(const RunPlan& plan) {
    QStringList lines;
    for (const PlanRow& row : plan.rows) {
        const QString folder = row.folder.isEmpty() ? QString() : row.folder + QLatin1Char('/');
        QString line = folder + row.oldName + QStringLiteral(" -> ") + folder + row.newName;
        if (row.mark == PlanMark::Failing) line += QStringLiteral(": failed");
        lines << line;
    }
    return lines;
}

QStringList LinesOf(const CliRun& run) {
    QStringList lines;
    for (QString line : run.lines()) {
        // The reason is the system's wording; the rows say that it fails.
        if (const qsizetype failed = line.indexOf(QStringLiteral(": failed")); failed >= 0)
            line.truncate(failed + 8);
        lines << line;
    }
    return lines;
}

// Any folder, read as a tree.
struct TempTreeView {
    explicit TempTreeView(QString root) : root_(std::move(root)) {}
    QString Path() const { return root_; }
    QByteArray Read(const QString& relative) const {
        QFile file(root_ + QLatin1Char('/') + relative);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QString root_;
};

// Every file with what it holds: where each one went.
template <typename Tree>
QStringList FilesWithContents(const Tree& tree) {
    QStringList files;
    for (const QString& file : FilesBelow(tree.Path()))
        files << file + QStringLiteral(" = ") + QString::fromUtf8(tree.Read(file));
    return files;
}

// The window's run over a folder, through the same host the run tests use.
RunReport RunWindow(const QString& folder, const QString& pattern, const RenameOptions& options) {
    FakeRunHost host(folder, pattern);
    host.options = options;
    IndexedDiskFileMover mover;
    RenameRun window(
        host, [](int) { return QString(); }, mover);
    return window.Run();
}

class FrontsAgree : public ::testing::TestWithParam<FrontsRow> {
  protected:
    TempTree journals_;
};

// Catches: a front with a numbering, clash or unchanged-name rule of its own,
// or a preview that plans what the run does not do.
TEST_P(FrontsAgree, OnRowsAndOnFiles) {
    const FrontsRow& row = GetParam();
    TempTree windowTree;
    TempTree cliTree;
    MakeFiles(windowTree, row);
    MakeFiles(cliTree, row);

    RenamePlanRequest request;
    request.folder = windowTree.Path();
    request.pattern = QString::fromUtf8(row.pattern);
    request.options = OptionsOf(row);
    const RunPlan plan = PlanRename(request);
    ASSERT_EQ(plan.status, RunPlan::Status::Complete);

    const CliRun shown = RunCli(ArgumentsOf(row) << cliTree.Path());
    EXPECT_EQ(LinesOf(shown), LinesOf(plan)) << shown.err;

    RunWindow(windowTree.Path(), request.pattern, request.options);

    const CliRun applied =
        RunCli(ArgumentsOf(row) << QStringLiteral("--apply") << QStringLiteral("--journal-folder")
                                << journals_.Path() << cliTree.Path());
    EXPECT_EQ(LinesOf(applied), LinesOf(plan)) << applied.err;
    EXPECT_EQ(FilesWithContents(cliTree), FilesWithContents(windowTree));
    for (const PlanRow& planned : plan.rows) {
        if (planned.mark == PlanMark::Failing) continue;
        const QString folder =
            planned.folder.isEmpty() ? QString() : planned.folder + QLatin1Char('/');
        EXPECT_EQ(windowTree.Read(folder + planned.newName), (folder + planned.oldName).toUtf8());
    }
}

using W = WhatToChange;
using P = PrefixMode;
using S = SuffixMode;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Rows, FrontsAgree,
    ::testing::Values(
        FrontsRow{"PrefixReplacedAndCounted", {"a.jpg", "b.jpg", "c.txt"}, "*.jpg",
                  W::Prefix, P::Replace, S::After, "trip", "", "1", false, false},
        FrontsRow{"SuffixBeforeThroughSubfolders", {"a.txt", "sub/b.txt", "sub/deep/c.txt"}, "*.*",
                  W::Suffix, P::Before, S::Before, "", "old", "", false, true},
        FrontsRow{"WholeNameDeleteAndAfter", {"holiday.jpg", "dayday.png"}, "*.*",
                  W::Whole, P::Delete, S::After, "day", "bak", "2", false, false},
        FrontsRow{"ClashesNumbered", {"a.jpg", "b.jpg", "trip.jpg", "trip(2).jpg", "x.txt"}, "*.jpg",
                  W::Prefix, P::Replace, S::After, "trip", "", "", true, false},
        FrontsRow{"ClashWithANameThePatternLeavesOut", {"a.jpg", "trip.png"}, "*.jpg",
                  W::Suffix, P::Before, S::Replace, "", "png", "", true, false},
        FrontsRow{"CaseOnlyChange", {"Photo.JPG", "Other.JPG"}, "*.*",
                  W::Suffix, P::Before, S::Replace, "", "jpg", "", true, false},
        FrontsRow{"ExtensionsRemoved", {"a.txt", "b.tar.gz", "c"}, "*.*",
                  W::Suffix, P::Before, S::Replace, "", "", "", true, false},
        FrontsRow{"UnchangedNamesStay", {"a.txt", "b.txt"}, "*.*",
                  W::Prefix, P::Delete, S::After, "zzz", "", "", true, true},
        FrontsRow{"NameWithASlashFails", {"a.txt"}, "*.*",
                  W::Suffix, P::Before, S::Replace, "", "x/y", "", true, false}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// A tree on a read-only medium (a read-only bind mount, as a write-protected
// card is) goes, renamed, into a mirror below an output folder: the window's
// (its work folder, the user's Yes) and quillon-cli's --output hold the same
// files, the medium is untouched, and the preview list plans the rows the
// runs then follow instead of calling the folder refused.
// Catches: a preview that refuses a readable medium, or a front whose mirror
// or numbering differs.
TEST(FrontsAgreeOnAMedium, TheWindowAndTheCommandLineFillTheSameMirror) {
    TempTree work;
    const QString disc = work.Path(QStringLiteral("disc"));
    const QString medium = work.Path(QStringLiteral("medium"));
    const QString program = work.Path(QStringLiteral("program"));
    const QString output = work.Path(QStringLiteral("output"));
    for (const char* file : {"top.txt", "Music/a.mp3", "Music/b.mp3", "Music/Live/c.mp3"}) {
        const QString relative = QString::fromUtf8(file);
        work.MakeFolder(QStringLiteral("disc/") + QFileInfo(relative).path());
        work.Write(QStringLiteral("disc/") + relative, relative.toUtf8());
    }
    work.MakeFolder(QStringLiteral("medium"));
    work.MakeFolder(QStringLiteral("program"));
    const QStringList discBefore = FilesWithContents(TempTreeView(disc));
    testing::ReadOnlyBindMount mount(disc, medium);
    if (!mount.Error().isEmpty()) GTEST_SKIP() << mount.Error().toStdString();
    SetProgramFolderForTesting(program);
    SetFolderWritableTestForTesting([](const QString&) { return true; });

    RenameOptions options;
    options.what = WhatToChange::Prefix;
    options.prefixMode = PrefixMode::Replace;
    options.newPrefix = QStringLiteral("t");
    options.incrementText = QStringLiteral("1");
    options.subfolders = true;

    RenamePlanRequest request;
    request.folder = medium;
    request.options = options;
    const RunPlan plan = PlanRename(request);
    EXPECT_EQ(plan.status, RunPlan::Status::Complete);
    EXPECT_EQ(plan.summary.files, 4);

    // Yes to every question: the work folder.
    RunWindow(medium, QStringLiteral("*.*"), options);
    SetFolderWritableTestForTesting({});
    SetProgramFolderForTesting({});

    const CliRun applied =
        RunCli({QStringLiteral("--what"), QStringLiteral("prefix"), QStringLiteral("--prefix-mode"),
                QStringLiteral("replace"), QStringLiteral("--new-prefix"), QStringLiteral("t"),
                QStringLiteral("--increment"), QStringLiteral("1"), QStringLiteral("--subfolders"),
                QStringLiteral("--output"), output, QStringLiteral("--apply"),
                QStringLiteral("--no-journal"), medium});
    EXPECT_EQ(applied.status, 0) << applied.err;

    const QStringList mirrored = FilesWithContents(TempTreeView(program + QStringLiteral("/temp")));
    EXPECT_EQ(mirrored, FilesWithContents(TempTreeView(output)));
    EXPECT_EQ(mirrored.size(), 4) << mirrored.join('\n');
    for (const PlanRow& row : plan.rows) {
        const QString folder = row.folder.isEmpty() ? QString() : row.folder + QLatin1Char('/');
        EXPECT_TRUE(mirrored.contains(QStringLiteral("medium/") + folder + row.newName +
                                      QStringLiteral(" = ") + folder + row.oldName))
            << (folder + row.newName);
    }
    EXPECT_EQ(FilesWithContents(TempTreeView(disc)), discBefore);
}

// A system folder named through a link is refused by every front alike.
// The pattern matches no file, so a front that fails to refuse still
// renames nothing there.
// Catches: a front comparing folder texts only ("/bin" is "/usr/bin").
TEST(FrontsAgreeOnRefusal, ASystemFolderGivenThroughALink) {
    TempTree tree;
    const QString link = tree.Path(QStringLiteral("system"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/usr/bin"), link));
    const QString noFile = QStringLiteral("*.quillon-matches-nothing");

    RenamePlanRequest request;
    request.folder = link;
    request.pattern = noFile;
    request.options.newPrefix = QStringLiteral("x");
    EXPECT_EQ(PlanRename(request).status, RunPlan::Status::Refused);

    const CliRun shown =
        RunCli({QStringLiteral("--new-prefix=x"), QStringLiteral("--pattern"), noFile, link});
    EXPECT_EQ(shown.status, 2);
    EXPECT_TRUE(shown.err.contains(QStringLiteral("system folder"))) << shown.err;

    EXPECT_EQ(RunWindow(link, noFile, request.options).end, RunEnd::Refused);
}

}  // namespace
}  // namespace quillon
