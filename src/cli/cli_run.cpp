#include "cli/cli_run.h"

#include <QDir>
#include <QFileInfo>
#include <QStringBuilder>
#include <memory>

#include "cli/journal_commands.h"
#include "platform/system_folders.h"
#include "rename/counter.h"
#include "rename/file_filter.h"
#include "rename/folder_simulation.h"
#include "rename/folder_walk.h"
#include "rename/rename_files.h"
#include "textutil/path_functions.h"

namespace quillon::cli {
namespace {

QStringView Relative(const QString& root, const QString& path) {
    const QStringView view(path);
    return path.startsWith(root) ? view.mid(root.size()) : view;
}

QString Line(const QString& root, const FileOutcome& file) {
    const QStringView old = Relative(root, file.oldPath);
    if (file.ok) return old % QLatin1String(" -> ") % Relative(root, file.finalPath);
    return old % QLatin1String(" -> ") % Relative(root, file.wantedPath) %
           QLatin1String(": failed: ") % file.error;
}

// Answers the failure question as --on-error says, and stops the run once
// its journal can no longer record what it does.
class CliRunHost : public FixedAnswerHost {
  public:
    CliRunHost(Answer answer, const RunJournal* journal)
        : FixedAnswerHost(answer), journal_(journal) {}
    bool StopRequested() const override { return journal_ != nullptr && !journal_->Ok(); }

  private:
    const RunJournal* journal_;
};

}  // namespace

QString RefusalOf(const QString& folder) {
    // Compared as texts, as the window compares them; the resolved path as
    // well, so that "/bin" (a link to "/usr/bin") is the system folder too.
    const QString resolved = QFileInfo(folder).canonicalFilePath();
    for (const QString& protectedFolder : {GetWindowsDir(), GetSystemDir()}) {
        if (folder == protectedFolder || resolved == protectedFolder) {
            return QStringLiteral("refusing to rename files in the system folder %1")
                .arg(protectedFolder);
        }
    }
    if (IsOpticalPath(folder)) {
        return QStringLiteral("refusing to rename files on an optical medium: %1").arg(folder);
    }
    return {};
}

ExitStatus RunRename(const CliOptions& options, const Output& output) {
    const QString start = QDir::cleanPath(QDir::current().absoluteFilePath(options.folder));
    if (!QFileInfo(start).isDir()) {
        output.err(QStringLiteral("not a folder: %1").arg(options.folder));
        return kRefused;
    }
    if (const QString refusal = RefusalOf(start); !refusal.isEmpty()) {
        output.err(refusal);
        return kRefused;
    }

    QStringList folders{start};
    if (options.rename.subfolders) {
        DirectoryFolderList list;
        const FolderWalk walk = GetAllDirs(start, list);
        if (!walk.ok) {
            output.err(QStringLiteral("nothing renamed: %1").arg(walk.error));
            return kSomeFailed;
        }
        folders = walk.folders;
    }

    std::unique_ptr<FolderSimulation> simulation;
    std::unique_ptr<IndexedDiskFileMover> disk;
    FileMover* mover = nullptr;
    if (!options.apply) {
        simulation = std::make_unique<FolderSimulation>();
        mover = &simulation->Mover();
    } else {
        disk = std::make_unique<IndexedDiskFileMover>();
        mover = disk.get();
    }
    const JournalStore store = StoreOf(options);
    bool refused = false;
    const std::unique_ptr<RunJournal> journal =
        OpenRunJournal(options, store, start, QStringLiteral("rename"),
                       RenameOptionsText(options.rename, options.pattern), output, &refused);
    if (refused) return kRefused;
    CliRunHost host(options.onError == OnError::Continue ? Answer::Yes : Answer::No, journal.get());
    const QString root = AddBackslash(start);
    RenameContext context{*mover, host};
    context.onFile = [&](const FileOutcome& file) {
        if (journal && file.ok) journal->Record(file.oldPath, file.finalPath);
        output.out(Line(root, file));
    };
    context.keepFiles = false;

    bool anyFailed = false;
    for (const QString& folder : folders) {
        const FileFilter files(AddBackslash(folder), options.pattern);
        if (!files.Error().isEmpty()) {
            output.err(QStringLiteral("cannot read folder %1: %2").arg(folder, files.Error()));
            anyFailed = true;
            continue;
        }
        if (files.Count() == 0) continue;
        const FolderOutcome outcome =
            RenameFiles(files.Entries(), AddBackslash(folder), options.rename,
                        IncrementValue(options.rename.incrementText), {}, context);
        anyFailed = anyFailed || outcome.failures > 0;
        if (host.StopRequested()) break;
    }
    if (!CloseRunJournal(journal.get(), output)) anyFailed = true;
    if (!options.apply) NotePreview(output, QStringLiteral("rename"));
    return anyFailed ? kSomeFailed : kAllRenamed;
}

}  // namespace quillon::cli
