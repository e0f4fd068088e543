#include "format/file_name_cleanup.h"

#include "platform/event_pump.h"
#include "textutil/text_functions.h"

namespace quillon {
namespace {

// Removed one after the other in this order (the CR LF pair is gone with
// CR and LF already). NUL, refused by every file system, goes last.
const char16_t* const kIllegalTexts[] = {u"\\", u"/",  u":",  u"*",  u"?",  u"<",    u">",
                                         u"|",  u"\"", u"\t", u"\n", u"\r", u"\r\n", u"？"};

}  // namespace

QString RemoveIllegalFileChars(const QString& text) {
    QString result = text;
    for (const char16_t* illegal : kIllegalTexts) {
        const QString search = QString::fromUtf16(illegal);
        while (result.contains(search)) result = ReplaceAll(result, search, QString(), false);
        ProcessPendingEvents();
    }
    result.remove(QChar(u'\0'));
    ProcessPendingEvents();
    return result;
}

}  // namespace quillon
