// What the identification exchanges take from the answer to the search request:
// frame bytes and version only, then the card's type word.
#include <vector>

#include "link/LedKWPacket.h"

int LedKWPacket::TakeSearchAnswer(const uint8_t* wire, size_t wireLen) {
    if (wire == nullptr || wireLen == 0 || wire[0] != m_cFrameHead ||
        wire[wireLen - 1] != m_cFrameTail) {
        return -1;
    }
    std::vector<uint8_t> body(wireLen, 0);
    size_t len = 0;
    Unescape(wire, wireLen, body.data(), body.size(), len);
    if (len < 8) {
        return -1;
    }
    if (body[4] != 5 && body[4] != 7) {
        return -4;
    }
    m_cAnswerByte5 = body[5];
    m_DeviceType = static_cast<uint16_t>(body[6] | (body[7] << 8));
    return 0;
}
