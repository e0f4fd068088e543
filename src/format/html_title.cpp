/*
 * Pulls a page's title out for use as a file name. It takes the text between the first "<title>"
 * and the first "</title>", matching the tags without regard to ASCII case. It then drops tabs,
 * line breaks, edge spaces and double quotes, applies RemoveIllegalFileChars and trims once more.
 * GetHtmlTitle feeds it only the title part of the file that ReadTextFile returns.
 */
#include "format/html_title.h"

#include "format/file_name_cleanup.h"
#include "format/page_reader.h"

namespace quillon {
namespace {

const QLatin1String kStartTag("<title>");
const QLatin1String kEndTag("</title>");

// The tags are ASCII, so their letters are compared without regard to case
// in ASCII only, position for position: case mappings that change a text's
// length can never shift where the title is cut.
qsizetype FindTag(const QString& text, QLatin1String tag) {
    // When the text is shorter than the tag, last is negative, the loop never runs, and -1 is
    // returned.
    const qsizetype last = text.size() - tag.size();
    for (qsizetype i = 0; i <= last; ++i) {
        qsizetype k = 0;
        while (k < tag.size()) {
            char16_t c = text[i + k].unicode();
            // Only A–Z are lowered, so "<TITLE>" matches, and the tag itself must be written in
            // lower case.
            if (c >= u'A' && c <= u'Z') c = c - u'A' + u'a';
            if (c != char16_t(tag[k].unicode())) break;
            ++k;
        }
        if (k == tag.size()) return i;
    }
    return -1;
}

QString TrimSpaces(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == QLatin1Char(' ')) ++first;
    while (last > first && text[last - 1] == QLatin1Char(' ')) --last;
    return text.mid(first, last - first);
}

}  // namespace

QString StripLineBreaks(const QString& text) {
    QString result = text;
    result.remove(QLatin1Char('\t'));
    result.remove(QLatin1Char('\n'));
    result.remove(QLatin1Char('\r'));
    return TrimSpaces(result);
}

QString ExtractTitleText(const QString& page) {
    const qsizetype start = FindTag(page, kStartTag);
    const qsizetype end = FindTag(page, kEndTag);
    // The start tag must end at or before the end tag: "</title><title>" gives start 8 and end 0,
    // so the result is empty.
    if (start < 0 || end < 0 || start + kStartTag.size() > end) return {};
    const qsizetype from = start + kStartTag.size();
    QString title = StripLineBreaks(page.mid(from, end - from));
    title.remove(QLatin1Char('"'));
    return title;
}

QString TitleFromPageText(const QString& pageText) {
    // Without an end tag, which includes an empty read, no title is possible.
    if (FindTag(pageText, kEndTag) < 0) return {};
    return TrimSpaces(RemoveIllegalFileChars(ExtractTitleText(pageText)));
}

QString GetHtmlTitle(const QString& path) {
    return TitleFromPageText(ReadTextFile(path));
}

}  // namespace quillon
