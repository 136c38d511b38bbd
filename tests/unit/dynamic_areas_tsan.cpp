// Dynamic areas from several threads: adds render under the SDK lock while a
// delete runs beside them, and the dual-pixel setting reaches the screen settings.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "LoopbackCard.h"
#include "text/ScreenSettings.h"
#include "zm_sdk_dual_server.h"

namespace {

const char kFont[] = "DejaVuSans.TTF";

void CopyFont() {
    std::ifstream src("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    std::ofstream(kFont, std::ios::binary) << src.rdbuf();
}

int AddText(int port, uint8_t id, const char* text) {
    TextStyle st;
    std::memset(&st, 0, sizeof st);
    st.fontSize = 10;
    st.color = 1;
    const DynamicFrameG5 frame = {0, {0, 0, 0, 0, 0, 0}};
    return zmDual_dynamicArea_AddAreaWithTxt_5G(kLoopback, port, 2, id, 0, 5, 1, 0, nullptr, 0, 0, 0, 48, 16, frame, 4,
                                                0, 0, 0, 0, st, kFont, text);
}

}  // namespace

TEST(DynamicAreasThreads, TwoAddsAndADeleteAtOnce) {
    CopyFont();
    LoopbackCard card(cardsim::Identity::forType(0x0051));
    ASSERT_TRUE(card.started);
    int results[3][3] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 3; ++i) results[t][i] = AddText(card.port(), static_cast<uint8_t>(t + 1), "threads");
        });
    }
    threads.emplace_back([&] {
        for (int i = 0; i < 3; ++i) results[2][i] = zmDual_dynamicArea_DelArea_5G(kLoopback, card.port(), 0xFF);
    });
    for (auto& th : threads) th.join();
    for (auto& row : results)
        for (int rc : row) EXPECT_EQ(rc, 0);
    EXPECT_EQ(card.commands(0xA7, 0x00).size(), 6u);
    EXPECT_EQ(card.commands(0xA7, 0x01).size(), 3u);
}

TEST(DynamicAreasThreads, DualPixelReachesTheScreenSettings) {
    CopyFont();
    LoopbackCard card(cardsim::Identity::forType(0x0051));
    ASSERT_TRUE(card.started);
    EXPECT_EQ(zmDual_dynamicArea_SetDualPixel(0), 0);
    EXPECT_EQ(AddText(card.port(), 1, "x"), 0);
    EXPECT_EQ(currentScreenParams().dualPixel, 0);
    EXPECT_EQ(currentScreenParams().controllerType, 0x0051);
    EXPECT_EQ(zmDual_dynamicArea_SetDualPixel(1), 0);
    EXPECT_EQ(AddText(card.port(), 1, "x"), 0);
    EXPECT_EQ(currentScreenParams().dualPixel, 1);
}
