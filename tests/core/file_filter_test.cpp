/*
 * Checks file name patterns, the listing order and FileFilter's folder listings. A pattern is a
 * semicolon-separated list of wildcards, each matched against the whole name in any case.
 * FileFilter keeps regular files and links to files as a sorted snapshot, and it reports
 * undecodable names apart. The packed listing functions must agree with the plain ones on names,
 * inodes and skipped names, also for large folders, and their names must behave as independent
 * strings.
 */
#include "rename/listing/file_filter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "qt_print.h"
#include "rename/moving/name_index.h"
#include "temp_tree.h"

namespace quillon {
namespace {

TEST(FilePattern, MatchesTheWholeNameInAnyCase) {
    struct Row {
        const char* pattern;
        const char* name;
        bool matches;
    } rows[] = {
        {"*.jpg;*.jpeg;", "photo.jpg", true},
        {"*.jpg;*.jpeg;", "photo.JPEG", true},
        {"*.jpg;*.jpeg;", "photo.jpg.txt", false},
        {"*.*", "README", true},
        {"*.*", ".hidden", true},
        {"*.txt", "notes.TXT", true},
        {"*.txt", "txt", false},
        {"a?c.txt", "abc.txt", true},
        {"a?c.txt", "ac.txt", false},
        {"a?c.txt", "a中c.txt", true},
        {"*", "anything.at.all", true},
        {"*.", "trailing.", true},
        {"*a*b*", "xaxxbx", true},
        {"*a*b*", "xbxxax", false},
        {";;", "file.txt", false},
        {"", "file.txt", false},
        {"*.ÄBC", "x.äbc", true},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(FilePattern(QString::fromUtf8(row.pattern)).Matches(QString::fromUtf8(row.name)),
                  row.matches)
            << row.pattern << " / " << row.name;
    }
}

// Names equal apart from case never tie: the uppercase one comes first, so "A.TXT" sorts before
// "a.txt" and "B.txt" before "b.txt".
TEST(NameOrderLess, IgnoresCaseButNeverTies) {
    QStringList names{"b.txt", "B.txt", "a.txt", "A.TXT", "c.txt"};
    std::sort(names.begin(), names.end(), NameOrderLess);
    EXPECT_EQ(names, QStringList({"A.TXT", "a.txt", "B.txt", "b.txt", "c.txt"}));
}

class FileFilterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Beside six plain files, the fixture makes a folder, a link to a folder, a link to a
        // file, a dangling link and a FIFO, all named *.txt, so only the type decides what is
        // listed.
        for (const char* name : {"b.txt", "A.txt", "a.txt", ".hidden.txt", "noext", "c.dat"}) {
            tree.Write(QString::fromUtf8(name));
        }
        tree.MakeFolder("folder.txt");
        ASSERT_EQ(symlink(".", tree.Path("linkdir.txt").toUtf8().constData()), 0);
        ASSERT_EQ(symlink("b.txt", tree.Path("linkfile.txt").toUtf8().constData()), 0);
        ASSERT_EQ(symlink("missing", tree.Path("dangling.txt").toUtf8().constData()), 0);
        ASSERT_EQ(mkfifo(tree.Path("pipe.txt").toUtf8().constData(), 0600), 0);
    }
    testing::TempTree tree;
};

TEST_F(FileFilterTest, ListsFilesAndLinksToFilesOnly) {
    FileFilter filter(tree.Path(), "*.txt");
    // The folder, the link to a folder and the FIFO are left out; the dangling link is kept.
    // ".hidden.txt" comes first because '.' sorts before letters.
    EXPECT_EQ(filter.Entries(), QStringList({".hidden.txt", "A.txt", "a.txt", "b.txt",
                                             "dangling.txt", "linkfile.txt"}));
    EXPECT_TRUE(filter.Error().isEmpty());
}

TEST_F(FileFilterTest, EveryNamePatternTakesNamesWithoutDot) {
    FileFilter filter(tree.Path(), "*.*");
    EXPECT_TRUE(filter.Entries().contains("noext"));
    EXPECT_TRUE(filter.Entries().contains("c.dat"));
}

TEST_F(FileFilterTest, IsASnapshotUntilRefreshed) {
    // Entries are read once; Refresh rereads the folder, and SetPattern applies the new pattern at
    // once.
    FileFilter filter(tree.Path(), "*.txt");
    tree.Write("new.txt");
    EXPECT_FALSE(filter.Entries().contains("new.txt"));
    filter.Refresh();
    EXPECT_TRUE(filter.Entries().contains("new.txt"));
    filter.SetPattern("*.dat");
    EXPECT_EQ(filter.Entries(), QStringList({"c.dat"}));
}

TEST_F(FileFilterTest, LeavesOutNamesThatAreNotText) {
    // The name is made through its raw bytes, since 0xFF cannot be written through a QString.
    const QByteArray raw = QFile::encodeName(tree.Path()) + "/bad\xff.txt";
    FILE* file = fopen(raw.constData(), "w");
    ASSERT_NE(file, nullptr);
    fclose(file);
    FileFilter filter(tree.Path(), "*.txt");
    EXPECT_EQ(filter.Entries(), QStringList({".hidden.txt", "A.txt", "a.txt", "b.txt",
                                             "dangling.txt", "linkfile.txt"}));
    // Unlink succeeding proves the file was only left out of the list, not removed.
    EXPECT_EQ(::unlink(raw.constData()), 0);  // still there, only left out
}

TEST(FileFilter, UnreadableFolderListsNothingAndSaysWhy) {
    // An unreadable folder gives an empty list and a non-empty error rather than failing outright.
    FileFilter filter("/nonexistent/quillon", "*.*");
    EXPECT_EQ(filter.Count(), 0);
    EXPECT_FALSE(filter.Error().isEmpty());
}

TEST(FileFilter, NamesThatAreNotUtf8AreListedAsSkipped) {
    testing::TempTree tree;
    tree.Write("good.txt");
    const QByteArrayList bad{QByteArray("bad\xff.txt"), QByteArray("other\xfe.jpg")};
    for (const QByteArray& name : bad) {
        const QByteArray path = QFile::encodeName(tree.Path()) + '/' + name;
        ::close(::open(path.constData(), O_WRONLY | O_CREAT, 0600));
    }
    const FileFilter filter(tree.Path(), "*.txt");
    EXPECT_EQ(filter.Entries(), QStringList({"good.txt"}));
    // Only the .txt name is reported as skipped, not the .jpg one: the pattern still decides which
    // undecodable names count. The folder handle stays open afterwards.
    EXPECT_EQ(filter.Skipped(), QByteArrayList({"bad\xff.txt"}));
    EXPECT_TRUE(filter.Handle().IsOpen());
    // The temporary folder cannot remove names it cannot spell.
    for (const QByteArray& name : bad) ::unlink(QFile::encodeName(tree.Path()) + '/' + name);
}

TEST_F(FileFilterTest, PackedListingGivesTheSameFilesAndEveryOtherName) {
    tree.Write(QStringLiteral("\u4e2d\u6587.txt"));
    tree.Write(QStringLiteral("caf\u00e9.TXT"));
    const QByteArray bad = QFile::encodeName(tree.Path()) + "/bad\xff.txt";
    ::close(::open(bad.constData(), O_WRONLY | O_CREAT, 0600));
    const FolderHandle handle = FolderHandle::Open(tree.Path());
    ASSERT_TRUE(handle.IsOpen());
    const QStringList everyName = *ListFolderEntries(handle);
    // The empty pattern matches nothing, so for it every name lands in otherNames.
    for (const char* pattern : {"*.txt", "*.*", "a*;c*", ""}) {
        SCOPED_TRACE(pattern);
        const FilePattern filePattern{QString::fromUtf8(pattern)};
        const FolderListing plain = ListMatchingFiles(handle, filePattern, nullptr, true);
        const FolderListing packed = ListMatchingFilesPacked(handle, filePattern, true, true);
        EXPECT_EQ(packed.names, plain.names);
        EXPECT_EQ(packed.inodes, plain.inodes);
        EXPECT_EQ(packed.skipped, plain.skipped);
        // Together with the files, the other names are the whole folder.
        QStringList all = packed.names + packed.otherNames;
        QStringList expected = everyName;
        // Both sides are sorted because the order of otherNames is not part of the promise.
        std::sort(all.begin(), all.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(all, expected);
        EXPECT_TRUE(ListMatchingFilesPacked(handle, filePattern, false).otherNames.isEmpty());
    }
    ::unlink(bad.constData());
}

// A large folder's names are sorted in runs while it is read and merged at
// the end: the same order as the plain listing's, also where names tie on
// their first bytes across the runs, and with each inode beside its name.
TEST(FileFilter, PackedListingOfALargeFolderKeepsTheOrder) {
    testing::TempTree tree;
    const QByteArray folder = QFile::encodeName(tree.Path()) + '/';
    for (int i = 0; i < 20000; ++i) {
        // 7919 is prime and shares no factor with 20000, so n visits each of 0..19999 exactly once
        // in scrambled order; i=1 gives n=7919. Creation order therefore differs from sorted
        // order.
        const int n = static_cast<int>((static_cast<qint64>(i) * 7919) % 20000);
        // n%4 picks one of four shapes; three end in .txt or .TXT, so "*.txt" matches 15000 names
        // and "*.*" all 20000. The long shared start makes names tie on their first bytes across
        // the sorted runs.
        const QString name = n % 4 == 0   ? QStringLiteral("File_%1.txt").arg(n)
                             : n % 4 == 1 ? QStringLiteral("file_%1.TXT").arg(n)
                             : n % 4 == 2
                                 ? QStringLiteral("a long common start, then %1.txt").arg(n)
                                 : QStringLiteral("\u00e9t\u00e9 %1.jpg").arg(n);
        const QByteArray path = folder + name.toUtf8();
        ::close(::open(path.constData(), O_WRONLY | O_CREAT, 0600));
    }
    const FolderHandle handle = FolderHandle::Open(tree.Path());
    ASSERT_TRUE(handle.IsOpen());
    for (const char* pattern : {"*.*", "*.txt"}) {
        SCOPED_TRACE(pattern);
        const FilePattern filePattern{QString::fromUtf8(pattern)};
        const FolderListing plain = ListMatchingFiles(handle, filePattern, nullptr, true);
        const FolderListing packed = ListMatchingFilesPacked(handle, filePattern, false, true);
        ASSERT_EQ(plain.names.size(), QString(pattern) == "*.*" ? 20000 : 15000);
        EXPECT_EQ(packed.names, plain.names);
        EXPECT_EQ(packed.inodes, plain.inodes);
    }
}

TEST_F(FileFilterTest, PackedNamesBehaveAsStringsOfTheirOwn) {
    // The names share one block: a changed name must not show through in
    // its neighbours, and a name kept must outlive the listing.
    QString kept;
    QString changed;
    {
        const FolderHandle handle = FolderHandle::Open(tree.Path());
        FolderListing listing = ListMatchingFilesPacked(handle, FilePattern("*.txt"), false);
        ASSERT_EQ(listing.names, QStringList({".hidden.txt", "A.txt", "a.txt", "b.txt",
                                              "dangling.txt", "linkfile.txt"}));
        // kept and changed are copies taken while the listing still exists; appending to changed
        // must leave listing.names[1] as "A.txt".
        kept = listing.names[2];
        changed = listing.names[1];
        changed.append(QStringLiteral("-and-a-long-tail"));
        listing.names[3].prepend(QStringLiteral("x"));
        listing.names[4][0] = QChar('D');
        EXPECT_EQ(listing.names, QStringList({".hidden.txt", "A.txt", "a.txt", "xb.txt",
                                              "Dangling.txt", "linkfile.txt"}));
    }
    EXPECT_EQ(kept, QStringLiteral("a.txt"));
    EXPECT_EQ(changed, QStringLiteral("A.txt-and-a-long-tail"));
    // Once the listing is gone, kept is the only user of the shared block, and changing it must
    // still work.
    kept.append(QStringLiteral("!"));  // alone with the block now
    EXPECT_EQ(kept, QStringLiteral("a.txt!"));
}

}  // namespace
}  // namespace quillon
