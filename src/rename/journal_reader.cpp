/*
 * Reads a journal file into its header, its moves and the end and restore records after them, or
 * into a short summary. ReadAll loads the whole file. HeaderOf checks the magic bytes and decodes
 * the first framed record as the header. ReadJournal then walks the records forward until one it
 * cannot take, and reports how far the readable part reaches and whether anything but zeros
 * follows it. ReadJournalSummary maps the file and looks only at a few records at its end, falling
 * back to a full ReadJournal when no Finished record is found there.
 */
#include "rename/journal_reader.h"

#include <QFile>
#include <algorithm>

namespace quillon {
namespace {

using journal::RecordType;

std::optional<QByteArray> ReadAll(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = file.errorString();
        return std::nullopt;
    }
    return file.readAll();
}

// The header, and the offset after it; nothing when this is no journal.
std::optional<journal::Header> HeaderOf(const QByteArray& data, qsizetype* next, QString* error) {
    if (!data.startsWith(QByteArray(journal::kMagic, journal::kMagicSize))) {
        if (error) *error = QStringLiteral("not a Quillon journal");
        return std::nullopt;
    }
    // The first record starts right after the magic bytes; a record of another type there, or one
    // whose payload does not decode, counts as no header at all.
    const std::optional<journal::Framed> first = journal::ReadRecordAt(data, journal::kMagicSize);
    std::optional<journal::Header> header;
    if (first && first->type == RecordType::Header) header = journal::DecodeHeader(first->payload);
    if (!header) {
        if (error) *error = QStringLiteral("the journal has no readable header");
        return std::nullopt;
    }
    *next = first->next;
    return header;
}

}  // namespace

std::optional<JournalContents> ReadJournal(const QString& path, QString* error) {
    const std::optional<QByteArray> data = ReadAll(path, error);
    if (!data) return std::nullopt;
    JournalContents contents;
    qsizetype offset = 0;
    const std::optional<journal::Header> header = HeaderOf(*data, &offset, error);
    if (!header) return std::nullopt;
    contents.header = *header;
    // A run that ended says how many moves it made, in its last record.
    qsizetype lastStart = 0;
    if (const auto last = journal::ReadRecordEndingAt(*data, data->size(), &lastStart);
        last && last->type == RecordType::Finished) {
        if (const auto finished = journal::DecodeFinished(last->payload)) {
            // The reservation is capped at one move per 64 bytes of file, so a large count in the
            // trailer cannot make a small file reserve a huge list; a 6400-byte journal reserves
            // at most 100 entries, whatever the trailer says.
            contents.moves.reserve(static_cast<qsizetype>(
                std::min<quint64>(finished->moves, static_cast<quint64>(data->size() / 64))));
        }
    }
    // The paths are held in one block no larger than the journal: a long
    // run's are read and later given back at once.
    BytesInOneBlock paths(data->size());
    while (const std::optional<journal::Framed> record = journal::ReadRecordAt(*data, offset)) {
        bool understood = false;
        switch (record->type) {
            case RecordType::Move:
                // Nothing after the end of a run is a move of that run.
                if (contents.finished || contents.restored) break;
                // The decoded paths are placed in `paths`, not in allocations of their own.
                if (auto move = journal::DecodeMove(record->payload, &paths)) {
                    contents.moves.append(std::move(*move));
                    understood = true;
                }
                break;
            case RecordType::Finished:
                if (auto finished = journal::DecodeFinished(record->payload)) {
                    contents.finished = finished;
                    understood = true;
                }
                break;
            case RecordType::Restored:
                if (auto restored = journal::DecodeRestored(record->payload)) {
                    contents.restored = restored;
                    understood = true;
                }
                break;
            case RecordType::Header:
                break;
        }
        // The walk stops at the first record that is not taken: an undecodable payload, a second
        // header, or a move after a Finished or Restored record. `offset` is then left at that
        // record's start.
        if (!understood) break;
        offset = record->next;
    }
    // The length in bytes up to the end of the last record taken.
    contents.validLength = offset;
    // An unused tail is zeros; anything else there is a record cut short.
    for (qsizetype i = offset; i < data->size(); ++i) {
        if (data->at(i) != '\0') {
            contents.tornTail = true;
            break;
        }
    }
    return contents;
}

std::optional<JournalSummary> ReadJournalSummary(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const qint64 size = file.size();
    // Reads the start and the end only; a journal of a finished run holds
    // its count in its trailer.
    uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
    if (mapped == nullptr) return std::nullopt;
    // The bytes are not copied: `data` is usable only while `file` keeps the mapping, which lasts
    // until the end of this function.
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped),
                                                    static_cast<qsizetype>(size));
    JournalSummary summary;
    summary.path = path;
    qsizetype offset = 0;
    const std::optional<journal::Header> header = HeaderOf(data, &offset, nullptr);
    if (!header) return std::nullopt;
    summary.header = *header;

    qsizetype end = data.size();
    // Up to three records are read backwards from the end. Each Restored record moves `end` back
    // to its own start, so a Finished record behind up to two of them is still found. Any other
    // type, or a Finished record that does not decode, stops the search.
    for (int i = 0; i < 3; ++i) {
        qsizetype start = 0;
        const std::optional<journal::Framed> record =
            journal::ReadRecordEndingAt(data, end, &start);
        // A record starting before `offset` would overlap the header, so it cannot be a trailer.
        if (!record || start < offset) break;
        if (record->type == RecordType::Restored) {
            summary.restored = true;
        } else if (record->type == RecordType::Finished) {
            if (const auto finished = journal::DecodeFinished(record->payload)) {
                summary.finished = true;
                summary.moves = finished->moves;
                summary.afterInterruption = finished->afterInterruption;
                return summary;
            }
            break;
        } else {
            break;
        }
        end = start;
    }
    // No usable trailer was found, so the file is read again in full and the moves are counted one
    // by one.
    const std::optional<JournalContents> contents = ReadJournal(path);
    if (!contents) return std::nullopt;
    summary.moves = static_cast<quint64>(contents->moves.size());
    summary.finished = contents->finished.has_value();
    summary.afterInterruption = summary.finished && contents->finished->afterInterruption;
    summary.restored = contents->restored.has_value();
    return summary;
}

}  // namespace quillon
