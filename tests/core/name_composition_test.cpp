/*
 * Tests how a new file name is built and how a name is cut into its parts. The parameterized test
 * takes each shared composition case, turns it into `RenameOptions` with `OptionsOf`, and builds a
 * `FolderCounter` as if the folder held twelve files. It then discards two counter values and
 * passes the third to `ComposeNewName`. The other tests cover a name that reduces to nothing and
 * `SplitName` on typical names.
 */
#include "rename/naming/name_composition.h"

#include <gtest/gtest.h>

#include "composition_cases.h"
#include "qt_print.h"
#include "rename/naming/counter.h"
#include "rename/naming/name_parts.h"

namespace quillon {
namespace {

using testing::CompositionCase;
using testing::kCompositionCases;

class ComposeNewNameTest : public ::testing::TestWithParam<CompositionCase> {};

// The counter runs as in a folder of twelve files, up to the third.
TEST_P(ComposeNewNameTest, GivesTheNameOfTheRules) {
    const CompositionCase& c = GetParam();
    const RenameOptions options = testing::OptionsOf(c);
    // The increment comes from the case's text through `IncrementValue`. The 12 is the number of
    // files in the folder.
    FolderCounter counter(options, IncrementValue(options.incrementText), 12);
    // The two discarded values make every case see the counter's third value.
    counter.Next();
    counter.Next();
    EXPECT_EQ(ComposeNewName(QString::fromUtf8(c.oldName), options, counter.Next()),
              QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Examples, ComposeNewNameTest, ::testing::ValuesIn(kCompositionCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Replacing the whole name with " ." and no counter leaves only dots and spaces, which gives an
// empty result.
TEST(ComposeNewName, NameOfOnlyDotsAndSpacesBecomesEmpty) {
    RenameOptions options;
    options.what = WhatToChange::Whole;
    options.prefixMode = PrefixMode::Replace;
    options.suffixMode = SuffixMode::Replace;
    options.newPrefix = QStringLiteral(" .");
    options.noCounter = true;
    EXPECT_EQ(ComposeNewName(QStringLiteral("holiday.jpg"), options, QString()), QString());
}

// A name with no dot keeps an empty suffix part. A leading dot leaves the prefix empty, and a
// trailing dot leaves "." as the suffix part.
TEST(SplitName, CutsAtTheLastDot) {
    struct Row {
        const char* name;
        const char* prefix;
        const char* suffixPart;
    } rows[] = {
        {"holiday.jpg", "holiday", ".jpg"},
        {"archive.tar.gz", "archive.tar", ".gz"},
        {"README", "README", ""},
        {".profile", "", ".profile"},
        {"ends.", "ends", "."},
    };
    for (const Row& row : rows) {
        const QString name = QString::fromUtf8(row.name);
        const NameParts parts = SplitName(name);
        EXPECT_EQ(parts.prefix, QString::fromUtf8(row.prefix)) << row.name;
        EXPECT_EQ(parts.suffixPart, QString::fromUtf8(row.suffixPart)) << row.name;
    }
}

}  // namespace
}  // namespace quillon
