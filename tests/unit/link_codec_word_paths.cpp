// The checksums and the escaping work a word at a time; every length, start
// offset and position of the bytes that matter must give what a plain byte
// loop gives, including at the edges of the words.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "HexBytes.h"
#include "PlainCodec.h"
#include "link/Crc16.h"
#include "link/Crc32.h"
#include "link/LedKWPacket.h"

namespace {
// Bodies of every length up to 40 in which one chosen byte value sits at one
// position among bytes that never need escaping, and a few mixed ones.
std::vector<std::vector<uint8_t>> Bodies() {
    std::vector<std::vector<uint8_t>> out;
    const uint8_t specials[] = {0x5A, 0x5B, 0xA5, 0xA6, 0x01, 0x02, 0x00, 0xFF, 0x59, 0xA4, 0xA7, 0xDA};
    for (size_t len = 0; len <= 40; ++len) {
        std::vector<uint8_t> base(len);
        for (size_t i = 0; i < len; ++i) base[i] = static_cast<uint8_t>(0x30 + i);
        out.push_back(base);
        for (size_t pos = 0; pos < len; ++pos) {
            for (uint8_t s : specials) {
                auto b = base;
                b[pos] = s;
                out.push_back(b);
            }
        }
    }
    uint32_t x = 7;
    for (int k = 0; k < 200; ++k) {
        std::vector<uint8_t> b(static_cast<size_t>(k) * 3);
        for (auto& c : b) {
            x = x * 1103515245u + 12345u;
            // A quarter of the bytes are ones that matter to the escaping.
            const uint8_t pick[] = {0x5A, 0x5B, 0xA5, 0xA6, 0x01, 0x02};
            c = (x >> 30) == 0 ? pick[(x >> 8) % 6] : static_cast<uint8_t>(x >> 16);
        }
        out.push_back(b);
    }
    return out;
}

TEST(LinkCodecWordPaths, CrcsMatchBitLoopsAtEveryLengthAndOffset) {
    std::vector<uint8_t> buf(300);
    uint32_t x = 99;
    for (auto& c : buf) {
        x = x * 1103515245u + 12345u;
        c = static_cast<uint8_t>(x >> 16);
    }
    for (size_t off = 0; off < 16; ++off) {
        for (size_t len = 0; off + len <= buf.size(); ++len) {
            const uint8_t* p = buf.data() + off;
            ASSERT_EQ(Crc16(p, len), BitCrc16(p, len)) << off << " " << len;
            ASSERT_EQ(Crc32(p, len), BitCrc32(p, len)) << off << " " << len;
        }
    }
    // Split anywhere, the chained runs give the whole.
    for (size_t cut = 0; cut <= 100; ++cut) {
        EXPECT_EQ(Crc16(buf.data() + cut, 100 - cut, Crc16(buf.data(), cut)), BitCrc16(buf.data(), 100));
        EXPECT_EQ(Crc32(buf.data() + cut, 100 - cut, Crc32(buf.data(), cut)), BitCrc32(buf.data(), 100));
    }
}

TEST(LinkCodecWordPaths, EscapeAndUnescapeMatchByteLoops) {
    const LedKWPacket p;
    for (const auto& body : Bodies()) {
        const auto want = PlainEscape(body);
        ASSERT_EQ(LedKWPacket::EscapedLength(body.data(), body.size()), want.size()) << ToHex(body);
        // Guard bytes after the room must stay untouched.
        std::vector<uint8_t> out(want.size() + 16, 0xCC);
        size_t n = 0;
        p.Escape(body.data(), body.size(), out.data(), want.size(), n);
        ASSERT_EQ(n, want.size()) << ToHex(body);
        ASSERT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + static_cast<long>(n)), want) << ToHex(body);
        for (size_t i = n; i < out.size(); ++i) ASSERT_EQ(out[i], 0xCC);
        // One byte less room: no frame, nothing written.
        std::vector<uint8_t> small(want.size(), 0xCC);
        p.Escape(body.data(), body.size(), small.data(), want.size() - 1, n);
        ASSERT_EQ(n, 0u);
        ASSERT_EQ(small, std::vector<uint8_t>(want.size(), 0xCC));

        std::vector<uint8_t> back(body.size() + 8, 0xCC);
        p.Unescape(want.data(), want.size(), back.data(), body.size(), n);
        ASSERT_EQ(n, body.size());
        ASSERT_EQ(std::vector<uint8_t>(back.begin(), back.begin() + static_cast<long>(n)), body) << ToHex(body);
        for (size_t i = n; i < back.size(); ++i) ASSERT_EQ(back[i], 0xCC);
    }
}

TEST(LinkCodecWordPaths, UnescapeKeepsLoneLeadsAndStopsAtTheRoom) {
    const LedKWPacket p;
    // A lead byte not followed by 01 or 02 stays as it is; so does one at the end of the body.
    const struct {
        const char* wire;
        const char* body;
    } cases[] = {
        {"A5 30 31 32 33 34 35 36 5B 03 37 38 39 3A 3B 3C 3D 5A", "30 31 32 33 34 35 36 5B 03 37 38 39 3A 3B 3C 3D"},
        {"A5 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E A6 5A", "30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E A6"},
        {"A5 30 31 32 33 34 35 36 5B 5B 01 A6 A6 02 37 38 39 5A", "30 31 32 33 34 35 36 5B 5B A6 A5 37 38 39"},
        {"A5 A5 5B 02 5B 01 A6 02 A6 01 31 32 33 34 35 36 37 38 5A 5A", "5A 5B A5 A6 31 32 33 34 35 36 37 38"},
    };
    for (const auto& c : cases) {
        const auto wire = HexBytes(c.wire);
        const auto body = HexBytes(c.body);
        for (size_t room = 0; room <= body.size() + 2; ++room) {
            std::vector<uint8_t> out(room + 8, 0xCC);
            size_t n = 99;
            p.Unescape(wire.data(), wire.size(), room ? out.data() : nullptr, room, n);
            const size_t want = room < body.size() ? room : body.size();
            ASSERT_EQ(n, want) << c.wire << " room " << room;
            EXPECT_TRUE(std::equal(body.begin(), body.begin() + static_cast<long>(want), out.begin())) << c.wire;
            for (size_t i = want; i < out.size(); ++i) ASSERT_EQ(out[i], 0xCC) << c.wire << " room " << room;
        }
    }
}

TEST(LinkCodecWordPaths, PartsEscapeAsTheirJoinedBody) {
    const LedKWPacket p;
    const auto bodies = Bodies();
    for (size_t k = 0; k + 2 < bodies.size(); k += 37) {
        const auto& a = bodies[k];
        const auto& b = bodies[k + 1];
        const auto& c = bodies[k + 2];
        std::vector<uint8_t> joined(a);
        joined.insert(joined.end(), b.begin(), b.end());
        joined.insert(joined.end(), c.begin(), c.end());
        const auto want = PlainEscape(joined);
        const ByteSpan parts[] = {{a.data(), a.size()}, {b.data(), b.size()}, {c.data(), c.size()}};
        ASSERT_EQ(LedKWPacket::EscapedLength(parts, 3), want.size());
        std::vector<uint8_t> out(want.size());
        size_t n = 0;
        p.EscapeParts(parts, 3, out.data(), out.size(), n);
        ASSERT_EQ(out, want);
        p.EscapeParts(parts, 3, out.data(), out.size() - 1, n);
        ASSERT_EQ(n, 0u);
    }
    const ByteSpan missing[] = {{nullptr, 3}};
    std::vector<uint8_t> out(64);
    size_t n = 1;
    p.EscapeParts(missing, 1, out.data(), out.size(), n);
    EXPECT_EQ(n, 0u);
}

TEST(LinkCodecWordPaths, RequestWritersMatchTheJoinedBody) {
    // A generation-6 request and a bulk-data frame with data that needs
    // escaping at every word position: the wire is the plain escaping of the
    // header, the data and the checks written out by hand here.
    std::vector<uint8_t> data(61);
    for (size_t i = 0; i < data.size(); ++i) data[i] = (i % 3 == 0) ? 0xA5 : static_cast<uint8_t>(i);
    LedKWPacket p;
    p.m_DeviceType = 0x0062;
    std::vector<uint8_t> out(LedKWPacket::kWorkBuffer);
    size_t n = 0;
    p.PackG6(0xA1, 0x02, data.data(), static_cast<uint16_t>(data.size()), out.data(), out.size(), n);
    std::vector<uint8_t> body = HexBytes("FE FF 00 80 07 00 62 00 00 00 02 00 FF 00 96 00 00 00 00 00 00 00 42 00");
    std::vector<uint8_t> cmd = {0x01, 0xA1, 0x02, 61, 0};
    cmd.insert(cmd.end(), data.begin(), data.end());
    const uint16_t crc = BitCrc16(cmd.data(), cmd.size());
    body.push_back(static_cast<uint8_t>(crc));
    body.push_back(static_cast<uint8_t>(crc >> 8));
    body.push_back(0);
    uint8_t x = 0;
    for (uint8_t c : body) x ^= c;
    body.push_back(x);
    body.insert(body.end(), cmd.begin(), cmd.end());
    EXPECT_EQ(ToHex(std::vector<uint8_t>(out.begin(), out.begin() + static_cast<long>(n))), ToHex(PlainEscape(body)));

    std::vector<uint8_t> f0 = HexBytes("FE FF 00 80 F0 00 62 00 00 00 00 00 3D 00 00 00");
    f0.insert(f0.end(), data.begin(), data.end());
    const uint16_t fcrc = BitCrc16(f0.data(), f0.size());
    f0.push_back(static_cast<uint8_t>(fcrc));
    f0.push_back(static_cast<uint8_t>(fcrc >> 8));
    p.PackF0(data.data(), data.size(), out.data(), out.size(), n);
    EXPECT_EQ(ToHex(std::vector<uint8_t>(out.begin(), out.begin() + static_cast<long>(n))), ToHex(PlainEscape(f0)));
    EXPECT_EQ(ToHex(p.PackF0Heap(data.data(), static_cast<uint32_t>(data.size())).m_data), ToHex(PlainEscape(f0)));
}
}  // namespace
