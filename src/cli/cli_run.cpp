#include "cli/cli_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringBuilder>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "cli/journal_commands.h"
#include "cli/queued_output.h"
#include "platform/system_folders.h"
#include "rename/cd_output.h"
#include "rename/chunks_in_order.h"
#include "rename/counter.h"
#include "rename/file_filter.h"
#include "rename/folder_simulation.h"
#include "rename/folder_walk.h"
#include "rename/rename_files.h"
#include "rename/run_journal.h"
#include "rename/run_planner.h"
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
    bool failed = false;
};

// Folder `i` of the run: listed (or taken as the walk listed it), checked to
// be the folder the walk found, and renamed in.
FolderDone RenameFolder(const FolderRun& run, qsizetype i, FileMover& mover, RenameContext& context,
                        const Output& messages) {
    const QString& folder = run.folders.at(i);
    FolderDone done;
    int code = 0;
    // The walk's own handle leads to the folder it read; one opened by the
    // path now leads to whatever the path names. Each folder's entries are
    // touched by the one thread renaming in it.
    const bool walkedHandle = i < run.walkedHandles.size() && run.walkedHandles.at(i).IsOpen();
    const FolderHandle handle = walkedHandle ? std::exchange(run.walkedHandles.data()[i], {})
                                             : FolderHandle::Open(AddBackslash(folder), &code);
    FolderListing files;
    if (!handle.IsOpen()) {
        files.error = QString::fromLocal8Bit(std::strerror(code));
    } else if (i < run.walkedFiles.size()) {
        // Listed by the walk, from the folder the walk found here (the
        // check below makes sure the path still leads to it).
        files = std::move(run.walkedFiles.data()[i]);
    } else if (run.simulation) {
        // A dry run's names come from the same reading as the file list,
        // held compactly, and go into the index after the sort: the sort's
        // memory is given back first, and the index lays the names out in
        // the order the run asks for them.
        files = ListMatchingFilesPacked(handle, run.pattern, true);
        if (files.error.isEmpty()) {
            run.simulation->Names().Hold(folder, files.names, files.otherNames);
        }
        files.otherNames = QStringList();
    } else {
        files = ListMatchingFiles(handle, run.pattern, nullptr, run.journal != nullptr);
    }
    if (!files.error.isEmpty()) {
        messages.err(QStringLiteral("cannot read folder %1: %2").arg(folder, files.error));
        done.failed = true;
        return done;
    }
    // The path must still name the folder, or the lines and the journal
    // would name files where they are not.
    const FolderId named = !walkedHandle
                               ? handle.Id()
                               : FolderHandle::IdOfPath(AddBackslash(folder)).value_or(FolderId{});
    if (i < run.walked.size() && named != run.walked.at(i)) {
        messages.err(
            QStringLiteral("folder %1 was replaced during the run; left alone").arg(folder));
        done.failed = true;
        return done;
    }
    ReportSkipped(messages, run.root, folder, files.skipped);
    if (files.names.isEmpty()) return done;
    // A dry run shows the mirror's folders without making them.
    const QString target = run.outputRoot.isEmpty() ? QString()
                           : !run.options.apply
                               ? MirrorFolderOf(run.start, folder, run.outputRoot)
                               : GetCdTargetFolder(run.start, folder, run.outputRoot);
    done.listed = files.names.size();
    // The journal's records of this folder's moves are made while their
    // names are planned.
    if (run.journal && !run.planner)
        context.prepare = target.isEmpty() ? run.journal->MakerFor(folder) : nullptr;
    // Renamed in the folder that was listed, whatever the path leads to.
    const FolderBinding binding(mover, AddBackslash(folder), handle);
    const FolderOutcome outcome =
        RenameFiles(files.names, AddBackslash(folder), run.options.rename, run.increment, target,
                    context, run.journal ? &files.inodes : nullptr,
                    run.planner ? run.planner->Folder(i) : TakePlanned());
    done.failed = outcome.failures > 0;
    return done;
}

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
                      qsizetype folders, qsizetype walkedListings) {
    if (!onDisk || !outputRoot.isEmpty() || journal != nullptr || folders < 2 ||
        walkedListings != folders) {
        return 1;
    }
    return SideBySideThreadCount();
}

// The tree's folders in chunks of a few hundred files, each chunk renamed on
// one of `threads` threads with a mover of its own (its folders are its
// alone), its lines appended in the folders' order.
FolderDone RenameSideBySide(const FolderRun& run, int threads, QueuedOutput& lines) {
    constexpr qsizetype kChunkFiles = 256;
    constexpr qsizetype kChunkFolders = 64;
    std::vector<qsizetype> firsts{0};
    qsizetype files = 0;
    for (qsizetype i = 0; i < run.folders.size(); ++i) {
        files += run.walkedFiles.at(i).names.size();
        if (files >= kChunkFiles || i + 1 - firsts.back() >= kChunkFolders) {
            firsts.push_back(i + 1);
            files = 0;
        }
    }
    if (firsts.back() != run.folders.size()) firsts.push_back(run.folders.size());

    struct Chunk {
        QueuedOutput::Part lines;
        FolderDone done;
    };
    FolderDone total;
    ChunksInOrder<Chunk>::Run(
        static_cast<qsizetype>(firsts.size()) - 1, threads,
        [&](qsizetype c, Chunk& chunk) {
            chunk.done = {};
            IndexedDiskFileMover mover;
            FixedAnswerHost host(run.options.onError == OnError::Continue ? Answer::Yes
                                                                          : Answer::No);
            RenameContext context{mover, host};
            context.onFile = [&chunk](const FileOutcome& file) { chunk.lines.File(file); };
            context.keepFiles = false;
            const auto first = firsts[static_cast<std::size_t>(c)];
            const auto last = firsts[static_cast<std::size_t>(c) + 1];
            for (qsizetype i = first; i < last; ++i) {
                const FolderDone done =
                    RenameFolder(run, i, mover, context, chunk.lines.Messages());
                chunk.done.listed += done.listed;
                chunk.done.failed = chunk.done.failed || done.failed;
            }
        },
        [&](Chunk& chunk) {
            lines.Append(chunk.lines);
            total.listed += chunk.done.listed;
            total.failed = total.failed || chunk.done.failed;
        });
    return total;
}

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
    // Compared as texts, as the window compares them; the resolved path as
    // well, so that "/bin" (a link to "/usr/bin") is the system folder too.
    const QString resolved = QFileInfo(folder).canonicalFilePath();
    for (const QString& protectedFolder : {GetWindowsDir(), GetSystemDir()}) {
        if (folder == protectedFolder || resolved == protectedFolder) {
            return QStringLiteral("refusing to rename files in the system folder %1")
                .arg(protectedFolder);
        }
    }
    if (outputFolder.isEmpty() && IsCdromPath(folder)) {
        return QStringLiteral(
                   "%1 is on a read-only medium, where files cannot be renamed in place; "
                   "give --output DIR to put the renamed files into a mirror of its tree below DIR")
            .arg(folder);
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
    context.onFile = [&](const FileOutcome& file) {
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
    NotePreview(options, queued, QStringLiteral("rename"));
    return anyFailed ? kSomeFailed : kAllRenamed;
}

}  // namespace quillon::cli
