#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <memory>
#include <optional>
#include <ostream>

#include "descriptor_limit_for_test.h"
#include "qt_print.h"
#include "rename/listing/file_filter.h"
#include "rename/listing/folder_walk.h"
#include "scoped_mount.h"
#include "temp_tree.h"

namespace quillon {
namespace {

// Reads as a directory list does, except the folders whose names end with
// "locked", which cannot be read; its copies too.
class LockingFolderList : public DirectoryFolderList {
  public:
    bool SetPath(const QString& folder) override {
        locked_ = folder.endsWith("locked");
        return !locked_ && DirectoryFolderList::SetPath(folder);
    }
    bool SetFolder(const FolderHandle& folder) override {
        locked_ = folder.Path().endsWith("locked");
        return !locked_ && DirectoryFolderList::SetFolder(folder);
    }
    QString Error() const override {
        return locked_ ? QStringLiteral("Permission denied") : DirectoryFolderList::Error();
    }
    std::unique_ptr<FolderList> Clone() const override {
        auto list = std::make_unique<LockingFolderList>();
        list->SetFilePattern(FilePattern("*.txt"));
        return list;
    }

  private:
    bool locked_ = false;
};

struct WalkCase {
    const char* name;
    bool hiddenFolders = false;
    // Folders below the start that cannot be read (their names end with
    // "locked").
    QStringList locked;
    // Descriptors beyond the walk's reserve of 256, or 0 for no limit.
    int descriptors = 0;
    // The tree's f050 is mounted on f090 as well: one folder found twice
    // in the same level.
    bool mountedTwice = false;
};

void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.name;
}

// Three levels: 150 folders below the start (enough to be read on several
// threads), some with folders of their own, hidden folders, files.
void MakeTree(const testing::TempTree& tree, const WalkCase& c) {
    for (int i = 0; i < 150; ++i) {
        const QString folder = QStringLiteral("f%1").arg(i, 3, 10, QLatin1Char('0'));
        tree.MakeFolder(folder);
        tree.Write(folder + "/a.txt");
        tree.Write(folder + "/b.jpg");
        if (i % 7 == 0) {
            tree.MakeFolder(folder + QStringLiteral("/inner%1").arg(i));
            tree.Write(folder + QStringLiteral("/inner%1/c.txt").arg(i));
        }
        if (i % 30 == 0) tree.MakeFolder(folder + "/.hidden/deeper");
    }
    tree.MakeFolder(".cache/f");
    for (const QString& locked : c.locked) tree.MakeFolder(locked);
}

FolderWalk Walk(const QString& start, const WalkCase& c, int threads) {
    LockingFolderList list;
    list.SetFilePattern(FilePattern("*.txt"));
    std::optional<testing::DescriptorLimitForTest> lowered;
    if (c.descriptors > 0) lowered.emplace(256 + c.descriptors);
    return GetAllDirs(start, list, {c.hiddenFolders, true, threads});
}

class WalkSideBySideTest : public ::testing::TestWithParam<WalkCase> {};

// Read on three threads, a tree gives the walk it gives on one: the same
// folders in the same order, the same files, the same failure.
TEST_P(WalkSideBySideTest, GivesTheWalkOfOneThread) {
    const WalkCase c = GetParam();
    testing::TempTree tree;
    MakeTree(tree, c);
    std::optional<testing::ScopedMount> twice;
    if (c.mountedTwice) {
        twice.emplace(tree.Path("f050"), tree.Path("f090"), nullptr, MS_BIND);
        if (!twice->Error().isEmpty()) GTEST_SKIP() << twice->Error().toStdString();
    }
    const FolderWalk one = Walk(tree.Path(), c, 1);
    const FolderWalk three = Walk(tree.Path(), c, 3);

    EXPECT_EQ(three.ok, one.ok);
    EXPECT_EQ(three.error, one.error);
    EXPECT_EQ(three.failedFolder, one.failedFolder);
    EXPECT_EQ(three.folders, one.folders);
    EXPECT_TRUE(three.ids == one.ids);
    ASSERT_EQ(three.files.size(), one.files.size());
    for (qsizetype i = 0; i < one.files.size(); ++i) {
        EXPECT_EQ(three.files[i].names, one.files[i].names) << one.folders.value(i);
        EXPECT_EQ(three.files[i].inodes, one.files[i].inodes) << one.folders.value(i);
    }
    ASSERT_EQ(three.handles.size(), one.handles.size());
    qsizetype keptByOne = 0;
    qsizetype keptByThree = 0;
    for (qsizetype i = 0; i < one.handles.size(); ++i) {
        keptByOne += one.handles[i].IsOpen() ? 1 : 0;
        if (!three.handles[i].IsOpen()) continue;
        ++keptByThree;
        EXPECT_EQ(three.handles[i].Id(), three.ids[i]) << three.folders[i];
    }
    EXPECT_EQ(keptByThree, keptByOne);

    if (!c.locked.isEmpty()) {
        EXPECT_FALSE(one.ok);
        EXPECT_EQ(one.failedFolder, tree.Path(c.locked.first()));
    } else {
        EXPECT_TRUE(one.ok) << one.error;
        EXPECT_GT(one.folders.size(), 150);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Trees, WalkSideBySideTest,
    ::testing::Values(WalkCase{"WideTree", false, {}, 0, false},
                      WalkCase{"HiddenFoldersToo", true, {}, 0, false},
                      // The first in the level's order is reported, though
                      // a thread may come to the second one first.
                      WalkCase{
                          "TwoUnreadableFolders", false, {"f020/locked", "f140/locked"}, 0, false},
                      WalkCase{"UnreadableDeeper", false, {"f070/inner70/locked"}, 0, false},
                      WalkCase{"FewDescriptors", false, {}, 40, false},
                      WalkCase{"AFolderFoundTwiceInALevel", false, {}, 0, true}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quillon
