/*
 * Checks the language samples that ship with the program for three languages: GB2312 and Big5
 * Chinese, and English. It looks at their raw bytes, compares their text with the UTF-8 source
 * files, and reads their entries with a small reader of its own. `ParseEntries` and `Value` make
 * up that reader. `DecodedSample` removes the trailing NULs before decoding, and `StrictDecode`
 * reports whether every byte was valid in the sample's code page. The layout tests run once per
 * sample through `LayoutCase` parameters. The content tests use the GB2312 sample's section and
 * key sequence as the reference that the other two must match.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <utility>
#include <vector>

#include "lang/language_samples.h"
#include "lang/maker_addresses.h"

namespace quillon {
namespace {

// One `key=value` line together with the section header it appeared under. The section is empty
// for lines that come before any header.
struct Entry {
    QString section;
    QString key;
    QString value;
};

// Reads a sample the way a translator sees it: sections, key=value lines,
// comments skipped. Independent of the program's profile reader on purpose.
std::vector<Entry> ParseEntries(const QString& text) {
    // Lines are split only on CR LF, so a bare LF stays inside a line. The empty piece after the
    // final CR LF is skipped as an empty line.
    std::vector<Entry> entries;
    QString section;
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        if (line.startsWith(QLatin1Char(';')) || line.isEmpty()) continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Drops the first and last characters, so "[Font]" gives "Font". This assumes the
            // header line ends with ']'.
            section = line.mid(1, line.size() - 2);
            continue;
        }
        // The split is at the first '='. A line with no '=' yields -1 here, and then `left(-1)`
        // and `mid(0)` both return the whole line.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        entries.push_back({section, line.left(equals), line.mid(equals + 1)});
    }
    return entries;
}

// The first entry that matches wins. A missing entry returns "<missing>", so tests can tell it
// apart from an entry that is present with an empty value.
QString Value(const std::vector<Entry>& entries, const QString& section, const QString& key) {
    for (const Entry& entry : entries) {
        if (entry.section == section && entry.key == key) return entry.value;
    }
    return QStringLiteral("<missing>");
}

// `Stateless` keeps any decoder state from carrying over between calls. The decoded text is
// returned even when `ok` is false, which happens when the codec name is unknown (`isValid`) or
// any byte sequence was invalid (`hasError`).
QString StrictDecode(const QByteArray& bytes, const char* codePage, bool* ok) {
    QStringDecoder decoder(codePage, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    *ok = decoder.isValid() && !decoder.hasError();
    return text;
}

// Text without the trailing NULs.
QString DecodedSample(SampleLanguage sample) {
    // Trailing NULs would otherwise decode to U+0000 characters. The `ok` flag is ignored here;
    // byte validity is checked by the `SampleLayout` test instead.
    QByteArray bytes = SampleBytes(sample);
    while (bytes.endsWith('\0')) bytes.chop(1);
    bool ok = false;
    return StrictDecode(bytes, SampleCodePage(sample), &ok);
}

// `name` becomes the suffix of the test name. `trailingNuls` is the exact number of NUL bytes
// expected at the end of that sample.
struct LayoutCase {
    const char* name;
    SampleLanguage sample;
    int trailingNuls;
};

class SampleLayout : public ::testing::TestWithParam<LayoutCase> {};

// After the trailing NULs are removed, the file must hold no other NUL, must end in CR LF, and
// must have every LF preceded by CR and every CR followed by LF.
TEST_P(SampleLayout, StrictCodePageCrLfLinesAndTrailingNuls) {
    const LayoutCase& c = GetParam();
    QByteArray bytes = SampleBytes(c.sample);
    ASSERT_FALSE(bytes.isEmpty());

    int nuls = 0;
    while (bytes.endsWith('\0')) {
        bytes.chop(1);
        ++nuls;
    }
    EXPECT_EQ(nuls, c.trailingNuls);
    EXPECT_FALSE(bytes.contains('\0'));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at " << i;
        }
        if (bytes[i] == '\r') {
            EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "bare CR at " << i;
        }
    }

    // English is decoded as US-ASCII instead of its own code page, so any byte above 0x7F fails.
    // The Chinese samples must decode cleanly in their own code pages.
    bool ok = false;
    const QString text = StrictDecode(
        bytes, c.sample == SampleLanguage::English ? "US-ASCII" : SampleCodePage(c.sample), &ok);
    EXPECT_TRUE(ok) << "not valid " << SampleCodePage(c.sample);
    // Seven translator comments come first.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // The translator comment block is exactly seven lines. A shorter block would put a non-';'
    // line in this range, and a longer one would move "[Info]" away from index 7.
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(lines[i].startsWith(QLatin1Char(';'))) << i;
    EXPECT_EQ(lines[7], QStringLiteral("[Info]"));
}

// The stored bytes are what the UTF-8 source in the repository says, so an
// edit of the source without a rebuild of the samples is caught here.
TEST_P(SampleLayout, MatchesItsUtf8Source) {
    const LayoutCase& c = GetParam();
    // Drops the last four characters of the sample's file name. For example, a name like "X.lng"
    // would look for "X.utf8.txt" in the folder named by `QUILLON_LANGUAGE_SAMPLE_SOURCES`.
    const QString source = QStringLiteral(QUILLON_LANGUAGE_SAMPLE_SOURCES "/%1.utf8.txt")
                               .arg(SampleFileName(c.sample).chopped(4));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << source.toStdString();
    QString expected = QString::fromUtf8(file.readAll());
    // The placeholder is replaced with the bare home page constant, read as Latin-1. This happens
    // before LF is turned into CR LF, so that the text compares equal to the stored sample.
    expected.replace(QStringLiteral("@HOME_PAGE_BARE@"),
                     QString::fromLatin1(kHomePageAddressBare.data(),
                                         static_cast<qsizetype>(kHomePageAddressBare.size())));
    expected.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    // `DecodedSample` has already removed the NUL padding, so the source file holds no NULs of its
    // own.
    EXPECT_EQ(DecodedSample(c.sample), expected);
}

// The lambda's names become the test names, for example
// `Samples/SampleLayout.MatchesItsUtf8Source/Big5`.
INSTANTIATE_TEST_SUITE_P(Samples, SampleLayout,
                         ::testing::Values(LayoutCase{"Gb2312", SampleLanguage::ChineseGb2312, 3},
                                           LayoutCase{"Big5", SampleLanguage::ChineseBig5, 1},
                                           LayoutCase{"English", SampleLanguage::English, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Values are dropped so that the three languages can be compared on their structure alone.
std::vector<std::pair<QString, QString>> Keys(const std::vector<Entry>& entries) {
    std::vector<std::pair<QString, QString>> keys;
    for (const Entry& entry : entries) keys.emplace_back(entry.section, entry.key);
    return keys;
}

// The vectors are compared element by element. A missing, extra, duplicated or reordered key in
// the Big5 or English sample fails against the GB2312 sequence.
TEST(Samples, AllThreeHoldTheSameEntriesInTheSameOrder) {
    const auto gb = Keys(ParseEntries(DecodedSample(SampleLanguage::ChineseGb2312)));
    EXPECT_EQ(Keys(ParseEntries(DecodedSample(SampleLanguage::ChineseBig5))), gb);
    EXPECT_EQ(Keys(ParseEntries(DecodedSample(SampleLanguage::English))), gb);
}

// Consecutive entries of one section collapse into a single name. A section that comes back later
// would appear twice and break the expected list.
TEST(Samples, SectionsAndKeysComeInTheTranslatorsOrder) {
    const auto entries = ParseEntries(DecodedSample(SampleLanguage::ChineseGb2312));
    QStringList sections;
    for (const Entry& entry : entries) {
        if (sections.isEmpty() || sections.last() != entry.section) sections << entry.section;
    }
    EXPECT_EQ(sections, QStringList({"Info", "Font", "frmMain", "frmAbout", "frmPreview", "Message",
                                     "ToolTipText"}));

    QStringList mainKeys;
    // Starting at -1 lets key 0 pass. Message keys must parse as integers and strictly increase,
    // though gaps between numbers are allowed.
    int lastMessage = -1;
    for (const Entry& entry : entries) {
        if (entry.section == QLatin1String("frmMain")) mainKeys << entry.key;
        if (entry.section == QLatin1String("Message")) {
            bool ok = false;
            const int number = entry.key.toInt(&ok);
            EXPECT_TRUE(ok && number > lastMessage) << entry.key.toStdString();
            lastMessage = number;
        }
        if (entry.section == QLatin1String("ToolTipText")) {
            EXPECT_TRUE(entry.key.endsWith(QLatin1String(".ToolTipText")));
        }
    }
    // `frmMain` must hold exactly 56 keys, and the positions checked below are fixed. The
    // lower-case "caption" in `mnuShowTip.caption` is matched exactly as written.
    ASSERT_EQ(mainKeys.size(), 56);
    EXPECT_EQ(mainKeys.first(), QStringLiteral("frmMain.Caption"));
    EXPECT_EQ(mainKeys[3], QStringLiteral("Combo5.Text"));
    EXPECT_EQ(mainKeys[38], QStringLiteral("mnuProduct(0).Caption"));
    EXPECT_EQ(mainKeys[46], QStringLiteral("mnuProduct(8).Caption"));
    EXPECT_EQ(mainKeys[49], QStringLiteral("mnuShowTip.caption"));
    EXPECT_EQ(mainKeys[50], QStringLiteral("mnuRestore.Caption"));
    EXPECT_EQ(mainKeys.last(), QStringLiteral("Combo5.AccessibleName"));
}

// One expected text for a section and key. The string literal is UTF-8 and is converted with
// `fromUtf8` before comparison.
struct Text {
    const char* section;
    const char* key;
    const char* text;
};

TEST(Samples, TraditionalChineseTextsEntryByEntry) {
    static const Text kTable[] = {
        {"frmMain", "Label7.Caption", "當前路徑："},
        {"frmMain", "Frame17.Caption", "特殊功能："},
        {"frmMain", "Combo5.Text", "文件名全部小寫"},
        {"frmMain", "CmdFormatName.Caption", "格式化文件名"},
        {"frmMain", "ChkRenSubdirs.Caption", "包括子目錄"},
        {"frmMain", "ChkRenSubdirs2.Caption", "包括所有子目錄"},
        {"frmMain", "CmdRenamer.Caption", "開始改名"},
        {"frmMain", "Frame14.Caption", "準備改什麼?"},
        {"frmMain", "Option1(0).Caption", "隻修改前綴"},
        {"frmMain", "Option1(1).Caption", "隻修改後綴"},
        {"frmMain", "Option1(2).Caption", "修改全部文件名"},
        {"frmMain", "Check4.Caption", "備份原文件"},
        {"frmMain", "Frame15.Caption", "修改前綴"},
        {"frmMain", "Option2(2).Caption", "在原前綴之後"},
        {"frmMain", "Option2(1).Caption", "在原前綴之前"},
        {"frmMain", "Option2(0).Caption", "替換原前綴"},
        {"frmMain", "ChkNoCounter.Caption", "無計數器"},
        {"frmMain", "Option2(3).Caption", "刪除原前綴中的相同字符"},
        {"frmMain", "Label11.Caption", "新前綴:"},
        {"frmMain", "Label15.Caption", "計數器遞增值:"},
        {"frmMain", "Frame16.Caption", "修改後綴"},
        {"frmMain", "Option3(2).Caption", "在原後綴之後"},
        {"frmMain", "Option3(1).Caption", "在原後綴之前"},
        {"frmMain", "Option3(0).Caption", "替換原後綴"},
        {"frmMain", "Label12.Caption", "新後綴："},
        {"frmMain", "Label16.Caption", "效果預覽: 以\" Preview.html \"為例"},
        {"frmMain", "mnuFile.Caption", "   文件"},
        {"frmMain", "mnuExit.Caption", "退出"},
        {"frmMain", "mnuSetup.Caption", "設置"},
        {"frmMain", "mnuQinghe.Caption", "青禾軟件"},
        {"frmMain", "mnuHelp.Caption", "幫助"},
        {"frmMain", "mnuManual.Caption", "使用幫助"},
        {"frmMain", "mnuOrvalis.Caption", "去“青禾軟件”主頁"},
        {"frmMain", "mnuLantai.Caption", "去“蘭臺書庫”"},
        {"frmMain", "mnuProducts.Caption", "“青禾軟體”的軟體產品（&Products）"},
        {"frmMain", "mnuProduct(0).Caption", "雲箋工坊（Orvalis）"},
        {"frmMain", "mnuProduct(6).Caption", "青禾批量更名器 (Quillon) "},
        {"frmMain", "mnuProduct(8).Caption", "更多....."},
        {"frmMain", "mnuMail.Caption", "給作者發MAIL"},
        {"frmMain", "mnuAbout.Caption", "關於"},
        {"frmMain", "mnuShowTip.caption", "顯示提示"},
        {"frmAbout", "frmAbout.Caption", "關於"},
        {"frmAbout", "cmdOK.Caption", "確定"},
        {"frmAbout", "cmdSysInfo.Caption", "繫統信息(&S)..."},
        {"frmAbout", "lblTitle.Caption", "Quillon"},
        {"frmAbout", "lblVersion.Caption", "版本 "},
        {"Message", "0", "青禾軟件"},
        {"Message", "1", "版本 "},
        {"Message", "3", "青禾軟件工作室:"},
        {"Message", "8", "如果新前綴是“Pre”則結果是“view.html”"},
        {"Message", "9", "真的要退出程序嗎?"},
        {"Message", "10", "文件名全部小寫"},
        {"Message", "11", "文件名全部大寫"},
        {"Message", "12", "前綴全部小寫"},
        {"Message", "13", "前綴全部大寫"},
        {"Message", "14", "僅文件名首字母大寫"},
        {"Message", "15", "後綴全部大寫"},
        {"Message", "16", "後綴全部小寫"},
        {"Message", "17", "漢字轉為小寫拼音"},
        {"Message", "18", "文件名中的空格轉為_"},
        {"Message", "19", "刪除文件名中的空格"},
        {"Message", "20", "以網頁的<TITLE>作為新文件名"},
        {"Message", "21", "以目錄名命名文件"},
        {"Message", "23", "不能對光盤或繫統目錄中的文件執行改名"},
        {"Message", "24", "真要改變所選文件的文件名嗎?%crlf%請三思而後行!"},
        {"Message", "25", "文件改名時出錯"},
        {"Message", "26", "繼續下一個?"},
        {"Message", "27", "關於"},
        {"Message", "28", "此時繫統信息無效"},
        {"Message", "29", "青禾批量改名器："},
        {"Message", "30", "軟件界面簡單，選項一目了然，用戶極易上手。"},
        {"Message", "31", "第一步：選擇待處理文件所在的目錄。"},
        {"Message", "32", "第二步：選擇待處理的文件類型。"},
        {"Message", "33", "第三步：選擇是使用“常規的修改前後綴功能”還是“特殊功能”後，設置相應選項"},
        {"Message", "34",
         "第四步：根據所選功能，按相應的命令按鈕：“開始改名”或“格式化文件名”即可。"},
        {"ToolTipText", "frmMain.Combo3.ToolTipText",
         "輸入特定的組合可以隻對您要求的文件類型改名，如: *.zip;*.exe"},
        {"ToolTipText", "frmMain.CmdRenamer.ToolTipText", "慎之！"},
        {"ToolTipText", "frmMain.Option1(2).ToolTipText", "同時修改文件名的前後綴"},
        {"ToolTipText", "frmMain.Check4.ToolTipText", "備份原文件以便安全恢復原來的文件名"},
        {"ToolTipText", "frmMain.Option2(2).ToolTipText", "把新前綴放在原來的前綴之後"},
        {"ToolTipText", "frmMain.Option2(1).ToolTipText", "把新前綴放在原來的前綴之前"},
        {"ToolTipText", "frmMain.Option2(0).ToolTipText", "用新前綴完全替換掉原來的前綴"},
        {"ToolTipText", "frmMain.Option2(3).ToolTipText",
         "如果原前綴中包括新前綴的字符內容則刪除這些字符"},
        {"ToolTipText", "frmMain.Option3(2).ToolTipText", "把新後綴放在原來的後綴之後"},
        {"ToolTipText", "frmMain.Option3(1).ToolTipText", "把新後綴放在原來的後綴之前"},
        {"ToolTipText", "frmMain.Option3(0).ToolTipText", "用新後綴完全替換掉原來的後綴"},
        {"ToolTipText", "frmAbout.lblDescription.ToolTipText", "登陸“青禾軟件”主頁"},
    };
    // A missing key shows up in the failure as "<missing>" next to its section and key.
    const auto entries = ParseEntries(DecodedSample(SampleLanguage::ChineseBig5));
    for (const Text& row : kTable) {
        EXPECT_EQ(Value(entries, row.section, row.key), QString::fromUtf8(row.text))
            << row.section << " " << row.key;
    }
    EXPECT_EQ(Value(entries, "Info", "Language"), QStringLiteral("chinesebig5"));
    EXPECT_EQ(Value(entries, "Font", "FontSize"), QStringLiteral("9"));
    // Only the start and the end of the main window caption are pinned.
    EXPECT_TRUE(Value(entries, "frmMain", "frmMain.Caption")
                    .startsWith(QString::fromUtf8("青禾批量改名器    作者： ")));
    EXPECT_TRUE(Value(entries, "frmMain", "frmMain.Caption").endsWith("   2002-04-17"));
}

TEST(Samples, SimplifiedChineseMessages) {
    static const std::pair<int, const char*> kMessages[] = {
        {0, "青禾软件"},
        {1, "版本 "},
        {3, "青禾软件工作室:"},
        {8, "如果新前缀是“Pre”则结果是“view.html”"},
        {9, "真的要退出程序吗?"},
        {10, "文件名全部小写"},
        {11, "文件名全部大写"},
        {12, "前缀全部小写"},
        {13, "前缀全部大写"},
        {14, "仅文件名首字母大写"},
        {15, "后缀全部大写"},
        {16, "后缀全部小写"},
        {17, "汉字转为小写拼音"},
        {18, "文件名中的空格转为_"},
        {19, "删除文件名中的空格"},
        {20, "以网页的<TITLE>作为新文件名"},
        {21, "以目录名命名文件"},
        {23, "不能对光盘或系统目录中的文件执行改名"},
        {24, "真要改变所选文件的文件名吗?%crlf%请三思而后行!"},
        {25, "文件改名时出错"},
        {26, "继续下一个?"},
        {27, "关于"},
        {28, "此时系统信息无效"},
        {29, "青禾批量改名器："},
        {30, "软件界面简单，选项一目了然，用户极易上手。"},
        {31, "第一步：选择待处理文件所在的目录。"},
        {32, "第二步：选择待处理的文件类型。"},
        {33, "第三步：选择是使用“常规的修改前后缀功能”还是“特殊功能”后，设置相应选项"},
        {34, "第四步：根据所选功能，按相应的命令按钮：“开始改名”或“格式化文件名”即可。"},
    };
    // The same kind of check as the Big5 table, but only on the GB2312 `Message` section.
    const auto entries = ParseEntries(DecodedSample(SampleLanguage::ChineseGb2312));
    for (const auto& [number, text] : kMessages) {
        EXPECT_EQ(Value(entries, "Message", QString::number(number)), QString::fromUtf8(text))
            << number;
    }
    // Only the prefix of message 2 is pinned.
    EXPECT_TRUE(Value(entries, "Message", "2").startsWith(QString::fromUtf8("作者：")));
    EXPECT_EQ(Value(entries, "Info", "Language"), QStringLiteral("chinesegb2312"));
    EXPECT_EQ(Value(entries, "Font", "FontName"), QStringLiteral("Arial"));
    // The combo box's default text must be the same text as message 10.
    EXPECT_EQ(Value(entries, "frmMain", "Combo5.Text"), Value(entries, "Message", "10"));
    EXPECT_EQ(Value(entries, "ToolTipText", "frmMain.CmdRenamer.ToolTipText"),
              QString::fromUtf8("慎之！"));
    // `Frame2` has a tooltip entry, but its value is empty. A missing key would return "<missing>"
    // and fail this check.
    EXPECT_EQ(Value(entries, "ToolTipText", "frmMain.Frame2.ToolTipText"), QString());
}

TEST(Samples, DescriptionEndsWithTheHomePageWithoutSlash) {
    const QString bare = QString::fromLatin1(kHomePageAddressBare.data(),
                                             static_cast<qsizetype>(kHomePageAddressBare.size()));
    for (SampleLanguage sample : kSampleLanguages) {
        const auto entries = ParseEntries(DecodedSample(sample));
        // In each sample, the description must end with "%CRLF%", four spaces, and the bare
        // address.
        EXPECT_TRUE(Value(entries, "frmAbout", "lblDescription.Caption")
                        .endsWith(QStringLiteral("%CRLF%    ") + bare))
            << SampleFileName(sample).toStdString();
    }
}

// This relies on `AllThreeHoldTheSameEntriesInTheSameOrder` for the keys matching at each index.
// Here, a value must be empty in English exactly when it is empty in the GB2312 sample.
TEST(Samples, EnglishTranslatesEveryFilledEntry) {
    const auto chinese = ParseEntries(DecodedSample(SampleLanguage::ChineseGb2312));
    const auto english = ParseEntries(DecodedSample(SampleLanguage::English));
    ASSERT_EQ(chinese.size(), english.size());
    for (size_t i = 0; i < chinese.size(); ++i) {
        EXPECT_EQ(chinese[i].value.isEmpty(), english[i].value.isEmpty())
            << chinese[i].key.toStdString();
    }
    EXPECT_EQ(Value(english, "Info", "Language"), QStringLiteral("English"));
    EXPECT_EQ(Value(english, "frmMain", "Combo5.Text"), Value(english, "Message", "10"));
}

}  // namespace
}  // namespace quillon
