#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace quillon {

// The Language menu holds at most this many language files (entries 1 to 20).
inline constexpr int kMaxLanguageMenuEntries = 20;

// One entry of the Language menu. Entry 0 is "&Default", shown only when no
// language file is listed.
struct LanguageMenuEntry {
    int index = 0;
    QString caption;  // the file's "Info"/"Language" value
    QString tag;      // the file's name in lower case, such as "chinesebig5.lng"
    bool checked = false;
    bool visible = true;
};

// Writes the stored sample "name" (any letter case, blanks around it ignored)
// into the folder (empty: the language folder). An empty name writes all
// three samples; a name that is none of the three, or any name while the
// language folder holds no language file, writes the Simplified-Chinese one.
// The name ".lng" alone writes nothing.
void WriteSampleLanguageFile(const QString& folder, const QString& name);

// Creates the language folder; a failure is ignored.
void MakeLanguageFolder();

// Picks the language that fits the system locale, applies it to the windows
// and stores it as the user's choice. Folder: empty means the language folder.
void ChooseDefaultLanguage(const QString& folder = QString());

// Lists the language files (at most 20) and records their paths in the state.
// The result holds entry 0 ("&Default") first, then one entry per file.
std::vector<LanguageMenuEntry> BuildLanguageMenu();

// Start-up: settings file, language folder, samples, the current language,
// the Language menu and the first application of the language. Returns the
// Language menu entries for the main window to show.
std::vector<LanguageMenuEntry> InitLanguageAndSettings();

// What the main window does after a pick in the Language menu.
struct LanguagePick {
    int checkedEntry = 0;    // tick this entry alone
    QStringList formatList;  // refill the operation list with these, select entry 0
};

// The click of Language menu entry i: applies its file, stores the choice,
// switches the current language and answers what the window must update.
LanguagePick ClickLanguageEntry(int index);

// The maker's home page for the current language, ending in "/".
QString GetHomePageAddress();

}  // namespace quillon
