// Where the units of both generations' records stand, against the layout
// tables with widths that bare cairo measures on the same font file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClockFixture.h"

using namespace clocktest;

namespace {

constexpr int kPx = 16;  // 12 pt
constexpr int kAreaW = 400, kAreaH = 64;

struct Widths {
    int W, d, slash, c, sp, sy, sm, sd, sh, smin, ss, t1, t2, week, ampm, fh;
};

int weekWidth(const BareFont& f, int format) {
    static const std::vector<std::vector<std::string>> names = {
        {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"},
        {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"},
        {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"}};
    int w = 0;
    if (format >= 1 && format <= 3)
        for (const std::string& n : names[static_cast<size_t>(format - 1)]) w = std::max(w, f.width(n));
    return w;
}

Widths measure(int weekFormat) {
    const BareFont& f = bareFont(kUming, kPx);
    return {f.widestDigit(), f.sep("-"), f.sep("/"), f.sep(":"), f.sep(" "), f.sep("年"),
            f.sep("月"), f.sep("日"), f.sep("时"), f.sep("分"), f.sep("秒"), f.width("时"),
            f.width("分"), weekWidth(f, weekFormat), std::max(f.width("AM"), f.width("PM")),
            f.fontHeight()};
}

int shift(int align, int used) {
    if (used >= kAreaW) return 0;
    return align == 1 ? (kAreaW - used) / 2 : align == 2 ? kAreaW - used : 0;
}

struct Expected {
    int x, y, code;
};

struct Case {
    int date, time, week;  // -1: not shown
};

// The separator-table widths of the first preparation step.
void partWidths(const Case& k, const Widths& m, int* dateSep, int* timeWidth) {
    const int W = m.W;
    switch (k.date) {
        case 0: *dateSep = 8 * W + 2 * m.d + 1; break;
        case 1: case 3: *dateSep = 8 * W + 2 * m.slash + 2; break;
        case 2: *dateSep = 8 * W + 2 * m.d + 2; break;
        case 4: *dateSep = 4 * W + m.d + 1; break;
        case 5: *dateSep = 4 * W + m.slash + 1; break;
        case 6: *dateSep = 4 * W + m.sm + m.sd; break;
        case 7: *dateSep = 8 * W + m.sy + m.sm + m.sd; break;
        default: *dateSep = 0;
    }
    switch (k.time) {
        case 0: *timeWidth = 6 * W + 2 * m.c; break;
        case 1: *timeWidth = 6 * W + m.sh + m.smin + m.ss; break;
        case 2: *timeWidth = 4 * W + m.c + 1; break;
        case 3: *timeWidth = 4 * W + m.sh + m.smin; break;
        case 4: case 5: *timeWidth = 4 * W + m.c + m.sp + m.ampm; break;
        default: *timeWidth = 0;
    }
}

int lineWidth(const Case& k, const Widths& m, bool oneLine) {
    int ds = 0, tw = 0;
    partWidths(k, m, &ds, &tw);
    int X = k.date >= 0 ? ds + m.sp : 0;
    if (k.week >= 0 && oneLine) X += m.week + m.sp;
    return X + (oneLine && k.time >= 0 ? tw : 0);
}

int topY(const Case& k, const Widths& m, bool oneLine) {
    const int n = oneLine ? 1 : (k.date >= 0) + (k.week >= 0) + (k.time >= 0);
    return std::max(0, static_cast<int>((kAreaH - n * std::min(m.fh, kPx)) * 0.5));
}

std::vector<Expected> expectedG5(const Case& k, bool oneLine, int align) {
    const Widths m = measure(k.week);
    const int W = m.W, L = lineWidth(k, m, oneLine), y0 = topY(k, m, oneLine);
    std::vector<Expected> u;
    int Dw = 0;
    if (k.date >= 0) {
        int yx = 0, mx = 0, dx = 0;
        switch (k.date) {
            case 0: case 1: mx = 4 * W + m.d; dx = 6 * W + 2 * m.d; Dw = 8 * W + 2 * m.d; break;
            case 2: case 3: yx = 4 * W + 2 * m.d; mx = 2 * W + m.d; Dw = 8 * W + 2 * m.d; break;
            case 4: case 5: dx = 2 * W + m.d; Dw = 4 * W + m.d; break;
            case 6: dx = 2 * W + m.sm; Dw = 4 * W + m.sm + m.sd; break;
            case 7: mx = 4 * W + m.sy; dx = 6 * W + m.sy + m.sm; Dw = 8 * W + m.sy + m.sm + m.sd; break;
        }
        const int s = shift(align, oneLine ? L : Dw);
        if (k.date < 4 || k.date == 7) u.push_back({s + yx, y0, 0});
        u.push_back({s + mx, y0, 1});
        u.push_back({s + dx, y0, 2});
    }
    if (k.week >= 0) {
        if (oneLine) u.push_back({(k.date >= 0 ? m.sp + Dw : 0) + shift(align, L), y0, 7});
        else u.push_back({shift(align, m.week), y0 + (k.date >= 0 ? kPx : 0), 7});
    }
    if (k.time >= 0) {
        int ds = 0, T = 0;
        partWidths(k, m, &ds, &T);
        int F = 0, y = y0;
        if (oneLine) {
            F = (k.date >= 0 ? m.sp + Dw : 0) + (k.week >= 0 ? m.sp + m.week : 0) + shift(align, L);
        } else {
            F = shift(align, T);
            y = y0 + (k.date >= 0 ? kPx : 0) + (k.week >= 0 ? kPx : 0);
        }
        const int A = m.ampm, c = m.c;
        switch (k.time) {
            case 0: case 2:
                u.push_back({F, y, 3});
                u.push_back({F + c + 2 * W + 2, y, 4});
                if (k.time == 0) u.push_back({F + 2 * c + 4 * W + 4, y, 5});
                break;
            case 1: case 3:
                u.push_back({F, y, 3});
                u.push_back({F + 2 * W + m.t1, y, 4});
                if (k.time == 1) u.push_back({F + 4 * W + m.t1 + m.t2, y, 5});
                break;
            case 4:
                u.push_back({F, y, 6});
                u.push_back({F + A + m.sp, y, 3});
                u.push_back({F + A + m.sp + c + 2 * W + 1, y, 4});
                break;
            case 5:
                u.push_back({F + c + m.sp + 4 * W + 2, y, 6});
                u.push_back({F, y, 3});
                u.push_back({F + c + 2 * W + 2, y, 4});
                break;
        }
    }
    return u;
}

// Generation 6, with the separator units where the screen has them.
std::vector<Expected> expectedG6(const Case& k, bool oneLine, int align, bool seps) {
    const Widths m = measure(k.week);
    const int W = m.W, d = m.d, L = lineWidth(k, m, oneLine), y0 = topY(k, m, oneLine);
    std::vector<Expected> u;
    auto sep = [&](int x, int y) {
        if (seps) u.push_back({x, y, 12});
    };
    int dw = 0;
    if (k.date >= 0) {
        int yx = 0, mx = 0, dx = 0;
        switch (k.date) {
            case 0: case 1: mx = 4 * W + d; dx = 6 * W + 2 * d; dw = 8 * W + 2 * d; break;
            case 2: case 3: yx = 4 * W + 2 * d; mx = 2 * W + d; dw = 8 * W + 2 * d; break;
            case 4: case 5: dx = 2 * W + d; dw = 4 * W + d; break;
            case 6: dx = 2 * W + m.sm; dw = 4 * W + m.sm + m.sd; break;
            case 7: mx = 4 * W + m.sy; dx = 6 * W + m.sy + m.sm; dw = 8 * W + m.sy + m.sm + m.sd; break;
        }
        const int E = shift(align, oneLine ? L : dw);
        switch (k.date) {
            case 0: case 1: sep(E + 4 * W, y0); sep(E + 6 * W + d, y0); break;
            case 2: case 3: sep(E + 2 * W, y0); sep(E + 4 * W + d, y0); break;
            case 4: case 5: sep(E + 2 * W, y0); break;
            case 6: sep(E + 2 * W, y0); sep(E + 4 * W + m.sm, y0); break;
            case 7: sep(E + 4 * W, y0); sep(E + 6 * W + m.sy, y0); sep(E + 8 * W + m.sy + m.sm, y0); break;
        }
        if (k.date < 4 || k.date == 7) u.push_back({E + yx, y0, 0});
        u.push_back({E + mx, y0, 1});
        u.push_back({E + dx, y0, 2});
    }
    if (k.week >= 0) {
        if (oneLine) u.push_back({shift(align, L) + (k.date >= 0 ? m.sp + dw : 0), y0, 7});
        else u.push_back({shift(align, m.week), y0 + (k.date >= 0 ? kPx : 0), 7});
    }
    if (k.time >= 0) {
        int ds = 0, T = 0;
        partWidths(k, m, &ds, &T);
        int S = 0, y = y0;
        if (oneLine) {
            S = (k.date >= 0 ? m.sp + dw : 0) + (k.week >= 0 ? m.sp + m.week : 0) + shift(align, L);
        } else {
            S = shift(align, T);
            y = y0 + (k.date >= 0 ? kPx : 0) + (k.week >= 0 ? kPx : 0);
        }
        const int A = m.ampm, co = m.c, sp = m.sp;
        switch (k.time) {
            case 0:
                sep(S + 2 * W, y); sep(S + 4 * W + co, y);
                u.push_back({S, y, 3}); u.push_back({S + 2 * W + co, y, 4});
                u.push_back({S + 4 * W + 2 * co, y, 5});
                break;
            case 1:
                sep(S + 2 * W, y); sep(S + 4 * W + m.sh, y); sep(S + 6 * W + m.sh + m.smin, y);
                u.push_back({S, y, 3}); u.push_back({S + 2 * W + m.sh, y, 4});
                u.push_back({S + 4 * W + m.sh + m.smin, y, 5});
                break;
            case 2:
                sep(S + 2 * W, y);
                u.push_back({S, y, 3}); u.push_back({S + 2 * W + co + 2, y, 4});
                break;
            case 3:
                sep(S + 2 * W, y); sep(S + 4 * W + m.sh, y);
                u.push_back({S, y, 3}); u.push_back({S + 2 * W + m.sh, y, 4});
                break;
            case 4:
                sep(S + A + sp + 2 * W, y);
                u.push_back({S, y, 6}); u.push_back({S + A + sp, y, 3});
                u.push_back({S + A + sp + 2 * W + co + 1, y, 4});
                break;
            case 5:
                sep(S + 2 * W, y);
                u.push_back({S + 4 * W + co + 2 + sp, y, 6}); u.push_back({S, y, 3});
                u.push_back({S + 2 * W + co + 2, y, 4});
                break;
        }
    }
    return u;
}

const std::vector<Case> kCases = {
    {0, 0, -1}, {1, 2, 1}, {2, 1, 2}, {3, 3, -1}, {4, 4, 1}, {5, 5, -1},
    {6, 0, 3},  {7, 1, -1}, {-1, 2, -1}, {-1, -1, 1}, {7, 5, 2}, {0, -1, 3},
};

// (arrangement, alignment); 5 stands for any arrangement but 1.
const std::vector<std::pair<uint32_t, uint8_t>> kArrangements = {{0, 0}, {0, 1}, {1, 2}, {5, 2}, {1, 1}};
const std::vector<std::pair<uint32_t, uint8_t>> kArrangementsG6 = {{0, 2}, {1, 1}};

ClockContent caseContent(const Case& k, uint32_t arrangement, uint8_t align) {
    return content(k.date, k.time, k.week, 12, arrangement, align, kUming);
}

std::string describe(const Case& k, uint32_t arr, int align) {
    return "date " + std::to_string(k.date) + " time " + std::to_string(k.time) + " week " +
           std::to_string(k.week) + " arrangement " + std::to_string(arr) + " align " +
           std::to_string(align);
}

TEST(ClockLayoutG5, UnitPositionsFollowTheTables) {
    setScreenParams(2, 0x0062, 1);
    for (const Case& k : kCases) {
        for (auto [arr, align] : kArrangements) {
            {
                TimeArea a;
                setHeader(a, 0, 0, kAreaW, kAreaH);
                ClockContent c = caseContent(k, arr, align);
                ASSERT_EQ(a.AddContentFontPath(&c), 0);
                const std::vector<uint8_t> r = writeG5(a);
                const std::vector<ParsedUnit> units = parseRecordG5(r, a.m_nBackgroundLen, 2);
                const std::vector<Expected> want = expectedG5(k, arr != 1, align);
                ASSERT_EQ(units.size(), want.size()) << describe(k, arr, align);
                EXPECT_EQ(a.m_nUnitCount, want.size());
                for (size_t i = 0; i < want.size(); ++i) {
                    EXPECT_EQ(units[i].x, want[i].x) << describe(k, arr, align) << " unit " << i;
                    EXPECT_EQ(units[i].y, want[i].y) << describe(k, arr, align) << " unit " << i;
                    EXPECT_EQ(units[i].code, want[i].code) << describe(k, arr, align);
                    EXPECT_EQ(units[i].align, align);
                    const bool twelveHour = units[i].code == 3 && (k.time == 4 || k.time == 5);
                    EXPECT_EQ(units[i].colour[1], twelveHour ? 1 : 0);
                    const std::vector<uint8_t>& table = units[i].code == 7   ? a.m_weekGlyphs
                                                        : units[i].code == 6 ? a.m_ampmGlyphs
                                                                             : a.m_digitGlyphs;
                    EXPECT_EQ(units[i].table, table);
                }
                EXPECT_EQ(a.m_nLineWidth, lineWidth(k, measure(k.week), arr != 1));
            }
        }
    }
}

TEST(ClockLayoutG5, SeparatorsOfTheEdgeCases) {
    setScreenParams(2, 0x0062, 1);
    const Widths m = measure(-1);
    {
        TimeArea a;
        setHeader(a, 0, 0, kAreaW, kAreaH);
        ClockContent c = content(-1, 2, -1, 12, 0, 0, kUming);
        a.AddContentFontPath(&c);
        a.PrepareData();
        EXPECT_EQ(a.m_nUnitCount, 2u);
        ASSERT_EQ(a.m_separators, std::vector<std::string>{":"});
        EXPECT_EQ(a.m_separatorPos[0].x, 2 * m.W + 2);
        EXPECT_EQ(a.m_nLineWidth, 4 * m.W + m.c + 1);
    }
    {
        TimeArea a;
        setHeader(a, 0, 0, kAreaW, kAreaH);
        ClockContent c = content(0, 0, -1, 12, 0, 0, kUming);
        a.AddContentFontPath(&c);
        a.PrepareData();
        EXPECT_EQ(a.m_nUnitCount, 6u);
        EXPECT_EQ(a.m_nGlyphBytes, 6u * a.m_digitGlyphs.size());
        ASSERT_EQ(a.m_separators.size(), 4u);
        EXPECT_EQ(a.m_separatorPos[2].x, 8 * m.W + 2 * m.d + 1 + m.sp + 2 * m.W);
    }
    // Right alignment moves every unit and separator of a one-line clock alike.
    std::vector<int> xs[2];
    std::vector<ClockPoint> seps[2];
    int line = 0;
    for (int i = 0; i < 2; ++i) {
        TimeArea a;
        setHeader(a, 0, 0, 128, 16);
        ClockContent c = content(-1, 0, -1, 12, 0, i == 0 ? 0 : 2, kUming);
        a.AddContentFontPath(&c);
        const std::vector<uint8_t> r = writeG5(a);
        for (const ParsedUnit& u : parseRecordG5(r, a.m_nBackgroundLen, 2)) xs[i].push_back(u.x);
        seps[i] = a.m_separatorPos;
        line = a.m_nLineWidth;
    }
    ASSERT_LT(line, 128);
    for (size_t u = 0; u < xs[0].size(); ++u) EXPECT_EQ(xs[1][u], xs[0][u] + 128 - line);
    ASSERT_EQ(seps[0].size(), 2u);
    EXPECT_EQ(seps[1][0].x, seps[0][0].x) << "one-line separators shift when drawn";
}

TEST(ClockLayoutG6, UnitPositionsFollowTheTables) {
    struct Screen {
        int mode;
        uint16_t type;
        size_t colourLen;
        bool seps;
    };
    for (const Screen& s : {Screen{2, 0x0062, 2, false}, Screen{4, 0x0166, 5, true},
                            Screen{4, 0x0066, 3, true}, Screen{4, 0x0062, 5, false}}) {
        setScreenParams(s.mode, s.type, 1);
        for (const Case& k : kCases) {
            for (auto [arr, align] : kArrangementsG6) {
                {
                    TimeArea_G6 a;
                    setHeader(a, 0, 0, kAreaW, kAreaH);
                    ClockContent c = caseContent(k, arr, align);
                    ASSERT_EQ(a.AddContentFontPath(&c), 0);
                    std::vector<uint8_t> data;
                    const std::vector<uint8_t> r = writeG6(a, &data);
                    const std::vector<ParsedUnit> units = parseRecordG6(r, data, s.colourLen);
                    const std::vector<Expected> want = expectedG6(k, arr != 1, align, s.seps);
                    ASSERT_EQ(units.size(), want.size()) << describe(k, arr, align);
                    for (size_t i = 0; i < want.size(); ++i) {
                        EXPECT_EQ(units[i].x, want[i].x) << describe(k, arr, align) << " unit " << i;
                        EXPECT_EQ(units[i].y, want[i].y) << describe(k, arr, align) << " unit " << i;
                        EXPECT_EQ(units[i].code, want[i].code) << describe(k, arr, align);
                        if (units[i].code == 12) {
                            EXPECT_EQ(u16(units[i].table, 4), 1) << "one glyph";
                        }
                    }
                    // Resources follow one another from the background on.
                    uint32_t next = 14 + a.m_nBackgroundLen;
                    for (const ParsedUnit& u : units) {
                        EXPECT_EQ(u.offset, next);
                        next += u.length;
                    }
                }
            }
        }
    }
}

TEST(ClockLayoutG6, MonthNameFormatTakesTheMonthOfWriting) {
    setScreenParams(2, 0x0062, 1);
    TimeArea_G6 a;
    setHeader(a, 0, 0, kAreaW, kAreaH);
    ClockContent c = content(8, -1, -1, 12, 0, 0, kUming);
    ASSERT_EQ(a.AddContentFontPath(&c), 0);
    std::vector<uint8_t> data;
    const std::vector<uint8_t> r = writeG6(a, &data);
    const std::vector<ParsedUnit> units = parseRecordG6(r, data, 2);
    ASSERT_EQ(units.size(), 3u);
    const Widths m = measure(-1);
    EXPECT_EQ(units[1].x, 2 * m.W + m.d);
    EXPECT_EQ(units[2].x, 0);
    EXPECT_GT(units[0].x, 2 * m.W + 2 * m.d) << "the year stands after the month name";
    EXPECT_EQ(units[1].colour, (std::vector<uint8_t>{1, 1})) << "the month unit's flag is set";
    EXPECT_EQ(units[1].table, a.m_monthGlyphs);
    EXPECT_EQ(u16(units[1].table, 4), 12);
}

}  // namespace
