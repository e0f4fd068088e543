/*
 * Checks FormatNewName, one row per name and operation index, with pinyin and page titles supplied
 * by fixed lambdas so only the naming rules are under test. A name is split at its first dot into
 * head and tail; operations act on one part or the whole. An empty optional means the file is left
 * alone. Further tests cover the split itself, a missing pinyin table, and the folder name taken
 * from a path.
 */
#include "format/format_operations.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace quillon {
namespace {

struct OperationCase {
    const char* label;
    const char* name;
    int index;
    const char* expected;  // nullptr: the file is left alone
};

// Pinyin and titles come from fixed texts here; their own tests cover them.
FormatSources FixedSources() {
    FormatSources sources;
    // Only the exact head "中文" has a pinyin form; any other head comes back unchanged.
    sources.pinyin = [](const QString& head) -> std::optional<QString> {
        return head == QStringLiteral("中文") ? QStringLiteral("zhongwen") : head;
    };
    // Paths ending in "dots" give a title with trailing dots and a space, which exercises
    // trimming. notitle.HTM gives an empty title, meaning none. Every other path gets the same
    // fixed title.
    sources.pageTitle = [](const QString& path) {
        if (path.endsWith(QStringLiteral("dots"))) return QStringLiteral("To be continued... ");
        return path.endsWith(QStringLiteral("notitle.HTM")) ? QString()
                                                            : QStringLiteral("Annual Report 2003");
    };
    return sources;
}

class OperationTable : public ::testing::TestWithParam<OperationCase> {};

TEST_P(OperationTable, GivesTheNewName) {
    // The folder "/data/Trip/" supplies "Trip" to the folder-name rows, and index -1 or 12 is
    // passed straight to FormatOperationFromIndex.
    const OperationCase& c = GetParam();
    const std::optional<QString> result =
        FormatNewName(FormatOperationFromIndex(c.index), QStringLiteral("/data/Trip/"),
                      QString::fromUtf8(c.name), FixedSources());
    // value_or lets a wrongly produced name be printed in the failure message.
    if (c.expected == nullptr) {
        EXPECT_FALSE(result.has_value()) << result.value_or(QString()).toStdString();
    } else {
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->toStdString(), c.expected);
    }
}

// Tail means everything from the first dot. Upper tail turns "my old file.Tar.GZ" into "my old
// file.TAR.GZ", and lower head of "MY.Old.File" changes only "MY". A dot file has an empty head,
// so head operations keep it unchanged, while underscores or space removal with no space in the
// head leave the file alone. Trailing dots and spaces are cut: "notes. . " becomes "notes".
// Indices -1 and 12 fall back to lowering the whole name.
const OperationCase kOperationCases[] = {
    {"Readme_LowerName", "Readme.TXT", 0, "readme.txt"},
    {"Readme_UpperName", "Readme.TXT", 1, "README.TXT"},
    {"Readme_LowerHead", "Readme.TXT", 2, "readme.TXT"},
    {"Readme_UpperHead", "Readme.TXT", 3, "README.TXT"},
    {"Readme_Proper", "Readme.TXT", 4, "Readme.txt"},
    {"Readme_UpperTail", "Readme.TXT", 5, "Readme.TXT"},
    {"Readme_LowerTail", "Readme.TXT", 6, "Readme.txt"},
    {"TarGz_Underscores", "my old file.Tar.GZ", 8, "my_old_file.tar.gz"},
    {"TarGz_RemoveSpaces", "my old file.Tar.GZ", 9, "myoldfile.tar.gz"},
    {"TarGz_UpperTailFromFirstDot", "my old file.Tar.GZ", 5, "my old file.TAR.GZ"},
    {"TarGz_Proper", "my old file.Tar.GZ", 4, "My Old File.tar.gz"},
    {"TarGz_LowerHeadKeepsWholeTail", "MY.Old.File", 2, "my.Old.File"},
    {"Chinese_ProperStartsNoWord", "中文ABC.TXT", 4, "中文abc.txt"},
    {"Chinese_UpperKeepsHanzi", "中文abc.txt", 1, "中文ABC.TXT"},
    {"Chinese_Pinyin", "中文.TXT", 7, "zhongwen.txt"},
    {"NoDot_UpperTailSameName", "README", 5, "README"},
    {"NoDot_LowerTailSameName", "Makefile", 6, "Makefile"},
    {"NoDot_LowerName", "Makefile", 0, "makefile"},
    {"DotFile_LowerHeadUnchanged", ".htaccess", 2, ".htaccess"},
    {"DotFile_UpperHeadUnchanged", ".htaccess", 3, ".htaccess"},
    {"DotFile_UnderscoresLeftAlone", ".htaccess", 8, nullptr},
    {"DotFile_RemoveSpacesLeftAlone", ".htaccess", 9, nullptr},
    {"NoSpaceInHead_Underscores", "plain.my file.txt", 8, nullptr},
    {"NoSpaceInHead_Remove", "plain.TXT", 9, nullptr},
    {"SpacesInTailUntouched", "a b.My Doc.TXT", 8, "a_b.my doc.txt"},
    {"Title_LowerTail", "page.HTM", 10, "Annual Report 2003.htm"},
    {"Title_NoneLeftAlone", "notitle.HTM", 10, nullptr},
    {"FolderName_LowerTail", "a.JPG", 11, "Trip.jpg"},
    {"FolderName_NoDot", "notes", 11, "Trip"},
    // No name ends in a dot or a space; one made only of them is empty, and
    // its rename fails.
    {"TrailingDot_LowerName", "Readme.TXT.", 0, "readme.txt"},
    {"TrailingDotsAndSpaces_UpperTail", "notes. . ", 5, "notes"},
    {"TrailingDot_Pinyin", "中文.", 7, "zhongwen"},
    {"TitleEndingInDots", "dots", 10, "To be continued"},
    {"OnlyDots_Empty", "...", 0, ""},
    {"NoSelection_ActsAsLower", "Readme.TXT", -1, "readme.txt"},
    {"PastTheList_ActsAsLower", "Readme.TXT", 12, "readme.txt"},
};

// Each row's label becomes its test name.
INSTANTIATE_TEST_SUITE_P(Names, OperationTable, ::testing::ValuesIn(kOperationCases),
                         [](const auto& info) { return std::string(info.param.label); });

// "a.b.txt" splits into "a" and ".b.txt". ".profile" has an empty head and "README" an empty tail.
TEST(SplitAtFirstDot, SplitsAtTheFirstDotNotTheLast) {
    const auto [head, tail] = SplitAtFirstDot(QStringLiteral("a.b.txt"));
    EXPECT_EQ(head, QStringLiteral("a"));
    EXPECT_EQ(tail, QStringLiteral(".b.txt"));
    EXPECT_EQ(SplitAtFirstDot(QStringLiteral(".profile")).head, QString());
    EXPECT_EQ(SplitAtFirstDot(QStringLiteral("README")).tail, QString());
}

// A pinyin source that returns nothing leaves the file alone rather than keeping its old name as a
// result.
TEST(FormatNewName, MissingPinyinTableLeavesTheFileAlone) {
    FormatSources sources;
    sources.pinyin = [](const QString&) -> std::optional<QString> { return std::nullopt; };
    EXPECT_FALSE(FormatNewName(FormatOperation::Pinyin, QStringLiteral("/d/"),
                               QStringLiteral("中文.TXT"), sources));
}

// The last folder of a path ending in a separator gives the name. The root has none, so FolderName
// leaves the file alone even with default sources.
TEST(FolderNameForFiles, IsTheLastFolderAndEmptyAtTheRoot) {
    EXPECT_EQ(FolderNameForFiles(QStringLiteral("/home/me/Photos/Trip/")), QStringLiteral("Trip"));
    EXPECT_EQ(FolderNameForFiles(QStringLiteral("/Trip/")), QStringLiteral("Trip"));
    EXPECT_EQ(FolderNameForFiles(QStringLiteral("/")), QString());
    EXPECT_FALSE(FormatNewName(FormatOperation::FolderName, QStringLiteral("/"),
                               QStringLiteral("a.JPG"), {}));
}

}  // namespace
}  // namespace quillon
