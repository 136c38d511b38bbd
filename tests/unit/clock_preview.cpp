// Clock previews: the texts at a fixed time, and the PNGs they become.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <string>
#include <vector>

#include "ClockFixture.h"
#include "areas/ClockTimeSource.h"

using namespace clocktest;

namespace {

// Takes calendar values as written and shifts them to the tm ranges, so June is 6 here and 5 in
// tm_mon. The weekday is not worked out from the date; the caller must pass a matching one, with 0
// for Sunday.
std::tm at(int y, int mo, int d, int h, int mi, int s, int wday) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    t.tm_wday = wday;
    return t;
}

class FixedClock : public testing::Test {
protected:
    void SetUp() override {
        setClockTimeSource([] { return at(2024, 6, 1, 9, 5, 7, 6); });  // a Saturday
    }
    // The time source is shared by the whole program, so it is reset after every test; otherwise
    // the fixed Saturday would reach tests that run later.
    void TearDown() override { setClockTimeSource({}); }
};

// The text functions take the time as an argument, so this test needs no fixed clock.
TEST(ClockPreviewTexts, FormatsAtAFixedTime) {
    const std::tm morning = at(2024, 6, 1, 9, 5, 7, 6);
    const std::tm evening = at(2024, 6, 1, 21, 5, 7, 6);
    // The strings are GBK and split after the escapes because a hex escape takes in every hex
    // digit that follows: joined up, \xC2 and 01 would be read as one number. Formats 8 and 9 give
    // an empty text.
    const std::vector<std::string> dates = {"2024-06-01", "2024/06/01", "01-06-2024", "01/06/2024",
                                            "06-01",      "06/01",
                                            "06\xD4\xC2" "01\xC8\xD5",
                                            "2024\xC4\xEA" "06\xD4\xC2" "01\xC8\xD5", "", ""};
    for (int f = 0; f <= 9; ++f) EXPECT_EQ(clockDateText(f, morning), dates[f]) << f;
    EXPECT_EQ(clockTimeText(0, morning), "09:05:07");
    EXPECT_EQ(clockTimeText(1, morning), "09\xCA\xB1" "05\xB7\xD6" "07\xC3\xEB");
    EXPECT_EQ(clockTimeText(2, evening), "21:05");
    EXPECT_EQ(clockTimeText(3, evening), "21\xCA\xB1" "05\xB7\xD6");
    // Formats 4 and 5 use the 12-hour clock with two digits, so 21 becomes 09. They differ in
    // where the AM or PM stands.
    EXPECT_EQ(clockTimeText(4, evening), "PM 09:05");
    EXPECT_EQ(clockTimeText(5, morning), "09:05 AM");
    // Hour 0 is written as 12, not 00.
    EXPECT_EQ(clockTimeText(5, at(2024, 6, 1, 0, 30, 0, 6)), "12:30 AM");
    EXPECT_EQ(clockTimeText(6, morning), "");
    EXPECT_EQ(clockWeekText(1, morning), "Saturday");
    EXPECT_EQ(clockWeekText(2, morning), "Sat");
    EXPECT_EQ(clockWeekText(3, morning), "\xD0\xC7\xC6\xDA\xC1\xF9");  // 星期六
    // Sunday ends in the day sign also used in the dates, not in a numeral, so it can't be formed
    // by counting like the other days.
    EXPECT_EQ(clockWeekText(3, at(2024, 6, 2, 0, 0, 0, 0)), "\xD0\xC7\xC6\xDA\xC8\xD5");
    EXPECT_EQ(clockWeekText(4, morning), "");
}

// A pixel is lit when its alpha is not 0, whatever its colour. The limits start out crossed, so a
// fully transparent picture leaves maxLitX at -1, which the tests use to tell that nothing was
// drawn.
struct Png {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // ARGB
    int minLitX = 1 << 30, maxLitX = -1, minLitY = 1 << 30, maxLitY = -1;
};

// Cairo calls this repeatedly; the pair holds the read position and the bytes left. Asking for
// more than is left is an error, so a PNG cut short fails to decode.
cairo_status_t readFrom(void* closure, unsigned char* data, unsigned int length) {
    auto* p = static_cast<std::pair<const uint8_t*, size_t>*>(closure);
    if (p->second < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, p->first, length);
    p->first += length;
    p->second -= length;
    return CAIRO_STATUS_SUCCESS;
}

Png decode(const uint8_t* bytes, size_t len, const char* saveAs) {
    std::pair<const uint8_t*, size_t> reader{bytes, len};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readFrom, &reader);
    Png png;
    EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    png.width = cairo_image_surface_get_width(s);
    png.height = cairo_image_surface_get_height(s);
    const uint8_t* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < png.height; ++y) {
        for (int x = 0; x < png.width; ++x) {
            uint32_t v;
            // Rows are stride bytes apart, which may be more than width * 4. The copy gives the
            // pixel as a native 32-bit value with alpha in the top byte.
            std::memcpy(&v, data + y * stride + x * 4, 4);
            if ((v >> 24) != 0) {
                png.minLitX = std::min(png.minLitX, x);
                png.maxLitX = std::max(png.maxLitX, x);
                png.minLitY = std::min(png.minLitY, y);
                png.maxLitY = std::max(png.maxLitY, y);
            }
        }
    }
    // Saved so that a person can look at the picture after a run; a null name skips it.
    if (saveAs != nullptr) cairo_surface_write_to_png(s, saveAs);
    cairo_surface_destroy(s);
    return png;
}

// A format of -1 hides that part. pngExpected is false when there is nothing to show at all.
struct PreviewCase {
    const char* name;
    int date, time, week;
    uint32_t arrangement;
    uint8_t align;
    bool analog;
    bool pngExpected;
};

TEST_F(FixedClock, PreviewTable) {
    const std::vector<PreviewCase> cases = {
        {"nothing", -1, -1, -1, 0, 0, false, false},
        {"date_time", 0, 0, -1, 0, 0, false, true},
        {"date_time_centre", 0, 0, -1, 0, 1, false, true},
        {"date_time_right", 0, 0, -1, 0, 2, false, true},
        {"three_lines", 7, 1, 3, 1, 1, false, true},
        {"analog_style2", -1, -1, -1, 0, 0, true, true},
    };
    for (const PreviewCase& k : cases) {
        TimeArea a;
        setHeader(a, 0, 0, 200, 64);
        ClockContent c = content(k.date, k.time, k.week, 12, k.arrangement, k.align, kUming);
        c.color = 2;
        ASSERT_EQ(a.AddContentFontPath(&c), 0);
        if (k.analog) {
            const uint8_t hands[20] = {};
            const uint8_t colours[12] = {3};
            a.SetAnalogClock(hands, 2, colours);
        }
        // Starts at 99 so that the 0 expected for the empty case has to come from GetOnePage.
        uint32_t len = 99;
        int32_t count = 0;
        ASSERT_EQ(a.GetOnePage(&len, &count), 0) << k.name;
        // The page count is 1 even for the empty case; the zero length is what tells that there is
        // no picture.
        EXPECT_EQ(count, 1) << k.name;
        EXPECT_EQ(len, a.m_previewPng.size());
        if (!k.pngExpected) {
            EXPECT_EQ(len, 0u) << k.name;
            EXPECT_EQ(a.previewData(), nullptr);
            continue;
        }
        ASSERT_GT(len, 0u) << k.name;
        ASSERT_NE(a.previewData(), nullptr);
        const std::string file = std::string("preview_") + k.name + ".png";
        const Png png = decode(a.previewData(), len, file.c_str());
        EXPECT_EQ(png.width, 200) << k.name;
        EXPECT_EQ(png.height, 64) << k.name;
        ASSERT_GE(png.maxLitX, 0) << k.name << ": nothing drawn";
        if (std::string(k.name) == "date_time") {
            EXPECT_LE(png.minLitX, 2);
        }
        if (std::string(k.name) == "date_time_right") {
            // The last column is 199, so the text must end within 3 columns of it. The check on
            // minLitX rules out text that merely fills the whole width.
            EXPECT_GE(png.maxLitX, 196) << "right alignment is drawn right";
            EXPECT_GT(png.minLitX, 10);
        }
        if (std::string(k.name) == "date_time_centre") {
            // Compares the middle of the lit columns with the middle of the area: text from 30 to
            // 172 gives 101 and passes.
            EXPECT_LE(std::abs((png.minLitX + png.maxLitX) / 2 - 100), 3);
        }
        if (std::string(k.name) == "three_lines") {
            // 12 points are 16 pixels, so three lines take about 48 rows and two about 32; 40 lies
            // between them.
            EXPECT_GT(png.maxLitY - png.minLitY, 40) << "three lines";
        }
        if (std::string(k.name) == "analog_style2") {
            EXPECT_LE(png.minLitX, 70);
            // The top of the circle is at 32 - 31 = 1 and its left edge at 100 - 31 = 69, hence
            // the limit of 70 above.
            EXPECT_EQ(png.minLitY, 1) << "circle of radius 31 about (100, 32)";
        }
    }
    // The preview line of the date and time case is the one line the card would show.
    TimeArea a;
    setHeader(a, 0, 0, 200, 64);
    ClockContent c = content(0, 0, -1, 12, 0, 0, kUming);
    a.AddContentFontPath(&c);
    uint32_t len = 0;
    int32_t count = 0;
    a.GetOnePage(&len, &count);
    // The date and the time stay separate entries although they are drawn side by side.
    EXPECT_EQ(a.m_previewLines, (std::vector<std::string>{"2024-06-01", "09:05:07"}));
    OnePageImage page{};
    ASSERT_EQ(a.GetOnePage(&page), 0);
    // Packed fields are copied before they are compared.
    const uint16_t pages = page.pageCount;
    const uint32_t bytes = page.byteCount;
    const uint8_t* data = page.pngData;
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(bytes, a.m_previewPng.size());
    // The page points into the area's own buffer, with no copy made, so the area must outlive the
    // use of page.
    EXPECT_EQ(data, a.m_previewPng.data());
    EXPECT_EQ(a.GetOnePage(static_cast<OnePageImage*>(nullptr)), -1);
    TimeArea empty;
    // Any pointer that is not null will do here: it shows that an empty area clears the field and
    // does not just leave it alone.
    page.pngData = reinterpret_cast<const uint8_t*>(&page);
    ASSERT_EQ(empty.GetOnePage(&page), 0);
    const uint32_t noBytes = page.byteCount;
    const uint8_t* noData = page.pngData;
    EXPECT_EQ(noBytes, 0u);
    EXPECT_EQ(noData, nullptr);
}

TEST_F(FixedClock, DialPicturePreviewAndUnreadableDial) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, "blue.png");
    cairo_surface_destroy(s);
    TimeArea a;
    setHeader(a, 0, 0, 40, 20);
    // The 4 x 4 picture must cover all of the 40 x 20 area, so it is stretched to the area and
    // does not keep its proportions.
    ASSERT_EQ(a.ChangeDialPic("blue.png"), 0);
    uint32_t len = 0;
    int32_t count = 0;
    ASSERT_EQ(a.GetOnePage(&len, &count), 0);
    Png png = decode(a.previewData(), len, "preview_dial.png");
    EXPECT_EQ(png.width, 40);
    EXPECT_EQ(png.minLitX, 0);
    EXPECT_EQ(png.maxLitX, 39);
    EXPECT_EQ(png.maxLitY, 19);
    ASSERT_EQ(a.ChangeDialPic("missing.png"), 0);
    testing::internal::CaptureStdout();
    // An unreadable dial is reported on stdout but is no failure: the call still returns 0 and
    // gives a 40 pixel wide, fully transparent picture.
    ASSERT_EQ(a.GetOnePage(&len, &count), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error:can't read the dial picture missing.png.\n");
    png = decode(a.previewData(), len, nullptr);
    EXPECT_EQ(png.width, 40);
    EXPECT_EQ(png.maxLitX, -1) << "no dial drawn";
}

}  // namespace
