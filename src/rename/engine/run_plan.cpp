#include "rename/engine/run_plan.h"

#include "rename/naming/counter.h"
#include "rename/listing/file_filter.h"
#include "rename/moving/folder_simulation.h"
#include "rename/listing/folder_walk.h"
#include "rename/engine/rename_files.h"
#include "rename/engine/run_refusal.h"
#include "textutil/path_functions.h"

namespace quillon {
namespace {

QString RelativeFolder(const QString& root, const QString& folder) {
    QString relative = folder.startsWith(root) ? folder.mid(root.size()) : folder;
    while (relative.endsWith(QLatin1Char('/'))) relative.chop(1);
    return relative;
}

PlanRow RowOf(const QString& relativeFolder, const QString& name, const FileOutcome& file) {
    PlanRow row;
    row.folder = relativeFolder;
    row.oldName = name;
    if (!file.ok) {
        row.mark = PlanMark::Failing;
        row.newName = file.newName;
        row.reason = file.error;
    } else if (file.finalPath == file.oldPath) {
        row.mark = PlanMark::Unchanged;
        row.newName = name;
    } else {
        row.mark = file.finalPath == file.wantedPath ? PlanMark::Renamed : PlanMark::Numbered;
        row.newName = GetLastPathPart(file.finalPath);
    }
    return row;
}

}  // namespace

void RunPlan::Add(PlanRow row) {
    ++summary.files;
    switch (row.mark) {
        case PlanMark::Renamed:
            ++summary.renamed;
            break;
        case PlanMark::Numbered:
            ++summary.numbered;
            break;
        case PlanMark::Unchanged:
            ++summary.unchanged;
            break;
        case PlanMark::Failing:
            ++summary.failing;
            break;
    }
    rows.append(std::move(row));
}

bool CancellableFolderList::SetPath(const QString& folder) {
    if (PlanHost::Cancelled(cancel_)) return false;
    return DirectoryFolderList::SetPath(folder);
}

QString CancellableFolderList::Error() const {
    if (PlanHost::Cancelled(cancel_)) return QStringLiteral("cancelled");
    return DirectoryFolderList::Error();
}

RunPlan PlanRename(const RenamePlanRequest& request, const PlanCancel* cancel) {
    RunPlan plan;
    plan.subfolders = request.options.subfolders;
    // The window's rule: a readable disc is planned as its run renames it
    // (into the output folder), not refused.
    if (RunRefusal({RunKind::Rename, request.folder, request.driveText, true})) {
        plan.status = RunPlan::Status::Refused;
        return plan;
    }

    const QString root = AddBackslash(request.folder);
    QStringList folders{root};
    if (request.options.subfolders) {
        CancellableFolderList list(cancel);
        const FolderWalk walk = GetAllDirs(request.folder, list);
        if (!walk.ok) {
            plan.status = PlanHost::Cancelled(cancel) ? RunPlan::Status::Cancelled
                                                      : RunPlan::Status::WalkFailed;
            plan.error = walk.error;
            return plan;
        }
        folders = walk.folders;
    }

    // The run's own per-folder loop over folders held in memory: clashes
    // with names already there, and with names given earlier in the run,
    // come out as the run meets them.
    FolderSimulation simulation;
    PlanHost host(cancel);
    RenameContext context{simulation.Mover(), host};
    context.keepFiles = false;
    const FilePattern pattern(request.pattern);
    const qint32 increment = IncrementValue(request.options.incrementText);
    for (const QString& entry : folders) {
        if (PlanHost::Cancelled(cancel)) break;
        const QString folder = AddBackslash(entry);
        QStringList names;
        if (!request.options.subfolders && request.startNames) {
            names = *request.startNames;
        } else if (const FolderHandle handle = FolderHandle::Open(folder); handle.IsOpen()) {
            // One reading gives the file list and the simulation's names.
            FolderListing listing = ListMatchingFilesPacked(handle, pattern, true);
            if (listing.error.isEmpty())
                simulation.Names().Hold(folder, listing.names, listing.otherNames);
            names = std::move(listing.names);
        }
        if (names.isEmpty()) continue;
        const QString relative = RelativeFolder(root, folder);
        context.onFile = [&](const FileOutcome& file) {
            plan.Add(RowOf(relative, GetLastPathPart(file.oldPath), file));
        };
        RenameFiles(names, folder, request.options, increment, folder, context);
    }
    if (PlanHost::Cancelled(cancel)) plan.status = RunPlan::Status::Cancelled;
    return plan;
}

}  // namespace quillon
