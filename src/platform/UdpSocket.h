#pragma once
// Thin helpers over BSD datagram sockets; every call reports errno as a positive code.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace udp {

// New IPv4 datagram socket (close-on-exec) in fd; 0 or errno.
int Create(int& fd);
// SO_BROADCAST / SO_REUSEADDR with int values; 0 or errno.
int SetBroadcast(int fd, bool on);
int SetReuseAddress(int fd, bool on);
// Binds to (dotted address, port); 0 or errno (also for an address that does not parse).
int Bind(int fd, const char* address, uint16_t port);
// One datagram to (dotted address, port); bytes sent or -1.
long SendTo(int fd, const uint8_t* bytes, size_t len, const char* address, uint16_t port);
// Reads and drops every datagram already queued on fd.
void Drain(int fd);
// Waits up to timeoutMs for any of fds to become readable; fills ready (same order as fds).
// Returns the number of readable sockets, 0 on time-out, -1 on error.
int WaitReadable(const std::vector<int>& fds, int timeoutMs, std::vector<bool>& ready);
// One datagram of at most cap bytes without blocking: its length (possibly 0), -2 when
// nothing is queued, -1 on error. sender gets the dotted address.
long ReceiveFrom(int fd, uint8_t* buf, size_t cap, std::string& sender);
void Close(int fd);

}  // namespace udp
