#pragma once
// Listening TCP sockets and the calls around them that the relay needs.
#include <cstdint>

namespace platform {

// Socket with address reuse, bound to every interface on port (0: the system
// chooses), listening with backlog. A failed bind is tried again bindRetries
// times, retryMs apart. Returns the socket or -1; nothing is left open on failure.
int OpenTcpListener(uint16_t port, int backlog, int bindRetries, int retryMs);

// Socket with address reuse (its result not looked at), bound to every
// interface on a port the system chooses, not yet listening; -1 when the
// socket or the bind fails.
int OpenEphemeralBoundSocket();

// listen(2); 0 or -1.
int ListenOn(int fd, int backlog);

// The local port of a bound socket, or -1.
int LocalPortOf(int fd);

// 0, or -1 when the mode cannot be set.
int SetSocketNonBlocking(int fd);

// Accepts one pending connection (close-on-exec, non-blocking when asked);
// -1 when none is pending or accept failed.
int AcceptTcp(int listenFd, bool nonBlocking);

// Waits up to timeoutMs for fd to become readable (a pending connection on a
// listener); 1 ready, 0 time-out, -1 failure.
int WaitReadable(int fd, int timeoutMs);

// Shuts down both ways and closes; ignores -1.
void CloseTcp(int fd);

}  // namespace platform
