// Frame states on several threads at once: per-call buffers only, and the
// process-wide settings shared without a data race.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "HexBytes.h"
#include "link/LedKWPacket.h"
#include "link/SdkLifetime.h"

namespace {
TEST(LinkThreads, ConcurrentFramesStayIntact) {
    const auto request = HexBytes(
        "A5*8 FE FF 00 80 05 00 51 00 00 00 02 00 00 84 96 00 00 00 00 00 00 00 05 00 4F B8 37"
        " 01 A2 01 00 00 5A");
    const auto answer = HexBytes(
        "A5*8 00 80 FE FF 05 11 51 00 00 00 00 00 00 84 96 00 00 00 00 00 00 00 0D 00 3A E6 07"
        " 01 A2 80 00 00 00 00 04 00 51 00 5B 02 A6 02 5A");
    std::atomic<int> bad{0};
    std::atomic<bool> stop{false};
    std::thread setter([&] {
        for (int i = 1; !stop.load(); ++i) {
            SdkSetPacketLen(i % 2000 + 1);
        }
    });
    std::vector<std::thread> workers;
    for (int t = 0; t < 6; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < 300; ++i) {
                LedKWPacket p;
                p.m_DeviceType = 0x0051;
                std::vector<uint8_t> out(64);
                size_t len = 0;
                p.Pack(0xA2, 0x01, nullptr, 0, out.data(), out.size(), len);
                out.resize(len);
                uint8_t data[8] = {};
                int16_t cap = sizeof data;
                const int rc = p.Unpack(answer.data(), answer.size(), 0xA2, 0x00, data, cap);
                if (out != request || rc != 0 || cap != 4 || data[2] != 0x5A) ++bad;
            }
        });
    }
    for (auto& w : workers) w.join();
    stop = true;
    setter.join();
    EXPECT_EQ(bad.load(), 0);
}
}  // namespace
