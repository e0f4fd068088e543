#pragma once

#include <QString>

namespace quillon {

// The folder of the running executable, symlinks resolved, without a trailing
// separator. Tests may point it elsewhere with SetProgramFolderForTesting.
QString ProgramFolder();

// The running executable's full path, symlinks resolved; empty when it
// cannot be found.
QString ProgramFilePath();

// The executable's file name without extension, as it was started: a copy
// renamed to "renamer" answers "renamer". The settings file and the boxes
// titled with the program's file name use this text.
QString ProgramBaseName();

// The name of the program's folders, whatever its executables are called:
// "share/quillon" of an installed copy and the per-user "~/.config/quillon",
// which the window program and quillon-cli share (settings, language files,
// restore journals).
QString ProductFolderName();

// A file name without its folder and its last extension.
QString ProgramBaseNameOf(const QString& executablePath);

// Replaces the answer of ProgramBaseName (empty text restores the real one).
void SetProgramBaseNameForTesting(const QString& name);

// The application's title, used on questions that are not refusals.
QString ApplicationTitle();

// Replaces the answer of ProgramFolder (empty text restores the real one).
void SetProgramFolderForTesting(const QString& folder);

// "V 1.3", or with the build number "V 1.3  Build 45", from the program's
// version (major.minor.revision, as the build states it once).
QString GetVersionText(bool withBuild);

// The same for any "major.minor.revision" text; missing numbers count as 0.
QString VersionText(const QString& version, bool withBuild);

}  // namespace quillon
