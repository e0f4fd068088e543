#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>


namespace quillon::journal {

// A journal file is the magic bytes, then records. Each record is framed as
//
//   u32 n | u8 type | n bytes of payload | u32 crc32(type, payload) | u32 n
//
// (little-endian), so a record cut short or half-written is told apart from
// a whole one, and the last records can be found from the end of the file.
inline constexpr char kMagic[] = "QUILLONJ1\n";
inline constexpr int kMagicSize = sizeof(kMagic) - 1;
inline constexpr int kFrameSize = 13;  // length, type, checksum, length again

enum class RecordType : std::uint8_t {
    Header = 1,    // once, first: when, where, what
    Move = 2,      // one file that was moved
    Finished = 3,  // the run ended (normally, or settled after an interruption)
    Restored = 4,  // the names were restored; never applied again
};

// What a run was, written once at its start.
struct Header {
    qint64 timeMs = 0;  // milliseconds since the epoch, UTC
    QByteArray startFolder;
    QString operation;  // "rename" or "format N"
    QString options;    // the options as the user would read them
};

// One moved file. Paths are the native bytes, full paths.
struct Move {
    QByteArray oldPath;
    QByteArray newPath;
    quint64 device = 0;
    quint64 inode = 0;
    // A read-only medium kept its original: newPath is a copy of a file of
    // sourceSize bytes.
    bool copy = false;
    quint64 sourceSize = 0;
};

struct Finished {
    quint64 moves = 0;
    bool afterInterruption = false;  // the user kept the names of a run that did not end
};

struct Restored {
    qint64 timeMs = 0;
};

quint32 Crc32(const char* data, qsizetype size, quint32 crc = 0);

// A whole framed record.
QByteArray EncodeHeader(const Header& header);
void EncodeMove(const Move& move, QByteArray* out);  // appends
QByteArray EncodeFinished(const Finished& finished);
QByteArray EncodeRestored(const Restored& restored);

// One record read from `data` at `offset`: its type and payload, and the
// offset after it; nothing when the bytes there are not a whole, intact record.
// The payload is a view of `data`, valid while it is.
struct Framed {
    RecordType type;
    QByteArrayView payload;
    qsizetype next = 0;
};
std::optional<Framed> ReadRecordAt(const QByteArray& data, qsizetype offset);
// The same but for the checksum, for a reader that checks many records'
// checksums apart: the record is intact when ChecksumHolds too.
std::optional<Framed> ReadFrameAt(const QByteArray& data, qsizetype offset);
bool ChecksumHolds(const Framed& record);
// The record that ends exactly at `end`, found through its trailing length.
std::optional<Framed> ReadRecordEndingAt(const QByteArray& data, qsizetype end, qsizetype* start);

std::optional<Header> DecodeHeader(QByteArrayView payload);
// `paths`, when given, holds the move's two paths.
std::optional<Move> DecodeMove(QByteArrayView payload);
std::optional<Finished> DecodeFinished(QByteArrayView payload);
std::optional<Restored> DecodeRestored(QByteArrayView payload);

}  // namespace quillon::journal
