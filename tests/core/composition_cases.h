/*
 * A table of worked rename examples shared by the tests: each row gives an old name, the rename
 * options and the exact expected new name, with the file assumed to be the third of twelve listed
 * files. OptionsOf turns a row into RenameOptions for in-process use. The command-line test turns
 * the same rows into program options and uses CompanionNames to surround the file, so that it
 * lands third in its folder. Each row's label also names the test generated from it.
 */
#pragma once

#include <QString>
#include <QStringList>

#include "rename/naming/rename_options.h"

namespace quillon::testing {

// The worked examples of the rename rules: the file is the third of twelve
// listed files, so with the increment 1 its counter text is "03".
struct CompositionCase {
    // Becomes the name of the generated command-line test, so it must be unique and use only
    // letters, digits and underscores.
    const char* label;
    const char* oldName;
    WhatToChange what;
    PrefixMode prefixMode;
    SuffixMode suffixMode;
    // Also serves as the text to remove under PrefixMode::Delete. The rows with "DAY" and with
    // "day" both turn holiday into holi, so deleting ignores case.
    const char* newPrefix;
    // An empty new suffix matters: with SuffixMode::Replace it removes the old suffix and its dot,
    // turning holiday.jpg into holiday. Trailing dots and blanks are dropped, so "bak. ." gives
    // holiday.jpg.bak.
    const char* newSuffix;
    // The typed increment box; "" is a real row value. The expected names show that an empty box
    // still gives the counter "03" in whole mode and with prefix replace, but no counter with
    // prefix before or after.
    const char* increment;
    // Turns the counter text off whatever the increment says, as the result tripholiday.bak for
    // WholeNoCounter shows.
    bool noCounter;
    // The exact new name. Rows where it equals oldName, such as SuffixAfterEmptyKeepsTheName, are
    // runs that change nothing.
    const char* expected;
};

using W = WhatToChange;
using PM = PrefixMode;
using SM = SuffixMode;

// clang-format off
inline const CompositionCase kCompositionCases[] = {
    // Whole name: every prefix mode with every suffix mode.
    {"WholeReplaceReplace", "holiday.jpg", W::Whole, PM::Replace, SM::Replace, "trip", "bak", "1",
     false, "trip03.bak"},
    {"WholeReplaceBefore", "holiday.jpg", W::Whole, PM::Replace, SM::Before, "trip", "bak", "1",
     false, "trip03.bak.jpg"},
    {"WholeReplaceAfter", "holiday.jpg", W::Whole, PM::Replace, SM::After, "trip", "bak", "1",
     false, "trip03.jpg.bak"},
    {"WholeBeforeReplace", "holiday.jpg", W::Whole, PM::Before, SM::Replace, "trip", "bak", "1",
     false, "trip03holiday.bak"},
    {"WholeBeforeBefore", "holiday.jpg", W::Whole, PM::Before, SM::Before, "trip", "bak", "1",
     false, "trip03holiday.bak.jpg"},
    {"WholeBeforeAfter", "holiday.jpg", W::Whole, PM::Before, SM::After, "trip", "bak", "1", false,
     "trip03holiday.jpg.bak"},
    {"WholeAfterReplace", "holiday.jpg", W::Whole, PM::After, SM::Replace, "trip", "bak", "1",
     false, "holidaytrip03.bak"},
    {"WholeAfterBefore", "holiday.jpg", W::Whole, PM::After, SM::Before, "trip", "bak", "1", false,
     "holidaytrip03.bak.jpg"},
    {"WholeAfterAfter", "holiday.jpg", W::Whole, PM::After, SM::After, "trip", "bak", "1", false,
     "holidaytrip03.jpg.bak"},
    {"WholeDeleteReplace", "holiday.jpg", W::Whole, PM::Delete, SM::Replace, "DAY", "bak", "1",
     false, "holi03.bak"},
    {"WholeDeleteBefore", "holiday.jpg", W::Whole, PM::Delete, SM::Before, "day", "bak", "1", false,
     "holi03.bak.jpg"},
    {"WholeDeleteAfter", "holiday.jpg", W::Whole, PM::Delete, SM::After, "day", "bak", "1", false,
     "holi03.jpg.bak"},
    {"WholeIncrementEmpty", "holiday.jpg", W::Whole, PM::Replace, SM::Replace, "trip", "bak", "",
     false, "trip03.bak"},
    {"WholeNoCounter", "holiday.jpg", W::Whole, PM::Before, SM::Replace, "trip", "bak", "1", true,
     "tripholiday.bak"},
    {"WholeBeforeBeforeNoDot", "README", W::Whole, PM::Before, SM::Before, "trip", "bak", "1",
     false, "trip03README.bak"},
    // Prefix only, increment given and increment box empty.
    {"PrefixReplace", "holiday.jpg", W::Prefix, PM::Replace, SM::After, "trip", "bak", "1", false,
     "trip03.jpg"},
    {"PrefixBefore", "holiday.jpg", W::Prefix, PM::Before, SM::After, "trip", "bak", "1", false,
     "trip03holiday.jpg"},
    {"PrefixAfter", "holiday.jpg", W::Prefix, PM::After, SM::After, "trip", "bak", "1", false,
     "holidaytrip03.jpg"},
    {"PrefixDelete", "holiday.jpg", W::Prefix, PM::Delete, SM::After, "day", "bak", "1", false,
     "holi.jpg"},
    {"PrefixReplaceIncrementEmpty", "holiday.jpg", W::Prefix, PM::Replace, SM::After, "trip", "bak",
     "", false, "trip03.jpg"},
    {"PrefixBeforeIncrementEmpty", "holiday.jpg", W::Prefix, PM::Before, SM::After, "trip", "bak",
     "", false, "tripholiday.jpg"},
    {"PrefixAfterIncrementEmpty", "holiday.jpg", W::Prefix, PM::After, SM::After, "trip", "bak", "",
     false, "holidaytrip.jpg"},
    {"PrefixDeleteIncrementEmpty", "holiday.jpg", W::Prefix, PM::Delete, SM::After, "DAY", "bak",
     "", false, "holi.jpg"},
    {"PrefixDeleteEmptyTextKeepsName", "holiday.jpg", W::Prefix, PM::Delete, SM::After, "", "bak",
     "1", false, "holiday.jpg"},
    {"PrefixReplaceNoCounter", "holiday.jpg", W::Prefix, PM::Replace, SM::After, "trip", "bak", "1",
     true, "trip.jpg"},
    {"PrefixBeforeDotFile", ".profile", W::Prefix, PM::Before, SM::After, "trip", "bak", "1", false,
     "trip03.profile"},
    // Suffix only: no counter text ever.
    {"SuffixReplace", "holiday.jpg", W::Suffix, PM::Replace, SM::Replace, "trip", "bak", "1", false,
     "holiday.bak"},
    {"SuffixBefore", "holiday.jpg", W::Suffix, PM::Before, SM::Before, "trip", "bak", "1", false,
     "holiday.bak.jpg"},
    {"SuffixAfter", "holiday.jpg", W::Suffix, PM::After, SM::After, "trip", "bak", "1", false,
     "holiday.jpg.bak"},
    {"SuffixReplaceLastDotOnly", "archive.tar.gz", W::Suffix, PM::Before, SM::Replace, "trip",
     "bak", "1", false, "archive.tar.bak"},
    {"SuffixReplaceNoDot", "README", W::Suffix, PM::Before, SM::Replace, "", "bak", "1", false,
     "README.bak"},
    {"SuffixBeforeNoDot", "README", W::Suffix, PM::Before, SM::Before, "", "bak", "1", false,
     "README.bak"},
    {"SuffixAfterNoDot", "README", W::Suffix, PM::Before, SM::After, "", "bak", "1", false,
     "README.bak"},
    // No name ends in a dot or a space: the start state (suffix after, empty
    // new suffix) leaves names as they are.
    {"SuffixReplaceEmptyDropsTheDot", "holiday.jpg", W::Suffix, PM::Before, SM::Replace, "", "",
     "1", false, "holiday"},
    {"SuffixAfterEmptyKeepsTheName", "holiday.jpg", W::Suffix, PM::Before, SM::After, "", "", "1",
     false, "holiday.jpg"},
    {"SuffixEndingInDotAndSpace", "holiday.jpg", W::Suffix, PM::Before, SM::After, "", "bak. .",
     "1", false, "holiday.jpg.bak"},
    {"WholeEmptySuffixDropsTheDot", "holiday.jpg", W::Whole, PM::Before, SM::Replace, "trip", "",
     "1", false, "trip03holiday"},
    {"PrefixEndingInSpaceNoSuffix", "README", W::Prefix, PM::After, SM::After, "ok ", "", "", false,
     "READMEok"},
};
// clang-format on

inline RenameOptions OptionsOf(const CompositionCase& c) {
    // Fields that a row does not carry keep RenameOptions' defaults. The increment is stored as
    // typed text, and tests that need its number read it separately, as counter_test does with
    // IncrementValue.
    RenameOptions options;
    options.what = c.what;
    options.prefixMode = c.prefixMode;
    options.suffixMode = c.suffixMode;
    options.newPrefix = QString::fromUtf8(c.newPrefix);
    options.newSuffix = QString::fromUtf8(c.newSuffix);
    options.incrementText = QString::fromUtf8(c.increment);
    options.noCounter = c.noCounter;
    return options;
}

// Eleven companions that sort around the example file so that it is the
// third of twelve: two before it, nine after it.
inline QStringList CompanionNames() {
    // In character order '!' sorts before the '.', capital and small letters that start the
    // example names, and "zz" sorts after every one of them, so each old name is the third.
    QStringList names{QStringLiteral("!a.txt"), QStringLiteral("!b.txt")};
    // zz1 to zz9 keep numeric order because each has one digit, and the twelve files together give
    // a two-digit counter.
    for (int i = 1; i <= 9; ++i) names.append(QStringLiteral("zz%1.txt").arg(i));
    return names;
}

}  // namespace quillon::testing
