#include "rename/name_set.h"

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
            if (round > 0)
                EXPECT_FALSE(set.Contains(QStringLiteral("r%1_%2.txt").arg(round - 1).arg(i)));
        }
    }
    EXPECT_EQ(set.Size(), model.size());
    const QStringList held = set.Names();
    EXPECT_EQ(QSet<QString>(held.begin(), held.end()), model);
}

}  // namespace
}  // namespace quillon
