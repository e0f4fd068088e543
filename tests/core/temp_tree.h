#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>

namespace quillon::testing {

// A temporary folder with helpers to fill and read it.
class TempTree {
  public:
    TempTree() : dir_(QDir::tempPath() + QStringLiteral("/quillon-test-XXXXXX")) {
        EXPECT_TRUE(dir_.isValid());
    }

    QString Path(const QString& relative = {}) const {
        return relative.isEmpty() ? dir_.path() : dir_.path() + QLatin1Char('/') + relative;
    }

    // A fixture that cannot be made fails its test at once, instead of
    // leaving the test to pass on a tree that is not what it says.
    void MakeFolder(const QString& relative) const {
        EXPECT_TRUE(QDir().mkpath(Path(relative))) << Path(relative).toStdString();
    }

    void Write(const QString& relative, const QByteArray& content = {}) const {
        QFile file(Path(relative));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << Path(relative).toStdString();
        EXPECT_EQ(file.write(content), content.size()) << Path(relative).toStdString();
        EXPECT_TRUE(file.flush()) << Path(relative).toStdString();
    }

    QByteArray Read(const QString& relative) const {
        QFile file(Path(relative));
        if (!file.open(QIODevice::ReadOnly)) return "<missing>";
        return file.readAll();
    }

    bool Has(const QString& relative) const { return QFileInfo::exists(Path(relative)); }

    // Every entry of a folder, hidden ones included, sorted by bytes.
    QStringList Names(const QString& relative = {}) const {
        QStringList names =
            QDir(Path(relative))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    QTemporaryDir dir_;
};

}  // namespace quillon::testing
