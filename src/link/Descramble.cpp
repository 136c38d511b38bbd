#include "link/LedKWPacket.h"
#include "link/ScrambleTable.h"

void DescramblePayload(uint8_t keyOffset, uint8_t* payload, size_t length) {
    const uint8_t* key = kScrambleTable + keyOffset;
    size_t i = 0;
    for (; i + kScrambleWindow <= length; i += kScrambleWindow) {
        for (size_t k = 0; k < kScrambleWindow; ++k) {
            payload[i + k] ^= key[k];
        }
    }
    for (size_t k = 0; i + k < length; ++k) {
        payload[i + k] ^= key[k];
    }
}
