/*
 * Checks that GetHtmlTitle and its helpers take a page's title out of an HTML file and turn it
 * into text fit for a file name. A table of pages is converted to the system code page that SetUp
 * installs, written to a temporary folder and read back through GetHtmlTitle. Further tests cover
 * UTF-8 detection, missing paths, case mapping and the cleanup helpers on their own. GeneratedPage
 * feeds ReadPageTitlePart made-up streams of up to 100 MiB, so the reader's limits and statistics
 * can be checked without holding such pages in memory. Child processes with a time and a memory
 * limit check that pipes, devices, links and a racing rename do not block or exhaust the reader.
 */
#include "format/html_title.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>

#include "bounded_child.h"
#include "format/file_name_cleanup.h"
#include "format/page_reader.h"
#include "platform/codepage.h"

namespace quillon {
namespace {

// One row of the title table; label also becomes the gtest name of the row, so it must stay a
// valid test name.
struct TitleCase {
    const char* label;
    const char* page;  // UTF-8 here; written to disk as GB18030 unless noted
    const char* title;
};

// The rows fix the rules. The start tag must be exactly "<title>" in any case, so attributes or a
// space give no title. Inner tags lose only their angle brackets. CR, LF and tab vanish without a
// space in their place. Illegal file-name characters and quotes go, but entities stay. Outer
// blanks are trimmed after that removal, so "?  Spaced  ?" ends as "Spaced". An end tag before any
// start tag gives no title, and only the first end tag counts.
const TitleCase kTitleCases[] = {
    {"Plain", "<html><head><TITLE>Annual Report 2003</TITLE></head>", "Annual Report 2003"},
    {"MixedCaseTags", "<Title>Mixed</tItLe>", "Mixed"},
    {"InnerTagsLoseOnlyTheirMarks", "<title>A <b>bold</b> title</title>", "A bboldb title"},
    {"LinesAndLeadingSpaces", "<title>\r\n  My Page\r\n</title>", "My Page"},
    {"LinesJoinWithoutSpace", "<title>One\nTwo\tThree</title>", "OneTwoThree"},
    {"InnerSpacesStay", "<title>a   b</title>", "a   b"},
    {"ColonAndQuestionMark", "<title>What is it: a guide?</title>", "What is it a guide"},
    {"FullWidthQuestionMark", "<title>你好？世界</title>", "你好世界"},
    {"QuotesGoEntitiesStay", "<title>\"Tom &amp; Jerry\"</title>", "Tom &amp; Jerry"},
    {"EveryIllegalCharacter", "<title>a\\b/c:d*e?f<g>h|i</title>", "abcdefghi"},
    {"StartTagWithAttributes", "<title id=\"t\">X</title>", ""},
    {"StartTagWithSpace", "<title >X</title>", ""},
    {"OnlySpaces", "<title>    </title>", ""},
    {"NoTitleTags", "<html><body>Hello</body></html>", ""},
    {"OnlyAnEndTag", "Hello</title>", ""},
    {"EndTagFirst", "</title><title>Late</title>", ""},
    {"FirstEndTagDecides", "<title>One</title><title>Two</title>", "One"},
    {"SpacesAroundAfterCleanUp", "<title>?  Spaced  ?</title>", "Spaced"},
    {"EmptyPage", "", ""},
};

// Every test in this fixture runs with GB18030 as the system code page. TearDown clears it again
// so later suites see the default.
class PageTitle : public ::testing::TestWithParam<TitleCase> {
  protected:
    void SetUp() override {
        SetSystemCodePageForTesting(QStringLiteral("GB18030"));
        ASSERT_TRUE(folder_.isValid());
    }
    void TearDown() override { SetSystemCodePageForTesting({}); }

    // Always writes to the same page.htm and truncates it, so a second call replaces the first
    // page. A failed open is only recorded by EXPECT_TRUE; the path is still returned.
    QString WritePage(const QByteArray& bytes) {
        const QString path = folder_.filePath(QStringLiteral("page.htm"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    QTemporaryDir folder_;
};

TEST_P(PageTitle, IsReadFromThePage) {
    const TitleCase& c = GetParam();
    // The UTF-8 table text is stored in the system code page, GB18030 here, so GetHtmlTitle has to
    // decode it back before the comparison.
    const QString path = WritePage(ToCodePage(QString::fromUtf8(c.page)));
    EXPECT_EQ(GetHtmlTitle(path).toStdString(), c.title);
}

// Names each instantiated test after its row label instead of an index.
INSTANTIATE_TEST_SUITE_P(Pages, PageTitle, ::testing::ValuesIn(kTitleCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PageTitle, Utf8PageIsDecodedAsUtf8) {
    // The literal's bytes are UTF-8 and include an en dash. The title must come back intact
    // although the system code page is GB18030, so a UTF-8 page is recognised as such.
    const QString path = WritePage(QByteArray("<title>年度报告 – 2003</title>"));
    EXPECT_EQ(GetHtmlTitle(path), QStringLiteral("年度报告 – 2003"));
}

TEST_F(PageTitle, OtherPagesUseTheSystemCodePage) {
    // Bytes are encoded explicitly as GB18030, and the test expects the reader to fall back to the
    // system code page to decode them.
    const QString path =
        WritePage(ToNamedCodePage(QStringLiteral("<title>年度报告</title>"), "GB18030"));
    EXPECT_EQ(GetHtmlTitle(path), QStringLiteral("年度报告"));
}

TEST_F(PageTitle, MissingOrBlankPathHasNoTitle) {
    EXPECT_EQ(GetHtmlTitle(folder_.filePath(QStringLiteral("absent.htm"))), QString());
    // A path of only blanks gives an empty string, just as a file that does not exist does.
    EXPECT_EQ(GetHtmlTitle(QStringLiteral("   ")), QString());
}

TEST(ExtractTitleText, CaseMappingsCannotShiftTheCut) {
    // Upper-casing ß gives two letters; the title must still be cut where
    // the tags are.
    EXPECT_EQ(ExtractTitleText(QStringLiteral("ßß<title>Straße</title>")),
              QStringLiteral("Straße"));
}

// Only ASCII blanks are trimmed. The U+3000 ideographic spaces at both ends survive, while the
// inner tab is dropped like the line breaks.
TEST(StripLineBreaks, TrimsOnlySpaces) {
    EXPECT_EQ(StripLineBreaks(QStringLiteral(" \r\n a\tb \r\n ")), QStringLiteral("ab"));
    EXPECT_EQ(StripLineBreaks(QStringLiteral("\u3000x\u3000")), QStringLiteral("\u3000x\u3000"));
}

// A NUL in the middle is dropped just like the slash.
TEST(RemoveIllegalFileChars, RemovesNulToo) {
    EXPECT_EQ(RemoveIllegalFileChars(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b/c")),
              QStringLiteral("abc"));
}

// A page made up on the fly: a head, then filler bytes up to a given size,
// then a tail; counts what is taken from it.
class GeneratedPage : public ByteSource {
  public:
    // fillerBytes counts bytes of the repeated filler pattern, not repetitions of it.
    GeneratedPage(QByteArray head, qint64 fillerBytes, QByteArray tail = {})
        : head_(std::move(head)), filler_(fillerBytes), tail_(std::move(tail)) {}

    // Copies one byte at a time until max is reached or the page ends. It returns 0 once the page
    // is used up, which the reader must treat as end of stream. taken_ adds up everything handed
    // out, so tests can see how far the reader went.
    qint64 Read(char* buffer, qint64 max) override {
        qint64 written = 0;
        while (written < max && position_ < total()) {
            buffer[written++] = At(position_++);
        }
        taken_ += written;
        return written;
    }

    qint64 taken() const { return taken_; }
    // head + filler + tail; the length a full read must reach.
    qint64 total() const { return head_.size() + filler_ + tail_.size(); }

  private:
    char At(qint64 i) const {
        if (i < head_.size()) return head_[i];
        i -= head_.size();
        // 25 is the length of the pattern without its closing NUL, so the filler cycles through
        // it. For example, i = 27 gives index 2, 'r'. The pattern holds "<p>" tags but never a
        // title tag, so the filler can never end a title.
        if (i < filler_) return "lorem ipsum <p>dolor</p>\n"[i % 25];
        // Positions past the filler index into the tail, offset by both the head and the filler
        // lengths.
        return tail_[i - filler_];
    }

    QByteArray head_;
    qint64 filler_;
    QByteArray tail_;
    qint64 position_ = 0;
    qint64 taken_ = 0;
};

// 104,857,600 bytes; large enough that reading it whole into memory would show in the statistics.
constexpr qint64 kHundredMegabytes = 100LL * 1024 * 1024;

// The whole title lies in the first chunk of a 100 MiB page, so the reader must stop there.
TEST(PageReader, StopsAtTheFirstEndTag) {
    GeneratedPage page("<title>Early</title>", kHundredMegabytes);
    const PageReadLimits limits;
    PageReadStats stats;
    EXPECT_EQ(TitleFromPageText(ReadPageTitlePart(page, limits, &stats)), QStringLiteral("Early"));
    // At most one chunk taken proves no second Read was issued after the end tag was seen.
    EXPECT_LE(page.taken(), limits.chunkBytes);
}

// No end tag anywhere. The reader still consumes the whole stream (bytesRead equals total) but
// keeps none of it, so its memory does not grow with the page.
TEST(PageReader, PageWithoutEndTagKeepsNothingOfIt) {
    GeneratedPage page("<html><head><meta charset=\"utf-8\"><p>", kHundredMegabytes);
    const PageReadLimits limits;
    PageReadStats stats;
    EXPECT_EQ(ReadPageTitlePart(page, limits, &stats), QString());
    EXPECT_EQ(stats.bytesRead, page.total());
    EXPECT_EQ(stats.largestKept, 0);
}

// A start tag that is never closed. The reader reads to the end, its buffered title never exceeds
// maxTitleBytes, and the result is empty.
TEST(PageReader, EndlessTitleIsCapped) {
    GeneratedPage page("<title>", kHundredMegabytes);
    const PageReadLimits limits;
    PageReadStats stats;
    EXPECT_EQ(ReadPageTitlePart(page, limits, &stats), QString());
    EXPECT_EQ(stats.bytesRead, page.total());
    EXPECT_LE(stats.largestKept, limits.maxTitleBytes);
}

// A title 100 MiB long, closed only at the very end. The kept part is capped, yet the title stays
// longer than 255, so the cap is not a file-name length. It also begins with the filler, with the
// "<p>" marks already gone.
TEST(PageReader, HugeTitleKeepsItsBeginningAndStaysLongerThanAName) {
    GeneratedPage page("<title>", kHundredMegabytes, "</title>after");
    const PageReadLimits limits;
    PageReadStats stats;
    const QString title = TitleFromPageText(ReadPageTitlePart(page, limits, &stats));
    EXPECT_LE(stats.largestKept, limits.maxTitleBytes);
    EXPECT_GT(title.size(), 255);
    EXPECT_TRUE(title.startsWith(QStringLiteral("lorem ipsum pdolorp")));
}

// "<TiTlE>" has 7 bytes and "</tItLe>" 8. After the 2-byte "xx", chunk sizes 1 to 9 put the chunk
// boundaries at many different offsets inside both tags. The mixed case checks that
// case-insensitive matching also works across a boundary. No stats pointer is passed, so that
// argument may be left out.
TEST(PageReader, TagsSplitAcrossChunksAreFound) {
    for (qint64 chunk = 1; chunk <= 9; ++chunk) {
        GeneratedPage page("xx<TiTlE>Split</tItLe>", 0);
        PageReadLimits limits;
        limits.chunkBytes = chunk;
        EXPECT_EQ(TitleFromPageText(ReadPageTitlePart(page, limits)), QStringLiteral("Split"))
            << "chunk " << chunk;
    }
}

// A real file of 104,857,607 bytes, the 7-byte start tag plus 100 MiB of 'x', is read through
// ReadTextFile with default limits.
TEST(PageReader, HugePageOnDiskIsReadInBoundedMemory) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("huge.htm"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray block(1024 * 1024, 'x');
        file.write("<title>");
        for (qint64 written = 0; written < kHundredMegabytes; written += block.size()) {
            ASSERT_EQ(file.write(block), block.size());
        }
    }
    PageReadStats stats;
    EXPECT_EQ(ReadTextFile(path, {}, &stats), QString());
    // Strictly greater because of the 7 start-tag bytes on top of the 100 MiB.
    EXPECT_GT(stats.bytesRead, kHundredMegabytes);
    EXPECT_LE(stats.largestKept, PageReadLimits().maxTitleBytes);
}

using testing::BoundedChild;
using namespace std::chrono_literals;

// Creates a FIFO that only the owner can read and write; true only when mkfifo succeeds.
bool MakePipe(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Names of pages that lead to something else than a plain file. Each read
// runs in a child with a time and a memory limit, since a pipe would block
// it for ever and a device would be read for ever.
TEST(PageReader, OnlyPlainFilesAreRead) {
    // make builds whatever should stand at the page path and returns false if that setup fails.
    struct Case {
        const char* name;
        std::function<bool(const QString& folder, const QString& page)> make;
    };
    const Case cases[] = {
        {"pipe", [](const QString&, const QString& page) { return MakePipe(page); }},
        {"link to a pipe",
         [](const QString& folder, const QString& page) {
             // Both the pipe and the link to it must be created for the case to count.
             return MakePipe(folder + "/pipe") && QFile::link(folder + "/pipe", page);
         }},
        {"link to /dev/zero",
         [](const QString&, const QString& page) { return QFile::link("/dev/zero", page); }},
        {"link to a page",
         [](const QString& folder, const QString& page) {
             // A link to an ordinary, readable page. The child still has to get no title here, so
             // only the page itself is read, not something a link leads to.
             QFile real(folder + "/real.htm");
             return real.open(QIODevice::WriteOnly) && real.write("<title>Real</title>") > 0 &&
                    QFile::link(folder + "/real.htm", page);
         }},
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString page = folder.filePath(QStringLiteral("page.htm"));
        ASSERT_TRUE(c.make(folder.path(), page)) << c.name;
        // The lambda runs in a child process, and its return value is the exit code that Wait
        // reports.
        BoundedChild reader([&] {
            // A 1 GiB address-space cap makes an endless read of /dev/zero fail in the child
            // instead of filling the machine's memory.
            const rlimit memory{1024 * 1024 * 1024, 1024 * 1024 * 1024};
            setrlimit(RLIMIT_AS, &memory);
            return GetHtmlTitle(page).isEmpty() ? 0 : 1;
        });
        // Every case must end with exit code 0, meaning an empty title, before the 20-second
        // deadline.
        EXPECT_EQ(reader.Wait(BoundedChild::Clock::now() + 20s), 0) << c.name;
    }
}

// The page's name swapped for a pipe between the listing and the read: a
// racer exchanges the two names as fast as it can while the reader reads.
TEST(PageReader, PageSwappedForAPipeIsNeverWaitedOn) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString page = folder.filePath(QStringLiteral("page.htm"));
    const QString pipe = folder.filePath(QStringLiteral("pipe"));
    {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<title>Page</title>");
    }
    // The pipe sits next to the page so that the racer can exchange the two names.
    ASSERT_TRUE(MakePipe(pipe));

    const QByteArray pageName = QFile::encodeName(page);
    const QByteArray pipeName = QFile::encodeName(pipe);
    // renameat2 with RENAME_EXCHANGE swaps both names in one atomic step. At any moment page.htm
    // is therefore either the plain page or the FIFO. The loop ends with 1 only if an exchange
    // fails.
    BoundedChild racer([&] {
        for (;;) {
            if (::renameat2(AT_FDCWD, pageName.constData(), AT_FDCWD, pipeName.constData(),
                            RENAME_EXCHANGE) != 0)
                return 1;
        }
    });
    // Reads for 2 seconds. Any non-empty title other than "Page" fails with 1.
    BoundedChild reader([&] {
        const auto until = BoundedChild::Clock::now() + 2s;
        int titles = 0;
        while (BoundedChild::Clock::now() < until) {
            const QString title = GetHtmlTitle(page);
            if (!title.isEmpty() && title != QLatin1String("Page")) return 1;
            titles += title.isEmpty() ? 0 : 1;
        }
        // Exit code 2 when no read ever found the title. The test therefore also requires the
        // plain page to have been read at least once, not merely that no read blocked.
        return titles > 0 ? 0 : 2;
    });
    // The reader must finish well within 30 seconds. A read left waiting on the FIFO would not
    // return 0 by then.
    EXPECT_EQ(reader.Wait(BoundedChild::Clock::now() + 30s), 0);
}

}  // namespace
}  // namespace quillon
