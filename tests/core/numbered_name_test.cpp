/*
 * Checks NumberedName in both directions. Variant(n) puts "(n)" before the last dot of the file
 * name, and Parse reads that number back and sets the base path. One parameterized suite
 * round-trips each good row through both calls. A second suite gives Parse strings that must not
 * count as numbered; for these it expects 0 and a base equal to the whole input.
 */
#include "textutil/numbered_name.h"

#include <gtest/gtest.h>

#include "qt_print.h"

namespace quillon {
namespace {

// Catches: a parser of its own numbering at the first dot ("x(1).tar.gz"
// where the disk gives "x.tar(1).gz"), or one reading a folder's brackets.
struct VariantRow {
    const char* name;
    const char* path;
    qint64 number;
    const char* variant;
};

class NumberedNameVariants : public ::testing::TestWithParam<VariantRow> {};

TEST_P(NumberedNameVariants, AreNumberedBeforeTheFileNamesLastDotAndReadBack) {
    const VariantRow& row = GetParam();
    const QString path = QString::fromUtf8(row.path);
    // The variant is built from the plain path, and Parse must undo it exactly. For example,
    // "x.tar.gz" with 2 gives "x.tar(2).gz", which parses back to 2 with base "x.tar.gz".
    const QString variant = NumberedName(path).Variant(row.number);
    EXPECT_EQ(variant, QString::fromUtf8(row.variant));
    QString base;
    EXPECT_EQ(NumberedName::Parse(variant, &base), row.number);
    // Number 0 means the name itself. Parse finds no number in it, so the base is the variant
    // unchanged, which here equals the path.
    EXPECT_EQ(base, row.number == 0 ? variant : path);
}

// Row "Largest" uses 2147483647, the largest 32-bit signed value; the "TooLarge" row below shows
// that one more is refused.
INSTANTIATE_TEST_SUITE_P(
    Rows, NumberedNameVariants,
    ::testing::Values(VariantRow{"Plain", "a.txt", 1, "a(1).txt"},
                      VariantRow{"TheNameItself", "a.txt", 0, "a.txt"},
                      VariantRow{"LastDotOnly", "x.tar.gz", 2, "x.tar(2).gz"},
                      VariantRow{"NoDot", "readme", 3, "readme(3)"},
                      VariantRow{"DotInFolderOnly", "/d/my.folder/readme", 4,
                                 "/d/my.folder/readme(4)"},
                      VariantRow{"FullPath", "/d/photo.jpg", 12, "/d/photo(12).jpg"},
                      VariantRow{"LeadingDot", ".profile", 1, "(1).profile"},
                      VariantRow{"Largest", "a.txt", 2147483647, "a(2147483647).txt"},
                      VariantRow{"Chinese", "照片.jpg", 5, "照片(5).jpg"}),
    [](const auto& info) { return std::string(info.param.name); });

struct NotVariantRow {
    const char* name;
    const char* path;
};

class NumberedNameNotVariants : public ::testing::TestWithParam<NotVariantRow> {};

TEST_P(NumberedNameNotVariants, AreTheirOwnBase) {
    const QString path = QString::fromUtf8(GetParam().path);
    // The base starts with a marker value, so the test proves Parse overwrites it even when it
    // returns 0.
    QString base = QStringLiteral("unset");
    EXPECT_EQ(NumberedName::Parse(path, &base), 0);
    EXPECT_EQ(base, path);
}

// Each row breaks one rule of the number part: digits only, no leading zero or sign, at least 1,
// within 32 bits, directly before the name's last dot, and in the file name rather than in a
// folder.
INSTANTIATE_TEST_SUITE_P(Rows, NumberedNameNotVariants,
                         ::testing::Values(NotVariantRow{"NoBrackets", "a.txt"},
                                           NotVariantRow{"LeadingZero", "a(01).txt"},
                                           NotVariantRow{"Zero", "a(0).txt"},
                                           NotVariantRow{"Empty", "a().txt"},
                                           NotVariantRow{"Sign", "a(+1).txt"},
                                           NotVariantRow{"NotDigits", "a(x1).txt"},
                                           NotVariantRow{"TooLarge", "a(2147483648).txt"},
                                           NotVariantRow{"BeforeAnEarlierDot", "x(1).tar.gz"},
                                           NotVariantRow{"InTheFolder", "/d/a(1)/b"},
                                           NotVariantRow{"OpenInTheFolder", "/d/a(/1)"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillon
