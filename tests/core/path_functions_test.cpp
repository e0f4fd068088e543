#include <gtest/gtest.h>

#include "textutil/path_functions.h"
#include "textutil/text_functions.h"

namespace quillon {
namespace {

TEST(AddBackslash, AddsExactlyOneSeparator) {
    EXPECT_EQ(AddBackslash(""), "");
    EXPECT_EQ(AddBackslash("/tmp"), "/tmp/");
    EXPECT_EQ(AddBackslash("/"), "/");
}

TEST(InStrRev, FindsLastOccurrence) {
    EXPECT_EQ(InStrRev("a.b.c", "."), 4);
    EXPECT_EQ(InStrRev("abc", "."), 0);
}

}  // namespace
}  // namespace quillon
