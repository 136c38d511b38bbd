#pragma once
// Little-endian builder for the data bytes of one request.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class Payload {
public:
    Payload& u8(int v) {
        m_bytes.push_back(static_cast<uint8_t>(v & 0xFF));
        return *this;
    }
    Payload& u16(int v) {
        u8(v);
        return u8(v >> 8);
    }
    Payload& u32(uint32_t v) {
        u16(static_cast<int>(v & 0xFFFF));
        return u16(static_cast<int>(v >> 16));
    }
    Payload& zeros(size_t n) {
        m_bytes.insert(m_bytes.end(), n, 0);
        return *this;
    }
    // A NULL source marks the request as unusable; nothing may be sent then.
    Payload& bytes(const void* src, size_t n) {
        if (n == 0) {
            return *this;
        }
        if (src == nullptr) {
            m_bad = true;
            return zeros(n);
        }
        const auto* p = static_cast<const uint8_t*>(src);
        m_bytes.insert(m_bytes.end(), p, p + n);
        return *this;
    }

    bool ok() const { return !m_bad; }
    const uint8_t* data() const { return m_bytes.empty() ? nullptr : m_bytes.data(); }
    size_t size() const { return m_bytes.size(); }

private:
    std::vector<uint8_t> m_bytes;
    bool m_bad = false;
};
