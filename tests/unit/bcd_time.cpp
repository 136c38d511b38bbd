#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ctime>

#include "link/BcdTime.h"
#include "link/KS_command.h"

TEST(Bcd, DigitsGoIntoNibbles) {
    struct Case {
        int value;
        int bcd;
    };
    const Case cases[] = {{0, 0x0}, {7, 0x7}, {59, 0x59}, {2021, 0x2021}, {99999999, static_cast<int>(0x99999999u)}};
    for (const Case& c : cases) {
        EXPECT_EQ(int_to_bcd(c.value), c.bcd) << c.value;
        EXPECT_EQ(bcd_to_int(c.bcd), c.value) << c.value;
    }
    EXPECT_EQ(bcd_to_int(0x0102), 102);
}

TEST(Bcd, TimeStampOfTuesdayFirstJune2021) {
    struct Case {
        int year, month, day, hour, minute, second, weekday;
        std::array<uint8_t, 8> bcd;
    };
    const Case cases[] = {
        {2021, 6, 1, 14, 10, 5, 2, {0x21, 0x20, 0x06, 0x01, 0x14, 0x10, 0x05, 0x02}},
        {1999, 12, 31, 23, 59, 58, 5, {0x99, 0x19, 0x12, 0x31, 0x23, 0x59, 0x58, 0x05}},
    };
    for (const Case& c : cases) {
        std::tm t{};
        t.tm_year = c.year - 1900;
        t.tm_mon = c.month - 1;
        t.tm_mday = c.day;
        t.tm_hour = c.hour;
        t.tm_min = c.minute;
        t.tm_sec = c.second;
        t.tm_wday = c.weekday;
        std::array<uint8_t, 8> out{};
        bcd_time_of(t, out.data());
        EXPECT_EQ(out, c.bcd) << c.year;
    }
}

TEST(Bcd, LocalTimeStampIsValidBcd) {
    std::array<uint8_t, 8> out{};
    get_bcd_time(out.data());
    for (uint8_t b : out) {
        EXPECT_LE(b & 0x0F, 9);
        EXPECT_LE(b >> 4, 9);
    }
    EXPECT_EQ(out[1] >> 4, 2);  // 20xx
    EXPECT_LE(out[7], 6);
}
