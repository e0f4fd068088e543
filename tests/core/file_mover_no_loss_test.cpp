// The no-loss promise of the mover, where a fault would lose or duplicate a
// file. Each test names, beside it, the changes of the mover it is there to
// catch; every one of them was made by hand and failed the test.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "qt_print.h"
#include "rename/moving/file_mover.h"
#include "step_calls.h"
#include "temp_tree.h"

namespace quillon {
namespace {

using testing::StepCalls;

QByteArray LinkTarget(const QString& path) {
    char buffer[4096];
    const ssize_t got = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
    return got < 0 ? QByteArray("<not a link>") : QByteArray(buffer, got);
}

// Catches: the case change treating another file as the file itself (taking
// its name as if it were a change of spelling, or replacing it on the way
// back from the temporary name).
TEST(NoLoss, CaseOnlyRenameOntoADifferentFileKeepsBoth) {
    testing::TempTree tree;
    tree.Write("photo.jpg", "mine");
    tree.Write("PHOTO.JPG", "other");
    DiskFileMover mover;
    const RenameResult result = mover.Move(tree.Path("photo.jpg"), tree.Path("PHOTO.JPG"));
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.finalPath, tree.Path("PHOTO(1).JPG"));
    EXPECT_EQ(tree.Names(), QStringList({"PHOTO(1).JPG", "PHOTO.JPG"}));
    EXPECT_EQ(tree.Read("PHOTO.JPG"), "other");
    EXPECT_EQ(tree.Read("PHOTO(1).JPG"), "mine");
}

// Catches: RENAME_NOREPLACE not compiled in, so that every rename silently
// takes the slower fallback. The real call must answer "exists" itself.
TEST(NoLoss, TheRealNoReplaceRenameAnswersExistsOnATakenName) {
    testing::TempTree tree;
    tree.Write("a.txt", "A");
    tree.Write("b.txt", "B");
    FileSystemCalls& real = RealFileSystemCalls();
    const auto ref = [&](const char* name) {
        return FileRef::AtPath(QFile::encodeName(tree.Path(name)));
    };
    EXPECT_EQ(real.RenameNoReplace(ref("a.txt"), ref("b.txt")), EEXIST);
    EXPECT_EQ(tree.Read("a.txt"), "A");
    EXPECT_EQ(tree.Read("b.txt"), "B");
    EXPECT_EQ(real.RenameNoReplace(ref("a.txt"), ref("c.txt")), 0);
    EXPECT_EQ(tree.Names(), QStringList({"b.txt", "c.txt"}));
}

// Catches: the hard-link fallback ignoring that the source could not be
// unlinked (the file would stay under both names and count as moved), or
// leaving the new link behind.
TEST(NoLoss, LinkFallbackWhoseUnlinkOfTheSourceFailsKeepsOneName) {
    testing::TempTree tree;
    tree.Write("a.txt", "A");
    StepCalls calls;
    calls.fault = [](const char* step, const FileRef& file) {
        if (std::strcmp(step, "RenameNoReplace") == 0) return EINVAL;
        if (std::strcmp(step, "Unlink") == 0 && file.path.endsWith("/a.txt")) return EIO;
        return 0;
    };
    DiskFileMover mover(calls);
    const RenameResult result = mover.Move(tree.Path("a.txt"), tree.Path("b.txt"));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.errorCode, EIO);
    EXPECT_EQ(tree.Names(), QStringList({"a.txt"}));
    EXPECT_EQ(tree.Read("a.txt"), "A");
}

// Catches: the numbered-name index trusting the names it read earlier, so
// that a name made on disk since (by another program) is replaced or ends
// the run; for the indexed mover of a run, in one file system and across.
TEST(NoLoss, IndexedMoverKeepsANumberedNameThatAppearedAfterTheFolderWasRead) {
    for (const bool across : {false, true}) {
        SCOPED_TRACE(across ? "across file systems" : "within one file system");
        testing::TempTree tree;
        tree.MakeFolder("from");
        tree.MakeFolder("to");
        for (const char* name : {"from/a.txt", "from/b.txt", "to/x.txt"}) tree.Write(name, name);
        StepCalls calls;
        calls.fault = [&](const char* step, const FileRef& file) {
            return across && std::strcmp(step, "RenameNoReplace") == 0 &&
                           file.path.contains("/from/")
                       ? EXDEV
                       : 0;
        };
        IndexedDiskFileMover mover(calls);
        EXPECT_EQ(mover.Move(tree.Path("from/a.txt"), tree.Path("to/x.txt")).finalPath,
                  tree.Path("to/x(1).txt"));
        tree.Write("to/x(2).txt", "arrived meanwhile");
        const RenameResult result = mover.Move(tree.Path("from/b.txt"), tree.Path("to/x.txt"));
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.finalPath, tree.Path("to/x(3).txt"));
        EXPECT_EQ(tree.Read("to/x(2).txt"), "arrived meanwhile");
        EXPECT_EQ(tree.Read("to/x(3).txt"), "from/b.txt");
        EXPECT_EQ(tree.Names("to"), QStringList({"x(1).txt", "x(2).txt", "x(3).txt", "x.txt"}));
    }
}

// Another file system, made by answering EXDEV for renames out of "from";
// `unnamed` false takes away the unnamed files, as FAT has none.
class AcrossFileSystems : public ::testing::Test {
  protected:
    void SetUp() override {
        tree.MakeFolder("from");
        tree.MakeFolder("to");
        tree.Write("from/song.mp3", QByteArray(100000, 's'));
    }
    RenameResult MoveSong(bool unnamed, std::function<int(const char*, const FileRef&)> fault) {
        calls.fault = [unnamed, fault](const char* step, const FileRef& file) {
            if (std::strcmp(step, "RenameNoReplace") == 0 && file.path.contains("/from/"))
                return EXDEV;
            if (!unnamed && std::strcmp(step, "CreateUnnamed") == 0) return EOPNOTSUPP;
            return fault ? fault(step, file) : 0;
        };
        DiskFileMover mover(calls);
        return mover.Move(tree.Path("from/song.mp3"), tree.Path("to/tune.mp3"));
    }
    // The steps of the log, in order, that `steps` names.
    QByteArrayList Only(const QByteArrayList& steps) const {
        QByteArrayList kept;
        for (const QByteArray& entry : calls.log) {
            if (steps.contains(entry.left(entry.indexOf(' ')))) kept.append(entry);
        }
        return kept;
    }
    testing::TempTree tree;
    StepCalls calls;
};

// Catches: the sync of the copy or of its new folder left out, or made
// after the source is gone; a crash then could leave neither file.
TEST_F(AcrossFileSystems, TheCopyAndItsFolderAreSyncedBeforeTheSourceGoes) {
    const struct {
        const char* label;
        bool unnamed;
        QByteArrayList order;
    } rows[] = {
        {"UnnamedCopy",
         true,
         {"CopyData -", "Sync -", "LinkUnnamed tune.mp3", "SyncFolder to", "Unlink song.mp3"}},
        {"TemporaryName",
         false,
         {"CopyData -", "Sync -", "RenameNoReplace", "SyncFolder to", "Unlink song.mp3"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        calls.log.clear();
        const RenameResult result = MoveSong(row.unnamed, {});
        ASSERT_TRUE(result.ok) << result.error;
        QByteArrayList order =
            Only({"CopyData", "Sync", "LinkUnnamed", "RenameNoReplace", "SyncFolder", "Unlink"});
        // The rename that found the other file system, and the name of the
        // temporary copy, say nothing about the order.
        order.removeFirst();
        for (QByteArray& entry : order) {
            if (entry.startsWith("RenameNoReplace .quillon-")) entry = "RenameNoReplace";
        }
        EXPECT_EQ(order, row.order);
        EXPECT_EQ(tree.Names("to"), QStringList({"tune.mp3"}));
        EXPECT_TRUE(tree.Names("from").isEmpty());
        tree.Write("from/song.mp3", QByteArray(100000, 's'));
        QFile::remove(tree.Path("to/tune.mp3"));
    }
}

// Catches: a temporary copy left behind after any failed step (most of all
// a failed placement), a target made although the move failed, or a source
// removed although its copy never got its name.
TEST_F(AcrossFileSystems, AFailureAtAnyStepKeepsTheSourceAndLeavesNothingThere) {
    const struct {
        const char* label;
        bool unnamed;
        const char* step;
    } rows[] = {
        {"OpenSource", true, "OpenForReading"},
        {"CreateTemporary", false, "CreateExclusive"},
        {"CopyUnnamed", true, "CopyData"},
        {"CopyTemporary", false, "CopyData"},
        {"AttributesUnnamed", true, "CopyAttributes"},
        {"AttributesTemporary", false, "CopyAttributes"},
        {"SyncUnnamed", true, "Sync"},
        {"SyncTemporary", false, "Sync"},
        {"CloseTemporary", false, "Close"},
        {"PlaceUnnamed", true, "LinkUnnamed"},
        {"PlaceTemporary", false, "RenameNoReplace"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const QByteArray step = row.step;
        const RenameResult result = MoveSong(
            row.unnamed, [&](const char* made, const FileRef&) { return step == made ? EIO : 0; });
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.errorCode, EIO);
        EXPECT_EQ(tree.Names("to"), QStringList()) << "a copy or a target is left";
        EXPECT_EQ(tree.Names("from"), QStringList({"song.mp3"}));
        EXPECT_EQ(tree.Read("from/song.mp3"), QByteArray(100000, 's'));
    }
}

// Catches: a symbolic link followed when it goes to another file system (a
// copy of what it points to, or a failure on a dangling one). It stays a
// link with the same target text, and its target is not touched.
TEST_F(AcrossFileSystems, ASymbolicLinkStaysALinkAndItsTargetStays) {
    tree.Write("from/real.txt", "pointed at");
    const struct {
        const char* label;
        QByteArray target;
    } rows[] = {
        {"ToAFile", "real.txt"},
        {"Dangling", "../nowhere/missing.txt"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        ASSERT_EQ(::symlink(row.target.constData(),
                            QFile::encodeName(tree.Path("from/link.txt")).constData()),
                  0);
        calls.fault = [](const char* step, const FileRef& file) {
            return std::strcmp(step, "RenameNoReplace") == 0 && file.path.contains("/from/") ? EXDEV
                                                                                             : 0;
        };
        DiskFileMover mover(calls);
        const RenameResult result =
            mover.Move(tree.Path("from/link.txt"), tree.Path("to/moved.txt"));
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_TRUE(QFileInfo(tree.Path("to/moved.txt")).isSymLink());
        EXPECT_EQ(LinkTarget(tree.Path("to/moved.txt")), row.target);
        EXPECT_EQ(tree.Names("from"), QStringList({"real.txt", "song.mp3"}));
        EXPECT_EQ(tree.Read("from/real.txt"), "pointed at");
        QFile::remove(tree.Path("to/moved.txt"));
    }
}

}  // namespace
}  // namespace quillon
