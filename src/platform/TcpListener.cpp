#include "platform/TcpListener.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

namespace {

void PauseMs(int ms) {
    timespec ts{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

int BindAny(int fd, uint16_t port) {
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = htons(port);
    return bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
}

}  // namespace

namespace platform {

int OpenTcpListener(uint16_t port, int backlog, int bindRetries, int retryMs) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) {
        return -1;
    }
    // Linux refuses an option value shorter than an int.
    int one = 1;
    if (setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0) {
        close(fd);
        return -1;
    }
    int rc = BindAny(fd, port);
    for (int i = 0; rc != 0 && i < bindRetries; ++i) {
        PauseMs(retryMs);
        rc = BindAny(fd, port);
    }
    if (rc != 0 || listen(fd, backlog) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

int OpenEphemeralBoundSocket() {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) {
        return -1;
    }
    int one = 1;
    (void)setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (BindAny(fd, 0) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

int ListenOn(int fd, int backlog) { return listen(fd, backlog) == 0 ? 0 : -1; }

int LocalPortOf(int fd) {
    sockaddr_in addr;
    socklen_t len = sizeof addr;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        return -1;
    }
    return ntohs(addr.sin_port);
}

int SetSocketNonBlocking(int fd) {
    int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
        return -1;
    }
    return 0;
}

int AcceptTcp(int listenFd, bool nonBlocking) {
    int flags = SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0);
    for (;;) {
        int fd = accept4(listenFd, nullptr, nullptr, flags);
        if (fd >= 0 || errno != EINTR) {
            return fd;
        }
    }
}

int WaitReadable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    int rc = poll(&p, 1, timeoutMs);
    if (rc < 0) {
        return errno == EINTR ? 0 : -1;
    }
    if (rc == 0) {
        return 0;
    }
    return (p.revents & POLLNVAL) != 0 ? -1 : 1;
}

void CloseTcp(int fd) {
    if (fd < 0) {
        return;
    }
    shutdown(fd, SHUT_RDWR);
    close(fd);
}

}  // namespace platform
