#include "areas/TimeArea.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "areas/ClockTexts.h"
#include "text/ScreenSettings.h"

namespace {
enum FontKind { kKeepFont, kFamilyFont, kFileFont };

bool channelLit(uint32_t value, uint32_t threshold) { return value > threshold; }
}  // namespace

TimeArea::TimeArea()
    : m_dayWord("\xCC\xEC"),  // 天
      m_hourWord(clocktext::kWordHour),
      m_minuteWord(clocktext::kWordMinute),
      m_secondWord(clocktext::kWordSecond) {
}

TimeArea::~TimeArea() = default;

void TimeArea::UpdateSize() {
    m_nXOffset = m_x;
    m_drawWidth = m_width;
    m_drawHeight = m_height;
}

int TimeArea::setContent(const ClockContent* content, int fontKind) {
    if (content == nullptr) {
        return -1;
    }
    ClockContent c;
    std::memcpy(&c, content, kContentSize);
    if (fontKind != kKeepFont && c.font == nullptr) {
        return -1;
    }
    if (c.dateShown != 0 && (c.dateFormat < 0 || c.dateFormat > maxDateFormat())) {
        return -1;
    }
    if (c.timeShown != 0 && (c.timeFormat < 0 || c.timeFormat > 5)) {
        return -1;
    }
    if (fontKind != kKeepFont) {
        std::string font = c.font;
        GbkToUtf8(font);
        if (fontKind == kFamilyFont) {
            m_fontPath.clear();
            m_fontFamily = font;
        } else {
            m_fontFamily.clear();
            m_fontPath = font;
        }
    }
    m_content = c;
    fontSize = std::round(c.fontSize * 4.0 / 3.0);
    m_nUnitColor = c.color;
    UpdateSize();
    return 0;
}

int TimeArea::AddContent(const ClockContent* content) { return setContent(content, kFamilyFont); }

int TimeArea::AddContentFontPath(const ClockContent* content) {
    return setContent(content, kFileFont);
}

int TimeArea::ChangeContent(const ClockContent* content) { return setContent(content, kKeepFont); }

int TimeArea::GetUnitColor(uint8_t out[5], uint8_t flag) const {
    return UnitColorOf(m_nUnitColor, out, flag);
}

int TimeArea::UnitColorOf(uint32_t c, uint8_t out[5], uint8_t flag) const {
    const ScreenParams screen = currentScreenParams();
    if (screen.colorMode != 4) {
        uint8_t index = 1;
        if (c < 8) {
            index = static_cast<uint8_t>(c);
        } else {
            const bool r = channelLit(c & 0xFF0000, 0x800000);
            const bool g = channelLit(c & 0x00FF00, 0x8000);
            const bool b = channelLit(c & 0x0000FF, 0x80);
            if (r && g && b) index = 7;
            else if (r && g) index = 3;
            else if (r && b) index = 5;
            else if (g && b) index = 6;
            else if (r) index = 1;
            else if (g) index = 2;
            else if (b) index = 4;
        }
        out[0] = index;
        out[1] = flag;
        return 2;
    }
    uint8_t r = 0, g = 0, b = 0;
    if (c >= 8) {
        r = static_cast<uint8_t>(c >> 16);
        g = static_cast<uint8_t>(c >> 8);
        b = static_cast<uint8_t>(c);
    } else {
        r = (c & 1) ? 0xFF : 0;
        g = (c & 2) ? 0xFF : 0;
        b = (c & 4) ? 0xFF : 0;
    }
    if (screen.pixelMode == 3) {
        uint16_t v = 0;
        if (c != 0) {
            v = static_cast<uint16_t>((m_gammaRed[r] >> 3) | (m_gammaGreen[g] >> 2) << 5 |
                                      (m_gammaBlue[b] >> 3) << 11);
        }
        out[0] = static_cast<uint8_t>(v & 0xFF);
        out[1] = static_cast<uint8_t>(v >> 8);
        out[2] = flag;
        return 3;
    }
    out[0] = r;
    out[1] = g;
    out[2] = b;
    out[3] = 0;
    out[4] = flag;
    return 5;
}

int TimeArea::SetAnalogClock(const uint8_t hands[kHandsG5Size], int32_t style,
                             const uint8_t colors[12]) {
    if (hands == nullptr || colors == nullptr) {
        return -1;
    }
    static const int kKept[kAnalogParamsSize] = {0, 1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 17, 18, 19};
    for (int i = 0; i < kAnalogParamsSize; ++i) {
        m_analogParams[i] = hands[kKept[i]];
    }
    m_nDialStyle = style;
    m_bAnalog = 1;
    std::memcpy(&m_nHourMarkColor, colors, 4);
    std::memcpy(&m_nMinuteMarkColor, colors + 4, 4);
    std::memcpy(&m_nCircleColor, colors + 8, 4);
    m_nPreviewColor = m_nHourMarkColor;
    UpdateSize();
    return 0;
}

int32_t TimeArea::topY() const {
    const int n = oneLine() ? 1 : shownParts();
    const int32_t line = std::min(FontHeight(), pixelSize());
    const int32_t y = static_cast<int32_t>((m_drawHeight - n * line) * 0.5);
    return y > 0 ? y : 0;
}

int TimeArea::shownParts() const {
    return (m_content.dateShown != 0) + (m_content.weekShown != 0) + (m_content.timeShown != 0);
}

// ---- preview texts --------------------------------------------------------

namespace {
using clocktext::kWeekdayChinese;
using clocktext::kWeekdayEnglish;
using clocktext::kWeekdayShort;
using clocktext::kWordDay;
using clocktext::kWordHour;
using clocktext::kWordMinute;
using clocktext::kWordMonth;
using clocktext::kWordSecond;
using clocktext::kWordYear;
constexpr size_t kMaxPreviewLine = 19;

std::string capped(const char* text) {
    std::string s = text;
    return s.size() > kMaxPreviewLine ? std::string() : s;
}
int hour12(const std::tm& t) { return t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12; }
const char* amPm(const std::tm& t) { return t.tm_hour < 12 ? "AM" : "PM"; }
}  // namespace

std::string clockDateText(int format, const std::tm& t) {
    char b[64] = "";
    const int y = t.tm_year + 1900, m = t.tm_mon + 1, d = t.tm_mday;
    switch (format) {
        case 0: std::snprintf(b, sizeof b, "%04d-%02d-%02d", y, m, d); break;
        case 1: std::snprintf(b, sizeof b, "%04d/%02d/%02d", y, m, d); break;
        case 2: std::snprintf(b, sizeof b, "%02d-%02d-%04d", d, m, y); break;
        case 3: std::snprintf(b, sizeof b, "%02d/%02d/%04d", d, m, y); break;
        case 4: std::snprintf(b, sizeof b, "%02d-%02d", m, d); break;
        case 5: std::snprintf(b, sizeof b, "%02d/%02d", m, d); break;
        case 6: std::snprintf(b, sizeof b, "%02d%s%02d%s", m, kWordMonth, d, kWordDay); break;
        case 7: std::snprintf(b, sizeof b, "%d%s%02d%s%02d%s", y, kWordYear, m, kWordMonth, d, kWordDay); break;
        default: break;
    }
    return capped(b);
}

std::string clockWeekText(int format, const std::tm& t) {
    const int w = clocktext::weekdayIndex(t.tm_wday >= 0 && t.tm_wday < 7 ? t.tm_wday : 0);
    switch (format) {
        case 1: return kWeekdayEnglish[w];
        case 2: return kWeekdayShort[w];
        case 3: return kWeekdayChinese[w];
        default: return {};
    }
}

std::string clockTimeText(int format, const std::tm& t) {
    char b[64] = "";
    switch (format) {
        case 0: std::snprintf(b, sizeof b, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec); break;
        case 1:
            std::snprintf(b, sizeof b, "%02d%s%02d%s%02d%s", t.tm_hour, kWordHour, t.tm_min,
                          kWordMinute, t.tm_sec, kWordSecond);
            break;
        case 2: std::snprintf(b, sizeof b, "%02d:%02d", t.tm_hour, t.tm_min); break;
        case 3:
            std::snprintf(b, sizeof b, "%02d%s%02d%s", t.tm_hour, kWordHour, t.tm_min, kWordMinute);
            break;
        case 4: std::snprintf(b, sizeof b, "%s %02d:%02d", amPm(t), hour12(t), t.tm_min); break;
        case 5: std::snprintf(b, sizeof b, "%02d:%02d %s", hour12(t), t.tm_min, amPm(t)); break;
        default: break;
    }
    return capped(b);
}
