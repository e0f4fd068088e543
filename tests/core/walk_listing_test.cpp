/*
 * Tests GetAllDirs, which walks every folder below a start folder. When the folder list has a file
 * pattern, the walk also lists each folder's matching files from the same reading. It also checks
 * that handles kept by the walk lead to the same folder ids, and that when descriptors run short
 * the walk still finds and lists the remaining folders. The last test checks that
 * RaiseDescriptorLimit lifts the limit to the hard limit, within a cap.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "descriptor_limit_for_test.h"
#include "platform/descriptor_limit.h"
#include "qt_print.h"
#include "rename/listing/file_filter.h"
#include "rename/listing/folder_walk.h"
#include "temp_tree.h"

namespace quillon {
namespace {

// Counts how often the walk reads a folder through the list (pointing it at
// a folder reads it through Refresh).
class CountingFolderList : public DirectoryFolderList {
  public:
    // Counts each reading before delegating, so a test can compare the number of readings with the
    // number of folders found.
    bool Refresh() override {
        ++reads;
        return DirectoryFolderList::Refresh();
    }
    int reads = 0;
};

// The tree has four folders: the start folder, a, b and b/inner. "skip.jpg" fails the pattern, and
// "y.TXT" matches, so matching ignores case. "y.TXT" is listed before "Z.txt" although 'Z' sorts
// below 'y' by bytes, so the names are not sorted by raw bytes.
TEST(WalkListing, ReadsEachFolderOnceAndListsItsFilesFromThatReading) {
    testing::TempTree tree;
    tree.MakeFolder("b/inner");
    tree.MakeFolder("a");
    tree.Write("Z.txt");
    tree.Write("y.TXT");
    tree.Write("skip.jpg");
    tree.Write("a/one.txt");
    tree.Write("b/inner/deep.txt");
    CountingFolderList list;
    list.SetFilePattern(FilePattern("*.txt"));
    const FolderWalk walk = GetAllDirs(tree.Path(), list);
    ASSERT_TRUE(walk.ok) << walk.error;
    EXPECT_EQ(list.reads, walk.folders.size());
    ASSERT_EQ(walk.files.size(), walk.folders.size());
    for (qsizetype i = 0; i < walk.folders.size(); ++i) {
        // The same names, in the same order, as the file list would read.
        EXPECT_EQ(walk.files[i].names, ListMatchingFiles(walk.folders[i], FilePattern("*.txt")))
            << walk.folders[i];
    }
    // In this tree, the start folder comes first in walk.files and b/inner comes last.
    EXPECT_EQ(walk.files[0].names, QStringList({"y.TXT", "Z.txt"}));
    EXPECT_EQ(walk.files.last().names, QStringList({"deep.txt"}));
}

// With no pattern set, files stays empty instead of holding an empty entry for each folder.
TEST(WalkListing, ListsNoFilesWithoutAPattern) {
    testing::TempTree tree;
    tree.Write("a.txt");
    DirectoryFolderList list;
    const FolderWalk walk = GetAllDirs(tree.Path(), list);
    ASSERT_TRUE(walk.ok);
    EXPECT_TRUE(walk.files.isEmpty());
}

// A tree of `count` folders below the start folder, each with one file.
void MakeWideTree(testing::TempTree& tree, int count) {
    for (int i = 0; i < count; ++i) {
        // Pads to two digits, so 3 gives "f03" and the names sort in the order they were made.
        const QString folder = QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0'));
        tree.MakeFolder(folder);
        tree.Write(folder + "/a.txt");
    }
}

TEST(WalkListing, KeptHandlesLeadToTheFoldersFoundAndEachIsReadOnce) {
    testing::TempTree tree;
    MakeWideTree(tree, 5);
    tree.MakeFolder("f02/inner");
    CountingFolderList list;
    list.SetFilePattern(FilePattern("*.txt"));
    // The options passed here make the walk keep an open handle for each folder, which the checks
    // on walk.handles rely on.
    const FolderWalk walk = GetAllDirs(tree.Path(), list, {false, true});
    ASSERT_TRUE(walk.ok) << walk.error;
    EXPECT_EQ(list.reads, walk.folders.size());
    ASSERT_EQ(walk.handles.size(), walk.folders.size());
    for (qsizetype i = 0; i < walk.folders.size(); ++i) {
        ASSERT_TRUE(walk.handles[i].IsOpen()) << walk.folders[i];
        EXPECT_EQ(walk.handles[i].Id(), walk.ids[i]) << walk.folders[i];
        // The handle lists the same files again, from the start.
        EXPECT_EQ(ListMatchingFiles(walk.handles[i], FilePattern("*.txt")).names,
                  walk.files[i].names)
            << walk.folders[i];
    }
}

TEST(WalkListing, WhenDescriptorsRunShortTheRestIsFoundByPathAndStillListed) {
    testing::TempTree tree;
    MakeWideTree(tree, 8);
    FolderWalk walk;
    {
        // Room for three kept folders beyond the walk's reserve.
        const long limit = 256 + 3;
        // The lowered limit lasts only for this scope, so it is lifted again before the assertions
        // below run.
        const testing::DescriptorLimitForTest lowered(limit);
        ASSERT_EQ(DescriptorLimit(), limit);
        DirectoryFolderList list;
        list.SetFilePattern(FilePattern("*.txt"));
        walk = GetAllDirs(tree.Path(), list, {false, true});
    }
    ASSERT_TRUE(walk.ok) << walk.error;
    // Nine folders are the start folder plus the eight f folders; with room for three kept
    // handles, the rest are found by path.
    ASSERT_EQ(walk.folders.size(), 9);
    ASSERT_EQ(walk.handles.size(), 9);
    int kept = 0;
    for (qsizetype i = 0; i < walk.folders.size(); ++i) {
        if (walk.handles[i].IsOpen()) {
            ++kept;
            EXPECT_EQ(walk.handles[i].Id(), walk.ids[i]);
        }
        // The start folder holds only folders and no files, so its entry is not checked for a.txt.
        if (i > 0) {
            EXPECT_EQ(walk.files[i].names, QStringList({"a.txt"})) << walk.folders[i];
        }
    }
    EXPECT_EQ(kept, 3);
}

// The soft limit is lowered to 64 first, so the raise must come from RaiseDescriptorLimit. The
// expected value is the hard limit capped at 1 << 20, which is 1048576. A second call returns the
// same value that DescriptorLimit then reports.
TEST(DescriptorLimit, IsRaisedToTheHardLimit) {
    struct rlimit limit {};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    const testing::DescriptorLimitForTest lowered(64);
    EXPECT_EQ(RaiseDescriptorLimit(),
              static_cast<long>(std::min<rlim_t>(limit.rlim_max, rlim_t{1} << 20)));
    EXPECT_EQ(DescriptorLimit(), RaiseDescriptorLimit());
}

}  // namespace
}  // namespace quillon
