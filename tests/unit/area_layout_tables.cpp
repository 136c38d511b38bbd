// Text and picture area arithmetic: line breaking, pagination, scroll windows,
// vertical strips, and the page order and widths of the generation-5 record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "areas/LineBreaker.h"
#include "areas/PageWindows.h"
#include "areas/RecordPagePlanG5.h"

namespace {

std::string ucs2(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

std::vector<std::string> ucs2All(const std::vector<std::u16string>& v) {
    std::vector<std::string> out;
    for (const auto& s : v) {
        out.push_back(ucs2(s));
    }
    return out;
}

// Every unit is 8 px wide.
const RunWidth kEightPx = [](const std::string& run) { return static_cast<int>(run.size() / 2) * 8; };

TEST(LineBreaker, BreaksTable) {
    struct Case {
        std::u16string text;
        int width;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {u"12\r\n34", 100, {u"12", u"34"}},
        {u"12\r34", 100, {u"12", u"34"}},
        {u"12\n34", 100, {u"12", u"34"}},
        {u"12\n", 100, {u"12", u""}},
        {u"1\r\n\n2", 100, {u"1", u"", u"2"}},
        {u"a\n\nb", 100, {u"a", u"", u"b"}},
        {u"a\u4E0Db", 100, {u"a\u4E0Db"}},     // 0D 4E is one unit, not a CR
        {u"a\u0A00b", 100, {u"a\u0A00b"}},     // 00 0A is not an LF either
        {u"ab\r", 100, {u"ab\r"}},             // a lone trailing CR stays in the line
        {u"abcde", 20, {u"ab", u"cd", u"e"}},  // 16 fits, 24 does not
        {u"abcd", 16, {u"ab", u"cd"}},         // exactly the width fits
        {u"", 20, {u""}},
        {u"ab\ncd", 7, {u"ab\ncd"}},           // first unit too wide: the rest is one line
        {u"abc\nd", 16, {u"ab", u"c", u"d"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(breakLines(ucs2(c.text), c.width, kEightPx), ucs2All(c.lines))
            << "width " << c.width << " text of " << c.text.size() << " units";
    }
}

TEST(LineBreaker, MeasuresTheRunFromTheLineStart) {
    // The oracle sees each growing run exactly: no unit is measured twice in a
    // way that skips the restart after a break.
    std::vector<std::string> seen;
    const RunWidth spy = [&](const std::string& run) {
        seen.push_back(run);
        return static_cast<int>(run.size() / 2) * 8;
    };
    breakLines(ucs2(u"abc"), 16, spy);
    EXPECT_EQ(seen, ucs2All({u"a", u"ab", u"abc", u"c"}));
}

TEST(LineBreaker, Pagination) {
    const std::vector<std::string> five = {"a", "b", "c", "d", "e"};
    using Pages = std::vector<std::vector<std::string>>;
    EXPECT_EQ(paginateLines(five, 12, 20), (Pages{{"a"}, {"b"}, {"c"}, {"d"}, {"e"}}));
    EXPECT_EQ(paginateLines(five, 12, 24), (Pages{{"a", "b"}, {"c", "d"}, {"e"}}));
    // A line taller than the page gets a page of its own; no page is empty.
    EXPECT_EQ(paginateLines({"a", "b"}, 30, 24), (Pages{{"a"}, {"b"}}));
    EXPECT_TRUE(paginateLines({}, 12, 24).empty());
    EXPECT_EQ(paginateLines({"a", "b", "c"}, 12.5, 25), (Pages{{"a", "b"}, {"c"}}));
}

TEST(PageWindows, HorizontalWindowsTable) {
    const int32_t space = 5;
    struct Case {
        uint8_t effect;
        double tw;
        std::vector<int32_t> offsets;
        uint16_t last;
    };
    const Case cases[] = {
        {4, 150, {0, 64, 128}, 22 + space},
        {4, 149.6, {0, 64, 128}, 22 + space},
        {4, 128, {0, 64}, 64},
        {4, 63.6, {0}, 64},         // rounds to one full window
        {4, 127.6, {0, 64}, 64},    // rounds to two
        {4, 64.4, {0}, 64},
        {4, 10, {0}, 10 + space},
        {38, 150, {-42, 22, 86}, 22 + space},
        {38, 128, {0, 64}, 64},
        {38, 63.6, {0}, 64},
        {38, 127.6, {0, 64}, 64},
        {38, 10, {-54}, 10 + space},
    };
    for (const Case& c : cases) {
        const ScrollWindows w = planScrollWindows(c.effect, c.tw, 64, space);
        EXPECT_EQ(windowOffsets(w, 64), c.offsets) << "effect " << int(c.effect) << " tw " << c.tw;
        EXPECT_EQ(w.lastPageWidth, c.last) << "effect " << int(c.effect) << " tw " << c.tw;
    }
}

TEST(PageWindows, WideTextDoesNotWrap) {
    // 70,000 px: 1093 full windows and a partial one of 48 px.
    const ScrollWindows w4 = planScrollWindows(4, 70000, 64, 5);
    EXPECT_EQ(w4.count, 1094u);
    EXPECT_EQ(w4.firstOffset, 0);
    EXPECT_EQ(windowOffsets(w4, 64).back(), 1093 * 64);
    EXPECT_EQ(w4.lastPageWidth, 48 + 5);
    const ScrollWindows w38 = planScrollWindows(38, 70000, 64, 5);
    EXPECT_EQ(w38.count, 1094u);
    EXPECT_EQ(w38.firstOffset, 48 - 64);
    EXPECT_EQ(windowOffsets(w38, 64).back(), 48 + 1092 * 64);
    // Past 65,535 windows the count is still exact (the area refuses it).
    EXPECT_EQ(planScrollWindows(4, 70000, 1, 0).count, 70000u);
}

TEST(PageWindows, EmptyWidthGivesNoWindows) {
    EXPECT_EQ(planScrollWindows(4, 150, 0, 5).count, 0u);
    EXPECT_EQ(planScrollWindows(38, 150, -6, 5).count, 0u);
    EXPECT_EQ(planScrollWindows(4, 0, 64, 5).count, 0u);
}

TEST(PageWindows, VerticalScrollOffsets) {
    using V = std::vector<int32_t>;
    EXPECT_EQ(verticalScrollOffsets(60, 32), (V{0, -32}));
    EXPECT_EQ(verticalScrollOffsets(64, 32), (V{0, -32}));
    EXPECT_EQ(verticalScrollOffsets(20, 32), (V{0}));
    EXPECT_EQ(verticalScrollOffsets(97, 32), (V{0, -32, -64, -96}));
    // The remainder is taken from the whole pixels only.
    EXPECT_EQ(verticalScrollOffsets(96.5, 32), (V{0, -32, -64}));
    EXPECT_EQ(verticalScrollOffsets(96, 32), (V{0, -32, -64}));
    EXPECT_TRUE(verticalScrollOffsets(60, 0).empty());
    EXPECT_TRUE(verticalScrollOffsets(60, -4).empty());
    EXPECT_TRUE(verticalScrollOffsets(0, 32).empty());
}

struct Expected {
    uint32_t page;
    bool own;
    uint32_t record;
    uint16_t width;
};

void expectPlan(const std::vector<RecordPage>& got, const std::vector<Expected>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].pageIndex, want[i].page) << "slot " << i;
        EXPECT_EQ(got[i].ownRecord, want[i].own) << "slot " << i;
        if (want[i].own) {
            EXPECT_EQ(got[i].recordIndex, want[i].record) << "slot " << i;
        } else {
            EXPECT_EQ(got[i].width, want[i].width) << "slot " << i;
        }
    }
}

TEST(RecordPagePlanG5, WidthsAndPairing) {
    // Effect 4, text only, 3 pages: the partial window last.
    expectPlan(planRecordPagesG5(4, 3, 3, 64, 30),
               {{0, false, 0, 64}, {1, false, 0, 64}, {2, false, 0, 30}});
    // Effect 4, 2 text pages and 1 picture: the text's partial window keeps its width.
    expectPlan(planRecordPagesG5(4, 2, 3, 64, 30),
               {{0, false, 0, 64}, {1, false, 0, 30}, {2, false, 0, 64}});
    // Effect 38, 3 text pages and 2 pictures: text reversed, page 0 partial, pictures W.
    expectPlan(planRecordPagesG5(38, 3, 5, 64, 30), {{2, false, 0, 64},
                                                     {1, false, 0, 64},
                                                     {0, false, 0, 30},
                                                     {3, false, 0, 64},
                                                     {4, false, 0, 64}});
    // Effect 40, two multi-line pages (last-page width W).
    expectPlan(planRecordPagesG5(40, 2, 2, 64, 64), {{1, false, 0, 64}, {0, false, 0, 64}});
    // Effect 0, one text page and two pictures: all the template at W.
    expectPlan(planRecordPagesG5(0, 1, 3, 64, 64),
               {{0, false, 0, 64}, {1, false, 0, 64}, {2, false, 0, 64}});
    // Pictures only, forward: each its own record, in page order.
    expectPlan(planRecordPagesG5(0, 0, 2, 64, 0), {{0, true, 0, 0}, {1, true, 1, 0}});
    expectPlan(planRecordPagesG5(4, 0, 2, 64, 0), {{0, true, 0, 0}, {1, true, 1, 0}});
    // Pictures only, reverse order: the template at W, never the 0 last-page width.
    expectPlan(planRecordPagesG5(38, 0, 2, 64, 0), {{0, false, 0, 64}, {1, false, 0, 64}});
    // No pages.
    EXPECT_TRUE(planRecordPagesG5(4, 0, 0, 64, 0).empty());
}

}  // namespace
