#include "format/page_reader.h"

#include <QByteArray>
#include <algorithm>
#include <vector>

#include "format/utf8_check.h"
#include "platform/codepage.h"
#include "platform/safe_file_read.h"

namespace quillon {
namespace {

constexpr char kStartTag[] = "<title>";
constexpr char kEndTag[] = "</title>";

// Finds a tag in a byte stream, ASCII letters compared without regard to
// case. The tags open with "<", which occurs in them only there, so a
// mismatch can restart at the current byte. "<" is never part of a
// multi-byte character in the code pages in use, so a match in the bytes is
// a match in the text.
class TagMatcher {
  public:
    explicit TagMatcher(const char* tag) : tag_(tag), length_(qstrlen(tag)) {}

    bool Feed(char byte) {
        const char lower = (byte >= 'A' && byte <= 'Z') ? char(byte - 'A' + 'a') : byte;
        if (lower == tag_[matched_]) {
            if (++matched_ == length_) {
                matched_ = 0;
                return true;
            }
            return false;
        }
        matched_ = (lower == tag_[0]) ? 1 : 0;
        return false;
    }

  private:
    const char* tag_;
    qsizetype length_;
    qsizetype matched_ = 0;
};

class FileByteSource : public ByteSource {
  public:
    explicit FileByteSource(PlainFileReader& file) : file_(file) {}
    qint64 Read(char* buffer, qint64 max) override { return file_.Read(buffer, max); }

  private:
    PlainFileReader& file_;
};

QString Decode(const QByteArray& bytes, const Utf8Check& utf8) {
    if (utf8.IsValid() && utf8.HasNonAscii()) return QString::fromUtf8(bytes);
    return FromCodePage(bytes);
}

}  // namespace

QString ReadPageTitlePart(ByteSource& source, const PageReadLimits& limits, PageReadStats* stats) {
    PageReadStats counted;
    std::vector<char> buffer(std::max<qint64>(limits.chunkBytes, 1));
    TagMatcher start(kStartTag);
    TagMatcher end(kEndTag);
    Utf8Check utf8;
    QByteArray kept;
    bool startSeen = false;
    bool capped = false;
    bool endSeen = false;

    auto keep = [&](const char* bytes, qint64 count) {
        const qint64 room = limits.maxTitleBytes - kept.size();
        if (count > room) capped = true;
        kept.append(bytes, std::clamp<qint64>(count, 0, std::max<qint64>(room, 0)));
        counted.largestKept = std::max<qint64>(counted.largestKept, kept.size());
    };

    while (!endSeen) {
        const qint64 count = source.Read(buffer.data(), qint64(buffer.size()));
        if (count < 0) {
            kept.clear();
            break;
        }
        if (count == 0) break;
        counted.bytesRead += count;
        const char* bytes = buffer.data();
        qint64 keepFrom = startSeen ? 0 : -1;
        qint64 consumed = count;
        for (qint64 i = 0; i < count; ++i) {
            if (!startSeen && start.Feed(bytes[i])) {
                startSeen = true;
                keep(kStartTag, qstrlen(kStartTag));
                keepFrom = i + 1;
            }
            if (end.Feed(bytes[i])) {
                endSeen = true;
                consumed = i + 1;
                break;
            }
        }
        utf8.Feed(QByteArrayView(bytes, consumed));
        if (keepFrom >= 0) keep(bytes + keepFrom, consumed - keepFrom);
    }
    if (stats != nullptr) *stats = counted;
    if (!endSeen) return {};
    if (!startSeen) return QString::fromLatin1(kEndTag);
    if (capped) kept.append(kEndTag);
    return Decode(kept, utf8);
}

QString ReadTextFile(const QString& path, const PageReadLimits& limits, PageReadStats* stats) {
    if (path.trimmed().isEmpty()) return {};
    // Pages are plain files: a device could be read forever, and a pipe
    // swapped in for the page after it was listed would block the run. The
    // check is made on the opened file, so no such swap can slip past it.
    PlainFileReader file(path, LinkPolicy::Refuse);
    if (!file.IsOpen()) return {};
    FileByteSource source(file);
    return ReadPageTitlePart(source, limits, stats);
}

}  // namespace quillon
