#pragma once

#include <QString>

namespace quillon {

// The POSIX locale name that decides the program's defaults: LC_ALL, then
// LC_MESSAGES, then LANG; "C" when none is set.
QString SystemLocaleName();

// Forces the locale name (empty restores the environment's).
void SetSystemLocaleForTesting(const QString& name);

// True for zh_TW, zh_HK and zh_MO (any encoding or modifier suffix).
bool IsTraditionalChineseLocale(const QString& posixName);

// The Windows locale number (LCID) for a POSIX locale name, such as 0x804 for
// zh_CN.UTF-8; C and POSIX give 0x409, an unknown locale 0.
quint32 LcidFromPosixLocale(const QString& posixName);

// The system default locale number, from SystemLocaleName.
quint32 GetSystemDefaultLCID();

}  // namespace quillon
