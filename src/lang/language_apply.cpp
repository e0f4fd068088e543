/*
 * Puts the current language file's texts onto windows and their controls. ApplyLanguageFile
 * settles which file is current, then hands each taking-part window to ApplyLanguageToForm, which
 * reads font, title and per-control keys through ReadIniShort. Every lookup passes the control's
 * present text as the default, so a key missing from the file leaves that text as it was.
 */
#include "lang/language_apply.h"

#include "lang/ini.h"
#include "lang/language_choice.h"
#include "lang/language_state.h"
#include "textutil/path_functions.h"
#include "textutil/text_functions.h"

namespace quillon {
namespace {

// Matched in any letter case by ExpandLineBreaks.
const QString kCrLfMark = QStringLiteral("%crlf%");

// Tooltips live in their own "ToolTipText" section, so the key carries the window name as well,
// such as "frmMain.cmdGo.ToolTipText" when the index part is empty.
QString ToolTipKey(const LanguageWindow& window, const LanguageControl& control) {
    return window.Name() + QLatin1Char('.') + control.Name() + IndexPart(control) +
           QStringLiteral(".ToolTipText");
}

void ApplyToolTip(const QString& file, const LanguageWindow& window, LanguageControl& control) {
    if (!control.HasToolTip()) return;
    // With tooltips switched off, the text is cleared rather than left at its design-time value.
    if (!Language().showToolTips) {
        control.SetToolTip(QString());
        return;
    }
    control.SetToolTip(ReadIniShort(QStringLiteral("ToolTipText"), ToolTipKey(window, control),
                                    file, control.ToolTip()));
}

// Headers and tabs: key = name, index part, prefix, number, suffix; numbers
// start at `first`.
void ApplyItems(const QString& file, const QString& section, LanguageControl& control,
                const QString& prefix, const QString& suffix, int first) {
    // For a ListView "lvw" with three columns and an empty index part, the keys are
    // "lvw.ColumnHeaders(1).Text" to "lvw.ColumnHeaders(3).Text"; an SSTab starts at 0, giving
    // "tab.tabcaption(0)".
    const QString base = control.Name() + IndexPart(control) + prefix;
    const int count = control.ItemCount();
    for (int position = 0; position < count; ++position) {
        const QString key = base + QString::number(position + first) + suffix;
        control.SetItemText(position, ReadIniShort(section, key, file, control.ItemText(position)));
    }
}

}  // namespace

double LeadingNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
    bool point = false;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            ++i;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            ++i;
        } else {
            break;
        }
    }
    bool ok = false;
    const double number = text.mid(start, i - start).toDouble(&ok);
    // An empty span, or a sign alone such as "+", fails the conversion and gives 0.
    return ok ? number : 0.0;
}

QString ExpandLineBreaks(const QString& text) {
    // Text without the mark is returned untouched.
    if (!text.contains(kCrLfMark, Qt::CaseInsensitive)) return text;
    return ReplaceAll(text, kCrLfMark, QStringLiteral("\r\n"), false);
}

void ApplyLanguageFile(const QString& path, bool oneWindowOnly, const LanguageWindow* window) {
    if (!LanguageFolderHasFiles()) WriteSampleLanguageFile(QString(), QString());
    // When the file is missing, curLanguageFile keeps its old value, so the windows get the
    // previous file again after the sample is written.
    if (FileExists(path)) {
        Language().curLanguageFile = path;
    } else {
        WriteSampleLanguageFile(QString(), GetLastPathPart(path));
    }

    WindowRegistry& registry = LoadedWindows();
    // A copy: applying a language must not be upset by a window coming or going.
    const std::vector<LanguageWindow*> windows = registry.Windows();
    for (LanguageWindow* candidate : windows) {
        if (!registry.TakesPart(*candidate)) continue;
        // A null window with oneWindowOnly set matches no window, so nothing is applied.
        if (oneWindowOnly && (window == nullptr || candidate->Name() != window->Name())) continue;
        ApplyLanguageToForm(*candidate);
    }
}

void ApplyLanguageToForm(LanguageWindow& window) {
    const QString file = Language().curLanguageFile;
    const QString section = window.Name();

    const double fontSize = LeadingNumber(ReadIniShort(
        QStringLiteral("Font"), QStringLiteral("FontSize"), file, QStringLiteral("9")));
    if (fontSize != 0.0) window.SetFontSize(fontSize);

    // The default is empty, so a window without a Caption entry ends up with an empty title.
    window.SetTitle(ReadIniShort(section, section + QStringLiteral(".Caption"), file, QString()));

    for (LanguageControl* control : window.Controls()) {
        const ControlKind kind = control->Kind();
        const QString name = control->Name() + IndexPart(*control);
        // Caption kinds are tested before text kinds, so a kind that has both only gets its
        // caption.
        if (HasLanguageCaption(kind)) {
            control->SetCaption(ExpandLineBreaks(ReadIniShort(
                section, name + QStringLiteral(".Caption"), file, control->Caption())));
            ApplyToolTip(file, window, *control);
        } else if (HasLanguageText(kind)) {
            control->SetText(ExpandLineBreaks(
                ReadIniShort(section, name + QStringLiteral(".Text"), file, control->Text())));
            ApplyToolTip(file, window, *control);
        } else if (kind == ControlKind::ListView) {
            ApplyItems(file, section, *control, QStringLiteral(".ColumnHeaders("),
                       QStringLiteral(").Text"), 1);
        } else if (kind == ControlKind::TabStrip) {
            ApplyItems(file, section, *control, QStringLiteral(".Tabs.Item("), QStringLiteral(")"),
                       1);
        } else if (kind == ControlKind::SSTab) {
            ApplyItems(file, section, *control, QStringLiteral(".tabcaption("), QStringLiteral(")"),
                       0);
        }
        // Accessible names are read for every kind, including lists and tab strips.
        if (control->HasAccessibleName()) {
            control->SetAccessibleName(ReadIniShort(section,
                                                    name + QStringLiteral(".AccessibleName"), file,
                                                    control->AccessibleName()));
        }
    }
}

}  // namespace quillon
