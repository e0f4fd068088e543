#pragma once

class QObject;
class QAccessibleInterface;
class QString;

namespace quillon {

// Qt's own accessible combo box answers its current entry as its name on
// X11/AT-SPI, so a screen reader announces "*.txt" instead of what the box
// is for. A combo box that was given an accessible name is read by that
// name instead, its entry as its value; the others keep their entry as name. Installed once; later
// calls do nothing.
void UseNamedComboBoxes();

}  // namespace quillon
