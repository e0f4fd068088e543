#pragma once

#include <functional>

namespace quillon {

// Lets queued window events run once. The core calls it where a long loop
// must keep the window painted; the window installs the real pump, and
// without one (tests, the command line), or on any other thread than the
// one that installed it, it does nothing.
void ProcessPendingEvents();
void SetEventPump(std::function<void()> pump);

}  // namespace quillon
