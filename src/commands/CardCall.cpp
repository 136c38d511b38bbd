#include "commands/CardCall.h"

int exchange(KS_command& card, uint8_t group, uint8_t code, const uint8_t* data, size_t n,
             uint8_t* out, int16_t& capacity) {
    if (n > kMaxRequestData || (n > 0 && data == nullptr)) {
        return -1;
    }
    return card.exec_cmd(group, code, data, static_cast<uint16_t>(n), out, capacity);
}

int exchangeDroppingAnswer(KS_command& card, uint8_t group, uint8_t code, const uint8_t* data,
                           size_t n) {
    uint8_t answer[kAnswerRoom] = {};
    int16_t capacity = kAnswerRoom;
    return exchange(card, group, code, data, n, answer, capacity);
}
