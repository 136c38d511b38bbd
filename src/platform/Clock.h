#pragma once
// Monotonic time: millisecond ticks, deadlines and sleeps.
#include <cstdint>

namespace platform {

// Milliseconds on the monotonic clock, wrapping at 32 bits like a tick counter;
// compare two readings by their unsigned difference.
uint32_t TickCountMs();
uint64_t MonotonicMs();
// Sleeps the whole time even when signals interrupt it.
void SleepMs(unsigned ms);

class Deadline {
public:
    explicit Deadline(int64_t ms);
    // Milliseconds left, never below 0; fits a poll time-out.
    int remainingMs() const;
    bool expired() const { return remainingMs() == 0; }

private:
    uint64_t m_end;
};

}  // namespace platform
