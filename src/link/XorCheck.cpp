#include "link/XorCheck.h"

uint8_t XorCheck(const uint8_t* data, size_t count) {
    uint8_t x = 0;
    for (size_t i = 0; i < count; ++i) {
        x ^= data[i];
    }
    return x;
}
