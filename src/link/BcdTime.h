#pragma once
// Packed-BCD time stamp of a given broken-down time (get_bcd_time uses the local time).
#include <cstdint>
#include <ctime>

// Year as 16-bit little-endian packed BCD, then month, day, hour, minute,
// second and weekday (0 = Sunday), each as two BCD digits.
void bcd_time_of(const std::tm& t, uint8_t out[8]);
