#include "platform/Poll.h"

#include <cerrno>
#include <poll.h>

#include "platform/Clock.h"

namespace platform {

int WaitFd(int fd, short events, int timeoutMs, short& revents) {
    revents = 0;
    Deadline deadline(timeoutMs);
    for (;;) {
        pollfd p{fd, events, 0};
        const int rc = poll(&p, 1, deadline.remainingMs());
        if (rc > 0) {
            revents = p.revents;
            return 1;
        }
        if (rc == 0) return 0;
        if (errno != EINTR) return -1;
    }
}

}  // namespace platform
