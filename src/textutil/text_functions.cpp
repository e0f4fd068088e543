/*
 * Plain-text helpers over QString: replacement, reversal, reverse search, word capitalisation and
 * escaping of control characters. Each function returns a new string and keeps no state. Only
 * ReplaceAll runs the event loop, and InStrRev finds its answer by searching the StrReverse of
 * both texts forward.
 */
#include "textutil/text_functions.h"

#include <algorithm>

#include "platform/event_pump.h"

namespace quillon {

QString ReplaceAll(const QString& text, const QString& search, const QString& replacement,
                   bool matchCase) {
    if (search.isEmpty()) return text;
    const Qt::CaseSensitivity sensitivity = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QString result;
    qsizetype from = 0;
    for (;;) {
        const qsizetype found = text.indexOf(search, from, sensitivity);
        if (found < 0) break;
        result += QStringView(text).mid(from, found - from);
        result += replacement;
        // Searching resumes after the whole match, so "aaa" with search "aa" gives one
        // replacement, not two.
        from = found + search.size();
        ProcessPendingEvents();
    }
    result += QStringView(text).mid(from);
    return result;
}

QString StrReverse(const QString& text) {
    QString reversed = text;
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

int InStrRev(const QString& text, const QString& search, int start, CompareMode mode) {
    if (start < 1) return 0;
    const QString reversedText = StrReverse(text);
    const QString reversedSearch = StrReverse(search);
    const Qt::CaseSensitivity sensitivity =
        mode == CompareMode::Binary ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The start may be one past the last character; anything further out answers 0 without
    // searching.
    if (start > reversedText.size() + 1) return 0;
    const qsizetype index = reversedText.indexOf(reversedSearch, start - 1, sensitivity);
    if (index < 0) return 0;
    const int p = static_cast<int>(index) + 1;
    // A match at reversed position p ends, in the original, at size - p + 1, and its start is
    // search.size() - 1 earlier. For "abcabc" and "bc", the reversed search finds "cb" at p = 1,
    // giving 6 - 1 - 2 + 2 = 5.
    return static_cast<int>(text.size()) - p - static_cast<int>(search.size()) + 2;
}

QString ProperCase(const QString& text) {
    auto separates = [](QChar c) {
        const char16_t u = c.unicode();
        return u == 0 || u == u'\t' || u == u'\n' || u == 0x0B || u == 0x0C || u == u'\r' ||
               u == u' ';
    };
    QString result;
    result.reserve(text.size());
    bool wordStart = true;
    for (const QChar c : text) {
        if (separates(c)) {
            result += c;
            wordStart = true;
            continue;
        }
        // Only the separators above start a word, so punctuation does not: "o'NEIL sMITH" becomes
        // "O'neil Smith".
        result += wordStart ? c.toUpper() : c.toLower();
        wordStart = false;
    }
    return result;
}

QString EscapeControlCharacters(const QString& text) {
    const auto isControl = [](QChar c) {
        // Printable ASCII, nearly every character of a file name, without
        // asking the character tables.
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f) return false;
        return c.category() == QChar::Other_Control;
    };
    // When nothing needs escaping, the input is returned as it is, and no new string is built.
    if (std::none_of(text.begin(), text.end(), isControl)) return text;
    QString result;
    result.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (!isControl(c)) {
            result += c;
        } else if (c == QLatin1Char('\n')) {
            result += QLatin1String("\\n");
        } else if (c == QLatin1Char('\t')) {
            result += QLatin1String("\\t");
        } else {
            // Control characters all lie at or below U+009F, so two lowercase hex digits always
            // suffice: carriage return becomes "\x0d".
            result += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        }
    }
    return result;
}

}  // namespace quillon
