// The broadcast transport on a private network: what it sends, which replies it takes.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "PrivateNetwork.h"
#include "cardsim/DatagramService.h"
#include "link/BroadcastPeer.h"

namespace {

class Datagram {
public:
    // A socket of a simulated host, bound to (address, port).
    Datagram(const char* address, uint16_t port) {
        std::string error;
        m_fd = cardsim::openDatagramSocket(address, port, error);
    }
    ~Datagram() {
        if (m_fd >= 0) close(m_fd);
    }
    bool bound() const { return m_fd >= 0; }

    void SendTo(const std::string& bytes, const char* address, uint16_t port) const {
        ASSERT_TRUE(cardsim::sendDatagram(m_fd, cardsim::bytesOf(bytes), address, port));
    }

    // Next datagram within 2 s (empty when none) and its sender.
    std::string Receive(std::string* from = nullptr) const {
        timeval tv{2, 0};
        setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        char buf[2048];
        sockaddr_in sa{};
        socklen_t len = sizeof sa;
        ssize_t n = recvfrom(m_fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&sa), &len);
        if (n < 0) return "";
        if (from != nullptr) {
            char text[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &sa.sin_addr, text, sizeof text);
            *from = text;
        }
        return std::string(buf, static_cast<size_t>(n));
    }

private:
    int m_fd = -1;
};

class BroadcastPeerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(privnet::Enter(), ""); }
};

void WaitQueued() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }

TEST_F(BroadcastPeerTest, SendGoesFromTheAdapterToTheBroadcastAddress) {
    Datagram card("0.0.0.0", 5007);
    ASSERT_TRUE(card.bound());
    KW_Broadcast peer;
    ASSERT_EQ(peer.Open("255.255.255.255", 5007, 5009), 0);
    ASSERT_EQ(peer.Send(reinterpret_cast<const uint8_t*>("hello"), 5), 0);
    std::string from;
    EXPECT_EQ(card.Receive(&from), "hello");
    EXPECT_EQ(from, privnet::kLibraryAddress);
}

TEST_F(BroadcastPeerTest, ReceiveTakesOrRefusesRepliesByContent) {
    struct Case {
        const char* name;
        std::string reply;  // empty: nothing is sent
        bool broadcast;
        int result;
        int length;  // expected length on return; -1: unchanged
    } cases[] = {
        {"nothing", "", false, 0, -1},
        {"two-byte OK", "OK", false, 0, 2},
        {"ten bytes without OK", "0123456789", false, -1, -1},
        {"fourteen bytes with ok", "+ok 0123456789", false, 0, 14},
        {"fifteen bytes without OK", "012345678901234", false, 0, 15},
        {"reply broadcast back", "+OK broadcast reply", true, 0, 19},
    };
    Datagram card(privnet::kCardAddress, 5007);
    ASSERT_TRUE(card.bound());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KW_Broadcast peer;
        ASSERT_EQ(peer.Open("255.255.255.255", 5007, 5009), 0);
        if (!c.reply.empty()) {
            card.SendTo(c.reply, c.broadcast ? "255.255.255.255" : privnet::kLibraryAddress, 5009);
            WaitQueued();
        }
        std::vector<uint8_t> buf(256, 0);
        int len = static_cast<int>(buf.size());
        EXPECT_EQ(peer.Recv(buf.data(), len, 1), c.result);
        if (c.length < 0) {
            EXPECT_EQ(len, 256);
            EXPECT_EQ(peer.senderAddress(), "");
        } else {
            EXPECT_EQ(len, c.length);
            EXPECT_EQ(std::string(buf.begin(), buf.begin() + len), c.reply);
            EXPECT_EQ(peer.senderAddress(), privnet::kCardAddress);
        }
    }
}

TEST_F(BroadcastPeerTest, StaleRepliesAreDroppedBeforeTheNextSend) {
    Datagram card(privnet::kCardAddress, 5007);
    KW_Broadcast peer;
    ASSERT_EQ(peer.Open("255.255.255.255", 5007, 5009), 0);
    card.SendTo("late OK to an earlier command", privnet::kLibraryAddress, 5009);
    card.SendTo("late OK, broadcast", "255.255.255.255", 5009);
    WaitQueued();
    ASSERT_EQ(peer.Send(reinterpret_cast<const uint8_t*>("next"), 4), 0);
    std::vector<uint8_t> buf(256, 0);
    int len = 256;
    EXPECT_EQ(peer.Recv(buf.data(), len, 1), 0);
    EXPECT_EQ(len, 256);
    EXPECT_EQ(peer.senderAddress(), "");
}

TEST_F(BroadcastPeerTest, AtCommandNeedsOkInTheAnswer) {
    // A bound socket hears no broadcast, so the module listens on 0.0.0.0 and answers
    // from its own address.
    Datagram moduleIn("0.0.0.0", 13769);
    Datagram module(privnet::kModuleAddress, 13769);
    ASSERT_TRUE(moduleIn.bound());
    ASSERT_TRUE(module.bound());
    KW_Broadcast peer;
    ASSERT_EQ(peer.Open("255.255.255.255", 13769, 14769), 0);

    // Stale "OK" before the command, then silence: no success.
    module.SendTo("OK", privnet::kLibraryAddress, 14769);
    WaitQueued();
    EXPECT_EQ(peer.cmd_AT("AT+WMODE=2", 10), -1);
    EXPECT_EQ(moduleIn.Receive(), "AT+WMODE=2");

    std::thread answer([&] {
        EXPECT_EQ(moduleIn.Receive(), "AT+INQUIRY");
        module.SendTo("ERROR: no such command", privnet::kLibraryAddress, 14769);
    });
    EXPECT_EQ(peer.cmd_AT("AT+INQUIRY", 10), -1);
    answer.join();

    std::thread ok([&] {
        EXPECT_EQ(moduleIn.Receive(), "AT");
        module.SendTo("+ok", "255.255.255.255", 14769);
    });
    EXPECT_EQ(peer.cmd_AT("AT", 2), 0);
    ok.join();
    EXPECT_EQ(peer.senderAddress(), privnet::kModuleAddress);
}

}  // namespace
