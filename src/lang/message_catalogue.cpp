/*
 * Reads texts from the current language file: messages by number from section "Message", and
 * tooltips from section "ToolTipText" under a key made of the window name, the control name, its
 * index part and ".ToolTipText". Before a message is read, sample language files are written when
 * the language folder has none or the current file is missing. The operation list and the tooltips
 * both read the file that CurrentLanguageFilePath names, so they follow a language switch
 * together.
 */
#include "lang/message_catalogue.h"

#include "lang/ini.h"
#include "lang/language_apply.h"
#include "lang/language_choice.h"
#include "lang/language_state.h"
#include "lang/message_numbers.h"
#include "textutil/path_functions.h"

namespace quillon {

QString GetMessage(int number, const QString& defaultText) {
    const QString file = CurrentLanguageFilePath();
    if (!LanguageFolderHasFiles()) WriteSampleLanguageFile(QString(), QString());
    if (!FileExists(file)) {
        WriteSampleLanguageFile(QString(), Language().curLanguage + QStringLiteral(".lng"));
    }
    return ExpandLineBreaks(
        ReadIni(QStringLiteral("Message"), QString::number(number), file, defaultText));
}

QStringList FormatListEntries() {
    QStringList entries;
    // Messages 10 to 21 are read in order, so list entry i is message 10 + i; for example, entry 3
    // is message 13.
    for (int number = msg::kFirstOperation; number <= msg::kLastOperation; ++number) {
        entries << GetMessage(number);
    }
    return entries;
}

void ClickShowToolTips(bool ticked, LanguageWindow& window) {
    Language().showToolTips = ticked;
    WriteIni(QStringLiteral("default"), QStringLiteral("showtip"), QStringLiteral("true"),
             IniFile());
    ApplyToolTips(window);
}

void ApplyToolTips(LanguageWindow& window) {
    const QString file = CurrentLanguageFilePath();
    const bool show = Language().showToolTips;
    for (LanguageControl* control : window.Controls()) {
        if (!FollowsToolTipSwitch(control->Kind()) || !control->HasToolTip()) continue;
        // With tooltips off, each control that follows the switch and has a tooltip gets it
        // cleared rather than keeping the text it had.
        if (!show) {
            control->SetToolTip(QString());
            continue;
        }
        const QString key = window.Name() + QLatin1Char('.') + control->Name() +
                            IndexPart(*control) + QStringLiteral(".ToolTipText");
        control->SetToolTip(
            ExpandLineBreaks(ReadIni(QStringLiteral("ToolTipText"), key, file, QString())));
    }
}

}  // namespace quillon
