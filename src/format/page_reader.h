#pragma once

#include <QString>
#include <QtGlobal>

namespace quillon {

// Where the bytes of a page come from; the file by default, something
// counted or generated in tests.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Up to `max` bytes into `buffer`: the count read, 0 at the end, -1 on
    // a read error.
    virtual qint64 Read(char* buffer, qint64 max) = 0;
};

struct PageReadLimits {
    qint64 chunkBytes = 64 * 1024;
    // A title is kept up to this many bytes; far past what any file name
    // may hold, so a longer one still fails to rename as it would whole.
    qint64 maxTitleBytes = 1024 * 1024;
};

struct PageReadStats {
    qint64 bytesRead = 0;
    qint64 largestKept = 0;  // the most page bytes held at any time
};

// The part of a page that can hold its title, decoded: from the first
// "<title>" before the first "</title>" through that end tag (only the end
// tag when no start tag comes before it). The title can lie nowhere else, so
// reading stops at the end tag and nothing before the start tag is kept:
// pages of any size are read in bounded memory. Empty when the page has no
// end tag or cannot be read.
//
// The bytes are decoded as UTF-8 when everything read is valid UTF-8 and
// holds characters beyond ASCII, otherwise with the system code page.
QString ReadPageTitlePart(ByteSource& source, const PageReadLimits& limits = {},
                          PageReadStats* stats = nullptr);

// ReadPageTitlePart of the file at `path`; empty when the path is blank or
// the file cannot be opened or read, or is not a plain file (a symbolic
// link, a pipe, a device: never waited on or read).
QString ReadTextFile(const QString& path, const PageReadLimits& limits = {},
                     PageReadStats* stats = nullptr);

}  // namespace quillon
