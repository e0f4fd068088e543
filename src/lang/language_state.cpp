/*
 * Holds the one shared LanguageState and resolves paths in the language folder from it.
 * LanguagePath uses the stored languagePath once it is set and otherwise falls back to the data
 * folder's "Language" subfolder, so the other functions work before start-up has filled the state.
 */
#include "lang/language_state.h"

#include <QDir>

#include "platform/data_folder.h"
#include "textutil/path_functions.h"

namespace quillon {

LanguageState& Language() {
    // Created on first use and shared by every caller for the whole run.
    static LanguageState state;
    return state;
}

void ResetLanguageStateForTesting() {
    // Replaces the whole state with a default one, paths and language included.
    Language() = LanguageState{};
}

QString LanguageFolder() {
    return AddBackslash(WritableDataFolder()) + QStringLiteral("Language");
}

QString LanguagePath() {
    const QString& path = Language().languagePath;
    return path.isEmpty() ? AddBackslash(LanguageFolder()) : path;
}

bool LanguageFolderHasFiles() {
    return DirHasMatch(LanguagePath() + QStringLiteral("*.lng"));
}

QString FindInLanguageFolder(const QString& fileName) {
    if (fileName.isEmpty()) return {};
    const QString exact = LanguagePath() + fileName;
    // An exact name is tried before scanning, so the common case needs no folder listing.
    if (FileExists(exact)) return exact;
    const QStringList names = QDir(LanguagePath()).entryList(QDir::Files);
    for (const QString& name : names) {
        // The first name that matches ignoring case wins.
        if (name.compare(fileName, Qt::CaseInsensitive) == 0) return LanguagePath() + name;
    }
    return {};
}

QString CurrentLanguageFilePath() {
    const QString fileName = Language().curLanguage + QStringLiteral(".lng");
    const QString found = FindInLanguageFolder(fileName);
    // When no file matches, the path is still returned as it would be, whether or not it exists.
    return found.isEmpty() ? LanguagePath() + fileName : found;
}

QString AboutLanguageFilePath() {
    // With no language chosen yet, English is used.
    if (Language().curLanguage.isEmpty()) return LanguagePath() + QStringLiteral("english.lng");
    return CurrentLanguageFilePath();
}

}  // namespace quillon
