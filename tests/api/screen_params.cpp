// The screen-settings export through the public header: always 0, one message per unknown type.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "zm_sdk_dual_server.h"

namespace {

std::string callAndCapture(int colorMode, uint16_t type, int dualPixel, int* result) {
    testing::internal::CaptureStdout();
    *result = zmDual_program_setScreenParams_G56(colorMode, type, dualPixel);
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

TEST(SetScreenParamsExport, ReturnsZeroAndReportsUnknownTypes) {
    struct Case {
        uint16_t type;
        bool known;
    } cases[] = {{0x0066, true},  {0x8166, true},  {0x4763, true},  {0x2251, true},
                 {0x0000, false}, {0x0152, false}, {0xFFFF, false}, {0x0165, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        int r = -7;
        std::string out = callAndCapture(2, c.type, 1, &r);
        EXPECT_EQ(r, 0);
        EXPECT_EQ(out, c.known ? "" : "Error:can't find tranPixelMode,use 0 instead.\n");
    }
}

}  // namespace
