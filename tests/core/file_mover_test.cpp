/*
 * Tests for DiskFileMover, which moves a file to a new name without overwriting any existing entry
 * and takes a numbered name such as "b(1).txt" when the name is taken. The cases cover case-only
 * renames, fallbacks when the no-replace rename or hard links are refused, failures part-way
 * through, and copies across file systems. ScriptedCalls passes each file-system call to the real
 * implementation unless a test has set a lambda for it. CaseIgnoringCalls builds on ScriptedCalls
 * to act like a FAT mount. The fixture builds a fresh mover over those calls for each Move. A few
 * tests run work in a BoundedChild process so they can race against it or kill it mid-copy.
 */
#include "rename/moving/file_mover.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <functional>

#include "bounded_child.h"
#include "qt_print.h"
#include "read_only_mount.h"
#include "scoped_mount.h"
#include "temp_tree.h"

namespace quillon {
namespace {

using Paths = std::function<int(const FileRef&, const FileRef&)>;

// Real calls, except for the steps a test replaces.
class ScriptedCalls : public FileSystemCalls {
  public:
    // Each hook is empty by default, and an empty hook sends the call to Real(). A test sets a
    // hook only for the step it scripts, and the hook can still pass chosen cases through to
    // Real().
    Paths renameNoReplace;
    Paths rename;
    Paths link;
    std::function<int(const FileRef&)> unlink;
    std::function<int(int, int)> copyData;
    std::function<int(const FileRef&, mode_t, int*)> createUnnamed;

    // The overrides only test whether the hook is set. The hooks may capture test locals by
    // reference, so those locals must outlive every Move that uses this object.
    int RenameNoReplace(const FileRef& from, const FileRef& to) override {
        return renameNoReplace ? renameNoReplace(from, to) : Real().RenameNoReplace(from, to);
    }
    int Rename(const FileRef& from, const FileRef& to) override {
        return rename ? rename(from, to) : Real().Rename(from, to);
    }
    int Link(const FileRef& from, const FileRef& to) override {
        return link ? link(from, to) : Real().Link(from, to);
    }
    int Unlink(const FileRef& file) override { return unlink ? unlink(file) : Real().Unlink(file); }
    int CreateUnnamed(const FileRef& folder, mode_t mode, int* fd) override {
        return createUnnamed ? createUnnamed(folder, mode, fd)
                             : Real().CreateUnnamed(folder, mode, fd);
    }
    int CopyData(int from, int to) override {
        return copyData ? copyData(from, to) : Real().CopyData(from, to);
    }
    // The hooks call this to reach the real behaviour for the cases they do not script.
    static FileSystemCalls& Real() { return RealFileSystemCalls(); }
};

class FileMoverTest : public ::testing::Test {
  protected:
    // Every fixture test starts with a.txt holding "A" and b.txt holding "B". The tests' expected
    // Names() lists include these two files.
    void SetUp() override {
        tree.Write("a.txt", "A");
        tree.Write("b.txt", "B");
    }
    // A new mover is built on every call, so hooks set between calls take effect. Both names are
    // relative to the temporary tree.
    RenameResult Move(const QString& from, const QString& to) {
        DiskFileMover mover(calls);
        return mover.Move(tree.Path(from), tree.Path(to));
    }
    testing::TempTree tree;
    ScriptedCalls calls;
};

// b.txt is taken, so the number goes before the extension: "b" + "(1)" + ".txt". The file that was
// already there is left as it was.
TEST_F(FileMoverTest, TakenTargetGivesTheNextNumberedName) {
    const RenameResult result = Move("a.txt", "b.txt");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.finalPath, tree.Path("b(1).txt"));
    EXPECT_EQ(tree.Read("b.txt"), "B");
    EXPECT_EQ(tree.Read("b(1).txt"), "A");
    EXPECT_FALSE(tree.Has("a.txt"));
}

// b(1).txt is taken as well, so the search moves on to b(2).txt.
TEST_F(FileMoverTest, NumberedNamesSkipTakenNumbers) {
    tree.Write("b(1).txt", "B1");
    EXPECT_EQ(Move("a.txt", "b.txt").finalPath, tree.Path("b(2).txt"));
    EXPECT_EQ(tree.Read("b(1).txt"), "B1");
}

// A rename onto its own name takes no number and changes no entry.
TEST_F(FileMoverTest, NameEqualToItselfSucceedsInPlace) {
    const RenameResult result = Move("a.txt", "a.txt");
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.finalPath, tree.Path("a.txt"));
    EXPECT_EQ(tree.Names(), QStringList({"a.txt", "b.txt"}));
}

// b.txt is taken, and the first free candidate, b(1).txt, is the source itself. So the file keeps
// its name rather than moving on to b(2).txt.
TEST_F(FileMoverTest, NumberedFileKeepsItsOwnNameWhenItIsTheFirstFree) {
    tree.Write("b(1).txt", "B1");
    const RenameResult result = Move("b(1).txt", "b.txt");
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.finalPath, tree.Path("b(1).txt"));
    EXPECT_EQ(tree.Read("b(1).txt"), "B1");
}

// FAT or exFAT as FUSE mounts them: letter case is ignored when names are
// looked up, the no-replace flag and hard links are refused, and the two
// spellings of one entry answer with different inode numbers.
class CaseIgnoringCalls : public ScriptedCalls {
  public:
    // Refusing the flag and refusing links forces the mover onto its fallback paths.
    int RenameNoReplace(const FileRef&, const FileRef&) override { return EINVAL; }
    int Link(const FileRef&, const FileRef&) override { return EPERM; }
    // Any spelling of an existing name counts as taken, as it would on a file system that ignores
    // case.
    int CreateExclusive(const FileRef& file, mode_t mode, int* fd) override {
        if (!Entry(file.path).isEmpty()) return EEXIST;
        return Real().CreateExclusive(file, mode, fd);
    }
    // A path is resolved to the real entry whatever its case. When the spelling differs, the inode
    // number is shifted by 1000000, so a comparison of inode numbers sees two different files.
    int LStat(const FileRef& file, struct stat* info) override {
        const QByteArray entry = Entry(file.path);
        if (entry.isEmpty()) return ENOENT;
        const int code = Real().LStat(FileRef::AtPath(entry), info);
        if (entry != file.path) info->st_ino += 1000000;
        return code;
    }
    // A plain rename replaces whatever entry answers to the new name.
    int Rename(const FileRef& from, const FileRef& to) override {
        // The entry is removed only when it differs from both the target spelling and the source.
        // This way a case change of the source itself survives.
        const QByteArray entry = Entry(to.path);
        if (!entry.isEmpty() && entry != to.path && entry != from.path) {
            ::unlink(entry.constData());
        }
        return Real().Rename(from, to);
    }

  private:
    // The entry a path finds when case is ignored, empty when none.
    static QByteArray Entry(const QByteArray& path) {
        // The parent folder is listed with Hidden and System, so dot-files and parked names are
        // matched too.
        const QFileInfo info(QFile::decodeName(path));
        for (const QString& name : QDir(info.path())
                                       .entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                  QDir::NoDotAndDotDot)) {
            if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0)
                return QFile::encodeName(info.path() + '/' + name);
        }
        return {};
    }
};

// Three round trips between the two spellings. The final listing proves that no numbered copy and
// no parked name was ever left behind.
TEST_F(FileMoverTest, CaseChangesOnAFileSystemThatIgnoresCaseNeverTakeANumber) {
    tree.Write("IMG_0001.JPG", "photo");
    CaseIgnoringCalls fat;
    DiskFileMover mover(fat);
    for (int round = 0; round < 3; ++round) {
        const RenameResult lower = mover.Move(tree.Path("IMG_0001.JPG"), tree.Path("img_0001.jpg"));
        ASSERT_TRUE(lower.ok) << lower.error;
        EXPECT_EQ(lower.finalPath, tree.Path("img_0001.jpg"));
        const RenameResult upper = mover.Move(tree.Path("img_0001.jpg"), tree.Path("IMG_0001.JPG"));
        ASSERT_TRUE(upper.ok) << upper.error;
        EXPECT_EQ(upper.finalPath, tree.Path("IMG_0001.JPG"));
    }
    EXPECT_EQ(tree.Names(), QStringList({"IMG_0001.JPG", "a.txt", "b.txt"}));
    EXPECT_EQ(tree.Read("IMG_0001.JPG"), "photo");
}

// B.TXT matches b.txt when case is ignored, so this is a clash. The numbered name keeps the
// spelling the caller asked for, "B(1).TXT".
TEST_F(FileMoverTest, OnAFileSystemThatIgnoresCaseAnotherFileIsStillAClash) {
    CaseIgnoringCalls fat;
    DiskFileMover mover(fat);
    const RenameResult result = mover.Move(tree.Path("a.txt"), tree.Path("B.TXT"));
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.finalPath, tree.Path("B(1).TXT"));
    EXPECT_EQ(tree.Read("b.txt"), "B");
    EXPECT_EQ(tree.Read("B(1).TXT"), "A");
}

// Two hard links h.txt and H.TXT: a rename between them would change
// nothing, so the case change meets another name and takes a number.
TEST_F(FileMoverTest, CaseChangeOntoASecondHardLinkTakesANumberedName) {
    // H.TXT becomes a second link to the same inode, so inode equality alone does not make it the
    // same name.
    tree.Write("h.txt", "mine");
    ASSERT_EQ(link(QFile::encodeName(tree.Path("h.txt")), QFile::encodeName(tree.Path("H.TXT"))),
              0);
    const RenameResult result = Move("h.txt", "H.TXT");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.finalPath, tree.Path("H(1).TXT"));
    EXPECT_EQ(tree.Names(), QStringList({"H(1).TXT", "H.TXT", "a.txt", "b.txt"}));
}

// A case change goes through a temporary name containing ".quillon-case-". The scripted hooks
// recognise that step by this marker.
bool IsParked(const FileRef& file) {
    return file.name.contains(".quillon-case-");
}

TEST_F(FileMoverTest, CaseChangeThatFailsHalfWayPutsTheFileBack) {
    // The direct rename gets EEXIST, as it would where case is ignored, so the mover parks the
    // file. The move from the parked name to A.TXT then fails with EIO, while the move back to
    // a.txt goes through the real call.
    calls.renameNoReplace = [](const FileRef& from, const FileRef& to) {
        if (from.path.endsWith("/a.txt") && to.path.endsWith("/A.TXT")) return EEXIST;
        if (IsParked(from) && to.path.endsWith("/A.TXT")) return EIO;
        return ScriptedCalls::Real().RenameNoReplace(from, to);
    };
    const RenameResult result = Move("a.txt", "A.TXT");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.errorCode, EIO);
    EXPECT_EQ(tree.Names(), QStringList({"a.txt", "b.txt"}));
    EXPECT_EQ(tree.Read("a.txt"), "A");
}

TEST_F(FileMoverTest, CaseChangeThatCannotGoBackSaysWhereTheFileIs) {
    // Every rename out of the parked name fails here, including the one back. The file therefore
    // stays parked, and the result must name that place in both finalPath and error.
    calls.renameNoReplace = [](const FileRef& from, const FileRef& to) {
        if (from.path.endsWith("/a.txt") && to.path.endsWith("/A.TXT")) return EEXIST;
        if (IsParked(from)) return EIO;
        return ScriptedCalls::Real().RenameNoReplace(from, to);
    };
    const RenameResult result = Move("a.txt", "A.TXT");
    EXPECT_FALSE(result.ok);
    ASSERT_TRUE(result.finalPath.contains(".quillon-case-"));
    EXPECT_TRUE(result.error.contains(QFileInfo(result.finalPath).fileName()));
    // "<missing>" gives a readable failure instead of a read error if the parked file is gone.
    EXPECT_EQ(QFile(result.finalPath).exists() ? tree.Read(QFileInfo(result.finalPath).fileName())
                                               : QByteArray("<missing>"),
              "A");
}

// A second program swaps H.TXT with a file of its own (an atomic exchange,
// which loses nothing itself) as fast as it can, while h.txt, a second link
// of H.TXT's file, is upper-cased again and again. No file may be lost.
TEST(CaseChangeRace, ASwapOfTheOtherNameDuringTheCaseChangeLosesNothing) {
    testing::TempTree tree;
    tree.Write("h.txt", "mine");
    tree.Write("spare", "racer");
    const QByteArray lower = QFile::encodeName(tree.Path("h.txt"));
    const QByteArray upper = QFile::encodeName(tree.Path("H.TXT"));
    const QByteArray spare = QFile::encodeName(tree.Path("spare"));
    ASSERT_EQ(link(lower, upper), 0);

    // The child swaps spare and H.TXT for about two seconds. An exchange never drops a file, so
    // any file lost in this test is lost by the mover.
    testing::BoundedChild racer([&] {
        const auto end = testing::BoundedChild::Clock::now() + std::chrono::seconds(2);
        do {
            for (int i = 0; i < 100; ++i)
                renameat2(AT_FDCWD, spare, AT_FDCWD, upper, RENAME_EXCHANGE);
        } while (testing::BoundedChild::Clock::now() < end);
        return 0;
    });
    ASSERT_TRUE(racer.Started());
    DiskFileMover mover;
    const auto deadline = testing::BoundedChild::Clock::now() + std::chrono::seconds(2);
    // The loop is bounded both by attempts and by the same two-second window as the racer.
    for (int attempt = 0; attempt < 200000 && testing::BoundedChild::Clock::now() < deadline;
         ++attempt) {
        const RenameResult result = mover.Move(tree.Path("h.txt"), tree.Path("H.TXT"));
        // When the swap made the mover take a numbered name, that file is renamed back to h.txt
        // without replacing anything. The next attempt then starts from the same state. The call's
        // result is ignored.
        if (result.ok && result.finalPath != tree.Path("H.TXT")) {
            renameat2(AT_FDCWD, QFile::encodeName(result.finalPath), AT_FDCWD, lower,
                      RENAME_NOREPLACE);
        }
    }
    EXPECT_EQ(racer.Wait(testing::BoundedChild::Clock::now() + std::chrono::seconds(10)), 0);
    QByteArrayList contents;
    for (const QString& name : tree.Names()) contents.append(tree.Read(name));
    std::sort(contents.begin(), contents.end());
    // The contents are sorted so that names do not matter. The expected result is the two links of
    // "mine" plus the racer's file, wherever they ended up.
    EXPECT_EQ(contents, QByteArrayList({"mine", "mine", "racer"})) << tree.Names().join(", ");
}

// c.txt is a second link to a.txt. The mover still treats it as a different name, so a.txt becomes
// c(1).txt and c.txt stays.
TEST_F(FileMoverTest, SecondHardLinkIsAClashNotTheSameName) {
    ASSERT_EQ(link(QFile::encodeName(tree.Path("a.txt")), QFile::encodeName(tree.Path("c.txt"))),
              0);
    const RenameResult result = Move("a.txt", "c.txt");
    EXPECT_EQ(result.finalPath, tree.Path("c(1).txt"));
    EXPECT_EQ(tree.Names(), QStringList({"b.txt", "c(1).txt", "c.txt"}));
    EXPECT_EQ(tree.Read("c(1).txt"), "A");
}

TEST_F(FileMoverTest, ReadOnlyFileSystemFailsAndKeepsTheFile) {
    // The errno from the refused rename reaches errorCode unchanged, and nothing on disk moves.
    calls.renameNoReplace = [](const FileRef&, const FileRef&) { return EROFS; };
    const RenameResult result = Move("a.txt", "new.txt");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.errorCode, EROFS);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(tree.Names(), QStringList({"a.txt", "b.txt"}));
}

TEST_F(FileMoverTest, ReadOnlyBindMountFailsAndKeepsTheFile) {
    // The tree is bound read-only onto itself for the test's duration. The test is skipped when
    // the mount cannot be made.
    const testing::ReadOnlyBindMount readOnly(tree.Path(), tree.Path());
    if (!readOnly.Error().isEmpty()) GTEST_SKIP() << readOnly.Error().toStdString();
    const RenameResult result = Move("a.txt", "new.txt");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(tree.Names(), QStringList({"a.txt", "b.txt"}));
}

TEST_F(FileMoverTest, NamesThatCannotStayInTheFolderFail) {
    tree.MakeFolder("sub");
    DiskFileMover mover(calls);
    // The names cover a folder separator, a parent reference, ".", "." itself, an empty name and
    // an embedded NUL. The last two are over the length limit: 256 bytes, and 86 CJK characters at
    // three UTF-8 bytes each, 258 bytes. 255 ASCII bytes is still accepted.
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
    // Without the no-replace flag, the mover guards the target with a link. The final listing
    // shows that no extra link is left behind.
    calls.renameNoReplace = [](const FileRef&, const FileRef&) { return EINVAL; };
    EXPECT_EQ(Move("a.txt", "b.txt").finalPath, tree.Path("b(1).txt"));
    EXPECT_EQ(Move("b(1).txt", "free.txt").finalPath, tree.Path("free.txt"));
    EXPECT_EQ(tree.Names(), QStringList({"b.txt", "free.txt"}));
    EXPECT_EQ(tree.Read("b.txt"), "B");
    EXPECT_EQ(tree.Read("free.txt"), "A");
}

TEST_F(FileMoverTest, WithoutFlagOrLinksACheckGuardsTheTarget) {
    // Without the flag or links, only an existence check, then a reservation and a plain rename,
    // remain.
    calls.renameNoReplace = [](const FileRef&, const FileRef&) { return ENOSYS; };
    calls.link = [](const FileRef&, const FileRef&) { return EPERM; };
    EXPECT_EQ(Move("a.txt", "b.txt").finalPath, tree.Path("b(1).txt"));
    EXPECT_EQ(tree.Read("b.txt"), "B");
    EXPECT_EQ(tree.Read("b(1).txt"), "A");
    EXPECT_EQ(tree.Names(), QStringList({"b(1).txt", "b.txt"}));
    EXPECT_EQ(Move("b(1).txt", "free.txt").finalPath, tree.Path("free.txt"));
    EXPECT_EQ(tree.Names(), QStringList({"b.txt", "free.txt"}));
    EXPECT_EQ(tree.Read("free.txt"), "A");
}

// Without the flag and without links the name is reserved first: a program
// that creates the name exclusively just before the rename is refused, and
// never loses its file to the rename.
TEST_F(FileMoverTest, WithoutFlagOrLinksAFileCreatedBeforeTheRenameIsKept) {
    calls.renameNoReplace = [](const FileRef&, const FileRef&) { return ENOSYS; };
    calls.link = [](const FileRef&, const FileRef&) { return EPERM; };
    bool othersCreated = false;
    // Just before the real rename, the hook creates the target exclusively. If the mover has
    // already reserved the name, the open fails and othersCreated stays false. Either way, no
    // content may vanish.
    calls.rename = [&](const FileRef& from, const FileRef& to) {
        const int fd = ::open(to.path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) {
            othersCreated = true;
            if (::write(fd, "theirs", 6) != 6) ADD_FAILURE();
            ::close(fd);
        }
        return ScriptedCalls::Real().Rename(from, to);
    };
    ASSERT_TRUE(Move("a.txt", "new.txt").ok);
    QByteArrayList contents;
    for (const QString& name : tree.Names()) contents.append(tree.Read(name));
    std::sort(contents.begin(), contents.end());
    QByteArrayList expected{"A", "B"};
    if (othersCreated) expected.append("theirs");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(contents, expected);
}

TEST_F(FileMoverTest, AReservationIsRemovedWhenTheRenameFails) {
    calls.renameNoReplace = [](const FileRef&, const FileRef&) { return ENOSYS; };
    calls.link = [](const FileRef&, const FileRef&) { return EPERM; };
    // The plain rename fails after the name was reserved. The listing proves the reservation was
    // removed.
    calls.rename = [](const FileRef&, const FileRef&) { return EIO; };
    const RenameResult result = Move("a.txt", "new.txt");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.errorCode, EIO);
    EXPECT_EQ(tree.Names(), QStringList({"a.txt", "b.txt"}));
}

TEST_F(FileMoverTest, TargetThatAppearsDuringTheMoveIsKept) {
    bool first = true;
    // new.txt appears between the mover's choice of name and its first rename. The no-replace
    // rename then refuses, and the mover goes on to new(1).txt.
    calls.renameNoReplace = [&](const FileRef& from, const FileRef& to) {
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
    // The source is a 3 MiB file (3 << 20 = 3145728 bytes) with mode 0640, atime 1000000000 and
    // mtime 1100000000. Any no-replace rename whose source lies under "from" gets EXDEV, which
    // forces the copy path.
    void SetUp() override {
        tree.MakeFolder("from");
        tree.MakeFolder("to");
        tree.Write("from/song.mp3", QByteArray(3 << 20, 's'));
        chmod(QFile::encodeName(tree.Path("from/song.mp3")), 0640);
        // The first entry sets the access time and the second the modification time.
        const struct timespec times[2] = {{1000000000, 0}, {1100000000, 0}};
        utimensat(AT_FDCWD, QFile::encodeName(tree.Path("from/song.mp3")), times, 0);
        const QByteArray from = QFile::encodeName(tree.Path("from"));
        calls.renameNoReplace = [from](const FileRef& a, const FileRef& b) {
            return a.path.startsWith(from) ? EXDEV : ScriptedCalls::Real().RenameNoReplace(a, b);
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
    // The mask keeps only the permission and special bits, so the file-type bits do not affect the
    // comparison.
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
    // One buffer is written to the target, then the copy reports EIO. The partial data must not
    // appear under any name in "to".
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

// The copy is in place; what the source's unlink answers decides. A
// read-only medium keeps its file and the copy counts as the moved file;
// any other refusal takes the copy back, so the file is never in two places.
TEST_F(CrossFileSystemTest, TheSourcesUnlinkDecidesWhetherTheCopyStays) {
    const struct {
        const char* label;
        int unlinkError;
        bool moved;
    } rows[] = {
        {"ReadOnlyMedium", EROFS, true},
        {"NoPermission", EACCES, false},
        {"Busy", EBUSY, false},
        {"InputOutputError", EIO, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // The hook captures the row by reference and is replaced on each pass, so each row scripts
        // its own unlink error.
        calls.unlink = [&](const FileRef& file) {
            return file.path.endsWith("song.mp3") ? row.unlinkError
                                                  : ScriptedCalls::Real().Unlink(file);
        };
        const RenameResult result = Move("from/song.mp3", "to/tune.mp3");
        EXPECT_EQ(result.ok, row.moved) << result.error;
        EXPECT_EQ(result.sourceLeft, row.moved);
        EXPECT_EQ(tree.Names("to"), row.moved ? QStringList({"tune.mp3"}) : QStringList());
        EXPECT_EQ(tree.Names("from"), QStringList({"song.mp3"}));
        EXPECT_EQ(tree.Read("from/song.mp3").size(), 3 << 20);
        // The copy is removed so the next row starts with an empty "to" folder.
        QFile::remove(tree.Path("to/tune.mp3"));
    }
}

// A copy killed half-way (kill -9 of the whole program) must leave nothing
// in the target folder: the copy has no name until it is complete.
TEST_F(CrossFileSystemTest, AKillDuringTheCopyLeavesNoPartialFile) {
    // The child writes one byte into the pipe after its first chunk reaches the target. This way
    // the kill lands mid-copy.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    calls.copyData = [&](int from, int to) {
        char buffer[65536];
        const ssize_t got = read(from, buffer, sizeof buffer);
        if (got > 0 && write(to, buffer, got) != got) return EIO;
        if (write(ready[1], "x", 1) != 1) return EIO;
        // The sleep holds the child inside the copy until the kill arrives.
        sleep(30);
        return EIO;
    };
    testing::BoundedChild child([&] {
        Move("from/song.mp3", "to/tune.mp3");
        return 0;
    });
    ASSERT_TRUE(child.Started());
    struct pollfd wait {
        ready[0], POLLIN, 0
    };
    // The wait is at most 10000 ms. The child is killed and the pipe closed before the assertion,
    // so a failure does not leave the child running.
    const bool copying = poll(&wait, 1, 10000) == 1;
    child.Kill();
    close(ready[0]);
    close(ready[1]);
    ASSERT_TRUE(copying);
    EXPECT_TRUE(tree.Names("to").isEmpty()) << tree.Names("to").join(", ");
    EXPECT_EQ(tree.Names("from"), QStringList({"song.mp3"}));
}

// Sets both the access and modification time to the same second.
void SetModified(const QString& path, time_t seconds) {
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    utimensat(AT_FDCWD, QFile::encodeName(path), times, 0);
}

// Where the file system has no unnamed files the copy takes a hidden
// temporary name; what a killed run left that way goes at the next run into
// that folder, while a copy still being written by another run stays.
TEST_F(CrossFileSystemTest, WithoutUnnamedFilesOldLeftoversAreRemoved) {
    // Refusing unnamed files forces the copy onto a hidden temporary name in the target folder.
    calls.createUnnamed = [](const FileRef&, mode_t, int* fd) {
        *fd = -1;
        return EOPNOTSUPP;
    };
    // There are three planted files: a .part file with an old mtime, which must go; a .part file
    // dated an hour ahead, which counts as busy and stays; and a non-.part file, which stays. The
    // expected listing also shows that this copy's own temporary name is gone.
    tree.Write("to/.quillon-old1.part", "left by a killed run");
    SetModified(tree.Path("to/.quillon-old1.part"), 1000000000);
    tree.Write("to/.quillon-busy.part", "being written now");
    SetModified(tree.Path("to/.quillon-busy.part"), time(nullptr) + 3600);
    tree.Write("to/.quillon-notes.txt", "not a copy");
    SetModified(tree.Path("to/.quillon-notes.txt"), 1000000000);

    const RenameResult result = Move("from/song.mp3", "to/tune.mp3");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(tree.Names("to"),
              QStringList({".quillon-busy.part", ".quillon-notes.txt", "tune.mp3"}));
    EXPECT_EQ(tree.Read("to/tune.mp3").size(), 3 << 20);
}

TEST(FileMoverAcrossMounts, MovesOntoARealSecondFileSystem) {
    testing::TempTree tree;
    tree.MakeFolder("mnt");
    // A real 16 MB tmpfs gives a genuine EXDEV. The test is skipped when mounting fails.
    const testing::ScopedMount second("tmpfs", tree.Path("mnt"), "tmpfs", 0, "size=16m");
    if (!second.Error().isEmpty()) GTEST_SKIP() << second.Error().toStdString();
    tree.Write("a.txt", "A");
    tree.Write("mnt/b.txt", "B");
    // The free function runs on the real calls. The clash on the second file system still yields
    // b(1).txt.
    const RenameResult result = RenameFileWithResult(tree.Path("a.txt"), tree.Path("mnt/b.txt"));
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(tree.Read("mnt/b(1).txt"), "A");
    EXPECT_EQ(tree.Names("mnt"), QStringList({"b(1).txt", "b.txt"}));
    EXPECT_FALSE(tree.Has("a.txt"));
}

TEST(RenameFile, AnswersTheSuccessFlag) {
    testing::TempTree tree;
    tree.Write("a.txt", "A");
    EXPECT_TRUE(RenameFile(tree.Path("a.txt"), tree.Path("b.txt")));
    // a.txt has already moved, so the second rename has no source and answers false.
    EXPECT_FALSE(RenameFile(tree.Path("a.txt"), tree.Path("c.txt")));
    EXPECT_EQ(tree.Read("b.txt"), "A");
}

}  // namespace
}  // namespace quillon
