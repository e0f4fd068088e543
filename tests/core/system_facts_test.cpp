/*
 * Tests the mapping from version facts to an OS kind and name, the locale text built from a locale
 * number, and the combined date and time format. The pure functions are fed built inputs. The Get*
 * wrappers are checked against the running host, where no version row fits.
 */
#include "platform/system_facts.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <QTimeZone>

#include "platform/system_locale.h"
#include "qt_print.h"

namespace quillon {
namespace {

// Kind 0 covers any minor version or platform that no row knows. In the 95 rows, " B " selects the
// OSR2 kind while "C" keeps plain 95. The 98 SE row shows that text after an embedded NUL is
// ignored, and a product number outside 1 to 3 keeps the plain 2000 kind.
TEST(OsKind, FollowsTheVersionRows) {
    struct Case {
        const char* name;
        OsVersionFacts facts;
        int kind;
    };
    const Case cases[] = {
        {"95", {1, 4, 0, "", 0}, 2},
        {"95 OSR2", {1, 4, 3, " B ", 0}, 8},
        {"95 other letter", {1, 4, 9, "C", 0}, 2},
        {"98", {1, 4, 10, "", 0}, 4},
        {"98 SE", {1, 4, 89, QString("A") + QChar(0) + "junk", 0}, 9},
        {"ME", {1, 4, 90, "", 0}, 7},
        {"95 family unknown minor", {1, 4, 91, "", 0}, 0},
        {"NT 3.51", {2, 3, 51, "", 0}, 1},
        {"NT 4", {2, 4, 0, "", 0}, 3},
        {"2000", {2, 5, 0, "", 0}, 5},
        {"2000 unknown product number", {2, 5, 0, "", 7}, 5},
        {"2000 Professional", {2, 5, 0, "", 1}, 20},
        {"2000 Server", {2, 5, 0, "", 2}, 21},
        {"2000 Domain Controller", {2, 5, 0, "", 3}, 22},
        {"XP", {2, 5, 1, "", 0}, 6},
        {"later NT", {2, 6, 0, "", 0}, 0},
        {"other platform", {3, 5, 1, "", 0}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(OsKindOf(c.facts), c.kind) << c.name;
}

// The product text is matched without regard to case, so "winnt" gives the same result as "WINNT".
// An unlisted text such as "LANMANNT" leaves empty parentheses. Kinds 1 and 3 carry the product
// text, while kinds 9 and 22 ignore it or add their own.
TEST(OsName, Nt4CarriesTheProductType) {
    struct Case {
        const char* productType;
        const char* name;
    };
    const Case cases[] = {
        {"WINNT", "WINDOWS_NT_4 (Workstation )"},
        {"winnt", "WINDOWS_NT_4 (Workstation )"},
        {"SERVERNT", "WINDOWS_NT_4 (Server )"},
        {"LANMANNT", "WINDOWS_NT_4 ()"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OsNameOf(3, NtProductTypeOf(c.productType)), c.name) << c.productType;
    }
    EXPECT_EQ(OsNameOf(1, "Server "), "WINDOWS_NT_3_51 (Server )");
    EXPECT_EQ(OsNameOf(9, "Server "), "WINDOWS_98_SE");
    EXPECT_EQ(OsNameOf(22, ""), "WINDOWS_2000 Domain Controller");
    EXPECT_EQ(OsNameOf(0, ""), "UNKNOWN_OS");
}

TEST(OsName, LinuxFitsNoRow) {
    EXPECT_EQ(GetOSKind(), 0);
    EXPECT_EQ(GetNTProductType(), "");
    EXPECT_EQ(GetOSName(), "UNKNOWN_OS");
}

// The version number is the kernel release string that uname reports, decoded with the local 8-bit
// codec.
TEST(OsVersionNumber, IsTheKernelReleaseUnameReports) {
    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    EXPECT_EQ(GetOSVersionNumber(), QString::fromLocal8Bit(names.release));
}

// The number is written in uppercase hex with no prefix or leading zeros, followed by the table
// name in parentheses. A number missing from the table, and 0, give empty parentheses.
TEST(LocaleText, NumberInHexThenTheTableName) {
    struct Case {
        quint32 lcid;
        const char* text;
    };
    const Case cases[] = {
        {0x804, "804(China,Chinese Simplified)"},
        {0x1404, "1404(Macau,Chinese Traditional)"},
        {0x409, "409(English U.S.)"},
        {0x300C, "300C(French Cote d'Ivoire)"},
        {0x423, "423(Byelorussian (Belarusian)"},
        {0x240C, "240C(Congo (DRC)"},
        {0x40A, "40A(Spanish (Traditional)"},
        {0xC0A, "C0A(Spanish Spain (Modern Sort)"},
        {0x435, "435(Zulu)"},
        {0x3C0A, "3C0A()"},  // not in the table
        {0, "0()"},
    };
    for (const Case& c : cases) EXPECT_EQ(LocaleText(c.lcid), c.text) << c.text;
}

// The locale is reset to empty at the end so that later tests see the default. A locale with no
// number ("eo") gives the same text as number 0.
TEST(LocaleText, UsesTheSystemLocaleNumber) {
    SetSystemLocaleForTesting("zh_TW.UTF-8");
    EXPECT_EQ(GetLocaleText(), "404(Taiwan,Chinese Traditional)");
    SetSystemLocaleForTesting("eo.UTF-8");  // no locale number at all
    EXPECT_EQ(GetLocaleText(), "0()");
    SetSystemLocaleForTesting({});
}

// One UTC moment is formatted under two locales. Where the date, time and zone go comes from each
// locale's own short date and long time formats.
TEST(GeneralDateTime, ShortDateThenLongTime) {
    const QDateTime moment(QDate(2024, 5, 3), QTime(14, 5, 9), QTimeZone::utc());
    EXPECT_EQ(GeneralDateTimeText(moment, QLocale(QLocale::Chinese, QLocale::China)),
              "2024/5/3 UTC 14:05:09");
    EXPECT_EQ(GeneralDateTimeText(moment, QLocale(QLocale::German, QLocale::Germany)),
              "03.05.24 14:05:09 UTC");
}

}  // namespace
}  // namespace quillon
