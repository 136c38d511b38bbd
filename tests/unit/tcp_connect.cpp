// Connect outcomes of the TCP transport on loopback: refused, bad address text,
// and a connect that stays pending (counted as made, then the send wait ends).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <string>

#include "link/TcpPeer.h"
#include "platform/TcpClientSocket.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

int LoopbackListener(int backlog, uint16_t& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, backlog) != 0) {
        ADD_FAILURE() << "listener";
        return -1;
    }
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

// The card takes the connection and closes it with a reset; false when no
// connection came.
bool AcceptAndReset(int listener) {
    const int card = accept(listener, nullptr, nullptr);
    if (card < 0) return false;
    linger hard{1, 0};
    setsockopt(card, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    close(card);
    usleep(50 * 1000);
    return true;
}

}  // namespace

TEST(TcpConnect, RefusedPortFailsAtOnceWithTheLine) {
    uint16_t port = 0;
    const int l = LoopbackListener(1, port);
    close(l);  // nothing listens there now

    KW_Client peer;
    testing::internal::CaptureStdout();
    const auto t0 = Clock::now();
    EXPECT_EQ(peer.init("127.0.0.1", port), -1);
    EXPECT_LT(SecondsSince(t0), 3.0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "TCP connect to select to FD_ISSET failed! ip=127.0.0.1 \n");
    // The object is closed: a send fails without a socket.
    const uint8_t b = 0;
    EXPECT_EQ(peer.Send(&b, 1), -1);
}

TEST(TcpConnect, AddressTextThatIsNoAddress) {
    for (const char* text : {"300.1.2.3", "card", ""}) {
        KW_Client peer;
        testing::internal::CaptureStdout();
        EXPECT_EQ(peer.ConnectSocket(text, 5005), -1) << text;
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  std::string("TCP connect to select to FD_ISSET failed! ip=") + text + " \n");
    }
    KW_Client peer;
    EXPECT_EQ(peer.ConnectSocket(nullptr, 5005), -1);
}

TEST(TcpConnect, PendingConnectCountsAsMadeThenTheSendWaitEnds) {
    // A backlog of 0 holds one connection; the kernel drops the next one's SYNs,
    // so that connect stays pending for as long as the queue is full.
    uint16_t port = 0;
    const int l = LoopbackListener(0, port);
    const int filler = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    ASSERT_EQ(connect(filler, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);

    KW_Client peer;
    testing::internal::CaptureStdout();
    const auto t0 = Clock::now();
    EXPECT_EQ(peer.ConnectSocket("127.0.0.1", port), 0);
    const double connectSeconds = SecondsSince(t0);
    const uint8_t frame[] = {0xA5, 0x5A};
    EXPECT_EQ(peer.Send(frame, sizeof frame), -1);
    const double totalSeconds = SecondsSince(t0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_GE(connectSeconds, 3.9);
    EXPECT_LT(connectSeconds, 6.0);
    EXPECT_GE(totalSeconds, 6.9);
    EXPECT_LT(totalSeconds, 10.0);
    close(filler);
    close(l);
}

TEST(TcpConnect, SendsToAResetConnectionRaiseNoSignal) {
    std::signal(SIGPIPE, SIG_DFL);
    uint16_t port = 0;
    const int l = LoopbackListener(1, port);
    KW_Client peer;
    ASSERT_EQ(peer.ConnectSocket("127.0.0.1", port), 0);
    ASSERT_TRUE(AcceptAndReset(l));
    const uint8_t frame[] = {0xA5, 0x5A};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(peer.Send(frame, sizeof frame), -1) << i;
    }
    close(l);
}

TEST(TcpClientSocket, SendToAResetPeerFailsWithoutSigpipe) {
    std::signal(SIGPIPE, SIG_DFL);
    uint16_t port = 0;
    const int l = LoopbackListener(1, port);
    const int fd = platform::TcpSocketOpen();
    uint32_t address = 0;
    ASSERT_TRUE(platform::ParseIPv4("127.0.0.1", address));
    ASSERT_EQ(platform::TcpConnectStart(fd, address, port), platform::ConnectStart::Connected);
    ASSERT_TRUE(AcceptAndReset(l));
    const uint8_t b[4] = {};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(platform::SendSome(fd, b, sizeof b), -1) << i;
    }
    platform::TcpShutdownClose(fd);
    close(l);
}
