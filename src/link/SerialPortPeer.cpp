#include "link/SerialPortPeer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "link/SearchExchange.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"

namespace {

// The port's time-outs: a read returns what arrived within 100 ms; writes are
// allowed 1 ms per byte plus 100 ms (the pause after a write follows them).
constexpr unsigned kReadTotalMs = 100;
constexpr unsigned kWriteMsPerByte = 1;
constexpr unsigned kWriteConstantMs = 100;
constexpr unsigned kUnknownPauseMs = 500;
constexpr unsigned kRoundPauseMs = 100;
constexpr unsigned kIdlePauseMs = 10;
constexpr unsigned kWindowPerTryMs = 500;
constexpr int kMaxRoom = 32767;
constexpr uint8_t kFrameEnd = 0x5A;

unsigned BaudOfIndex(uint8_t index) {
    switch (index) {
    case 1: return 9600;
    case 2: return 57600;
    default: return 0;
    }
}

// Time the line needs for len bytes at 10 bits a byte, twice over, plus the
// write constant: a correct write is never cut short.
int WriteDeadlineMs(size_t len, unsigned baud) {
    const uint64_t rate = baud >= 9600 ? baud : 9600;
    const uint64_t lineMs = (static_cast<uint64_t>(len) * 10000u + rate - 1) / rate;
    const uint64_t ms = 2 * lineMs + kWriteConstantMs;
    return ms > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(ms);
}

}  // namespace

SerialPortPeer::~SerialPortPeer() { Close(); }

void SerialPortPeer::Close() {
    if (m_fd < 0) return;
    platform::SerialClose(m_fd);
    m_fd = -1;
    m_baud = 0;
}

int SerialPortPeer::init(const char* name, uint8_t baudIndex) {
    Close();
    m_fd = platform::SerialOpenExclusive(name);
    if (m_fd < 0) return -1;
    // Anything that is not a terminal (a file, a FIFO) never gets a frame:
    // closed at once, so that no later Send on this object can write into it.
    if (!platform::SerialIsTerminal(m_fd)) {
        Close();
        return -1;
    }
    const unsigned baud = BaudOfIndex(baudIndex);
    if (baud == 0) return -1;
    platform::SerialSetLine(m_fd, baud);  // a refusal leaves the line as it was
    m_baud = baud;
    platform::SerialFlushBoth(m_fd);

    return ExchangeSearch(*this);
}

int SerialPortPeer::Send(const uint8_t* bytes, int len) {
    if (!platform::SerialHandleValid(m_fd)) {
        std::printf("ClearCommError error return ===== %d \n", 0);
        return -1;
    }
    // Late bytes of an earlier answer must not be taken for the next one.
    platform::SerialFlushInput(m_fd);
    const size_t total = len > 0 ? static_cast<size_t>(len) : 0;
    const unsigned rate = platform::SerialGetRate(m_fd);
    const int deadlineMs = WriteDeadlineMs(total, rate);
    platform::Deadline deadline(deadlineMs);
    if (len < 0 || (bytes == nullptr && total > 0) ||
        platform::SerialWriteFor(m_fd, bytes, total, deadlineMs) != total) {
        std::printf("WriteFile error return ===== %d \n", 0);
        return -1;
    }
    platform::SerialDrain(m_fd, deadline.remainingMs());

    unsigned pauseMs = kUnknownPauseMs;
    if (rate != 0) {
        pauseMs = static_cast<unsigned>(total) * kWriteMsPerByte + kWriteConstantMs;
        if (rate > 9600) pauseMs /= rate / 9600;
    }
    platform::SleepMs(pauseMs);
    return 0;
}

int SerialPortPeer::Recv(uint8_t* buf, int& len, int tries) {
    const uint32_t start = platform::TickCountMs();
    const uint32_t window = static_cast<uint32_t>(std::max(tries, 0)) * kWindowPerTryMs;
    const size_t room = (buf != nullptr && len > 0) ? static_cast<size_t>(std::min(len, kMaxRoom)) : 0;
    size_t got = 0;
    if (m_fd >= 0 && room > 0 && platform::TickCountMs() - start < window) {
        uint32_t t = 0;
        do {
            t = platform::TickCountMs() - start;
            platform::SleepMs(kRoundPauseMs);
            const long n = platform::SerialReadFor(m_fd, buf + got, room - got, kReadTotalMs);
            if (n > 0) {
                // Reads are gathered up to the first end byte; what follows it is dropped.
                const void* end = std::memchr(buf + got, kFrameEnd, static_cast<size_t>(n));
                if (end != nullptr) {
                    len = static_cast<int>(static_cast<const uint8_t*>(end) - buf) + 1;
                    return 0;
                }
                got += static_cast<size_t>(n);
                if (got >= room) break;
                continue;
            }
            platform::SleepMs(kIdlePauseMs);
        } while (t < window);
    }
    if (m_fd >= 0) platform::SerialFlushBoth(m_fd);
    return -1;
}
