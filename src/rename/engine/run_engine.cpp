#include "rename/engine/run_engine.h"

#include <cstring>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "rename/containers/chunks_in_order.h"
#include "rename/engine/cd_output.h"
#include "rename/engine/run_plan.h"
#include "rename/engine/run_planner.h"
#include "rename/journal/run_journal.h"
#include "rename/listing/file_filter.h"
#include "rename/listing/folder_walk.h"
#include "rename/moving/file_mover.h"
#include "rename/moving/folder_simulation.h"
#include "rename/naming/counter.h"
#include "textutil/path_functions.h"

namespace quillon {
namespace {

// The front's host, which also stops the run once its journal can no longer
// record what it does, or once it is cancelled.
class EngineHost final : public UserHost {
  public:
    EngineHost(UserHost& front, const RunJournal* journal, const std::atomic<bool>* cancel)
        : front_(front), journal_(journal), cancel_(cancel) {}
    Answer Ask(const QString& title, const QString& text, Buttons buttons, Icon icon) override {
        return front_.Ask(title, text, buttons, icon);
    }
    void ProcessEvents() override { front_.ProcessEvents(); }
    bool StopRequested() const override {
        return Cancelled() || (journal_ != nullptr && !journal_->Ok()) || front_.StopRequested();
    }
    bool Cancelled() const {
        return cancel_ != nullptr && cancel_->load(std::memory_order_relaxed);
    }

  private:
    UserHost& front_;
    const RunJournal* journal_;
    const std::atomic<bool>* cancel_;
};

// The events of a stretch of folders renamed beside others, kept until the
// stretches before it have been told.
class RecordedEvents final : public EngineEvents {
  public:
    void EnterFolder(const QString& folder) override { entries_.emplace_back(Enter{folder}); }
    void FolderStarts(const QString& folder, qsizetype index, qsizetype count,
                      qsizetype files) override {
        entries_.emplace_back(Starts{folder, index, count, files});
    }
    void File(const FileOutcome& file) override { entries_.emplace_back(file); }
    void FolderUnreadable(const QString& folder, const QString& error) override {
        entries_.emplace_back(Unreadable{folder, error});
    }
    void FolderReplaced(const QString& folder) override { entries_.emplace_back(Replaced{folder}); }
    void NamesSkipped(const QString& folder, const QByteArrayList& names) override {
        entries_.emplace_back(Skipped{folder, names});
    }

    void TellAndClear(EngineEvents& events) {
        for (const Entry& entry : entries_) {
            if (const auto* enter = std::get_if<Enter>(&entry)) {
                events.EnterFolder(enter->folder);
            } else if (const auto* starts = std::get_if<Starts>(&entry)) {
                events.FolderStarts(starts->folder, starts->index, starts->count, starts->files);
            } else if (const auto* file = std::get_if<FileOutcome>(&entry)) {
                events.File(*file);
            } else if (const auto* unreadable = std::get_if<Unreadable>(&entry)) {
                events.FolderUnreadable(unreadable->folder, unreadable->error);
            } else if (const auto* replaced = std::get_if<Replaced>(&entry)) {
                events.FolderReplaced(replaced->folder);
            } else if (const auto* skipped = std::get_if<Skipped>(&entry)) {
                events.NamesSkipped(skipped->folder, skipped->names);
            }
        }
        entries_.clear();
    }

  private:
    struct Enter {
        QString folder;
    };
    struct Starts {
        QString folder;
        qsizetype index, count, files;
    };
    struct Unreadable {
        QString folder, error;
    };
    struct Replaced {
        QString folder;
    };
    struct Skipped {
        QString folder;
        QByteArrayList names;
    };
    using Entry = std::variant<Enter, Starts, FileOutcome, Unreadable, Replaced, Skipped>;
    std::vector<Entry> entries_;
};

// What every folder of a run shares.
struct Run {
    const EngineRequest& request;
    qint32 increment;
    FilePattern pattern;
    QStringList folders;
    QList<FolderId> walked;
    // Empty, or one for each folder: what the walk listed and kept open.
    QList<FolderListing> walkedFiles;
    QList<FolderHandle> walkedHandles;
    FolderSimulation* simulation = nullptr;
    RunJournal* journal = nullptr;
    RunPlanner* planner = nullptr;
};

struct FolderDone {
    qsizetype listed = 0;
    int failures = 0;
    bool renamed = false;
    bool stopped = false;  // No to the failure question, or a stop
};

// Folder `i` of the run: listed (or taken as the walk or the front listed
// it), checked to be the folder the walk found, and renamed in.
FolderDone RenameFolder(Run& run, qsizetype i, FileMover& mover, RenameContext& context,
                        EngineEvents& events) {
    const EngineRequest& request = run.request;
    const QString& folder = run.folders.at(i);
    const bool tree = request.options.subfolders;
    if (tree) events.EnterFolder(folder);
    FolderDone done;
    int code = 0;
    // The walk's own handle leads to the folder it read; one opened by the
    // path now leads to whatever the path names. Each folder's entries are
    // touched by the one thread renaming in it.
    const bool walkedHandle = i < run.walkedHandles.size() && run.walkedHandles.at(i).IsOpen();
    const bool given = !tree && request.startNames.has_value();
    const FolderHandle handle = walkedHandle ? std::exchange(run.walkedHandles.data()[i], {})
                                : given && request.startHandle.IsOpen()
                                    ? request.startHandle
                                    : FolderHandle::Open(AddBackslash(folder), &code);
    FolderListing files;
    if (given) {
        // The front's names, renamed by their paths where the folder can
        // no longer be opened: each then fails on its own.
        files.names = *request.startNames;
    } else if (!handle.IsOpen()) {
        files.error = QString::fromLocal8Bit(std::strerror(code));
    } else if (i < run.walkedFiles.size()) {
        // Listed by the walk, from the folder the walk found here (the
        // check below makes sure the path still leads to it).
        files = std::move(run.walkedFiles.data()[i]);
    } else if (run.simulation) {
        // One reading gives the names to rename and every name the
        // simulation must hold; the index lays them out after the sort.
        files = ListMatchingFilesPacked(handle, run.pattern, true);
        if (files.error.isEmpty())
            run.simulation->Names().Hold(folder, files.names, files.otherNames);
        files.otherNames = QStringList();
    } else {
        files = ListMatchingFilesPacked(handle, run.pattern, false, run.journal != nullptr);
    }
    if (!files.error.isEmpty()) {
        events.FolderUnreadable(folder, files.error);
        ++done.failures;
        return done;
    }
    // The path must still name the folder, or the outcomes and the journal
    // would name files where they are not.
    if (i < run.walked.size()) {
        const FolderId named =
            !walkedHandle ? handle.Id()
                          : FolderHandle::IdOfPath(AddBackslash(folder)).value_or(FolderId{});
        if (named != run.walked.at(i)) {
            events.FolderReplaced(folder);
            ++done.failures;
            return done;
        }
    }
    if (!files.skipped.isEmpty()) events.NamesSkipped(folder, files.skipped);
    if (files.names.isEmpty()) return done;
    // A simulation shows the mirror's folders without making them.
    const QString target = request.outputRoot.isEmpty() ? QString()
                           : !request.apply
                               ? MirrorFolderOf(request.start, folder, request.outputRoot)
                               : GetCdTargetFolder(request.start, folder, request.outputRoot);
    done.listed = files.names.size();
    done.renamed = true;
    events.FolderStarts(folder, i, run.folders.size(), files.names.size());
    // The journal's records of this folder's moves are made while their
    // names are planned.
    if (run.journal && !run.planner)
        context.prepare = target.isEmpty() ? run.journal->MakerFor(folder) : nullptr;
    const std::vector<quint64>* inodes =
        run.journal && files.inodes.size() == static_cast<std::size_t>(files.names.size())
            ? &files.inodes
            : nullptr;
    // Renamed in the folder that was listed, whatever the path leads to.
    const FolderBinding binding(mover, AddBackslash(folder), handle);
    const FolderOutcome outcome =
        RenameFiles(files.names, AddBackslash(folder), request.options, run.increment, target,
                    context, inodes, run.planner ? run.planner->Folder(i) : TakePlanned());
    done.failures += outcome.failures;
    done.stopped = outcome.stopped;
    return done;
}

// The record of one moved file, made ahead when it took its wanted name.
void Record(RunJournal& journal, const FileOutcome& file) {
    if (!file.prepared.isEmpty() && file.finalPath == file.wantedPath) {
        journal.RecordMade(file.prepared);
    } else {
        journal.Record(file.oldPath, file.finalPath, file.listedInode);
    }
}

bool Changed(const FileOutcome& file) {
    return file.ok && file.finalPath != file.oldPath;
}

// Renames in several folders at once: the tree's folders in chunks of a few
// hundred files, each chunk on one thread with a mover of its own (its
// folders are its alone), told in the folders' order.
void RenameSideBySide(Run& run, int threads, UserHost& host, EngineEvents& events,
                      EngineResult& result) {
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
        RecordedEvents events;
        qsizetype listed = 0;
        qsizetype changed = 0;
        int failures = 0;
        int renamed = 0;
    };
    ChunksInOrder<Chunk>::Run(
        static_cast<qsizetype>(firsts.size()) - 1, threads,
        [&](qsizetype c, Chunk& chunk) {
            chunk.listed = chunk.changed = 0;
            chunk.failures = chunk.renamed = 0;
            IndexedDiskFileMover mover;
            RenameContext context{mover, host, run.request.texts};
            context.keepFiles = false;
            context.naming = run.request.naming;
            context.failureQuestion = run.request.failureQuestion;
            context.onFile = [&chunk](const FileOutcome& file) {
                if (Changed(file)) ++chunk.changed;
                chunk.events.File(file);
            };
            const auto first = firsts[static_cast<std::size_t>(c)];
            const auto last = firsts[static_cast<std::size_t>(c) + 1];
            for (qsizetype i = first; i < last; ++i) {
                const FolderDone done = RenameFolder(run, i, mover, context, chunk.events);
                chunk.listed += done.listed;
                chunk.failures += done.failures;
                if (done.renamed) ++chunk.renamed;
            }
        },
        [&](Chunk& chunk) {
            chunk.events.TellAndClear(events);
            result.listed += chunk.listed;
            result.changed += chunk.changed;
            result.failures += chunk.failures;
            result.foldersRenamed += chunk.renamed;
        });
}

}  // namespace

EngineResult RunEngine(const EngineRequest& request, UserHost& frontHost, EngineEvents& events,
                       RunJournal* journal, FileMover* givenMover) {
    EngineResult result;
    EngineHost host(frontHost, journal, request.cancel);
    Run run{request, IncrementValue(request.options.incrementText), FilePattern(request.pattern),
            QStringList{request.start}};
    run.journal = journal;

    if (request.options.subfolders) {
        FolderWalk walk;
        if (request.walkList != nullptr) {
            walk = GetAllDirs(request.start, *request.walkList, {request.hiddenFolders});
        } else {
            // The walk lists each folder's files as it reads the folder, and
            // keeps the folders it found open where it can: each is then
            // renamed in without being read or opened again.
            CancellableFolderList list(request.cancel);
            list.SetIncludeHidden(request.hiddenFolders);
            list.SetFilePattern(run.pattern);
            walk = GetAllDirs(request.start, list,
                              {request.hiddenFolders, true, SideBySideThreadCount()});
        }
        if (!walk.ok) {
            result.walkFailed = true;
            result.walkError = walk.error;
            result.stopped = host.Cancelled();
            return result;
        }
        run.folders = std::move(walk.folders);
        run.walked = std::move(walk.ids);
        if (walk.files.size() == run.folders.size()) run.walkedFiles = std::move(walk.files);
        if (walk.handles.size() == run.folders.size()) run.walkedHandles = std::move(walk.handles);
    }

    std::unique_ptr<FolderSimulation> simulation;
    std::unique_ptr<IndexedDiskFileMover> disk;
    FileMover* mover = givenMover;
    if (mover == nullptr && request.apply) {
        disk = std::make_unique<IndexedDiskFileMover>();
        mover = disk.get();
    } else if (mover == nullptr) {
        simulation = std::make_unique<FolderSimulation>();
        mover = &simulation->Mover();
        run.simulation = simulation.get();
    }
    const bool listedByWalk =
        run.folders.size() > 1 && run.walkedFiles.size() == run.folders.size();

    // Renames in different folders do not wait for each other in the kernel
    // (those in one folder do): a tree of many folders goes faster on several
    // threads. Only where every file moves within its listed folder, on the
    // engine's own disk movers, and without a journal: a journaled run keeps
    // a single file in flight, the one a kill can leave unrecorded.
    if (disk && request.outputRoot.isEmpty() && journal == nullptr && listedByWalk &&
        request.sideBySide) {
        RenameSideBySide(run, SideBySideThreadCount(), host, events, result);
        result.stopped = host.StopRequested();
        return result;
    }

    // A tree's folders, listed by the walk, are planned on a thread of their
    // own ahead of the moves, folder after folder; a single folder plans its
    // own when it is large. A mirror's folders are made as the run reaches
    // them, so a run with one plans folder by folder.
    std::optional<RunPlanner> planner;
    if (request.apply && request.outputRoot.isEmpty() && listedByWalk && !request.naming.nameFor) {
        QList<FolderToPlan> toPlan;
        toPlan.reserve(run.folders.size());
        for (qsizetype i = 0; i < run.folders.size(); ++i) {
            const FolderListing& listing = run.walkedFiles.at(i);
            // The run binds the walk's handle of the folder when it has one.
            const bool kept = i < run.walkedHandles.size() && run.walkedHandles.at(i).IsOpen();
            const bool inodes =
                journal && listing.inodes.size() == static_cast<std::size_t>(listing.names.size());
            toPlan.append({listing.names, AddBackslash(run.folders.at(i)),
                           inodes ? listing.inodes : std::vector<quint64>(),
                           kept ? run.walkedHandles.at(i).Fd() : -1});
        }
        RunPlanner::PrepareFor records;
        if (journal) records = [](const QString& folder) { return RunJournal::MakerOf(folder); };
        planner.emplace(std::move(toPlan), request.options, run.increment, *mover,
                        std::move(records));
        run.planner = &*planner;
    }

    RenameContext context{*mover, host, request.texts};
    context.keepFiles = false;
    context.naming = request.naming;
    context.failureQuestion = request.failureQuestion;
    context.onFile = [&](const FileOutcome& file) {
        if (Changed(file)) ++result.changed;
        events.File(file);
        if (journal && file.ok) Record(*journal, file);
    };
    // A stop ends the run after the file in hand: the loop asks after each
    // file, and here after each folder. A cancelled plan makes no row.
    for (qsizetype i = 0; i < run.folders.size() && !host.Cancelled(); ++i) {
        const FolderDone done = RenameFolder(run, i, *mover, context, events);
        result.listed += done.listed;
        result.failures += done.failures;
        if (done.renamed) ++result.foldersRenamed;
        if (host.StopRequested() || (done.stopped && request.noEndsRun)) {
            result.stopped = true;
            break;
        }
    }
    result.stopped = result.stopped || host.StopRequested();
    return result;
}

}  // namespace quillon
