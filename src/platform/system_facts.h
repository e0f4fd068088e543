#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace quillon {

// The facts of the system report in the feedback mail. The report's labels,
// tables and rules are those of the Windows releases it was first written
// for; a system that fits none of their rows (Linux among them) reports
// "UNKNOWN_OS", and what cannot be found becomes an empty text or kind 0.

// What the Windows version query answers.
struct OsVersionFacts {
    int platformId = 0;  // 1: the 95 family, 2: the NT family
    int major = 0;
    int minor = 0;
    QString servicePack;        // as the field holds it, padding included
    int productTypeNumber = 0;  // 1, 2, 3: finer names for NT 5.0
};

// The OS kind of those facts (0 for none of the table's rows).
int OsKindOf(const OsVersionFacts& facts);

// The NT product type text for a "ProductType" value: "Workstation " for
// "WINNT", "Server " for "SERVERNT" (any letter case), empty otherwise.
QString NtProductTypeOf(const QString& productType);

// The name of an OS kind; kinds 1 and 3 carry the product type in
// parentheses, as in "WINDOWS_NT_4 (Workstation )".
QString OsNameOf(int kind, const QString& ntProductType);

// The running system's kind, product type and name: kind 0, empty and
// "UNKNOWN_OS" where the Windows version facts do not exist.
int GetOSKind();
QString GetNTProductType();
QString GetOSName();

// The running system's version number: the kernel release that uname
// reports.
QString GetOSVersionNumber();

// The name of a locale number in the report's table of 168 locales, used
// character for character; empty for a number not in the table.
QString LocaleName(quint32 lcid);

// The number in upper-case hexadecimal without leading zeros, then the
// name in parentheses: "804(China,Chinese Simplified)", or "NNN()".
QString LocaleText(quint32 lcid);

// LocaleText of the system default locale number.
QString GetLocaleText();

// The locale's short date and long time, as the general date-and-time text.
QString GeneralDateTimeText(const QDateTime& moment, const QLocale& locale);

}  // namespace quillon
