#pragma once

#include <QString>
#include <functional>

namespace quillon {

// The path with exactly one trailing separator; an empty path stays empty.
// Nothing else is normalised.
QString AddBackslash(const QString& path);

// Whether a folder exists. Only "not there" answers false: a folder that
// cannot be examined (no access, a medium that is not ready) counts as there.
bool FolderExists(const QString& path);

// Whether a file or folder (any directory entry, a dangling link included)
// exists. Only "not found" and "path not found" answer false; every other
// failure answers true, so callers never take an unreadable name as free.
bool FileExists(const QString& path);

// Whether a listing of the path, or of the wildcard pattern in its last part,
// returns a plain (not hidden) file. Only "*" and "?" are wildcards, and a
// pattern matches without regard to letter case.
bool DirHasMatch(const QString& pathOrPattern);

// The text after the last "."; empty without a dot or after a final dot.
QString GetFileSuffix(const QString& fileName);

// The last component of a path. useSlash picks "/" as the separator instead
// of the platform's; a drive ("C:", "C:\") gives an empty text.
QString GetLastPathPart(const QString& path, bool useSlash = false);

// A new file name without the dots and spaces at its end, which the
// program's first platform drops from every file name it creates; every
// composed and formatted name goes through here, so a name never ends in
// one on any platform (and its numbered variants neither). A name made only
// of them becomes empty, and fails as an empty name does.
QString DropTrailingDotsAndBlanks(const QString& name);

// The first free variant of a path: the path itself, then "name(1).ext",
// "name(2).ext" and so on, numbered before the last dot of the file name.
// `exists` answers whether a candidate is taken (default: FileExists), so a
// planned run can work against names held in memory. Returns an empty text
// when every 32-bit number is taken, and, with the default test, when a
// candidate cannot be examined (FileExists would call it taken, and so every
// other variant).
using ExistsTest = std::function<bool(const QString& path)>;
QString UniqueFileName(const QString& path, const ExistsTest& exists = {});

}  // namespace quillon
