#pragma once
// Waiting on one descriptor with poll.

namespace platform {

// Waits up to timeoutMs for events on fd; a signal restarts the wait with the
// time left. Returns 1 with revents set, 0 on time-out, -1 on error.
int WaitFd(int fd, short events, int timeoutMs, short& revents);

}  // namespace platform
