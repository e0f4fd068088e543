#pragma once

class QWidget;

namespace quillon {

// Widens a label, option button or check box whose caption is wider than
// the control, as far as its container and the next control to its right
// on the same row allow. A caption from a language file is then read in
// full; a control that fits keeps its place and size.
void WidenToFitCaption(QWidget* control);

}  // namespace quillon
