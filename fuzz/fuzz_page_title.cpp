// The page-title reader: the title must not depend on how the page arrives
// (one byte at a time, ragged short reads, one large chunk), must equal the
// plain reading of the whole page (decode, cut after the first "</title>",
// take what lies between the tags), and the reader may hold no more of the
// page than its title limit and read no further than one chunk past the end
// tag.
//
// Input: settings 0x1F page bytes. Settings byte 0 picks the code page
// (GB18030 or Big5), byte 1 a small title limit or the program's own.

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <vector>

#include "format/html_title.h"
#include "format/page_reader.h"
#include "format/utf8_check.h"
#include "fuzz_support.h"
#include "platform/codepage.h"

namespace {

using quillon::fuzz::Check;

// Hands out the page in reads of the given lengths, in turn; a length of 0
// in the list stands for "as much as asked".
class PieceSource : public quillon::ByteSource {
  public:
    PieceSource(QByteArrayView page, std::vector<qint64> pieces)
        : page_(page), pieces_(std::move(pieces)) {}

    qint64 Read(char* buffer, qint64 max) override {
        qint64 want = max;
        if (!pieces_.empty()) {
            const qint64 piece = pieces_[turn_++ % pieces_.size()];
            if (piece > 0) want = std::min(want, piece);
        }
        const qint64 count = std::min<qint64>(want, page_.size() - at_);
        std::copy_n(page_.data() + at_, count, buffer);
        at_ += count;
        return count;
    }

  private:
    QByteArrayView page_;
    std::vector<qint64> pieces_;
    size_t turn_ = 0;
    qint64 at_ = 0;
};

// Where the first end tag ends in the bytes, ASCII letters in any case; -1
// without one.
qsizetype EndOfEndTag(QByteArrayView page) {
    static const QByteArray tag("</title>");
    for (qsizetype i = 0; i + tag.size() <= page.size(); ++i) {
        if (QByteArrayView(page.data() + i, tag.size()).compare(tag, Qt::CaseInsensitive) == 0)
            return i + tag.size();
    }
    return -1;
}

// The whole-page reading: the bytes up to the first end tag decoded (UTF-8
// when they are valid UTF-8 beyond ASCII, the code page otherwise), then the
// title as the design's whole-text algorithm finds it.
QString ReferenceTitle(QByteArrayView page) {
    const qsizetype end = EndOfEndTag(page);
    if (end < 0) return {};
    const QByteArrayView read = page.first(end);
    quillon::Utf8Check utf8;
    utf8.Feed(read);
    const QString text = utf8.IsValid() && utf8.HasNonAscii() ? QString::fromUtf8(read)
                                                              : quillon::FromCodePage(read);
    return quillon::TitleFromPageText(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quillon;
    const auto fields = fuzz::SplitFields(data, size, 2);
    SetSystemCodePageForTesting((fuzz::ByteOf(fields[0], 0) & 1) ? QStringLiteral("Big5")
                                                                 : QStringLiteral("GB18030"));
    const QByteArrayView page = fields[1];
    PageReadLimits limits;
    if (fuzz::ByteOf(fields[0], 1) & 1) limits.maxTitleBytes = 1 + fuzz::ByteOf(fields[0], 2) % 64;
    const qsizetype endTag = EndOfEndTag(page);

    // Ragged reads made from the page's own bytes, so they vary with it.
    std::vector<qint64> ragged;
    for (qsizetype i = 0; i < std::min<qsizetype>(page.size(), 16); ++i)
        ragged.push_back(uint8_t(page[i]) % 9);

    QString first;
    bool haveFirst = false;
    for (const qint64 chunk :
         {qint64(1), qint64(2), qint64(3), qint64(7), qint64(64), qint64(64 * 1024)}) {
        for (const bool rag : {false, true}) {
            PageReadLimits these = limits;
            these.chunkBytes = chunk;
            PieceSource source(page, rag ? ragged : std::vector<qint64>{});
            PageReadStats stats;
            const QString part = ReadPageTitlePart(source, these, &stats);
            const QString title = TitleFromPageText(part);
            const QString detail =
                QStringLiteral("chunk %1%2: ").arg(chunk).arg(rag ? " ragged" : "") + title +
                QStringLiteral(" / ") + first;
            if (!haveFirst) {
                first = title;
                haveFirst = true;
            }
            Check(title == first, "the title depends on how the page is read", detail);
            Check(stats.largestKept <= these.maxTitleBytes,
                  "the reader held more of the page than its limit", detail);
            if (endTag >= 0) {
                Check(stats.bytesRead < endTag + chunk, "the reader read on past the end tag",
                      detail);
            } else {
                Check(stats.bytesRead == page.size(), "the reader stopped before the end", detail);
            }
        }
    }

    // With the title within the limit, the reader's title is the whole-page one.
    if (endTag >= 0 && endTag <= limits.maxTitleBytes) {
        const QString reference = ReferenceTitle(page);
        Check(first == reference, "the title differs from the whole-page reading",
              first + QStringLiteral(" / ") + reference);
    }
    return 0;
}
