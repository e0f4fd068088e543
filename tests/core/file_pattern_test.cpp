#include <gtest/gtest.h>

#include "rename/listing/file_filter.h"

namespace quillon {
namespace {

// Patterns as a user types them: blanks around an item are not part of it,
// and a pattern without any item is empty and matches nothing.
TEST(FilePattern, TrimsTypedItems) {
    const struct {
        const char* label;
        const char* pattern;
        const char* name;
        bool matches;
        bool empty;
    } rows[] = {
        {"SpaceAfterSemicolonFirst", "*.jpg; *.txt", "a.jpg", true, false},
        {"SpaceAfterSemicolonSecond", "*.jpg; *.txt", "b.txt", true, false},
        {"SpacesAroundOneItem", "  *.txt  ", "b.txt", true, false},
        {"TabAroundAnItem", "*.gif;\t*.png\t", "c.png", true, false},
        {"EveryNameWithSpaces", " *.* ", "README", true, false},
        {"InnerSpaceStays", "my *.txt", "my notes.txt", true, false},
        {"InnerSpaceStaysNoMatch", "my *.txt", "mynotes.txt", false, false},
        {"OnlySemicolon", ";", "a.txt", false, true},
        {"OnlyBlanksAndSemicolons", " ; ;", "a.txt", false, true},
        {"Nothing", "", "a.txt", false, true},
        {"TrailingSemicolon", "*.jpg;*.jpeg;", "a.jpeg", true, false},
    };
    for (const auto& row : rows) {
        const FilePattern pattern(QString::fromUtf8(row.pattern));
        EXPECT_EQ(pattern.Matches(QString::fromUtf8(row.name)), row.matches) << row.label;
        EXPECT_EQ(pattern.IsEmpty(), row.empty) << row.label;
    }
}

}  // namespace
}  // namespace quillon
