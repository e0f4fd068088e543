/*
 * Checks the counter helpers on their own. IncrementValue reads the typed increment as a whole
 * number, CounterWidth sizes the counter from a folder's file count, CounterText pads a value to
 * that width, and FolderCounter hands out one text per file. Texts builds a FolderCounter from the
 * options plus the parsed increment and collects its first few texts.
 */
#include "rename/naming/counter.h"

#include <gtest/gtest.h>

#include "qt_print.h"

namespace quillon {
namespace {

// Blanks anywhere are dropped ("1 2" is 12), a fraction rounds half to even (2.5 to 2, 3.5 to 4),
// an exponent counts (1e2 is 100), and text with no number, or a value too large for qint32, gives
// 0.
TEST(IncrementValue, ReadsTheLeadingNumberRoundingHalvesToEven) {
    struct Row {
        const char* text;
        qint32 value;
    } rows[] = {
        {"", 0},      {"1", 1},    {" 5", 5},  {"-1", -1}, {"+3", 3},          {"a", 0},
        {"1a", 1},    {"1 2", 12}, {"2.5", 2}, {"3.5", 4}, {"0.5", 0},         {"-2.5", -2},
        {"1e2", 100}, {".", 0},    {"-", 0},   {"99", 99}, {"99999999999", 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(IncrementValue(QString::fromUtf8(row.text)), row.value) << '"' << row.text << '"';
    }
}

TEST(CounterWidth, IsTheDigitCountOfTheFileCount) {
    const std::pair<qint64, int> rows[] = {{1, 1},   {9, 1},     {10, 2},     {99, 2},
                                           {100, 3}, {32767, 5}, {100000, 6}, {2147483647, 10}};
    for (const auto& [count, width] : rows) EXPECT_EQ(CounterWidth(count), width) << count;
}

// The width is a minimum: 150 keeps its three digits at width 2, and the minus sign stands outside
// the padding, so -1 becomes -01.
TEST(CounterText, PadsWithoutCutting) {
    EXPECT_EQ(CounterText(3, 2), "03");
    EXPECT_EQ(CounterText(150, 2), "150");
    EXPECT_EQ(CounterText(-1, 2), "-01");
    EXPECT_EQ(CounterText(-123, 2), "-123");
    EXPECT_EQ(CounterText(0, 1), "0");
    EXPECT_EQ(CounterText(std::numeric_limits<qint32>::min(), 2), "-2147483648");
}

QStringList Texts(const QString& increment, qint64 files, int take, bool noCounter = false) {
    RenameOptions options;
    options.incrementText = increment;
    options.noCounter = noCounter;
    FolderCounter counter(options, IncrementValue(increment), files);
    QStringList texts;
    for (int i = 0; i < take; ++i) texts.append(counter.Next());
    return texts;
}

// The counter advances before the first file, so the texts start one increment up: counting by
// five gives 05, 10, 15, while an increment of zero or a letter stays at 00.
TEST(FolderCounter, AdvancesBeforeEachFile) {
    struct Row {
        const char* label;
        const char* increment;
        qint64 files;
        bool noCounter;
        QStringList expected;
    } rows[] = {
        {"one per file", "1", 12, false, {"01", "02", "03"}},
        {"empty box counts by one", "", 12, false, {"01", "02", "03"}},
        {"nine files, one digit", "1", 9, false, {"1", "2", "3"}},
        {"ten files, two digits", "1", 10, false, {"01", "02", "03"}},
        {"by five", "5", 12, false, {"05", "10", "15"}},
        {"letter adds nothing", "x", 12, false, {"00", "00", "00"}},
        {"zero adds nothing", "0", 12, false, {"00", "00", "00"}},
        {"negative", "-1", 12, false, {"-01", "-02", "-03"}},
        {"no counter", "1", 12, true, {"", "", ""}},
        {"no 16-bit limit on width", "1", 100000, false, {"000001", "000002", "000003"}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Texts(QString::fromUtf8(row.increment), row.files, 3, row.noCounter),
                  row.expected)
            << row.label;
    }
}

// With 30 files the width is 2, so the 19th text, 95, still fits, while the 20th, 100, and the
// last, 150, run past it.
TEST(FolderCounter, LongerCountersAreWrittenInFull) {
    const QStringList texts = Texts("5", 30, 30);
    EXPECT_EQ(texts.at(18), "95");
    EXPECT_EQ(texts.at(19), "100");
    EXPECT_EQ(texts.last(), "150");
}

// The first advance reaches 2^30. The next would reach 2^31, past qint32's maximum, so the value
// stays where it is.
TEST(FolderCounter, KeepsItsValueWhereAnAdvanceWouldOverflow) {
    const QStringList texts = Texts("1073741824", 9, 3);
    EXPECT_EQ(texts, QStringList({"1073741824", "1073741824", "1073741824"}));
}

}  // namespace
}  // namespace quillon
