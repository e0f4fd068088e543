#include "platform/event_pump.h"

namespace quillon {
namespace {

std::function<void()>& Pump() {
    static std::function<void()> pump;
    return pump;
}

}  // namespace

void ProcessPendingEvents() {
    if (Pump()) Pump()();
}

void SetEventPump(std::function<void()> pump) {
    Pump() = std::move(pump);
}

}  // namespace quillon
