/*
 * Tests the path helpers: separator handling in AddBackslash and GetLastPathPart, suffix reading,
 * existence checks, wildcard matching with DirHasMatch, and UniqueFileName's numbered search.
 * Table cases write paths with "/" and convert them through Native, so one table holds on every
 * platform. The existence tests build files, folders and links, including dangling ones, in a
 * fresh ScratchFolder for each test. UniqueFileName is tested both with an injected exists
 * callback over a set of taken names and against the real disk.
 */
#include "textutil/path_functions.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>

#include "platform/path_separator.h"
#include "scratch_folder.h"
#include "textutil/text_functions.h"

namespace quillon {
namespace {

using testing::ScratchFolder;

// Paths in the cases are written with "/" and turned into the platform's
// separator, so the same table states the rules everywhere.
QString Native(QString path) {
    // replace edits the copy taken by value and returns it, so the caller's string is untouched.
    return path.replace(QLatin1Char('/'), PathSeparator());
}

struct AddBackslashCase {
    const char* name;
    const char* path;
    const char* expected;
};

TEST(AddBackslash, AddsExactlyOneSeparator) {
    // Only an empty path, or one that already ends in a separator, is left alone. A bare drive
    // like "C:" gets one separator, and a doubled separator is kept as it is.
    const AddBackslashCase cases[] = {
        {"empty stays empty", "", ""},      {"folder gets one", "/tmp", "/tmp/"},
        {"root stays", "/", "/"},           {"drive gets one", "C:", "C:/"},
        {"drive root stays", "C:/", "C:/"}, {"doubled separator is not collapsed", "/a//", "/a//"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AddBackslash(Native(c.path)), Native(c.expected)) << c.name;
    }
}

#ifndef Q_OS_WIN
TEST(AddBackslash, BackslashIsNotASeparatorOnThisPlatform) {
    // Here "/" is the only separator, so "dir\\" does not end in one and a "/" is appended after
    // the backslash.
    EXPECT_EQ(AddBackslash("dir\\"), "dir\\/");
}
#endif

class ExistenceTest : public ::testing::Test {
  protected:
    // The fixture owns the folder, so each test starts in its own empty ScratchFolder.
    ScratchFolder folder;
};

TEST_F(ExistenceTest, AnswersForEveryKindOfEntry) {
    const QString file = folder.Write("file.txt", "x");
    const QString sub = folder.MakeFolder("sub");
    // The link points at "gone", which is never created, so it dangles.
    ASSERT_TRUE(QFile::link(folder.PathOf("gone"), folder.PathOf("dangling")));
    ASSERT_TRUE(QFile::link(sub, folder.PathOf("link-to-sub")));
    ASSERT_TRUE(QFile::link(file, folder.PathOf("link-to-file")));

    struct Case {
        const char* name;
        QString path;
        bool fileExists;
        bool folderExists;
    };
    // FileExists is true for any entry that occupies the name, including a folder or a dangling
    // link. FolderExists needs a folder at the end, reached directly or through a link. A path
    // through a file, an empty path, or one holding a NUL is neither.
    const Case cases[] = {
        {"plain file", file, true, false},
        {"folder", sub, true, true},
        {"folder with trailing separator", AddBackslash(sub), true, true},
        {"missing", folder.PathOf("missing"), false, false},
        {"dangling link still occupies its name", folder.PathOf("dangling"), true, false},
        {"link to a folder", folder.PathOf("link-to-sub"), true, true},
        {"link to a file", folder.PathOf("link-to-file"), true, false},
        {"below a file (path not found)", file + "/inner", false, false},
        {"below a missing folder", folder.PathOf("missing/inner"), false, false},
        {"empty path", QString(), false, false},
        {"NUL in the path", folder.PathOf(QString("file.txt") + QChar(u'\0') + "x"), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileExists(c.path), c.fileExists) << c.name;
        EXPECT_EQ(FolderExists(c.path), c.folderExists) << c.name;
    }
}

TEST_F(ExistenceTest, NameThatCannotBeExaminedCountsAsTaken) {
    // Too long for the file system: not "not found", so never taken as free.
    const QString tooLong = folder.PathOf(QString(300, QLatin1Char('a')));
    // The lookup fails for a reason other than not-found, and both checks must then report the
    // name as taken.
    EXPECT_TRUE(FileExists(tooLong));
    EXPECT_TRUE(FolderExists(tooLong));
}

TEST_F(ExistenceTest, DirHasMatchListsPlainFilesOnly) {
    folder.Write("a.txt", "");
    folder.Write("B.Doc", "");
    folder.Write(".hidden.log", "");
    folder.Write("[1]photo.jpg", "");
    folder.Write("中文.txt", "");
    folder.MakeFolder("dir.txt.d");
    folder.MakeFolder("folder.bin");
    ASSERT_TRUE(QFile::link(folder.PathOf("gone"), folder.PathOf("dangling.lnk")));

    struct Case {
        const char* name;
        const char* pattern;
        bool expected;
    };
    // These rows fix how DirHasMatch matches. Only "*" and "?" are wildcards, letter case is
    // ignored with a wildcard, and brackets are literal. Only visible plain files count, so hidden
    // files, folders and dangling links never match, even by exact name.
    const Case cases[] = {
        {"wildcard matches a file", "*.txt", true},
        {"wildcard without a match", "*.xls", false},
        {"letter case does not count with a wildcard", "*.doc", true},
        {"question mark is one character", "?.txt", true},
        {"question mark is not two", "??.doc", false},
        {"hidden file is not listed", "*.log", false},
        {"hidden file by name is not listed", ".hidden.log", false},
        {"folders are not files", "*.bin", false},
        {"folder by name is not a file", "folder.bin", false},
        {"dangling link is not a file", "*.lnk", false},
        {"brackets are plain characters", "[1]*.jpg", true},
        {"brackets are not a character class", "[1]hoto.jpg", false},
        {"Chinese name", "中*", true},
        {"plain file by name", "a.txt", true},
        {"missing name", "missing.txt", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DirHasMatch(folder.PathOf(QString::fromUtf8(c.pattern))), c.expected) << c.name;
    }
    // An empty pattern and a pattern inside a missing folder both give false.
    EXPECT_FALSE(DirHasMatch(QString()));
    EXPECT_FALSE(DirHasMatch(folder.PathOf("missing-folder/*.txt")));
}

TEST(GetFileSuffix, TakesTheTextAfterTheLastDot) {
    struct Case {
        const char* name;
        const char* fileName;
        const char* expected;
    };
    // The suffix is everything after the last dot. It is empty when there is no dot or the dot is
    // last. A leading dot counts, so ".bashrc" gives "bashrc".
    const Case cases[] = {
        {"ordinary name", "Preview.html", "html"},
        {"no dot", "README", ""},
        {"final dot", "name.", ""},
        {"dot and a word", ".bashrc", "bashrc"},
        {"only the last dot counts", "archive.tar.gz", "gz"},
        {"empty", "", ""},
        {"Chinese suffix", "文件.文本", "文本"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetFileSuffix(QString::fromUtf8(c.fileName)), QString::fromUtf8(c.expected))
            << c.name;
    }
}

TEST(GetLastPathPart, ReturnsTheLastComponent) {
    struct Case {
        const char* name;
        const char* path;
        bool useSlash;
        const char* expected;
    };
    // Drive forms give empty: "C:", a drive root, or any three characters with a colon second such
    // as "a:b". Otherwise one trailing separator is dropped and the text after the previous
    // separator is returned, so "/a/b//" gives "".
    const Case cases[] = {
        {"drive", "C:", false, ""},
        {"drive root", "C:/", false, ""},
        {"drive root with backslash, slash flag", "C:\\", true, ""},
        {"three characters with a colon", "a:b", true, ""},
        {"longer path with a colon is a path", "C:/dir", false, "dir"},
        {"folder with trailing separator", "/home/user/", false, "user"},
        {"file path", "/home/user/file.txt", false, "file.txt"},
        {"no separator", "name", false, "name"},
        {"only one final separator is dropped", "/a/b//", false, ""},
        {"root", "/", false, ""},
        {"web address with the slash flag", "http://host/dir/page.html", true, "page.html"},
        {"web address ending in a slash", "http://host/dir/", true, "dir"},
        {"empty", "", false, ""},
    };
    for (const auto& c : cases) {
        // Rows with the slash flag keep "/" as written, because the flag picks "/" whatever the
        // platform separator is; the other rows go through Native.
        const QString path = c.useSlash ? QString(c.path) : Native(c.path);
        EXPECT_EQ(GetLastPathPart(path, c.useSlash), c.expected) << c.name;
    }
}

#ifndef Q_OS_WIN
TEST(GetLastPathPart, SlashFlagPicksSlashEvenWhereBackslashIsTheSeparator) {
    // On this platform both choices are "/", and "\" is part of a name.
    EXPECT_EQ(GetLastPathPart("dir\\file", false), "dir\\file");
    EXPECT_EQ(GetLastPathPart("dir\\file", true), "dir\\file");
}
#endif

TEST(UniqueFileName, NumbersBeforeTheLastDotOfTheName) {
    struct Case {
        const char* name;
        const char* path;
        std::vector<const char*> taken;
        const char* expected;
    };
    // The number goes before the last dot of the last component, or at the end when that component
    // has no dot. The lowest free number wins: with "(2)" taken but "(1)" free, the answer is
    // "(1)".
    const Case cases[] = {
        {"free path is returned unchanged", "/d/x.txt", {}, "/d/x.txt"},
        {"first variant", "/d/x.txt", {"/d/x.txt"}, "/d/x(1).txt"},
        {"skips taken variants", "/d/x.txt", {"/d/x.txt", "/d/x(1).txt"}, "/d/x(2).txt"},
        {"takes the first gap", "/d/x.txt", {"/d/x.txt", "/d/x(2).txt"}, "/d/x(1).txt"},
        {"no dot numbers at the end", "/d/x", {"/d/x", "/d/x(1)"}, "/d/x(2)"},
        {"dot in a folder stays in its folder", "/a.b/file", {"/a.b/file"}, "/a.b/file(1)"},
        {"last dot of the name", "/d/a.tar.gz", {"/d/a.tar.gz"}, "/d/a.tar(1).gz"},
        {"leading dot", "/d/.rc", {"/d/.rc"}, "/d/(1).rc"},
        {"bare name", "x.txt", {"x.txt"}, "x(1).txt"},
    };
    for (const auto& c : cases) {
        QSet<QString> taken;
        for (const char* t : c.taken) taken.insert(Native(t));
        // Only names in the set count as taken, so this search never looks at the disk.
        const auto exists = [&](const QString& p) { return taken.contains(p); };
        EXPECT_EQ(UniqueFileName(Native(c.path), exists), Native(c.expected)) << c.name;
    }
}

TEST(UniqueFileName, CounterGoesBeyondSixteenBits) {
    const auto exists = [](const QString& p) {
        // Every "x(n)" below 40000 is taken. 40000 is above 32767, the largest signed 16-bit
        // value, so a 16-bit counter could not reach the answer.
        return p == "x.txt" || (p.startsWith("x(") && p.mid(2, p.indexOf(')') - 2).toInt() < 40000);
    };
    EXPECT_EQ(UniqueFileName("x.txt", exists), "x(40000).txt");
}

TEST_F(ExistenceTest, UniqueFileNameChecksTheRealFolder) {
    folder.Write("x.txt", "");
    folder.Write("x(1).txt", "");
    // A dangling link still occupies "x(2).txt", so the first free variant is "x(3).txt".
    ASSERT_TRUE(QFile::link(folder.PathOf("gone"), folder.PathOf("x(2).txt")));
    EXPECT_EQ(UniqueFileName(folder.PathOf("x.txt")), folder.PathOf("x(3).txt"));
    EXPECT_EQ(UniqueFileName(folder.PathOf("free.txt")), folder.PathOf("free.txt"));

    folder.MakeFolder("a.b");
    folder.Write("a.b/file", "");
    // The dot in the folder "a.b" is ignored, so the number goes at the end of "file".
    EXPECT_EQ(UniqueFileName(folder.PathOf("a.b/file")), folder.PathOf("a.b/file(1)"));
}

// An empty string is the result that shows no free name was found.
TEST_F(ExistenceTest, UniqueFileNameGivesUpWhenNamesCannotBeExamined) {
    // Every variant of a name too long for the file system fails the same way;
    // the search must end instead of trying every 32-bit number.
    EXPECT_EQ(UniqueFileName(folder.PathOf(QString(300, QLatin1Char('a')) + ".txt")), QString());
}

}  // namespace
}  // namespace quillon
