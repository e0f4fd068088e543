#include "rename/file_mover.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "qt_print.h"
#include "temp_tree.h"

namespace quillon {
namespace {

using Paths = std::function<int(const QByteArray&, const QByteArray&)>;

// Real calls, except for the steps a test replaces.
class ScriptedCalls : public FileSystemCalls {
  public:
    Paths renameNoReplace;
    Paths link;
    std::function<int(const QByteArray&)> unlink;
    std::function<int(int, int)> copyData;

    int RenameNoReplace(const QByteArray& from, const QByteArray& to) override {
        return renameNoReplace ? renameNoReplace(from, to) : Real().RenameNoReplace(from, to);
    }
    int Link(const QByteArray& from, const QByteArray& to) override {
        return link ? link(from, to) : Real().Link(from, to);
    }
    int Unlink(const QByteArray& path) override {
        return unlink ? unlink(path) : Real().Unlink(path);
    }
    int CopyData(int from, int to) override {
        return copyData ? copyData(from, to) : Real().CopyData(from, to);
    }
    static FileSystemCalls& Real() { return RealFileSystemCalls(); }
};

class FileMoverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tree.Write("a.txt", "A");
        tree.Write("b.txt", "B");
    }
    RenameResult Move(const QString& from, const QString& to) {
        DiskFileMover mover(calls);
        return mover.Move(tree.Path(from), tree.Path(to));
    }
    testing::TempTree tree;
    ScriptedCalls calls;
};

TEST_F(FileMoverTest, TakenTargetGivesTheNextNumberedName) {
    const RenameResult result = Move("a.txt", "b.txt");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.finalPath, tree.Path("b(1).txt"));
    EXPECT_EQ(tree.Read("b.txt"), "B");
    EXPECT_EQ(tree.Read("b(1).txt"), "A");
    EXPECT_FALSE(tree.Has("a.txt"));
}

TEST_F(FileMoverTest, NumberedNamesSkipTakenNumbers) {
    tree.Write("b(1).txt", "B1");
    EXPECT_EQ(Move("a.txt", "b.txt").finalPath, tree.Path("b(2).txt"));
    EXPECT_EQ(tree.Read("b(1).txt"), "B1");
}

TEST_F(FileMoverTest, NameEqualToItselfSucceedsInPlace) {
    const RenameResult result = Move("a.txt", "a.txt");
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.finalPath, tree.Path("a.txt"));
    EXPECT_EQ(tree.Names(), QStringList({"a.txt", "b.txt"}));
}

TEST_F(FileMoverTest, NumberedFileKeepsItsOwnNameWhenItIsTheFirstFree) {
    tree.Write("b(1).txt", "B1");
    const RenameResult result = Move("b(1).txt", "b.txt");
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.finalPath, tree.Path("b(1).txt"));
    EXPECT_EQ(tree.Read("b(1).txt"), "B1");
}

// On a case-insensitive file system the new spelling finds the file itself.
TEST_F(FileMoverTest, CaseOnlyChangeRenamesInPlace) {
    // The file system answers "exists" for the new spelling, and looking it
    // up finds the file itself.
    struct CaseInsensitiveCalls : ScriptedCalls {
        QByteArray lower, upper;
        int RenameNoReplace(const QByteArray& from, const QByteArray& to) override {
            if (from == lower && to == upper) return EEXIST;
            return ScriptedCalls::RenameNoReplace(from, to);
        }
        int LStat(const QByteArray& path, struct stat* info) override {
            const bool alias = path == upper && access(path, F_OK) != 0;
            return FileSystemCalls::LStat(alias ? lower : path, info);
        }
    } insensitive;
    insensitive.lower = QFile::encodeName(tree.Path("a.txt"));
    insensitive.upper = QFile::encodeName(tree.Path("A.TXT"));
    DiskFileMover mover(insensitive);
    const RenameResult result = mover.Move(tree.Path("a.txt"), tree.Path("A.TXT"));
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.finalPath, tree.Path("A.TXT"));
    EXPECT_EQ(tree.Names(), QStringList({"A.TXT", "b.txt"}));
}

TEST_F(FileMoverTest, SecondHardLinkIsAClashNotTheSameName) {
    ASSERT_EQ(link(QFile::encodeName(tree.Path("a.txt")), QFile::encodeName(tree.Path("c.txt"))),
              0);
    const RenameResult result = Move("a.txt", "c.txt");
    EXPECT_EQ(result.finalPath, tree.Path("c(1).txt"));
    EXPECT_TRUE(tree.Has("c.txt"));
}

TEST_F(FileMoverTest, ReadOnlyFileSystemFailsAndKeepsTheFile) {
    calls.renameNoReplace = [](const QByteArray&, const QByteArray&) { return EROFS; };
    const RenameResult result = Move("a.txt", "new.txt");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.errorCode, EROFS);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(tree.Names(), QStringList({"a.txt", "b.txt"}));
}

TEST_F(FileMoverTest, ReadOnlyBindMountFailsAndKeepsTheFile) {
    const QByteArray folder = QFile::encodeName(tree.Path());
    if (mount(folder, folder, nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, folder, nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        umount(folder);
        GTEST_SKIP() << "bind mounts are not allowed here";
    }
    const RenameResult result = Move("a.txt", "new.txt");
    umount(folder);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(tree.Names(), QStringList({"a.txt", "b.txt"}));
}

TEST_F(FileMoverTest, NamesThatCannotStayInTheFolderFail) {
    tree.MakeFolder("sub");
    DiskFileMover mover(calls);
    const QString names[] = {
        "sub/x.txt",       "../x.txt",        "..", ".", "", QString("a") + QChar(u'\0'),
        QString(256, 'n'), QString(86, u'中')};
    for (const QString& name : names) {
        const RenameResult result = mover.MoveInto(tree.Path("a.txt"), tree.Path(), name);
        EXPECT_FALSE(result.ok) << name;
        EXPECT_FALSE(result.error.isEmpty());
    }
    EXPECT_EQ(tree.Names(), QStringList({"a.txt", "b.txt", "sub"}));
    EXPECT_TRUE(tree.Names("sub").isEmpty());
    EXPECT_TRUE(mover.MoveInto(tree.Path("a.txt"), tree.Path(), QString(255, 'n')).ok);
}

TEST_F(FileMoverTest, WithoutTheNoReplaceFlagALinkGuardsTheTarget) {
    calls.renameNoReplace = [](const QByteArray&, const QByteArray&) { return EINVAL; };
    EXPECT_EQ(Move("a.txt", "b.txt").finalPath, tree.Path("b(1).txt"));
    EXPECT_EQ(Move("b(1).txt", "free.txt").finalPath, tree.Path("free.txt"));
    EXPECT_EQ(tree.Names(), QStringList({"b.txt", "free.txt"}));
    EXPECT_EQ(tree.Read("b.txt"), "B");
    EXPECT_EQ(tree.Read("free.txt"), "A");
}

TEST_F(FileMoverTest, WithoutFlagOrLinksACheckGuardsTheTarget) {
    calls.renameNoReplace = [](const QByteArray&, const QByteArray&) { return ENOSYS; };
    calls.link = [](const QByteArray&, const QByteArray&) { return EPERM; };
    EXPECT_EQ(Move("a.txt", "b.txt").finalPath, tree.Path("b(1).txt"));
    EXPECT_EQ(tree.Read("b.txt"), "B");
}

TEST_F(FileMoverTest, TargetThatAppearsDuringTheMoveIsKept) {
    bool first = true;
    calls.renameNoReplace = [&](const QByteArray& from, const QByteArray& to) {
        if (first) {
            first = false;
            tree.Write("new.txt", "arrived");
        }
        return ScriptedCalls::Real().RenameNoReplace(from, to);
    };
    EXPECT_EQ(Move("a.txt", "new.txt").finalPath, tree.Path("new(1).txt"));
    EXPECT_EQ(tree.Read("new.txt"), "arrived");
    EXPECT_EQ(tree.Read("new(1).txt"), "A");
}

// Another file system, made by answering EXDEV for moves out of "from".
class CrossFileSystemTest : public FileMoverTest {
  protected:
    void SetUp() override {
        tree.MakeFolder("from");
        tree.MakeFolder("to");
        tree.Write("from/song.mp3", QByteArray(3 << 20, 's'));
        chmod(QFile::encodeName(tree.Path("from/song.mp3")), 0640);
        const struct timespec times[2] = {{1000000000, 0}, {1100000000, 0}};
        utimensat(AT_FDCWD, QFile::encodeName(tree.Path("from/song.mp3")), times, 0);
        const QByteArray from = QFile::encodeName(tree.Path("from"));
        calls.renameNoReplace = [from](const QByteArray& a, const QByteArray& b) {
            return a.startsWith(from) ? EXDEV : ScriptedCalls::Real().RenameNoReplace(a, b);
        };
    }
};

TEST_F(CrossFileSystemTest, CopiesWithAttributesAndRemovesTheSource) {
    const RenameResult result = Move("from/song.mp3", "to/tune.mp3");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(tree.Names("to"), QStringList({"tune.mp3"}));
    EXPECT_TRUE(tree.Names("from").isEmpty());
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(tree.Path("to/tune.mp3")), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(info.st_mtim.tv_sec, 1100000000);
    EXPECT_EQ(info.st_size, 3 << 20);
}

TEST_F(CrossFileSystemTest, TakenNameThereGetsANumber) {
    tree.Write("to/tune.mp3", "kept");
    EXPECT_EQ(Move("from/song.mp3", "to/tune.mp3").finalPath, tree.Path("to/tune(1).mp3"));
    EXPECT_EQ(tree.Read("to/tune.mp3"), "kept");
    EXPECT_EQ(tree.Names("to"), QStringList({"tune(1).mp3", "tune.mp3"}));
}

TEST_F(CrossFileSystemTest, CopyBreakingOffHalfWayLeavesNoPartAndKeepsTheSource) {
    calls.copyData = [](int from, int to) {
        char buffer[4096];
        const ssize_t got = read(from, buffer, sizeof buffer);
        if (got > 0 && write(to, buffer, got) != got) return EIO;
        return EIO;
    };
    const RenameResult result = Move("from/song.mp3", "to/tune.mp3");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.errorCode, EIO);
    EXPECT_TRUE(tree.Names("to").isEmpty());
    EXPECT_EQ(tree.Read("from/song.mp3").size(), 3 << 20);
}

TEST_F(CrossFileSystemTest, ReadOnlySourceCountsAsMoved) {
    calls.unlink = [&](const QByteArray& path) {
        return path.endsWith("song.mp3") ? EROFS : ScriptedCalls::Real().Unlink(path);
    };
    const RenameResult result = Move("from/song.mp3", "to/tune.mp3");
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.sourceLeft);
    EXPECT_TRUE(tree.Has("to/tune.mp3"));
    EXPECT_TRUE(tree.Has("from/song.mp3"));
}

TEST_F(CrossFileSystemTest, SourceThatCannotGoTakesItsCopyBack) {
    calls.unlink = [&](const QByteArray& path) {
        return path.endsWith("song.mp3") ? EACCES : ScriptedCalls::Real().Unlink(path);
    };
    EXPECT_FALSE(Move("from/song.mp3", "to/tune.mp3").ok);
    EXPECT_TRUE(tree.Names("to").isEmpty());
    EXPECT_TRUE(tree.Has("from/song.mp3"));
}

TEST(FileMoverAcrossMounts, MovesOntoARealSecondFileSystem) {
    testing::TempTree tree;
    tree.MakeFolder("mnt");
    const QByteArray mountPoint = QFile::encodeName(tree.Path("mnt"));
    if (mount("tmpfs", mountPoint, "tmpfs", 0, "size=16m") != 0) {
        GTEST_SKIP() << "mounting is not allowed here";
    }
    tree.Write("a.txt", "A");
    tree.Write("mnt/b.txt", "B");
    const RenameResult result = RenameFileWithResult(tree.Path("a.txt"), tree.Path("mnt/b.txt"));
    const QByteArray moved = tree.Read("mnt/b(1).txt");
    const QStringList there = tree.Names("mnt");
    umount(mountPoint);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(moved, "A");
    EXPECT_EQ(there, QStringList({"b(1).txt", "b.txt"}));
    EXPECT_FALSE(tree.Has("a.txt"));
}

TEST(RenameFile, AnswersTheSuccessFlag) {
    testing::TempTree tree;
    tree.Write("a.txt", "A");
    EXPECT_TRUE(RenameFile(tree.Path("a.txt"), tree.Path("b.txt")));
    EXPECT_FALSE(RenameFile(tree.Path("a.txt"), tree.Path("c.txt")));
    EXPECT_EQ(tree.Read("b.txt"), "A");
}

}  // namespace
}  // namespace quillon
