#pragma once
// Loopback helpers for the relay tests: connect, send, read with a bound, and
// a free port number.
#include <cstddef>
#include <cstdint>
#include <netinet/in.h>
#include <string>
#include <vector>

namespace relaytest {

using Bytes = std::vector<uint8_t>;

// 127.0.0.1:port.
sockaddr_in LoopbackAddress(int port);
// A port that was free a moment ago.
int FreePort();
// Socket listening on 127.0.0.1 at a port the system chooses (stored in port), or -1.
// sendBuf > 0 sets SO_SNDBUF first, which the accepted sockets inherit.
int ListenLoopback(int& port, int backlog, int sendBuf = 0);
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

// A long test stream of card bytes. Every byte is below 0x80, so it never holds a
// frame start (0xA5) and the relay never cuts a heartbeat out of it.
Bytes StreamBytes(size_t total);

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
