/*
 * Supplies stock answers chosen by the request's group and code. Identity and network replies come
 * from the card state; the rest are fixed bytes, and a request without an entry is acknowledged,
 * not refused.
 */
#include "cardsim/DefaultAnswers.h"

namespace cardsim {

namespace {

// Counts upwards from first, wrapping after 0xFF: pattern(8, 0x10) is 10 to 17.
Bytes pattern(size_t n, uint8_t first) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(first + i);
    return b;
}

// Battery clock: 2026-12-31 09:30:00 in packed BCD, year little-endian.
Bytes batteryClock() {
    // Eight bytes are filled below; the other twelve stay 0.
    Bytes b(20, 0);
    const uint8_t t[] = {0x26, 0x20, 0x12, 0x31, 0x09, 0x30, 0x00, 0x04};
    for (size_t i = 0; i < sizeof t; ++i) b[i] = t[i];
    return b;
}

Answer controlAnswer(const Request& r, CardState& s) {
    switch (r.code) {
    case 0x00: return Answer::data(s.identity.searchAnswerData());
    case 0x0A: return Answer::data(pattern(8, 0x10));      // controller ID
    case 0x0F: return Answer::data(pattern(61, 0x00));     // controller status
    case 0x17: return Answer::data(batteryClock());
    case 0x18: return Answer::data(Bytes{0x00, 0x00, 0x00, 0x00});  // stopwatch
    case 0x19: return Answer::data(Bytes{0x80, 0x00});     // sensor brightness
    default: return Answer::ack();
    }
}

// Takes no card state: the store reports itself empty whatever was sent before.
Answer fileStoreAnswer(const Request& r) {
    switch (r.code) {
    case 0x04: return Answer::data(Bytes(4, 0));   // start reading: file length 0
    case 0x06: return Answer::data(Bytes(2, 0));   // directory count 0
    case 0x0D: return Answer::data(Bytes(12, 0));
    case 0x12: {                                    // memory volume: total, free
        Bytes b(8, 0);
        // Total and free are both 8 MiB (8388608), which agrees with the directory count of 0
        // above.
        put32(b, 0, 8u * 1024 * 1024);
        put32(b, 4, 8u * 1024 * 1024);
        return Answer::data(b);
    }
    case 0x13: return Answer::data(Bytes(13, 0));   // transfer status
    default: return Answer::ack();
    }
}

}  // namespace

// The fallback is an acknowledgement at both levels, so an unlisted group and an unlisted code
// look the same to the sender.
Answer defaultAnswer(const Request& r, CardState& s) {
    switch (r.group) {
    case 0xA2: return controlAnswer(r, s);
    case 0xA1: return fileStoreAnswer(r);
    case 0xA4:
        if (r.code == 0x02) return Answer::data(s.identity.networkInfo5());
        if (r.code == 0x03) return Answer::data(s.identity.networkInfo6());
        return Answer::ack();
    default: return Answer::ack();
    }
}

}  // namespace cardsim
