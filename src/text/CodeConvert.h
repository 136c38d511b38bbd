#pragma once
// GBK / UCS-2LE / UTF-8 conversions through iconv (one converter per thread
// and direction, reset before each call).
#include <cstdint>
#include <string>

class CodeConvert {
public:
    // In place; the text becomes everything converted before a stop.
    // Result: iconv's count of irreversible conversions, or -1.
    int64_t GbkToUtf8(std::string& text) const;
    int64_t GbkToUcs2le(std::string& text) const;
    int64_t Ucs2leToUtf8(std::string& text) const;

    // Counted buffers: zeroes the whole room, then converts; the counters are
    // updated in place (bytes left unconverted, room left). A null input only
    // resets the converter and gives 0.
    int64_t Ucs2leToUtf8Buffer(const char* in, uint64_t* inBytes, char* out,
                               uint64_t* outRoom) const;
};
