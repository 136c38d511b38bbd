#include "platform/SocketIo.h"

#include <cerrno>
#include <sys/socket.h>

namespace platform {

int PollSockets(pollfd* fds, size_t count, int timeoutMs) {
    int rc = poll(fds, static_cast<nfds_t>(count), timeoutMs);
    if (rc < 0 && errno == EINTR) {
        for (size_t i = 0; i < count; ++i) {
            fds[i].revents = 0;
        }
        return 0;
    }
    return rc;
}

ssize_t SendNoWait(int fd, const uint8_t* bytes, size_t len) {
    for (;;) {
        ssize_t n = send(fd, bytes, len, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n >= 0 || errno != EINTR) {
            return n;
        }
    }
}

ssize_t RecvNoWait(int fd, uint8_t* buf, size_t room) {
    for (;;) {
        ssize_t n = recv(fd, buf, room, MSG_DONTWAIT);
        if (n >= 0 || errno != EINTR) {
            return n;
        }
    }
}

bool WouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK; }

}  // namespace platform
