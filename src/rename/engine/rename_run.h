#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/user_host.h"
#include "rename/engine/cd_output.h"
#include "rename/journal/run_journal.h"
#include "rename/moving/file_mover.h"
#include "rename/listing/folder_handle.h"
#include "rename/listing/folder_list.h"
#include "rename/engine/rename_files.h"
#include "rename/naming/rename_options.h"

namespace quillon {

// How far a run has got: the folder being renamed among those of the run,
// and the file among that folder's files.
struct RunProgress {
    int folder = 0;       // 1-based
    int folderCount = 0;  // 1 for a run over one folder
    int file = 0;         // files done in this folder
    int fileCount = 0;
};

// What the rename run needs from the main window. The run reads the controls
// only through it, so it runs the same over the real window and in tests.
class RenameRunHost {
  public:
    virtual ~RenameRunHost() = default;

    // Every control off for the length of the run, and back as it was.
    virtual void DisableAllControls() = 0;
    virtual void EnableAllControls() = 0;
    virtual void SetPrefixFrameEnabled(bool enabled) = 0;
    virtual void SetSuffixFrameEnabled(bool enabled) = 0;

    // The drive list's own text for its current drive.
    virtual QString DriveText() const = 0;
    // The folder list's current path, and pointing it elsewhere (the
    // current-path label and the file list follow it).
    virtual QString FolderPath() const = 0;
    virtual void SetFolderPath(const QString& folder) = 0;
    virtual QString CurrentPathLabel() const = 0;
    // The file list: its names, in its order, and reading its folder again.
    virtual QStringList FileNames() const = 0;
    // The file list's pattern: a run through subfolders lists each folder
    // with it.
    virtual QString Pattern() const = 0;
    virtual void RefreshFileList() = 0;
    // The folder the file list read its names from (FileFilter::Handle()):
    // the run renames through it, so it renames in the folder that was
    // listed. Not open: the run opens the folder list's path itself.
    virtual FolderHandle FileListFolder() const { return {}; }
    // The folder list as the folder walk drives it.
    virtual FolderList& WalkFolders() = 0;

    virtual RenameOptions Options() const = 0;
    virtual UserHost& User() = 0;
    virtual void WriteSetting(const QString& section, const QString& key, const QString& value) = 0;
    // The folder browser with the Create button (for the output root).
    virtual QString BrowseCreateFold(const QString& initDir, QString& title, bool showCreate) = 0;
    virtual void ShowProgress(const RunProgress& progress) { Q_UNUSED(progress); }
};

using MessageLookup = std::function<QString(int number)>;

// How one run ended, for the caller and for tests.
enum class RunEnd { Refused, NotConfirmed, NothingToDo, Done };

struct RunReport {
    RunEnd end = RunEnd::Done;
    int foldersRenamed = 0;  // folders whose files were passed to the rename loop
    int filesRenamed = 0;
    int failures = 0;
    // Where a run from a read-only medium put its files (the mirror of the
    // start folder); empty for a run in place.
    QString outputFolder;
    // Folders of a subfolder run left alone because their path no longer led
    // to the folder the walk had found there (swapped or replaced by a link
    // during the run); each also counts as a failure.
    QStringList foldersReplaced;
};

// The batch rename run behind the rename button. One object lives as long as
// the window: it keeps the start folder of the latest run and the output
// root of runs on read-only media, so that question comes once per start.
class RenameRun {
  public:
    RenameRun(RenameRunHost& host, MessageLookup messages, FileMover& mover);

    RunReport Run();

    const QString& StartFolder() const { return startFolder_; }
    const QString& OutputRoot() const { return outputRoot_; }

    // The journal the next runs record every moved file in, before the
    // next file moves; a journal that can no longer record stops the run.
    // Null: no journal.
    void SetJournal(RunJournal* journal) { journal_ = journal; }

  private:
    RunReport Work();
    bool Refused();

    RenameRunHost& host_;
    MessageLookup messages_;
    FileMover& mover_;
    QString startFolder_;
    QString outputRoot_;
    RunJournal* journal_ = nullptr;
};

}  // namespace quillon
