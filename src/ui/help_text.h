#pragma once

#include <QString>

namespace quillon {

// The title of the help box: the program's file name without extension and
// ":".
QString HelpTitle();

// The help text: messages 29 to 34, each followed by a line break (CR LF),
// with an empty line after 29 and after 30.
QString HelpText();

}  // namespace quillon
