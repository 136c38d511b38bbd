#pragma once
// The block in which a sound text travels: 16 setting bytes, u32 text length T,
// then the T text bytes (GBK). The text is the caller's, borrowed.
#include <cstdint>

#include "link/ByteBlock.h"

struct SoundRecord {
    // T + 20 must fit the card's 16-bit sizes.
    static constexpr uint32_t kMaxText = 65515;
    static constexpr uint32_t kFixedSize = 20;

    SoundRecord() { m_settings[12] = 3; }

    uint8_t m_settings[16] = {};
    uint32_t m_nTextLen = 0;
    const uint8_t* m_pText = nullptr;

    // Settings, length and text pointer from an AreaSoundInfo's bytes 1-28.
    void SetFromAreaSound(const uint8_t* areaSoundInfo);

    // False for a text too long to size, or T > 0 with no text.
    bool Fits() const { return m_nTextLen <= kMaxText && (m_nTextLen == 0 || m_pText != nullptr); }
    // T + 20; 0 when the record does not fit.
    uint32_t GetSize() const { return Fits() ? m_nTextLen + kFixedSize : 0; }
    // The wire form; an empty block when the record does not fit.
    ByteBlock GetData() const;
    // The wire form at out (room for GetSize() bytes).
    void Write(uint8_t* out) const;
};
