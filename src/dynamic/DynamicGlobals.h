#pragma once
// Process-wide values of the dynamic areas. Plain settings without a lock:
// relaxed atomics, so that concurrent calls read whole values.
#include <atomic>

// Dual-pixel value every dynamic area hands to the screen settings (1 at load).
extern std::atomic<int> g_dualPixel;
// 2 while a serial delete runs, 1 otherwise. Only recorded: the transport of a
// delete travels with the call, so a delete on another thread is never steered by it.
extern std::atomic<int> g_transportSelector;
