/*
 * Gives the local time from a replaceable source, or from the system clock when no source is set.
 */
#include "areas/ClockTimeSource.h"

#include <mutex>

namespace {
std::mutex g_sourceMutex;
std::function<std::tm()> g_source;
}  // namespace

std::tm clockLocalNow() {
    {
        // Held while the source runs, so a source must not call either function here.
        std::lock_guard<std::mutex> lock(g_sourceMutex);
        if (g_source) {
            return g_source();
        }
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

void setClockTimeSource(std::function<std::tm()> source) {
    std::lock_guard<std::mutex> lock(g_sourceMutex);
    g_source = std::move(source);
}
