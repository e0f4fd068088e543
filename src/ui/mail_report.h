#pragma once

#include <QSize>
#include <QString>
#include <optional>

namespace quillon {

// The facts the feedback mail reports. A fact that could not be found is
// missing, and its line is left out of the report.
struct MailFacts {
    QString dateTime;                   // the general date-and-time text
    QString curLanguage;                // chooses the note lines, compared exactly
    QString programName;                // the executable's name without extension
    std::optional<qint64> programSize;  // bytes
    QString osName;
    QString osVersion;
    QString localeText;
    std::optional<QSize> screen;  // the primary screen in physical pixels
};

// The encoded line break of the mail text.
inline constexpr char kMailLineBreak[] = "%0D%0A";

// The body part of the mail address text: "&body=", five line breaks for
// the user's own text, then the system report. Nothing but the line breaks
// is encoded; the screen resolution ends it without a line break.
QString BuildMailReport(const MailFacts& facts);

// The whole "mailto:" text: address, subject with the version, report.
QString MailAddressText(const MailFacts& facts);

// This machine's facts, now.
MailFacts GatherMailFacts();

}  // namespace quillon
