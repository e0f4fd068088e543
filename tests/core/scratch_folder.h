#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include "temp_tree.h"

namespace quillon::testing {

// The temporary tree, addressed by full paths: each helper answers the path
// it made, and Read takes a full path.
class ScratchFolder : public TempTree {
  public:
    QString PathOf(const QString& name) const { return Path(name); }

    QString Write(const QString& name, const QByteArray& bytes) const {
        TempTree::Write(name, bytes);
        return PathOf(name);
    }

    QString MakeFolder(const QString& name) const {
        TempTree::MakeFolder(name);
        return PathOf(name);
    }

    static QByteArray Read(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return QByteArray("<unreadable>");
        return file.readAll();
    }

    // Every entry of the folder, hidden ones included.
    QStringList Entries() const { return Names(); }
};

}  // namespace quillon::testing
