#include "link/BcdTime.h"

#include <ctime>

#include "link/KS_command.h"

int int_to_bcd(int value) {
    // Eight nibbles hold eight digits; higher digits are dropped.
    unsigned result = 0;
    for (int k = 0; k < 8 && value > 0; ++k) {
        result |= static_cast<unsigned>(value % 10) << (4 * k);
        value /= 10;
    }
    return static_cast<int>(result);
}

int bcd_to_int(int value) {
    const unsigned bcd = static_cast<unsigned>(value);
    int result = 0;
    int scale = 1;
    for (int k = 0; k < 8; ++k) {
        result += static_cast<int>((bcd >> (4 * k)) & 0xFu) * scale;
        if (k < 7) scale *= 10;
    }
    return result;
}

namespace {

uint8_t TwoDigits(int value) { return static_cast<uint8_t>((value / 10) * 16 + value % 10); }

}  // namespace

void bcd_time_of(const std::tm& t, uint8_t out[8]) {
    const int year = int_to_bcd(t.tm_year + 1900);
    out[0] = static_cast<uint8_t>(year & 0xFF);
    out[1] = static_cast<uint8_t>((year >> 8) & 0xFF);
    out[2] = TwoDigits(t.tm_mon + 1);
    out[3] = TwoDigits(t.tm_mday);
    out[4] = TwoDigits(t.tm_hour);
    out[5] = TwoDigits(t.tm_min);
    out[6] = TwoDigits(t.tm_sec);
    out[7] = TwoDigits(t.tm_wday);
}

void get_bcd_time(uint8_t out[8]) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    bcd_time_of(local, out);
}
