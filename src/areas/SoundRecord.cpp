#include "areas/SoundRecord.h"

#include <cstring>

void SoundRecord::SetFromAreaSound(const uint8_t* areaSoundInfo) {
    std::memcpy(m_settings, areaSoundInfo + 1, sizeof m_settings);
    std::memcpy(&m_nTextLen, areaSoundInfo + 17, sizeof m_nTextLen);
    std::memcpy(&m_pText, areaSoundInfo + 21, sizeof m_pText);  // unaligned in the caller's record
}

void SoundRecord::Write(uint8_t* out) const {
    std::memcpy(out, m_settings, sizeof m_settings);
    std::memcpy(out + 16, &m_nTextLen, sizeof m_nTextLen);
    if (m_nTextLen > 0) std::memcpy(out + kFixedSize, m_pText, m_nTextLen);
}

ByteBlock SoundRecord::GetData() const {
    const uint32_t size = GetSize();
    if (size == 0) return ByteBlock();
    ByteBlock block(std::vector<uint8_t>(size, 0));
    Write(block.data());
    return block;
}
