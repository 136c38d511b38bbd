// Heartbeat recognition and removal on chunks of card bytes. The frames are
// written out by hand; the filter reads only the framing, the version byte and
// the command's group and code, so the check fields are left 0 here.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "relay/NetbeatFilter.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// Generation 6 (version 7): 28-byte header, command 01 A4 82 at body 28..30,
// status 0, datalen 0; 37-byte body, 46 bytes on the wire.
const Bytes kHb6 = {
    0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5,
    0xFE, 0xFF, 0x00, 0x80, 0x07, 0x00, 0x62, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x01, 0xA4, 0x82, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x5A};

// Generation 5 (version 5): 27-byte header, command 01 A4 82 at body 27..29;
// 36-byte body, 45 bytes on the wire.
const Bytes kHb5 = {
    0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5,
    0xFE, 0xFF, 0x00, 0x80, 0x05, 0x00, 0x51, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x01, 0xA4, 0x82, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x5A};

// Generation 6 heartbeat whose serial (body 10) is 0x5A, sent escaped as 5B 02:
// the command sits one wire byte later than in kHb6.
const Bytes kHb6Escaped = {
    0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5,
    0xFE, 0xFF, 0x00, 0x80, 0x07, 0x00, 0x62, 0x00, 0x00, 0x00,
    0x5B, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x01, 0xA4, 0x82, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x5A};

// Generation 6 data answer A2/80 with 8 data bytes that contain A4 82 at
// body 37..38 and again where a generation-5 command would sit (body 28..29
// is the lead byte and group here, so put the pair inside the data only).
const Bytes kDataWithPair = {
    0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5,
    0xFE, 0xFF, 0x00, 0x80, 0x07, 0x00, 0x62, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x01, 0xA2, 0x80, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00,
    0xA4, 0x82, 0xA4, 0x82, 0x11, 0x22, 0x33, 0x44,
    0x5A};

// Generation 6 frame with the pair at body 28..29: the generation-5 position,
// which is not a command position for version 7.
const Bytes kHb6WrongPlace = {
    0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5,
    0xFE, 0xFF, 0x00, 0x80, 0x07, 0x00, 0x62, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0xA4, 0x82, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x5A};

// Generation 5 frame with the pair at body 29..30: the generation-6 position.
const Bytes kHb5WrongPlace = {
    0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5,
    0xFE, 0xFF, 0x00, 0x80, 0x05, 0x00, 0x51, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x01, 0x00, 0xA4, 0x82, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x5A};

struct FilterCase {
    const char* name;
    Bytes in;
    Bytes out;  // the bytes that remain
    bool filtered;
    friend void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }
};

class FilterTable : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterTable, RemovesAtMostOneHeartbeat) {
    const FilterCase& c = GetParam();
    Bytes buf = c.in;
    size_t len = buf.size();
    ::testing::internal::CaptureStdout();
    bool filtered = UpdateHeartbeat(1, 4000, buf.data(), len);
    std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(filtered, c.filtered);
    ASSERT_EQ(len, c.out.size());
    EXPECT_EQ(Bytes(buf.begin(), buf.begin() + static_cast<long>(len)), c.out);
    EXPECT_EQ(printed, c.filtered ? "===================filtered netbeat======================\r\n" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Chunks, FilterTable,
    ::testing::Values(
        FilterCase{"between_bytes", Cat({{0x11, 0x22, 0x33}, kHb6, {0x44, 0x55}}),
                   {0x11, 0x22, 0x33, 0x44, 0x55}, true},
        FilterCase{"whole_chunk", kHb6, {}, true},
        FilterCase{"generation5", Cat({kHb5, {0x99}}), {0x99}, true},
        FilterCase{"escaped_header", Cat({{0x01}, kHb6Escaped}), {0x01}, true},
        FilterCase{"two_heartbeats", Cat({kHb6, kHb6}), kHb6, true},
        FilterCase{"two_end_bytes", Cat({kHb6, {0x5A, 0x77}}), {0x77}, true},
        // A 0x5A more than two bytes after the end byte leaves the end at the first one.
        FilterCase{"far_end_byte", Cat({kHb6, {0x01, 0x02, 0x5A}}), {0x01, 0x02, 0x5A}, true},
        FilterCase{"heartbeat_then_answer", Cat({kHb6, kDataWithPair}), kDataWithPair, true},
        FilterCase{"data_carries_pair", kDataWithPair, kDataWithPair, false},
        FilterCase{"answer_then_heartbeat", Cat({kDataWithPair, kHb6}), Cat({kDataWithPair, kHb6}), false},
        FilterCase{"pair_at_generation5_place", kHb6WrongPlace, kHb6WrongPlace, false},
        FilterCase{"pair_at_generation6_place", kHb5WrongPlace, kHb5WrongPlace, false},
        FilterCase{"seven_bytes", {0xA5, 0xA5, 0x00, 0x07, 0xA4, 0x82, 0x5A},
                   {0xA5, 0xA5, 0x00, 0x07, 0xA4, 0x82, 0x5A}, false},
        FilterCase{"no_start_pair", Cat({{0xA5, 0x00}, Bytes(kHb6.begin() + 8, kHb6.end())}),
                   Cat({{0xA5, 0x00}, Bytes(kHb6.begin() + 8, kHb6.end())}), false},
        FilterCase{"no_end_byte", Bytes(kHb6.begin(), kHb6.end() - 1), Bytes(kHb6.begin(), kHb6.end() - 1),
                   false}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST(NetbeatFrame, WholeChunkIsZeroed) {
    Bytes buf = kHb6;
    size_t len = buf.size();
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(UpdateHeartbeat(1, 4000, buf.data(), len));
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(len, 0u);
    EXPECT_EQ(buf, Bytes(46, 0x00));
}

TEST(NetbeatFrame, ReportsStartAndEndIndexes) {
    struct {
        Bytes in;
        size_t first, last;
    } cases[] = {
        {Cat({{0x11, 0x22, 0x33}, kHb6, {0x44}}), 3, 48},
        {Cat({kHb6, {0x5A, 0x5A}}), 0, 47},
        // Short start run of two bytes: the body still starts after it.
        {Cat({{0x00}, Bytes(kHb6.begin() + 6, kHb6.end())}), 1, 40},
    };
    for (const auto& c : cases) {
        size_t first = 99, last = 99;
        ASSERT_TRUE(FindNetbeatFrame(c.in.data(), c.in.size(), first, last));
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
    }
}

}  // namespace
