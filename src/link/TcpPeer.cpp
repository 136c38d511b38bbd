#include "link/TcpPeer.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "core/SdkGlobals.h"
#include "link/SearchExchange.h"
#include "platform/Clock.h"
#include "platform/Poll.h"
#include "platform/TcpClientSocket.h"

namespace {

constexpr int kConnectWaitMs = 4000;
constexpr unsigned kConnectedPauseMs = 5;
constexpr int kSendWaitMs = 3000;
constexpr unsigned kClosePauseMs = 10;
constexpr int kMaxRoom = 32767;
constexpr uint8_t kFrameEnd = 0x5A;

// What the other side's exception set showed: a failed connect, a reset line
// (both only as errors on Linux) or urgent data.
constexpr short kExceptional = POLLERR | POLLHUP | POLLNVAL | POLLPRI;

}  // namespace

TcpPeer::~TcpPeer() { Close(); }

void TcpPeer::Close() {
    if (m_socket < 0) return;
    platform::TcpShutdownClose(m_socket);
    platform::SleepMs(kClosePauseMs);
    m_socket = -1;
}

int TcpPeer::init(const char* ip, uint16_t port) {
    g_lastTcpPort = port;
    const int rc = ConnectSocket(ip, port);
    if (rc != 0) return rc;
    return ExchangeSearch(*this);
}

int TcpPeer::ConnectSocket(const char* ip, uint16_t port) {
    Close();  // a second connect on one object must not leak the first socket
    if (ip == nullptr) return -1;
    m_socket = platform::TcpSocketOpen();
    if (m_socket < 0) return -1;
    if (!platform::TcpBindAny(m_socket)) {
        Close();
        return -1;
    }

    uint32_t address = 0;
    bool failed = !platform::ParseIPv4(ip, address) || !platform::SetNonBlocking(m_socket, true);
    if (!failed) {
        switch (platform::TcpConnectStart(m_socket, address, port)) {
        case platform::ConnectStart::Connected:
            break;
        case platform::ConnectStart::Failed:
            failed = true;
            break;
        case platform::ConnectStart::InProgress: {
            short revents = 0;
            const int w = platform::WaitFd(m_socket, POLLOUT | POLLPRI, kConnectWaitMs, revents);
            // Linux shows a failed connect as writable with an error pending.
            // A wait that timed out or failed counts as made.
            if (w > 0 && ((revents & kExceptional) != 0 || platform::SocketError(m_socket) != 0)) {
                failed = true;
            }
            break;
        }
        }
    }
    if (failed) {
        std::printf("TCP connect to select to FD_ISSET failed! ip=%s \n", ip);
        Close();
        return -1;
    }
    platform::SetNonBlocking(m_socket, false);
    platform::SleepMs(kConnectedPauseMs);
    return 0;
}

int TcpPeer::Send(const uint8_t* bytes, int len) {
    if (m_socket < 0) return -1;
    platform::Deadline deadline(kSendWaitMs);
    short revents = 0;
    if (platform::WaitFd(m_socket, POLLOUT | POLLPRI, deadline.remainingMs(), revents) <= 0) return -1;
    if ((revents & kExceptional) != 0 || len <= 0 || bytes == nullptr) {
        Close();
        return -1;
    }
    // A short send is no success: the rest goes out within the same wait.
    size_t done = 0;
    const size_t total = static_cast<size_t>(len);
    while (done < total) {
        const ssize_t n = platform::SendSome(m_socket, bytes + done, total - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (platform::WaitFd(m_socket, POLLOUT | POLLPRI, deadline.remainingMs(), revents) <= 0) {
                return -1;
            }
            if ((revents & kExceptional) != 0) {
                Close();
                return -1;
            }
            continue;
        }
        Close();
        return -1;
    }
    return 0;
}

int TcpPeer::Recv(uint8_t* buf, int& len, int tries) {
    if (m_socket < 0 || buf == nullptr || len <= 0) return -1;
    const size_t room = static_cast<size_t>(std::min(len, kMaxRoom));
    platform::Deadline deadline(static_cast<int64_t>(std::max(tries, 0)) * 1000);
    // Segments are gathered until one ends the frame, the room is full or the wait ends.
    size_t got = 0;
    for (;;) {
        short revents = 0;
        if (platform::WaitFd(m_socket, POLLIN | POLLPRI, deadline.remainingMs(), revents) <= 0) return -1;
        if ((revents & POLLPRI) != 0) {
            Close();
            return -1;
        }
        const ssize_t n = platform::RecvSome(m_socket, buf + got, room - got);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (n <= 0) return -1;
        got += static_cast<size_t>(n);
        len = static_cast<int>(got);
        if (buf[got - 1] == kFrameEnd) return 0;
        if (got == room) return -1;
    }
}
