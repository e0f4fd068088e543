#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "cli/cli_options.h"
#include "cli/cli_run.h"
#include "cli/queued_output.h"
#include "rename/listing/file_filter.h"
#include "rename/moving/file_mover.h"
#include "rename/listing/folder_handle.h"
#include "rename/moving/folder_simulation.h"
#include "rename/engine/rename_files.h"
#include "rename/journal/run_journal.h"
#include "rename/engine/run_planner.h"

// The folders of a quillon-cli run: one folder renamed in, and a tree's
// folders renamed one after the other or side by side.
namespace quillon::cli {

// What every folder of a run shares.
struct FolderRun {
    const CliOptions& options;
    const QString& start;
    const QString& root;
    const QString& outputRoot;
    qint32 increment;
    const FilePattern& pattern;
    const QStringList& folders;
    const QList<FolderId>& walked;
    // Empty, or one for each folder: what the walk listed and kept open.
    QList<FolderListing>& walkedFiles;
    QList<FolderHandle>& walkedHandles;
    FolderSimulation* simulation;
    RunJournal* journal;
    RunPlanner* planner;
};

struct FolderDone {
    qsizetype listed = 0;
    qsizetype changed = 0;  // files whose name changed (or, in a dry run, would)
    bool failed = false;
};

// Folder `i` of the run: listed (or taken as the walk listed it), checked to
// be the folder the walk found, and renamed in.
FolderDone RenameFolder(const FolderRun& run, qsizetype i, FileMover& mover, RenameContext& context,
                        const Output& messages);

// How many threads rename a tree's folders side by side; 1: one after the
// other. Renames in different folders do not wait for each other in the
// kernel (those in one folder do), so a tree of many folders is renamed
// faster on several processors, and two threads overlap a rename waiting for
// the disk with another even on one. Each folder is still renamed by one
// thread in its order, and its counter, its failures and the failure
// question's No (which leaves the rest of the folder alone) are the folder's
// own, so the outcome is that of one folder after the other. Only a run
// whose every file moves within its listed folder, on disk, and without a
// journal: a journaled run keeps a single file in flight at any moment, the
// one a kill can leave unrecorded.
int SideBySideThreads(bool onDisk, const QString& outputRoot, const RunJournal* journal,
                      qsizetype folders, qsizetype walkedListings);

// The tree's folders in chunks of a few hundred files, each chunk renamed on
// one of `threads` threads with a mover of its own (its folders are its
// alone), its lines appended in the folders' order.
FolderDone RenameSideBySide(const FolderRun& run, int threads, QueuedOutput& lines);

}  // namespace quillon::cli
