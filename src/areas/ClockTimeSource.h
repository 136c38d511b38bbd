#pragma once
// The local time the clock previews and the month-name layout read. Tests put
// a fixed time in its place.
#include <ctime>
#include <functional>

std::tm clockLocalNow();

// Replaces the source; an empty function restores the system clock.
void setClockTimeSource(std::function<std::tm()> source);
