#include "relay/RelayClock.h"

#include <atomic>

namespace {
std::atomic<RelayClockFn> g_relayClock{nullptr};
}

RelayTime RelayNow() {
    RelayClockFn fn = g_relayClock.load(std::memory_order_acquire);
    return fn != nullptr ? fn() : std::chrono::steady_clock::now();
}

void SetRelayClock(RelayClockFn fn) { g_relayClock.store(fn, std::memory_order_release); }
