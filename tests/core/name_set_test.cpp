#include "rename/containers/name_set.h"

#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>

#include "qt_print.h"

namespace quillon {
namespace {

TEST(NameSet, TellsApartNamesThatDifferOnlyInHowTheyAreStored) {
    // One byte per character for some, two for others: the same text must
    // always be found in the form it was stored in, and never another text.
    const QStringList names = {
        "",
        "a.txt",
        "A.txt",
        QStringLiteral("caf\u00e9.txt"),
        QStringLiteral("caf\u00e9.txt\u4e2d"),
        QStringLiteral("\u4e2d\u6587.txt"),
        QStringLiteral("\ufeffnotes.txt"),  // a literal of bytes would lose the mark
        "notes.txt",
        QString(QChar(0xd800)) + "x",  // a lone surrogate is still a distinct name
        QString(QChar(0xdc00)) + "x",
        QString(40000, QChar('x')),     // longer than a short length can say
        QString(40000, QChar(0x4e2d)),  // and larger than a block
    };
    NameSet set;
    for (const QString& name : names) EXPECT_TRUE(set.Insert(name)) << name.left(20);
    for (const QString& name : names) {
        EXPECT_TRUE(set.Contains(name)) << name.left(20);
        EXPECT_FALSE(set.Insert(name)) << name.left(20);
    }
    EXPECT_FALSE(set.Contains(u"a.TXT"));
    EXPECT_FALSE(set.Contains(u"caf\u00e9.tx"));
    EXPECT_FALSE(set.Contains(QString(39999, QChar('x'))));
    EXPECT_EQ(set.Size(), names.size());
    QStringList held = set.Names();
    QStringList expected = names;
    std::sort(held.begin(), held.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(held, expected);
}

TEST(NameSet, FollowsManyInsertsAndRemovesLikeASet) {
    // A run's pattern: every name replaced by another, many times over, so
    // removed slots and the space of removed names are taken back on the way.
    NameSet set;
    QSet<QString> model;
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < 20000; ++i) {
            const QString name = QStringLiteral("r%1_%2.txt").arg(round).arg(i);
            if (round > 0) {
                const QString old = QStringLiteral("r%1_%2.txt").arg(round - 1).arg(i);
                ASSERT_TRUE(set.Remove(old)) << old;
                model.remove(old);
                ASSERT_FALSE(set.Remove(old)) << old;
            }
            ASSERT_TRUE(set.Insert(name));
            model.insert(name);
        }
        for (int i = 0; i < 20000; i += 997) {
            EXPECT_TRUE(set.Contains(QStringLiteral("r%1_%2.txt").arg(round).arg(i)));
            if (round > 0) {
                EXPECT_FALSE(set.Contains(QStringLiteral("r%1_%2.txt").arg(round - 1).arg(i)));
            }
        }
    }
    EXPECT_EQ(set.Size(), model.size());
    const QStringList held = set.Names();
    EXPECT_EQ(QSet<QString>(held.begin(), held.end()), model);
}

TEST(NameSet, KeepsEveryNameThroughReuseAndCompaction) {
    // Renames that give a removed name's space to a new name of the same
    // size, that leave it behind (longer or shorter names) until the set
    // slides its names together, and the same beside a name too large for a
    // block, which the sliding leaves to a copy. A set filled after Reserve,
    // or all at once (each name given twice), must behave as one that grew.
    enum class Fill { OneByOne, Reserved, AllAtOnce };
    struct Row {
        const char* label;
        Fill fill;
        bool hugeName;
        QString (*renamed)(int round, int i);
    };
    const Row rows[] = {
        {"same size", Fill::OneByOne, false,
         [](int round, int i) {
             return QStringLiteral("f%1_%2.txt").arg(round).arg(i, 5, 10, QChar('0'));
         }},
        {"longer each round, all at once", Fill::AllAtOnce, false,
         [](int round, int i) { return QString(round + 1, QChar('x')) + QString::number(i); }},
        {"shorter by two each round, reserved", Fill::Reserved, false,
         [](int round, int i) {
             return QString(12 - 2 * round, QChar(u'y')) + QString::number(i);
         }},
        {"wide and narrow in turn, all at once", Fill::AllAtOnce, false,
         [](int round, int i) {
             return (round % 2 ? QStringLiteral("\u4e2d%1") : QStringLiteral("n%1x")).arg(i);
         }},
        {"after a name larger than a block, all at once", Fill::AllAtOnce, true,
         [](int round, int i) { return QString(round + 1, QChar('z')) + QString::number(i); }},
    };
    const QString huge(70000, QChar('h'));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        NameSet set;
        QSet<QString> model;
        constexpr int kNames = 12000;
        if (row.fill == Fill::Reserved) set.Reserve(kNames);
        if (row.hugeName) {
            ASSERT_TRUE(set.Insert(huge));
            model.insert(huge);
        }
        QStringList first;
        for (int i = 0; i < kNames; ++i) {
            first << row.renamed(0, i);
            model.insert(row.renamed(0, i));
        }
        if (row.fill == Fill::AllAtOnce) {
            set.InsertMany(first + first);
        } else {
            for (const QString& name : first) ASSERT_TRUE(set.Insert(name));
        }
        EXPECT_EQ(set.Size(), model.size());
        for (int round = 1; round < 6; ++round) {
            for (int i = 0; i < kNames; ++i) {
                const QString old = row.renamed(round - 1, i);
                ASSERT_TRUE(set.Remove(old)) << old;
                model.remove(old);
                ASSERT_TRUE(set.Insert(row.renamed(round, i)));
                model.insert(row.renamed(round, i));
            }
            for (int i = 0; i < kNames; i += 331) {
                EXPECT_TRUE(set.Contains(row.renamed(round, i)));
                EXPECT_FALSE(set.Contains(row.renamed(round - 1, i)));
            }
        }
        EXPECT_TRUE(set.Contains(huge) == row.hugeName);
        EXPECT_EQ(set.Size(), model.size());
        const QStringList held = set.Names();
        EXPECT_EQ(QSet<QString>(held.begin(), held.end()), model);
        // Emptied, the set takes names again.
        for (const QString& name : model) ASSERT_TRUE(set.Remove(name)) << name;
        EXPECT_EQ(set.Size(), 0);
        for (int i = 0; i < 100; ++i) ASSERT_TRUE(set.Insert(row.renamed(0, i)));
        EXPECT_TRUE(set.Contains(row.renamed(0, 99)));
        EXPECT_EQ(set.Names().size(), 100);
    }
}

}  // namespace
}  // namespace quillon
