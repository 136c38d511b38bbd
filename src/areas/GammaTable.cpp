/*
 * Squares each bin's midpoint: 0 stays 0, while 255 becomes 254.
 */
#include "areas/GammaTable.h"

void fillGammaTable(uint8_t table[256]) {
    for (int i = 0; i < 256; ++i) {
        double f = (i + 0.5) / 256.0;
        table[i] = static_cast<uint8_t>(static_cast<int>(f * f * 256.0 - 0.5));
    }
}
