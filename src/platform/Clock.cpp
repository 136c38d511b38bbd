#include "platform/Clock.h"

#include <cerrno>
#include <climits>
#include <ctime>

namespace platform {

uint64_t MonotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

uint32_t TickCountMs() { return static_cast<uint32_t>(MonotonicMs()); }

void SleepMs(unsigned ms) {
    timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

Deadline::Deadline(int64_t ms) : m_end(MonotonicMs() + static_cast<uint64_t>(ms < 0 ? 0 : ms)) {}

int Deadline::remainingMs() const {
    const uint64_t now = MonotonicMs();
    if (now >= m_end) return 0;
    const uint64_t left = m_end - now;
    return left > static_cast<uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(left);
}

}  // namespace platform
