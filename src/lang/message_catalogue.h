#pragma once

#include <QString>
#include <QStringList>

#include "lang/control_model.h"

namespace quillon {

// Message `number` of the current language file (section "Message"), up to
// 1023 bytes, "%crlf%" in any case turned into CR LF; the default when the
// entry is missing or empty. A missing language file is written again from
// its sample first. Message numbers: lang/message_numbers.h.
QString GetMessage(int number, const QString& defaultText = QString());

// The twelve entries of the operation list in the current language (messages
// 10 to 21); the list shows entry 0.
QStringList FormatListEntries();

// The Show-tips command: `ticked` is the entry's tick after the click. Shows
// or hides the tooltips of the window and stores "showtip".
void ClickShowToolTips(bool ticked, LanguageWindow& window);

// Sets the tooltips of the window's caption and text controls from the
// current language file, or clears them while tooltips are off. A control
// without an entry gets no tooltip.
void ApplyToolTips(LanguageWindow& window);

}  // namespace quillon
