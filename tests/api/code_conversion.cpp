// The code-conversion exports, through the public header only.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "zm_sdk_dual_server.h"

namespace {

// Output buffers are filled with this value before a call, so a byte that still holds it was not
// written. No expected output below contains 0xCC, which keeps a stray write distinguishable.
constexpr unsigned char kGuard = 0xCC;

// Takes ints so that character literals and values above 0x7F can share one braced list without a
// narrowing error; the cast then keeps the low 8 bits.
std::vector<unsigned char> bytes(std::initializer_list<int> v) {
    std::vector<unsigned char> out;
    for (int b : v) out.push_back(static_cast<unsigned char>(b));
    return out;
}

struct GbkCase {
    const char* name;
    std::vector<unsigned char> in;  // without the NUL
    std::vector<unsigned char> out;
};

TEST(GB2312ToUTF8, ConvertsWithoutTerminator) {
    const GbkCase cases[] = {
        {"ascii", bytes({'a', 'b', 'c'}), bytes({'a', 'b', 'c'})},
        {"one hanzi", bytes({0xC4, 0xE3}), bytes({0xE4, 0xBD, 0xA0})},
        {"mixed", bytes({'A', 0xD6, 0xD0, 'z'}), bytes({'A', 0xE4, 0xB8, 0xAD, 'z'})},
        {"lone lead byte at the end", bytes({'a', 'b', 0x81}), bytes({'a', 'b'})},
        {"invalid pair cuts the rest", bytes({'x', 0x81, 0x20, 'y'}), bytes({'x'})},
        {"empty", bytes({}), bytes({})},
    };
    for (const GbkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The function gets no length, so the input needs a NUL after its last byte; c_str()
        // supplies it, also for the empty case.
        std::string in(c.in.begin(), c.in.end());
        // Three output bytes per input byte is more than any case needs, and the extra 8 leave
        // guard bytes to inspect. They also give the empty case a real buffer rather than a
        // possibly null data().
        std::vector<unsigned char> out(3 * c.in.size() + 8, kGuard);
        int n = GB2312ToUTF8(in.c_str(), reinterpret_cast<char*>(out.data()));
        // Must stop the test on a mismatch: n becomes an iterator offset on the next line, and a
        // result of -1 would form an invalid range.
        ASSERT_EQ(n, static_cast<int>(c.out.size()));
        EXPECT_EQ(std::vector<unsigned char>(out.begin(), out.begin() + n), c.out);
        // Starts at n itself, so even a NUL written straight after the text fails the test.
        for (size_t i = n; i < out.size(); ++i) EXPECT_EQ(out[i], kGuard) << "byte " << i;
    }
}

// In the U+4E00 case the bytes 41 00 00 4E hold two zeros in a row, but they belong to different
// units. The text ends only where both bytes of one unit are zero.
TEST(UnicodeToUTF8, StopsAtZeroUnitNotZeroByte) {
    struct Case {
        const char* name;
        std::vector<unsigned char> in;  // UCS-2LE bytes, zero unit included
        std::vector<unsigned char> out;
    } cases[] = {
        {"AB", bytes({0x41, 0x00, 0x42, 0x00, 0x00, 0x00}), bytes({0x41, 0x42})},
        {"U+4E00 has a zero low byte", bytes({0x41, 0x00, 0x00, 0x4E, 0x00, 0x00}),
         bytes({0x41, 0xE4, 0xB8, 0x80})},
        {"U+00E9", bytes({0xE9, 0x00, 0x00, 0x00}), bytes({0xC3, 0xA9})},
        {"empty", bytes({0x00, 0x00}), bytes({})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Odd start address: the units need not be aligned.
        std::vector<unsigned char> in(c.in.size() + 1);
        std::memcpy(in.data() + 1, c.in.data(), c.in.size());
        std::vector<unsigned char> out(3 * c.in.size() + 8, kGuard);
        int n = UnicodeToUTF8(reinterpret_cast<const uint16_t*>(in.data() + 1),
                              reinterpret_cast<char*>(out.data()));
        ASSERT_EQ(n, static_cast<int>(c.out.size()));
        EXPECT_EQ(std::vector<unsigned char>(out.begin(), out.begin() + n), c.out);
        for (size_t i = n; i < out.size(); ++i) EXPECT_EQ(out[i], kGuard) << "byte " << i;
    }
}

// Both counters are in-out: they enter as bytes available and come back as bytes left. Result 0
// means the input was used up. When U+4E00 needs 3 bytes and the room is 2, nothing is consumed,
// and the 'A' behind it is not tried although it would fit.
TEST(UnicodeToUTF8_V2, CountedConversion) {
    struct Case {
        const char* name;
        std::vector<unsigned char> in;
        uint64_t room;
        int result;
        uint64_t inLeft;
        uint64_t roomLeft;
        std::vector<unsigned char> out;  // the whole room
    } cases[] = {
        {"whole units", bytes({0x41, 0x00, 0x42, 0x00}), 4, 0, 0, 2, bytes({0x41, 0x42, 0, 0})},
        {"odd count leaves one byte", bytes({0x41, 0x00, 0x42}), 8, -1, 1, 7,
         bytes({0x41, 0, 0, 0, 0, 0, 0, 0})},
        {"room runs out", bytes({0x00, 0x4E, 0x41, 0x00}), 2, -1, 4, 2, bytes({0, 0})},
        {"room exact", bytes({0x00, 0x4E}), 3, 0, 0, 0, bytes({0xE4, 0xB8, 0x80})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> out(c.room + 4, kGuard);
        uint64_t inBytes = c.in.size();
        uint64_t room = c.room;
        int r = UnicodeToUTF8_V2(reinterpret_cast<const char*>(c.in.data()), &inBytes,
                                 reinterpret_cast<char*>(out.data()), &room);
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(inBytes, c.inLeft);
        EXPECT_EQ(room, c.roomLeft);
        // Compares the full room, not just the converted text, because the unused part has to come
        // back as zeros. The four bytes past it must keep the guard value.
        EXPECT_EQ(std::vector<unsigned char>(out.begin(), out.begin() + c.room), c.out);
        for (size_t i = c.room; i < out.size(); ++i) EXPECT_EQ(out[i], kGuard);
    }
}

// A null input is a successful reset here, not an error: both counters keep their values and
// exactly the 4 bytes of room are cleared.
TEST(UnicodeToUTF8_V2, NullInputResetsAndZeroesTheRoom) {
    std::vector<unsigned char> out(6, kGuard);
    uint64_t inBytes = 10;
    uint64_t room = 4;
    EXPECT_EQ(UnicodeToUTF8_V2(nullptr, &inBytes, reinterpret_cast<char*>(out.data()), &room), 0);
    EXPECT_EQ(inBytes, 10u);
    EXPECT_EQ(room, 4u);
    EXPECT_EQ(out, bytes({0, 0, 0, 0, kGuard, kGuard}));
}

TEST(CodeConversionExports, NullPointersGiveMinusOneAndWriteNothing) {
    char out[8];
    std::memset(out, kGuard, sizeof out);
    const uint16_t units[] = {0x41, 0};
    uint64_t inBytes = 2;
    uint64_t room = 8;
    EXPECT_EQ(GB2312ToUTF8(nullptr, out), -1);
    EXPECT_EQ(GB2312ToUTF8("abc", nullptr), -1);
    EXPECT_EQ(UnicodeToUTF8(nullptr, out), -1);
    EXPECT_EQ(UnicodeToUTF8(units, nullptr), -1);
    EXPECT_EQ(UnicodeToUTF8_V2("A", nullptr, out, &room), -1);
    EXPECT_EQ(UnicodeToUTF8_V2("A", &inBytes, nullptr, &room), -1);
    EXPECT_EQ(UnicodeToUTF8_V2("A", &inBytes, out, nullptr), -1);
    EXPECT_EQ(inBytes, 2u);
    EXPECT_EQ(room, 8u);
    for (char c : out) EXPECT_EQ(static_cast<unsigned char>(c), kGuard);
}

}  // namespace
