#include "format/pinyin_table.h"

#include <QFileInfo>

#include "format/pinyin_name.h"

namespace quillon {
namespace {

// A character, up to seven letters, CR and LF.
constexpr qsizetype kLookupWindow = 10;

}  // namespace

PinyinTable::PinyinTable(const QString& tableText) {
    const QStringView text(tableText);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (readings_.contains(c)) continue;
        const QStringView window = text.mid(i + 1, kLookupWindow - 1);
        const qsizetype lineEnd = window.indexOf(QLatin1String("\r\n"));
        readings_.insert(c, (lineEnd >= 0 ? window.left(lineEnd) : window).toString());
    }
}

std::optional<QString> PinyinTable::Reading(QChar c) const {
    const auto found = readings_.constFind(c.unicode());
    if (found == readings_.constEnd()) return std::nullopt;
    return *found;
}

PinyinTableCache::PinyinTableCache(TableFileReader read) : read_(std::move(read)) {
    if (!read_) read_ = ReadFileBytes;
}

std::optional<PinyinTableCache::Stamp> PinyinTableCache::StampOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return std::nullopt;
    return Stamp{info.absoluteFilePath(), info.size(), info.lastModified(),
                 info.metadataChangeTime()};
}

const PinyinTable* PinyinTableCache::Load(const QString& path) {
    const std::optional<Stamp> stamp = StampOf(path);
    if (stamp && stamp_ && *stamp == *stamp_) return &table_;

    stamp_.reset();
    table_ = PinyinTable();
    ++reads_;
    const std::optional<QByteArray> bytes = read_(path);
    if (!bytes) return nullptr;
    table_ = PinyinTable(DecodePinyinTable(*bytes));
    stamp_ = stamp;
    return &table_;
}

}  // namespace quillon
