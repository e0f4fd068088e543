#include "lang/language_state.h"

#include "platform/data_folder.h"
#include "textutil/path_functions.h"

namespace quillon {

LanguageState& Language() {
    static LanguageState state;
    return state;
}

void ResetLanguageStateForTesting() {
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

QString CurrentLanguageFilePath() {
    return LanguagePath() + Language().curLanguage + QStringLiteral(".lng");
}

QString AboutLanguageFilePath() {
    if (Language().curLanguage.isEmpty()) return LanguagePath() + QStringLiteral("english.lng");
    return CurrentLanguageFilePath();
}

}  // namespace quillon
