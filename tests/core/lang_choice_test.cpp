/*
 * Checks how the sample language files are written and how a language is chosen. The tests cover
 * which samples WriteSampleLanguageFile puts in the folder for a given name, and how
 * InitLanguageAndSettings picks a language from the stored setting or the system locale and
 * applies it. They also cover how BuildLanguageMenu lists the folder's files, and what picking a
 * menu entry or the default entry does. Tests set the locale and code page through the testing
 * hooks, then inspect the folder, Language() and the stored settings. Menu entry 0 is the default
 * entry, and each later entry matches Language().languageFiles at the same index.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "lang/language_choice.h"
#include "lang/language_samples.h"
#include "lang_test_support.h"

namespace quillon {
namespace {

using testing::FakeWindow;
using testing::LanguageFixture;

// written lists the sample files expected in the folder afterwards. folderHasLanguageFile adds a
// file that is not a sample, so the rules for an empty folder do not apply.
struct SampleWriteCase {
    const char* label;
    bool folderHasLanguageFile;  // a foreign "other.lng" is already there
    const char* name;
    QStringList written;
};

class WriteSample : public LanguageFixture,
                    public ::testing::WithParamInterface<SampleWriteCase> {};

TEST_P(WriteSample, WritesTheNamedSamplesByteExact) {
    const SampleWriteCase& c = GetParam();
    if (c.folderHasLanguageFile) WriteLanguageFile("other.lng", "[Info]\n");

    WriteSampleLanguageFile(QString(), QString::fromUtf8(c.name));

    // The foreign file is added to the expected names, and the list is sorted before being
    // compared with the folder's names. Each sample that was written must match SampleBytes byte
    // for byte.
    QStringList expected = c.written;
    if (c.folderHasLanguageFile) expected << "other.lng";
    expected.sort();
    EXPECT_EQ(LanguageFolderNames(), expected);
    for (SampleLanguage sample : kSampleLanguages) {
        if (!c.written.contains(SampleFileName(sample))) continue;
        EXPECT_EQ(Bytes(LanguageFile(SampleFileName(sample))), SampleBytes(sample));
    }
}

// Names are trimmed and matched in any case, and an unknown name writes the gb2312 sample. In a
// folder with no language file, the gb2312 sample is written whatever name is asked for. A name
// that is only the suffix writes nothing, even into an empty folder.
INSTANTIATE_TEST_SUITE_P(
    Names, WriteSample,
    ::testing::Values(
        SampleWriteCase{"EmptyNameWritesAll",
                        false,
                        "",
                        {"chinesebig5.lng", "chinesegb2312.lng", "english.lng"}},
        SampleWriteCase{"Big5InCapitals", true, " CHINESEBIG5.LNG ", {"chinesebig5.lng"}},
        SampleWriteCase{"English", true, "english.lng", {"english.lng"}},
        SampleWriteCase{"UnknownNameWritesGb2312", true, "french.lng", {"chinesegb2312.lng"}},
        SampleWriteCase{
            "EmptyFolderAlwaysStartsWithGb2312", false, "chinesebig5.lng", {"chinesegb2312.lng"}},
        SampleWriteCase{"BareSuffixWritesNothing", false, " .LNG", {}}),
    [](const auto& info) { return std::string(info.param.label); });

// A sample that already exists with edited content is replaced by the sample's own bytes.
TEST_F(LanguageFixture, WritingASampleReplacesAnEditedFile) {
    WriteLanguageFile("chinesebig5.lng", "[Info]\nLanguage=mine\n");
    WriteSampleLanguageFile(QString(), "chinesebig5.lng");
    EXPECT_EQ(Bytes(LanguageFile("chinesebig5.lng")), SampleBytes(SampleLanguage::ChineseBig5));
}

// One row per start-up locale: the expected language, the one menu tag that should be checked, and
// the start of the title.
struct FirstStartCase {
    const char* label;
    const char* locale;
    const char* language;
    const char* checkedTag;
    const char* title;  // start of the main window's title after start-up
};

class FirstStart : public LanguageFixture, public ::testing::WithParamInterface<FirstStartCase> {};

TEST_P(FirstStart, WritesSamplesPicksTheLocalesLanguageAndListsTheFiles) {
    const FirstStartCase& c = GetParam();
    SetSystemLocaleForTesting(QString::fromLatin1(c.locale));
    // The main window is hidden but marked as loading, and only that lets the start-up apply reach
    // it.
    FakeWindow main("frmMain", false);
    LoadedWindows().SetMainWindow(&main);
    LoadedWindows().SetMainWindowLoading(true);

    const std::vector<LanguageMenuEntry> menu = InitLanguageAndSettings();
    LoadedWindows().SetMainWindowLoading(false);

    EXPECT_EQ(LanguageFolderNames(),
              QStringList({"chinesebig5.lng", "chinesegb2312.lng", "english.lng"}));
    EXPECT_EQ(Language().curLanguage, QString::fromLatin1(c.language));
    EXPECT_EQ(Setting("languagedefault"), QString::fromLatin1(c.language) + ".lng");
    EXPECT_TRUE(main.title.startsWith(QString::fromUtf8(c.title))) << main.title.toStdString();

    // Four entries: the default entry, hidden because language files exist, then the three samples
    // in file-name order. Each caption comes from the file's Language entry, so the English
    // sample's caption reads "English".
    ASSERT_EQ(menu.size(), 4u);
    EXPECT_FALSE(menu[0].visible);
    QStringList tags;
    QStringList checked;
    for (size_t i = 1; i < menu.size(); ++i) {
        EXPECT_EQ(menu[i].index, static_cast<int>(i));
        EXPECT_EQ(Language().languageFiles[i], LanguageFile(menu[i].tag));
        tags << menu[i].tag;
        if (menu[i].checked) checked << menu[i].tag;
    }
    EXPECT_EQ(tags, QStringList({"chinesebig5.lng", "chinesegb2312.lng", "english.lng"}));
    EXPECT_EQ(checked, QStringList({QString::fromLatin1(c.checkedTag)}));
    EXPECT_EQ(menu[3].caption, QStringLiteral("English"));
}

INSTANTIATE_TEST_SUITE_P(Locales, FirstStart,
                         ::testing::Values(FirstStartCase{"SimplifiedChinese", "zh_CN.UTF-8",
                                                          "chinesegb2312", "chinesegb2312.lng",
                                                          "青禾批量改名器"},
                                           FirstStartCase{"English", "en_US.UTF-8", "english",
                                                          "english.lng", "Quillon batch renamer"}),
                         [](const auto& info) { return std::string(info.param.label); });

// The window is created before start-up and is shown by default, so the applied title can be
// checked.
TEST_F(LanguageFixture, TraditionalChineseLocaleChoosesBig5) {
    SetSystemLocaleForTesting("zh_TW.Big5");
    SetSystemCodePageForTesting("Big5");
    FakeWindow main("frmMain");
    InitLanguageAndSettings();
    EXPECT_EQ(Language().curLanguage, QStringLiteral("chinesebig5"));
    EXPECT_TRUE(main.title.contains(QString::fromUtf8("開發組"))) << main.title.toStdString();
}

// A stored choice in capitals still matches chinesebig5.lng, and the setting is left as stored
// rather than rewritten in lower case.
TEST_F(LanguageFixture, StoredChoiceInCapitalsIsTheLanguageAndIsApplied) {
    SetSystemCodePageForTesting("Big5");
    WriteSampleLanguageFile(QString(), QString());
    WriteIni("default", "languagedefault", "CHINESEBIG5.LNG", IniFile());
    FakeWindow main("frmMain");
    FakeWindow& window = main;
    window.Add(ControlKind::CommandButton, "CmdRenamer").caption = "x";

    InitLanguageAndSettings();

    EXPECT_EQ(Language().curLanguage, QStringLiteral("chinesebig5"));
    EXPECT_EQ(window.Get("CmdRenamer").caption, QString::fromUtf8("開始改名"));
    // The stored choice is kept as the user made it.
    EXPECT_EQ(Setting("languagedefault"), QStringLiteral("CHINESEBIG5.LNG"));
}

// A stored value without ".lng" is treated as no choice, so the zh_HK locale decides on
// chinesebig5 and the setting is rewritten with the suffix.
TEST_F(LanguageFixture, StoredChoiceWithoutSuffixCountsAsMissing) {
    SetSystemLocaleForTesting("zh_HK.UTF-8");
    WriteIni("default", "languagedefault", "chinesegb2312", IniFile());
    InitLanguageAndSettings();
    EXPECT_EQ(Language().curLanguage, QStringLiteral("chinesebig5"));
    EXPECT_EQ(Setting("languagedefault"), QStringLiteral("chinesebig5.lng"));
}

// anonymous.lng has no Language entry, so it is skipped even though it sorts first. Of 21 named
// files, only the first 20 are listed after the default entry, giving 21 entries. lang03 is
// checked because it matches curLanguage.
TEST_F(LanguageFixture, MenuSkipsFilesWithoutLanguageAndStopsAtTwenty) {
    WriteLanguageFile("anonymous.lng", "[Info]\nAuthor=someone\n[Message]\n10=x\n");
    for (int i = 1; i <= 21; ++i) {
        WriteLanguageFile(QStringLiteral("lang%1.lng").arg(i, 2, 10, QLatin1Char('0')),
                          QStringLiteral("[Info]\nLanguage=L%1\n").arg(i));
    }
    Language().curLanguage = "lang03";

    const std::vector<LanguageMenuEntry> menu = BuildLanguageMenu();

    ASSERT_EQ(menu.size(), 21u);
    EXPECT_FALSE(menu[0].visible);
    EXPECT_EQ(menu[1].caption, QStringLiteral("L1"));
    EXPECT_EQ(menu[20].caption, QStringLiteral("L20"));
    EXPECT_EQ(menu[20].tag, QStringLiteral("lang20.lng"));
    EXPECT_TRUE(menu[3].checked);
    EXPECT_FALSE(menu[4].checked);
    EXPECT_EQ(Language().languageFiles[20], LanguageFile("lang20.lng"));
}

// With no language file, the default entry is the only one, and it is visible.
TEST_F(LanguageFixture, EmptyFolderShowsOnlyDefault) {
    const std::vector<LanguageMenuEntry> menu = BuildLanguageMenu();
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_TRUE(menu[0].visible);
    EXPECT_EQ(menu[0].caption, QStringLiteral("&Default"));
}

TEST_F(LanguageFixture, PickingALanguageAppliesStoresAndRefillsTheOperationList) {
    SetSystemCodePageForTesting("Big5");
    FakeWindow main("frmMain");
    main.Add(ControlKind::Label, "Label7").caption = "old";
    InitLanguageAndSettings();
    int big5 = 0;
    // The big5 entry's index is looked up by file name rather than assumed, since it depends on
    // the folder's order.
    for (int i = 1; i <= kMaxLanguageMenuEntries; ++i) {
        if (Language().languageFiles[i].endsWith("chinesebig5.lng")) big5 = i;
    }
    ASSERT_GT(big5, 0);

    // Picking an entry applies the file, stores its name, and returns the twelve operation entries
    // in the new language.
    const LanguagePick pick = ClickLanguageEntry(big5);

    EXPECT_EQ(pick.checkedEntry, big5);
    EXPECT_EQ(Language().curLanguage, QStringLiteral("chinesebig5"));
    EXPECT_EQ(Setting("languagedefault"), QStringLiteral("chinesebig5.lng"));
    EXPECT_EQ(main.Get("Label7").caption, QString::fromUtf8("當前路徑："));
    ASSERT_EQ(pick.formatList.size(), 12);
    EXPECT_EQ(pick.formatList.first(), QString::fromUtf8("文件名全部小寫"));
    EXPECT_EQ(pick.formatList[10], QString::fromUtf8("以網頁的<TITLE>作為新文件名"));
    EXPECT_EQ(pick.formatList.last(), QString::fromUtf8("以目錄名命名文件"));
}

// Entry 0 keeps the current language and file, writes back the missing English sample, clears the
// stored choice, and still returns the operation list.
TEST_F(LanguageFixture, PickingDefaultKeepsTheLanguageAndRewritesTheSamples) {
    WriteSampleLanguageFile(QString(), QString());
    Language().curLanguage = "chinesegb2312";
    Language().curLanguageFile = LanguageFile("chinesegb2312.lng");
    QFile::remove(LanguageFile("english.lng"));

    const LanguagePick pick = ClickLanguageEntry(0);

    EXPECT_EQ(pick.checkedEntry, 0);
    EXPECT_EQ(Language().curLanguage, QStringLiteral("chinesegb2312"));
    EXPECT_EQ(Language().curLanguageFile, LanguageFile("chinesegb2312.lng"));
    EXPECT_TRUE(QFile::exists(LanguageFile("english.lng")));
    EXPECT_EQ(Setting("languagedefault"), QString());
    EXPECT_EQ(pick.formatList.size(), 12);
}

// Only the big5 language gives the big5 edition. Once curLanguage is cleared, the zh_MO locale
// decides, and it also gives the big5 edition.
TEST_F(LanguageFixture, HomePageHasABig5EditionOnly) {
    Language().curLanguage = "chinesebig5";
    EXPECT_EQ(GetHomePageAddress(), QStringLiteral("https://quillon.example.org/big5/"));
    Language().curLanguage = "chinesegb2312";
    EXPECT_EQ(GetHomePageAddress(), QStringLiteral("https://quillon.example.org/"));
    // Before any choice the locale decides first.
    Language().curLanguage.clear();
    SetSystemLocaleForTesting("zh_MO");
    EXPECT_EQ(GetHomePageAddress(), QStringLiteral("https://quillon.example.org/big5/"));
}

}  // namespace
}  // namespace quillon
