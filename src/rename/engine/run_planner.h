#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "rename/containers/plan_ahead.h"
#include "rename/engine/rename_files.h"

namespace quillon {

// One folder of a run as its planning needs it.
struct FolderToPlan {
    QStringList names;  // the folder's listed files, in the run's order
    QString folder;
    std::vector<quint64> inodes;  // the listing's inode numbers of `names`, or none
    // The descriptor of the handle the mover will have bound for the folder
    // while its files move, or -1 when it is not known: then the moves are
    // not encoded ahead.
    int folderFd = -1;
};

// Plans the files of a run's folders, folder after folder, on a thread of its
// own, a stretch ahead of the moves: a run over many small folders (a tree)
// keeps the planning off the moves' thread as a large folder does, without a
// thread for each folder. Each folder is planned as RenameFiles would plan it
// (its own counter; the folder is its own target).
class RunPlanner {
  public:
    // Called on the planning thread once per folder, before its first file:
    // what RenameContext::prepare is for the folder's files.
    using PrepareFor = std::function<RenameContext::Prepare(const QString& folder)>;

    RunPlanner(QList<FolderToPlan> folders, const RenameOptions& options, qint32 increment,
               const FileMover& mover, PrepareFor prepareFor = {});
    RunPlanner(const RunPlanner&) = delete;
    RunPlanner& operator=(const RunPlanner&) = delete;

    // The planned files of folder `f`, for RenameFiles. The folders are asked
    // for in order; a folder passed over, or left before its last file, is
    // given back unused.
    TakePlanned Folder(qsizetype f);

  private:
    void Plan(qsizetype index, PlannedFile& file);

    const QList<FolderToPlan> folders_;
    std::vector<qsizetype> firsts_;  // the run's index of each folder's first file
    const RenameOptions& options_;
    const qint32 increment_;
    const FileMover& mover_;
    const PrepareFor prepareFor_;
    // The planning thread's own.
    qsizetype planning_ = -1;
    std::optional<FolderPlan> plan_;
    // Last: its thread starts once everything above is in place, and stops
    // before any of it goes.
    std::optional<PlanAhead<PlannedFile>> ahead_;
};

}  // namespace quillon
