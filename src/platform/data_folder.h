#pragma once

#include <QString>
#include <functional>

namespace quillon {

// The file delivered with the program, the pinyin table. Where it lies tells
// a portable copy from an installed program.
QString PinyinTableFileName();  // "VuDadoz.dat"

// The folder of the files delivered with the program, which it only reads.
// The program folder when the pinyin table lies there (a portable copy, the
// build tree); otherwise "../share/quillon" beside the program's folder when
// that folder exists (installed as bin/quillon and share/quillon/...);
// otherwise the program folder again, where a missing file is then looked for
// and reported. No trailing separator.
QString ReadOnlyDataFolder();

// Whether the program runs installed: its delivered files lie in the shared
// data folder and not beside it.
bool RunsInstalled();

// The folder the window starts in before a folder was ever used, and the
// folder browser's default: the program folder of a portable copy (as the
// program has always done), the user's home folder for an installed program,
// whose folder (/usr/bin) holds nothing of the user's.
QString StartFolder();

// The folder that holds the files the program writes: the settings file
// "quillon.ini", the "Language" folder and the "temp" folder of CD-ROM runs.
// It is the program folder when the program is a portable copy and that
// folder can be written; otherwise (an installed program, even one whose
// folder root could write to, a read-only or optical medium) it is the
// per-user folder "$XDG_CONFIG_HOME/quillon" ("~/.config/quillon" when the
// variable is unset or not absolute), created when needed. No trailing
// separator.
QString WritableDataFolder();

// The per-user folder used when the program folder cannot be written.
QString UserDataFolder();

// Decides whether the program may write into a folder. The real test refuses
// optical media (IsOpticalPath) and folders the process may not write to.
// Tests replace it, since permission bits stop nothing for root.
using FolderWritableTest = std::function<bool(const QString& folder)>;
bool IsFolderWritable(const QString& folder);
void SetFolderWritableTestForTesting(FolderWritableTest test);  // empty restores the real one

}  // namespace quillon
