#pragma once

#include <QLocale>
#include <QString>
#include <optional>

namespace quillon {

// The locale whose Qt translations (the texts of standard buttons such as
// Yes, No, OK and Cancel) fit a language of the Language menu: simplified
// Chinese for "chinesegb2312", traditional Chinese for "chinesebig5", none
// for "english", and for a translator's file named after its language in
// English ("french", "German") that language.
std::optional<QLocale> QtTranslationLocaleFor(const QString& language);

// Puts Qt's own translations for the language in place of the ones loaded
// before (none when it has none). True when a translation was loaded.
bool UseQtTranslations(const QString& language);

}  // namespace quillon
