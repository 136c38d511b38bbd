#pragma once
// The relay's notion of "now" for card time-outs: monotonic, replaceable in tests.
#include <chrono>

using RelayTime = std::chrono::steady_clock::time_point;
using RelayClockFn = RelayTime (*)();

RelayTime RelayNow();
// nullptr puts the steady clock back.
void SetRelayClock(RelayClockFn fn);
