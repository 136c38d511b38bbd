#include "platform/UdpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace udp {
namespace {

bool MakeAddress(const char* address, uint16_t port, sockaddr_in& sa) {
    sa = sockaddr_in{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    return address != nullptr && inet_pton(AF_INET, address, &sa.sin_addr) == 1;
}

int SetFlag(int fd, int option, bool on) {
    int value = on ? 1 : 0;
    return setsockopt(fd, SOL_SOCKET, option, &value, sizeof value) == 0 ? 0 : errno;
}

}  // namespace

int Create(int& fd) {
    fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    return fd >= 0 ? 0 : errno;
}

int SetBroadcast(int fd, bool on) { return SetFlag(fd, SO_BROADCAST, on); }
int SetReuseAddress(int fd, bool on) { return SetFlag(fd, SO_REUSEADDR, on); }

int Bind(int fd, const char* address, uint16_t port) {
    sockaddr_in sa;
    if (!MakeAddress(address, port, sa)) {
        return EINVAL;
    }
    return bind(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0 ? 0 : errno;
}

long SendTo(int fd, const uint8_t* bytes, size_t len, const char* address, uint16_t port) {
    sockaddr_in sa;
    if (!MakeAddress(address, port, sa)) {
        return -1;
    }
    ssize_t n;
    do {
        n = sendto(fd, bytes, len, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
    } while (n < 0 && errno == EINTR);
    return static_cast<long>(n);
}

void Drain(int fd) {
    uint8_t scrap[2048];
    for (;;) {
        ssize_t n = recv(fd, scrap, sizeof scrap, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == ECONNREFUSED)) {
            continue;  // a pending error is consumed by the read; more may be queued
        }
        if (n < 0) {
            return;  // EAGAIN: queue empty
        }
    }
}

int WaitReadable(const std::vector<int>& fds, int timeoutMs, std::vector<bool>& ready) {
    ready.assign(fds.size(), false);
    std::vector<pollfd> pfds(fds.size());
    for (size_t i = 0; i < fds.size(); ++i) {
        pfds[i].fd = fds[i];
        pfds[i].events = POLLIN;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int rc;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now()).count();
        if (left < 0) {
            left = 0;
        }
        rc = poll(pfds.data(), pfds.size(), static_cast<int>(left));
        if (rc >= 0 || errno != EINTR) {
            break;
        }
    }
    if (rc <= 0) {
        return rc;
    }
    int count = 0;
    for (size_t i = 0; i < pfds.size(); ++i) {
        if ((pfds[i].revents & (POLLIN | POLLERR)) != 0) {
            ready[i] = true;
            ++count;
        }
    }
    return count;
}

long ReceiveFrom(int fd, uint8_t* buf, size_t cap, std::string& sender) {
    sockaddr_in from{};
    socklen_t fromLen = sizeof from;
    ssize_t n;
    do {
        n = recvfrom(fd, buf, cap, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fromLen);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        return (errno == EAGAIN || errno == EWOULDBLOCK) ? -2 : -1;
    }
    char text[INET_ADDRSTRLEN] = {};
    if (from.sin_family == AF_INET && inet_ntop(AF_INET, &from.sin_addr, text, sizeof text) != nullptr) {
        sender = text;
    } else {
        sender.clear();
    }
    return static_cast<long>(n);
}

void Close(int fd) {
    if (fd >= 0) {
        close(fd);
    }
}

}  // namespace udp
