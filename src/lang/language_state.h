#pragma once

#include <QString>
#include <array>

namespace quillon {

// Everything the program remembers about languages while it runs.
struct LanguageState {
    // The language folder, ending in a separator. Set at start-up.
    QString languagePath;
    // The current language: the lower-case name of its file without ".lng",
    // such as "chinesegb2312"; empty until start-up has chosen one.
    QString curLanguage;
    // Entry i (1 to 20) is the full path of the file behind Language menu
    // entry i; entry 0 ("&Default") has no file.
    std::array<QString, 21> languageFiles;
    // The language file last put onto the windows.
    QString curLanguageFile;
    // Whether tooltips are shown; off at every start.
    bool showToolTips = false;
};

// The program-wide state.
LanguageState& Language();

// Back to the state of a fresh start.
void ResetLanguageStateForTesting();

// The folder "Language" in the folder the program writes its files to,
// without a trailing separator.
QString LanguageFolder();

// The language folder with a trailing separator: the state's once start-up
// has set it, the default before.
QString LanguagePath();

// The language folder holds at least one "*.lng" file.
bool LanguageFolderHasFiles();

// The language folder's file of that name, found in any letter case: a
// translator's "French.lng" is the file of the language "french". Empty when
// there is none.
QString FindInLanguageFolder(const QString& fileName);

// The file that messages and the tooltip switch read: the language folder,
// the current language and ".lng", as the file is spelt on disk when one
// exists in another letter case.
QString CurrentLanguageFilePath();

// The file the About box puts onto itself: the current language's, or
// "english.lng" before a language has been chosen.
QString AboutLanguageFilePath();

}  // namespace quillon
