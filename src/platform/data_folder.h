#pragma once

#include <QString>
#include <functional>

namespace quillon {

// The folder that holds the files the program writes: the settings file
// "quillon.ini", the "Language" folder and the "temp" folder of CD-ROM runs.
// It is the program folder when that folder can be written (a portable copy);
// otherwise (an installed program, a read-only or optical medium) it is the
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
