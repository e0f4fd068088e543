#pragma once

#include <QByteArray>
#include <QString>

namespace quillon {

// Profile files: the settings file and the language files ("*.lng"). Plain
// text in the system code page, "[section]" headers and key=value lines.
// Section and key names match in any letter case; the first section of a name
// and the first entry of a key in it count; lines before the first section
// and lines starting with ";" never match.

// The value of an entry, read as the program's profile lookups always have:
//  - blanks around the key and the value are dropped, and one pair of
//    enclosing ' or " marks is removed;
//  - the value is limited to 1023 bytes of the system code page (ReadIni) or
//    259 bytes (ReadIniShort), never ending in half a character;
//  - a missing file, section or key gives the default; so does an entry that
//    is present but empty;
//  - a value (or a default standing in for a missing entry) containing "//;"
//    is cut before it, and what remains is then cut before its first tab;
//  - the result ends before its first NUL.
// Never fails: unreadable files and bad bytes give defaults or U+FFFD. Only
// plain files are read, and only up to kProfileSizeLimit
// (platform/safe_file_read.h): a pipe, a device or a larger file counts as
// unreadable and is never waited on.
QString ReadIni(const QString& section, const QString& key, const QString& file,
                const QString& defaultText = {});
QString ReadIniShort(const QString& section, const QString& key, const QString& file,
                     const QString& defaultText = {});

// Sets key=value in the section, creating the file, the section or the entry
// as needed (a new entry goes at the end of its section, a new section at the
// end of the file). Every other byte of the file stays as it was. The new file
// is written beside the old one and renamed into place, so a failure leaves
// the old file as it was. Returns 1 on success, 0 on failure; a value, key or
// section containing a line break is refused (it would add lines to the file).
// An existing file that cannot be read (see the readers) is refused and
// keeps every byte. Writers in other running copies wait for each other
// through a lock file beside the file ("<file>.lock"), so none loses
// another's entry; a writer that cannot get the lock within a few seconds
// stores nothing and returns 0.
// Texts end at their first NUL. Only the settings file is written this way;
// language files are never changed by the program.
qint16 WriteIni(const QString& section, const QString& key, const QString& value,
                const QString& file);

// Cuts the text before its first NUL character, if it has one.
void CutAtNul(QString& text);

// Writes a file holding exactly the text's bytes in the system code page (or
// the given bytes), replacing an existing file, also a read-only one. Written
// beside and renamed into place, so a failure never leaves a truncated file;
// failures are otherwise ignored. Something in the way that is not a plain
// file, or a file larger than kProfileSizeLimit, is left as it is.
void WriteTextFile(const QString& path, const QString& text);
void WriteTextFile(const QString& path, const QByteArray& bytes);
// A literal must say whether it is text or bytes already encoded.
void WriteTextFile(const QString& path, const char* text) = delete;

// The settings file's path: the writable data folder (see
// platform/data_folder.h) with "quillon.ini".
QString GetIniPath();

// Creates the settings file with the built-in default settings (none: the
// file is empty).
void CreateDefaultIni(const QString& path);

// The settings file every setting is read from and written to. Fixed on first
// use (at start-up) from GetIniPath, so the whole run agrees on one file.
const QString& IniFile();
// Points IniFile elsewhere; empty makes the next IniFile() compute it again.
void SetIniFileForTesting(const QString& path);

}  // namespace quillon
