// Arbitrary bytes through the simulated card's reading of generation-6
// program files with their data files and the pictures it makes of them, on
// every screen format.
#include <cstddef>
#include <cstdint>

#include "ScreenFromByte.h"
#include "cardsim/AreaRecordG6.h"
#include "cardsim/ClockSensorShow.h"
#include "cardsim/Codec.h"
#include "cardsim/ProgramFileG6.h"
#include "cardsim/ProgramShow.h"

namespace {
void closeWithCrc(cardsim::Bytes& b) {
    const uint32_t crc = cardsim::crc32IsoHdlc(b);
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(crc >> (8 * i)));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Byte 0 picks the screen and whether both CRCs are made to fit, bytes
    // 1-2 where the program file ends and the data file begins.
    if (size < 3) return 0;
    const uint8_t sel = data[0];
    const cardsim::ScreenFormat f = ScreenFromByte(sel);
    const size_t rest = size - 3;
    const size_t split = rest == 0 ? 0 : (static_cast<size_t>(data[1]) | (static_cast<size_t>(data[2]) << 8)) % (rest + 1);
    cardsim::Bytes program(data + 3, data + 3 + split);
    cardsim::Bytes dataFile(data + 3 + split, data + size);
    if ((sel & 0x80) == 0) {
        closeWithCrc(program);
        closeWithCrc(dataFile);
    }
    cardsim::ProgramView v = cardsim::decodeProgramFileG6(program, dataFile, f, "P001");
    // Clocks and sensors composed as the card shows them.
    cardsim::composeClockSensors(v, cardsim::ShowMoment{});
    (void)cardsim::programImages(v);
    // The program bytes as one area record over the data file.
    cardsim::DataCursor c;
    c.data = &dataFile;
    c.end = dataFile.size() >= 17 ? dataFile.size() - 4 : 0;
    cardsim::AreaView a;
    std::vector<std::string> errors, notes;
    cardsim::decodeAreaRecordG6(cardsim::Bytes(data + 3, data + 3 + split), f, c, a, errors, notes, "area");
    return 0;
}
