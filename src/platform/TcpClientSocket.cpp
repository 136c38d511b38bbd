#include "platform/TcpClientSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

int TcpSocketOpen() { return socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP); }

bool TcpBindAny(int fd) {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = 0;
    return bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;
}

bool SetNonBlocking(int fd, bool nonBlocking) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0) return false;
    const int wanted = nonBlocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return wanted == flags || fcntl(fd, F_SETFL, wanted) == 0;
}

bool ParseIPv4(const char* text, uint32_t& addressNetOrder) {
    in_addr a{};
    if (text == nullptr || inet_aton(text, &a) == 0) return false;
    addressNetOrder = a.s_addr;
    return true;
}

ConnectStart TcpConnectStart(int fd, uint32_t addressNetOrder, uint16_t port) {
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_addr.s_addr = addressNetOrder;
    peer.sin_port = htons(port);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0) {
        return ConnectStart::Connected;
    }
    // An interrupted connect goes on in the background, like one in progress.
    if (errno == EINPROGRESS || errno == EINTR || errno == EAGAIN) return ConnectStart::InProgress;
    return ConnectStart::Failed;
}

int SocketError(int fd) {
    int err = 0;
    socklen_t len = sizeof err;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) return errno;
    return err;
}

ssize_t SendSome(int fd, const uint8_t* bytes, size_t len) {
    return send(fd, bytes, len, MSG_NOSIGNAL | MSG_DONTWAIT);
}

ssize_t RecvSome(int fd, uint8_t* buf, size_t room) { return recv(fd, buf, room, MSG_DONTWAIT); }

void TcpShutdownClose(int fd) {
    shutdown(fd, SHUT_RDWR);
    close(fd);
}

}  // namespace platform
