/*
 * Builds the help box's title from the program name and its text from catalogue messages joined
 * with CR LF.
 */
#include "ui/help_text.h"

#include "lang/message_catalogue.h"
#include "lang/message_numbers.h"
#include "platform/program_info.h"

namespace quillon {

QString HelpTitle() {
    return ProgramBaseName() + QLatin1Char(':');
}

QString HelpText() {
    const QString crlf = QStringLiteral("\r\n");
    QString text = GetMessage(msg::kHelpHeading) + crlf + crlf;
    text += GetMessage(msg::kHelpIntro) + crlf + crlf;
    // Takes every message number from step 1 to step 4, both included.
    for (int number = msg::kHelpStep1; number <= msg::kHelpStep4; ++number) {
        text += GetMessage(number) + crlf;
    }
    return text;
}

}  // namespace quillon
