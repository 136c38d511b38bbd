// Arbitrary payloads through the simulated card's dynamic-area commands (add,
// delete, sound update and insert) and its generation-5 record decoder.
#include <cstddef>
#include <cstdint>

#include "cardsim/CardSim.h"
#include "cardsim/Codec.h"
#include "cardsim/DynamicAreas.h"

namespace {
const uint8_t kCodes[] = {0x00, 0x01, 0x02, 0x07};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the command and the screen; the rest follows the head.
    const uint8_t sel = data[0];
    cardsim::Bytes payload = {0x01, 0xA7, kCodes[sel % 4], 0x00, 0x00};
    payload.insert(payload.end(), data + 1, data + size);
    static cardsim::CardSim& sim = *[] {
        auto* s = new cardsim::CardSim(cardsim::Identity::forType(0x0051));
        cardsim::installDynamicAreas(*s);
        s->recorder().setLimit(1);
        return s;
    }();
    sim.withState([sel](cardsim::CardState& s) {
        s.ext<cardsim::DynamicAreas>().colourMode = 1 + (sel / 4) % 4;
        return 0;
    });
    sim.handle(cardsim::encodeBulkRequest(0xFFFE, 0x0051, payload));
    cardsim::ScreenFormat f;
    f.colourMode = 1 + (sel / 16) % 4;
    f.pixelMode = (sel & 0x80) ? 4 : 0;
    (void)cardsim::decodeDynamicAreaG5(payload, f);
    return 0;
}
