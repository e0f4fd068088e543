// A large folder has its names composed on a second thread ahead of the
// moves. The run must end exactly as the same run planned file by file: the
// same names on disk, the same outcomes in the same order, and a stop half
// way leaves the rest as it was without waiting on the planning thread.
#include <gtest/gtest.h>

#include <QFile>
#include <limits>

#include "core/refusing_mover.h"
#include "qt_print.h"
#include "rename/naming/counter.h"
#include "rename/listing/file_filter.h"
#include "rename/engine/rename_files.h"
#include "temp_tree.h"

namespace quillon {
namespace {

using testing::RefusingRun;

// More files than the planning thread keeps ahead, so its slots wrap round.
constexpr int kFiles = 10000;

QString Numbered(int i) {
    return QStringLiteral("f%1.txt").arg(i, 5, 10, QLatin1Char('0'));
}

struct PlannedRow {
    const char* name;
    bool noCounter;     // every file asks for one name: numbered names all the way
    QStringList taken;  // names already in the folder
    QString refused;    // a file that fails to move; No to the question
};

void PrintTo(const PlannedRow& row, std::ostream* out) {
    *out << row.name;
}

class PlannedAheadTest : public ::testing::TestWithParam<PlannedRow> {
  protected:
    struct Result {
        QStringList names;
        QStringList finalPaths;  // relative to the folder
        QList<QByteArray> prepared;
        int failures = 0;
        bool stopped = false;
    };

    Result Run(qsizetype planAheadFrom) {
        testing::TempTree tree;
        for (int i = 1; i <= kFiles; ++i) tree.Write(Numbered(i));
        for (const QString& name : GetParam().taken) tree.Write(name, "taken");
        RefusingRun run(GetParam().noCounter, GetParam().refused);
        const RenameOptions& options = run.options;
        RenameContext& context = run.context;
        context.planAheadFrom = planAheadFrom;
        // What is prepared for a file reaches it, whichever thread made it.
        context.prepare = [](const QString& oldPath, const QString& wantedPath, quint64 inode,
                             QByteArray* prepared) {
            *prepared = (oldPath + '>' + wantedPath + '#' + QString::number(inode)).toUtf8();
        };
        Result result;
        context.onFile = [&result](const FileOutcome& file) {
            result.prepared.append(file.prepared.toByteArray());
        };
        QStringList names;
        std::vector<quint64> inodes;
        for (int i = 1; i <= kFiles; ++i) {
            names.append(Numbered(i));
            inodes.push_back(quint64(i) * 7);
        }
        const FolderOutcome outcome =
            RenameFiles(names, tree.Path(), options, 1, {}, context, &inodes);
        prefix_ = tree.Path() + '/';
        result.names = tree.Names();
        for (const FileOutcome& file : outcome.files) {
            result.finalPaths.append(file.ok ? file.finalPath.mid(tree.Path().size() + 1)
                                             : QStringLiteral("failed"));
            EXPECT_TRUE(file.prepared.isEmpty());  // kept past onFile: no view
        }
        result.failures = outcome.failures;
        result.stopped = outcome.stopped;
        return result;
    }

    QString prefix_;  // the last run's folder, with a separator
};

TEST_P(PlannedAheadTest, EndsAsTheRunPlannedFileByFile) {
    const Result inline_ = Run(std::numeric_limits<qsizetype>::max());
    const Result ahead = Run(1);
    EXPECT_EQ(ahead.names, inline_.names);
    EXPECT_EQ(ahead.finalPaths, inline_.finalPaths);
    EXPECT_EQ(ahead.failures, inline_.failures);
    EXPECT_EQ(ahead.stopped, inline_.stopped);
    ASSERT_FALSE(ahead.prepared.isEmpty());
    EXPECT_EQ(ahead.prepared.first(), (prefix_ + "f00001.txt>" + prefix_ +
                                       (GetParam().noCounter ? "n.txt" : "n00001.txt") + "#7")
                                          .toUtf8());
    EXPECT_EQ(ahead.prepared.last(),
              (prefix_ + Numbered(ahead.prepared.size()) + '>' + prefix_ +
               (GetParam().noCounter ? QStringLiteral("n.txt")
                                     : Numbered(ahead.prepared.size()).replace('f', 'n')) +
               '#' + QString::number(ahead.prepared.size() * 7))
                  .toUtf8());
    if (!GetParam().refused.isEmpty()) {
        // Stopped at the refused file: it and every file after it stay.
        EXPECT_TRUE(ahead.stopped);
        EXPECT_TRUE(ahead.names.contains(GetParam().refused));
        EXPECT_TRUE(ahead.names.contains(Numbered(kFiles)));
        EXPECT_EQ(ahead.finalPaths.size(), 5000);
    } else {
        EXPECT_EQ(ahead.finalPaths.size(), kFiles);
        EXPECT_EQ(ahead.names.size(), kFiles + GetParam().taken.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, PlannedAheadTest,
                         ::testing::Values(PlannedRow{"DistinctNames", false, {}, {}},
                                           PlannedRow{"TakenNamesGetNumberedVariants",
                                                      false,
                                                      {"n00002.txt", "n09999.txt", "n00002(1).txt"},
                                                      {}},
                                           PlannedRow{"AllToOneName", true, {"n(3).txt"}, {}},
                                           PlannedRow{"StopHalfWay", false, {}, "f05000.txt"}),
                         [](const ::testing::TestParamInfo<PlannedRow>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace quillon
