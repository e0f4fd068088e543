#pragma once

#include <QString>
#include <QStringList>

#include "rename/folder_list.h"

namespace quillon {

// The walk keeps 22 levels (the start folder is level 1): trees that reach at
// most 20 levels below the start folder are walked completely.
inline constexpr int kWalkLevelCapacity = 22;

struct FolderWalk {
    bool ok = false;
    // Breadth-first: the start folder (with a trailing separator), then its
    // subfolders in the list's order, then the next level grouped by parent.
    // Empty when the walk failed.
    QStringList folders;
    QString error;         // why the walk failed
    QString failedFolder;  // the folder that could not be read, if any
};

// Walks the tree below `path` through `folderList`, which is left pointing at
// the last folder read. A folder that cannot be read, or a tree deeper than
// the level capacity, fails the whole walk before anything is returned. The
// caller puts the result into its collection or list box (and empties that
// first when it should).
FolderWalk GetAllDirs(const QString& path, FolderList& folderList);

}  // namespace quillon
