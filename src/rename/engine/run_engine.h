#pragma once

#include <QByteArrayList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>

#include "platform/user_host.h"
#include "rename/engine/rename_files.h"
#include "rename/listing/folder_handle.h"
#include "rename/listing/folder_list.h"
#include "rename/naming/rename_options.h"

namespace quillon {

class FileMover;
class RunJournal;

// A rename run over one folder or a folder tree, as any front asks for it:
// the window's run and its preview list, and quillon-cli with and without
// --apply. Whether the run may start here (RunRefusal), and any question
// before it, are the front's.
struct EngineRequest {
    QString start;  // the start folder, absolute
    QString pattern = QStringLiteral("*.*");
    RenameOptions options;       // with `subfolders`, every folder below `start` too
    bool hiddenFolders = false;  // the walk also goes into folders named ".*"
    // A start on a read-only medium: the renamed files go into a mirror of
    // the tree below this folder. Empty: renamed where they are.
    QString outputRoot;
    // On disk; false: against the folders' names held in memory, changing
    // nothing (the preview list and the dry run).
    bool apply = false;
    // A run over one folder renames these names, in this order (the
    // window's file list), through `startHandle` when it is open (the folder
    // they were read from). Absent: the folder is listed.
    std::optional<QStringList> startNames;
    FolderHandle startHandle;
    // The folder list the walk goes through (the window's own); null: the
    // directories, read on several threads where a level is wide.
    FolderList* walkList = nullptr;
    // Set: the run stops before the next file (a newer preview replaced it).
    const std::atomic<bool>* cancel = nullptr;
    // A tree on disk without a journal may be renamed in several folders at
    // once; the host is then asked from several threads (fixed answers).
    bool sideBySide = false;
    FailureQuestionTexts texts;
    // A formatting operation's names instead of the composition of
    // `options`, and its failure question, whose No ends the whole run (the
    // rename run's ends the folder's files only).
    Naming naming;
    std::function<QString(const FileOutcome& file)> failureQuestion;
    bool noEndsRun = false;
};

// What a front sees of a run, in the run's order, on one thread at a time.
class EngineEvents {
  public:
    virtual ~EngineEvents() = default;
    // A run with subfolders comes to the next folder of its walk.
    virtual void EnterFolder(const QString& folder) { Q_UNUSED(folder); }
    // Folder `index` (from 0) of the run's `count` folders is renamed in
    // now: `files` files are listed there.
    virtual void FolderStarts(const QString& folder, qsizetype index, qsizetype count,
                              qsizetype files) {
        Q_UNUSED(folder);
        Q_UNUSED(index);
        Q_UNUSED(count);
        Q_UNUSED(files);
    }
    // One file done: renamed, kept under its name, or failed.
    virtual void File(const FileOutcome& file) = 0;
    // A folder of the run that could not be read, or whose path no longer
    // led to the folder the walk found (swapped during the run); its files
    // are left alone.
    virtual void FolderUnreadable(const QString& folder, const QString& error) {
        Q_UNUSED(folder);
        Q_UNUSED(error);
    }
    virtual void FolderReplaced(const QString& folder) { Q_UNUSED(folder); }
    // Names left out of a folder's listing because they are not valid UTF-8.
    virtual void NamesSkipped(const QString& folder, const QByteArrayList& names) {
        Q_UNUSED(folder);
        Q_UNUSED(names);
    }
};

struct EngineResult {
    bool walkFailed = false;  // nothing was renamed
    QString walkError;
    bool stopped = false;    // the host, the journal or a cancel stopped it
    qsizetype listed = 0;    // files listed in the run's folders
    qsizetype changed = 0;   // files whose name changed (in a simulation: would)
    int failures = 0;        // files that failed, folders left alone
    int foldersRenamed = 0;  // folders whose files were passed to the rename loop
};

// Runs the request: the walk (for subfolders), each folder's listing, the
// per-folder loop with its counter, the numbered names and the checks, and
// the journal's records, one file after another (a tree without a journal
// renames several folders at once, each folder by one thread, reported in
// the folders' order). `mover`: the disk or simulation to move through;
// null: the engine's own, the disk for `apply`, a simulation otherwise.
// `journal`, when given, records every move before the run goes on, and a
// journal that can no longer record stops the run.
EngineResult RunEngine(const EngineRequest& request, UserHost& host, EngineEvents& events,
                       RunJournal* journal = nullptr, FileMover* mover = nullptr);

}  // namespace quillon
