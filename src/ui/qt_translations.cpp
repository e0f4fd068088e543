/*
 * Maps a name from the Language menu to the locale of Qt's own bundled translations, and keeps at
 * most one such translator installed in the application. UseQtTranslations first removes the
 * translator it installed before. It then asks QtTranslationLocaleFor for a locale and loads the
 * matching qtbase file from Qt's translations folder. The translator is held in a function-local
 * static, so each call can replace the previous one.
 */
#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace quillon {
namespace {

// Owns the installed translator between calls, so resetting it after removal deletes that
// translator.
std::unique_ptr<QTranslator>& Installed() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

std::optional<QLocale::Language> LanguageNamed(const QString& name) {
    // Tries every QLocale language after AnyLanguage and compares its English name without regard
    // to case, so "French" and "french" give the same language.
    for (int value = QLocale::AnyLanguage + 1; value <= QLocale::LastLanguage; ++value) {
        const auto language = static_cast<QLocale::Language>(value);
        if (QLocale::languageToString(language).compare(name, Qt::CaseInsensitive) == 0) {
            return language;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<QLocale> QtTranslationLocaleFor(const QString& language) {
    const QString name = language.trimmed().toLower();
    if (name == QLatin1String("chinesegb2312")) {
        return QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China);
    }
    if (name == QLatin1String("chinesebig5")) {
        return QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan);
    }
    // Qt's texts are English already.
    if (name.isEmpty() || name == QLatin1String("english")) return std::nullopt;
    if (const auto named = LanguageNamed(name)) {
        if (*named != QLocale::English) return QLocale(*named);
    }
    return std::nullopt;
}

bool UseQtTranslations(const QString& language) {
    // The old translator is removed first, so a failed load or a choice of English leaves no
    // earlier translation active.
    if (Installed()) {
        QCoreApplication::removeTranslator(Installed().get());
        Installed().reset();
    }
    const std::optional<QLocale> locale = QtTranslationLocaleFor(language);
    if (!locale) return false;
    auto translator = std::make_unique<QTranslator>();
    // Tries qtbase files joined to the locale by "_" in Qt's translations folder, for example
    // qtbase_fr for French; if none loads, nothing is installed.
    if (!translator->load(*locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return false;
    }
    // Qt receives the raw pointer while the static takes ownership, so the translator stays alive
    // until the next call removes it.
    QCoreApplication::installTranslator(translator.get());
    Installed() = std::move(translator);
    return true;
}

}  // namespace quillon
