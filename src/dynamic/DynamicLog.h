#pragma once
// Lines of the dynamic areas' log "testDemoLog" in the working directory:
// "[date time] [TEST] [LEVEL   ] # DEMO # message". The file is opened for each
// line and grows without limit; a line that cannot be written is lost silently.
// Callers that the concurrency rules say so hold g_sdkLock around it.
#include <ctime>

enum class DynamicLogLevel { Error, Debug };

// The message is cut at 255 characters, the line at 511.
void DynamicLog(DynamicLogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Tests fix the clock; nullptr restores time().
using DynamicLogClock = std::time_t (*)();
void SetDynamicLogClock(DynamicLogClock clock);
