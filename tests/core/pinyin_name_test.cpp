/*
 * Tests turning a Chinese name head into pinyin letters. It covers GetPinyinName with the table
 * shipped beside the binary, FinishPinyinName's cut to fifteen characters and lowering,
 * IsDoubleByteChar, ReadWholeFile, and PinyinNamer with small tables written to a temporary
 * folder. Each PinyinName fixture forces the system code page to GB18030 in SetUp and clears it in
 * TearDown, so results do not follow the machine's locale. A ScriptedUser records every message
 * shown, so tests can check that a missing table is reported and a found table stays silent.
 */
#include "format/pinyin_name.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/run_fake_host.h"
#include "platform/codepage.h"

namespace quillon {
namespace {

using testing::ScriptedUser;

class PinyinName : public ::testing::Test {
  protected:
    void SetUp() override { SetSystemCodePageForTesting(QStringLiteral("GB18030")); }
    // Clears the forced code page after each test, so it cannot leak into the next.
    void TearDown() override { SetSystemCodePageForTesting({}); }
};

struct PinyinCase {
    const char* label;
    const char* head;
    const char* expected;
};

class DeliveredTable : public PinyinName, public ::testing::WithParamInterface<PinyinCase> {};

// The table delivered next to the program (the build copies it next to the
// test binary, as it does next to the program).
TEST_P(DeliveredTable, ConvertsTheHead) {
    const PinyinCase& c = GetParam();
    ScriptedUser host;
    const std::optional<QString> result = GetPinyinName(QString::fromUtf8(c.head), &host);
    // An empty optional means the table could not be used; the failure output names the path where
    // it was expected.
    ASSERT_TRUE(result.has_value()) << "table missing at " << PinyinTablePath().toStdString();
    EXPECT_EQ(result->toStdString(), c.expected);
    EXPECT_TRUE(host.asked.isEmpty());
}

// The rows show the rules. The result is cut at fifteen characters and ASCII is lowered. Hyphen,
// underscore, space and brackets are dropped, while a full-width comma and a single dash are kept.
// The first table line for a character wins, and ü is written as v.
const PinyinCase kPinyinCases[] = {
    {"TwoCharacters", "中国", "zhongguo"},
    {"CutAtFifteen", "中华人民共和国", "zhonghuarenming"},
    {"HyphenUnderscoreDroppedThenCut", "报告-最终_版", "baogaozuizhongb"},
    {"AsciiLowerCased", "ABC中文", "abczhongwen"},
    {"SpaceAndBracketsDropped", "第1章 (上)", "di1zhangshang"},
    {"FirstLineWins_Hang", "银行", "yinhang"},
    {"FirstLineWins_Zhang", "长江", "zhangjiang"},
    {"TellingRows", "重乐了", "zhonglele"},
    {"EarthNotTheParticle", "地图", "ditu"},
    {"SimilarNotTheSpokenShi", "相似", "xiangsi"},
    {"ParticleFirstAndForemost", "我的", "wode"},
    {"FullWidthCommaKept", "你好，世界", "nihao，shijie"},
    {"FullWidthBracketsAndDoubleDash", "（草稿）——第二版", "caogaodierban"},
    {"SingleDashKept", "一—二", "yi—er"},
    {"UmlautIsV", "绿女略", "lvnvlve"},
    {"SevenLetterReading", "兝", "gongfen"},
    {"Empty", "", ""},
    {"OnlyDroppedCharacters", "-_-", ""},
};

INSTANTIATE_TEST_SUITE_P(Examples, DeliveredTable, ::testing::ValuesIn(kPinyinCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(FinishPinyinName, CutsOnlyTheTextBeforeALateDot) {
    // The dot comes late, so fifteen letters are kept before it and the suffix is lowered:
    // "abcdefghijklmno.txt".
    EXPECT_EQ(FinishPinyinName(QStringLiteral("abcdefghijklmnopq.TXT")),
              QStringLiteral("abcdefghijklmno.txt"));
    // Here the dot is the fifteenth character, so nothing is cut even though the whole name is
    // longer than fifteen.
    EXPECT_EQ(FinishPinyinName(QStringLiteral("abcdefghijklmn.txtxxxxxxxxxx")),
              QStringLiteral("abcdefghijklmn.txtxxxxxxxxxx"));
    // With no dot, the name is simply cut to its first fifteen characters.
    EXPECT_EQ(FinishPinyinName(QStringLiteral("abcdefghijklmnopqrstu")),
              QStringLiteral("abcdefghijklmno"));
    // "İ" lowers to "i" and a combining dot: two characters, both counted.
    EXPECT_EQ(FinishPinyinName(QStringLiteral("abcdefghijklmn\u0130x.TXT")),
              QStringLiteral("abcdefghijklmni.txt"));
}

// A character outside the Basic Multilingual Plane (a surrogate pair) counts
// as one and is kept or cut whole.
TEST(FinishPinyinName, CutsOnWholeCharacters) {
    const QString pair = QStringLiteral("𠀀");
    // Fifteen counts code points. A pair in fifteenth place stays; one in sixteenth place is
    // dropped whole and never split into a lone surrogate.
    const struct {
        const char* label;
        QString joined;
        QString expected;
    } rows[] = {
        {"PairIsTheFifteenth", "abcdefghijklmn" + pair, "abcdefghijklmn" + pair},
        {"PairIsTheFifteenthThenMore", "abcdefghijklmn" + pair + "xyz", "abcdefghijklmn" + pair},
        {"PairIsTheFifteenthBeforeADot", "abcdefghijklmn" + pair + ".TXT",
         "abcdefghijklmn" + pair + ".txt"},
        {"PairIsTheSixteenthBeforeADot", "abcdefghijklmno" + pair + ".TXT", "abcdefghijklmno.txt"},
        {"OnlyPairs", pair.repeated(20), pair.repeated(15)},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(FinishPinyinName(row.joined), row.expected) << row.label;
    }
}

// The table is GBK, and so is the test that picks the characters to look up:
// under a Traditional Chinese locale a simplified name converts all the same.
TEST_F(PinyinName, ConvertsAlikeUnderEveryLocale) {
    for (const char* codePage : {"GB18030", "Big5", "UTF-8"}) {
        SetSystemCodePageForTesting(QString::fromLatin1(codePage));
        EXPECT_EQ(GetPinyinName(QStringLiteral("银行")), QStringLiteral("yinhang")) << codePage;
        // IsDoubleByteChar must also answer the same under each code page.
        EXPECT_TRUE(IsDoubleByteChar(QChar(u'银'))) << codePage;
    }
}

// Double-byte means the character encodes to exactly two bytes in the forced GB18030 page. CJK and
// full-width forms do; ASCII does not, and neither do ß or a lone surrogate.
TEST_F(PinyinName, DoubleByteMeansTwoBytesInTheCodePage) {
    EXPECT_TRUE(IsDoubleByteChar(QChar(u'中')));
    EXPECT_TRUE(IsDoubleByteChar(QChar(u'，')));
    EXPECT_TRUE(IsDoubleByteChar(QChar(u'Ａ')));
    EXPECT_FALSE(IsDoubleByteChar(QChar(u'A')));
    EXPECT_FALSE(IsDoubleByteChar(QChar(u'-')));
    EXPECT_FALSE(IsDoubleByteChar(QChar(u'ß')));    // not in GBK
    EXPECT_FALSE(IsDoubleByteChar(QChar(0xD83D)));  // half of a surrogate pair
}

TEST_F(PinyinName, ReadWholeFileDecodesOrFails) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("text.dat"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes are written in GB18030, and ReadWholeFile must decode them back to the same text.
    file.write(ToNamedCodePage(QStringLiteral("汉字"), "GB18030"));
    file.close();
    EXPECT_EQ(ReadWholeFile(path), QStringLiteral("汉字"));
    // A blank path gives an empty string, while a missing file gives no value at all, so the two
    // cases stay apart.
    EXPECT_EQ(ReadWholeFile(QStringLiteral("  ")), QString());
    EXPECT_FALSE(ReadWholeFile(folder.filePath(QStringLiteral("absent.dat"))));
}

// A small table file in a temporary folder.
class TableFile : public PinyinName {
  protected:
    void SetUp() override {
        PinyinName::SetUp();
        ASSERT_TRUE(folder_.isValid());
        path_ = folder_.filePath(QStringLiteral("VuDadoz.dat"));
    }

    void Write(const QString& lines) {
        QFile file(path_);
        // Truncate makes each Write replace the whole file, which later tests rely on to change
        // its size.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(ToNamedCodePage(lines, "GB18030") + QByteArray(3, '\0'));
    }

    QTemporaryDir folder_;
    QString path_;
};

TEST_F(TableFile, MissingTableIsReportedForEveryName) {
    PinyinNamer namer(path_);
    ScriptedUser host;
    // With no table, every call fails and shows the message again; nothing about the failure is
    // remembered.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(namer.Convert(QStringLiteral("中文"), &host));
    ASSERT_EQ(host.asked.size(), 3);
    EXPECT_EQ(host.asked[0].title, QStringLiteral("云笺工坊"));
    EXPECT_EQ(host.asked[0].text, QStringLiteral("找不到“") + path_ +
                                      QStringLiteral("”\r\n程序需要这个文件的支持才可以\r\n"
                                                     "实现“汉字名转为拼音名。”"));
    EXPECT_EQ(host.asked[0].buttons, Buttons::Ok);
    EXPECT_EQ(host.asked[0].icon, Icon::Information);
}

TEST_F(TableFile, UnreadableTableLeavesTheTextAsItWas) {
    Write(QStringLiteral("中zhong\r\n"));
    // This reader returns no value, as if the file could not be read. Convert then gives the text
    // back unchanged and shows no message, unlike the missing-file case.
    PinyinNamer namer(path_, [](const QString&) { return std::optional<QString>(); });
    ScriptedUser host;
    EXPECT_EQ(namer.Convert(QStringLiteral("中 A-B"), &host), QStringLiteral("中 A-B"));
    EXPECT_TRUE(host.asked.isEmpty());
}

TEST_F(TableFile, FirstLineOfACharacterWins) {
    Write(QStringLiteral("行xing\r\n行hang\r\n长chang\r\n"));
    PinyinNamer namer(path_);
    // "行" is listed twice, and the first line's "xing" is used.
    EXPECT_EQ(namer.Convert(QStringLiteral("行长"), nullptr), QStringLiteral("xingchang"));
}

TEST_F(TableFile, ReadingsStopAtAnyLineEndAndAtTheWindow) {
    Write(QStringLiteral("中zhong\n国guo\n兝gongfenxyz\r\n"));
    PinyinNamer namer(path_);
    EXPECT_EQ(namer.Convert(QStringLiteral("中国"), nullptr), QStringLiteral("zhongguo"));
    // Lines end at a bare "\n" as well as at "\r\n". A longer reading is cut to nine letters, so
    // "gongfenxyz" gives "gongfenxy".
    EXPECT_EQ(namer.Convert(QStringLiteral("兝"), nullptr), QStringLiteral("gongfenxy"));
}

TEST_F(TableFile, IsReadOnceAndAgainWhenItChanges) {
    Write(QStringLiteral("中zhong\r\n"));
    int reads = 0;
    PinyinNamer namer(path_, [&reads](const QString& path) {
        ++reads;
        return ReadPinyinTable(path);
    });
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(namer.Convert(QStringLiteral("中"), nullptr), QStringLiteral("zhong"));
    }
    // The reader ran once for a hundred calls, because the table is kept while the file's stamp
    // stays the same.
    EXPECT_EQ(reads, 1);

    Write(QStringLiteral("中zhongx\r\n"));  // another size, so another stamp
    EXPECT_EQ(namer.Convert(QStringLiteral("中"), nullptr), QStringLiteral("zhongx"));
    // The new size gave a new stamp, so the namer read the file again.
    EXPECT_EQ(reads, 2);

    // Existence is asked at every call, whatever was read before.
    ASSERT_TRUE(QFile::remove(path_));
    ScriptedUser host;
    // Once the file is removed, the next call fails and shows the message, even though a table is
    // still held.
    EXPECT_FALSE(namer.Convert(QStringLiteral("中"), &host));
    EXPECT_EQ(host.asked.size(), 1);
}

}  // namespace
}  // namespace quillon
