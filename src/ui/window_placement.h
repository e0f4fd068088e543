#pragma once

class QWidget;

namespace quillon {

// Puts a window in the middle of the screen it is shown on (its frame
// included), as the program's windows open.
void CentreOnItsScreen(QWidget& window);

}  // namespace quillon
