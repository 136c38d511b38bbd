// The simulator's TCP side over loopback, driven with plain sockets.
#include <gtest/gtest.h>

#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "FrameRead.h"
#include "RelayTestNet.h"
#include "cardsim/Codec.h"
#include "cardsim/TcpServer.h"

using namespace cardsim;
using namespace std::chrono_literals;

namespace {

void sendBytes(int fd, const Bytes& b) {
    ASSERT_EQ(send(fd, b.data(), b.size(), MSG_NOSIGNAL), static_cast<ssize_t>(b.size()));
}

// The answer wait of these tests is 5 s.
Bytes readAnswer(int fd, std::vector<size_t>* pieces = nullptr, int waitMs = 5000) {
    return ReadFrame(fd, waitMs, pieces);
}

bool peerClosed(int fd) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) return false;
    uint8_t b;
    return recv(fd, &b, 1, 0) == 0;
}

RequestFields g6Fields(uint16_t serial) {
    RequestFields f;
    f.typeWord = 0x0062;
    f.serial = serial;
    return f;
}

TEST(SimTcp, IdentifiesAndAnswersOverLoopback) {
    CardSim sim(Identity::gen6(0x0062, "G6CARD0123456789"));
    TcpServer server(sim);
    ASSERT_TRUE(server.start()) << server.error();
    ASSERT_NE(server.port(), 0);
    int fd = relaytest::Connect(server.port());
    ASSERT_GE(fd, 0);

    const Bytes search = fromHex("A5*8 FE FF 00 80 00 00 FE 01 02 00 04 00 23 B8 E3 A2 00 00 00 5A");
    sendBytes(fd, search);
    Bytes answer = readAnswer(fd);
    EXPECT_EQ(answer, sim.searchAnswerFrame(2));
    Bytes body = unescapeFrame(answer);
    ASSERT_GT(body.size(), 28u + 9 + 47);
    EXPECT_EQ(body[4], 7);
    EXPECT_EQ(std::string(body.begin() + 37 + 31, body.begin() + 37 + 47), "G6CARD0123456789");

    // a request written in two pieces is put together again
    Bytes cmd = encodeRequest(7, g6Fields(4), 0xA2, 0x05, {1});
    sendBytes(fd, Bytes(cmd.begin(), cmd.begin() + 7));
    std::this_thread::sleep_for(50ms);
    sendBytes(fd, Bytes(cmd.begin() + 7, cmd.end()));
    Bytes ack = unescapeFrame(readAnswer(fd));
    ASSERT_GE(ack.size(), 37u);
    EXPECT_EQ(ack[29], 0xA0);
    EXPECT_EQ(get16(ack, 10), 4);

    ASSERT_TRUE(sim.waitForRequests(2, 5s));
    auto reqs = sim.requests();
    EXPECT_EQ(reqs[0].wire, search);
    EXPECT_EQ(reqs[1].wire, cmd);
    EXPECT_EQ(reqs[1].code, 0x05);
    EXPECT_EQ(hex(reqs[1].data), "01");
    close(fd);
}

TEST(SimTcp, FaultsOnTheWire) {
    CardSim sim(Identity::gen6());
    TcpServer server(sim);
    ASSERT_TRUE(server.start());
    const Bytes req = encodeRequest(7, g6Fields(4), 0xA2, 0x0A, {});
    const Bytes good = CardSim(Identity::gen6()).handle(req);

    {   // split answer: two pieces on the wire
        int fd = relaytest::Connect(server.port());
        sim.injectFault(Match::command(0xA2, 0x0A), Fault::split(12, 200ms));
        sendBytes(fd, req);
        std::vector<size_t> pieces;
        EXPECT_EQ(readAnswer(fd, &pieces), good);
        ASSERT_GE(pieces.size(), 2u);
        EXPECT_EQ(pieces[0], 12u);
        close(fd);
    }
    {   // extra bytes after the frame
        int fd = relaytest::Connect(server.port());
        sim.injectFault(Match::any(), Fault::extraBytes(fromHex("11 22")));
        sendBytes(fd, req);
        Bytes got = readAnswer(fd, nullptr, 500);
        Bytes expect = good;
        expect.insert(expect.end(), {0x11, 0x22});
        EXPECT_EQ(got, expect);
        close(fd);
    }
    {   // close instead of answering
        int fd = relaytest::Connect(server.port());
        sim.injectFault(Match::any(), Fault::close());
        sendBytes(fd, req);
        EXPECT_TRUE(peerClosed(fd));
        close(fd);
    }
    {   // answer, then close
        int fd = relaytest::Connect(server.port());
        sim.injectFault(Match::any(), Fault::closeAfterAnswer());
        sendBytes(fd, req);
        EXPECT_EQ(readAnswer(fd), good);
        EXPECT_TRUE(peerClosed(fd));
        close(fd);
    }
    {   // leading bytes (a heartbeat before the answer), apart and in one write
        int fd = relaytest::Connect(server.port());
        Bytes hb = sim.heartbeatFrame();
        sim.injectFault(Match::any(), Fault::before(hb, 100ms));
        sendBytes(fd, req);
        Bytes first = readAnswer(fd);
        EXPECT_EQ(first, hb);
        EXPECT_EQ(readAnswer(fd), good);
        sim.injectFault(Match::any(), Fault::before(hb));
        sendBytes(fd, req);
        Bytes both = hb;
        both.insert(both.end(), good.begin(), good.end());
        Bytes got = readAnswer(fd);
        if (got == hb) {  // the two frames may still reach us in two reads
            Bytes rest = readAnswer(fd);
            got.insert(got.end(), rest.begin(), rest.end());
        }
        EXPECT_EQ(got, both);
        close(fd);
    }
}

TEST(SimTcp, RawBytesAreTakenAfterAPause) {
    CardSim sim(Identity::gen6());
    sim.onInvalid([](const Request& r, CardState&) { return Answer::raw(r.wire); });
    TcpServer::Options o;
    o.rawFlush = 100ms;
    TcpServer server(sim, o);
    ASSERT_TRUE(server.start());
    int fd = relaytest::Connect(server.port());
    sendBytes(fd, fromHex("01 02 03"));
    ASSERT_TRUE(sim.waitForRequests(1, 5s));
    EXPECT_EQ(hex(sim.requests()[0].wire), "01 02 03");
    EXPECT_FALSE(sim.requests()[0].valid());
    std::vector<size_t> pieces;
    EXPECT_EQ(hex(readAnswer(fd, &pieces, 1000)), "01 02 03");
    close(fd);
}

TEST(SimTcp, DelayedAcceptAndManyClients) {
    CardSim sim(Identity::gen5());
    TcpServer server(sim);
    ASSERT_TRUE(server.start());
    server.delayAccepts(300ms);
    int fd = relaytest::Connect(server.port());  // the kernel completes the handshake
    ASSERT_GE(fd, 0);
    EXPECT_EQ(server.accepted(), 0u);
    sendBytes(fd, encodeSearchRequest(2));
    EXPECT_FALSE(readAnswer(fd).empty());
    EXPECT_EQ(server.accepted(), 1u);
    close(fd);

    std::vector<std::thread> clients;
    std::atomic<int> ok{0};
    for (int i = 0; i < 8; ++i) {
        clients.emplace_back([&, i] {
            int c = relaytest::Connect(server.port());
            for (int k = 0; k < 20; ++k) {
                RequestFields f;
                f.typeWord = 0x0051;
                f.serial = static_cast<uint16_t>(2 + 2 * k);
                Bytes req = encodeRequest(5, f, 0xA2, 0x12, {static_cast<uint8_t>(i), 0});
                if (send(c, req.data(), req.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(req.size())) break;
                Bytes a = unescapeFrame(readAnswer(c));
                if (a.size() >= 36 && a[28] == 0xA0 && get16(a, 10) == f.serial) ++ok;
            }
            close(c);
        });
    }
    for (auto& t : clients) t.join();
    EXPECT_EQ(ok.load(), 8 * 20);
    EXPECT_EQ(sim.requests().size(), 1u + 8 * 20);
}

TEST(SimTcp, StopEndsOpenConnections) {
    CardSim sim(Identity::gen6());
    TcpServer server(sim);
    ASSERT_TRUE(server.start());
    int fd = relaytest::Connect(server.port());
    sendBytes(fd, encodeSearchRequest(2));
    readAnswer(fd);
    server.stop();
    EXPECT_TRUE(peerClosed(fd));
    close(fd);
    EXPECT_LT(relaytest::Connect(server.port()), 0);

    ASSERT_TRUE(server.start());  // and serves again after a restart
    fd = relaytest::Connect(server.port());
    sendBytes(fd, encodeSearchRequest(2));
    EXPECT_FALSE(readAnswer(fd).empty());
    close(fd);
}

}  // namespace
