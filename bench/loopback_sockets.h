#pragma once
// Plain blocking TCP sockets on 127.0.0.1 for the benchmarks' own peers:
// listen on a free port, connect, accept, and move whole buffers.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace benchsock {

inline sockaddr_in Loopback(int port) {
    sockaddr_in a;
    std::memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    return a;
}

// A port nobody listens on right now (bound once, then released).
inline int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = Loopback(0);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

// A listening socket on a free loopback port, which goes to port; -1 on failure.
inline int Listen(int& port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a = Loopback(0);
    socklen_t len = sizeof a;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 64) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        close(fd);
        return -1;
    }
    port = ntohs(a.sin_port);
    return fd;
}

inline int Accept(int listenFd) { return accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC); }

inline int Connect(int port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = Loopback(port);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        if (fd >= 0) close(fd);
        return -1;
    }
    return fd;
}

inline void NoDelay(int fd) {
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// Repeats call (one send or one recv) until n bytes have moved; false when
// the peer closed or a call failed.
template <class Byte, class Call>
inline bool MoveAll(Byte* p, size_t n, Call call) {
    while (n > 0) {
        ssize_t k = call(p, n);
        if (k <= 0) {
            if (k < 0 && errno == EINTR) continue;
            return false;
        }
        p += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

inline bool WriteAll(int fd, const uint8_t* p, size_t n) {
    return MoveAll(p, n, [fd](const uint8_t* q, size_t m) { return send(fd, q, m, MSG_NOSIGNAL); });
}

inline bool ReadExact(int fd, uint8_t* p, size_t n) {
    return MoveAll(p, n, [fd](uint8_t* q, size_t m) { return recv(fd, q, m, 0); });
}

// A frame of len bytes, all filler but the byte that ends a frame.
inline std::vector<uint8_t> Frame(size_t len) {
    std::vector<uint8_t> f(len, 0x11);
    if (!f.empty()) f.back() = 0x5A;
    return f;
}

// Reads until the byte that ends a frame; false when the peer went away or
// buf filled up first.
inline bool ReadFrame(int fd, std::vector<uint8_t>& buf) {
    size_t got = 0;
    for (;;) {
        const ssize_t n = recv(fd, buf.data() + got, buf.size() - got, 0);
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
        if (buf[got - 1] == 0x5A) return true;
        if (got == buf.size()) return false;
    }
}

}  // namespace benchsock
