#pragma once
// The widths a digital clock is laid out with, measured once per preparation.
#include <cstdint>

class TimeArea;

struct ClockWidths {
    int32_t W = 0;       // widest digit
    int32_t d = 0;       // room of "-"
    int32_t slash = 0;   // room of "/"
    int32_t colon = 0;   // room of ":"
    int32_t sp = 0;      // room of " "
    int32_t year = 0, month = 0, day = 0;       // rooms of 年 月 日
    int32_t hour = 0, minute = 0, second = 0;   // rooms of 时 分 秒
    int32_t hourWord = 0, minuteWord = 0;       // plain widths of 时 and 分

    static ClockWidths measure(const TimeArea& area);
};
