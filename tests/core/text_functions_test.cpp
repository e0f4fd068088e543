/*
 * Tests the text helpers: ReplaceAll with its case option and its event pump, StrReverse, InStrRev
 * with 1-based positions, EscapeControlCharacters and ProperCase. Most tests are tables whose row
 * name is printed on failure. The pump tests install a counting callback with SetEventPump and
 * clear it before checking, so no later test counts into it.
 */
#include "textutil/text_functions.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/event_pump.h"

namespace quillon {
namespace {

// Matching resumes after each replacement. "aaa" with "aa" replaces the first two letters and
// leaves the last, giving "ba". Replacing "a" with "aa" in "aa" ends at "aaaa" because inserted
// text is not searched. An empty search leaves the text unchanged.
TEST(ReplaceAll, ReplacesEveryOccurrenceWithoutOverlap) {
    struct Case {
        const char* name;
        const char* text;
        const char* search;
        const char* replacement;
        bool matchCase;
        const char* expected;
    };
    const Case cases[] = {
        {"any case finds both", "AbcABC", "abc", "x", false, "xx"},
        {"exact case finds none", "AbcABC", "abc", "x", true, "AbcABC"},
        {"exact case finds the exact one", "abcABC", "abc", "x", true, "xABC"},
        {"empty search keeps the text", "abc", "", "x", false, "abc"},
        {"empty search with empty replacement", "abc", "", "", true, "abc"},
        {"matches do not overlap", "aaa", "aa", "b", true, "ba"},
        {"replacement is not searched again", "aa", "a", "aa", true, "aaaa"},
        {"empty replacement deletes", "a-b-c", "-", "", true, "abc"},
        {"letters outside the matches keep their case", "XabcY", "ABC", "-", false, "X-Y"},
        {"replacement is inserted as given", "file.TXT", ".txt", ".Txt", false, "file.Txt"},
        {"Chinese text", "中文中文", "文", "字", true, "中字中字"},
        {"empty text", "", "a", "b", false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReplaceAll(QString::fromUtf8(c.text), QString::fromUtf8(c.search),
                             QString::fromUtf8(c.replacement), c.matchCase),
                  QString::fromUtf8(c.expected))
            << c.name;
    }
}

// The pump runs once per replacement: "a.b.c.d" has three dots, so it runs three times.
TEST(ReplaceAll, LetsTheWindowRepaintAfterEveryReplacement) {
    int pumps = 0;
    SetEventPump([&] { ++pumps; });
    ReplaceAll("a.b.c.d", ".", "_", true);
    SetEventPump({});
    EXPECT_EQ(pumps, 3);
}

// The count is read only after join, so the worker's calls are complete; a count of 0 shows the
// pump is not run off the thread that set it.
TEST(ReplaceAll, LeavesTheWindowAloneFromAnotherThread) {
    int pumps = 0;
    SetEventPump([&] { ++pumps; });
    std::thread worker([] { ReplaceAll("a.b.c.d", ".", "_", true); });
    worker.join();
    SetEventPump({});
    EXPECT_EQ(pumps, 0);
}

// An empty string stays empty, and the Chinese characters change places like any other characters.
TEST(StrReverse, ReversesTheCharacters) {
    EXPECT_EQ(StrReverse("abc"), "cba");
    EXPECT_EQ(StrReverse(""), "");
    EXPECT_EQ(StrReverse(QString::fromUtf8("中文x")), QString::fromUtf8("x文中"));
}

// Positions are 1-based, and 0 means not found. Going by the rows, start counts from the end:
// start 3 on "a.b.c" leaves out the last two characters, so only "a.b" is searched and the dot is
// found at 2. Text mode ignores case, so "ab" in "abcABC" is found at 4.
TEST(InStrRev, FindsTheLastOccurrence) {
    struct Case {
        const char* name;
        const char* text;
        const char* search;
        int start;
        CompareMode mode;
        int expected;
    };
    const Case cases[] = {
        {"last dot", "a.b.c", ".", 1, CompareMode::Binary, 4},
        {"absent", "abc", ".", 1, CompareMode::Binary, 0},
        {"at the start", "abc", "a", 1, CompareMode::Binary, 1},
        {"at the end", "abc", "c", 1, CompareMode::Binary, 3},
        {"longer search text", "abcabc", "bc", 1, CompareMode::Binary, 5},
        {"exact comparison skips other case", "abcABC", "ab", 1, CompareMode::Binary, 1},
        {"text comparison ignores case", "abcABC", "ab", 1, CompareMode::Text, 4},
        {"start skips the last characters", "a.b.c", ".", 3, CompareMode::Binary, 2},
        {"start below one", "a.b.c", ".", 0, CompareMode::Binary, 0},
        {"start beyond the text", "abc", "a", 9, CompareMode::Binary, 0},
        {"empty text", "", ".", 1, CompareMode::Binary, 0},
        {"search longer than the text", "ab", "abc", 1, CompareMode::Binary, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InStrRev(c.text, c.search, c.start, c.mode), c.expected) << c.name;
    }
}

// Line feed and tab get their letter escapes. Carriage return, escape, delete and the C1 character
// 0x85 become \x and two lowercase hex digits. A backslash already in the text is left as it is,
// so "a\\n" is unchanged.
TEST(EscapeControlCharacters, KeepsEveryNameOnOneLine) {
    const struct {
        const char* label;
        QString text;
        QString expected;
    } rows[] = {
        {"Plain", QStringLiteral("a b.txt -> 中文.txt"), QStringLiteral("a b.txt -> 中文.txt")},
        {"LineFeed", QStringLiteral("a\nb.txt"), QStringLiteral("a\\nb.txt")},
        {"Tab", QStringLiteral("a\tb"), QStringLiteral("a\\tb")},
        {"CarriageReturn", QStringLiteral("a\rb"), QStringLiteral("a\\x0db")},
        {"Escape", QStringLiteral("\x1b[31m"), QStringLiteral("\\x1b[31m")},
        {"Delete", QStringLiteral("a\x7f"), QStringLiteral("a\\x7f")},
        {"NextLine", QString(QChar(0x85)), QStringLiteral("\\x85")},
        {"BackslashStays", QStringLiteral("a\\n"), QStringLiteral("a\\n")},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(EscapeControlCharacters(row.text), row.expected) << row.label;
    }
}

// A letter at the start or after whitespace is uppercased, and every other letter is lowercased.
// Underscore, dot, hyphen and digits do not start a word ("1ST" gives "1st"). Chinese characters
// are left as they are, but "ABC" right after them is lowercased because no whitespace comes
// before it.
TEST(ProperCase, CapitalisesOnlyAfterWhitespace) {
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"underscore and dot do not separate", "MY_FILE.TXT", "My_file.txt"},
        {"hyphen does not separate", "x-RAY", "X-ray"},
        {"spaces separate", "hello wORLD", "Hello World"},
        {"tab, line feed, CR separate", "a\tb\nc\rd", "A\tB\nC\rD"},
        {"vertical tab and form feed separate", "a\vb\fc", "A\vB\fC"},
        {"leading blanks", "  lead", "  Lead"},
        {"accented letters", "ÉCOLE über", "École Über"},
        {"digit starts a word without case", "1ST place", "1st Place"},
        {"Chinese is unchanged", "中文ABC 文件", "中文abc 文件"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProperCase(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.name;
    }
    // A NUL counts as a word break, like whitespace, so the "cd" after it becomes "Cd".
    const QString withNul = QString("ab") + QChar(u'\0') + "cd";
    EXPECT_EQ(ProperCase(withNul), QString("Ab") + QChar(u'\0') + "Cd");
}

}  // namespace
}  // namespace quillon
