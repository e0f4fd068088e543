#include "rename/journal/journal_reader.h"

#include <QFile>
#include <algorithm>
#include <atomic>
#include <limits>
#include <thread>

#include "rename/containers/large_memory.h"

namespace quillon {
namespace {

using journal::RecordType;

// A journal of at least this many bytes (some thousands of moves) has its
// checksums checked on a thread of their own, beside the decoding.
constexpr qsizetype kCheckApartFrom = qsizetype{256} << 10;

// A journal's bytes, read at once into memory of their own (in huge pages
// where the system has them: a long run's journal is megabytes).
class JournalBytes {
  public:
    JournalBytes() = default;
    ~JournalBytes() { ReleaseLarge(bytes_, capacity_); }
    JournalBytes(const JournalBytes&) = delete;
    JournalBytes& operator=(const JournalBytes&) = delete;

    bool Read(const QString& path, QString* error) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            if (error) *error = file.errorString();
            return false;
        }
        // What the file holds when it is opened: a journal still written to
        // is read as it stands then.
        capacity_ = static_cast<std::size_t>(std::max<qint64>(file.size(), 0));
        bytes_ = static_cast<char*>(AllocateLarge(capacity_));
        while (size_ < static_cast<qint64>(capacity_)) {
            const qint64 read = file.read(bytes_ + size_, static_cast<qint64>(capacity_) - size_);
            if (read < 0) {
                if (error) *error = file.errorString();
                return false;
            }
            if (read == 0) break;
            size_ += read;
        }
        return true;
    }
    // A view of the bytes, valid while they are held.
    QByteArray View() const {
        return QByteArray::fromRawData(bytes_, static_cast<qsizetype>(size_));
    }

  private:
    char* bytes_ = nullptr;
    std::size_t capacity_ = 0;
    qint64 size_ = 0;
};

// Where the first record from `offset` on whose checksum fails starts;
// kNoneBroken when every whole record's holds.
constexpr qsizetype kNoneBroken = std::numeric_limits<qsizetype>::max();

qsizetype FirstBrokenRecord(const QByteArray& data, qsizetype offset) {
    while (const std::optional<journal::Framed> record = journal::ReadFrameAt(data, offset)) {
        if (!journal::ChecksumHolds(*record)) return offset;
        offset = record->next;
    }
    return kNoneBroken;
}

// How many move records lie between `from` and `to`.
qsizetype MovesBetween(const QByteArray& data, qsizetype from, qsizetype to) {
    qsizetype moves = 0;
    while (from < to) {
        const std::optional<journal::Framed> record = journal::ReadFrameAt(data, from);
        if (!record) break;
        if (record->type == RecordType::Move) ++moves;
        from = record->next;
    }
    return moves;
}

// The header, and the offset after it; nothing when this is no journal.
std::optional<journal::Header> HeaderOf(const QByteArray& data, qsizetype* next, QString* error) {
    if (!data.startsWith(QByteArray(journal::kMagic, journal::kMagicSize))) {
        if (error) *error = QStringLiteral("not a Quillon journal");
        return std::nullopt;
    }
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
    JournalBytes bytes;
    if (!bytes.Read(path, error)) return std::nullopt;
    const QByteArray data = bytes.View();
    JournalContents contents;
    qsizetype offset = 0;
    const std::optional<journal::Header> header = HeaderOf(data, &offset, error);
    if (!header) return std::nullopt;
    contents.header = *header;
    const qsizetype firstRecord = offset;
    // A run that ended says how many moves it made, in its last record.
    qsizetype lastStart = 0;
    if (const auto last = journal::ReadRecordEndingAt(data, data.size(), &lastStart);
        last && last->type == RecordType::Finished) {
        if (const auto finished = journal::DecodeFinished(last->payload)) {
            contents.moves.reserve(static_cast<qsizetype>(
                std::min<quint64>(finished->moves, static_cast<quint64>(data.size() / 64))));
        }
    }

    // A long journal's checksums are checked on a second thread while its
    // records are decoded here; what was decoded from the first record whose
    // checksum fails on is then dropped. Reading ends at the first record
    // that is not whole, not intact or not understood.
    std::atomic<qsizetype> broken{kNoneBroken};
    std::thread checker;
    if (data.size() >= kCheckApartFrom) {
        checker = std::thread([&] { broken.store(FirstBrokenRecord(data, firstRecord)); });
    } else {
        broken.store(FirstBrokenRecord(data, firstRecord));
    }
    qsizetype finishedAt = 0;
    qsizetype restoredAt = 0;
    while (offset < broken.load(std::memory_order_relaxed)) {
        const std::optional<journal::Framed> record = journal::ReadFrameAt(data, offset);
        if (!record) break;
        bool understood = false;
        switch (record->type) {
            case RecordType::Move:
                // Nothing after the end of a run is a move of that run.
                if (contents.finished || contents.restored) break;
                if (auto move = journal::DecodeMove(record->payload)) {
                    contents.moves.append(std::move(*move));
                    understood = true;
                }
                break;
            case RecordType::Finished:
                if (auto finished = journal::DecodeFinished(record->payload)) {
                    contents.finished = finished;
                    finishedAt = offset;
                    understood = true;
                }
                break;
            case RecordType::Restored:
                if (auto restored = journal::DecodeRestored(record->payload)) {
                    contents.restored = restored;
                    restoredAt = offset;
                    understood = true;
                }
                break;
            case RecordType::Header:
                break;
        }
        if (!understood) break;
        offset = record->next;
    }
    if (checker.joinable()) checker.join();
    if (const qsizetype brokenAt = broken.load(); brokenAt < offset) {
        contents.moves.resize(MovesBetween(data, firstRecord, brokenAt));
        if (contents.finished && finishedAt >= brokenAt) contents.finished.reset();
        if (contents.restored && restoredAt >= brokenAt) contents.restored.reset();
        offset = brokenAt;
    }
    contents.validLength = offset;
    // An unused tail is zeros; anything else there is a record cut short.
    for (qsizetype i = offset; i < data.size(); ++i) {
        if (data.at(i) != '\0') {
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
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped),
                                                    static_cast<qsizetype>(size));
    JournalSummary summary;
    summary.path = path;
    qsizetype offset = 0;
    const std::optional<journal::Header> header = HeaderOf(data, &offset, nullptr);
    if (!header) return std::nullopt;
    summary.header = *header;

    qsizetype end = data.size();
    for (int i = 0; i < 3; ++i) {
        qsizetype start = 0;
        const std::optional<journal::Framed> record =
            journal::ReadRecordEndingAt(data, end, &start);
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
    const std::optional<JournalContents> contents = ReadJournal(path);
    if (!contents) return std::nullopt;
    summary.moves = static_cast<quint64>(contents->moves.size());
    summary.finished = contents->finished.has_value();
    summary.afterInterruption = summary.finished && contents->finished->afterInterruption;
    summary.restored = contents->restored.has_value();
    return summary;
}

}  // namespace quillon
