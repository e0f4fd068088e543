#include "format/pinyin_table.h"

#include <QFile>
#include <chrono>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "format/pinyin_name.h"

namespace quillon {
namespace {

// A character, up to seven letters, CR and LF.
constexpr qsizetype kLookupWindow = 10;

}  // namespace

// One slot per 16-bit character: a lookup is an index, and names of any
// length cost nothing but their characters.
PinyinTable::PinyinTable(const QString& tableText) : slots_(0x10000, 0) {
    const QStringView text(tableText);
    // Slot 0 means "not held", so the readings start one character in.
    readings_ = QStringLiteral(" ");
    std::vector<bool> seen(0x10000, false);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (seen[c]) continue;
        seen[c] = true;
        // Up to the line end; a table saved with bare LF or CR line ends,
        // or with a reading too long for the window, still gives letters
        // only.
        QStringView reading = text.mid(i + 1, kLookupWindow - 1);
        for (qsizetype k = 0; k < reading.size(); ++k) {
            if (reading[k] == QLatin1Char('\r') || reading[k] == QLatin1Char('\n')) {
                reading = reading.left(k);
                break;
            }
        }
        slots_[c] = (quint32(readings_.size()) << 4) | quint32(reading.size());
        readings_ += reading;
    }
}

std::optional<QStringView> PinyinTable::Reading(QChar c) const {
    if (slots_.empty()) return std::nullopt;
    const quint32 slot = slots_[c.unicode()];
    if (slot == 0) return std::nullopt;
    return QStringView(readings_).mid(slot >> 4, slot & 0xF);
}

PinyinTableCache::PinyinTableCache(TableFileReader read) : read_(std::move(read)) {
    if (!read_) read_ = ReadPinyinTable;
}

// One stat, in nanoseconds and without time-zone conversions: this runs once
// for every name converted.
std::optional<PinyinTableCache::Stamp> PinyinTableCache::StampOf(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
    return Stamp{path, static_cast<qint64>(info.st_size),
                 static_cast<qint64>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
#else
    const std::filesystem::path native(path.toStdWString());
    std::error_code error;
    const auto size = std::filesystem::file_size(native, error);
    if (error) return std::nullopt;
    const auto modified = std::filesystem::last_write_time(native, error);
    if (error) return std::nullopt;
    return Stamp{path, static_cast<qint64>(size),
                 static_cast<qint64>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                         modified.time_since_epoch())
                                         .count())};
#endif
}

const PinyinTable* PinyinTableCache::Load(const QString& path) {
    const std::optional<Stamp> stamp = StampOf(path);
    if (stamp && stamp_ && *stamp == *stamp_) return &table_;

    stamp_.reset();
    table_ = PinyinTable();
    const std::optional<QString> text = read_(path);
    if (!text) return nullptr;
    table_ = PinyinTable(*text);
    stamp_ = stamp;
    return &table_;
}

}  // namespace quillon
