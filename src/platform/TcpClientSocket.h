#pragma once
// IPv4 TCP client socket calls: create, bind, non-blocking connect, sends and
// receives that never raise SIGPIPE, and the orderly close.
#include <cstddef>
#include <cstdint>
#include <sys/types.h>

namespace platform {

// A stream socket with close-on-exec; -1 on failure.
int TcpSocketOpen();
// Binds to 0.0.0.0, port 0.
bool TcpBindAny(int fd);
bool SetNonBlocking(int fd, bool nonBlocking);
// Dotted IPv4 text as inet_addr takes it (also the short forms); false when invalid.
bool ParseIPv4(const char* text, uint32_t& addressNetOrder);

enum class ConnectStart { Connected, InProgress, Failed };
ConnectStart TcpConnectStart(int fd, uint32_t addressNetOrder, uint16_t port);
// The pending error of the socket (SO_ERROR); 0 when none.
int SocketError(int fd);

// One non-blocking send without SIGPIPE; the result of send(2).
ssize_t SendSome(int fd, const uint8_t* bytes, size_t len);
// One non-blocking receive; the result of recv(2).
ssize_t RecvSome(int fd, uint8_t* buf, size_t room);

// Shuts both directions down and closes.
void TcpShutdownClose(int fd);

}  // namespace platform
