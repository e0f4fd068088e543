#include "cli/cli_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringBuilder>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "cli/folder_runs.h"
#include "cli/journal_commands.h"
#include "cli/queued_output.h"
#include "rename/containers/chunks_in_order.h"
#include "rename/engine/cd_output.h"
#include "rename/engine/rename_files.h"
#include "rename/engine/run_planner.h"
#include "rename/engine/run_refusal.h"
#include "rename/journal/run_journal.h"
#include "rename/listing/file_filter.h"
#include "rename/listing/folder_walk.h"
#include "rename/moving/folder_simulation.h"
#include "rename/naming/counter.h"
#include "textutil/path_functions.h"
#include "textutil/text_functions.h"

namespace quillon::cli {
namespace {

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

QString NothingListedNotice(const QString& pattern) {
    const QString shown = EscapeControlCharacters(pattern);
    if (FilePattern(pattern).IsEmpty())
        return QStringLiteral("the pattern \"%1\" names no file type: no file listed").arg(shown);
    return QStringLiteral("no file matches the pattern \"%1\"").arg(shown);
}

QString EscapedBytes(const QByteArray& bytes) {
    QString text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            text += QLatin1Char(c);
        } else {
            text += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
        }
    }
    return text;
}

void ReportSkipped(const Output& output, const QString& root, const QString& folder,
                   const QByteArrayList& skipped) {
    const QByteArray prefix = QFile::encodeName(AddBackslash(folder).mid(root.size()));
    for (const QByteArray& name : skipped) {
        output.err(QStringLiteral("skipped %1: the name is not valid UTF-8")
                       .arg(EscapedBytes(prefix + name)));
    }
}

QString RefusalOf(const QString& folder, const QString& outputFolder) {
    const Refusal refusal =
        RunRefusal({RunKind::Rename, folder, QString(), !outputFolder.isEmpty()});
    switch (refusal.kind) {
        case RefusalKind::SystemFolder:
            return QStringLiteral("refusing to rename files in the system folder %1")
                .arg(refusal.systemFolder);
        case RefusalKind::ReadOnlyMedium:
            return QStringLiteral(
                       "%1 is on a read-only medium, where files cannot be renamed in place; "
                       "give --output DIR to put the renamed files into a mirror of its tree "
                       "below DIR")
                .arg(folder);
        case RefusalKind::MediumGone:
        case RefusalKind::OpticalMedium:
            return QStringLiteral("refusing to rename files on this medium: %1").arg(folder);
        case RefusalKind::None:
            break;
    }
    return {};
}

ExitStatus RunRename(const CliOptions& options, const Output& output) {
    const QString start = QDir::cleanPath(QDir::current().absoluteFilePath(options.folder));
    if (!QFileInfo(start).isDir()) {
        output.err(QStringLiteral("not a folder: %1").arg(options.folder));
        return kRefused;
    }
    const QString outputRoot =
        options.output.isEmpty()
            ? QString()
            : QDir::cleanPath(QDir::current().absoluteFilePath(options.output));
    if (!outputRoot.isEmpty() && QFileInfo::exists(outputRoot) && !QFileInfo(outputRoot).isDir()) {
        output.err(QStringLiteral("--output: not a folder: %1").arg(options.output));
        return kRefused;
    }
    if (const QString refusal = RefusalOf(start, outputRoot); !refusal.isEmpty()) {
        output.err(refusal);
        return kRefused;
    }

    QStringList folders{start};
    QList<FolderId> walked;
    QList<FolderListing> walkedFiles;
    QList<FolderHandle> walkedHandles;
    if (options.rename.subfolders) {
        DirectoryFolderList list;
        list.SetIncludeHidden(options.hiddenFolders);
        // The walk lists each folder's files as it reads the folder.
        list.SetFilePattern(FilePattern(options.pattern));
        // The walk keeps the folders it found open where it can: each is then
        // renamed in without being opened again.
        FolderWalk walk =
            GetAllDirs(start, list, {options.hiddenFolders, true, SideBySideThreadCount()});
        if (!walk.ok) {
            output.err(QStringLiteral("nothing renamed: %1").arg(walk.error));
            return kSomeFailed;
        }
        folders = walk.folders;
        walked = walk.ids;
        if (walk.files.size() == folders.size()) walkedFiles = std::move(walk.files);
        if (walk.handles.size() == folders.size()) walkedHandles = std::move(walk.handles);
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
    // From here on every line and message goes through the writing thread,
    // in the order given.
    QueuedOutput lines(output, root);
    const Output& queued = lines.Queued();
    RenameContext context{*mover, host};
    qsizetype changed = 0;
    context.onFile = [&](const FileOutcome& file) {
        if (file.ok && file.finalPath != file.oldPath) ++changed;
        // The line first: it shares the texts the planning thread made,
        // whose use counts are still in this processor's cache right after
        // the move, and not after the journal's copy.
        lines.File(file);
        if (journal && file.ok) {
            // A file that took its wanted name has its record made already.
            if (!file.prepared.isEmpty() && file.finalPath == file.wantedPath)
                journal->RecordMade(file.prepared);
            else
                journal->Record(file.oldPath, file.finalPath, file.listedInode);
        }
    };
    context.keepFiles = false;

    // A tree's folders, listed by the walk, are planned on a thread of their
    // own ahead of the moves, folder after folder; a single folder plans its
    // own when it is large. A mirror's folders are made as the run reaches
    // them, so a run with one plans folder by folder.
    const qint32 increment = IncrementValue(options.rename.incrementText);
    const int threads = SideBySideThreads(disk != nullptr, outputRoot, journal.get(),
                                          folders.size(), walkedFiles.size());
    std::optional<RunPlanner> planner;
    if (threads == 1 && disk && outputRoot.isEmpty() && folders.size() > 1 &&
        walkedFiles.size() == folders.size()) {
        QList<FolderToPlan> toPlan;
        toPlan.reserve(folders.size());
        for (qsizetype i = 0; i < folders.size(); ++i) {
            const FolderListing& listing = walkedFiles.at(i);
            // The run binds the walk's handle of the folder when it has one.
            const bool kept = i < walkedHandles.size() && walkedHandles.at(i).IsOpen();
            toPlan.append({listing.names, AddBackslash(folders.at(i)),
                           journal ? listing.inodes : std::vector<quint64>(),
                           kept ? walkedHandles.at(i).Fd() : -1});
        }
        RunPlanner::PrepareFor records;
        if (journal) records = [](const QString& folder) { return RunJournal::MakerOf(folder); };
        planner.emplace(std::move(toPlan), options.rename, increment, *mover, std::move(records));
    }

    bool anyFailed = false;
    qsizetype listed = 0;
    const FilePattern pattern(options.pattern);
    const FolderRun run{options,
                        start,
                        root,
                        outputRoot,
                        increment,
                        pattern,
                        folders,
                        walked,
                        walkedFiles,
                        walkedHandles,
                        simulation.get(),
                        journal.get(),
                        planner ? &*planner : nullptr};
    if (threads > 1) {
        const FolderDone done = RenameSideBySide(run, threads, lines);
        listed = done.listed;
        changed = done.changed;
        anyFailed = done.failed;
    } else {
        for (qsizetype i = 0; i < folders.size(); ++i) {
            const FolderDone done = RenameFolder(run, i, *mover, context, queued);
            listed += done.listed;
            anyFailed = anyFailed || done.failed;
            if (host.StopRequested()) break;
        }
    }
    if (listed == 0 && !anyFailed) queued.err(NothingListedNotice(options.pattern));
    if (!CloseRunJournal(journal.get(), queued)) anyFailed = true;
    // Decided by the plan, not by the options: every listed file keeps its
    // name, so the options given change nothing here.
    const bool nothingChanged = listed > 0 && changed == 0 && !anyFailed;
    if (nothingChanged) {
        queued.err(
            QStringLiteral("nothing to change: the options give every listed file its "
                           "own name"));
        return kRefused;
    }
    NotePreview(options, queued, QStringLiteral("rename"));
    return anyFailed ? kSomeFailed : kAllRenamed;
}

}  // namespace quillon::cli
