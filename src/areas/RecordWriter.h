#pragma once
// Little-endian writes into a buffer of fixed room; writing past it throws.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>

class RecordWriter {
public:
    RecordWriter(uint8_t* base, size_t capacity) : m_base(base), m_capacity(capacity) {}

    void u8(uint8_t v) { bytes(&v, 1); }
    void u16(uint16_t v) {
        const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
        bytes(b, 2);
    }
    void u32(uint32_t v) {
        const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                              static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
        bytes(b, 4);
    }
    void bytes(const uint8_t* p, size_t n) {
        if (n > m_capacity - m_at) {
            throw std::length_error("Error:record longer than its room");
        }
        if (n > 0) std::memcpy(m_base + m_at, p, n);
        m_at += n;
    }
    // Rewrites one byte already written.
    void patch(size_t at, uint8_t v) {
        if (at >= m_at) throw std::length_error("Error:patch outside the record");
        m_base[at] = v;
    }
    size_t written() const { return m_at; }

private:
    uint8_t* m_base;
    size_t m_capacity;
    size_t m_at = 0;
};
