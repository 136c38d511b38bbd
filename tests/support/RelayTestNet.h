#pragma once
// Loopback helpers for the relay tests: connect, send, read with a bound, and
// a free port number.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace relaytest {

using Bytes = std::vector<uint8_t>;

// A port that was free a moment ago.
int FreePort();
// Connected socket to 127.0.0.1:port, or -1. rcvBuf > 0 sets SO_RCVBUF first.
int Connect(int port, int rcvBuf = 0);
bool SendAll(int fd, const Bytes& bytes);
// Reads until want bytes arrived, the peer closed or timeoutMs passed.
Bytes ReadFor(int fd, size_t want, int timeoutMs);
// Reads until nothing more came for idleMs (or the peer closed, or maxMs passed).
Bytes ReadUntilIdle(int fd, int idleMs, int maxMs);
// True when the peer closes (or resets) within timeoutMs, reading and
// discarding whatever comes before.
bool WaitClosed(int fd, int timeoutMs);
void Close(int& fd);
// Polls cond every 10 ms up to timeoutMs.
template <class F>
bool WaitUntil(F cond, int timeoutMs);

void SleepMs(int ms);

template <class F>
bool WaitUntil(F cond, int timeoutMs) {
    for (int waited = 0; waited <= timeoutMs; waited += 10) {
        if (cond()) {
            return true;
        }
        SleepMs(10);
    }
    return cond();
}

}  // namespace relaytest
