#include "FrameRead.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

std::vector<uint8_t> ReadFrame(int fd, int waitMs, std::vector<size_t>* pieces) {
    std::vector<uint8_t> out;
    uint8_t buf[4096];
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (out.empty() || out.back() != 0x5A) {
        const int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
        if (left <= 0) break;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, left) <= 0) break;
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
        if (n <= 0) break;
        out.insert(out.end(), buf, buf + n);
        if (pieces) pieces->push_back(static_cast<size_t>(n));
    }
    return out;
}
