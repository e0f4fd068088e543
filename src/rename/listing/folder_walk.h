#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "rename/listing/folder_handle.h"
#include "rename/listing/folder_list.h"

namespace quillon {

// The walk keeps 22 levels (the start folder is level 1): trees that reach at
// most 20 levels below the start folder are walked completely.
inline constexpr int kWalkLevelCapacity = 22;

struct WalkOptions {
    // Also walk into hidden folders (names beginning with "."). They are
    // walked anyway when the start folder is, or lies in, such a folder.
    bool hiddenFolders = false;
    // Keep every folder open once found, while the process's descriptors
    // allow (FolderWalk::handles): a run then renames in each folder without
    // opening it again, and in the very folder the walk found and read.
    bool keepHandles = false;
    // Threads that read the folders of a level side by side, each through a
    // copy of the folder list (FolderList::Clone); the result is the same
    // as with one. A list that cannot be copied reads on one thread.
    int threads = 1;
};

struct FolderWalk {
    bool ok = false;
    // Breadth-first: the start folder (with a trailing separator), then its
    // subfolders in the list's order, then the next level grouped by parent.
    // Empty when the walk failed.
    QStringList folders;
    // For each folder, which folder the walk found there; a run checks that
    // a path still leads to it before it renames anything inside.
    QList<FolderId> ids;
    QString error;         // why the walk failed
    QString failedFolder;  // the folder that could not be read, if any
    // For each folder, its matching files, when the folder list listed them
    // as it read the folder (DirectoryFolderList::SetFilePattern): a run
    // takes them from here rather than reading the folder again. Empty
    // otherwise.
    QList<FolderListing> files;
    // With WalkOptions::keepHandles, for each folder the walk's open handle
    // of it, or an empty one where the descriptors ran short (a run opens
    // that folder by its path and compares it with `ids`). Empty otherwise.
    QList<FolderHandle> handles;
};

// Walks the tree below `path` through `folderList`, which is left pointing at
// the last folder it read (copies of it read the others, when the walk reads
// on several threads). Each subfolder is opened (or, when handles are not
// kept, looked at) from its parent's descriptor without following links, and
// a folder reached twice (a bind mount inside itself) is walked once. A folder
// that cannot be read, one that changed during the walk, or a tree deeper
// than the level capacity fails the whole walk before anything is returned.
// The caller puts the result into its collection or list box (and empties
// that first when it should).
FolderWalk GetAllDirs(const QString& path, FolderList& folderList, const WalkOptions& options = {});

}  // namespace quillon
