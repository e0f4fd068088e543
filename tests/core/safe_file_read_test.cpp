/*
 * Checks ReadPlainFile and ExaminePlainFile against paths built fresh for each case: plain files,
 * an empty file, a file one byte past the limit, missing paths, a folder, a pipe, and symbolic
 * links under both link policies. Each row's make callback builds its path in a new scratch
 * folder. The read runs with a 10-byte limit, and both the failure kind and the bytes are
 * compared. ExaminePlainFile is then held to the same failure kinds for a file, a pipe and a
 * missing path.
 */
#include "platform/safe_file_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <functional>

#include "scratch_folder.h"

namespace quillon {
namespace {

using testing::ScratchFolder;

// Gives each failure kind its text, so EXPECT_STREQ prints the kind by name when a case fails; "?"
// covers a value outside the listed ones.
const char* Name(FileReadFailure failure) {
    switch (failure) {
        case FileReadFailure::None:
            return "None";
        case FileReadFailure::Missing:
            return "Missing";
        case FileReadFailure::NotPlainFile:
            return "NotPlainFile";
        case FileReadFailure::TooLarge:
            return "TooLarge";
        case FileReadFailure::Unreadable:
            return "Unreadable";
    }
    return "?";
}

// One table row. make builds the path inside the folder it is handed, links says whether a
// symbolic link is followed, and failure and bytes are the expected result; bytes is empty in
// every failing row.
struct ReadCase {
    const char* name;
    std::function<QString(const ScratchFolder&)> make;
    LinkPolicy links;
    FileReadFailure failure;
    QByteArray bytes;
};

// Makes a FIFO readable and writable by the owner only. If mkfifo fails, that is recorded as a
// test failure, but the path is still returned, so the case runs on.
QString Pipe(const ScratchFolder& f, const char* name) {
    const QString path = f.PathOf(name);
    EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    return path;
}

// Every link is named "link", so one folder can hold at most one link.
QString Link(const ScratchFolder& f, const QString& target) {
    const QString path = f.PathOf("link");
    EXPECT_TRUE(QFile::link(target, path));
    return path;
}

TEST(ReadPlainFile, ReadsOnlyPlainFilesWithinTheLimit) {
    // With a limit of 10, the 10-byte "0123456789" is read whole while the 11-byte "0123456789x"
    // is TooLarge, so a file exactly at the limit passes; a path under a regular file ("a/b")
    // counts as Missing rather than NotPlainFile.
    constexpr qint64 kLimit = 10;
    const ReadCase cases[] = {
        {"plain file", [](const ScratchFolder& f) { return f.Write("a", "0123456789"); },
         LinkPolicy::Follow, FileReadFailure::None, "0123456789"},
        {"empty file", [](const ScratchFolder& f) { return f.Write("a", ""); }, LinkPolicy::Follow,
         FileReadFailure::None, ""},
        {"one byte over the limit",
         [](const ScratchFolder& f) { return f.Write("a", "0123456789x"); }, LinkPolicy::Follow,
         FileReadFailure::TooLarge, ""},
        {"missing", [](const ScratchFolder& f) { return f.PathOf("none"); }, LinkPolicy::Follow,
         FileReadFailure::Missing, ""},
        {"below a file", [](const ScratchFolder& f) { return f.Write("a", "x") + "/b"; },
         LinkPolicy::Follow, FileReadFailure::Missing, ""},
        {"folder", [](const ScratchFolder& f) { return f.MakeFolder("d"); }, LinkPolicy::Follow,
         FileReadFailure::NotPlainFile, ""},
        {"pipe", [](const ScratchFolder& f) { return Pipe(f, "p"); }, LinkPolicy::Follow,
         FileReadFailure::NotPlainFile, ""},
        {"link to /dev/zero", [](const ScratchFolder& f) { return Link(f, "/dev/zero"); },
         LinkPolicy::Follow, FileReadFailure::NotPlainFile, ""},
        {"link to a pipe", [](const ScratchFolder& f) { return Link(f, Pipe(f, "p")); },
         LinkPolicy::Follow, FileReadFailure::NotPlainFile, ""},
        {"link to a file, followed",
         [](const ScratchFolder& f) { return Link(f, f.Write("a", "abc")); }, LinkPolicy::Follow,
         FileReadFailure::None, "abc"},
        {"link to a file, refused",
         [](const ScratchFolder& f) { return Link(f, f.Write("a", "abc")); }, LinkPolicy::Refuse,
         FileReadFailure::NotPlainFile, ""},
        // Says it is empty, yet holds more than the limit.
        {"file that outgrows its size", [](const ScratchFolder&) { return "/proc/self/maps"; },
         LinkPolicy::Follow, FileReadFailure::TooLarge, ""},
        {"empty path", [](const ScratchFolder&) { return QString(); }, LinkPolicy::Follow,
         FileReadFailure::Missing, ""},
    };
    // A new folder for each case keeps names such as "a" and "p" from one case from clashing with
    // another's.
    for (const ReadCase& c : cases) {
        ScratchFolder folder;
        const QString path = c.make(folder);
        const PlainFileBytes read = ReadPlainFile(path, kLimit, c.links);
        EXPECT_STREQ(Name(read.failure), Name(c.failure)) << c.name;
        EXPECT_EQ(read.bytes, c.bytes) << c.name;
    }
}

// "abc" is 3 bytes, so a limit of 3 passes and a limit of 2 gives TooLarge; the second call
// examines the file the first call wrote.
TEST(ExaminePlainFile, TellsWithoutOpening) {
    ScratchFolder folder;
    EXPECT_STREQ(Name(ExaminePlainFile(folder.Write("a", "abc"), 3)), "None");
    EXPECT_STREQ(Name(ExaminePlainFile(folder.PathOf("a"), 2)), "TooLarge");
    EXPECT_STREQ(Name(ExaminePlainFile(Pipe(folder, "p"), 3)), "NotPlainFile");
    EXPECT_STREQ(Name(ExaminePlainFile(folder.PathOf("none"), 3)), "Missing");
}

}  // namespace
}  // namespace quillon
