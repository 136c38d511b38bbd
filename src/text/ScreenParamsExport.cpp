#include "zm_sdk_dual_server.h"

#include "text/ScreenSettings.h"

extern "C" ZMDUAL_API int zmDual_program_setScreenParams_G56(int colorMode, uint16_t controllerType,
                                                            int dualPixel) {
    try {
        setScreenParams(colorMode, controllerType, dualPixel);
    } catch (...) {
        // Only a failing lock could get here; the result stays 0 as for every type.
    }
    return 0;
}
