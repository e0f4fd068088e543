#pragma once

#include <QString>

namespace quillon {

// The text without any of the characters a file name may not hold on any
// of the program's platforms: \ / : * ? < > | double quote, tab, LF, CR,
// the full-width question mark, and NUL. Pending window events run after
// each kind removed, so a long text keeps the window painted.
QString RemoveIllegalFileChars(const QString& text);

}  // namespace quillon
