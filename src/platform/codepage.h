#pragma once

#include <QByteArray>
#include <QString>

namespace quillon {

// The system's multi-byte code page, in which profile files, language files,
// the pinyin table and web pages are stored. GB18030 (a superset of GBK and
// GB2312) unless the locale is Traditional Chinese, where it is Big5.
QString SystemCodePageName();

// Forces a code page by name ("GB18030", "Big5"); empty restores the locale's.
void SetSystemCodePageForTesting(const QString& name);

// Converts between text and the system code page. Bytes that are not valid in
// the code page decode to U+FFFD; characters the code page cannot hold encode
// to its replacement byte.
QString FromCodePage(QByteArrayView bytes);
QByteArray ToCodePage(QStringView text);

// The same conversions with a named code page (the samples carry their own).
QString FromNamedCodePage(QByteArrayView bytes, const char* codePage);
QByteArray ToNamedCodePage(QStringView text, const char* codePage);

// Whether the character takes more than one byte in the system code page.
bool IsDoubleByteInCodePage(QChar c);

// The longest start of the text whose system code page bytes fit in maxBytes.
// A character is kept whole or left out, never split, and a surrogate pair
// counts as one character.
QString LeftBytesInCodePage(const QString& text, qsizetype maxBytes);

}  // namespace quillon
