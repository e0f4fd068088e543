#include <gtest/gtest.h>

#include "qt_print.h"
#include "rename/file_filter.h"
#include "rename/folder_walk.h"
#include "temp_tree.h"

namespace quillon {
namespace {

// Counts how often the walk reads a folder through the list (pointing it at
// a folder reads it through Refresh).
class CountingFolderList : public DirectoryFolderList {
  public:
    bool Refresh() override {
        ++reads;
        return DirectoryFolderList::Refresh();
    }
    int reads = 0;
};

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
    EXPECT_EQ(walk.files[0].names, QStringList({"y.TXT", "Z.txt"}));
    EXPECT_EQ(walk.files.last().names, QStringList({"deep.txt"}));
}

TEST(WalkListing, ListsNoFilesWithoutAPattern) {
    testing::TempTree tree;
    tree.Write("a.txt");
    DirectoryFolderList list;
    const FolderWalk walk = GetAllDirs(tree.Path(), list);
    ASSERT_TRUE(walk.ok);
    EXPECT_TRUE(walk.files.isEmpty());
}

}  // namespace
}  // namespace quillon
