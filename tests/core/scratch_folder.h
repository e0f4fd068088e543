#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace quillon::testing {

// A real temporary folder with byte-exact file helpers.
class ScratchFolder {
  public:
    ScratchFolder() { EXPECT_TRUE(dir_.isValid()); }

    QString Path() const { return dir_.path(); }
    QString PathOf(const QString& name) const { return dir_.filePath(name); }

    QString Write(const QString& name, const QByteArray& bytes) const {
        const QString path = PathOf(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        EXPECT_EQ(file.write(bytes), bytes.size());
        return path;
    }

    QString MakeFolder(const QString& name) const {
        EXPECT_TRUE(QDir(dir_.path()).mkpath(name));
        return PathOf(name);
    }

    static QByteArray Read(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return QByteArray("<unreadable>");
        return file.readAll();
    }

    // Every entry of the folder, hidden ones included.
    QStringList Entries() const {
        return QDir(dir_.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }

  private:
    QTemporaryDir dir_;
};

}  // namespace quillon::testing
