// Programs built with the exports, sent with zmDual_cmd_ofsWriteFile to a
// simulated generation-5 card over loopback, and read back by the card's own
// decoder: no decode error, and every unpacked page equals the fixture or the
// page the area rendered, in the order the record sends them.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HexBytes.h"
#include "LoopbackCard.h"
#include "PngFixtures.h"
#include "ProgramCalls.h"
#include "areas/PicturesArea.h"
#include "cardsim/ProgramFiles.h"
#include "cardsim/ProgramShow.h"
#include "program/ProgramAccess.h"
#include "program/ProgramObj.h"
#include "zm_sdk_dual_server.h"

namespace {

cardsim::ScreenFormat singleColour() {
    cardsim::ScreenFormat f;
    f.colourMode = 1;
    f.pixelMode = 0;
    f.dualPixel = 1;
    return f;
}

// Rendered ARGB32 pages of area `id` after the last write.
std::vector<std::vector<uint8_t>> renderedPagesOf(int id) {
    ProgramAccess p = GetProgramObj();
    auto* area = dynamic_cast<PicturesArea*>(p->FindArea(static_cast<uint16_t>(id)));
    return area ? area->renderedPages() : std::vector<std::vector<uint8_t>>{};
}

// Lit pixels agree: red text (or picture) in single colour reads as red.
void expectSamePage(const std::vector<uint8_t>& argb, const cardsim::RgbaImage& img) {
    int differing = 0;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const uint32_t c = pixelAt(argb.data(), img.width, x, y);
            const bool lit = (c >> 24) != 0 && ((c >> 16) & 0xFF) >= 128;
            differing += lit != (img.at(x, y)[0] == 255);
        }
    }
    EXPECT_EQ(differing, 0);
}

class ProgramOnCard : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(card.started);
        cardsim::setProgramScreen(card.sim, singleColour());
        cardsim::setShowDir(card.sim, "show");  // kept with ZMDUAL_KEEP_TMP=1, to look at
        zmDual_program_deleteProgram();
        zmDual_program_setScreenParams_G56(1, 0x0051, 1);
        writeRedBlackFixture("fixture.png");
    }
    void TearDown() override { zmDual_program_deleteProgram(); }

    // Writes the current program to the card; the card's view of it.
    cardsim::ProgramView send(const char* name = "P001") {
        const std::vector<uint8_t> file = integrate();
        EXPECT_FALSE(file.empty());
        EXPECT_EQ(zmDual_cmd_ofsWriteFile(kLoopback, card.port(), name, 0,
                                          static_cast<int>(file.size()), 1, file.data()),
                  0);
        auto v = cardsim::programView(card.sim, name);
        EXPECT_TRUE(v.has_value());
        if (!v) return {};
        EXPECT_TRUE(v->ok()) << (v->errors.empty() ? "" : v->errors[0]);
        EXPECT_EQ(v->bytes, file);
        return *v;
    }

    void textArea(int w, int h, const char* text, const TextParamsG5& tp) {
        ProgramHeaderG5 hd = programHeader(1);
        ASSERT_EQ(zmDual_program_addProgram(&hd), 0);
        AreaHeader a = areaAt(0, 0, w, h);
        ASSERT_EQ(zmDual_program_AddArea(1, &a), 0);
        ASSERT_EQ(zmDual_program_picturesAreaAddTxt(1, text, "DejaVu Sans", &tp), 0);
    }

    LoopbackCard card{cardsim::Identity::gen5()};
};

void expectFixturePage(const cardsim::PageView& page) {
    ASSERT_TRUE(page.image);
    ASSERT_EQ(page.image->width, 8);
    ASSERT_EQ(page.image->height, 2);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(page.image->at(x, 0)[0], 255) << x;
        EXPECT_EQ(page.image->at(x, 1)[0], 0) << x;
    }
}

}  // namespace

TEST_F(ProgramOnCard, HandWorkedFilesDecodeToTheFixture) {
    for (int periods : {0, 2}) {
        SCOPED_TRACE(periods);
        zmDual_program_deleteProgram();
        ProgramHeaderG5 h = programHeader(1);
        ASSERT_EQ(zmDual_program_addProgram(&h), 0);
        if (periods) {
            PlayPeriodGroup g;
            std::memset(&g, 0, sizeof g);
            g.count = 2;
            for (int i = 0; i < 12; ++i) g.periods[i / 6][i % 6] = static_cast<uint8_t>(i + 1);
            ASSERT_EQ(zmDual_program_addPlayPeriodGrp(&g), 0);
        }
        AreaHeader a = areaAt(0, 0, 8, 2);
        ASSERT_EQ(zmDual_program_AddArea(1, &a), 0);
        ASSERT_EQ(zmDual_program_pictureAreaAddPic(1, 0, kPictureDisplay, "fixture.png"), 0);
        const cardsim::ProgramView v = send();
        EXPECT_EQ(v.bytes.size(), periods ? 74u : 62u);
        EXPECT_EQ(v.periodCount, periods);
        ASSERT_EQ(v.areas.size(), 1u);
        ASSERT_EQ(v.areas[0].pages.size(), 1u);
        expectFixturePage(v.areas[0].pages[0]);
    }
}

TEST_F(ProgramOnCard, AreaFrameIsFoundOnePixelThick) {
    writePngFixture("frame10.png", 10, 1, [](int, int) { return 0xFFFF0000u; });
    ProgramHeaderG5 h = programHeader(1);
    ASSERT_EQ(zmDual_program_addProgram(&h), 0);
    AreaHeader a = areaAt(7, 0, 10, 4);
    ASSERT_EQ(zmDual_program_AddArea(1, &a), 0);
    const uint8_t frame[7] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
    ASSERT_EQ(zmDual_program_picturesAreaAddFrame(1, frame, "frame10.png"), 0);
    ASSERT_EQ(zmDual_program_pictureAreaAddPic(1, 0, kPictureDisplay, "fixture.png"), 0);
    const cardsim::ProgramView v = send();
    ASSERT_EQ(v.areas.size(), 1u);
    const cardsim::AreaView& area = v.areas[0];
    EXPECT_EQ(area.length, 39u);
    EXPECT_EQ(area.thickness, 1);
    EXPECT_EQ(area.xOffset, 8);
    EXPECT_EQ(area.drawWidth, 8);
    EXPECT_EQ(area.drawHeight, 2);
    ASSERT_TRUE(area.frame);
    EXPECT_EQ(area.frame->block, HexBytes("01 11 22 33 44 55 66"));
    EXPECT_EQ(area.frame->pixels, HexBytes("00 3F"));
    ASSERT_EQ(area.pages.size(), 1u);
    expectFixturePage(area.pages[0]);
}

TEST_F(ProgramOnCard, ScrollingTextStripSpansTheTextWidth) {
    const char* text = "Scrolling along the card, wider than three windows";
    textArea(64, 16, text, textParams(4, 0, 10));
    const cardsim::ProgramView v = send();
    ASSERT_EQ(v.areas.size(), 1u);
    const auto rendered = renderedPagesOf(1);
    const auto& pages = v.areas[0].pages;
    ASSERT_GE(pages.size(), 4u);
    ASSERT_EQ(pages.size(), rendered.size());
    for (size_t k = 0; k < pages.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(pages[k].image);
        expectSamePage(rendered[k], *pages[k].image);
        EXPECT_EQ(pages[k].effect, 4);
        if (k + 1 < pages.size()) {
            EXPECT_EQ(pages[k].declaredWidth, 64);
        }
    }

    const auto images = cardsim::programImages(v);
    auto strip = std::find_if(images.begin(), images.end(),
                              [](const cardsim::NamedImage& i) { return i.first == "area0-strip.png"; });
    ASSERT_NE(strip, images.end());
    int first = -1, last = -1;
    for (int x = 0; x < strip->second.width; ++x) {
        for (int y = 0; y < strip->second.height; ++y) {
            if (strip->second.at(x, y)[0] == 255) {
                if (first < 0) first = x;
                last = x;
            }
        }
    }
    ASSERT_GE(first, 0);
    // The same font at the same pixel size: round(10 pt * 4 / 3) = 13 px.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_t* cr = cairo_create(s);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 13);
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_NONE);
    cairo_set_font_options(cr, o);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    cairo_font_options_destroy(o);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    // Ink extents come from outlines; the lit pixels may round by one at each end.
    EXPECT_NEAR(last - first + 1, e.width, 2.0);
    EXPECT_NEAR(first, e.x_bearing, 1.0);
}

TEST_F(ProgramOnCard, MultiLineEffectsArriveInTheirOrder) {
    const char* text = "One line\nTwo line\nThree\nFour\nFive\nSix\nSeven";
    for (uint8_t effect : {6, 38, 40}) {
        SCOPED_TRACE(int(effect));
        zmDual_program_deleteProgram();
        textArea(48, 16, text, textParams(effect, 1, 9));
        const cardsim::ProgramView v = send();
        ASSERT_EQ(v.areas.size(), 1u);
        auto rendered = renderedPagesOf(1);
        const auto& pages = v.areas[0].pages;
        ASSERT_GE(pages.size(), 3u);
        ASSERT_EQ(pages.size(), rendered.size());
        // Effects 38 and 40 send the text pages last to first.
        if (effect != 6) std::reverse(rendered.begin(), rendered.end());
        for (size_t k = 0; k < pages.size(); ++k) {
            SCOPED_TRACE(k);
            ASSERT_TRUE(pages[k].image);
            expectSamePage(rendered[k], *pages[k].image);
        }
    }
}

TEST_F(ProgramOnCard, AWrongCrcIsRefusedWith266) {
    ProgramHeaderG5 h = programHeader(1);
    ASSERT_EQ(zmDual_program_addProgram(&h), 0);
    AreaHeader a = areaAt(0, 0, 8, 2);
    ASSERT_EQ(zmDual_program_AddArea(1, &a), 0);
    ASSERT_EQ(zmDual_program_pictureAreaAddPic(1, 0, kPictureDisplay, "fixture.png"), 0);
    std::vector<uint8_t> file = integrate();
    ASSERT_EQ(file.size(), 62u);
    file[60] ^= 0x01;  // the CRC itself
    EXPECT_EQ(zmDual_cmd_ofsWriteFile(kLoopback, card.port(), "P001", 0,
                                      static_cast<int>(file.size()), 1, file.data()),
              266);
    EXPECT_FALSE(cardsim::programView(card.sim, "P001"));
}
