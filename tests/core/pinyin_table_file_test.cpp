/*
 * Loads the delivered pinyin table once per test and checks it three ways: the form of every line,
 * the fixed opening lines with chosen readings, and coverage of every Chinese character in GBK's
 * two-byte codes. SetUp requires the file to end in CRLF plus three zero bytes, strips those
 * bytes, and decodes the rest as GB18030, failing on any bad byte. It then splits the text into
 * lines. first_ keeps, for each character, only the reading of its first line, and every test
 * looks readings up there.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include "format/pinyin_name.h"
#include "platform/codepage.h"

namespace quillon {
namespace {

// Chinese characters GBK encodes for which no Mandarin reading is on record;
// the table leaves them out.
const QString kNoReadingOnRecord = QStringLiteral("﨎﨏﨓﨔﨡﨣﨤﨧﨨﨩");

class DeliveredTableFile : public ::testing::Test {
  protected:
    void SetUp() override {
        QFile file(PinyinTablePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << PinyinTablePath().toStdString();
        bytes_ = file.readAll();
        // chopped(3) below removes exactly these three zero bytes, so the decoded text must end in
        // the CRLF.
        ASSERT_TRUE(bytes_.endsWith(QByteArray("\r\n") + QByteArray(3, '\0')));
        QStringDecoder gbk("GB18030", QStringDecoder::Flag::Stateless);
        text_ = gbk.decode(bytes_.chopped(3));
        ASSERT_FALSE(gbk.hasError());
        lines_ = text_.split(QStringLiteral("\r\n"));
        // Because the text ends in CRLF, split leaves one empty last piece; asserting it confirms
        // that nothing follows the last line break.
        ASSERT_TRUE(lines_.last().isEmpty());
        lines_.removeLast();
        for (const QString& line : std::as_const(lines_)) {
            // A character that appears again keeps its first reading here; later lines for it
            // never overwrite that entry.
            if (!first_.contains(line[0])) first_.insert(line[0], line.mid(1));
        }
    }

    QByteArray bytes_;
    QString text_;
    QStringList lines_;
    // Character to reading, taken from the first line that starts with that character.
    QHash<QChar, QString> first_;
};

TEST_F(DeliveredTableFile, EveryLineIsAGbkCharacterAndAToneLessReading) {
    const QRegularExpression reading(QStringLiteral("^[a-z]{1,7}$"));
    for (const QString& line : std::as_const(lines_)) {
        ASSERT_GE(line.size(), 2) << line.toStdString();
        // Encoding the one character back to GB18030 must take two bytes. A one-byte ASCII
        // character or a four-byte GB18030 character fails here.
        EXPECT_EQ(ToNamedCodePage(line.left(1), "GB18030").size(), 2) << line.toStdString();
        EXPECT_TRUE(reading.match(line.mid(1)).hasMatch()) << line.toStdString();
        // A later line for a character already seen, with a different reading, fails here; an
        // identical repeated line still passes.
        EXPECT_EQ(first_.value(line[0]), line.mid(1)) << "a second reading: " << line.toStdString();
    }
}

TEST_F(DeliveredTableFile, OpensWithItsFixedLinesAndHoldsTheTellingRows) {
    ASSERT_GE(lines_.size(), 4);
    EXPECT_EQ(lines_.mid(0, 4), (QStringList{QStringLiteral("啊a"), QStringLiteral("阿a"),
                                             QStringLiteral("呵he"), QStringLiteral("吖a")}));
    const std::pair<char16_t, const char*> telling[] = {
        {u'行', "hang"},
        {u'长', "zhang"},
        {u'重', "zhong"},
        {u'乐', "le"},
        {u'了', "le"},
        {u'兝', "gongfen"},
        {u'绿', "lv"},
        {u'略', "lve"},
        // Several readings: the one a name means, not a particle's.
        {u'地', "di"},
        {u'似', "si"},
        {u'的', "de"},
        {u'著', "zhu"}};
    for (const auto& [c, expected] : telling) {
        // The value comes from first_, so a wanted reading on a later line than another reading of
        // the same character fails.
        EXPECT_EQ(first_.value(QChar(c)).toStdString(), expected);
    }
}

// Every two-byte GBK code that holds a Chinese character has its line. The
// codes FE50 to FEA0, which GBK leaves to vendors and GB18030 later filled,
// are not GBK's.
TEST_F(DeliveredTableFile, CoversEveryChineseCharacterOfGbk) {
    QString missing;
    int chinese = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            // Trail 0x7F is not a valid trail byte, and the loop bound already leaves out 0xFF.
            if (trail == 0x7F || (lead == 0xFE && trail >= 0x50)) continue;
            const char code[] = {char(lead), char(trail)};
            QStringDecoder gbk("GB18030", QStringDecoder::Flag::Stateless);
            const QString c = gbk.decode(QByteArrayView(code, 2));
            // Codes that fail to decode, decode to more than one UTF-16 unit, or are not Han
            // letters are skipped and not counted.
            if (gbk.hasError() || c.size() != 1 || c[0].script() != QChar::Script_Han ||
                c[0].category() != QChar::Letter_Other) {
                continue;
            }
            ++chinese;
            if (!first_.contains(c[0]) && !kNoReadingOnRecord.contains(c[0])) missing += c;
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.toStdString();
    // A floor on the count, so a decoder that rejected most codes could not pass with an empty
    // missing list.
    EXPECT_GE(chinese, 20902);
    // The contiguous range is checked on its own, independent of the decoder's filtering above.
    for (char16_t c = 0x4E00; c <= 0x9FA5; ++c) {
        EXPECT_TRUE(first_.contains(QChar(c))) << std::hex << int(c);
    }
}

}  // namespace
}  // namespace quillon
