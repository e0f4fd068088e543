#include <gtest/gtest.h>

#include <QFile>

#include "rename/moving/file_mover.h"

namespace quillon {
namespace {

QString Repeated(const QString& piece, int times) {
    return piece.repeated(times);
}

// Every name is judged by the bytes it is written to the disk with, and a
// name holding half of a character (which no encoding writes back as it
// was) is refused outright. Catches: a length counted in UTF-16 units or in
// characters, which lets 64 four-byte characters (256 bytes) through.
TEST(CheckNewName, CountsTheBytesTheNameIsWrittenWith) {
    const QString pair = QStringLiteral("𠀀");  // four bytes
    const QChar high(0xD840);
    const QChar low(0xDC00);
    const struct {
        const char* label;
        QString name;
        bool accepted;
    } rows[] = {
        {"Ascii255", QString(255, 'n'), true},
        {"Ascii256", QString(256, 'n'), false},
        {"Accented254", QString(127, u'é'), true},
        {"Accented256", QString(128, u'é'), false},
        {"Chinese255", QString(85, u'中'), true},
        {"Chinese258", QString(86, u'中'), false},
        {"Pairs252PlusThree", Repeated(pair, 63) + "abc", true},
        {"Pairs256", Repeated(pair, 64), false},
        {"Emoji63", Repeated(QStringLiteral("😀"), 63), true},
        {"Emoji64", Repeated(QStringLiteral("😀"), 64), false},
        {"LoneHighInTheMiddle", "a" + QString(high) + "b", false},
        {"LoneHighAtTheEnd", "ab" + QString(high), false},
        {"LoneLow", QString(low) + "ab", false},
        {"PairTheWrongWayRound", QString(low) + QString(high), false},
        // Counted two bytes a half, these fitted; written, they take 381.
        {"ManyLoneHalves", QString(127, high), false},
    };
    for (const auto& row : rows) {
        const QString reason = CheckNewName(row.name);
        EXPECT_EQ(reason.isEmpty(), row.accepted) << row.label << ": " << reason.toStdString();
        if (row.accepted) {
            EXPECT_LE(QFile::encodeName(row.name).size(), 255) << row.label;
        }
    }
}

}  // namespace
}  // namespace quillon
