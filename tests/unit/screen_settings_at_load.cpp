// Before any call the screen is double colour, type 0, pixel mode 4, dual-pixel 1.
#include <gtest/gtest.h>

#include "text/ScreenSettings.h"

TEST(ScreenSettingsAtLoad, HoldTheLoadValues) {
    ScreenParams p = currentScreenParams();
    EXPECT_EQ(p.colorMode, 2);
    EXPECT_EQ(p.controllerType, 0);
    EXPECT_EQ(p.pixelMode, 4);
    EXPECT_EQ(p.dualPixel, 1);
}
