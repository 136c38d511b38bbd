// Two threads, each with its own generation-6 card of another colour mode:
// the screen settings and the rendering of one call never leak into the other.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "LoopbackCard.h"
#include "cardsim/DynamicAreas.h"
#include "zm_sdk_dual_server.h"

namespace {

// Zeroing the whole item first makes every field not set below go out as zero. The text is passed
// on as given, so it must live as long as the call; the callers here use string literals.
DynamicAreaItemG6 TextItem(uint8_t id, uint16_t x, const char* text) {
    DynamicAreaItemG6 it;
    std::memset(&it, 0, sizeof it);
    it.areaId = id;
    it.area.x = x;
    it.area.width = 40;
    it.area.height = 16;
    it.text.display.display[1] = 4;
    it.text.display.display[7] = 40;
    it.text.style.fontSize = 10;
    it.text.style.color = 1;
    it.fontName = "DejaVu Sans";
    it.content = text;
    return it;
}

}  // namespace

TEST(DynamicG6Threads, TwoCardsOfTwoColourModesDecodeCleanly) {
    LoopbackCard one(cardsim::Identity::forType(0x0062)), three(cardsim::Identity::forType(0x0062));
    ASSERT_TRUE(one.started && three.started);
    auto setColour = [](LoopbackCard& card, int mode) {
        card.sim.withState([mode](cardsim::CardState& s) { return s.ext<cardsim::DynamicAreas>().colourMode = mode; });
    };
    // Each card gets the mode that its own thread passes below, before either thread starts.
    setColour(one, 1);
    setColour(three, 3);
    constexpr int kRounds = 4;
    auto run = [](LoopbackCard& card, int mode, int* failures) {
        for (int i = 0; i < kRounds; ++i) {
            // With a width of 40, the areas at x 0 and x 40 lie side by side and do not overlap.
            DynamicAreaItemG6 items[] = {TextItem(1, 0, "first area"), TextItem(2, 40, "second area text")};
            if (zmDual_dynamicAreaS_AddTxtDetails_6G("127.0.0.1", card.port(), mode, 2, items) != 0) ++*failures;
        }
    };
    int f1 = 0, f3 = 0;
    // The capture covers the whole process, so it starts before the first thread and ends after
    // both joins.
    testing::internal::CaptureStdout();
    std::thread a(run, std::ref(one), 1, &f1), b(run, std::ref(three), 3, &f3);
    a.join();
    b.join();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(f1, 0);
    EXPECT_EQ(f3, 0);
    for (LoopbackCard* card : {&one, &three}) {
        const auto violations =
            card->sim.withState([](cardsim::CardState& s) { return s.ext<cardsim::DynamicAreas>().violations; });
        // The message is evaluated only when the expectation fails, so violations[0] is not
        // touched on an empty list.
        EXPECT_TRUE(violations.empty()) << violations[0].why;
        EXPECT_EQ(card->commands(0xA7, 0x00).size(), static_cast<size_t>(kRounds));
    }
}
