// A tree's folders planned one after the other on a thread of their own must
// end exactly as the same run planned folder by folder: the same names on
// disk, the same outcomes in the same order, and what is prepared for each
// file reaches it, also where a folder is passed over or left half way.
#include "rename/engine/run_planner.h"

#include <gtest/gtest.h>

#include "core/refusing_mover.h"
#include "qt_print.h"
#include "rename/listing/file_filter.h"
#include "temp_tree.h"

namespace quillon {
namespace {

using testing::RefusingRun;

struct TreeRow {
    const char* name;
    bool noCounter = false;  // every file of a folder asks for one name
    QString passedOver;      // a folder the run leaves out (its path changed)
    QString refused;         // a file that fails to move; No to the question
    QString unbound;         // a folder the run binds no handle for
};

void PrintTo(const TreeRow& row, std::ostream* out) {
    *out << row.name;
}

// Folder "big" has more files than the planning thread keeps ahead.
const QList<std::pair<QString, int>> kFolders = {
    {"big", 3000}, {"empty", 0}, {"few", 3}, {"mid", 40}, {"last", 7}};

class RunPlannerTest : public ::testing::TestWithParam<TreeRow> {
  protected:
    struct Result {
        QStringList names;  // on disk, relative to the tree
        QStringList lines;  // every outcome in order: old -> final, and what was prepared
        int failures = 0;
    };

    Result Run(bool planned) {
        testing::TempTree tree;
        for (const auto& [folder, count] : kFolders) {
            tree.MakeFolder(folder);
            for (int i = 1; i <= count; ++i)
                tree.Write(folder + QStringLiteral("/f%1.txt").arg(i, 4, 10, QLatin1Char('0')));
        }
        tree.Write("mid/n0002.txt", "taken");
        RefusingRun run(GetParam().noCounter, GetParam().refused);
        const RenameOptions& options = run.options;
        RenameContext& context = run.context;
        context.keepFiles = false;
        Result result;
        const QString root = tree.Path() + '/';
        context.onFile = [&](const FileOutcome& file) {
            result.lines.append(file.oldPath.mid(root.size()) + " -> " +
                                (file.ok ? file.finalPath.mid(root.size()) : "failed") + " | " +
                                QString::fromUtf8(file.prepared.toByteArray()));
        };
        auto prepareFor = [root](const QString& folder) -> RenameContext::Prepare {
            return [root, folder](const QString& oldPath, const QString& wantedPath, quint64 inode,
                                  QByteArray* prepared) {
                *prepared = (folder.mid(root.size()) + ':' + oldPath.mid(root.size()) + '>' +
                             wantedPath.mid(root.size()) + (inode != 0 ? "#" : "#0"))
                                .toUtf8();
            };
        };

        QList<FolderHandle> handles;
        QList<FolderListing> listings;
        QList<FolderToPlan> toPlan;
        for (const auto& [folder, count] : kFolders) {
            handles.append(FolderHandle::Open(tree.Path(folder)));
            listings.append(ListMatchingFiles(handles.last(), FilePattern(), nullptr, true));
            const bool bound = folder != GetParam().unbound;
            toPlan.append({listings.last().names, tree.Path(folder) + '/', listings.last().inodes,
                           bound ? handles.last().Fd() : -1});
        }
        std::optional<RunPlanner> planner;
        if (planned) planner.emplace(toPlan, options, 1, context.mover, prepareFor);
        for (qsizetype i = 0; i < kFolders.size(); ++i) {
            const QString& folder = kFolders[i].first;
            if (folder == GetParam().passedOver) continue;
            const QString path = tree.Path(folder) + '/';
            std::optional<FolderBinding> binding;
            if (folder != GetParam().unbound) binding.emplace(context.mover, path, handles[i]);
            context.prepare = prepareFor(path);
            const FolderOutcome outcome =
                RenameFiles(listings[i].names, path, options, 1, {}, context, &listings[i].inodes,
                            planner ? planner->Folder(i) : TakePlanned());
            result.failures += outcome.failures;
        }
        for (const auto& [folder, count] : kFolders) {
            for (const QString& name : tree.Names(folder)) result.names.append(folder + '/' + name);
        }
        return result;
    }
};

TEST_P(RunPlannerTest, EndsAsTheRunPlannedFolderByFolder) {
    const Result byFolder = Run(false);
    const Result planned = Run(true);
    EXPECT_EQ(planned.names, byFolder.names);
    ASSERT_EQ(planned.lines.size(), byFolder.lines.size());
    for (qsizetype i = 0; i < planned.lines.size(); ++i)
        ASSERT_EQ(planned.lines[i], byFolder.lines[i]) << i;
    EXPECT_EQ(planned.failures, byFolder.failures);
    // Every line tells what was prepared for that very file.
    for (const QString& line : planned.lines) {
        const QString oldPath = line.section(" -> ", 0, 0);
        ASSERT_TRUE(line.section(" | ", 1).contains(':' + oldPath + '>')) << line;
    }
    if (!GetParam().refused.isEmpty()) {
        EXPECT_EQ(planned.failures, 1);
    }
    if (!GetParam().passedOver.isEmpty()) {
        EXPECT_TRUE(planned.names.contains(GetParam().passedOver + "/f0001.txt"));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, RunPlannerTest,
                         ::testing::Values(TreeRow{"EveryFolder", false, {}, {}, {}},
                                           TreeRow{"OneNamePerFolder", true, {}, {}, {}},
                                           TreeRow{"AFolderPassedOver", false, "big", {}, {}},
                                           TreeRow{"LeftHalfWay", false, {}, "big/f1500.txt", {}},
                                           TreeRow{"AFolderWithoutAHandle", false, {}, {}, "mid"}),
                         [](const ::testing::TestParamInfo<TreeRow>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace quillon
