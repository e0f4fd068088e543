#pragma once

#include <QString>

namespace quillon {

// The text without tab, LF and CR, trimmed of spaces (only the space
// character) at both ends. Words on separate lines are joined without a
// space.
QString StripLineBreaks(const QString& text);

// The text between the first "<title>" and the first "</title>" (tags in any
// letter case, the start tag exactly so, without attributes), after
// StripLineBreaks and with every double quote removed. Empty when there is
// no such pair or the start tag does not come before the end tag.
QString ExtractTitleText(const QString& page);

// The cleaned title of the page at `path`, ready to be a file name; empty
// when the page has none or cannot be read.
QString GetHtmlTitle(const QString& path);

// The same for a page already read (the text of ReadTextFile).
QString TitleFromPageText(const QString& pageText);

}  // namespace quillon
