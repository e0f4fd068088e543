#include <gtest/gtest.h>

#include <algorithm>

#include "qt_print.h"
#include "rename/listing/file_filter.h"

namespace quillon {
namespace {

// The list's own sort settles most comparisons on the first bytes of each
// name's folded form; it must give exactly the order of NameOrderLess, also
// where names agree on those bytes, differ only in case, or fold beyond
// ASCII.
TEST(SortByName, GivesTheOrderOfNameOrderLess) {
    QStringList names = {
        "file_000010.txt",
        "FILE_000010.txt",
        "file_000002.txt",
        "file_0000100.txt",
        "a_very_long_common_start_b.txt",
        "A_VERY_LONG_COMMON_START_a.txt",
        "a_very_long_common_start_",
        QStringLiteral("\u00c9t\u00e9.txt"),
        QStringLiteral("\u00e9t\u00e9.txt"),
        "Ete.txt",
        QStringLiteral("\u4e2d\u6587.txt"),
        QStringLiteral("file_000010.txt\u00e9"),
        QStringLiteral("\u212a.txt"),  // folds to "k"
        "k.txt",
        "K.txt",
        "",
        "z",
        "Z",
        "_",
        "[",
    };
    for (int i = 0; i < 300; ++i) names << QStringLiteral("n%1.TXT").arg((i * 7919) % 1000);
    QStringList expected = names;
    std::sort(expected.begin(), expected.end(), NameOrderLess);
    SortByName(names);
    EXPECT_EQ(names, expected);
}

// A long list is sorted in parts at once, then merged: the same order, also
// where the names that tie on their first bytes fall on both sides.
TEST(SortByName, ALongListGivesTheSameOrder) {
    QStringList names;
    for (int i = 0; i < 100000; ++i) {
        const int n = static_cast<int>((static_cast<qint64>(i) * 7919) % 100000);
        names << (n % 3 == 0   ? QStringLiteral("File_%1.txt").arg(n)
                  : n % 3 == 1 ? QStringLiteral("file_%1.TXT").arg(n)
                               : QStringLiteral("\u00e9t\u00e9 and a long common start %1").arg(n));
    }
    QStringList expected = names;
    std::sort(expected.begin(), expected.end(), NameOrderLess);
    SortByName(names);
    EXPECT_EQ(names, expected);
}

// A listing sorts its inode numbers with its names: each must stay beside
// its own name through every move of the sort.
TEST(SortByName, CarriesAParallelArrayWithTheNames) {
    QStringList names;
    std::vector<quint64> beside;
    for (int i = 0; i < 500; ++i) {
        names << QStringLiteral("N%1.txt").arg((i * 7919) % 1000);
        beside.push_back(static_cast<quint64>((i * 7919) % 1000));
    }
    names << "b"
          << "B"
          << "a";
    beside.insert(beside.end(), {2000, 2001, 2002});
    const QStringList unsorted = names;
    SortByName(names, &beside);
    ASSERT_EQ(beside.size(), static_cast<std::size_t>(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i) {
        const qsizetype was = unsorted.indexOf(names[i]);
        const quint64 expected = was < 500
                                     ? static_cast<quint64>(names[i].mid(1).chopped(4).toInt())
                                     : 2000 + static_cast<quint64>(was - 500);
        EXPECT_EQ(beside[static_cast<std::size_t>(i)], expected) << names[i].toStdString();
    }
}

}  // namespace
}  // namespace quillon
