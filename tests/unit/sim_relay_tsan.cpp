// The simulator's relay mode: the test plays the relay with plain sockets.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "RelayTestNet.h"
#include "cardsim/Codec.h"
#include "cardsim/RelayClient.h"

using namespace cardsim;
using namespace std::chrono_literals;

namespace {

class FakeRelay {
public:
    FakeRelay() {
        int port = 0;
        lfd_ = relaytest::ListenLoopback(port, 4);
        port_ = static_cast<uint16_t>(port);
    }
    ~FakeRelay() {
        if (card_ >= 0) close(card_);
        close(lfd_);
    }
    uint16_t port() const { return port_; }
    bool acceptCard() {
        pollfd p{lfd_, POLLIN, 0};
        if (poll(&p, 1, 5000) <= 0) return false;
        card_ = accept4(lfd_, nullptr, nullptr, SOCK_CLOEXEC);
        return card_ >= 0;
    }
    void send(const Bytes& b) {
        ASSERT_EQ(::send(card_, b.data(), b.size(), MSG_NOSIGNAL), static_cast<ssize_t>(b.size()));
    }
    // Reads until n bytes arrived or the wait ends.
    Bytes read(size_t n, int waitMs = 5000) { return relaytest::ReadFor(card_, n, waitMs); }
    Bytes readFrame(int waitMs = 5000) {
        Bytes out;
        while (out.empty() || out.back() != 0x5A) {
            Bytes b = read(1, waitMs);
            if (b.empty()) break;
            out.push_back(b[0]);
        }
        return out;
    }
    void closeCard() {
        close(card_);
        card_ = -1;
    }

private:
    int lfd_ = -1;
    int card_ = -1;
    uint16_t port_ = 0;
};

RelayClient::Options to(const FakeRelay& r) {
    RelayClient::Options o;
    o.port = r.port();
    return o;
}

TEST(SimRelay, Generation6CardIdentifiesWithItsSearchAnswer) {
    FakeRelay relay;
    CardSim sim(Identity::gen6(0x0062, "G6CARD0123456789"));
    RelayClient card(sim, to(relay));
    ASSERT_TRUE(card.start()) << card.error();
    ASSERT_TRUE(relay.acceptCard());
    relay.send(encodeSearchRequest(2));
    Bytes answer = relay.readFrame();
    EXPECT_EQ(answer, sim.searchAnswerFrame(2));
    Bytes body = unescapeFrame(answer);
    ASSERT_EQ(body.size(), 28u + 9 + 52);
    EXPECT_EQ(body[37 + 30], 1);
    EXPECT_EQ(std::string(body.begin() + 37 + 31, body.begin() + 37 + 47), "G6CARD0123456789");
    EXPECT_TRUE(card.waitIdentified(5s));
}

TEST(SimRelay, Generation5CardAnswersTheNetworkRequest) {
    FakeRelay relay;
    CardSim sim(Identity::gen5(0x0051, "G5CARD000001"));
    RelayClient card(sim, to(relay));
    ASSERT_TRUE(card.start());
    ASSERT_TRUE(relay.acceptCard());
    relay.send(encodeSearchRequest(2));
    Bytes first = unescapeFrame(relay.readFrame());
    ASSERT_GE(first.size(), 27u + 9 + 2);
    EXPECT_EQ(get16(first, 36), 0x0051);
    EXPECT_FALSE(card.identified());
    // A4/02 written out by hand: generation 5, type 0x0051, serial 4
    relay.send(fromHex("A5*8 FE FF 00 80 05 00 51 00 00 00 04 00 00 84 96 00 00 00 00 00 00 00 "
                       "05 00 BF 30 49 01 A4 02 00 00 5A"));
    Bytes net = unescapeFrame(relay.readFrame());
    ASSERT_EQ(net.size(), 27u + 9 + 40);
    EXPECT_EQ(net[28], 0xA4);
    EXPECT_EQ(net[29], 0x82);
    EXPECT_EQ(std::string(net.begin() + 36 + 28, net.end()), "G5CARD000001");
    EXPECT_TRUE(card.waitIdentified(5s));
    ASSERT_TRUE(sim.waitForRequests(2, 5s));
    EXPECT_TRUE(sim.requests()[1].valid()) << sim.requests()[1].error;
}

TEST(SimRelay, TelAnnouncement) {
    for (bool onConnect : {false, true}) {
        SCOPED_TRACE(onConnect);
        FakeRelay relay;
        CardSim sim(Identity::gen6());
        RelayClient::Options o = to(relay);
        o.telId = "ABC";
        o.telOnConnect = onConnect;
        RelayClient card(sim, o);
        ASSERT_TRUE(card.start());
        ASSERT_TRUE(relay.acceptCard());
        if (!onConnect) relay.send(encodeSearchRequest(2));
        EXPECT_EQ(hex(relay.read(14)), "74 65 6C 41 42 43 00 00 00 00 00 00 00 00");
        EXPECT_TRUE(card.waitIdentified(5s));
    }
}

TEST(SimRelay, HeartbeatsOnASchedule) {
    FakeRelay relay;
    CardSim sim(Identity::gen6());
    RelayClient::Options o = to(relay);
    o.heartbeatEvery = 50ms;
    RelayClient card(sim, o);
    ASSERT_TRUE(card.start());
    ASSERT_TRUE(relay.acceptCard());
    for (int i = 0; i < 3; ++i) {
        Bytes body = unescapeFrame(relay.readFrame());
        ASSERT_EQ(body.size(), 28u + 9);
        EXPECT_EQ(body[4], 7);
        EXPECT_EQ(body[29], 0xA4);
        EXPECT_EQ(body[30], 0x82);
    }
    // The count is taken after the write, so it may trail the third frame a little.
    for (int i = 0; i < 200 && card.heartbeatsSent() < 3u; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_GE(card.heartbeatsSent(), 3u);
}

TEST(SimRelay, AnswersOrEchoesClientTraffic) {
    {   // answers frames a client sends through the relay
        FakeRelay relay;
        CardSim sim(Identity::gen6());
        RelayClient card(sim, to(relay));
        ASSERT_TRUE(card.start());
        ASSERT_TRUE(relay.acceptCard());
        relay.send(encodeSearchRequest(2));
        relay.readFrame();
        RequestFields f;
        f.typeWord = 0x0062;
        f.serial = 6;
        relay.send(encodeRequest(7, f, 0xA2, 0x0A, {}));
        Bytes body = unescapeFrame(relay.readFrame());
        ASSERT_EQ(body.size(), 28u + 9 + 8);
        EXPECT_EQ(body[30], 0x8A);
        // the card's own bytes go out unasked
        EXPECT_TRUE(card.send(fromHex("01 02 5A")));
        EXPECT_EQ(hex(relay.read(3)), "01 02 5A");
    }
    {   // echo: raw bytes come back unchanged once identified
        FakeRelay relay;
        CardSim sim(Identity::gen6());
        RelayClient::Options o = to(relay);
        o.echo = true;
        RelayClient card(sim, o);
        ASSERT_TRUE(card.start());
        ASSERT_TRUE(relay.acceptCard());
        relay.send(encodeSearchRequest(2));
        relay.readFrame();
        ASSERT_TRUE(card.waitIdentified(5s));
        Bytes blob(3000);
        for (size_t i = 0; i < blob.size(); ++i) blob[i] = static_cast<uint8_t>(i * 7);
        relay.send(blob);
        EXPECT_EQ(relay.read(blob.size()), blob);
    }
}

TEST(SimRelay, SeesTheRelayGo) {
    FakeRelay relay;
    CardSim sim(Identity::gen6());
    RelayClient card(sim, to(relay));
    ASSERT_TRUE(card.start());
    ASSERT_TRUE(relay.acceptCard());
    relay.closeCard();
    EXPECT_TRUE(card.waitClosed(5s));
    EXPECT_FALSE(card.send(fromHex("01")));

    RelayClient::Options nowhere;
    nowhere.port = relay.port();
    FakeRelay* gone = new FakeRelay();
    nowhere.port = gone->port();
    delete gone;
    RelayClient refused(sim, nowhere);
    EXPECT_FALSE(refused.start());
    EXPECT_FALSE(refused.error().empty());
}

}  // namespace
