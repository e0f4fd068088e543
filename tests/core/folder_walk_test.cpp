/*
 * Tests GetAllDirs, which reads a folder tree through a FolderList and returns a FolderWalk
 * carrying ok, the folders found, an error text and the folder that failed. The expected lists
 * show the order: the start folder with one trailing separator comes first, then the tree level by
 * level, each parent's subfolders sorted by name. The walk does not follow links to folders. It
 * stops on a folder already met, so a bind mount that leads back to the start is not walked again.
 * Depth is capped at twenty levels below the start. Any folder that cannot be read fails the whole
 * walk and leaves no partial list. Hidden folders appear only when asked for, or when the walk
 * starts in one.
 */
#include "rename/listing/folder_walk.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QFile>

#include "qt_print.h"
#include "scoped_mount.h"
#include "temp_tree.h"

namespace quillon {
namespace {

// Level one is Spring then Summer, and Spring's children come before Summer's. Within Spring, Feb
// sorts before Jan by name, not by the order they were made.
TEST(GetAllDirs, WalksBreadthFirstByLevels) {
    testing::TempTree tree;
    for (const char* folder : {"Spring/Jan", "Spring/Feb", "Summer/Jul"}) {
        tree.MakeFolder(folder);
    }
    // A file beside the folders never shows up in the walk, which lists only folders.
    tree.Write("Spring/file.txt");
    DirectoryFolderList list;
    const FolderWalk walk = GetAllDirs(tree.Path(), list);
    ASSERT_TRUE(walk.ok) << walk.error.toStdString();
    // Only the start folder carries the trailing separator; the folders found below it do not.
    const QString root = tree.Path() + '/';
    EXPECT_EQ(walk.folders,
              QStringList({root, root + "Spring", root + "Summer", root + "Spring/Feb",
                           root + "Spring/Jan", root + "Summer/Jul"}));
}

TEST(GetAllDirs, FolderWithoutSubfoldersGivesItselfWithSeparator) {
    testing::TempTree tree;
    DirectoryFolderList list;
    // A start path that already ends in a separator is not given a second one.
    const FolderWalk walk = GetAllDirs(tree.Path() + '/', list);
    EXPECT_EQ(walk.folders, QStringList({tree.Path() + '/'}));
}

TEST(GetAllDirs, NeverFollowsALinkToAFolder) {
    testing::TempTree tree;
    tree.MakeFolder("a");
    // "a/up" leads back to the root and "self" is the root itself. Followed, either would walk the
    // tree again or go round, so neither may appear.
    ASSERT_EQ(symlink("..", tree.Path("a/up").toUtf8().constData()), 0);
    ASSERT_EQ(symlink(".", tree.Path("self").toUtf8().constData()), 0);
    DirectoryFolderList list;
    const FolderWalk walk = GetAllDirs(tree.Path(), list);
    EXPECT_EQ(walk.folders, QStringList({tree.Path() + '/', tree.Path("a")}));
}

// The chain d1/…/d20 plus the start folder gives twenty-one entries, and that depth still passes.
TEST(GetAllDirs, WalksTwentyLevelsButFailsOnTwentyOne) {
    testing::TempTree tree;
    QString chain;
    for (int level = 1; level <= 20; ++level) chain += QStringLiteral("d%1/").arg(level);
    tree.MakeFolder(chain);
    DirectoryFolderList list;
    const FolderWalk deep = GetAllDirs(tree.Path(), list);
    EXPECT_TRUE(deep.ok);
    EXPECT_EQ(deep.folders.size(), 21);

    // One more level makes the walk fail. The same list object is reused, and the failed walk
    // returns no folders at all rather than the twenty-one it had read.
    tree.MakeFolder(chain + "d21");
    const FolderWalk tooDeep = GetAllDirs(tree.Path(), list);
    EXPECT_FALSE(tooDeep.ok);
    EXPECT_TRUE(tooDeep.folders.isEmpty());
    EXPECT_FALSE(tooDeep.error.isEmpty());
}

// A folder list that cannot read the folders named "locked".
class BrokenFolderList : public FolderList {
  public:
    // The path is stored before Refresh, so a folder is refused whether it is reached through
    // SetPath or through a later Refresh.
    bool SetPath(const QString& folder) override {
        path_ = folder;
        return Refresh();
    }
    // A path ending in "locked" fails before the disk is read. Every other path goes to a real
    // DirectoryFolderList.
    bool Refresh() override { return !path_.endsWith("locked") && list_.SetPath(path_); }
    int SubfolderCount() const override { return list_.SubfolderCount(); }
    QString Subfolder(int index) const override { return list_.Subfolder(index); }
    // The text is fixed whatever went wrong; the walk's error is expected to contain it.
    QString Error() const override { return "Permission denied"; }

  private:
    QString path_;
    DirectoryFolderList list_;
};

// "a" reads fine, yet the walk still fails as a whole. failedFolder names the unreadable folder,
// without a trailing separator.
TEST(GetAllDirs, AnUnreadableFolderFailsTheWholeWalk) {
    testing::TempTree tree;
    tree.MakeFolder("a");
    tree.MakeFolder("locked");
    BrokenFolderList list;
    const FolderWalk walk = GetAllDirs(tree.Path(), list);
    EXPECT_FALSE(walk.ok);
    EXPECT_TRUE(walk.folders.isEmpty());
    EXPECT_EQ(walk.failedFolder, tree.Path("locked"));
    EXPECT_TRUE(walk.error.contains("Permission denied"));
}

// Plain drops hidden folders at every level, photos/.thumbs included. Asked lists them, and names
// starting with a dot sort before letters. StartedInOne lists .git's hidden child .inner even
// though the flag is off.
TEST(GetAllDirs, HiddenFoldersOnlyWhenAskedOrStartedInOne) {
    testing::TempTree tree;
    for (const char* folder :
         {".git/objects", ".git/.inner", ".cache", "photos/.thumbs", "photos/2020"}) {
        tree.MakeFolder(folder);
    }
    const QString root = tree.Path() + '/';
    struct Row {
        const char* label;
        QString start;
        bool hiddenFolders;
        QStringList folders;
    } rows[] = {
        {"Plain", tree.Path(), false, {root, root + "photos", root + "photos/2020"}},
        {"Asked",
         tree.Path(),
         true,
         {root, root + ".cache", root + ".git", root + "photos", root + ".git/.inner",
          root + ".git/objects", root + "photos/.thumbs", root + "photos/2020"}},
        {"StartedInOne",
         tree.Path(".git"),
         false,
         {root + ".git/", root + ".git/.inner", root + ".git/objects"}},
    };
    for (const Row& row : rows) {
        DirectoryFolderList list;
        list.SetIncludeHidden(row.hiddenFolders);
        // The flag is given both to the list, which decides what one folder shows, and to the walk
        // as its option.
        const FolderWalk walk = GetAllDirs(row.start, list, {row.hiddenFolders});
        EXPECT_TRUE(walk.ok) << row.label;
        EXPECT_EQ(walk.folders, row.folders) << row.label;
    }
    // A fresh list leaves out hidden folders by default: of .git, .cache and photos, only photos
    // is counted.
    DirectoryFolderList list;
    ASSERT_TRUE(list.SetPath(tree.Path()));
    EXPECT_EQ(list.SubfolderCount(), 1);
    EXPECT_EQ(list.Subfolder(0), tree.Path("photos"));
}

// The tree bind-mounted into one of its own folders: the walk meets the start
// folder again there and does not go round.
TEST(GetAllDirs, AFolderMountedInsideItselfIsWalkedOnce) {
    testing::TempTree tree;
    tree.MakeFolder("sub/loop");
    // A bind mount needs privileges the test may not have, so the test is skipped rather than
    // failed.
    const testing::ScopedMount loop(tree.Path(), tree.Path("sub/loop"), nullptr, MS_BIND);
    if (!loop.Error().isEmpty()) GTEST_SKIP() << loop.Error().toStdString();
    DirectoryFolderList list;
    const FolderWalk walk = GetAllDirs(tree.Path(), list);
    EXPECT_TRUE(walk.ok) << walk.error.toStdString();
    // "sub/loop" shows the start folder again, so it is neither listed nor descended into; only
    // the root and "sub" remain.
    EXPECT_EQ(walk.folders, QStringList({tree.Path() + '/', tree.Path("sub")}));
}

}  // namespace
}  // namespace quillon
