// The generation-6 dynamic-area exports end to end: rendered by the library,
// checked strictly and decoded by a simulated card of type 0x0062 over
// loopback TCP and a pty.
#include <gtest/gtest.h>

#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "HexBytes.h"
#include "LoopbackCard.h"
#include "PtyCard.h"
#include "cardsim/CardSettings.h"
#include "cardsim/DynamicAreas.h"
#include "cardsim/TcpServer.h"
#include "cardsim/PngWriter.h"
#include "zm_sdk_dual_server.h"

namespace {

using cardsim::DynamicArea;
using cardsim::DynamicAreas;
using cardsim::Identity;

const char kFont[] = "DEJAVU.TTF";  // upper case: the font-file test ignores case
// A family name goes in the same argument as a font file name. ScrollingTextByFileAndFamily sends
// both forms and expects the same result from each.
const char kFamily[] = "DejaVu Sans";
// Six characters long. NameAndTextLengthsInOneFormOnly shows a nine-character name turned down by
// that form, so tests that use it for other purposes need this copy of the font.
const char kShortFont[] = "dv.ttf";  // within the 8 bytes one form allows

// A file that does not exist reads as an empty string, not as an error. The log checks depend on
// this: after SetUp deletes testDemoLog, "" means the library has logged nothing since.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A w x h PNG: columns below `lit` in colour (r, g, b), the rest black.
void Png(const char* path, int w, int h, int lit, uint8_t r = 255, uint8_t g = 255, uint8_t b = 255) {
    // With `lit` equal to w the whole picture is coloured, and with 0 it is all black. white32.png
    // and black32.png are made this way.
    cardsim::RgbaImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.at(x, y);
            if (x < lit) {
                p[0] = r;
                p[1] = g;
                p[2] = b;
            }
            // Opaque everywhere, so the black columns are real black pixels and not transparent
            // ones.
            p[3] = 255;
        }
    cardsim::writePng(path, img);
}

// Writes the fonts and pictures into the working directory, where the tests name them by relative
// path. The static flag limits the work to once per process, so every test may call it. The source
// font must be installed at the path below; without it the copies come out empty and nothing here
// reports it.
void Fixtures() {
    static bool done = false;
    if (done) return;
    std::ifstream src("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    std::ofstream(kFont, std::ios::binary) << src.rdbuf();
    // The first stream has been read to its end by the first copy, so the second copy needs a
    // freshly opened one.
    std::ifstream again("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    std::ofstream(kShortFont, std::ios::binary) << again.rdbuf();
    // Columns 0 to 15 are lit and 16 to 31 black, in both rows. The expected bytes in kPicVector
    // and the {0, 15} span read back from the card follow from this split.
    Png("half.png", 32, 2, 16);
    Png("white4x2.png", 4, 2, 4);
    Png("white28x12.png", 28, 12, 28);
    Png("white32.png", 32, 1, 32);
    Png("black32.png", 32, 1, 0);
    Png("white8.png", 8, 1, 8);
    Png("red32.png", 32, 1, 32, 255, 0, 0);
    Png("big.png", 256, 128, 100, 0, 255, 0);
    done = true;
}

// The struct is cleared before the fields are set, so whatever is not named here reaches the
// library as zero and not as stack contents.
TextStyle Style(int32_t arrMode = 0) {
    TextStyle st;
    std::memset(&st, 0, sizeof st);
    st.arrMode = arrMode;
    st.fontSize = 12;
    st.color = 1;
    st.alignH = 1;
    st.alignV = 2;
    return st;
}

// Lays the listed bytes over the struct from its first byte on. A shorter list leaves the rest
// zero, so Display({}) is all zero; the list must not be longer than the struct, because the copy
// has no bound of its own.
DisplayParamsG6 Display(std::initializer_list<uint8_t> ten) {
    DisplayParamsG6 d;
    std::memset(&d, 0, sizeof d);
    std::copy(ten.begin(), ten.end(), reinterpret_cast<uint8_t*>(&d));
    return d;
}

// Clearing the struct also leaves sound.enable at 0, so an area made here is silent until a test
// assigns its `sound`.
DynamicAreaParamsG6 Area(uint16_t x, uint16_t y, uint16_t w, uint16_t h) {
    DynamicAreaParamsG6 a;
    std::memset(&a, 0, sizeof a);
    a.x = x;
    a.y = y;
    a.width = w;
    a.height = h;
    return a;
}

// The width goes into bytes 7 and 8 of the display block, low byte first: 64 becomes 40 00 and
// 32767 becomes FF 7F. Callers pass the same width here as to Area, and Item does so by itself.
TextParamsG6 TextParams(uint8_t effect, uint16_t width, int32_t arrMode = 0) {
    TextParamsG6 t;
    std::memset(&t, 0, sizeof t);
    t.display.display[1] = effect;
    t.display.display[7] = static_cast<uint8_t>(width);
    t.display.display[8] = static_cast<uint8_t>(width >> 8);
    t.style = Style(arrMode);
    return t;
}

// Builds an entry for the several-areas exports. `content` is a text or a picture path, depending
// on which export receives the item. Only the pointers are stored, so the strings must outlive the
// call. The area's y is 0, and areas sent together are placed side by side through x.
DynamicAreaItemG6 Item(uint8_t id, uint16_t x, uint16_t w, uint16_t h, const char* content,
                       const char* font = kFont) {
    DynamicAreaItemG6 it;
    std::memset(&it, 0, sizeof it);
    it.areaId = id;
    it.area = Area(x, 0, w, h);
    it.text = TextParams(0, w);
    it.fontName = font;
    it.content = content;
    return it;
}

// The length leaves out the terminator, so "abc" gives 3. strlen needs a real string, which is why
// a test that wants a null text passes "" first and then overwrites the fields.
AreaSoundInfo Sound(uint8_t enable, const char* text) {
    AreaSoundInfo s;
    std::memset(&s, 0, sizeof s);
    s.enable = enable;
    s.settings[12] = 3;
    s.textLength = static_cast<uint32_t>(std::strlen(text));
    s.text = text;
    return s;
}

// A simulated card on loopback TCP with the calls the tests use to look into it. Everything read
// from the card state goes through withState and comes back as a copy, so a test can keep a result
// while later calls change the card.
class CardG6 {
public:
    // Members are constructed before the constructor body runs, so `tcp` is ready for setColour
    // although it is declared last.
    explicit CardG6(int colourMode = 1) { setColour(colourMode); }
    // The card's colour mode has to agree with the colour argument of the calls that follow, since
    // the card decodes pages with this value. The directory is where the decoded pages land, as
    // show/dyn-<area>-<page>.png.
    void setColour(int colourMode) {
        tcp.sim.withState([colourMode](cardsim::CardState& s) {
            s.ext<DynamicAreas>().colourMode = colourMode;
            s.ext<DynamicAreas>().showDir = "show";
            return 0;
        });
    }
    // An id the card does not hold gives a default-made DynamicArea instead of a failure, so a
    // test should check something that an absent area could not satisfy, such as its pages.
    DynamicArea area(uint8_t id) {
        return tcp.sim.withState([id](cardsim::CardState& s) {
            auto& areas = s.ext<DynamicAreas>().areas;
            auto it = areas.find(id);
            return it == areas.end() ? DynamicArea{} : it->second;
        });
    }
    std::vector<cardsim::DynamicViolation> violations() {
        return tcp.sim.withState([](cardsim::CardState& s) { return s.ext<DynamicAreas>().violations; });
    }
    // Hex of the newest area command. It is an empty string when none has arrived, so a comparison
    // fails cleanly instead of reading back() of an empty list.
    std::string last() const {
        auto sent = tcp.commands(0xA7, 0x00);
        return sent.empty() ? std::string() : ToHex(sent.back().command);
    }
    size_t adds() const { return tcp.commands(0xA7, 0x00).size(); }
    int port() const { return tcp.port(); }
    LoopbackCard tcp{Identity::forType(0x0062)};
};

// Each test gets a new card, but the library keeps state of its own in the process, as does the
// working directory. SetUp therefore makes the fixtures, deletes the log and puts the dual-pixel
// setting back to 1, so that no test depends on what ran before it.
class DynamicG6 : public ::testing::Test {
protected:
    void SetUp() override {
        Fixtures();
        ASSERT_TRUE(card.tcp.started);
        ::unlink("testDemoLog");
        // The setting outlives a test: DualPixelOrdersTheColourPlanes changes it, and could leave
        // it changed if an assertion ended that test early.
        zmDual_dynamicArea_SetDualPixel(1);
    }
    // Every test in the fixture also asserts that the card found nothing wrong with what it
    // received. The streamed message is evaluated only when the expectation fails, so indexing
    // element 0 happens only when there is one.
    void TearDown() override { EXPECT_TRUE(card.violations().empty()) << card.violations()[0].why; }
    CardG6 card;
};

std::pair<int, int> LitColumns(const cardsim::RgbaImage& img) {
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

// Measures with cairo, independently of the library's own rendering. The 1 x 1 surface is enough
// because nothing is drawn on it. e.width is the extent of the ink and not the advance, which
// makes it comparable with a span from LitColumns.
double InkWidth(const char* text, double pixels) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(s);
    cairo_select_font_face(cr, kFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, pixels);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return e.width;
}

// 00*10 stands for ten zero bytes. After seven bytes of command head comes the entry length 3F 00
// 00 00 (63), then the area id 07. The page record starts at 1A, and 08 00 00 00 counts the pixel
// bytes: two rows of 32 bits. A lit pixel is a cleared bit. The leftmost pixel is the top bit of a
// 32-bit word sent low byte first, so 16 lit columns make 0000FFFF, sent as FF FF 00 00.
const char kPicVector[] =
    "01 A7 00 00 00 01 00 3F 00 00 00 07 00 05 00 01 00 00 01 00 00 00 00 10 00 00 00 00 20 00 02 00 "
    "00*10 01 00 1A 00 00 00 00 01 02 03 04 05 06 00 00 00*13 08 00 00 00 FF FF 00 00 FF FF 00 00";

}  // namespace

TEST_F(DynamicG6, PictureAreaByHandOverTcpAndSerial) {
    // The first seven values turn up in the page record as 00 01 02 03 04 05 06. The last three,
    // 10 00 07, do not: zeros follow there up to the pixel length.
    const DisplayParamsG6 d = Display({0, 1, 2, 3, 4, 5, 6, 0x10, 0, 7});
    testing::internal::CaptureStdout();
    ASSERT_EQ(zmDual_dynamicArea_AddAreaPic_6G(kLoopback, card.port(), 1, 7, 0, 0, 32, 2, &d, "half.png"), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(card.last(), ToHex(HexBytes(kPicVector)));
    // One connection for the ping and one for the send. APictureCardOfAnotherTypeGetsNothing uses
    // the gap between them.
    EXPECT_EQ(card.tcp.server.accepted(), 2u);
    EXPECT_NE(out.find("retdata.ControllerType == 0x62 \nret =====cmd_tcpPing===== 0 \n"), std::string::npos);
    // The literal is split because C is a hex digit: joined up, the escape \xAC would swallow the
    // first letter of "Client".
    EXPECT_NE(out.find("KW_Client init\xBA\xF3\xA3\xAC" "Client.m_DeviceType == 0x62 \n"), std::string::npos);
    const auto img = cardsim::readPng("show/dyn-7-0.png");
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(img->width, 32);
    EXPECT_EQ(LitColumns(*img), (std::pair<int, int>{0, 15}));

    // The serial export must produce the same command byte for byte. This is a second card, so the
    // colour mode set on the fixture's card does not apply and has to be set again.
    PtyCard pty(Identity::forType(0x0062));
    ASSERT_TRUE(pty.started);
    pty.sim.withState([](cardsim::CardState& s) { return s.ext<DynamicAreas>().colourMode = 1; });
    testing::internal::CaptureStdout();
    ASSERT_EQ(zmDual_dynamicArea_AddAreaPic_6G_Serial(pty.path(), kFastBaud, 1, 7, 0, 0, 32, 2, &d, "half.png"), 0);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(pty.commands(0xA7, 0x00).size(), 1u);
    EXPECT_EQ(ToHex(pty.commands(0xA7, 0x00)[0].command), ToHex(HexBytes(kPicVector)));
}

TEST_F(DynamicG6, FramedInformationsByHand) {
    // The fifth inner value is the frame's thickness, here 2, the same as the height of
    // white4x2.png. It takes 2 pixels from each side, so a 32 x 16 area leaves 28 x 12 for the
    // content, exactly the size of white28x12.png.
    const DynamicFrameInfoG6 frame{1, {1, 2, 3, 4, 2}, 0, "white4x2.png"};
    DynamicAreaInfo pic;
    std::memset(&pic, 0, sizeof pic);
    pic.type = 2;
    pic.effect = 1;
    pic.display2 = 2;
    pic.display3 = 3;
    // Sent low byte first, so 0x0504 supplies the 04 05 in the run 01 02 03 04 05 06 of the
    // expected page record.
    pic.displayWord = 0x0504;
    pic.display6 = 6;
    pic.filePath = "white28x12.png";
    DynamicAreaInfo* items[] = {&pic};
    testing::internal::CaptureStdout();
    ASSERT_EQ(zmDual_dynamicArea_AddAreaInfos_6G(kLoopback, card.port(), 1, 9, 0x11, 0x2233, 1, 0, nullptr, 0x44, 0,
                                                 0, 32, 16, &frame, 1, items),
              0);
    testing::internal::GetCapturedStdout();
    // The frame picture's rows are FF FF FF 0F: four lit pixels clear the top four bits of the
    // word. Each of the twelve content rows is 03 00 00 C0, the word C0000003: two dark columns at
    // either side where the frame lies, and 28 lit ones between them.
    EXPECT_EQ(card.last(), ToHex(HexBytes("01 A7 00 00 00 01 00 54 00 00 00 09 11 33 22 01 00 00 44 00 00 00 00 "
                                          "10 00 00 00 00 20 00 10 00 01 01 02 03 04 02 00*8 FF FF FF 0F FF FF FF "
                                          "0F 00 00 00 00 00 00 00 00 00 01 00 1A 00 00 00 00 01 02 03 04 05 06 00 "
                                          "00 00*9 00 00 00 00 30 00 00 00 03*1 00 00 C0 03 00 00 C0 03 00 00 C0 "
                                          "03 00 00 C0 03 00 00 C0 03 00 00 C0 03 00 00 C0 03 00 00 C0 03 00 00 C0 "
                                          "03 00 00 C0 03 00 00 C0 03 00 00 C0")));
    // One connection more than the picture form opens. The serial test shows the matching pattern
    // in requests: two searches, then the area.
    EXPECT_EQ(card.tcp.server.accepted(), 3u);
    // SetUp deleted the log, so what is found here was written by this call. The null font name
    // passed above is printed as (null).
    const std::string log = ReadFile("testDemoLog");
    EXPECT_NE(log.find(" [TEST] [DEBUG   ] # DEMO # uWidth = 32;  uHeight = 16;  fontName = (null); \r\n\n"),
              std::string::npos)
        << log;
    const DynamicArea a = card.area(9);
    EXPECT_EQ(a.frameFlag, 1);
    EXPECT_EQ(a.drawWidth(), 28);
    const auto screen = cardsim::readPng("show/dyn-screen.png");
    ASSERT_TRUE(screen.has_value());
    EXPECT_EQ(screen->width, 32);
    EXPECT_EQ(screen->height, 16);
    EXPECT_EQ(screen->at(0, 0)[0], 128);  // the frame border
    EXPECT_EQ(screen->at(5, 5)[0], 255);  // the picture, lit inside it
}

TEST_F(DynamicG6, ThreePicturesInOneCommand) {
    // Three widths with known bytes: all lit, all dark, and 8 pixels that do not fill a 32-bit
    // word. The items lie side by side at x 0, 32 and 64.
    DynamicAreaItemG6 items[] = {Item(1, 0, 32, 1, "white32.png"), Item(2, 32, 32, 1, "black32.png"),
                                 Item(3, 64, 8, 1, "white8.png")};
    testing::internal::CaptureStdout();
    ASSERT_EQ(zmDual_dynamicAreaS_AddAreaPic_6G(kLoopback, card.port(), 1, 3, items), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("retdata.ControllerType == 0x62 \n"), std::string::npos);
    const auto sent = card.tcp.commands(0xA7, 0x00);
    ASSERT_EQ(sent.size(), 1u);
    const cardsim::Bytes& p = sent[0].command;
    ASSERT_EQ(p.size(), 220u);
    EXPECT_EQ(ToHex(cardsim::Bytes(p.begin(), p.begin() + 7)), "01 A7 00 00 00 03 00");
    // The three 67-byte entries stand one after another behind the 7-byte head, and the pixels of
    // all areas follow them: 7 + 3 * 67 + 12 = 220. The field at offset 22 of a page record says
    // where its pixels start in that shared block, so it must read 0, 4 and 8.
    for (int i = 0; i < 3; ++i) {
        const size_t head = 7 + 67 * i;
        EXPECT_EQ(p[head + 4], i + 1);
        EXPECT_EQ(cardsim::get32(p, head + 37 + 22), 4u * i);
    }
    // Four bytes per picture, with lit bits cleared: the white one is 00 00 00 00 and the black
    // one FF FF FF FF. The 8-pixel one is padded with set bits to 00FFFFFF, which is sent as FF FF
    // FF 00.
    EXPECT_EQ(ToHex(cardsim::Bytes(p.end() - 12, p.end())), "00 00 00 00 FF FF FF FF FF FF FF 00");
    EXPECT_EQ(card.area(3).pages.size(), 1u);
}

TEST_F(DynamicG6, DualPixelOrdersTheColourPlanes) {
    // Has to match the 2 passed as colour in the calls below.
    card.setColour(2);
    const DisplayParamsG6 d = Display({});
    // A 32 x 1 page takes 4 bytes per colour plane, so the last 8 bytes of the command are its two
    // planes in sending order.
    auto page = [&] {
        auto sent = card.tcp.commands(0xA7, 0x00);
        const cardsim::Bytes& p = sent.back().command;
        return ToHex(cardsim::Bytes(p.end() - 8, p.end()));
    };
    testing::internal::CaptureStdout();
    ASSERT_EQ(zmDual_dynamicArea_AddAreaPic_6G(kLoopback, card.port(), 2, 1, 0, 0, 32, 1, &d, "red32.png"), 0);
    // Red clears every bit of the red plane and leaves the other plane set. With setting 1 the red
    // plane comes first; setting 2 swaps the two.
    EXPECT_EQ(page(), "00 00 00 00 FF FF FF FF");
    zmDual_dynamicArea_SetDualPixel(2);
    ASSERT_EQ(zmDual_dynamicArea_AddAreaPic_6G(kLoopback, card.port(), 2, 1, 0, 0, 32, 1, &d, "red32.png"), 0);
    EXPECT_EQ(page(), "FF FF FF FF 00 00 00 00");
    // Back to 1 on purpose before the next two calls: only then does an order that ignores the
    // setting differ from one that agrees with it.
    zmDual_dynamicArea_SetDualPixel(1);
    const DynamicFrameInfoG6 noFrame{0, {0, 0, 0, 0, 0}, 0, nullptr};
    DynamicAreaInfo pic;
    std::memset(&pic, 0, sizeof pic);
    pic.type = 2;
    pic.filePath = "red32.png";
    DynamicAreaInfo* items[] = {&pic};
    ASSERT_EQ(zmDual_dynamicArea_AddAreaInfos_6G(kLoopback, card.port(), 2, 1, 0, 5, 1, 0, nullptr, 1, 0, 0, 32, 1,
                                                 &noFrame, 1, items),
              0);
    EXPECT_EQ(page(), "FF FF FF FF 00 00 00 00");  // this form always renders with 2
    // This form takes an array of structs where the one above takes an array of pointers. Its
    // planes come out in the order of setting 1, unlike the other form's under the same setting.
    ASSERT_EQ(zmDual_dynamicArea_AddAreaInfos_6G_V2(kLoopback, card.port(), 2, 1, 0, 5, 1, 0, nullptr, 1, 0, 0, 32,
                                                    1, &noFrame, 1, &pic, nullptr),
              0);
    EXPECT_EQ(page(), "00 00 00 00 FF FF FF FF");
    testing::internal::GetCapturedStdout();
}

TEST_F(DynamicG6, ScrollingTextByFileAndFamily) {
    const char* text = "A scrolling text over windows";
    for (const char* font : {kFont, kFamily}) {
        testing::internal::CaptureStdout();
        ASSERT_EQ(zmDual_dynamicArea_AddAreaTxt_6G(kLoopback, card.port(), 1, 4, 0, 0, 64, 16, font, 12, text), 0);
        testing::internal::GetCapturedStdout();
        const DynamicArea a = card.area(4);
        // The text is cut into windows as wide as the area, one page each: full ones of 64 columns
        // and a narrower last one. The checks below need a text whose width is not an exact
        // multiple of 64, so keep that in mind when changing it.
        ASSERT_GE(a.pages.size(), 3u) << font;
        for (size_t k = 0; k < a.pages.size(); ++k) {
            EXPECT_EQ(ToHex(cardsim::Bytes(a.pages[k].params.begin() + 1, a.pages[k].params.begin() + 7)),
                      "04 00 20 00 00 01");
            if (k + 1 < a.pages.size()) {
                EXPECT_EQ(a.pages[k].width, 64) << k;
            }
        }
        EXPECT_LT(a.pages.back().width, 64);
        EXPECT_GT(a.pages.back().width, 0);
        // The windows side by side, the last cropped: the text's lit span.
        std::vector<cardsim::RgbaImage> strips;
        int width = 0;
        for (size_t k = 0; k < a.pages.size(); ++k) {
            auto img = cardsim::readPng("show/dyn-4-" + std::to_string(k) + ".png");
            ASSERT_TRUE(img.has_value());
            width += img->width;
            strips.push_back(*img);
        }
        EXPECT_EQ(strips.back().width, a.pages.back().width);
        // Putting the windows together again shows that no column is lost or repeated where the
        // text was cut; either would change the lit span.
        cardsim::RgbaImage all(width, 16);
        int x = 0;
        for (auto& s : strips) {
            all.blit(s, x, 0);
            x += s.width;
        }
        const auto lit = LitColumns(all);
        // 12 points at 96 dots per inch are 12 * 96 / 72 = 16 pixels.
        const double ink = InkWidth(text, 16);  // 12 points
        EXPECT_NEAR(lit.second - lit.first + 1, ink, 6.0) << font;  // unsmoothed glyph edges
    }
}

TEST_F(DynamicG6, SoundAndProgramLists) {
    const DynamicAreaParamsG6 plain = Area(0, 0, 64, 16);
    DynamicAreaParamsG6 withSound = plain;
    withSound.sound = Sound(1, "abc");
    const TextParamsG6 tp = TextParams(0, 64, 1);
    ASSERT_EQ(zmDual_dynamicArea_AddAreaTxtDetails_6G(kLoopback, card.port(), 1, 2, &withSound, &tp, kFont, "Hi"), 0);
    const DynamicArea s = card.area(2);
    EXPECT_EQ(s.soundFlag, 1);
    EXPECT_EQ(std::string(s.soundText.begin(), s.soundText.end()), "abc");
    const size_t withLen = card.tcp.commands(0xA7, 0x00).back().command.size();
    // The text and its length stay in place, so only the enable value differs from the first call.
    // A value of 2 is treated as no sound.
    withSound.sound.enable = 2;
    ASSERT_EQ(zmDual_dynamicArea_AddAreaTxtDetails_6G(kLoopback, card.port(), 1, 2, &withSound, &tp, kFont, "Hi"), 0);
    EXPECT_EQ(card.area(2).soundFlag, 0);
    // Without sound the command is 23 bytes shorter: the 3 bytes of "abc" and 20 bytes of other
    // sound fields. The whole block goes, not just the flag.
    EXPECT_EQ(card.tcp.commands(0xA7, 0x00).back().command.size() + 23, withLen);

    const uint16_t ids[] = {7, 9};
    testing::internal::CaptureStdout();
    ASSERT_EQ(zmDual_dynamicArea_AddAreaTxtDetails_WithProgram_6G(kLoopback, card.port(), 1, 3, &plain, &tp, kFont,
                                                                  "Hi", 2, ids),
              0);
    const DynamicArea p = card.area(3);
    EXPECT_EQ(p.programIds, (std::vector<uint16_t>{7, 9}));
    EXPECT_EQ(p.optionByte2, 0);
    // A count of 0 allows a null list and is reported by the card as having no program list. A
    // count of 2 with a null list is refused, as RefusalsReachNoCard checks.
    ASSERT_EQ(zmDual_dynamicArea_AddAreaTxtDetails_WithProgram_6G(kLoopback, card.port(), 1, 3, &plain, &tp, kFont,
                                                                  "Hi", 0, nullptr),
              0);
    EXPECT_EQ(card.area(3).noProgramList, 1);
    EXPECT_EQ(card.area(3).optionByte2, 0);
    DynamicAreaItemG6 items[] = {Item(5, 0, 32, 16, "a", kShortFont), Item(6, 32, 32, 16, "b", kShortFont)};
    // Sound is set on the second item only, to show that it is kept per area, while the program
    // list given once to the call reaches both areas.
    items[1].area.sound = Sound(1, "xyz");
    ASSERT_EQ(zmDual_dynamicAreaS_AddTxtDetails_WithProgram_6G(kLoopback, card.port(), 1, 2, items, 2, ids), 0);
    testing::internal::GetCapturedStdout();
    for (uint8_t id : {5, 6}) {
        EXPECT_EQ(card.area(id).programIds, (std::vector<uint16_t>{7, 9}));
        EXPECT_EQ(card.area(id).optionByte2, 0);
    }
    EXPECT_EQ(card.area(5).soundFlag, 0);
    EXPECT_EQ(card.area(6).soundFlag, 1);
}

// Bad arguments must be caught before the library opens a connection or writes to its log. Each
// entry is a label and a call expected to return -1, and the label is printed when one does not.
TEST_F(DynamicG6, RefusalsReachNoCard) {
    const int p = card.port();
    const DynamicAreaParamsG6 area = Area(0, 0, 64, 16);
    DynamicAreaParamsG6 zero = area;
    zero.width = 0;
    DynamicAreaParamsG6 loud = area;
    loud.sound = Sound(1, "abc");
    // The text behind the pointer is still three bytes long, so the call has to be turned down on
    // the length alone, before the text is read.
    loud.sound.textLength = 65516;
    DynamicAreaParamsG6 mute = area;
    mute.sound = Sound(1, "");
    mute.sound.textLength = 4;
    mute.sound.text = nullptr;
    const TextParamsG6 tp = TextParams(0, 64);
    const DisplayParamsG6 d = Display({});
    // One more than the 512 that ProgramCountOf512IsSent gets through.
    std::vector<uint16_t> ids(513, 1);
    // Only the second item lacks its text. The call with count 2 must therefore look past the
    // first item, while calls with count 1 use the good entry and are refused for another reason.
    DynamicAreaItemG6 items[] = {Item(1, 0, 32, 16, "a"), Item(2, 32, 32, 16, nullptr)};
    DynamicAreaItemG6 noFont[] = {Item(1, 0, 32, 16, "a", nullptr)};
    DynamicAreaItemG6 noPic[] = {Item(1, 0, 32, 16, "missing.png")};
    DynamicAreaItemG6 thin[] = {Item(1, 0, 32, 0, "a")};
    // A frame 8 thick in an area 16 wide leaves 16 - 2 * 8 = 0 columns for the content.
    const DynamicFrameInfoG6 thick{1, {1, 2, 3, 4, 8}, 0, "white4x2.png"};
    const DynamicFrameInfoG6 noPath{1, {1, 2, 3, 4, 1}, 0, nullptr};
    const DynamicFrameInfoG6 noFrame{0, {0, 0, 0, 0, 0}, 0, nullptr};
    DynamicAreaInfo text;
    std::memset(&text, 0, sizeof text);
    text.type = 1;
    text.fontName = kFont;  // no text
    DynamicAreaInfo* nullEntry[] = {nullptr};
    DynamicAreaInfo* textless[] = {&text};
    // The lambdas hold references to the locals above, so they must run inside this test. Port
    // 1023 is one below the lowest accepted port, which TheLowestPortTaken uses.
    const std::vector<std::pair<const char*, std::function<int()>>> calls = {
        {"port 1023", [] { return zmDual_dynamicArea_AddAreaTxt_6G(kLoopback, 1023, 1, 1, 0, 0, 64, 16, kFont, 12, "x"); }},
        {"NULL address", [] { return zmDual_dynamicArea_AddAreaTxt_6G(nullptr, 5000, 1, 1, 0, 0, 64, 16, kFont, 12, "x"); }},
        {"NULL font", [p] { return zmDual_dynamicArea_AddAreaTxt_6G(kLoopback, p, 1, 1, 0, 0, 64, 16, nullptr, 12, "x"); }},
        {"NULL text", [p] { return zmDual_dynamicArea_AddAreaTxt_6G(kLoopback, p, 1, 1, 0, 0, 64, 16, kFont, 12, nullptr); }},
        {"height 0", [p] { return zmDual_dynamicArea_AddAreaTxt_6G(kLoopback, p, 1, 1, 0, 0, 64, 0, kFont, 12, "x"); }},
        {"NULL area", [p, &tp] { return zmDual_dynamicArea_AddAreaTxtDetails_6G(kLoopback, p, 1, 1, nullptr, &tp, kFont, "x"); }},
        {"NULL params", [p, &area] { return zmDual_dynamicArea_AddAreaTxtDetails_6G(kLoopback, p, 1, 1, &area, nullptr, kFont, "x"); }},
        {"width 0", [p, &zero, &tp] { return zmDual_dynamicArea_AddAreaTxtDetails_6G(kLoopback, p, 1, 1, &zero, &tp, kFont, "x"); }},
        {"sound 65516", [p, &loud, &tp] { return zmDual_dynamicArea_AddAreaTxtDetails_6G(kLoopback, p, 1, 1, &loud, &tp, kFont, "x"); }},
        {"sound no text", [p, &mute, &tp] { return zmDual_dynamicArea_AddAreaTxtDetails_6G(kLoopback, p, 1, 1, &mute, &tp, kFont, "x"); }},
        {"513 ids", [p, &area, &tp, &ids] { return zmDual_dynamicArea_AddAreaTxtDetails_WithProgram_6G(kLoopback, p, 1, 1, &area, &tp, kFont, "x", 513, ids.data()); }},
        {"ids NULL", [p, &area, &tp] { return zmDual_dynamicArea_AddAreaTxtDetails_WithProgram_6G(kLoopback, p, 1, 1, &area, &tp, kFont, "x", 2, nullptr); }},
        {"NULL display", [p] { return zmDual_dynamicArea_AddAreaPic_6G(kLoopback, p, 1, 1, 0, 0, 32, 2, nullptr, "half.png"); }},
        {"missing picture", [p, &d] { return zmDual_dynamicArea_AddAreaPic_6G(kLoopback, p, 1, 1, 0, 0, 32, 2, &d, "missing.png"); }},
        {"pic 513 ids", [p, &d, &ids] { return zmDual_dynamicArea_AddAreaPic_WithProgram_6G(kLoopback, p, 1, 1, 0, 0, 32, 2, &d, "half.png", 513, ids.data()); }},
        {"count 0", [p, &items] { return zmDual_dynamicAreaS_AddTxtDetails_6G(kLoopback, p, 1, 0, items); }},
        {"NULL items", [p] { return zmDual_dynamicAreaS_AddTxtDetails_6G(kLoopback, p, 1, 2, nullptr); }},
        {"text NULL in item 2", [p, &items] { return zmDual_dynamicAreaS_AddTxtDetails_6G(kLoopback, p, 1, 2, items); }},
        {"font NULL", [p, &noFont] { return zmDual_dynamicAreaS_AddTxtDetails_6G(kLoopback, p, 1, 1, noFont); }},
        {"height 0 item", [p, &thin] { return zmDual_dynamicAreaS_AddTxtDetails_6G(kLoopback, p, 1, 1, thin); }},
        {"item picture missing", [p, &noPic] { return zmDual_dynamicAreaS_AddAreaPic_6G(kLoopback, p, 1, 1, noPic); }},
        {"several port 1023", [&items] { return zmDual_dynamicAreaS_AddAreaPic_6G(kLoopback, 1023, 1, 1, items); }},
        {"several ids NULL", [p, &items] { return zmDual_dynamicAreaS_AddTxtDetails_WithProgram_6G(kLoopback, p, 1, 1, items, 2, nullptr); }},
        {"thick frame", [p, &thick, &textless] { return zmDual_dynamicArea_AddAreaInfos_6G(kLoopback, p, 1, 1, 0, 5, 1, 0, nullptr, 1, 0, 0, 16, 32, &thick, 1, textless); }},
        {"frame path NULL", [p, &noPath, &textless] { return zmDual_dynamicArea_AddAreaInfos_6G(kLoopback, p, 1, 1, 0, 5, 1, 0, nullptr, 1, 0, 0, 64, 32, &noPath, 1, textless); }},
        {"NULL frame", [p, &textless] { return zmDual_dynamicArea_AddAreaInfos_6G(kLoopback, p, 1, 1, 0, 5, 1, 0, nullptr, 1, 0, 0, 64, 32, nullptr, 1, textless); }},
        {"NULL entry", [p, &noFrame, &nullEntry] { return zmDual_dynamicArea_AddAreaInfos_6G(kLoopback, p, 1, 1, 0, 5, 1, 0, nullptr, 1, 0, 0, 64, 32, &noFrame, 1, nullEntry); }},
        {"text item without text", [p, &noFrame, &textless] { return zmDual_dynamicArea_AddAreaInfos_6G(kLoopback, p, 1, 1, 0, 5, 1, 0, nullptr, 1, 0, 0, 64, 32, &noFrame, 1, textless); }},
        {"V2 NULL items", [p, &noFrame] { return zmDual_dynamicArea_AddAreaInfos_6G_V2(kLoopback, p, 1, 1, 0, 5, 1, 0, nullptr, 1, 0, 0, 64, 32, &noFrame, 1, nullptr, nullptr); }},
        {"V2 loud sound", [p, &noFrame, &loud] { DynamicAreaInfo none; std::memset(&none, 0, sizeof none); return zmDual_dynamicArea_AddAreaInfos_6G_V2(kLoopback, p, 1, 1, 0, 5, 1, 0, nullptr, 1, 0, 0, 64, 32, &noFrame, 1, &none, &loud.sound); }},
    };
    for (auto& c : calls) EXPECT_EQ(c.second(), -1) << c.first;
    // Counts connections and not commands, so even a ping before the argument checks would fail
    // this.
    EXPECT_EQ(card.tcp.server.accepted(), 0u);
    EXPECT_FALSE(ReadFile("testDemoLog").size() > 0);
}

TEST_F(DynamicG6, NameAndTextLengthsInOneFormOnly) {
    // The long text is paired with the short font name, so that -6 can only come from the text;
    // the nine-character name is paired with a short text for the same reason.
    const std::string text256(256, 't');
    DynamicAreaItemG6 longFont[] = {Item(1, 0, 32, 16, "a", "ninechars")};
    DynamicAreaItemG6 longText[] = {Item(1, 0, 32, 16, text256.c_str(), kShortFont)};
    testing::internal::CaptureStdout();
    EXPECT_EQ(zmDual_dynamicAreaS_AddTxtDetails_WithProgram_6G(kLoopback, card.port(), 1, 1, longFont, 0, nullptr), -5);
    EXPECT_EQ(zmDual_dynamicAreaS_AddTxtDetails_WithProgram_6G(kLoopback, card.port(), 1, 1, longText, 0, nullptr), -6);
    EXPECT_EQ(card.adds(), 0u);
    // The very same items are accepted by the form without a program list, so the two limits must
    // not be moved into checks shared by both forms.
    EXPECT_EQ(zmDual_dynamicAreaS_AddTxtDetails_6G(kLoopback, card.port(), 1, 1, longFont), 0);
    EXPECT_EQ(zmDual_dynamicAreaS_AddTxtDetails_6G(kLoopback, card.port(), 1, 1, longText), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(card.adds(), 2u);
}

TEST_F(DynamicG6, ProgramCountOf512IsSent) {
    std::vector<uint16_t> ids(512);
    // The ids run from 1 to 512 with no repeats, so a lost, doubled or reordered one shows in the
    // comparison below.
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<uint16_t>(i + 1);
    const DisplayParamsG6 d = Display({});
    testing::internal::CaptureStdout();
    ASSERT_EQ(zmDual_dynamicArea_AddAreaPic_WithProgram_6G(kLoopback, card.port(), 1, 1, 0, 0, 32, 2, &d, "half.png",
                                                           512, ids.data()),
              0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(card.area(1).programIds, ids);
}

TEST_F(DynamicG6, SerialSpeedIndexChecks) {
    PtyCard pty(Identity::forType(0x0062));
    ASSERT_TRUE(pty.started);
    pty.sim.withState([](cardsim::CardState& s) { return s.ext<DynamicAreas>().colourMode = 1; });
    const DynamicAreaParamsG6 area = Area(0, 0, 32, 16);
    const TextParamsG6 tp = TextParams(0, 32);
    const DisplayParamsG6 d = Display({});
    // Both calls fail on speed index 3, but only the picture form writes a log line. The log has
    // to be checked for being empty before the picture call, because that call fills it.
    EXPECT_EQ(zmDual_dynamicArea_AddAreaTxtDetails_6G_Serial(pty.path(), 3, 1, 1, &area, &tp, kFont, "x"), -1);
    EXPECT_EQ(ReadFile("testDemoLog"), "");
    EXPECT_EQ(zmDual_dynamicArea_AddAreaPic_6G_Serial(pty.path(), 3, 1, 1, 0, 0, 32, 2, &d, "half.png"), -1);
    EXPECT_NE(ReadFile("testDemoLog").find("oSerialClient.init error! pSerialName=" + std::string(pty.path()) +
                                           ", nBaudRateIndex=3, err="),
              std::string::npos);
    EXPECT_EQ(zmDual_dynamicArea_AddAreaPic_6G_Serial(pty.path(), 0, 1, 1, 0, 0, 32, 2, &d, "half.png"), -1);
    // None of the three refused speeds let anything through to the card.
    EXPECT_EQ(pty.count(), 0u);
    ASSERT_EQ(zmDual_dynamicArea_AddAreaTxtDetails_6G_Serial(pty.path(), kFastBaud, 1, 1, &area, &tp, kFont, "x"), 0);
    const DynamicFrameInfoG6 noFrame{0, {0, 0, 0, 0, 0}, 0, nullptr};
    DynamicAreaInfo pic;
    std::memset(&pic, 0, sizeof pic);
    pic.type = 2;
    pic.filePath = "half.png";
    DynamicAreaInfo* items[] = {&pic};
    // The text call just made has already left requests on this card, so the ones that follow are
    // counted from here.
    const size_t before = pty.count();
    ASSERT_EQ(zmDual_dynamicArea_AddAreaInfos_G6_Serial(pty.path(), kFastBaud, 1, 2, 0, 5, 1, 0, nullptr, 1, 0, 0, 32,
                                                        2, &noFrame, 1, items),
              0);
    auto reqs = pty.sim.requests();
    ASSERT_EQ(reqs.size() - before, 3u);  // identified twice, then the area
    EXPECT_EQ(reqs[before].kind, cardsim::RequestKind::Search);
    EXPECT_EQ(reqs[before + 1].kind, cardsim::RequestKind::Search);
    EXPECT_EQ(reqs[before + 2].kind, cardsim::RequestKind::Bulk);
    DynamicAreaItemG6 one[] = {Item(4, 0, 32, 2, "half.png")};
    ASSERT_EQ(zmDual_dynamicAreaS_AddAreaPic_WithProgram_6G_Serial(pty.path(), kFastBaud, 1, 1, one, 0, nullptr), 0);
    // The text call, the information call and this last one, with one area command each.
    EXPECT_EQ(pty.commands(0xA7, 0x00).size(), 3u);
}

// Changes one answer of the card at a time and records what each export returns for it. The
// results differ between exports for the same cause, and callers see these numbers, so they must
// not be unified.
TEST_F(DynamicG6, ResultsOneKnobEach) {
    const DynamicAreaParamsG6 area = Area(0, 0, 32, 16);
    const TextParamsG6 tp = TextParams(0, 32);
    DynamicAreaItemG6 items[] = {Item(1, 0, 32, 16, "a")};
    const DynamicFrameInfoG6 noFrame{0, {0, 0, 0, 0, 0}, 0, nullptr};
    DynamicAreaInfo pic;
    std::memset(&pic, 0, sizeof pic);
    pic.type = 2;
    pic.filePath = "half.png";
    DynamicAreaInfo* infos[] = {&pic};
    auto txt = [&] { return zmDual_dynamicArea_AddAreaTxt_6G(kLoopback, card.port(), 1, 1, 0, 0, 32, 16, kFont, 12, "x"); };
    auto details = [&] {
        return zmDual_dynamicArea_AddAreaTxtDetails_6G(kLoopback, card.port(), 1, 1, &area, &tp, kFont, "x");
    };
    auto several = [&] { return zmDual_dynamicAreaS_AddTxtDetails_6G(kLoopback, card.port(), 1, 1, items); };
    auto infosCall = [&] {
        return zmDual_dynamicArea_AddAreaInfos_6G(kLoopback, card.port(), 1, 1, 0, 5, 1, 0, nullptr, 1, 0, 0, 32, 2,
                                                  &noFrame, 1, infos);
    };
    testing::internal::CaptureStdout();
    // 0x8001 is 32769. Kept in a signed 16-bit value it becomes 32769 - 65536 = -32767, which the
    // text, several-areas and information forms return. The details form replaces it with -1.
    card.tcp.sim.setAnswer(0xA7, 0x00, cardsim::Answer::refuse(0x8001));
    EXPECT_EQ(txt(), -32767);
    EXPECT_EQ(several(), -32767);
    EXPECT_EQ(details(), -1);
    EXPECT_NE(ReadFile("testDemoLog").find("send_recv_cmd_1K error! pIP=127.0.0.1, nPort=" + std::to_string(card.port()) +
                                           ", DataLen="),
              std::string::npos);
    EXPECT_EQ(infosCall(), -32767);  // the bulk sender's own result is 16-bit
    // An answer that carries data but no bytes is a different case from a refusal, and gives the
    // text form its own result.
    card.tcp.sim.setAnswer(0xA7, 0x00, cardsim::Answer::data({}));
    EXPECT_EQ(txt(), -6);
    // The area command is accepted again from here on, so the failures below come from the ping
    // alone.
    card.tcp.sim.setAnswer(0xA7, 0x00, cardsim::Answer::ack());
    const size_t adds = card.adds();
    // The same refusal of the ping gives four outcomes: the text form narrows it to -32767, the
    // information form returns the full 32769, and the other two return -1. The answer is scripted
    // anew before each call.
    for (auto& call : std::vector<std::pair<int, std::function<int()>>>{{-32767, txt}, {-1, several}, {32769, infosCall}, {-1, details}}) {
        card.tcp.scriptPingAnswer(cardsim::Answer::refuse(0x8001));
        EXPECT_EQ(call.second(), call.first);
    }
    // A refused ping ends the call before the area command goes out.
    EXPECT_EQ(card.adds(), adds);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("cmd_tcpPing run error..."), std::string::npos);
    EXPECT_NE(ReadFile("testDemoLog").find("cmd_tcpPing run error! pIP=127.0.0.1"), std::string::npos);
}

TEST_F(DynamicG6, APictureCardOfAnotherTypeGetsNothing) {
    int searches = 0;
    card.tcp.sim.on(0xA2, 0x00, [&searches](const cardsim::Request&, cardsim::CardState& s) {
        // The identity changes while the third search is being handled, and pass() then leaves the
        // answer to the card itself. The ping has thus seen type 0x62 and the send connection sees
        // 0x63, which must stop the call with -99.
        if (++searches == 3) s.identity = Identity::forType(0x0063);  // the send connection's search
        return cardsim::Answer::pass();
    });
    const DisplayParamsG6 d = Display({});
    testing::internal::CaptureStdout();
    EXPECT_EQ(zmDual_dynamicArea_AddAreaPic_6G(kLoopback, card.port(), 1, 1, 0, 0, 32, 2, &d, "half.png"), -99);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("oClient.m_DeviceType != retdata.ControllerType \n"),
              std::string::npos);
    EXPECT_EQ(card.adds(), 0u);
}

TEST_F(DynamicG6, AFontFileThatDoesNotOpenFallsBack) {
    testing::internal::CaptureStdout();
    // Unlike a null font name, which is refused, a name that cannot be opened is reported on
    // stdout and the text is still drawn and sent.
    EXPECT_EQ(zmDual_dynamicArea_AddAreaTxt_6G(kLoopback, card.port(), 1, 1, 0, 0, 64, 16, "missing.ttf", 12, "Hi"), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("opening font"), std::string::npos) << out;
    EXPECT_GE(card.area(1).pages.size(), 1u);
}

TEST_F(DynamicG6, AColourModeThePixelModeCannotPackSendsNothing) {
    const DisplayParamsG6 d = Display({});
    testing::internal::CaptureStdout();
    // The 4 is the colour argument. The test checks that no area command follows, not that no
    // connection was made.
    EXPECT_EQ(zmDual_dynamicArea_AddAreaPic_6G(kLoopback, card.port(), 4, 1, 0, 0, 32, 2, &d, "half.png"), -1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(card.adds(), 0u);
}

TEST_F(DynamicG6, APayloadAboveOneFrameArrivesWhole) {
    card.setColour(3);
    // One plane of a 256 x 128 picture is 32 * 128 = 4096 bytes. Three pictures of two planes
    // would make 24576 and stay below the bound checked here; with three planes they make 36864.
    DynamicAreaItemG6 items[] = {Item(1, 0, 256, 128, "big.png"), Item(2, 0, 256, 128, "big.png"),
                                 Item(3, 0, 256, 128, "big.png")};
    testing::internal::CaptureStdout();
    ASSERT_EQ(zmDual_dynamicAreaS_AddAreaPic_6G(kLoopback, card.port(), 3, 3, items), 0);
    testing::internal::GetCapturedStdout();
    const auto sent = card.tcp.commands(0xA7, 0x00);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_GT(sent[0].command.size(), 32768u);
    EXPECT_EQ(card.area(3).pages.size(), 1u);
}

TEST_F(DynamicG6, AnExceptionWhileRenderingSendsNothing) {
    // A page beyond the packer's bit planes throws while the pages are made.
    const DisplayParamsG6 d = Display({});
    // Rows are padded to whole 32-bit words, so 32767 columns take 4096 bytes and 200 rows make
    // 819200 bytes for a single plane.
    const DynamicAreaParamsG6 area = Area(0, 0, 32767, 200);
    const TextParamsG6 tp = TextParams(0, 32767, 1);
    DynamicAreaItemG6 items[] = {Item(1, 0, 32767, 200, "x")};
    testing::internal::CaptureStdout();
    // The same failure has a different result in each of the three forms: -22, -1 and -7. No
    // exception may leave an export, since the test itself catches none.
    EXPECT_EQ(zmDual_dynamicArea_AddAreaPic_6G(kLoopback, card.port(), 1, 1, 0, 0, 32767, 200, &d, "half.png"), -22);
    EXPECT_EQ(zmDual_dynamicArea_AddAreaTxtDetails_6G(kLoopback, card.port(), 1, 1, &area, &tp, kFont, "x"), -1);
    EXPECT_EQ(zmDual_dynamicAreaS_AddTxtDetails_6G(kLoopback, card.port(), 1, 1, items), -7);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("catch(...) at dynamicArea_AddAreaPic_6G\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("catch(...) at dynamicAreaS_AddTxtDetails_6G\r\n"), std::string::npos);
    EXPECT_EQ(card.adds(), 0u);
    // The lock was released: the next call goes through.
    testing::internal::CaptureStdout();
    EXPECT_EQ(zmDual_dynamicArea_AddAreaPic_6G(kLoopback, card.port(), 1, 1, 0, 0, 32, 2, &d, "half.png"), 0);
    testing::internal::GetCapturedStdout();
}

// Stands outside the fixture because it needs a server on a fixed port. What SetUp and CardG6 do
// elsewhere, making the fixtures and setting the colour mode, is done by hand here.
TEST(DynamicG6Port, TheLowestPortTaken) {
    Fixtures();
    cardsim::CardSim sim(Identity::forType(0x0062));
    cardsim::installCardState(sim);
    sim.withState([](cardsim::CardState& s) { return s.ext<DynamicAreas>().colourMode = 1; });
    cardsim::TcpServer::Options o;
    o.port = 1024;
    cardsim::TcpServer server(sim, o);
    // Another process may hold the port, which says nothing about the library, so the test is
    // skipped then instead of failing.
    if (!server.start()) GTEST_SKIP() << "port 1024 in use";
    testing::internal::CaptureStdout();
    EXPECT_EQ(zmDual_dynamicArea_AddAreaTxt_6G(kLoopback, 1024, 1, 1, 0, 0, 64, 16, kFont, 12, "x"), 0);
    // 1024 + 65536 = 66560 passes the lower bound and then reaches the same server, as its low 16
    // bits are 1024 again.
    EXPECT_EQ(zmDual_dynamicArea_AddAreaTxt_6G(kLoopback, 1024 + 65536, 1, 1, 0, 0, 64, 16, kFont, 12, "x"), 0);
    testing::internal::GetCapturedStdout();
    // Two calls with two connections each, which proves that the second call arrived here too.
    EXPECT_EQ(server.accepted(), 4u);
}
