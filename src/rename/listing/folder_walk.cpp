#include "rename/listing/folder_walk.h"

#include <QList>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "platform/descriptor_limit.h"
#include "platform/path_separator.h"
#include "rename/containers/chunks_in_order.h"
#include "textutil/path_functions.h"

namespace quillon {
namespace {

FolderWalk Failed(const QString& error, const QString& folder = {}) {
    FolderWalk walk;
    walk.error = error;
    walk.failedFolder = folder;
    return walk;
}

FolderWalk Unreadable(const QString& folder, const QString& why) {
    return Failed(QStringLiteral("cannot read folder %1: %2").arg(folder, why), folder);
}

QString ErrorText(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

QString LastPart(const QString& path) {
    return path.mid(path.lastIndexOf(PathSeparator()) + 1);
}

// Descriptors left to the rest of the program (the journal, its output, the
// libraries) when the walk keeps folders open.
constexpr long kReservedDescriptors = 256;

struct Found {
    QString path;
    FolderId id;
    FolderHandle handle;  // kept open, when the walk keeps handles
};

// One folder of a level as read: its listed files and the subfolders found
// from it (opened while descriptors are to spare), or why the walk fails.
struct ReadResult {
    std::optional<FolderWalk> failure;
    std::optional<FolderListing> files;
    QList<Found> below;
};

// What the readers of a level share.
struct LevelReading {
    bool includeHidden = false;
    // Descriptors the walk may still keep; taken as subfolders are opened,
    // given back for one found twice.
    std::atomic<long> spare{0};
    // The start folder's own handle, for the first level.
    FolderHandle* startHandle = nullptr;
};

ReadResult Read(FolderList& folderList, const Found& folder, LevelReading& reading) {
    ReadResult result;
    int code = 0;
    // Pointing the list at a folder reads it; it is not read again.
    const bool read = folder.handle.IsOpen() ? folderList.SetFolder(folder.handle)
                                             : folderList.SetPath(folder.path);
    if (!read) {
        result.failure = Unreadable(folder.path, folderList.Error());
        return result;
    }
    result.files = folderList.TakeFiles();
    // Without kept handles, one descriptor at a time: a wide tree must not
    // use up the process's descriptors. The path must still lead to the
    // folder found from its parent; the list's own descriptor is the folder
    // it read.
    FolderHandle handle = folderList.ReadFolder();
    if (reading.startHandle && !handle.IsOpen()) handle = std::exchange(*reading.startHandle, {});
    if (!handle.IsOpen()) handle = FolderHandle::Open(folder.path, &code);
    if (!handle.IsOpen()) {
        result.failure = Unreadable(folder.path, ErrorText(code));
        return result;
    }
    if (handle.Id() != folder.id) {
        result.failure = Failed(
            QStringLiteral("folder %1 was replaced during the walk").arg(folder.path), folder.path);
        return result;
    }
    for (int i = 0; i < folderList.SubfolderCount(); ++i) {
        const QString subfolder = folderList.Subfolder(i);
        const QString name = LastPart(subfolder);
        if (name.startsWith(QLatin1Char('.')) && !reading.includeHidden) continue;
        if (reading.spare.fetch_sub(1, std::memory_order_relaxed) > 0) {
            FolderHandle below = handle.OpenBelow(name, subfolder, &code);
            if (!below.IsOpen()) {
                result.failure = Unreadable(subfolder, ErrorText(code));
                return result;
            }
            const FolderId id = below.Id();
            result.below.append({subfolder, id, std::move(below)});
            continue;
        }
        reading.spare.fetch_add(1, std::memory_order_relaxed);
        const std::optional<FolderId> below = handle.IdBelow(name, &code);
        if (!below) {
            result.failure = Unreadable(subfolder, ErrorText(code));
            return result;
        }
        result.below.append({subfolder, *below, {}});
    }
    return result;
}

// A level of this many folders or more is read on several threads.
constexpr qsizetype kSideBySideFrom = 64;
constexpr qsizetype kChunkFolders = 16;

}  // namespace

FolderWalk GetAllDirs(const QString& path, FolderList& folderList, const WalkOptions& options) {
    const QString start = AddBackslash(path);
    int code = 0;
    FolderHandle startHandle = FolderHandle::Open(start, &code);
    if (!startHandle.IsOpen()) return Unreadable(start, ErrorText(code));

    std::set<std::pair<dev_t, ino_t>> visited{{startHandle.Id().device, startHandle.Id().inode}};
    QList<QList<Found>> levels;
    QList<FolderListing> files;
    LevelReading reading;
    reading.includeHidden = options.hiddenFolders || IsInHiddenFolder(path);
    long spare = options.keepHandles ? DescriptorLimit() - kReservedDescriptors : 0;
    const bool keepStart = spare-- > 0;
    reading.spare = spare;
    levels.append(
        QList<Found>{{start, startHandle.Id(), keepStart ? startHandle : FolderHandle()}});
    for (int level = 1;; ++level) {
        if (level + 1 > kWalkLevelCapacity) {
            return Failed(QStringLiteral("the folder tree is more than %1 levels deep")
                              .arg(kWalkLevelCapacity - 2));
        }
        reading.startHandle = level == 1 ? &startHandle : nullptr;
        QList<Found> next;
        std::optional<FolderWalk> failure;
        // In the level's order, whichever thread read the folder: a folder
        // reached twice (a bind mount inside itself) is walked where it was
        // first found.
        auto take = [&](ReadResult& read) {
            if (failure) return;
            if (read.failure) {
                failure = std::move(read.failure);
                return;
            }
            if (read.files) files.append(std::move(*read.files));
            for (Found& below : read.below) {
                if (!visited.insert({below.id.device, below.id.inode}).second) {
                    if (below.handle.IsOpen()) reading.spare.fetch_add(1);
                    continue;
                }
                next.append(std::move(below));
            }
        };
        const QList<Found>& folders = levels.last();
        const bool sideBySide = options.threads > 1 && folders.size() >= kSideBySideFrom &&
                                folderList.Clone() != nullptr;
        if (!sideBySide) {
            for (const Found& folder : folders) {
                ReadResult read = Read(folderList, folder, reading);
                take(read);
                if (failure) return std::move(*failure);
            }
        } else {
            // Chunks after one that failed are not read; those before it
            // are, so the failure reported is the first in the level's
            // order, as when read on one thread.
            const qsizetype chunks = (folders.size() + kChunkFolders - 1) / kChunkFolders;
            std::atomic<qsizetype> failedChunk{chunks};
            ChunksInOrder<std::vector<ReadResult>>::Run(
                chunks, options.threads,
                [&](qsizetype chunk, std::vector<ReadResult>& reads) {
                    reads.clear();
                    if (chunk > failedChunk.load(std::memory_order_relaxed)) return;
                    const std::unique_ptr<FolderList> list = folderList.Clone();
                    const qsizetype end = std::min(folders.size(), (chunk + 1) * kChunkFolders);
                    for (qsizetype f = chunk * kChunkFolders; f < end; ++f) {
                        reads.push_back(Read(*list, folders.at(f), reading));
                        if (!reads.back().failure) continue;
                        qsizetype failed = failedChunk.load(std::memory_order_relaxed);
                        while (chunk < failed &&
                               !failedChunk.compare_exchange_weak(failed, chunk)) {
                        }
                        return;
                    }
                },
                [&](std::vector<ReadResult>& reads) {
                    for (ReadResult& read : reads) take(read);
                });
            if (failure) return std::move(*failure);
        }
        if (next.isEmpty()) break;
        levels.append(next);
    }
    FolderWalk walk;
    walk.ok = true;
    walk.files = std::move(files);
    for (const QList<Found>& level : levels) {
        for (const Found& folder : level) {
            walk.folders.append(folder.path);
            walk.ids.append(folder.id);
            if (options.keepHandles) walk.handles.append(folder.handle);
        }
    }
    return walk;
}

}  // namespace quillon
