/*
 * Covers locale and code page detection, text conversion in a code page, the optical-media test,
 * system folders and the program folder. Most functions tested here have a ForTesting override,
 * and passing {} clears it. The fixtures clear these overrides in TearDown so that one test's
 * settings never reach the next. LocaleTest also saves LC_ALL, LC_MESSAGES and LANG, unsets them
 * for the test, and then restores or unsets each one.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "platform/codepage.h"
#include "platform/program_info.h"
#include "platform/system_folders.h"
#include "platform/system_locale.h"
#include "scratch_folder.h"

namespace quillon {
namespace {

TEST(LcidFromPosixLocale, MapsLocaleNamesToWindowsNumbers) {
    struct Case {
        const char* locale;
        quint32 expected;
    };
    // The codeset and @modifier are ignored, so both zh_CN forms give 0x804. C, POSIX, C.UTF-8 and
    // the empty name give the same number as en_US. A language without its region falls to a
    // default region: de_BE gives de_DE's number and zh gives zh_CN's. Unknown names give 0.
    const Case cases[] = {
        {"C", 0x409},
        {"POSIX", 0x409},
        {"C.UTF-8", 0x409},
        {"", 0x409},
        {"zh_CN.UTF-8", 0x804},
        {"zh_CN.GB2312", 0x804},
        {"zh_TW.UTF-8", 0x404},
        {"zh_HK.big5hkscs", 0xC04},
        {"zh_SG", 0x1004},
        {"en_US.UTF-8", 0x409},
        {"en_GB", 0x809},
        {"de_DE@euro", 0x407},
        {"ja_JP.eucJP", 0x411},
        {"de_BE", 0x407},
        {"zh", 0x804},
        {"xx_YY", 0},
        {"tlh", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LcidFromPosixLocale(c.locale), c.expected) << c.locale;
    }
}

class LocaleTest : public ::testing::Test {
  protected:
    // The overrides are cleared first. Each variable is then put back if SetUp saved it, or unset
    // if it was unset before the test.
    void TearDown() override {
        SetSystemLocaleForTesting({});
        SetSystemCodePageForTesting({});
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const auto it = saved.constFind(name);
            if (it == saved.constEnd()) {
                qunsetenv(name);
            } else {
                qputenv(name, *it);
            }
        }
    }
    void SetUp() override {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            // Only variables that were set are saved. One set to an empty value is saved as empty
            // and restored as empty, not unset.
            if (qEnvironmentVariableIsSet(name)) saved.insert(name, qgetenv(name));
            qunsetenv(name);
        }
    }
    QHash<QByteArray, QByteArray> saved;
};

TEST_F(LocaleTest, LocaleNameFollowsThePosixOrder) {
    struct Case {
        const char* name;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    // The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty wins. With none of them
    // set, the name is "C".
    const Case cases[] = {
        {"nothing set", nullptr, nullptr, nullptr, "C"},
        {"LANG", nullptr, nullptr, "zh_CN.UTF-8", "zh_CN.UTF-8"},
        {"LC_MESSAGES before LANG", nullptr, "zh_TW.UTF-8", "en_US", "zh_TW.UTF-8"},
        {"LC_ALL before all", "de_DE", "zh_TW", "en_US", "de_DE"},
        {"empty LC_ALL is skipped", "", nullptr, "ja_JP", "ja_JP"},
    };
    for (const auto& c : cases) {
        const std::pair<const char*, const char*> values[] = {
            {"LC_ALL", c.lcAll}, {"LC_MESSAGES", c.lcMessages}, {"LANG", c.lang}};
        for (const auto& [variable, value] : values) {
            // Every case writes all three variables and unsets the null ones, so nothing from the
            // previous case carries over.
            if (value == nullptr) {
                qunsetenv(variable);
            } else {
                qputenv(variable, value);
            }
        }
        EXPECT_EQ(SystemLocaleName(), c.expected) << c.name;
    }
    // The locale override beats LANG, and GetSystemDefaultLCID follows the overridden name:
    // zh_TW.UTF-8 gives 0x404, as in the table above.
    qputenv("LANG", "zh_CN.UTF-8");
    SetSystemLocaleForTesting("zh_TW.UTF-8");
    EXPECT_EQ(SystemLocaleName(), "zh_TW.UTF-8");
    EXPECT_EQ(GetSystemDefaultLCID(), 0x404u);
}

TEST_F(LocaleTest, CodePageFollowsTheLocale) {
    struct Case {
        const char* locale;
        const char* codePage;
    };
    // Only the zh_TW, zh_HK and zh_MO locales choose Big5, whatever their suffix. Everything else
    // falls to GB18030, including C, English, and zh_TWX, whose region does not match exactly.
    const Case cases[] = {
        {"zh_TW.UTF-8", "Big5"},    {"zh_HK", "Big5"},     {"zh_MO.UTF-8@x", "Big5"},
        {"zh_CN.UTF-8", "GB18030"}, {"zh_SG", "GB18030"},  {"C", "GB18030"},
        {"en_US.UTF-8", "GB18030"}, {"zh_TWX", "GB18030"},
    };
    for (const auto& c : cases) {
        SetSystemLocaleForTesting(c.locale);
        EXPECT_EQ(SystemCodePageName(), c.codePage) << c.locale;
    }
    SetSystemLocaleForTesting("zh_TW.UTF-8");
    // An explicit code page override wins over the code page the locale would choose.
    SetSystemCodePageForTesting("GB18030");
    EXPECT_EQ(SystemCodePageName(), "GB18030");
}

class CodePageTest : public ::testing::Test {
  protected:
    void TearDown() override { SetSystemCodePageForTesting({}); }
};

TEST_F(CodePageTest, RoundTripsChineseBytes) {
    struct Case {
        const char* name;
        const char* codePage;
        const char* text;
        QByteArray bytes;
    };
    // U+20000 lies outside GBK, so GB18030 gives it four bytes. The Big5 character 功 has 0x5C, the
    // ASCII backslash, as its second byte, so the pair must stay one character.
    const Case cases[] = {
        {"GBK Simplified", "GB18030", "中文文件", "\xd6\xd0\xce\xc4\xce\xc4\xbc\xfe"},
        {"GBK with ASCII", "GB18030", "a中b",
         "a\xd6\xd0"
         "b"},
        {"GBK full-width space", "GB18030", "\u3000", "\xa1\xa1"},
        {"GB18030 four-byte character", "GB18030", "\U00020000", "\x95\x32\x82\x36"},
        {"Big5 Traditional", "Big5", "中文檔案", "\xa4\xa4\xa4\xe5\xc0\xc9\xae\xd7"},
        {"Big5 trail byte that is a backslash", "Big5", "功", "\xa5\x5c"},
        {"ASCII", "Big5", "plain.txt", "plain.txt"},
    };
    // Each case converts both ways, once through the system code page and once through the named
    // code page.
    for (const auto& c : cases) {
        SetSystemCodePageForTesting(c.codePage);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(ToCodePage(text), c.bytes) << c.name;
        EXPECT_EQ(FromCodePage(c.bytes), text) << c.name;
        EXPECT_EQ(FromNamedCodePage(c.bytes, c.codePage), text) << c.name;
        EXPECT_EQ(ToNamedCodePage(text, c.codePage), c.bytes) << c.name;
    }
}

TEST_F(CodePageTest, BadBytesDecodeWithoutLosingWhatFollows) {
    SetSystemCodePageForTesting("GB18030");
    // 0x81 is a lead byte, and the newline after it is not a valid trail. The bad byte must become
    // U+FFFD without swallowing the newline.
    const QString text = FromCodePage(QByteArray("\x81\nok"));
    EXPECT_TRUE(text.endsWith("\nok"));
    EXPECT_TRUE(text.contains(QChar(0xFFFD)));
}

TEST_F(CodePageTest, DoubleByteCharacters) {
    struct Case {
        const char* name;
        const char* codePage;
        char16_t c;
        bool expected;
    };
    const Case cases[] = {
        {"ASCII letter", "GB18030", u'a', false},
        {"Simplified in GBK", "GB18030", u'中', true},
        {"Traditional in GBK", "GB18030", u'檔', true},
        {"full-width comma", "GB18030", u'\uFF0C', true},
        {"Traditional in Big5", "Big5", u'檔', true},
        {"ASCII in Big5", "Big5", u'z', false},
        {"NUL", "GB18030", u'\0', false},
    };
    for (const auto& c : cases) {
        SetSystemCodePageForTesting(c.codePage);
        EXPECT_EQ(IsDoubleByteInCodePage(QChar(c.c)), c.expected) << c.name;
    }
}

TEST_F(CodePageTest, LeftBytesKeepsWholeCharacters) {
    struct Case {
        const char* name;
        const char* text;
        qsizetype maxBytes;
        const char* expected;
    };
    // In GB18030, "ab中" takes 1+1+2 = 4 bytes. With a limit of 3, 中 would end at byte 4, so it is
    // dropped whole. U+20000 takes four bytes, so "a" plus it needs 5.
    const Case cases[] = {
        {"fits", "ab中", 4, "ab中"},
        {"cut inside a character leaves it out", "ab中", 3, "ab"},
        {"cut on a boundary", "a中b", 3, "a中"},
        {"four-byte character kept whole", "a\U00020000", 4, "a"},
        {"four-byte character fits", "a\U00020000", 5, "a\U00020000"},
        {"nothing fits", "中", 1, ""},
        {"zero", "abc", 0, ""},
    };
    SetSystemCodePageForTesting("GB18030");
    for (const auto& c : cases) {
        EXPECT_EQ(LeftBytesInCodePage(QString::fromUtf8(c.text), c.maxBytes),
                  QString::fromUtf8(c.expected))
            << c.name;
    }
}

// Real folders, missing paths and the empty string are not optical. A replacement test then
// answers instead, until {} restores the real one. The system folder functions return the fixed
// paths checked below.
TEST(SystemFolders, OpticalTestAnswersForRealFoldersAndCanBeReplaced) {
    testing::ScratchFolder folder;
    EXPECT_FALSE(IsOpticalPath(folder.Path()));
    EXPECT_FALSE(IsOpticalPath(folder.PathOf("missing")));
    EXPECT_FALSE(IsOpticalPath(QString()));
    SetOpticalTestForTesting([](const QString& p) { return p == "/media/cdrom"; });
    EXPECT_TRUE(IsOpticalPath("/media/cdrom"));
    EXPECT_FALSE(IsOpticalPath(folder.Path()));
    SetOpticalTestForTesting({});
    EXPECT_FALSE(IsOpticalPath("/media/cdrom"));
    EXPECT_EQ(GetWindowsDir(), "/etc");
    EXPECT_EQ(GetSystemDir(), "/usr/bin");
}

TEST(ProgramInfo, ProgramFolderIsTheExecutablesFolder) {
    const QString real = ProgramFolder();
    // The real folder must contain the test executable itself and must not end in a slash.
    EXPECT_TRUE(QFileInfo(real + "/quillon_core_tests").isFile()) << real.toStdString();
    EXPECT_FALSE(real.endsWith('/'));
    SetProgramFolderForTesting("/opt/quillon");
    EXPECT_EQ(ProgramFolder(), "/opt/quillon");
    SetProgramFolderForTesting({});
    // Clearing the override gives back exactly the folder found at the start.
    EXPECT_EQ(ProgramFolder(), real);
    EXPECT_EQ(ProgramBaseName(), "quillon");
    EXPECT_EQ(ApplicationTitle(), "Quillon");
}

}  // namespace
}  // namespace quillon
