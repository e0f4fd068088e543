/*
 * Tests BytesInOneBlock::Add: each returned string ends in a NUL, stays readable once the block is
 * gone, changes apart from its neighbours, and is still given when it does not fit the block.
 */
#include "rename/bytes_in_one_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace quillon {
namespace {

TEST(BytesInOneBlock, EachStringEndsInANulAndOutlivesTheBlock) {
    std::optional<BytesInOneBlock> block(std::in_place, 64);
    const QByteArray first = block->Add("/photos/a.jpg");
    const QByteArray second = block->Add("/photos/b.jpg");
    // Destroying the block first shows that the strings do not rely on it.
    block.reset();
    // Read as C strings, as the system calls read them.
    EXPECT_STREQ(first.constData(), "/photos/a.jpg");
    EXPECT_STREQ(second.constData(), "/photos/b.jpg");
    // The size counts the 13 characters, not the NUL after them.
    EXPECT_EQ(first.size(), 13);
}

TEST(BytesInOneBlock, AChangeToOneStringLeavesTheOthersAlone) {
    BytesInOneBlock block(64);
    QByteArray first = block.Add("abc");
    const QByteArray second = block.Add("def");
    first.append("ghijkl");
    first[0] = 'X';
    EXPECT_EQ(first, "Xbcghijkl");
    EXPECT_STREQ(second.constData(), "def");
}

TEST(BytesInOneBlock, AStringThatDoesNotFitGetsItsOwn) {
    BytesInOneBlock block(8);
    const QByteArray fits = block.Add("1234567");  // seven bytes and the NUL
    // "1234567" and its NUL fill all 8 bytes, so "x" cannot fit.
    const QByteArray over = block.Add("x");
    const QByteArray empty = block.Add("");
    EXPECT_STREQ(fits.constData(), "1234567");
    EXPECT_STREQ(over.constData(), "x");
    EXPECT_TRUE(empty.isEmpty());
    // Even the empty string can be read as a C string.
    EXPECT_STREQ(empty.constData(), "");
}

}  // namespace
}  // namespace quillon
