#include "rename/folder_walk.h"

#include <QList>

#include "textutil/path_functions.h"

namespace quillon {
namespace {

FolderWalk Failed(const QString& error, const QString& folder = {}) {
    FolderWalk walk;
    walk.error = error;
    walk.failedFolder = folder;
    return walk;
}

}  // namespace

FolderWalk GetAllDirs(const QString& path, FolderList& folderList) {
    QList<QStringList> levels;
    levels.append(QStringList{AddBackslash(path)});
    for (int level = 1;; ++level) {
        if (level + 1 > kWalkLevelCapacity) {
            return Failed(QStringLiteral("the folder tree is more than %1 levels deep")
                              .arg(kWalkLevelCapacity - 2));
        }
        QStringList next;
        for (const QString& folder : levels.last()) {
            if (!folderList.SetPath(folder) || !folderList.Refresh()) {
                return Failed(
                    QStringLiteral("cannot read folder %1: %2").arg(folder, folderList.Error()),
                    folder);
            }
            for (int i = 0; i < folderList.SubfolderCount(); ++i) {
                next.append(folderList.Subfolder(i));
            }
        }
        if (next.isEmpty()) break;
        levels.append(next);
    }
    FolderWalk walk;
    walk.ok = true;
    for (const QStringList& level : levels) walk.folders.append(level);
    return walk;
}

}  // namespace quillon
