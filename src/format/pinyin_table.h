#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace quillon {

// The readings of a pinyin table text, indexed once. A character's reading
// comes from its first occurrence: the characters after it up to the line
// end (CR or LF), within the ten characters that begin there (a character,
// at most seven letters, CR and LF).
class PinyinTable {
  public:
    PinyinTable() = default;
    explicit PinyinTable(const QString& tableText);

    // The reading of `c`, or nullopt when the table does not hold it. The
    // view lives as long as the table.
    std::optional<QStringView> Reading(QChar c) const;

  private:
    // For every 16-bit character: where its reading starts in `readings_`
    // (shifted left by 4) and its length (low 4 bits); 0 when not held.
    std::vector<quint32> slots_;
    QString readings_;
};

// Reads the whole table file as text; nullopt when it cannot be opened or read.
using TableFileReader = std::function<std::optional<QString>(const QString& path)>;

// Keeps the indexed table of one file between calls, and reads the file
// again only when its size or its modification time changed, so that converting
// thousands of names reads the table once.
class PinyinTableCache {
  public:
    // `read` defaults to ReadPinyinTable.
    explicit PinyinTableCache(TableFileReader read = {});

    // The table of the file at `path`, or nullptr when it cannot be read.
    // The pointer stays valid until the next call.
    const PinyinTable* Load(const QString& path);

  private:
    struct Stamp {
        QString path;
        qint64 size = -1;
        qint64 modifiedNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    static std::optional<Stamp> StampOf(const QString& path);

    TableFileReader read_;
    std::optional<Stamp> stamp_;
    PinyinTable table_;
};

}  // namespace quillon
