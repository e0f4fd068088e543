#include "platform/event_pump.h"

#include <atomic>
#include <thread>

namespace quillon {
namespace {

std::function<void()>& Pump() {
    static std::function<void()> pump;
    return pump;
}

// Window events belong to the thread that installed the pump; work done
// off that thread (the preview list's computations) must neither run them
// nor touch the pump.
std::atomic<std::thread::id>& PumpThread() {
    static std::atomic<std::thread::id> thread;
    return thread;
}

}  // namespace

void ProcessPendingEvents() {
    if (PumpThread().load() != std::this_thread::get_id()) return;
    if (Pump()) Pump()();
}

void SetEventPump(std::function<void()> pump) {
    PumpThread().store(pump ? std::this_thread::get_id() : std::thread::id());
    Pump() = std::move(pump);
}

}  // namespace quillon
