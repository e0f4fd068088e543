#pragma once

#include <QString>
#include <QtGlobal>

#include "rename/naming/rename_options.h"

namespace quillon {

// The increment value of the increment box's text: the number the text begins
// with (blanks anywhere are skipped), rounded to the nearest whole number with
// halves to the even neighbour. No number, or one outside the 32-bit range,
// gives 0.
qint32 IncrementValue(const QString& incrementText);

// The increment counts as given whenever the box holds any text, even "0" or a
// letter: the test is on the text, not the value.
inline bool IncrementGiven(const QString& incrementText) {
    return !incrementText.isEmpty();
}

// The number of decimal digits of the folder's file count (1 for 1 to 9
// files, 2 for 10 to 99 ...); at least 1.
int CounterWidth(qint64 fileCount);

// The counter in decimal, zero-padded on the left to `width` digits; a
// negative counter is "-" followed by its padded digits. Longer numbers are
// written in full.
QString CounterText(qint32 counter, int width);

// The running counter of one folder. It starts at 0 and advances once per
// file before its text is taken, by the increment value when the increment is
// given and by 1 otherwise. An advance that would leave the 32-bit range is
// not made, so the counter repeats its last value.
class FolderCounter {
  public:
    FolderCounter(const RenameOptions& options, qint32 incrementValue, qint64 fileCount);

    // The counter text for the next file: empty, and no advance, when the
    // counter is switched off.
    QString Next();

  private:
    bool enabled_;
    qint32 step_;
    int width_;
    qint32 value_ = 0;
};

}  // namespace quillon
