// Byte escaping of frame bodies: 5A, 5B, A5 and A6 never appear inside a body on the wire.
// Both directions test sixteen bytes (SSE2) or eight bytes (a word) at a time
// for the bytes that matter and move the block whole when it holds none of
// them; the result is the same as a byte-by-byte loop.
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "link/LedKWPacket.h"

namespace {
constexpr size_t kPreamble = 8;
constexpr size_t kWord = sizeof(uint64_t);
constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;

inline uint64_t Load(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, kWord);
    return v;
}

inline void Store(uint8_t* p, uint64_t v) { std::memcpy(p, &v, kWord); }

// The word with its first byte in the lowest bits, so that the lowest mark is the first byte.
inline uint64_t InOrder(uint64_t v) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return __builtin_bswap64(v);
#else
    return v;
#endif
}

// The top bit of every byte of v that is zero, and no other bit (no carry crosses a byte).
inline uint64_t ZeroBytes(uint64_t v) { return ~(((v & kLow7) + kLow7) | v | kLow7); }

// Bytes the escaping replaces. 5A and 5B differ only in the lowest bit.
inline uint64_t EscapeMarks(uint64_t v) {
    return ZeroBytes((v & (kOnes * 0xFE)) ^ (kOnes * 0x5A)) | ZeroBytes(v ^ (kOnes * 0xA5)) |
           ZeroBytes(v ^ (kOnes * 0xA6));
}

// Bytes that can open an escape pair on the wire.
inline uint64_t LeadMarks(uint64_t v) {
    return ZeroBytes(v ^ (kOnes * 0x5B)) | ZeroBytes(v ^ (kOnes * 0xA6));
}

inline size_t FirstMarked(uint64_t marks) {
    return static_cast<size_t>(__builtin_ctzll(InOrder(marks))) / 8;
}

#if defined(__SSE2__)
constexpr size_t kVector = 16;

inline __m128i Bytes16(uint8_t c) { return _mm_set1_epi8(static_cast<char>(c)); }

// One bit per byte of v that the escaping replaces, the first byte in bit 0.
inline unsigned VectorEscapeMask(__m128i v) {
    const __m128i fiveA = _mm_cmpeq_epi8(_mm_and_si128(v, Bytes16(0xFE)), Bytes16(0x5A));
    const __m128i a5 = _mm_cmpeq_epi8(v, Bytes16(0xA5));
    const __m128i a6 = _mm_cmpeq_epi8(v, Bytes16(0xA6));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(fiveA, _mm_or_si128(a5, a6))));
}

// One bit per byte of v that can open an escape pair.
inline unsigned VectorLeadMask(__m128i v) {
    const __m128i m = _mm_or_si128(_mm_cmpeq_epi8(v, Bytes16(0x5B)), _mm_cmpeq_epi8(v, Bytes16(0xA6)));
    return static_cast<unsigned>(_mm_movemask_epi8(m));
}
#endif

inline bool NeedsEscape(uint8_t c) { return c == 0x5A || c == 0x5B || c == 0xA5 || c == 0xA6; }

size_t CountEscapes(const uint8_t* p, size_t n) {
    size_t count = 0;
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + kVector <= n; i += kVector) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        count += static_cast<size_t>(__builtin_popcount(VectorEscapeMask(v)));
    }
#endif
    for (; i + kWord <= n; i += kWord) {
        count += static_cast<size_t>(__builtin_popcountll(EscapeMarks(Load(p + i))));
    }
    for (; i < n; ++i) {
        count += NeedsEscape(p[i]) ? 1 : 0;
    }
    return count;
}

// Whether escaping the parts adds at most slack bytes. Stops as soon as the
// answer is sure, which for most bodies is after the first block.
bool EscapesAtMost(const ByteSpan* parts, size_t nParts, size_t total, size_t slack) {
    constexpr size_t kBlock = 64;
    size_t count = 0;
    size_t left = total;
    for (size_t k = 0; k < nParts; ++k) {
        const uint8_t* p = parts[k].data;
        size_t n = parts[k].size;
        while (n > 0) {
            if (count + left <= slack) {
                return true;
            }
            const size_t b = n < kBlock ? n : kBlock;
            count += CountEscapes(p, b);
            if (count > slack) {
                return false;
            }
            p += b;
            n -= b;
            left -= b;
        }
    }
    return true;
}

// Escapes n bytes from p to out; returns the bytes written.
size_t EscapeRun(const uint8_t* p, size_t n, uint8_t* out) {
    size_t i = 0;
    size_t w = 0;
    while (i < n) {
#if defined(__SSE2__)
        if (i + kVector <= n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            // The store may run past the bytes taken here; it stays inside the
            // frame (the n - i bytes left give at least as many), and the
            // bytes that follow overwrite it.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + w), v);
            const unsigned m = VectorEscapeMask(v);
            if (m == 0) {
                i += kVector;
                w += kVector;
                continue;
            }
            const size_t k = static_cast<size_t>(__builtin_ctz(m));
            i += k;
            w += k;
        } else
#endif
        if (i + kWord <= n) {
            const uint64_t v = Load(p + i);
            const uint64_t m = EscapeMarks(v);
            if (m == 0) {
                Store(out + w, v);
                i += kWord;
                w += kWord;
                continue;
            }
            for (size_t k = FirstMarked(m); k > 0; --k) {
                out[w++] = p[i++];
            }
        }
        const uint8_t c = p[i++];
        if (NeedsEscape(c)) {
            out[w++] = (c & 0xF0) == 0x50 ? 0x5B : 0xA6;
            out[w++] = (c == 0x5A || c == 0xA5) ? 0x02 : 0x01;
        } else {
            out[w++] = c;
        }
    }
    return w;
}
}  // namespace

size_t LedKWPacket::EscapedLength(const uint8_t* body, size_t count) {
    const ByteSpan part{body, count};
    return EscapedLength(&part, 1);
}

size_t LedKWPacket::EscapedLength(const ByteSpan* parts, size_t nParts) {
    size_t len = kPreamble + 1;
    for (size_t k = 0; k < nParts; ++k) {
        if (parts[k].size > 0) {
            len += parts[k].size + CountEscapes(parts[k].data, parts[k].size);
        }
    }
    return len;
}

void LedKWPacket::Escape(const uint8_t* body, size_t count, uint8_t* out, size_t outCap,
                         size_t& outLen) const {
    const ByteSpan part{body, count};
    EscapeParts(&part, 1, out, outCap, outLen);
}

void LedKWPacket::EscapeParts(const ByteSpan* parts, size_t nParts, uint8_t* out, size_t outCap,
                              size_t& outLen) const {
    outLen = 0;
    size_t total = 0;
    for (size_t k = 0; k < nParts; ++k) {
        if (parts[k].size > 0 && parts[k].data == nullptr) {
            return;
        }
        total += parts[k].size;
    }
    if (out == nullptr || outCap < kPreamble + 1 + total ||
        !EscapesAtMost(parts, nParts, total, outCap - kPreamble - 1 - total)) {
        return;
    }
    std::memset(out, m_cFrameHead, kPreamble);
    size_t w = kPreamble;
    for (size_t k = 0; k < nParts; ++k) {
        if (parts[k].size > 0) {
            w += EscapeRun(parts[k].data, parts[k].size, out + w);
        }
    }
    out[w++] = m_cFrameTail;
    outLen = w;
}

void LedKWPacket::Unescape(const uint8_t* wire, size_t wireLen, uint8_t* body, size_t bodyCap,
                           size_t& bodyLen) const {
    bodyLen = 0;
    if (wire == nullptr || wireLen == 0) {
        return;
    }
    size_t begin = 0;
    while (begin < wireLen && wire[begin] == m_cFrameHead) {
        ++begin;
    }
    size_t end = wireLen;  // one past the body
    while (end > 1 && end > begin && wire[end - 1] == m_cFrameTail) {
        --end;
    }
    size_t w = 0;
    size_t i = begin;
    while (i < end && w < bodyCap) {
#if defined(__SSE2__)
        if (i + kVector <= end && w + kVector <= bodyCap) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(wire + i));
            const unsigned m = VectorLeadMask(v);
            if (m == 0) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(body + w), v);
                i += kVector;
                w += kVector;
                continue;
            }
            for (size_t k = static_cast<size_t>(__builtin_ctz(m)); k > 0; --k) {
                body[w++] = wire[i++];
            }
        } else
#endif
        if (i + kWord <= end && w + kWord <= bodyCap) {
            const uint64_t v = Load(wire + i);
            const uint64_t m = LeadMarks(v);
            if (m == 0) {
                Store(body + w, v);
                i += kWord;
                w += kWord;
                continue;
            }
            for (size_t k = FirstMarked(m); k > 0; --k) {
                body[w++] = wire[i++];
            }
        }
        uint8_t c = wire[i++];
        if ((c == 0x5B || c == 0xA6) && i < end && (wire[i] == 0x01 || wire[i] == 0x02)) {
            c = c == 0x5B ? (wire[i] == 0x02 ? 0x5A : 0x5B) : (wire[i] == 0x02 ? 0xA5 : 0xA6);
            ++i;
        }
        body[w++] = c;
    }
    bodyLen = w;
}
