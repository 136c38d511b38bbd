#pragma once
// Page structures of generation-6 area records, shared by the program file
// and the dynamic areas. Packed, little-endian.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "areas/PageRecordsG5.h"

#pragma pack(push, 1)
// Bytes 0-8 mean what they mean in generation 5 (effect at 1, page width at
// 7-8); bytes 9-17 are further display bytes that only travel to the card.
struct PageParamsG6 {
    uint8_t display0;
    uint8_t effect;
    uint8_t display[5];
    uint16_t pageWidth;
    uint8_t more[9];

    static PageParamsG6 fromBytes(const uint8_t eighteen[18]) {
        PageParamsG6 p{};
        std::memcpy(&p, eighteen, 18);
        return p;
    }
    // The generation-5 page template: bytes 0-8 from these, bytes 9-12 zero.
    PageParamsG5 toTemplateG5() const {
        PageParamsG5 t{};
        std::memcpy(&t, this, 9);
        return t;
    }
};

// One per page of a generation-6 record: 26, the parameters, where the page's
// bytes lie in the data file and how many there are.
struct PageHeaderG6 {
    uint32_t length;
    PageParamsG6 params;
    uint32_t dataOffset;
    uint32_t dataLength;
};
#pragma pack(pop)

static_assert(sizeof(PageParamsG6) == 18, "PageParamsG6 is 18 bytes");
static_assert(offsetof(PageParamsG6, effect) == 1, "effect at 1");
static_assert(offsetof(PageParamsG6, pageWidth) == 7, "page width at 7");
static_assert(offsetof(PageParamsG6, more) == 9, "further display bytes at 9");
static_assert(sizeof(PageHeaderG6) == 30, "PageHeaderG6 is 30 bytes");
static_assert(offsetof(PageHeaderG6, params) == 4, "params at 4");
static_assert(offsetof(PageHeaderG6, dataOffset) == 22, "data offset at 22");
static_assert(offsetof(PageHeaderG6, dataLength) == 26, "data length at 26");

inline constexpr uint32_t kPageHeaderG6Follows = 26;

inline void writePageParamsG6(uint8_t* p, const PageParamsG6& params) {
    p[0] = params.display0;
    p[1] = params.effect;
    std::memcpy(p + 2, params.display, 5);
    writeLe16(p + 7, params.pageWidth);
    std::memcpy(p + 9, params.more, 9);
}
inline void writePageHeaderG6(uint8_t* p, const PageParamsG6& params, uint32_t dataOffset,
                              uint32_t pageBytes) {
    writeLe32(p, kPageHeaderG6Follows);
    writePageParamsG6(p + 4, params);
    writeLe32(p + 22, dataOffset);
    writeLe32(p + 26, pageBytes);
}
