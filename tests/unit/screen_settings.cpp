// Pixel transfer mode by controller type, and what the setter stores.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "text/ScreenSettings.h"

namespace {

// Walks every 16-bit controller type through lookupTranPixelMode and compares the result with a
// table keyed by low byte (family) and high byte. A second test feeds setScreenParams and reads
// the stored values back through currentScreenParams, with standard output captured. The setter
// works on state that outlives a call, so each case first overwrites it with known values.
struct FamilyRow {
    int family;
    std::vector<int> highBytes;
    int mode;
};

// The table as the card families list it, every high byte written out.
const std::vector<FamilyRow> kRows = {
    {0x51, {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x13, 0x15, 0x16, 0x18, 0x22}, 0},
    {0x52, {0x00, 0x02, 0x03, 0x04, 0x05}, 0},
    {0x54, {0x01, 0x02, 0x03}, 0},
    {0x55, {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x07, 0x08}, 0},
    {0x5E, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}, 0},
    {0x5F, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06}, 0},
    {0x62, {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x10, 0x11, 0x12, 0x13, 0x14, 0x21, 0x22, 0x23, 0x26}, 4},
    {0x63, {0x00, 0x01, 0x02, 0x03, 0x04, 0x20, 0x21, 0x22, 0x23, 0x24, 0x30, 0x31, 0x32, 0x33,
            0x34, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x50, 0x51, 0x52, 0x53}, 4},
    {0x64, {0x00, 0x01, 0x02, 0x03, 0x04, 0x05}, 4},
    {0x65, {0x00}, 4},
    {0x74, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x83}, 4},
    {0x66, {0x00, 0x07}, 3},
    {0x66, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x33, 0x81}, 5},
};

TEST(TranPixelModeTable, EveryTypeMapsAsListed) {
    std::map<int, int> expected;
    for (const FamilyRow& r : kRows) {
        // The family is the low byte: 0x81 in a 0x66 row becomes 0x8166. The two 0x66 rows share
        // no high byte, so neither overwrites the other.
        for (int h : r.highBytes) expected[h * 0x100 + r.family] = r.mode;
    }
    std::map<int, int> perMode;
    // The counter is an int because a uint16_t would wrap from 0xFFFF to 0 and the loop would not
    // end.
    for (int type = 0; type <= 0xFFFF; ++type) {
        std::optional<int> got = lookupTranPixelMode(static_cast<uint16_t>(type));
        auto it = expected.find(type);
        if (it == expected.end()) {
            ASSERT_FALSE(got.has_value()) << std::hex << type;
        } else {
            // ASSERT stops here on an empty optional, so the dereference below is reached only
            // with a value.
            ASSERT_TRUE(got.has_value()) << std::hex << type;
            ASSERT_EQ(*got, it->second) << std::hex << type;
            ++perMode[*got];
        }
    }
    // These totals also guard the table: a type dropped from both the table and the lookup passes
    // the loop but changes a count. Mode 0 is 15+5+3+8+7+6 = 44.
    EXPECT_EQ(perMode[0], 44);
    EXPECT_EQ(perMode[4], 58);
    EXPECT_EQ(perMode[3], 2);
    EXPECT_EQ(perMode[5], 8);
    EXPECT_EQ(perMode.count(1), 0u);
}

TEST(SetScreenParams, StoresAllFourAndReportsUnknownTypesOnce) {
    struct Case {
        int colour;
        int typeArg;  // only the low 16 bits count
        int dual;
        uint16_t storedType;
        int mode;
        // Tells a listed mode 0 from the fallback: 0x2251 gives 0 silently, 0x0152 gives 0 with
        // the message.
        bool message;
    } cases[] = {
        {2, 0x0066, 1, 0x0066, 3, false}, {4, 0x8166, 1, 0x8166, 5, false},
        {1, 0x4763, 1, 0x4763, 4, false}, {2, 0x2251, 2, 0x2251, 0, false},
        {3, 0x10066, 1, 0x0066, 3, false}, {9, 0x0000, 7, 0x0000, 0, true},
        {2, 0x0152, 1, 0x0152, 0, true},  {2, 0xFFFF, 2, 0xFFFF, 0, true},
        {2, 0x0054, 1, 0x0054, 0, true},  {2, 0x0655, 1, 0x0655, 0, true},
        {2, 0x0165, 1, 0x0165, 0, true},  {2, 0x0866, 1, 0x0866, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeArg);
        // Type 0x0062 leaves mode 4 behind, so a case expecting 0 proves that the mode was written
        // again.
        setScreenParams(3, 0x0062, 1);  // something different first
        testing::internal::CaptureStdout();
        setScreenParams(c.colour, static_cast<uint16_t>(c.typeArg), c.dual);
        std::fflush(stdout);
        std::string out = testing::internal::GetCapturedStdout();
        // The whole output is compared, so a message printed twice fails too.
        EXPECT_EQ(out, c.message ? "Error:can't find tranPixelMode,use 0 instead.\n" : "");
        ScreenParams p = currentScreenParams();
        EXPECT_EQ(p.colorMode, c.colour);
        EXPECT_EQ(p.controllerType, c.storedType);
        EXPECT_EQ(p.pixelMode, c.mode);
        EXPECT_EQ(p.dualPixel, c.dual);
    }
}

}  // namespace
