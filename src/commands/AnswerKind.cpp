// Tells data answers from acknowledgements: both can return 0 from the
// parser, and a block read must not take an acknowledgement for a block.
#include <vector>

#include "link/KS_command.h"

namespace {

constexpr uint8_t kAckGroup = 0xA0;
constexpr uint8_t kClearMark = 0x96;

bool answerGroupIs(const LedKWPacket& frame, const uint8_t* wire, size_t wireLen, uint8_t group) {
    std::vector<uint8_t> body(wireLen + 1);
    size_t bodyLen = 0;
    frame.Unescape(wire, wireLen, body.data(), body.size(), bodyLen);
    if (bodyLen < 5) {
        return false;
    }
    size_t payload = 0;
    switch (body[4]) {
    case 5: payload = 27; break;
    case 7: payload = 28; break;
    case 0xF0: payload = 16; break;
    default: return false;
    }
    if (bodyLen <= payload + 1) {
        return false;
    }
    // The group byte is only readable once a scrambled payload is undone.
    if (body[4] != 0xF0 && body[14] != kClearMark) {
        DescramblePayload(body[15], body.data() + payload, bodyLen - payload);
    }
    return body[payload + 1] == group;
}

}  // namespace

int KS_command::Unpack(const uint8_t* wire, size_t wireLen, uint8_t group, uint8_t code,
                       uint8_t* out, int16_t& capacity) {
    m_bLastAnswerData = false;
    int rc = LedKWPacket::Unpack(wire, wireLen, group, code, out, capacity);
    // A refusal with error code 1 returns 1 as a cut data answer does.
    if ((rc == 0 || rc == 1) && group != kAckGroup) {
        m_bLastAnswerData = answerGroupIs(*this, wire, wireLen, group);
    }
    return rc;
}
