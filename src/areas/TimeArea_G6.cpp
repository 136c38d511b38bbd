/*
 * Turns the caller's settings into the bytes that the generation-6 record copies: the block behind
 * the header, the counter parameters and the analog hands. The hands are packed for the screen
 * parameters in force at the call, so they must be set again if the screen changes. A missing
 * required pointer gives -1 before anything is stored.
 */
#include "areas/TimeArea_G6.h"

#include <cstring>

#include "text/ScreenSettings.h"

int TimeArea_G6::SetBattleTime(const uint8_t record[kBattleTimeSize]) {
    if (record == nullptr) {
        return -1;
    }
    m_block[1] = 1;
    std::memcpy(m_block + 2, record, kBattleTimeSize);
    return 0;
}

// Clears the flag in byte 1 and the nine bytes after it; byte 0 stays.
void TimeArea_G6::CancelBattleTime() { std::memset(m_block + 1, 0, 10); }

int TimeArea_G6::AddCounterTimer(const uint8_t params[kCounterParamsSize], const char* title) {
    if (params == nullptr) {
        return -1;
    }
    uint8_t colour[5];
    // Tested before any member changes, so a refused colour leaves the clock as it was.
    if (UnitColorOf(params[0], colour, params[1]) != 2) {
        return -1;  // counters carry the 2-byte colour group only
    }
    m_bCounter = 1;
    std::memcpy(m_counterParams, params, kCounterParamsSize);
    m_nUnitColor = params[0];
    m_counterText = title != nullptr ? title : "";
    // Must follow the memcpy, which would otherwise put the raw colour back.
    m_counterParams[0] = colour[0];
    m_nCounterParamsLen = kCounterWritten;
    return 0;
}

void TimeArea_G6::SetCounterWords(const char* day, const char* hour, const char* minute,
                                  const char* second) {
    if (day != nullptr) m_dayWord = day;
    if (hour != nullptr) m_hourWord = hour;
    if (minute != nullptr) m_minuteWord = minute;
    if (second != nullptr) m_secondWord = second;
}

uint32_t TimeArea_G6::ConvertColor(uint32_t c) const {
    const ScreenParams screen = currentScreenParams();
    if (screen.colorMode != 4) {
        return c;
    }
    if (screen.pixelMode == 3) {
        uint8_t g[5];
        UnitColorOf(c, g, 0);
        return static_cast<uint32_t>(g[0] | g[1] << 8);
    }
    static const uint32_t kPalette[8] = {0,        0x0000FF, 0x00FF00, 0x00FFFF,
                                         0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    if (c < 8) {
        return kPalette[c];
    }
    // Swaps the outer bytes: 0x112233 becomes 0x332211.
    return (c & 0x00FF00) | (c & 0xFF) << 16 | (c >> 16 & 0xFF);
}

int32_t TimeArea_G6::AlignOffset(uint8_t alignment, int32_t span, int32_t width) const {
    // For a span of 100 and 61 used, centring gives 19 and right alignment 39; content too wide
    // starts at 0.
    const int32_t used = oneLine() ? m_nLineWidth : width;
    if (used >= span) return 0;
    if (alignment == 1) return (span - used) / 2;
    if (alignment == 2) return span - used;
    return 0;
}

int TimeArea_G6::AddAnalogClock(const uint8_t h[kHandsG6Size], int32_t style,
                                const uint8_t colors[12]) {
    if (h == nullptr || colors == nullptr) {
        return -1;
    }
    // The kept bytes serve the preview, as in the generation-5 setter.
    SetAnalogClock(h, style, colors);
    uint32_t col[3];
    // Colours sit at bytes 7, 13 and 19; memcpy avoids unaligned reads.
    for (int i = 0; i < 3; ++i) std::memcpy(&col[i], h + 7 + 6 * i, 4);
    const ScreenParams screen = currentScreenParams();
    uint8_t* u = m_analogUnit;
    std::memcpy(u, h, 7);
    if (screen.colorMode != 4) {
        // Uses the bytes SetAnalogClock has just stored, so that call must come first.
        std::memcpy(u, m_analogParams, kAnalogParamsSize);
        m_nAnalogUnitLen = 14;
    } else if (screen.pixelMode == 5) {
        std::memcpy(u, h, kHandsG6Size);
        for (int i = 0; i < 3; ++i) {
            const uint32_t v = ConvertColor(col[i]);
            std::memcpy(u + 7 + 6 * i, &v, 4);
        }
        m_nAnalogUnitLen = 23;
    } else {
        size_t at = 7;
        for (int i = 0; i < 3; ++i) {
            const uint32_t v = ConvertColor(col[i]);  // blue lost outside RGB565: kept
            u[at++] = static_cast<uint8_t>(v);
            u[at++] = static_cast<uint8_t>(v >> 8);
            if (i < 2) {
                u[at++] = h[11 + 6 * i];
                u[at++] = h[12 + 6 * i];
            }
        }
        // 7 leading bytes, three 2-byte colours and two 2-byte pairs.
        m_nAnalogUnitLen = 17;
    }
    UpdateSize();
    return 0;
}
