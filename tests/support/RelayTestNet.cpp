/*
 * Opens blocking IPv4 stream sockets on the local machine and moves bytes through them within time
 * limits. ListenLoopback and Connect hand out plain descriptors that the caller owns and ends with
 * Close, while failure comes back as -1, false or a short result. The readers poll before each
 * recv, so a silent peer cannot hold a blocking socket past the deadline.
 */
#include "RelayTestNet.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace relaytest {

sockaddr_in LoopbackAddress(int port) {
    sockaddr_in a;
    std::memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    return a;
}

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

Bytes StreamBytes(size_t total) {
    Bytes stream(total);
    // The i / 251 term shifts the pattern, since i * 31 alone repeats every 128 bytes: bytes 0 and
    // 128 are both 0, but byte 256 is 1. A lost or doubled block then shows up in a comparison.
    for (size_t i = 0; i < total; ++i) stream[i] = static_cast<uint8_t>((i * 31 + i / 251) & 0x7F);
    return stream;
}

int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = LoopbackAddress(0);
    // Binding to every interface asks for a port that is free on all of them, not just on
    // loopback.
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        if (fd >= 0) close(fd);
        return -1;
    }
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

int ListenLoopback(int& port, int backlog, int sendBuf) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    if (sendBuf > 0) {
        setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &sendBuf, sizeof sendBuf);
    }
    sockaddr_in a = LoopbackAddress(0);
    socklen_t len = sizeof a;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, backlog) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        close(fd);
        return -1;
    }
    // Written only on success, so a failed call leaves the caller's port as it was.
    port = ntohs(a.sin_port);
    return fd;
}

int Connect(int port, int rcvBuf) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    // The size has to be set before connect, because TCP agrees on window scaling during the
    // handshake.
    if (rcvBuf > 0) {
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &rcvBuf, sizeof rcvBuf);
    }
    sockaddr_in a = LoopbackAddress(port);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool SendAll(int fd, const Bytes& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error and a false return; otherwise
        // SIGPIPE would end the test process.
        ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    return true;
}

Bytes ReadFor(int fd, size_t want, int timeoutMs) {
    Bytes out;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    uint8_t buf[65536];
    while (out.size() < want) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0) break;
        pollfd p{fd, POLLIN, 0};
        // A timeout or an interrupted poll goes back to the top, where the remaining time is
        // worked out again.
        if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        // Capping the read at the missing count leaves later bytes in the socket for the next
        // reader.
        ssize_t n = recv(fd, buf, std::min(sizeof buf, want - out.size()), 0);
        if (n <= 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    return out;
}

Bytes ReadUntilIdle(int fd, int idleMs, int maxMs) {
    Bytes out;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    uint8_t buf[65536];
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        // The idle time starts afresh after each chunk. maxMs is checked only between chunks, so a
        // call can overrun it by up to idleMs.
        if (poll(&p, 1, idleMs) <= 0) break;
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    return out;
}

bool WaitClosed(int fd, int timeoutMs) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    uint8_t buf[65536];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        // An orderly end gives 0 and a reset gives an error; both count as closed, while EINTR and
        // EAGAIN only mean trying again.
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) return true;
    }
}

void Close(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

}  // namespace relaytest
