#pragma once
// Sends, receives and waits on connected sockets that never block the caller
// and never raise SIGPIPE.
#include <cstddef>
#include <cstdint>
#include <poll.h>
#include <sys/types.h>

namespace platform {

// poll(2); a signal counts as a time-out. The result of poll, -1 on failure.
int PollSockets(pollfd* fds, size_t count, int timeoutMs);
// One send that does not wait for room; the result of send(2).
ssize_t SendNoWait(int fd, const uint8_t* bytes, size_t len);
// One receive that does not wait for data; the result of recv(2).
ssize_t RecvNoWait(int fd, uint8_t* buf, size_t room);
// True when the last failed call only found no room or no data yet.
bool WouldBlock();

}  // namespace platform
