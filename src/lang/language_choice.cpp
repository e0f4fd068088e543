/*
 * Chooses, stores and switches the program's language and fills the Language menu. Start-up runs
 * InitLanguageAndSettings, which makes sure the language folder, samples and settings file exist,
 * reads the stored choice, and falls back to ChooseDefaultLanguage when there is none.
 * BuildLanguageMenu records each listed file's path in the shared LanguageState under its menu
 * number, and ClickLanguageEntry later looks a click up by that number, so the menu must be built
 * before clicks are handled. Each choice is written back to the settings file under
 * "default"/"languagedefault".
 */
#include "lang/language_choice.h"

#include <QDir>

#include "lang/ini.h"
#include "lang/language_apply.h"
#include "lang/language_samples.h"
#include "lang/language_state.h"
#include "lang/maker_addresses.h"
#include "lang/message_catalogue.h"
#include "platform/system_locale.h"
#include "textutil/path_functions.h"

namespace quillon {
namespace {

const QString kLngSuffix = QStringLiteral(".lng");

// The language name in front of the first ".lng" (any case), lower case;
// nothing when the text holds no ".lng".
bool LanguageNameFromFileName(const QString& fileName, QString* language) {
    // "ChineseBig5.lng" gives "chinesebig5"; "x.LNG.bak" gives "x", since the first ".lng"
    // anywhere counts.
    const qsizetype at = fileName.indexOf(kLngSuffix, 0, Qt::CaseInsensitive);
    if (at < 0) return false;
    *language = fileName.left(at).toLower();
    return true;
}

QString LanguageForLocale(quint32 lcid) {
    switch (lcid) {
        case 0x0804:  // Chinese (PRC)
        case 0x1004:  // Chinese (Singapore)
            return QStringLiteral("chinesegb2312");
        case 0x0404:  // Chinese (Taiwan)
        case 0x0C04:  // Chinese (Hong Kong)
        case 0x1404:  // Chinese (Macao)
            return QStringLiteral("chinesebig5");
        // Every other locale falls back to English.
        default:
            return QStringLiteral("english");
    }
}

void WriteSample(const QString& folder, SampleLanguage sample) {
    WriteTextFile(folder + SampleFileName(sample), SampleBytes(sample));
}

}  // namespace

void WriteSampleLanguageFile(const QString& folder, const QString& name) {
    // The name is trimmed and lowered before comparing, so " .LNG " also writes nothing.
    if (name.trimmed().toLower() == kLngSuffix) return;
    const QString target = AddBackslash(folder.isEmpty() ? LanguagePath() : folder);
    const QString wanted = name.toLower().trimmed();

    int first = 0;  // position in kSampleLanguages to start from
    // While the folder is still empty, first stays 0, so a given name writes the first sample
    // whatever it is.
    if (LanguageFolderHasFiles() && !wanted.isEmpty()) {
        for (int i = 0; i < static_cast<int>(kSampleLanguages.size()); ++i) {
            // Names are compared with their ".lng" suffix, so "english" alone does not match and
            // first stays 0.
            if (wanted == SampleFileName(kSampleLanguages[i])) first = i;
        }
    }
    // An empty name writes from the first sample to the last; a given name
    // writes exactly one.
    const int last = name.isEmpty() ? static_cast<int>(kSampleLanguages.size()) - 1 : first;
    for (int i = first; i <= last; ++i) WriteSample(target, kSampleLanguages[i]);
}

void MakeLanguageFolder() {
    QDir().mkpath(LanguageFolder());
}

void ChooseDefaultLanguage(const QString& folder) {
    const QString base = AddBackslash(folder.isEmpty() ? LanguagePath() : folder);
    LanguageState& state = Language();

    const QString name = LanguageForLocale(GetSystemDefaultLCID());
    state.curLanguage = name;
    // Only the English choice is applied here ahead of the sample checks; the final
    // ApplyLanguageFile applies whichever language was picked.
    if (name == QLatin1String("english")) ApplyLanguageFile(base + QStringLiteral("english.lng"));

    if (!LanguageFolderHasFiles()) WriteSampleLanguageFile(QString(), QString());
    const QString path = base + name + kLngSuffix;
    if (!FileExists(path)) WriteSampleLanguageFile(QString(), name + kLngSuffix);
    ApplyLanguageFile(path);
    // The stored name is lower-cased with the suffix added, such as "chinesebig5.lng".
    WriteIni(QStringLiteral("default"), QStringLiteral("languagedefault"),
             state.curLanguage.toLower() + kLngSuffix, IniFile());
}

std::vector<LanguageMenuEntry> BuildLanguageMenu() {
    LanguageState& state = Language();
    // Old paths are cleared first, so a number that no longer has a file gives an empty path on
    // click.
    state.languageFiles.fill(QString());

    std::vector<LanguageMenuEntry> entries;
    entries.push_back({0, QStringLiteral("&Default"), QString(), false, true});

    const QDir folder(LanguagePath());
    const QStringList names =
        folder.entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    int count = 0;
    for (const QString& name : names) {
        if (count == kMaxLanguageMenuEntries) break;
        const QString path = LanguagePath() + name;
        const QString caption =
            ReadIniShort(QStringLiteral("info"), QStringLiteral("language"), path, QString());
        // A file without an "info"/"language" caption is skipped and takes no menu number, so
        // numbers stay consecutive from 1.
        if (caption.isEmpty()) continue;
        ++count;
        state.languageFiles[count] = path;
        const QString tag = GetLastPathPart(path).toLower();
        // The entry is ticked when its file name equals the current language plus ".lng".
        entries.push_back({count, caption, tag, tag == state.curLanguage + kLngSuffix, true});
    }
    // "&Default" shows only when no file was listed.
    entries.front().visible = count == 0;
    return entries;
}

std::vector<LanguageMenuEntry> InitLanguageAndSettings() {
    LanguageState& state = Language();
    const QString iniFile = IniFile();
    state.languagePath = AddBackslash(LanguageFolder());
    MakeLanguageFolder();
    if (!FileExists(iniFile)) CreateDefaultIni(iniFile);
    // When DirHasMatch finds no settings file even after the creation attempt, the default
    // language is chosen and only the "&Default" entry is offered.
    if (!DirHasMatch(iniFile)) {
        ChooseDefaultLanguage();
        return {{0, QStringLiteral("&Default"), QString(), false, true}};
    }

    const QString stored =
        ReadIni(QStringLiteral("default"), QStringLiteral("languagedefault"), iniFile, QString());
    QString language;
    // A stored value without ".lng" leaves the language empty, which sends it through
    // ChooseDefaultLanguage.
    state.curLanguage = LanguageNameFromFileName(stored, &language) ? language : QString();
    if (state.curLanguage.isEmpty()) ChooseDefaultLanguage();
    if (!LanguageFolderHasFiles()) WriteSampleLanguageFile(QString(), QString());

    std::vector<LanguageMenuEntry> menu = BuildLanguageMenu();
    // The stored name is looked up in any letter case; if no such file is in the folder, nothing
    // more is applied here.
    const QString storedPath = FindInLanguageFolder(stored);
    if (!storedPath.isEmpty()) ApplyLanguageFile(storedPath);
    return menu;
}

LanguagePick ClickLanguageEntry(int index) {
    LanguageState& state = Language();
    const bool inRange = index >= 0 && index < static_cast<int>(state.languageFiles.size());
    const QString file = inRange ? state.languageFiles[index] : QString();

    ApplyLanguageFile(file);
    const QString fileName = GetLastPathPart(file);
    WriteIni(QStringLiteral("default"), QStringLiteral("languagedefault"), fileName, IniFile());
    QString language;
    // The current language changes only when the file name holds ".lng"; the choice is stored
    // either way.
    if (LanguageNameFromFileName(fileName, &language)) state.curLanguage = language;
    return {index, FormatListEntries()};
}

QString GetHomePageAddress() {
    QString address = QString::fromLatin1(kHomePageAddress.data(),
                                          static_cast<qsizetype>(kHomePageAddress.size()));
    // Choosing a default here also writes the choice to the settings file.
    if (Language().curLanguage.isEmpty()) ChooseDefaultLanguage();
    if (Language().curLanguage == QLatin1String("chinesebig5")) address += QStringLiteral("big5/");
    return address;
}

}  // namespace quillon
