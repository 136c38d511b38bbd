// Generation-5 record of the text and picture area, against bytes worked out
// by hand; frames packed at write time; picture records kept with their
// pictures; page limits; the bit-plane overflow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "HexBytes.h"
#include "PngFixtures.h"
#include "areas/PicturesArea.h"
#include "text/ScreenSettings.h"

namespace {

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Each value is split into low byte and high byte, the order in which the expected records below
// show them again.
void setHeader(PicturesArea& a, uint16_t x, uint16_t y, uint16_t w, uint16_t h) {
    const uint8_t raw[9] = {0,
                            uint8_t(x), uint8_t(x >> 8),
                            uint8_t(y), uint8_t(y >> 8),
                            uint8_t(w), uint8_t(w >> 8),
                            uint8_t(h), uint8_t(h >> 8)};
    a.setAreaHeader(raw);
}

// The text must give at least nine bytes, as the parser gets a bare pointer without a length. The
// second byte is the effect code: "00 04 ..." selects effect 4.
PageParamsG5 display(const std::string& nineHex) {
    const std::vector<uint8_t> b = HexBytes(nineHex);
    return PageParamsG5::fromDisplayBytes(b.data());
}

// Checks on each use that the announced record length equals the number of bytes actually written.
std::vector<uint8_t> record(PicturesArea& a) {
    std::vector<uint8_t> out;
    EXPECT_EQ(a.WriteAreaData(out), 0);
    EXPECT_EQ(out.size(), a.RecordLengthG5());
    return out;
}

class AreaRecord : public ::testing::Test {
protected:
    void SetUp() override {
        setScreenParams(1, 0x0051, 1);  // single colour, 8-pixel groups
        // Written anew for each test, so the tests can run alone or in any order.
        writeRedBlackFixture("fixture.png");
    }
};

TEST_F(AreaRecord, PictureOnlyFixture) {
    PicturesArea a;
    setHeader(a, 0, 0, 8, 2);
    a.AddPic(0, "fixture.png", display("00 01 02 03 04 05 06 08 00"));
    a.GeneratePageData();
    // Header, no frame, one page: 13 + 2, the picture's own 13 bytes, the rows
    // (red row lit = 0 bits, black row = 1 bits).
    EXPECT_EQ(ToHex(record(a)),
              ToHex(HexBytes("00 00 00 00 00 08 00 02 00 00 01 00 0F 00 00 00 "
                             "00 01 02 03 04 05 06 08 00 00 00 00 00 00 FF")));
    // 9 header bytes, 1 for the frame flag, 2 for the page count, 4 for the page length, 13 for
    // the page's own record and 2 rows of one byte: 31.
    EXPECT_EQ(a.RecordLengthG5(), 31u);
    EXPECT_EQ(a.lastPageWidth(), 0);  // no text: the value the dynamic areas send as it is
    EXPECT_EQ(a.textPageCount(), 0);
    EXPECT_EQ(a.pagePictureRecords().size(), 1u);
}

TEST_F(AreaRecord, FrameRecordOf39Bytes) {
    writePngFixture("frame.png", 10, 1, [](int, int) { return 0xFFFF0000u; });
    PicturesArea a;
    setHeader(a, 7, 0, 10, 4);
    // The 0x55 in front does not reach the record; it is replaced by the frame flag 1.
    const uint8_t frame[7] = {0x55, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
    ASSERT_EQ(a.AddFrame(frame, "frame.png"), 0);
    // The frame is one pixel thick: x goes from 7 to 8, and the size from 10 x 4 to 8 x 2. The
    // record itself still carries the outer rectangle.
    EXPECT_EQ(a.xOffset(), 8);
    EXPECT_EQ(a.m_drawWidth, 8);
    EXPECT_EQ(a.m_drawHeight, 2);
    a.AddPic(0, "fixture.png", display("00 01 02 03 04 05 06 08 00"));
    a.GeneratePageData();
    // Frame block {1, bytes 1-6}; the 10 x 1 frame at x 0: 10 lit bits, 6 padding;
    // the page at x offset 8 starts a fresh group.
    EXPECT_EQ(ToHex(record(a)),
              ToHex(HexBytes("00 07 00 00 00 0A 00 04 00 01 11 22 33 44 55 66 00 3F "
                             "01 00 0F 00 00 00 00 01 02 03 04 05 06 08 00 00 00 00 00 00 FF")));
    // The 31 bytes of the unframed record plus 6 more bytes of frame block and 2 packed frame
    // bytes.
    EXPECT_EQ(a.RecordLengthG5(), 39u);
}

// Two areas with equal content, one framed under other screen settings, must end up with the same
// record. Packing the frame as soon as it is added would tie it to the settings of that moment.
TEST_F(AreaRecord, FrameIsPackedWithTheWriteSettings) {
    writePngFixture("frame.png", 10, 1, [](int, int) { return 0xFFFF0000u; });
    const uint8_t frame[7] = {1, 0, 0, 0, 0, 0, 0};
    // Framed under another colour mode: the write's settings decide the bytes.
    setScreenParams(2, 0x0051, 1);
    PicturesArea late;
    setHeader(late, 7, 0, 10, 4);
    ASSERT_EQ(late.AddFrame(frame, "frame.png"), 0);
    late.AddPic(0, "fixture.png", display("00 01 02 03 04 05 06 08 00"));
    // Switched back before the pages are generated, so only AddFrame and AddPic ran under the
    // other settings.
    setScreenParams(1, 0x0051, 1);
    late.GeneratePageData();
    // One plane of 16 bits: ten lit 0 bits followed by six 1 bits of padding.
    EXPECT_EQ(ToHex(late.packedFrame()), "00 3F");

    PicturesArea first;
    setHeader(first, 7, 0, 10, 4);
    ASSERT_EQ(first.AddFrame(frame, "frame.png"), 0);
    first.AddPic(0, "fixture.png", display("00 01 02 03 04 05 06 08 00"));
    first.GeneratePageData();
    EXPECT_EQ(record(late), record(first));
}

TEST_F(AreaRecord, NoFrameNoPagesAndNonZeroOffset) {
    PicturesArea a;
    setHeader(a, 1, 2, 16, 8);
    a.GeneratePageData();
    // The smallest record: nine header bytes, no frame, and a page count of zero, 12 bytes in all.
    EXPECT_EQ(ToHex(record(a)), ToHex(HexBytes("00 01 00 02 00 10 00 08 00 00 00 00")));

    std::vector<uint8_t> buf(20, 0xEE);
    uint32_t offset = 5;
    ASSERT_EQ(a.WriteAreaData(buf.data(), buf.size(), &offset), 0);
    // The offset moves on by the record length, 5 + 12 = 17, and the bytes on both sides of the
    // record keep their EE.
    EXPECT_EQ(offset, 17u);
    EXPECT_EQ(ToHex(buf), ToHex(HexBytes("EE*5 00 01 00 02 00 10 00 08 00 00 00 00 EE*3")));
    // A buffer too small is refused untouched.
    std::vector<uint8_t> small(16, 0xEE);
    offset = 5;
    EXPECT_EQ(a.WriteAreaData(small.data(), small.size(), &offset), -1);
    EXPECT_EQ(offset, 5u);
    EXPECT_EQ(ToHex(small), ToHex(HexBytes("EE*16")));
}

TEST_F(AreaRecord, PictureRecordsTravelWithTheirPictures) {
    writePngFixture("black.png", 8, 2, [](int, int) { return 0xFF000000u; });
    PicturesArea a;
    setHeader(a, 0, 0, 8, 2);
    a.AddPic(0, "fixture.png", display("00 01 00 00 00 00 00 08 00"));
    // Inserting at index 0 pushes the fixture back to index 1. The two records differ in their
    // second and eighth bytes, so a record left with the wrong picture would show.
    a.AddPic(0, "black.png", display("00 02 00 00 00 00 00 07 00"));  // goes first
    ASSERT_EQ(a.pictureNames(), (std::vector<std::string>{"black.png", "fixture.png"}));
    a.GeneratePageData();
    const std::vector<uint8_t> r = record(a);
    // Page 1: black (FF FF) with its own record; page 2: the red fixture with its own.
    EXPECT_EQ(ToHex(std::vector<uint8_t>(r.begin() + 10, r.end())),
              ToHex(HexBytes("02 00 "
                             "0F 00 00 00 00 02 00 00 00 00 00 07 00 00 00 00 00 FF FF "
                             "0F 00 00 00 00 01 00 00 00 00 00 08 00 00 00 00 00 00 FF")));
}

// The missing picture sits in the middle. If only its page were dropped and not its record,
// black.png would be written with the 09 record instead of its own 02.
TEST_F(AreaRecord, MissingPictureDropsItsRecord) {
    writePngFixture("black.png", 8, 2, [](int, int) { return 0xFF000000u; });
    PicturesArea a;
    setHeader(a, 0, 0, 8, 2);
    a.AddPic(0, "fixture.png", display("00 01 00 00 00 00 00 08 00"));
    a.AddPic(1, "missing.png", display("00 09 00 00 00 00 00 08 00"));
    a.AddPic(2, "black.png", display("00 02 00 00 00 00 00 08 00"));
    testing::internal::CaptureStdout();
    a.GeneratePageData();
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error:The picture does not exist.ID:0; filename: missing.png \n");
    EXPECT_EQ(a.pageCount(), 2u);
    // Picture pages do not count as text pages.
    EXPECT_EQ(a.textPageCount(), 0);
    const std::vector<uint8_t> r = record(a);
    EXPECT_EQ(ToHex(std::vector<uint8_t>(r.begin() + 10, r.end())),
              ToHex(HexBytes("02 00 "
                             "0F 00 00 00 00 01 00 00 00 00 00 08 00 00 00 00 00 00 FF "
                             "0F 00 00 00 00 02 00 00 00 00 00 08 00 00 00 00 00 FF FF")));
}

// Page widths (bytes 7-8) of each page header of a record without a frame.
std::vector<uint16_t> recordWidths(const std::vector<uint8_t>& r, std::vector<uint8_t>* effects) {
    std::vector<uint16_t> widths;
    // Skips nine header bytes and the one-byte frame flag. With a frame, more bytes would follow
    // here and the walk would go wrong.
    size_t p = 10;
    const uint16_t count = static_cast<uint16_t>(r[p] | (r[p + 1] << 8));
    p += 2;
    for (uint16_t k = 0; k < count; ++k) {
        // The length does not include its own four bytes, hence the step of 4 + len below. The top
        // byte is widened first so that shifting it cannot run into the sign bit.
        const uint32_t len = r[p] | (r[p + 1] << 8) | (r[p + 2] << 16) | (uint32_t(r[p + 3]) << 24);
        // Bytes 7 and 8 of the page's record, which starts after the 4 length bytes: 4 + 7 = 11.
        widths.push_back(static_cast<uint16_t>(r[p + 11] | (r[p + 12] << 8)));
        if (effects != nullptr) {
            effects->push_back(r[p + 5]);
        }
        p += 4 + len;
    }
    // Landing exactly on the end proves that the page count and all lengths agree with the data.
    EXPECT_EQ(p, r.size());
    return widths;
}

TEST_F(AreaRecord, ScrollingTextWithAPictureKeepsThePartialWidthOnTheText) {
    writePngFixture("pic.png", 64, 16, [](int x, int) { return x < 32 ? 0xFFFF0000u : 0xFF000000u; });
    PicturesArea a;
    setHeader(a, 0, 0, 64, 16);
    TextStyle st{};
    st.arrMode = 0;
    st.fontSize = 12;
    st.color = 1;
    a.AddTxtFontPath("Two windows", kDejaVu, st,
                     display("00 04 00 00 00 00 00 00 00"));
    a.AddPic(0, "pic.png", display("00 04 00 00 00 00 00 00 00"));
    a.GeneratePageData();
    const double tw = a.TextWidthGbk(a.text());
    // The width of a space, measured as the difference between two texts, so it includes exactly
    // what a space adds between two characters.
    const int space = static_cast<int>(a.TextWidthGbk("1 1") - a.TextWidthGbk("11"));
    const long r = std::lround(tw);
    // These three checks secure the precondition: the text must be wider than one window and must
    // not end exactly on a window edge, otherwise there is no partial width to test.
    ASSERT_GT(r, 64);
    ASSERT_NE(r % 64, 0);
    const uint32_t windows = static_cast<uint32_t>(r / 64 + 1);
    ASSERT_EQ(windows, 2u);  // the mixed case: 64, partial, then the picture at 64
    EXPECT_EQ(a.textPageCount(), static_cast<int>(windows));
    EXPECT_EQ(a.pageCount(), windows + 1);
    // For a text of 90 pixels this is 90 % 64 = 26 plus one space. The partial width belongs to
    // the last text page; the picture after it stays at 64.
    EXPECT_EQ(a.lastPageWidth(), r % 64 + space);
    std::vector<uint16_t> want(windows, 64);
    want.back() = static_cast<uint16_t>(r % 64 + space);
    want.push_back(64);  // the picture
    EXPECT_EQ(recordWidths(record(a), nullptr), want);
}

TEST_F(AreaRecord, EffectThirtyEightReversesTextAndGivesPicturesW) {
    writePngFixture("pic.png", 8, 8, [](int, int) { return 0xFFFF0000u; });
    PicturesArea a;
    setHeader(a, 0, 0, 64, 16);
    TextStyle st{};
    st.fontSize = 12;
    st.color = 1;
    a.AddTxtFontPath("Scrolling text over two windows", kDejaVu, st,
                     display("00 26 00 00 00 00 00 00 00"));
    a.AddPic(0, "pic.png", display("00 00 00 00 00 00 00 00 00"));
    // Both pictures ask for effect 0 in their own records, which makes it visible below that the
    // text's template takes over.
    a.AddPic(1, "pic.png", display("00 00 00 00 00 00 00 00 00"));
    a.GeneratePageData();
    const uint32_t T = static_cast<uint32_t>(a.textPageCount());
    ASSERT_GE(T, 2u);
    std::vector<uint8_t> effects;
    std::vector<uint16_t> want(T, 64);
    want.back() = a.lastPageWidth();  // page 0, the partial window, is written last
    // If the last window happened to be full, a misplaced partial width could not be noticed.
    ASSERT_NE(a.lastPageWidth(), 64);
    want.push_back(64);
    want.push_back(64);
    EXPECT_EQ(recordWidths(record(a), &effects), want);
    EXPECT_EQ(effects, std::vector<uint8_t>(T + 2, 38));  // the template throughout
}

TEST_F(AreaRecord, MoreThan65535PagesAreRefused) {
    PicturesArea a;
    // One pixel wide, so each pixel of text width makes a page of its own. The page count in the
    // record has only two bytes and cannot go beyond 65535.
    setHeader(a, 0, 0, 1, 16);
    TextStyle st{};
    st.fontSize = 200;
    st.color = 1;
    // About 80,000 px of text in a 1-pixel window.
    a.AddTxtFontPath(std::string(300, 'W'), kDejaVu, st, display("00 04 00 00 00 00 00 00 00"));
    ASSERT_GT(a.TextWidthGbk(a.text()), 65535.0);
    testing::internal::CaptureStdout();
    a.GeneratePageData();
    std::fflush(stdout);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Error:"), std::string::npos);
    EXPECT_EQ(a.pageCount(), 0u);
    // A marker byte: a refused write must neither clear the vector nor add to it.
    std::vector<uint8_t> out{0xAB};
    EXPECT_EQ(a.WriteAreaData(out), -1);
    EXPECT_EQ(out, std::vector<uint8_t>{0xAB});
}

TEST_F(AreaRecord, BitPlaneOverflowThrowsAndLeavesNoPages) {
    PicturesArea a;
    setHeader(a, 0, 0, 4096, 1100);  // 4,505,600 padded pixels in one plane
    a.AddPic(0, "fixture.png", display("00 00 00 00 00 00 00 00 00"));
    // The exception must not leave half-built state behind; the page count, the list and the byte
    // total are all checked to be back at nothing.
    EXPECT_THROW(a.GeneratePageData(), std::out_of_range);
    EXPECT_EQ(a.pageCount(), 0u);
    EXPECT_TRUE(a.pageList().empty());
    EXPECT_EQ(a.totalPageBytes(), 0u);
    // An empty area of that size has no page to refuse.
    PicturesArea empty;
    setHeader(empty, 0, 0, 4096, 1100);
    EXPECT_NO_THROW(empty.GeneratePageData());
    // Only the fixed 12 bytes remain, as no page was built that could exceed the limit.
    EXPECT_EQ(empty.RecordLengthG5(), 12u);
    // The area stays usable: a smaller size works.
    a.moveTo(0, 0, 8, 2);
    a.Rearrange();
    a.GeneratePageData();
    // The picture added before the failure is still there and makes the one page at the new size.
    EXPECT_EQ(a.pageCount(), 1u);
}

TEST_F(AreaRecord, PageLengthsAndTotal) {
    setScreenParams(2, 0x0051, 1);  // two planes of 8-pixel groups
    writePngFixture("p16.png", 16, 8, [](int, int) { return 0xFFFF0000u; });
    PicturesArea a;
    setHeader(a, 0, 0, 16, 8);
    a.AddPic(0, "p16.png", display("00 00 00 00 00 00 00 10 00"));
    a.AddPic(1, "p16.png", display("00 00 00 00 00 00 00 10 00"));
    a.GeneratePageData();
    ASSERT_EQ(a.pageList().size(), 2u);
    // A row of 16 pixels takes 2 bytes, times 8 rows and 2 planes: 32.
    EXPECT_EQ(a.pageList()[0].m_nDataLen, 32u);
    EXPECT_EQ(a.totalPageBytes(), 64u);
    // The fixed part of 12 bytes, then 4 length bytes and a 13-byte record for each of the two
    // pages, 34, then the pixel data: 110 in total.
    EXPECT_EQ(a.RecordLengthG5(), 12u + 34u + 64u);
}

}  // namespace
