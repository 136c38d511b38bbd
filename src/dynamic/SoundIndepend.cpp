#include "dynamic/SoundIndepend.h"

#include <cstring>

namespace {

void Put32(uint8_t* out, uint32_t v) { std::memcpy(out, &v, sizeof v); }

}  // namespace

ByteBlock SoundIndependItem::GetData() {
    if (!m_sound.Fits()) return ByteBlock();
    m_nDataLen = m_sound.GetSize();
    ByteBlock block(std::vector<uint8_t>(GetSize(), 0));
    block.data()[0] = m_cItem;
    Put32(block.data() + 1, m_nDataLen);
    m_sound.Write(block.data() + 5);
    return block;
}

ByteBlock SoundIndepend_Insert_6G::GetBodyData() {
    if (!m_sound.Fits()) return ByteBlock();
    m_nDataLen = m_sound.GetSize();
    ByteBlock block(std::vector<uint8_t>(9 + m_nDataLen, 0));
    uint8_t* out = block.data();
    out[0] = m_cFirst;
    out[1] = m_cSecond;
    std::memcpy(out + 2, &m_nWord, sizeof m_nWord);
    out[4] = m_cByte;
    Put32(out + 5, m_nDataLen);
    m_sound.Write(out + 9);
    return block;
}

ByteBlock SoundIndepend_Insert_6G::GetData() {
    const ByteBlock body = GetBodyData();
    if (body.m_nDataLen == 0) return ByteBlock();
    std::vector<uint8_t> bytes(DynamicCmdHead::kSize + body.m_nDataLen, 0);
    m_head.Write(bytes.data());
    std::memcpy(bytes.data() + DynamicCmdHead::kSize, body.data(), body.m_nDataLen);
    return ByteBlock(std::move(bytes));
}

ByteBlock SoundIndepend_Update_6G::GetData() {
    size_t total = DynamicCmdHead::kSize + 2;
    for (const SoundIndependItem& item : m_items) {
        if (!item.m_sound.Fits()) return ByteBlock();
        total += item.GetSize();
    }
    std::vector<uint8_t> bytes(total, 0);
    m_head.Write(bytes.data());
    bytes[5] = m_cValue;
    bytes[6] = m_cCount;
    size_t at = 7;
    for (SoundIndependItem& item : m_items) {
        const ByteBlock one = item.GetData();
        std::memcpy(bytes.data() + at, one.data(), one.m_nDataLen);
        at += one.m_nDataLen;
    }
    return ByteBlock(std::move(bytes));
}
