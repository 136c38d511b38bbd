#pragma once
// The 5-byte head of every dynamic-area payload: 01 A7 code 00 00.
#include <cstddef>
#include <cstdint>

#include "link/ByteBlock.h"

enum DynamicCmdCode : uint8_t {
    kDynamicAddAreas = 0x00,
    kDynamicDeleteAreas = 0x01,
    kSoundUpdate = 0x02,
    kSoundInsert = 0x07,
};

struct DynamicCmdHead {
    static constexpr uint32_t kSize = 5;

    explicit DynamicCmdHead(uint8_t code) : m_cCode(code) {}

    uint8_t m_cLead = 0x01;
    uint8_t m_cGroup = 0xA7;
    uint8_t m_cCode;
    uint16_t m_nReserved = 0;

    // The five bytes in a new block.
    ByteBlock GetData() const;
    // The five bytes at out (room for five).
    void Write(uint8_t* out) const;
};
