#include "rename/engine/run_plan.h"

#include "rename/engine/rename_files.h"
#include "rename/engine/run_engine.h"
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

// The run's files as the preview list's rows.
class PlanRows final : public EngineEvents {
  public:
    PlanRows(QString root, RunPlan& plan) : root_(std::move(root)), plan_(plan) {}
    void FolderStarts(const QString& folder, qsizetype, qsizetype, qsizetype) override {
        relative_ = RelativeFolder(root_, AddBackslash(folder));
    }
    void File(const FileOutcome& file) override {
        plan_.Add(RowOf(relative_, GetLastPathPart(file.oldPath), file));
    }

  private:
    QString root_;
    RunPlan& plan_;
    QString relative_;
};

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

    EngineRequest engine;
    engine.start = request.folder;
    engine.pattern = request.pattern;
    engine.options = request.options;
    if (!request.options.subfolders) engine.startNames = request.startNames;
    engine.cancel = cancel;
    PlanRows rows(AddBackslash(request.folder), plan);
    PlanHost host(cancel);
    const EngineResult result = RunEngine(engine, host, rows);
    if (PlanHost::Cancelled(cancel)) {
        plan.status = RunPlan::Status::Cancelled;
    } else if (result.walkFailed) {
        plan.status = RunPlan::Status::WalkFailed;
        plan.error = result.walkError;
    }
    return plan;
}

}  // namespace quillon
