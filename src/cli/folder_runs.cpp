#include "cli/folder_runs.h"

#include <cstring>
#include <utility>
#include <vector>

#include "rename/engine/cd_output.h"
#include "rename/containers/chunks_in_order.h"
#include "textutil/path_functions.h"

namespace quillon::cli {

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
        // and go into the index after the sort: the sort's memory is given
        // back first, and the index lays the names out in the order the run
        // asks for them.
        files = ListMatchingFilesPacked(handle, run.pattern, true);
        if (files.error.isEmpty()) {
            run.simulation->Names().Hold(folder, files.names, files.otherNames);
        }
        files.otherNames = QStringList();
    } else {
        files = ListMatchingFilesPacked(handle, run.pattern, false, run.journal != nullptr);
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

int SideBySideThreads(bool onDisk, const QString& outputRoot, const RunJournal* journal,
                      qsizetype folders, qsizetype walkedListings) {
    if (!onDisk || !outputRoot.isEmpty() || journal != nullptr || folders < 2 ||
        walkedListings != folders) {
        return 1;
    }
    return SideBySideThreadCount();
}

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
            context.onFile = [&chunk](const FileOutcome& file) {
                chunk.lines.File(file);
                if (file.ok && file.finalPath != file.oldPath) ++chunk.done.changed;
            };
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
            total.changed += chunk.done.changed;
            total.failed = total.failed || chunk.done.failed;
        });
    return total;
}

}  // namespace quillon::cli
