/*
 * Encodes and decodes the framed records of a rename journal. Encoders write little-endian
 * integers and length-prefixed byte strings into a payload and frame it with Frame; move records
 * are framed in place in the caller's buffer instead. Decoders read the same fields in the same
 * order through Fields and refuse a payload that runs short or has bytes left over. Readers check
 * a frame's shape with ReadFrameAt and its checksum with ChecksumHolds, or both with ReadRecordAt;
 * ReadRecordEndingAt finds a record backwards from its trailing length.
 */
#include "rename/journal/journal_format.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace quillon::journal {
namespace {

// A length above 64 MiB, read from damaged bytes, is taken as no record rather than trusted.
constexpr quint32 kMaxPayload = 64 * 1024 * 1024;

void PutU8(QByteArray* out, quint8 value) {
    out->append(static_cast<char>(value));
}

void PutU32(QByteArray* out, quint32 value) {
    char bytes[4];
    // Least significant byte first: 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(value >> (8 * i));
    out->append(bytes, 4);
}

void PutU64(QByteArray* out, quint64 value) {
    char bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>(value >> (8 * i));
    out->append(bytes, 8);
}

void PutBytes(QByteArray* out, const QByteArray& bytes) {
    // A u32 length, then the bytes; an empty array is written as four zero bytes.
    PutU32(out, static_cast<quint32>(bytes.size()));
    out->append(bytes);
}

quint32 GetU32(const char* p) {
    quint32 value = 0;
    for (int i = 0; i < 4; ++i) value |= quint32(static_cast<unsigned char>(p[i])) << (8 * i);
    return value;
}

// Reads fields of a payload in order; any read past its end spoils it.
class Fields {
  public:
    explicit Fields(QByteArrayView payload) : data_(payload) {}

    quint8 U8() {
        if (!Need(1)) return 0;
        return static_cast<quint8>(data_[pos_++]);
    }
    quint64 U64() {
        if (!Need(8)) return 0;
        quint64 value = 0;
        for (int i = 0; i < 8; ++i)
            value |= quint64(static_cast<unsigned char>(data_[pos_ + i])) << (8 * i);
        pos_ += 8;
        return value;
    }
    QByteArray Bytes() {
        if (!Need(4)) return {};
        const quint32 size = GetU32(data_.data() + pos_);
        pos_ += 4;
        if (!Need(size)) return {};
        const QByteArrayView bytes = data_.sliced(pos_, size);
        pos_ += size;
        return bytes.toByteArray();
    }
    // Every field read, nothing left over.
    bool Whole() const { return ok_ && pos_ == data_.size(); }

  private:
    // Comparing what is left with count keeps pos_ + count from overflowing. Once a read falls
    // short, every later read yields zero or empty, so decoders read all their fields and check
    // Whole once at the end.
    bool Need(qsizetype count) {
        if (!ok_ || data_.size() - pos_ < count) ok_ = false;
        return ok_;
    }

    QByteArrayView data_;
    qsizetype pos_ = 0;
    bool ok_ = true;
};

// Lays out 13 + n bytes for an n-byte payload: a payload of 8 bytes takes 21.
void Frame(RecordType type, const QByteArray& payload, QByteArray* out) {
    const auto size = static_cast<quint32>(payload.size());
    PutU32(out, size);
    const qsizetype checked = out->size();
    PutU8(out, static_cast<quint8>(type));
    out->append(payload);
    // checked marks the type byte, so the checksum covers the type and the payload, n + 1 bytes.
    PutU32(out, Crc32(out->constData() + checked, payload.size() + 1));
    PutU32(out, size);
}

// Relies on the record types being numbered without gaps from Header to Restored.
bool KnownType(quint8 type) {
    return type >= static_cast<quint8>(RecordType::Header) &&
           type <= static_cast<quint8>(RecordType::Restored);
}

}  // namespace

quint32 Crc32(const char* data, qsizetype size, quint32 crc) {
    // zlib's CRC-32 (the polynomial of gzip and PNG), many bytes per step.
    while (size > 0) {
        // Chunks of at most 2^30 bytes fit zlib's uInt length; the CRC is carried from chunk to
        // chunk, so a given start value continues an earlier checksum.
        const auto chunk = static_cast<uInt>(std::min<qsizetype>(size, 1 << 30));
        crc = static_cast<quint32>(::crc32(crc, reinterpret_cast<const Bytef*>(data), chunk));
        data += chunk;
        size -= chunk;
    }
    return crc;
}

QByteArray EncodeHeader(const Header& header) {
    QByteArray payload;
    PutU64(&payload, static_cast<quint64>(header.timeMs));
    PutBytes(&payload, header.startFolder);
    PutBytes(&payload, header.operation.toUtf8());
    PutBytes(&payload, header.options.toUtf8());
    QByteArray out;
    Frame(RecordType::Header, payload, &out);
    return out;
}

// The payload size follows from the fields: paths of 10 and 12 bytes give 4+10+4+12+8+8+1+8 = 55,
// so the frame takes 68 bytes.
void EncodeMove(const Move& move, QByteArray* out) {
    // Framed in place, one record per renamed file: the payload is not
    // gathered in an array of its own first. The same bytes as Frame lays out.
    const auto size =
        static_cast<quint32>(4 + move.oldPath.size() + 4 + move.newPath.size() + 8 + 8 + 1 + 8);
    // One reservation for the whole frame; checked is taken from out's current size, so records
    // already in out stay outside this checksum.
    out->reserve(out->size() + kFrameSize + size);
    PutU32(out, size);
    const qsizetype checked = out->size();
    PutU8(out, static_cast<quint8>(RecordType::Move));
    PutBytes(out, move.oldPath);
    PutBytes(out, move.newPath);
    PutU64(out, move.device);
    PutU64(out, move.inode);
    PutU8(out, move.copy ? 1 : 0);
    PutU64(out, move.sourceSize);
    PutU32(out, Crc32(out->constData() + checked, qsizetype(size) + 1));
    PutU32(out, size);
}

QByteArray EncodeFinished(const Finished& finished) {
    QByteArray payload;
    PutU64(&payload, finished.moves);
    PutU8(&payload, finished.afterInterruption ? 1 : 0);
    QByteArray out;
    Frame(RecordType::Finished, payload, &out);
    return out;
}

QByteArray EncodeRestored(const Restored& restored) {
    QByteArray payload;
    PutU64(&payload, static_cast<quint64>(restored.timeMs));
    QByteArray out;
    Frame(RecordType::Restored, payload, &out);
    return out;
}

std::optional<Framed> ReadFrameAt(const QByteArray& data, qsizetype offset) {
    // From p: length at 0, type at 4, payload at 5, checksum at 5 + n, and the length again at 9 +
    // n.
    if (offset < 0 || data.size() - offset < kFrameSize) return std::nullopt;
    const char* p = data.constData() + offset;
    const quint32 size = GetU32(p);
    // Comparing the bytes left with the frame size keeps offset arithmetic inside the array.
    if (size > kMaxPayload || data.size() - offset < kFrameSize + qsizetype(size))
        return std::nullopt;
    const auto type = static_cast<quint8>(p[4]);
    if (!KnownType(type)) return std::nullopt;
    // Lengths that disagree mark a record cut short or overwritten.
    if (GetU32(p + 9 + size) != size) return std::nullopt;
    return Framed{static_cast<RecordType>(type), QByteArrayView(p + 5, size),
                  offset + kFrameSize + qsizetype(size)};
}

bool ChecksumHolds(const Framed& record) {
    // The checksum covers the type, just before the payload, and the payload;
    // it follows them.
    const char* typeAt = record.payload.data() - 1;
    const qsizetype size = record.payload.size();
    return GetU32(typeAt + 1 + size) == Crc32(typeAt, size + 1);
}

std::optional<Framed> ReadRecordAt(const QByteArray& data, qsizetype offset) {
    std::optional<Framed> record = ReadFrameAt(data, offset);
    if (!record || !ChecksumHolds(*record)) return std::nullopt;
    return record;
}

std::optional<Framed> ReadRecordEndingAt(const QByteArray& data, qsizetype end, qsizetype* start) {
    if (end > data.size() || end < kMagicSize + kFrameSize) return std::nullopt;
    const quint32 size = GetU32(data.constData() + end - 4);
    // Found from the trailing length: end 100 and n = 8 give a start of 79.
    const qsizetype begin = end - kFrameSize - qsizetype(size);
    if (size > kMaxPayload || begin < kMagicSize) return std::nullopt;
    std::optional<Framed> record = ReadRecordAt(data, begin);
    // next equals end only when the leading length agrees with the trailing one used to find the
    // start.
    if (!record || record->next != end) return std::nullopt;
    if (start) *start = begin;
    return record;
}

std::optional<Header> DecodeHeader(QByteArrayView payload) {
    Fields fields(payload);
    Header header;
    header.timeMs = static_cast<qint64>(fields.U64());
    header.startFolder = fields.Bytes();
    header.operation = QString::fromUtf8(fields.Bytes());
    header.options = QString::fromUtf8(fields.Bytes());
    if (!fields.Whole()) return std::nullopt;
    return header;
}

std::optional<Move> DecodeMove(QByteArrayView payload) {
    Fields fields(payload);
    Move move;
    move.oldPath = fields.Bytes();
    move.newPath = fields.Bytes();
    move.device = fields.U64();
    move.inode = fields.U64();
    // Any non-zero byte reads as true.
    move.copy = fields.U8() != 0;
    move.sourceSize = fields.U64();
    // A move with an empty path is refused as well.
    if (!fields.Whole() || move.oldPath.isEmpty() || move.newPath.isEmpty()) return std::nullopt;
    return move;
}

std::optional<Finished> DecodeFinished(QByteArrayView payload) {
    Fields fields(payload);
    Finished finished;
    finished.moves = fields.U64();
    finished.afterInterruption = fields.U8() != 0;
    if (!fields.Whole()) return std::nullopt;
    return finished;
}

std::optional<Restored> DecodeRestored(QByteArrayView payload) {
    Fields fields(payload);
    Restored restored;
    restored.timeMs = static_cast<qint64>(fields.U64());
    if (!fields.Whole()) return std::nullopt;
    return restored;
}

}  // namespace quillon::journal
