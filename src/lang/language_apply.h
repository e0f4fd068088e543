#pragma once

#include <QString>

#include "lang/control_model.h"

namespace quillon {

// Makes the language file current and puts its texts onto every loaded window
// that is shown (and onto the main window while it loads), or onto the one
// window given. A missing file is replaced by its sample and the previous
// file is applied again.
void ApplyLanguageFile(const QString& path, bool oneWindowOnly = false,
                       const LanguageWindow* window = nullptr);

// Puts the current language file onto one window: font size, title, and the
// captions, texts, headers, tab captions and tooltips of its controls.
void ApplyLanguageToForm(LanguageWindow& window);

// The number at the start of a text, as a font size is read: blanks first
// are skipped, then an optional sign, digits and a decimal point; 0 when the
// text does not start with a number.
double LeadingNumber(const QString& text);

// Every "%crlf%", in any letter case, turned into CR LF.
QString ExpandLineBreaks(const QString& text);

}  // namespace quillon
