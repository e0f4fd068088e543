#pragma once

#include <QDir>
#include <QDirIterator>
#include <QStringList>

namespace quillon::testing {

// Every file below root (hidden ones too, so a left-over partial copy shows),
// as "relative/path", sorted.
inline QStringList FilesBelow(const QString& root) {
    QStringList found;
    QDirIterator walk(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (walk.hasNext()) found << QDir(root).relativeFilePath(walk.next());
    found.sort();
    return found;
}

}  // namespace quillon::testing
