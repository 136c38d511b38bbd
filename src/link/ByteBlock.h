#pragma once
// An owned byte buffer: the unit in which frames, pages and records are handed on.
#include <cstdint>
#include <vector>

struct ByteBlock {
    std::vector<uint8_t> m_data;
    uint32_t m_nDataLen = 0;

    ByteBlock() = default;
    explicit ByteBlock(std::vector<uint8_t> bytes)
        : m_data(std::move(bytes)), m_nDataLen(static_cast<uint32_t>(m_data.size())) {}
    const uint8_t* data() const { return m_data.data(); }
    uint8_t* data() { return m_data.data(); }
};
