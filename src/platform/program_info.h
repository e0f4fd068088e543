#pragma once

#include <QString>

namespace quillon {

// The folder of the running executable, symlinks resolved, without a trailing
// separator. Tests may point it elsewhere with SetProgramFolderForTesting.
QString ProgramFolder();

// The executable's file name without extension: "quillon". Message boxes that
// are titled with the program's file name use this text.
QString ProgramBaseName();

// The application's title, used on questions that are not refusals.
QString ApplicationTitle();

// Replaces the answer of ProgramFolder (empty text restores the real one).
void SetProgramFolderForTesting(const QString& folder);

}  // namespace quillon
