#include "relay/CardIdentify.h"

#include <chrono>
#include <cstring>
#include <vector>

#include "link/LedKWPacket.h"
#include "platform/SocketIo.h"
#include "platform/TcpListener.h"
#include "relay/NetbeatFilter.h"

namespace {

constexpr size_t kWireBuffer = 65536;
constexpr size_t kDataBuffer = 16384;
constexpr int16_t kDataCapacity = 0x4000;
constexpr int kSendWaitMs = 3000;
constexpr int kAnswerWaitMs = 4000;
constexpr short kExceptional = POLLERR | POLLPRI;
constexpr int kRunCheckMs = 100;

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void CloseAndForget(int& fd) {
    platform::CloseTcp(fd);
    fd = -1;
}

// The text in bytes [from, to) up to the first zero byte.
std::string TextUpToZero(const uint8_t* p, size_t from, size_t to) {
    size_t end = from;
    while (end < to && p[end] != 0) {
        ++end;
    }
    return std::string(reinterpret_cast<const char*>(p + from), end - from);
}

// Polls in slices while the server lives: the poll's result, or -2 once it stopped.
int PollWhileRunning(pollfd& p, int timeoutMs, const ServerRun* run) {
    if (run == nullptr) {
        return platform::PollSockets(&p, 1, timeoutMs);
    }
    for (;;) {
        if (!run->live()) {
            return -2;
        }
        const int slice = timeoutMs < kRunCheckMs ? timeoutMs : kRunCheckMs;
        int rc = platform::PollSockets(&p, 1, slice);
        timeoutMs -= slice;
        if (rc != 0 || timeoutMs <= 0) {
            return rc;
        }
    }
}

bool IsGeneration5(uint8_t family) {
    return (family >= 0x50 && family <= 0x55) || family == 0x5E || family == 0x5F;
}
bool IsGeneration6(uint8_t family) {
    return (family >= 0x62 && family <= 0x64) || family == 0x66 || family == 0x74;
}

}  // namespace

int SendWithTimeout(int& fd, const uint8_t* bytes, size_t len, const ServerRun* run) {
    if (fd < 0) {
        return -1;
    }
    pollfd p{fd, static_cast<short>(POLLOUT | POLLPRI), 0};
    if (PollWhileRunning(p, kSendWaitMs, run) <= 0 || (p.revents & POLLNVAL) != 0) {
        return -1;
    }
    if ((p.revents & kExceptional) != 0) {
        CloseAndForget(fd);
        return -1;
    }
    if (platform::SendNoWait(fd, bytes, len) > 0) {
        return 0;
    }
    CloseAndForget(fd);
    return -1;
}

int RecvWithTimeout(int& fd, uint8_t* buf, size_t cap, size_t& len, std::string& id,
                    int64_t deadlineMs, const ServerRun* run) {
    len = 0;
    while (fd >= 0) {
        int64_t left = deadlineMs - NowMs();
        if (left <= 0) {
            return -1;
        }
        pollfd p{fd, static_cast<short>(POLLIN | POLLPRI), 0};
        int rc = PollWhileRunning(p, static_cast<int>(left), run);
        if (rc == 0) {
            continue;  // the deadline is looked at again
        }
        if (rc < 0 || (p.revents & POLLNVAL) != 0) {
            return -1;
        }
        if ((p.revents & kExceptional) != 0) {
            CloseAndForget(fd);
            return -1;
        }
        ssize_t n = platform::RecvNoWait(fd, buf + len, cap - len);
        if (n < 0 && platform::WouldBlock()) {
            continue;
        }
        if (n <= 0) {
            return -1;
        }
        len += static_cast<size_t>(n);
        if (len >= 3 && std::memcmp(buf, "tel", 3) == 0) {
            id = TextUpToZero(buf, 3, len < 14 ? len : 14);
            return 1;
        }
        if (buf[len - 1] == 0x5A) {
            return 0;
        }
        if (len == cap) {
            return -1;
        }
    }
    return -1;
}

int IdentifyCard(int& cardSock, int& generation, std::string& barcode, const ServerRun* run) {
    LedKWPacket frame;
    std::vector<uint8_t> wire(kWireBuffer, 0);
    std::vector<uint8_t> data(kDataBuffer, 0);
    size_t wireLen = 0;
    std::string id;

    frame.PackSearch(wire.data(), wire.size(), wireLen);
    if (wireLen == 0 || SendWithTimeout(cardSock, wire.data(), wireLen, run) != 0) {
        return -1;
    }
    // One wait for the answer, heartbeats before it included.
    const int64_t deadline = NowMs() + kAnswerWaitMs;
    int rc = RecvWithTimeout(cardSock, wire.data(), wire.size(), wireLen, id, deadline, run);
    if (rc == 1) {
        if (id.empty()) {
            return -1;
        }
        barcode = id;
        generation = 0;
        return 0;
    }
    if (rc != 0) {
        return -1;
    }
    size_t first = 0;
    size_t last = 0;
    while (wireLen > 7 && FindNetbeatFrame(wire.data(), wireLen, first, last)) {
        size_t rest = wireLen - last - 1;
        if (rest > 7) {
            std::memmove(wire.data(), wire.data() + last + 1, rest);
            wireLen = rest;
            continue;
        }
        rc = RecvWithTimeout(cardSock, wire.data(), wire.size(), wireLen, id, deadline, run);
        if (rc != 0) {
            return -1;  // an announcement here is no answer either
        }
    }

    int16_t capacity = kDataCapacity;
    rc = frame.Unpack(wire.data(), wireLen, 0xA2, 0x00, data.data(), capacity);
    if (rc != 0) {
        return rc;
    }
    size_t dataLen = capacity > 0 ? static_cast<size_t>(capacity) : 0;
    frame.m_DeviceType = static_cast<uint16_t>(data[0] | (data[1] << 8));
    const uint8_t family = data[0];

    if (IsGeneration5(family)) {
        // No frame of either generation exists for this family.
        if (family == 0x5F) {
            return -1;
        }
        frame.PackG5(0xA4, 0x02, nullptr, 0, wire.data(), wire.size(), wireLen);
        if (wireLen == 0 || SendWithTimeout(cardSock, wire.data(), wireLen, run) != 0) {
            return -1;
        }
        rc = RecvWithTimeout(cardSock, wire.data(), wire.size(), wireLen, id, NowMs() + kAnswerWaitMs, run);
        if (rc != 0) {
            return -1;
        }
        capacity = kDataCapacity;
        rc = frame.Unpack(wire.data(), wireLen, 0xA4, 0x02, data.data(), capacity);
        if (rc != 0) {
            return rc;
        }
        if (capacity != 40) {
            return -1;
        }
        barcode = TextUpToZero(data.data(), 28, 40);
        generation = 5;
    } else if (IsGeneration6(family)) {
        if (dataLen < 47 || data[30] == 0) {
            return -1;
        }
        barcode = TextUpToZero(data.data(), 31, 47);
        generation = 6;
    } else {
        return -1;
    }
    return barcode.empty() ? -1 : 0;
}
