#pragma once
// Page structures of generation-5 area records, shared by the program file
// and the dynamic areas. Packed, little-endian.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "areas/LittleEndian.h"

#pragma pack(push, 1)
// Display parameters of one page: the area's page template, or the record
// given with a picture.
struct PageParamsG5 {
    uint8_t display0;    // passed through
    uint8_t effect;      // 4/38 horizontal scroll, 6/40 vertical scroll, others only travel
    uint8_t display[5];  // passed through
    uint16_t pageWidth;  // filled in by the record writer
    uint32_t reserved;   // 0

    // The caller's 9 display bytes, then four zero bytes.
    static PageParamsG5 fromDisplayBytes(const uint8_t nine[9]) {
        PageParamsG5 p{};
        std::memcpy(&p, nine, 9);
        return p;
    }
    static PageParamsG5 fromBytes(const uint8_t thirteen[13]) {
        PageParamsG5 p{};
        std::memcpy(&p, thirteen, 13);
        return p;
    }
};

// Precedes each page's packed bytes: 13 + L, then the page's parameters.
struct PageHeaderG5 {
    uint32_t length;
    PageParamsG5 params;
};
#pragma pack(pop)

static_assert(sizeof(PageParamsG5) == 13, "PageParamsG5 is 13 bytes");
static_assert(offsetof(PageParamsG5, effect) == 1, "effect at 1");
static_assert(offsetof(PageParamsG5, pageWidth) == 7, "page width at 7");
static_assert(offsetof(PageParamsG5, reserved) == 9, "reserved at 9");
static_assert(sizeof(PageHeaderG5) == 17, "PageHeaderG5 is 17 bytes");
static_assert(offsetof(PageHeaderG5, params) == 4, "params at 4");

inline void writePageParamsG5(uint8_t* p, const PageParamsG5& params) {
    p[0] = params.display0;
    p[1] = params.effect;
    std::memcpy(p + 2, params.display, 5);
    writeLe16(p + 7, params.pageWidth);
    writeLe32(p + 9, params.reserved);
}
inline void writePageHeaderG5(uint8_t* p, uint32_t pageBytes, const PageParamsG5& params) {
    writeLe32(p, 13 + pageBytes);
    writePageParamsG5(p + 4, params);
}
