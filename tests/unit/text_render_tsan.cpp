// Two threads rendering glyphs, drawing area text and packing pages at once.
#include <gtest/gtest.h>

#include <cairo.h>

#include <string>
#include <thread>
#include <vector>

#include "areas/KWarea.h"
#include "text/PixelPacker.h"
#include "text/ScreenSettings.h"
#include "text/TextCanvas.h"
#include "text/ZmFontChar.h"

namespace {

const char* const kFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
};

struct Result {
    std::vector<uint8_t> table;
    std::vector<uint8_t> packed;
    double areaWidth = 0;
};

// One round: a glyph table, a text drawn through an area font, a packed page.
Result oneRound(int fontIndex, bool bold) {
    Result r;
    ZmFontChar f;
    f.SetFont(kFonts[fontIndex], 16);
    f.m_bold = bold;
    f.m_entries = {{"1", 16}, {"A", 14}, {"Wg", 20}};
    f.BuildGlyphTable(r.table);

    KWarea area;
    area.m_fontPath = kFonts[1 - fontIndex];
    TextCanvas canvas(64, 16);
    area.SetCairoFont(canvas.context(), bold, !bold);
    cairo_set_font_size(canvas.context(), 14);
    cairo_text_extents_t e;
    cairo_text_extents(canvas.context(), "Hello", &e);
    r.areaWidth = e.width;
    canvas.DrawText("Hello", 0xFF0000, 0, 13);

    const uint8_t* px = canvas.pixels();
    std::vector<uint8_t> page(px, px + 64 * 16 * 4);
    PackSettings s{2, fontIndex == 0 ? 0 : 4, 1};
    r.packed.assign(packedSize(s.colorMode, s.pixelMode, 5, 64, 16), 0);
    uint32_t len = 0;
    packPixelsWith(area.m_gammaRed, area.m_gammaGreen, area.m_gammaBlue, page.data(),
                   r.packed.data(), r.packed.size(), &len, 5, 64, 16, s);
    EXPECT_EQ(len, r.packed.size());
    return r;
}

TEST(TextRenderingThreads, ConcurrentRoundsMatchEachOther) {
    constexpr int kRounds = 12;
    std::vector<Result> results[2];
    std::thread threads[2];
    for (int t = 0; t < 2; ++t) {
        threads[t] = std::thread([t, &results] {
            for (int i = 0; i < kRounds; ++i) {
                // Both threads open the same files in both styles for the first time together.
                results[t].push_back(oneRound(i % 2, (i / 2) % 2 == 0));
                setScreenParams(2 + t, t == 0 ? 0x0051 : 0x0062, 1);
                (void)currentScreenParams();
            }
        });
    }
    for (auto& th : threads) th.join();

    for (int i = 0; i < kRounds; ++i) {
        SCOPED_TRACE(i);
        const Result& a = results[0][i];
        const Result& b = results[1][i];
        EXPECT_FALSE(a.table.empty());
        EXPECT_EQ(a.table, b.table);
        EXPECT_EQ(a.packed, b.packed);
        EXPECT_DOUBLE_EQ(a.areaWidth, b.areaWidth);
        // The same inputs two rounds later give the same bytes.
        if (i >= 4) {
            EXPECT_EQ(a.table, results[0][i - 4].table);
            EXPECT_EQ(a.packed, results[0][i - 4].packed);
        }
    }
    // Bold rounds draw wider text than plain rounds of the same font.
    EXPECT_GT(results[0][0].areaWidth, results[0][2].areaWidth);
}

}  // namespace
