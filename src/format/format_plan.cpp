/*
 * Builds the preview of a format run by running RunFormatName itself against a FolderSimulation's
 * mover, so nothing on disk changes. Each reported file becomes a PlanRow: left alone, failing,
 * unchanged, renamed or numbered. Cancellation is checked before the run and again after it, ahead
 * of the run's own outcome.
 */
#include "format/format_plan.h"

#include "format/format_run.h"
#include "format/pinyin_name.h"
#include "rename/engine/run_refusal.h"
#include "rename/moving/folder_simulation.h"
#include "textutil/path_functions.h"

namespace quillon {
namespace {

// Only operations that can answer nullopt get a note; the rest give None.
PlanNote LeftAloneNote(FormatOperation operation) {
    switch (operation) {
        case FormatOperation::Pinyin:
            return PlanNote::NoPinyinTable;
        case FormatOperation::SpacesToUnderscores:
        case FormatOperation::RemoveSpaces:
            return PlanNote::NoSpaceInName;
        case FormatOperation::PageTitle:
            return PlanNote::NoPageTitle;
        case FormatOperation::FolderName:
            return PlanNote::NoFolderName;
        default:
            return PlanNote::None;
    }
}

PlanRow RowOf(const QString& root, const FormatFileOutcome& file, FormatOperation operation) {
    PlanRow row;
    // With no '/' the index is -1: the folder part is empty and the whole path becomes the name.
    const qsizetype slash = file.oldPath.lastIndexOf(QLatin1Char('/'));
    const QString folder = AddBackslash(file.oldPath.left(slash + 1));
    // The folder is shown relative to root with its trailing '/' chopped: root "/data/" and
    // "/data/a/b.txt" give folder "a" and name "b.txt". A file directly in root gets an empty
    // folder.
    row.folder = folder.startsWith(root) ? folder.mid(root.size()) : folder;
    if (row.folder.endsWith(QLatin1Char('/'))) row.folder.chop(1);
    row.oldName = file.oldPath.mid(slash + 1);
    // An empty wanted path means the operation left the file alone.
    if (file.wantedPath.isEmpty()) {
        row.mark = PlanMark::Unchanged;
        row.newName = row.oldName;
        row.note = LeftAloneNote(operation);
    } else if (!file.ok) {
        row.mark = PlanMark::Failing;
        row.newName = GetLastPathPart(file.wantedPath);
        row.reason = file.error;
    } else if (file.finalPath == file.oldPath) {
        row.mark = PlanMark::Unchanged;
        row.newName = row.oldName;
    } else {
        // A final path other than the wanted one means the name taken differs from the one the
        // operation asked for.
        row.mark = file.finalPath == file.wantedPath ? PlanMark::Renamed : PlanMark::Numbered;
        row.newName = GetLastPathPart(file.finalPath);
    }
    return row;
}

}  // namespace

RunPlan PlanFormat(const FormatPlanRequest& request, const PlanCancel* cancel) {
    RunPlan plan;
    plan.subfolders = request.includeSubfolders;
    if (PlanHost::Cancelled(cancel)) {
        plan.status = RunPlan::Status::Cancelled;
        return plan;
    }
    const FormatOperation operation = FormatOperationFromIndex(request.operationIndex);
    const QString root = AddBackslash(request.folder);

    FolderSimulation simulation;
    CancellableFolderList folders(cancel);
    // A namer of its own: the shared one belongs to the window's thread, and
    // a missing table leaves the file alone without a notice here.
    PinyinNamer namer(PinyinTablePath());

    FormatRunServices services;
    services.mover = &simulation.Mover();
    services.folderList = &folders;
    // The refusal is decided once from the folder and drive text; every path asked about gets that
    // same answer.
    const bool optical =
        bool(RunRefusal({RunKind::Format, request.folder, request.driveText}));
    services.isOptical = [optical](const QString&) { return optical; };
    // The namer is captured by reference and outlives the run, which returns before this function
    // does. A null host means no one is asked about a missing table.
    services.sources.pinyin = [&namer](const QString& head) {
        return namer.Convert(head, nullptr);
    };
    // Rows are added in the order the run reports files.
    services.onFile = [&](const FormatFileOutcome& file) {
        plan.Add(RowOf(root, file, operation));
    };

    FormatRunOptions options;
    options.operationIndex = request.operationIndex;
    options.folder = root;
    options.pattern = request.pattern;
    options.includeSubfolders = request.includeSubfolders;

    PlanHost host(cancel);
    // A non-null mover makes the run's request not apply to the disk, so every rename goes to the
    // simulation.
    const FormatRunResult result = RunFormatName(options, services, host);
    // Cancellation wins over any outcome; a stopped run keeps the plan's default status.
    if (PlanHost::Cancelled(cancel)) {
        plan.status = RunPlan::Status::Cancelled;
    } else if (result.outcome == FormatRunResult::Outcome::Refused) {
        plan.status = RunPlan::Status::Refused;
    } else if (result.outcome == FormatRunResult::Outcome::WalkFailed) {
        plan.status = RunPlan::Status::WalkFailed;
        plan.error = result.walkError;
    }
    return plan;
}

}  // namespace quillon
