// Transports on several host threads at once: each call owns its object, and
// the process-wide values they write are shared without a lock of ours.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "cardsim/CardSim.h"
#include "cardsim/PtyEndpoint.h"
#include "cardsim/TcpServer.h"
#include "link/SerialPortPeer.h"
#include "link/TcpPeer.h"

TEST(TransportThreads, ExchangesOnSeveralThreads) {
    cardsim::CardSim tcpCard(cardsim::Identity::gen6());
    cardsim::TcpServer server(tcpCard);
    ASSERT_TRUE(server.start());
    cardsim::CardSim serialCards[2] = {cardsim::CardSim(cardsim::Identity::gen5()),
                                       cardsim::CardSim(cardsim::Identity::gen6())};
    cardsim::PtyEndpoint ptys[2] = {cardsim::PtyEndpoint(serialCards[0]), cardsim::PtyEndpoint(serialCards[1])};
    for (auto& p : ptys) ASSERT_TRUE(p.start());

    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 10; ++i) {
                KW_Client peer;
                uint8_t out[64];
                int16_t capacity = sizeof out;
                if (peer.init("127.0.0.1", server.port()) != 0 ||
                    peer.exec_cmd(0xA2, 0x0F, nullptr, 0, out, capacity) != 0) {
                    ++failures;
                }
            }
        });
    }
    for (auto& p : ptys) {
        threads.emplace_back([&p, &failures] {
            for (int i = 0; i < 3; ++i) {
                KW_serialPort port;
                uint8_t out[64];
                int16_t capacity = sizeof out;
                if (port.init(p.slavePath().c_str(), 2) != 0 ||
                    port.exec_cmd(0xA2, 0x0F, nullptr, 0, out, capacity) != 0) {
                    ++failures;
                }
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(tcpCard.requests().size(), 80u);
}
