/*
 * Walks a folder tree breadth-first, one level at a time, through a folder list. Each folder is
 * known by device and inode: one seen before is skipped, and a folder whose path no longer leads
 * to the identity its parent saw fails the walk. When handles are kept, subfolders are opened
 * below their parent's handle while a descriptor budget lasts; past it only identities are taken,
 * and folders are reopened by path one at a time. Any unreadable folder or too deep a tree fails
 * the whole walk.
 */
#include "rename/folder_walk.h"

#include <QList>
#include <cstring>
#include <optional>
#include <set>
#include <utility>

#include "platform/descriptor_limit.h"
#include "platform/path_separator.h"
#include "textutil/path_functions.h"

namespace quillon {
namespace {

// ok stays false and the lists stay empty; folder is left empty for the depth failure, which
// belongs to no one folder.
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
    // lastIndexOf gives -1 when there is no separator, so the whole path comes back: "/a/b" gives
    // "b", and "b" gives "b".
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

}  // namespace

FolderWalk GetAllDirs(const QString& path, FolderList& folderList, const WalkOptions& options) {
    const QString start = AddBackslash(path);
    int code = 0;
    FolderHandle startHandle = FolderHandle::Open(start, &code);
    if (!startHandle.IsOpen()) return Unreadable(start, ErrorText(code));
    const bool includeHidden = options.hiddenFolders || IsInHiddenFolder(path);

    // Seeded with the start folder, so a subfolder that leads back to it is not walked again.
    std::set<std::pair<dev_t, ino_t>> visited{{startHandle.Id().device, startHandle.Id().inode}};
    QList<QList<Found>> levels;
    QList<FolderListing> files;
    // Descriptors free for kept handles: with a limit of 1024, that is 768. Zero without
    // keepHandles, so every subfolder then goes by identity only.
    long spare = options.keepHandles ? DescriptorLimit() - kReservedDescriptors : 0;
    // The start folder takes the first spare descriptor; the comparison sees spare before it is
    // decremented.
    const bool keepStart = spare-- > 0;
    levels.append(
        QList<Found>{{start, startHandle.Id(), keepStart ? startHandle : FolderHandle()}});
    for (int level = 1;; ++level) {
        // The check comes before level `level`'s folders are read: at 22 the walk fails even if
        // that level has no subfolders, so the deepest level walked is 21, which is 20 below the
        // start.
        if (level + 1 > kWalkLevelCapacity) {
            return Failed(QStringLiteral("the folder tree is more than %1 levels deep")
                              .arg(kWalkLevelCapacity - 2));
        }
        QList<Found> next;
        for (const Found& folder : levels.last()) {
            // Pointing the list at a folder reads it; it is not read again.
            const bool read = folder.handle.IsOpen() ? folderList.SetFolder(folder.handle)
                                                     : folderList.SetPath(folder.path);
            if (!read) return Unreadable(folder.path, folderList.Error());
            if (std::optional<FolderListing> listed = folderList.TakeFiles())
                files.append(std::move(*listed));
            // Without kept handles, one descriptor at a time: a wide tree must
            // not use up the process's descriptors. The path must still lead
            // to the folder found from its parent; the list's own descriptor
            // is the folder it read.
            FolderHandle handle = folderList.ReadFolder();
            // The start folder's own handle is used once; exchange leaves startHandle empty.
            if (level == 1 && !handle.IsOpen()) handle = std::exchange(startHandle, {});
            if (!handle.IsOpen()) handle = FolderHandle::Open(folder.path, &code);
            if (!handle.IsOpen()) return Unreadable(folder.path, ErrorText(code));
            if (handle.Id() != folder.id) {
                return Failed(
                    QStringLiteral("folder %1 was replaced during the walk").arg(folder.path),
                    folder.path);
            }
            for (int i = 0; i < folderList.SubfolderCount(); ++i) {
                const QString subfolder = folderList.Subfolder(i);
                const QString name = LastPart(subfolder);
                if (name.startsWith(QLatin1Char('.')) && !includeHidden) continue;
                if (spare > 0) {
                    // Looked up below the handle whose identity was just checked, rather than by
                    // the subfolder's path.
                    FolderHandle below = handle.OpenBelow(name, subfolder, &code);
                    if (!below.IsOpen()) return Unreadable(subfolder, ErrorText(code));
                    const FolderId id = below.Id();
                    // A folder already seen (another path to it) is dropped without using up a
                    // descriptor.
                    if (!visited.insert({id.device, id.inode}).second) continue;
                    --spare;
                    next.append({subfolder, id, std::move(below)});
                    continue;
                }
                // Past the budget only the identity is taken; the folder is reopened by path at
                // its own level and checked against this identity.
                const std::optional<FolderId> below = handle.IdBelow(name, &code);
                if (!below) return Unreadable(subfolder, ErrorText(code));
                if (!visited.insert({below->device, below->inode}).second) continue;
                next.append({subfolder, *below, {}});
            }
        }
        if (next.isEmpty()) break;
        levels.append(next);
    }
    FolderWalk walk;
    walk.ok = true;
    walk.files = std::move(files);
    // Flattened level by level, so folders, ids and handles line up by index; folders found past
    // the budget carry empty handles.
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
