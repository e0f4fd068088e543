#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QSet>
#include <QString>

#include "qt_print.h"
#include "rename/listing/folder_handle.h"
#include "temp_tree.h"

namespace quillon {
namespace {

// Files with long names, so that a few thousand fill several of the buffers
// a large folder is read into ahead of its reader.
QSet<QString> MakeFiles(const testing::TempTree& tree, int count) {
    QSet<QString> names;
    const QByteArray folder = QFile::encodeName(tree.Path()) + '/';
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("%1 a name long enough to fill the buffers soon.txt")
                                 .arg(i, 6, 10, QLatin1Char('0'))
                                 .repeated(2);
        const QByteArray path = folder + name.toUtf8();
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT, 0600);
        EXPECT_GE(fd, 0) << path.constData();
        ::close(fd);
        names.insert(name);
    }
    return names;
}

// Every entry read, each once; a name read twice fails the test.
QSet<QString> ReadAll(FolderReader& reader) {
    QSet<QString> read;
    while (const struct dirent* entry = reader.Next()) {
        const QString name = QString::fromUtf8(entry->d_name);
        EXPECT_FALSE(read.contains(name)) << "read twice: " << name.toStdString();
        read.insert(name);
    }
    EXPECT_EQ(reader.Error(), 0);
    return read;
}

struct ReaderCase {
    const char* name;
    int files;
    int readAheadAfter;
};

class FolderReaderTest : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(FolderReaderTest, ReadsEveryEntryOnce) {
    const ReaderCase& c = GetParam();
    testing::TempTree tree;
    const QSet<QString> made = MakeFiles(tree, c.files);
    const FolderHandle handle = FolderHandle::Open(tree.Path());
    ASSERT_TRUE(handle.IsOpen());
    FolderReader reader(handle, c.readAheadAfter);
    EXPECT_EQ(ReadAll(reader), made);
    // The end stays the end.
    EXPECT_EQ(reader.Next(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, FolderReaderTest,
    ::testing::Values(ReaderCase{"Empty", 0, FolderReader::kReadAheadAfter},
                      ReaderCase{"EmptyReadAhead", 0, 0},
                      ReaderCase{"SmallOnTheCallersThread", 20, FolderReader::kReadAheadAfter},
                      // Some buffers on this thread, then many more ahead.
                      ReaderCase{"LargeReadAheadAfterAFewReads", 12000,
                                 FolderReader::kReadAheadAfter},
                      ReaderCase{"LargeReadAheadFromTheStart", 12000, 0}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return info.param.name; });

TEST(FolderReader, StoppedHalfWayThenReadAgainFromTheTop) {
    testing::TempTree tree;
    const QSet<QString> made = MakeFiles(tree, 12000);
    const FolderHandle handle = FolderHandle::Open(tree.Path());
    ASSERT_TRUE(handle.IsOpen());
    {
        // Left while the thread reading ahead is still at work: leaving
        // must stop it, not wait for the folder's end or leave it running.
        FolderReader reader(handle, 0);
        for (int i = 0; i < 100; ++i) ASSERT_NE(reader.Next(), nullptr);
    }
    FolderReader again(handle);
    EXPECT_EQ(ReadAll(again), made);
}

}  // namespace
}  // namespace quillon
