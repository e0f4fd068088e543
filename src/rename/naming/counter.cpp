/*
 * Turns the increment box's text into a whole step and drives each folder's counter text.
 * IncrementValue reads the leading number through LeadingNumber, rounds it half to even, and gives
 * 0 for anything out of the 32-bit range. FolderCounter takes that step, or 1 when the box is
 * empty, and fixes a zero-pad width from the folder's file count. Each Next call advances first
 * and then formats through CounterText.
 */
#include "rename/naming/counter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace quillon {
namespace {

bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r');
}

// The leading number of a text as the increment box is read: sign, digits, a
// decimal point and an exponent, with blanks anywhere skipped.
double LeadingNumber(const QString& text) {
    // Blanks are dropped first, so "1 2" reads as 12 and "- 3" as -3.
    QString compact;
    for (QChar c : text) {
        if (!IsBlank(c)) compact.append(c);
    }
    qsizetype i = 0;
    auto digitAt = [&](qsizetype at) {
        // Only ASCII digits count; isDigit alone also accepts digits of other scripts, which
        // strtod would not read.
        return at < compact.size() && compact[at].isDigit() && compact[at].unicode() < 0x80;
    };
    std::string number;
    if (i < compact.size() && (compact[i] == QLatin1Char('+') || compact[i] == QLatin1Char('-'))) {
        number += static_cast<char>(compact[i].unicode());
        ++i;
    }
    bool anyDigit = false;
    while (digitAt(i)) {
        number += static_cast<char>(compact[i++].unicode());
        anyDigit = true;
    }
    if (i < compact.size() && compact[i] == QLatin1Char('.')) {
        number += '.';
        ++i;
        while (digitAt(i)) {
            number += static_cast<char>(compact[i++].unicode());
            anyDigit = true;
        }
    }
    // A sign or point with no digit, as in "-" or ".", yields 0 before strtod is reached.
    if (!anyDigit) return 0;
    if (i < compact.size()) {
        const QChar e = compact[i].toLower();
        // A d marks the exponent as well as an e, and it is written to strtod as e. A mark with no
        // digits after it, as in "2e", is left off, so the number stays 2.
        if (e == QLatin1Char('e') || e == QLatin1Char('d')) {
            qsizetype j = i + 1;
            std::string exponent = "e";
            if (j < compact.size() &&
                (compact[j] == QLatin1Char('+') || compact[j] == QLatin1Char('-'))) {
                exponent += static_cast<char>(compact[j++].unicode());
            }
            if (digitAt(j)) {
                while (digitAt(j)) exponent += static_cast<char>(compact[j++].unicode());
                number += exponent;
            }
        }
    }
    // The string holds only a sign, ASCII digits, a point and an e-exponent, so strtod reads all
    // of it. A huge exponent gives infinity, which IncrementValue turns into 0.
    return std::strtod(number.c_str(), nullptr);
}

}  // namespace

qint32 IncrementValue(const QString& incrementText) {
    const double value = LeadingNumber(incrementText);
    if (!std::isfinite(value)) return 0;
    // Halves go to the even neighbour.
    double rounded = std::floor(value);
    // Worked: 2.5 floors to 2 with fraction 0.5, and 2 is even, so it stays 2. 3.5 floors to 3,
    // which is odd, so it becomes 4. -2.5 floors to -3, where fmod gives -1, so it becomes -2.
    const double fraction = value - rounded;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0.0)) rounded += 1.0;
    if (rounded < std::numeric_limits<qint32>::min() ||
        rounded > std::numeric_limits<qint32>::max()) {
        return 0;
    }
    return static_cast<qint32>(rounded);
}

int CounterWidth(qint64 fileCount) {
    int width = 1;
    // Worked: 1234 is divided to 123, 12 and 1, giving width 4. A zero or negative count gives 1.
    for (qint64 rest = fileCount; rest >= 10; rest /= 10) ++width;
    return width;
}

QString CounterText(qint32 counter, int width) {
    // The magnitude is taken in 64 bits, so the lowest qint32 negates without overflow.
    const qint64 magnitude = counter < 0 ? -static_cast<qint64>(counter) : counter;
    const QString digits = QString::number(magnitude);
    QString text;
    text.reserve(1 + std::max<qsizetype>(width, digits.size()));
    if (counter < 0) text.append(QLatin1Char('-'));
    if (digits.size() < width) text.append(QString(width - digits.size(), QLatin1Char('0')));
    return text.append(digits);
}

FolderCounter::FolderCounter(const RenameOptions& options, qint32 incrementValue, qint64 fileCount)
    : enabled_(!options.noCounter),
      step_(IncrementGiven(options.incrementText) ? incrementValue : 1),
      width_(CounterWidth(fileCount)) {}

QString FolderCounter::Next() {
    if (!enabled_) return {};
    // The sum is taken in 64 bits so the range test sees the true value. Worked: with step 2 the
    // first file gets "2", not "0", because the advance comes before the text. A step of 0 keeps
    // every file at 0.
    const qint64 advanced = static_cast<qint64>(value_) + step_;
    if (advanced >= std::numeric_limits<qint32>::min() &&
        advanced <= std::numeric_limits<qint32>::max()) {
        value_ = static_cast<qint32>(advanced);
    }
    return CounterText(value_, width_);
}

}  // namespace quillon
