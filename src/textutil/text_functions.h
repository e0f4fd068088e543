#pragma once

#include <QString>

namespace quillon {

// How InStrRev compares: exactly, or without regard to letter case.
enum class CompareMode { Binary, Text };

// Every occurrence of `search` replaced by `replacement`, left to right,
// without overlaps; letters outside the matches keep their case. An empty
// search text returns the text unchanged. Pending window events run once
// after each replacement.
QString ReplaceAll(const QString& text, const QString& search, const QString& replacement,
                   bool matchCase);

// The characters in reverse order.
QString StrReverse(const QString& text);

// The 1-based position of the last occurrence of `search` in `text`, 0 when
// absent. `start` is a 1-based position in the reversed text (callers use 1).
int InStrRev(const QString& text, const QString& search, int start = 1,
             CompareMode mode = CompareMode::Binary);

// The text on one line for a terminal or a script: LF as "\n", tab as "\t",
// every other control character as "\xNN". Nothing else changes.
QString EscapeControlCharacters(const QString& text);

// The first character of every word upper case, all other letters lower
// case. Only NUL, tab, LF, VT, FF, CR and space separate words.
QString ProperCase(const QString& text);

}  // namespace quillon
