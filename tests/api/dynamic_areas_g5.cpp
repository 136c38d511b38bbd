// The generation-5 dynamic-area exports end to end: rendered by the library,
// checked and decoded by the simulated card over loopback TCP and a pty.
#include <gtest/gtest.h>

#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "HexBytes.h"
#include "LoopbackCard.h"
#include "PtyCard.h"
#include "cardsim/DynamicAreas.h"
#include "cardsim/PngWriter.h"
#include "zm_sdk_dual_server.h"

namespace {

using cardsim::DynamicArea;
using cardsim::DynamicAreas;
using cardsim::Identity;

// A relative name: Fixtures writes the file into the working directory, where the library then
// opens it.
const char kFont[] = "DEJAVU.TTF";  // an upper-case copy: the font-file test ignores case
const char kPicture[] = "red.png";

// Binary mode keeps the bytes as they are. A file that cannot be opened yields an empty string, so
// a missing log counts as zero lines.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Creates the font and picture files on the first call and does nothing on later ones, so each
// test can call it without caring about the test order.
void Fixtures() {
    static bool done = false;
    if (done) return;
    // The tests need this font installed at this path. The same face must also be known to cairo
    // as "DejaVu Sans", since InkRight and the family-name test ask for it by that name.
    std::ifstream src("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    std::ofstream(kFont, std::ios::binary) << src.rdbuf();
    cardsim::RgbaImage red(16, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            // Sets full red and full alpha; green and blue are left as the image was constructed.
            uint8_t* p = red.at(x, y);
            p[0] = 255;
            p[3] = 255;
        }
    cardsim::writePng(kPicture, red);
    done = true;
}

TextStyle Style(int32_t arrMode = 0) {
    TextStyle st;
    // Clears the whole structure first, so members not named below go to the library as 0 rather
    // than as stack contents.
    std::memset(&st, 0, sizeof st);
    st.arrMode = arrMode;
    st.fontSize = 12;
    st.color = 1;
    st.alignH = 1;
    st.alignV = 2;
    return st;
}

const DynamicFrameG5 kNoFrame = {0, {0, 0, 0, 0, 0, 0}};

// Shortcut for the many tests that vary one or two values. The defaults describe a valid 64 x 32
// area at x = 0 and y = 0, so a refusal can be traced to the argument that the caller changed.
int AddText(const char* ip, int port, uint8_t id, uint8_t effect, const char* text, uint16_t x = 0,
            uint16_t w = 64, uint16_t h = 32, const char* font = kFont, int colour = 2) {
    return zmDual_dynamicArea_AddAreaWithTxt_5G(ip, port, colour, id, 0, 5, 1, 0, nullptr, 0, x, 0, w, h, kNoFrame,
                                                effect, 0, 0, 0, 0, Style(), font, text);
}

// Looks the area up inside withState and returns a copy, so the caller can inspect it while the
// card goes on serving. An unknown id gives an empty area with no pages, which is how a deleted
// area appears.
DynamicArea AreaOf(StatefulSimCard& card, uint8_t id) {
    return card.sim.withState([id](cardsim::CardState& s) {
        auto& areas = s.ext<DynamicAreas>().areas;
        auto it = areas.find(id);
        return it == areas.end() ? DynamicArea{} : it->second;
    });
}

class DynamicG5 : public ::testing::Test {
protected:
    // The fixtures come first because the library opens the font and picture by name during the
    // calls. The log is removed so that lines from an earlier test are not counted.
    void SetUp() override {
        Fixtures();
        ASSERT_TRUE(card.started);
        ::unlink("testDemoLog");
    }
    // The fixture object is built anew for each test, so every test starts with a card that has no
    // areas and no recorded requests.
    LoopbackCard card{Identity::forType(0x0051)};
};

// Lit columns of an RGBA image: [first, last], or {-1, -1}.
std::pair<int, int> LitColumns(const cardsim::RgbaImage& img) {
    // Columns are visited from left to right, so first keeps the earliest hit and last is
    // overwritten until the final one. Alpha is ignored: an opaque black pixel counts as unlit.
    int first = -1, last = -1;
    for (int x = 0; x < img.width; ++x)
        for (int y = 0; y < img.height; ++y) {
            const uint8_t* p = img.at(x, y);
            if (p[0] | p[1] | p[2]) {
                if (first < 0) first = x;
                last = x;
            }
        }
    return {first, last};
}

// The ink extents cairo itself gives the text in the same face and size.
double InkRight(const char* text, double pixels) {
    // One pixel is enough, as the surface only serves to create a context; the text is measured
    // and never drawn.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(s);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, pixels);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    // The bearing is the gap between the origin and the first ink, so adding the ink width gives
    // the right edge measured from the origin, not from the first lit column.
    return e.x_bearing + e.width;
}

}  // namespace

TEST_F(DynamicG5, TextFieldsTwoConnectionsAndWhatTheCardShows) {
    card.sim.withState([](cardsim::CardState& s) {
        // With a directory set, the card writes each page it decodes as a PNG file, which is read
        // back further down.
        s.ext<DynamicAreas>().showDir = "show";
        return 0;
    });
    // The high and low bytes differ in both ids, so a swapped byte order would be noticed.
    const uint16_t ids[] = {0x0107, 0x0209};
    testing::internal::CaptureStdout();
    const int rc = zmDual_dynamicArea_AddAreaWithTxt_5G(kLoopback, card.port(), 2, 0x21, 2, 0x0304, 0, 2, ids, 5, 8,
                                                        4, 64, 24, kNoFrame, 0, 0x11, 0x12, 0x1314, 0x15, Style(),
                                                        kFont, "Hi");
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(rc, 0) << out;
    EXPECT_EQ(out.find("retdata.ControllerType"), std::string::npos);  // the text body prints no ping lines
    // One connection for the ping and one for the area, each with its own identification; hence
    // two searches as well.
    EXPECT_EQ(card.server.accepted(), 2u);
    EXPECT_EQ(card.searches(), 2u);
    const DynamicArea a = AreaOf(card, 0x21);
    EXPECT_EQ(a.optionByte, 2);
    EXPECT_EQ(a.optionWord, 0x0304);
    EXPECT_EQ(a.programIds, (std::vector<uint16_t>{0x0107, 0x0209}));
    EXPECT_EQ(a.optionByte2, 5);
    EXPECT_EQ(a.x, 8);
    EXPECT_EQ(a.y, 4);
    EXPECT_EQ(a.width, 64);
    EXPECT_EQ(a.height, 24);
    ASSERT_EQ(a.pages.size(), 1u);
    // Shows the byte order of the arguments: 0x11 and 0x12 are single bytes, 0x1314 goes low byte
    // first as 14 13, then 0x15. The following 40 00 is 64, the width of the area.
    EXPECT_EQ(ToHex(a.pages[0].params), "00 00 11 12 14 13 15 40 00 00 00 00 00");
    EXPECT_EQ(card.commands(0xA7, 0x00).back().typeWord, 0x0051);

    // The file name holds the area id in decimal and the page index: 0x21 is 33, and the only page
    // is 0.
    const auto img = cardsim::readPng("show/dyn-33-0.png");
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(img->width, 64);
    EXPECT_EQ(img->height, 24);
    const auto lit = LitColumns(*img);
    EXPECT_GE(lit.first, 0);
    EXPECT_LE(lit.first, 2);
    // The bounds leave 1 pixel to the right and 3 to the left of cairo's own measurement, since
    // faint edge pixels may or may not end up lit. A wrong conversion from points to pixels would
    // miss this range.
    EXPECT_LE(lit.second, static_cast<int>(InkRight("Hi", 16)) + 1);  // 12 points = 16 pixels
    EXPECT_GE(lit.second, static_cast<int>(InkRight("Hi", 16)) - 3);
}

TEST_F(DynamicG5, FontByFamilyAndTheAddressForms) {
    TextStyle st = Style();
    // No file of this name exists, so the font must be found as an installed family instead.
    ASSERT_EQ(AddText(kLoopback, card.port(), 1, 0, "family", 0, 64, 32, "DejaVu Sans"), 0);
    EXPECT_EQ(AreaOf(card, 1).pages.size(), 1u);
    ASSERT_EQ(AddText(kLoopback, card.port(), 2, 0, "same"), 0);
    // Kept before the next call, because back() will then return the newer command. Both calls use
    // the same id, text and style, so the by-value and by-pointer forms must yield identical
    // bytes.
    const cardsim::Bytes byValue = card.commands(0xA7, 0x00).back().command;
    ASSERT_EQ(zmDual_dynamicArea_AddAreaWithTxt_Point_5G(kLoopback, card.port(), 2, 2, 0, 5, 1, 0, nullptr, 0, 0, 0,
                                                         64, 32, &kNoFrame, 0, 0, 0, 0, 0, &st, kFont, "same"),
              0);
    EXPECT_EQ(card.commands(0xA7, 0x00).back().command, byValue);
}

TEST_F(DynamicG5, ScrollingOrdersAndWidths) {
    const char* text = "A scrolling text that needs several windows";
    ASSERT_EQ(AddText(kLoopback, card.port(), 1, 4, text), 0);
    ASSERT_EQ(AddText(kLoopback, card.port(), 2, 38, text), 0);
    const DynamicArea fwd = AreaOf(card, 1), rev = AreaOf(card, 2);
    // At least three pages are needed for the comparison to mean something: full windows in the
    // middle and a partial one at the end. The ASSERT also keeps n - 1 from wrapping below.
    ASSERT_GE(fwd.pages.size(), 3u);
    ASSERT_EQ(rev.pages.size(), fwd.pages.size());
    const size_t n = fwd.pages.size();
    // Stops before the last page, which is narrower than the area and is checked separately.
    for (size_t k = 0; k + 1 < n; ++k) {
        EXPECT_EQ(fwd.pages[k].width, 64) << k;
        EXPECT_EQ(rev.pages[k].width, 64) << k;
        EXPECT_EQ(fwd.pages[k].effect, 4);
        EXPECT_EQ(rev.pages[k].effect, 38);
    }
    // The partial window goes last either way: for 38 it is the text's first
    // window, which the record sends last.
    EXPECT_LT(fwd.pages[n - 1].width, 64);
    EXPECT_EQ(rev.pages[n - 1].width, fwd.pages[n - 1].width);
    // The two orders start at different ends of the text, so their first pages must show different
    // pixels even though the widths agree page by page.
    EXPECT_NE(fwd.pages[0].pixels, rev.pages[0].pixels);
}

TEST_F(DynamicG5, PictureAndInformations) {
    testing::internal::CaptureStdout();
    ASSERT_EQ(zmDual_dynamicArea_AddAreaWithPic_5G(kLoopback, card.port(), 2, 5, 0, 5, 1, 0, nullptr, 0, 0, 0, 32,
                                                   16, kNoFrame, 0, 7, 0, 0, 0, kPicture),
              0);
    const std::string picOut = testing::internal::GetCapturedStdout();
    EXPECT_NE(picOut.find("retdata.ControllerType == 0x51 \nret =====cmd_tcpPing===== 0 \n"), std::string::npos);
    const DynamicArea pic = AreaOf(card, 5);
    ASSERT_EQ(pic.pages.size(), 1u);
    EXPECT_EQ(pic.pages[0].width, 0);  // a picture area has no last-page width: cards get 0

    DynamicAreaInfo infos[3];
    // Members that are not set stay 0 or null, among them the strings of the picture entry and
    // everything but the type in the third entry.
    std::memset(infos, 0, sizeof infos);
    infos[0].type = 1;
    infos[0].effect = 0;
    infos[0].display2 = 0xA1;
    infos[0].style = Style(1);
    infos[0].fontName = kFont;
    // Long enough to need several pages in a 32 x 16 area, so the mixed call below can tell pages
    // from entries.
    infos[0].strAreaTxtContent = "one two three four five six seven eight nine ten";
    infos[1].type = 2;
    infos[1].display2 = 0xB2;
    infos[1].filePath = kPicture;
    infos[2].type = 3;
    // One export takes an array of pointers, the other a contiguous array. Both lists refer to the
    // same three entries, which allows the commands to be compared byte for byte.
    DynamicAreaInfo* pointers[3] = {&infos[0], &infos[1], &infos[2]};

    ASSERT_EQ(zmDual_dynamicArea_AddAreaInfos_5G(kLoopback, card.port(), 2, 6, 0, 5, 1, 0, nullptr, 0, 0, 0, 32, 16,
                                                 kNoFrame, 1, pointers),
              0);
    // The page count of the text depends on the font, so it is measured with a call of its own
    // instead of being written down as a number.
    const size_t textPages = AreaOf(card, 6).pages.size();
    ASSERT_GE(textPages, 2u);
    testing::internal::CaptureStdout();
    ASSERT_EQ(zmDual_dynamicArea_AddAreaInfos_5G(kLoopback, card.port(), 2, 6, 0, 5, 1, 0, nullptr, 0, 0, 0, 32, 16,
                                                 kNoFrame, 3, pointers),
              0);
    const std::string infoOut = testing::internal::GetCapturedStdout();
    // rfind with position 0 can match only at the start, so this tests that the header is the
    // first thing printed.
    EXPECT_EQ(infoOut.rfind("===============zmDual_dynamicArea_AddAreaInfos_5G=======================\r\n"
                            "fontName=DEJAVU.TTF;\r\nstrAreaTxtContent=one two",
                            0),
              0u);
    const DynamicArea mixed = AreaOf(card, 6);
    // The picture adds one page and the entry of type 3 none. The earlier text pages of area 6 are
    // gone, because sending the same id again replaces the area.
    ASSERT_EQ(mixed.pages.size(), textPages + 1);
    for (size_t k = 0; k < textPages; ++k) EXPECT_EQ(mixed.pages[k].params[2], 0xA1);
    // The pages keep the order of the entries, each carrying the display2 value of its own entry:
    // 0xA1 for the text pages, 0xB2 for the picture.
    EXPECT_EQ(mixed.pages[textPages].params[2], 0xB2);
    const cardsim::Bytes byPointer = card.commands(0xA7, 0x00).back().command;

    testing::internal::CaptureStdout();
    ASSERT_EQ(zmDual_dynamicArea_AddAreaInfos_5G_Point(kLoopback, card.port(), 2, 6, 0, 5, 1, 0, nullptr, 0, 0, 0,
                                                       32, 16, kNoFrame, 3, infos),
              0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(card.commands(0xA7, 0x00).back().command, byPointer);
}

TEST_F(DynamicG5, PingFailuresEndTheCall) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(AddText(kLoopback, 1, 1, 0, "x"), -1);  // nothing listens on port 1
    EXPECT_NE(testing::internal::GetCapturedStdout().find("cmd_tcpPing run error..."), std::string::npos);
    card.scriptPingAnswer(cardsim::Answer::refuse(0x0100));
    testing::internal::CaptureStdout();
    // The ping's error code 0x0100 comes back unchanged as 256, and the call ends before any area
    // command is sent.
    EXPECT_EQ(AddText(kLoopback, card.port(), 1, 0, "x"), 256);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(card.commands(0xA7, 0x00).empty());
    card.sim.setAnswer(0xA7, 0x00, cardsim::Answer::refuse(0x8001));
    // The refusal code of the area command is returned as a signed 16-bit number: 0x8001 is 32769,
    // and 32769 - 65536 = -32767. Codes with the top bit set therefore look negative to the
    // caller.
    EXPECT_EQ(AddText(kLoopback, card.port(), 1, 0, "x"), -32767);
}

TEST_F(DynamicG5, ASecondCardOfAnotherTypeIsPrintedAndOverridden) {
    int searches = 0;
    card.sim.on(0xA2, 0x00, [&searches](const cardsim::Request&, cardsim::CardState& s) {
        // The handler sees every 0xA2 0x00 request, those of the ping's connection included. The
        // identity may change only at the third; an earlier change would alter the ping result
        // too, and the types would agree.
        if (++searches == 3) s.identity = Identity::forType(0x0151);  // the second connection's search
        // Lets the card build its normal answer, which then already reports the new identity.
        return cardsim::Answer::pass();
    });
    testing::internal::CaptureStdout();
    EXPECT_EQ(AddText(kLoopback, card.port(), 1, 0, "x"), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("oClient.m_DeviceType != retdata.ControllerType \n"),
              std::string::npos);
    // The type found by the ping wins: the area goes out as 0x0051 although the second connection
    // reported 0x0151.
    EXPECT_EQ(card.commands(0xA7, 0x00).back().typeWord, 0x0051);
}

TEST_F(DynamicG5, RefusalsReachNoCard) {
    const int p = card.port();
    TextStyle st = Style();
    DynamicAreaInfo info;
    std::memset(&info, 0, sizeof info);
    info.type = 1;  // no strings
    DynamicAreaInfo* one[1] = {&info};
    DynamicAreaInfo* none[1] = {nullptr};
    DynamicAreaInfo missing;
    std::memset(&missing, 0, sizeof missing);
    missing.type = 2;
    missing.filePath = "no-such.png";
    DynamicAreaInfo* pic[1] = {&missing};
    // The calls are stored with a label and run later in one loop, so a failure names its case.
    // The structures captured by reference are locals declared above and outlive that loop.
    const std::vector<std::pair<const char*, std::function<int()>>> calls = {
        {"NULL address", [] { return AddText(nullptr, 5005, 1, 0, "x"); }},
        {"width 0", [p] { return AddText(kLoopback, p, 1, 4, "x", 0, 0, 32); }},
        {"height 0", [p] { return AddText(kLoopback, p, 1, 6, "x", 0, 64, 0); }},
        {"width 40000", [p] { return AddText(kLoopback, p, 1, 0, "x", 0, 40000, 32); }},
        {"NULL font", [p] { return AddText(kLoopback, p, 1, 0, "x", 0, 64, 32, nullptr); }},
        {"NULL text", [p] { return AddText(kLoopback, p, 1, 0, nullptr); }},
        {"NULL style",
         [p] {
             return zmDual_dynamicArea_AddAreaWithTxt_Point_5G(kLoopback, p, 2, 1, 0, 5, 1, 0, nullptr, 0, 0, 0, 64,
                                                               32, &kNoFrame, 0, 0, 0, 0, 0, nullptr, kFont, "x");
         }},
        {"NULL frame",
         [p, &st] {
             return zmDual_dynamicArea_AddAreaWithTxt_Point_5G(kLoopback, p, 2, 1, 0, 5, 1, 0, nullptr, 0, 0, 0, 64,
                                                               32, nullptr, 0, 0, 0, 0, 0, &st, kFont, "x");
         }},
        {"missing picture",
         [p] {
             return zmDual_dynamicArea_AddAreaWithPic_5G(kLoopback, p, 2, 1, 0, 5, 1, 0, nullptr, 0, 0, 0, 64, 32,
                                                         kNoFrame, 0, 0, 0, 0, 0, "no-such.png");
         }},
        {"NULL picture",
         [p] {
             return zmDual_dynamicArea_AddAreaWithPic_5G(kLoopback, p, 2, 1, 0, 5, 1, 0, nullptr, 0, 0, 0, 64, 32,
                                                         kNoFrame, 0, 0, 0, 0, 0, nullptr);
         }},
        {"count 0",
         [p, &one] {
             return zmDual_dynamicArea_AddAreaInfos_5G(kLoopback, p, 2, 1, 0, 5, 1, 0, nullptr, 0, 0, 0, 64, 32,
                                                       kNoFrame, 0, one);
         }},
        {"NULL informations",
         [p] {
             return zmDual_dynamicArea_AddAreaInfos_5G_Point(kLoopback, p, 2, 1, 0, 5, 1, 0, nullptr, 0, 0, 0, 64, 32,
                                                             kNoFrame, 1, nullptr);
         }},
        {"NULL information",
         [p, &none] {
             return zmDual_dynamicArea_AddAreaInfos_5G(kLoopback, p, 2, 1, 0, 5, 1, 0, nullptr, 0, 0, 0, 64, 32,
                                                       kNoFrame, 1, none);
         }},
        {"text information without strings",
         [p, &one] {
             return zmDual_dynamicArea_AddAreaInfos_5G(kLoopback, p, 2, 1, 0, 5, 1, 0, nullptr, 0, 0, 0, 64, 32,
                                                       kNoFrame, 1, one);
         }},
        {"picture information that does not open",
         [p, &pic] {
             return zmDual_dynamicArea_AddAreaInfos_5G_Serial("/dev/null", 2, 2, 1, 0, 5, 1, 0, nullptr, 0, 0, 0, 64,
                                                              32, kNoFrame, 1, pic);
         }},
    };
    testing::internal::CaptureStdout();
    // Every case gives -1 whatever the reason, so the result alone does not tell a caller which
    // argument was refused.
    for (auto& c : calls) EXPECT_EQ(c.second(), -1) << c.first;
    const std::string out = testing::internal::GetCapturedStdout();
    // Zero connections for the whole list: arguments are checked and pictures opened before the
    // ping, so a bad call over TCP never reaches the network.
    EXPECT_EQ(card.server.accepted(), 0u);
    // The information header comes first, NULL strings shown as "(null)".
    EXPECT_NE(out.find("===============zmDual_dynamicArea_AddAreaInfos_5G=======================\r\n"
                       "fontName=(null);\r\nstrAreaTxtContent=(null);\r\n"),
              std::string::npos);
}

TEST_F(DynamicG5, APageTooLargeForTheBitPlanesReleasesTheLock) {
    testing::internal::CaptureStdout();
    // The size passes the argument check, unlike the width of 40000 above, and fails only while
    // the page is being built: 4096 * 1025 = 4198400 pixels. The exception is caught inside the
    // library and turned into -1.
    EXPECT_EQ(AddText(kLoopback, card.port(), 1, 0, "big", 0, 4096, 1025), -1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("catch(...) at UpdateOrAdd_AreaWithTxt!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\r\n"),
              std::string::npos);
    EXPECT_TRUE(card.commands(0xA7, 0x00).empty());
    int rc = -99;
    // The second call runs in another thread on purpose: a recursive lock left held would still
    // let the first thread in again. If the lock were not released, the join would not return.
    std::thread other([&] { rc = AddText(kLoopback, card.port(), 1, 0, "small"); });
    other.join();
    EXPECT_EQ(rc, 0);
}

TEST(DynamicG5Serial, TextAndInformationsOverAPty) {
    Fixtures();
    PtyCard card(Identity::forType(0x0051));
    ASSERT_TRUE(card.started);
    EXPECT_EQ(zmDual_dynamicArea_AddAreaWithTxt_5G_Serial(card.path(), kFastBaud, 2, 3, 0, 5, 1, 0, nullptr, 0, 0, 0,
                                                          64, 16, kNoFrame, 0, 0, 0, 0, 0, Style(), kFont, "pty"),
              0);
    auto reqs = card.sim.requests();
    // Unlike the TCP form with its two connections, the serial form keeps one port open, so a
    // single identification is enough.
    ASSERT_EQ(reqs.size(), 2u);  // one identification, then the area on the same open port
    EXPECT_EQ(reqs[0].kind, cardsim::RequestKind::Search);
    EXPECT_EQ(reqs[1].kind, cardsim::RequestKind::Bulk);
    EXPECT_EQ(AreaOf(card, 3).pages.size(), 1u);
    DynamicAreaInfo info;
    std::memset(&info, 0, sizeof info);
    info.type = 2;
    info.filePath = kPicture;
    DynamicAreaInfo* one[1] = {&info};
    EXPECT_EQ(zmDual_dynamicArea_AddAreaInfos_5G_Serial(card.path(), kFastBaud, 2, 4, 0, 5, 1, 0, nullptr, 0, 0, 0,
                                                        64, 16, kNoFrame, 1, one),
              0);
    EXPECT_EQ(AreaOf(card, 4).pages.size(), 1u);
    const TextStyle st = Style();
    EXPECT_EQ(zmDual_dynamicArea_AddAreaWithTxt_Point_5G_Serial(card.path(), kFastBaud, 2, 5, 0, 5, 1, 0, nullptr, 0,
                                                                0, 0, 64, 16, &kNoFrame, 0, 0, 0, 0, 0, &st, kFont,
                                                                "point"),
              0);
    EXPECT_EQ(zmDual_dynamicArea_AddAreaWithPic_5G_Serial(card.path(), kFastBaud, 2, 6, 0, 5, 1, 0, nullptr, 0, 0, 0,
                                                          32, 16, kNoFrame, 0, 0, 0, 0, 0, kPicture),
              0);
    EXPECT_EQ(AreaOf(card, 5).pages.size(), 1u);
    EXPECT_EQ(AreaOf(card, 6).pages.size(), 1u);
    // No area with the id 0xFF was added, yet area 5 is gone afterwards, so the value does not
    // address one area by its id.
    EXPECT_EQ(zmDual_dynamicArea_DelArea_G5_Serial(card.path(), kFastBaud, 0xFF), 0);
    EXPECT_EQ(AreaOf(card, 5).pages.size(), 0u);
}

TEST(DynamicG5Serial, ASilentPortLogsOneLine) {
    Fixtures();
    ::unlink("testDemoLog");
    PtyCard card(Identity::forType(0x0051));
    ASSERT_TRUE(card.started);
    // The card stays silent for ten requests, which has to cover both failing calls of this test.
    card.sim.injectFault(cardsim::Match::any(), cardsim::Fault::silence(), 10);
    EXPECT_EQ(zmDual_dynamicArea_AddAreaWithTxt_5G_Serial(card.path(), kFastBaud, 2, 3, 0, 5, 1, 0, nullptr, 0, 0, 0,
                                                          64, 16, kNoFrame, 0, 0, 0, 0, 0, Style(), kFont, "x"),
              -1);
    std::string log = ReadFile("testDemoLog");
    // Counting line ends shows that a failed call logs once, however often the port was tried.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
    EXPECT_NE(log.find(" [TEST] [ERROR   ] # DEMO # oSerialClient.init error! pSerialName=" + std::string(card.path()) +
                       ", nSpeedIndex=2, err=-1\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(zmDual_dynamicArea_AddAreaWithPic_5G_Serial(card.path(), kFastBaud, 2, 3, 0, 5, 1, 0, nullptr, 0, 0, 0,
                                                          64, 16, kNoFrame, 0, 0, 0, 0, 0, kPicture),
              -1);
    // Has to be read again, since the string is a snapshot from before the second call. Two lines
    // now mean that the log is appended to, not rewritten.
    log = ReadFile("testDemoLog");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2);
    // The picture export labels the speed index differently from the text export, nBaundIndex
    // against nSpeedIndex, so each needs its own search text.
    EXPECT_NE(log.find("nBaundIndex=2, err=-1\n"), std::string::npos);
}
