#pragma once

#include "ui/window_controls.h"

namespace quillon {

// Disables every control of a window for the length of a run. A control
// that was disabled already is tagged "DISABLED", every other one gets an
// empty tag, so EnableAllControls brings back exactly the states it found.
// Controls inside frames and menu entries go first, then the controls that
// sit directly on the window.
void DisableAllControls(const WindowControls& controls);

// Enables every control whose tag is not "DISABLED".
void EnableAllControls(const WindowControls& controls);

}  // namespace quillon
