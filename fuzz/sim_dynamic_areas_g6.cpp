// Arbitrary bytes through the simulated card's decoder of generation-6
// dynamic-area payloads, on every screen format; accepted areas unpacked.
#include <cstddef>
#include <cstdint>

#include "ScreenFromByte.h"
#include "cardsim/DynamicAreas.h"
#include "cardsim/PixelFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte picks the screen and whether the head is made to fit,
    // so that most inputs reach the records behind it.
    if (size == 0) return 0;
    const uint8_t sel = data[0];
    const cardsim::ScreenFormat f = ScreenFromByte(sel);
    cardsim::Bytes payload;
    if ((sel & 0x80) == 0) payload = {0x01, 0xA7, 0x00, 0x00, 0x00};
    payload.insert(payload.end(), data + 1, data + size);
    const cardsim::DynamicDecodeG6 d = cardsim::decodeDynamicAreasG6(payload, f);
    for (const cardsim::DynamicArea& a : d.areas) {
        for (const cardsim::DynamicPage& p : a.pages)
            (void)cardsim::unpackPixels(f, a.drawX(), a.drawWidth(), a.drawHeight(), p.pixels);
    }
    return 0;
}
