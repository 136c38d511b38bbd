// The control commands whose request or answer needs converting: the clock,
// the timed on/off table and the battery-clock time.
#include <cstring>

#include "commands/CardCall.h"
#include "commands/Payload.h"

namespace {

constexpr uint8_t kControl = 0xA2;
constexpr int16_t kBatteryAnswer = 20;

uint8_t toBcdByte(uint8_t v) { return static_cast<uint8_t>((v / 10) * 16 + v % 10); }
uint8_t fromBcdByte(uint8_t v) { return static_cast<uint8_t>((v & 0x0F) + (v >> 4) * 10); }

int dropAnswer(KS_command& card, uint8_t code, const Payload& data) {
    return exchangeDroppingAnswer(card, kControl, code, data.data(), data.size());
}

}  // namespace

int KS_command::cmd_check_time() {
    uint8_t stamp[8];
    get_bcd_time(stamp);
    return dropAnswer(*this, 0x02, Payload().bytes(stamp, sizeof stamp));
}

int KS_command::cmd_timingOnOff(uint8_t count, const uint8_t* table) {
    if (!timingArgsOk(count, table)) {
        return -1;
    }
    Payload data;
    data.u8(count);
    for (int i = 0; i < count * 4; ++i) {
        data.u8(toBcdByte(table[i]));
    }
    return dropAnswer(*this, 0x06, data);
}

int KS_command::cmd_battieTime(uint8_t value, uint8_t* out20) {
    if (out20 == nullptr) {
        return -1;
    }
    uint8_t answer[kBatteryAnswer] = {};
    int16_t capacity = kBatteryAnswer;
    const uint8_t request[1] = {value};
    int rc = exchange(*this, kControl, 0x17, request, sizeof request, answer, capacity);
    // Converted whatever the result, as the card's time bytes or the zeros.
    int n = capacity < 0 ? 0 : (capacity > kBatteryAnswer ? kBatteryAnswer : capacity);
    int year = bcd_to_int(answer[0] | (answer[1] << 8));
    out20[0] = static_cast<uint8_t>(year & 0xFF);
    out20[1] = static_cast<uint8_t>(year >> 8);
    for (int i = 2; i < n; ++i) {
        out20[i] = fromBcdByte(answer[i]);
    }
    return rc;
}
