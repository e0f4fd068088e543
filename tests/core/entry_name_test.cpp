/*
 * Checks that an entry name's raw bytes decode as UTF-8 or are refused, and that a name beginning
 * with U+FEFF keeps that character. The mark must survive listing, the name index and the disk
 * mover.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "qt_print.h"
#include "rename/listing/file_filter.h"
#include "rename/moving/file_mover.h"
#include "rename/listing/folder_handle.h"
#include "rename/listing/folder_list.h"
#include "rename/moving/name_index.h"
#include "temp_tree.h"

namespace quillon {
namespace {

// Byte order marks are kept as characters, never stripped. Overlong forms, encoded surrogates and
// cut-off sequences give nullopt rather than a replacement character.
TEST(DecodeEntryName, KeepsEveryCharacterAndRefusesWhatIsNotUtf8) {
    struct Row {
        const char* what;
        const char* bytes;
        std::optional<QString> text;
    } rows[] = {
        {"ascii", "notes.txt", QStringLiteral("notes.txt")},
        {"leading byte order mark", "\xEF\xBB\xBFnotes.txt", QStringLiteral("\ufeffnotes.txt")},
        {"two byte order marks", "\xEF\xBB\xBF\xEF\xBB\xBF", QStringLiteral("\ufeff\ufeff")},
        {"chinese", "\xE4\xB8\xAD.txt", QStringLiteral("\u4e2d.txt")},
        {"four bytes", "\xF0\x9F\x98\x80", QString::fromUcs4(U"\U0001F600")},
        {"invalid byte", "bad\xFF.txt", std::nullopt},
        {"overlong slash", "a\xC0\xAF", std::nullopt},
        {"encoded surrogate", "\xED\xA0\x80", std::nullopt},
        {"cut short", "\xE4\xB8", std::nullopt},
    };
    for (const Row& row : rows) EXPECT_EQ(DecodeEntryName(row.bytes), row.text) << row.what;
}

// A file whose name begins with U+FEFF is a name like any other: it is
// listed with that character, renamed from its own bytes, and the index knows
// that the name without it is still free.
class ByteOrderMarkName : public ::testing::Test {
  protected:
    void SetUp() override {
        // The file is made with open() on the raw bytes, so the name on disk is exactly the marked
        // bytes; O_EXCL makes a leftover name fail instead of being reused.
        const QByteArray path = QFile::encodeName(tree.Path()) + "/\xEF\xBB\xBFnotes.txt";
        ::close(::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600));
        tree.MakeFolder(QStringLiteral("\ufeffsub"));
    }
    testing::TempTree tree;
    const QString marked = QStringLiteral("\ufeffnotes.txt");
};

TEST_F(ByteOrderMarkName, IsListedWithItsMark) {
    // The pattern and both listings must report the marked name, and the folder list must report
    // the marked subfolder as its only one.
    EXPECT_EQ(FileFilter(tree.Path(), "*.txt").Entries(), QStringList{marked});
    EXPECT_EQ(ListFolderEntries(tree.Path()).value_or(QStringList()).contains(marked), true);
    DirectoryFolderList folders;
    ASSERT_TRUE(folders.SetPath(tree.Path()));
    ASSERT_EQ(folders.SubfolderCount(), 1);
    EXPECT_EQ(folders.Subfolder(0), tree.Path(QStringLiteral("\ufeffsub")));
}

TEST_F(ByteOrderMarkName, IndexHoldsTheExactName) {
    NameIndex index;
    // The marked and unmarked names are different names: only the marked one is taken, so
    // FirstFree returns the plain name unchanged.
    EXPECT_TRUE(index.Taken(tree.Path(marked)));
    EXPECT_FALSE(index.Taken(tree.Path("notes.txt")));
    EXPECT_EQ(index.FirstFree(tree.Path("notes.txt")), tree.Path("notes.txt"));
}

TEST_F(ByteOrderMarkName, IsRenamedFromItsOwnBytes) {
    IndexedDiskFileMover mover;
    const FileFilter listed(tree.Path(), "*.txt");
    ASSERT_EQ(listed.Count(), 1);
    // The source comes from the listed entry, so the rename has to work from the name as it was
    // listed; access() then checks the raw bytes on disk.
    const RenameResult moved = mover.Move(tree.Path(listed.Entry(0)), tree.Path("notes.txt"));
    EXPECT_TRUE(moved.ok) << moved.error;
    EXPECT_EQ(moved.finalPath, tree.Path("notes.txt"));
    const QByteArray folder = QFile::encodeName(tree.Path());
    EXPECT_EQ(::access(folder + "/notes.txt", F_OK), 0);
    EXPECT_NE(::access(folder + "/\xEF\xBB\xBFnotes.txt", F_OK), 0);
}

}  // namespace
}  // namespace quillon
