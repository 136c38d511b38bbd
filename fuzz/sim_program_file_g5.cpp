// Arbitrary bytes through the simulated card's reading of generation-5
// program files and the pictures it makes of them, on every screen format.
#include <cstddef>
#include <cstdint>

#include "ScreenFromByte.h"
#include "cardsim/AreaRecordG5.h"
#include "cardsim/ClockSensorShow.h"
#include "cardsim/Codec.h"
#include "cardsim/ProgramFileG5.h"
#include "cardsim/ProgramShow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte picks the screen and whether the CRC is made to fit, so
    // that most inputs get past the CRC to the structure behind it.
    if (size == 0) return 0;
    const uint8_t sel = data[0];
    const cardsim::ScreenFormat f = ScreenFromByte(sel);
    cardsim::Bytes file(data + 1, data + size);
    if ((sel & 0x80) == 0) {
        const uint32_t crc = cardsim::crc32IsoHdlc(file);
        for (int i = 0; i < 4; ++i) file.push_back(static_cast<uint8_t>(crc >> (8 * i)));
    }
    cardsim::ProgramView v = cardsim::decodeProgramFileG5(file, f, "P001");
    // Clocks and sensors composed as the card shows them.
    cardsim::composeClockSensors(v, cardsim::ShowMoment{});
    (void)cardsim::programImages(v);
    // The same bytes as one area record.
    cardsim::AreaView a;
    std::vector<std::string> errors;
    cardsim::decodeTextPictureRecordG5(cardsim::Bytes(data + 1, data + size), f, a, errors, "area");
    return 0;
}
