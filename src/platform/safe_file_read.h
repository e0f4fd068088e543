#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace quillon {

// Reading files whose names anyone may have pointed at something else: a
// pipe, a device, a huge file. The file is opened first, without ever
// waiting for a writer, and what was opened is then checked; only plain
// files are read.

// Why a file was not read.
enum class FileReadFailure {
    None,
    Missing,       // nothing of that name (or a folder on its path is missing)
    NotPlainFile,  // a folder, pipe, device, socket (or a link, where refused)
    TooLarge,      // larger than the reader's limit
    Unreadable,    // no permission, or a read error
};

// Settings and language files are a few kilobytes; this is far beyond any
// real one.
inline constexpr qint64 kProfileSizeLimit = 16 * 1024 * 1024;

// Whether a symbolic link in the last place of the path is followed (the
// file it points to must then be a plain file) or refused.
enum class LinkPolicy { Follow, Refuse };

// What the file is, by its path alone, without opening it: None for a plain
// file of at most maxBytes. Links are followed.
FileReadFailure ExaminePlainFile(const QString& path, qint64 maxBytes);

// A plain file opened for reading. Move-only; closes on destruction.
class PlainFileReader {
  public:
    PlainFileReader(const QString& path, LinkPolicy links);
    ~PlainFileReader();
    PlainFileReader(PlainFileReader&& other) noexcept;
    PlainFileReader& operator=(PlainFileReader&& other) noexcept;
    PlainFileReader(const PlainFileReader&) = delete;
    PlainFileReader& operator=(const PlainFileReader&) = delete;

    bool IsOpen() const { return failure_ == FileReadFailure::None; }
    FileReadFailure Failure() const { return failure_; }
    // The size when it was opened.
    qint64 Size() const { return size_; }

    // Up to `max` bytes: the count read, 0 at the end, -1 on a read error.
    qint64 Read(char* buffer, qint64 max);

  private:
    void Close();

    int fd_ = -1;
    FileReadFailure failure_ = FileReadFailure::Missing;
    qint64 size_ = 0;
};

struct PlainFileBytes {
    QByteArray bytes;
    FileReadFailure failure = FileReadFailure::None;
    bool Ok() const { return failure == FileReadFailure::None; }
};

// The whole file, when it is a plain file of at most maxBytes (also when it
// grew beyond that while being read); no bytes otherwise.
PlainFileBytes ReadPlainFile(const QString& path, qint64 maxBytes,
                             LinkPolicy links = LinkPolicy::Follow);

}  // namespace quillon
