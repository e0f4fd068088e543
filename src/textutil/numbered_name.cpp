/*
 * Splits a path once, at construction, into the part before its file name's last dot and the rest,
 * so Variant only has to join head, "(N)" and tail. Parse runs that split the other way on any
 * path. It accepts only a bracketed decimal number directly before the tail, and answers 0 for
 * everything else.
 */
#include "textutil/numbered_name.h"

#include <QStringBuilder>

#include "platform/path_separator.h"

namespace quillon {
namespace {

// Where the tail begins: the last dot of the file name, or the end.
qsizetype TailStart(const QString& path) {
    const qsizetype nameStart = path.lastIndexOf(PathSeparator()) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot before nameStart lies in a folder name. For a bare name, lastIndexOf gives -1, so
    // nameStart is 0.
    return dot >= nameStart ? dot : path.size();
}

}  // namespace

NumberedName::NumberedName(const QString& path) : path_(path) {
    const qsizetype tail = TailStart(path);
    head_ = path.left(tail);
    tail_ = path.mid(tail);
}

QString NumberedName::Variant(qint64 number) const {
    if (number == 0) return path_;
    return head_ % QLatin1Char('(') % QString::number(number) % QLatin1Char(')') % tail_;
}

qint64 NumberedName::Parse(const QString& path, QString* base) {
    *base = path;
    const qsizetype tail = TailStart(path);
    if (tail == 0 || path[tail - 1] != QLatin1Char(')')) return 0;
    const qsizetype nameStart = path.lastIndexOf(PathSeparator()) + 1;
    const qsizetype open = path.lastIndexOf(QLatin1Char('('), tail - 1);
    if (open < nameStart) return 0;
    // For "x(12).txt", tail is 5 and open is 1, so the view takes 2 characters from index 2: "12".
    const QStringView digits = QStringView(path).mid(open + 1, tail - 1 - open - 1);
    // Ten digits are enough for kLargest. Refusing a leading zero gives each number a single
    // spelling, and the loop cannot overflow qint64 before the range check.
    if (digits.isEmpty() || digits.size() > 10 || digits.front() == QLatin1Char('0')) return 0;
    qint64 number = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
        number = number * 10 + (c.unicode() - u'0');
    }
    if (number > kLargest) return 0;
    *base = path.left(open) % QStringView(path).mid(tail);
    return number;
}

}  // namespace quillon
