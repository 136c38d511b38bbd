#pragma once
// Little-endian builder for the data bytes of one request.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

// Grows its own buffer rather than using std::vector, whose out-of-line
// members would otherwise leave the shared library as visible symbols.
class Payload {
public:
    Payload() = default;
    Payload(Payload&&) = default;
    Payload& operator=(Payload&&) = default;

    Payload& u8(int v) {
        uint8_t b = static_cast<uint8_t>(v & 0xFF);
        append(&b, 1);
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
        reserve(m_size + n);
        std::memset(m_bytes.get() + m_size, 0, n);
        m_size += n;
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
        append(static_cast<const uint8_t*>(src), n);
        return *this;
    }

    bool ok() const { return !m_bad; }
    const uint8_t* data() const { return m_bytes.get(); }
    size_t size() const { return m_size; }

private:
    void reserve(size_t need) {
        if (need <= m_room) {
            return;
        }
        size_t room = m_room == 0 ? 64 : m_room;
        while (room < need) {
            room *= 2;
        }
        std::unique_ptr<uint8_t[]> grown(new uint8_t[room]);
        if (m_size > 0) {
            std::memcpy(grown.get(), m_bytes.get(), m_size);
        }
        m_bytes = std::move(grown);
        m_room = room;
    }
    void append(const uint8_t* p, size_t n) {
        reserve(m_size + n);
        std::memcpy(m_bytes.get() + m_size, p, n);
        m_size += n;
    }

    std::unique_ptr<uint8_t[]> m_bytes;
    size_t m_size = 0;
    size_t m_room = 0;
    bool m_bad = false;
};
