#pragma once
// What the card sends back for one request.
#include <cstdint>
#include <optional>
#include <string>

#include "cardsim/Bytes.h"

namespace cardsim {

// Frame layout of an answer. Auto: the card's own generation.
enum class Framing { Auto, G5, G6, Bulk };

struct Answer {
    enum class Kind {
        Data,     // group = request group, code = request code + 0x80, the data
        Ack,      // group 0xA0, code 0
        Refuse,   // group 0xA0, code 1, errorCode at payload offset 5
        None,     // no answer at all
        Raw,      // raw wire bytes sent exactly as given
        Default,  // not handled here: fall through to the next handler
    };
    Kind kind = Kind::Ack;
    Bytes bytes;                  // data (Data) or wire bytes (Raw)
    uint16_t status = 0;          // u16 at payload offset 5 of a data answer
    uint16_t errorCode = 0;       // Refuse
    std::optional<uint8_t> group; // override the group byte
    std::optional<uint8_t> code;  // override the code byte
    Framing framing = Framing::Auto;
    std::string note;             // why, for the log line (refusals)

    static Answer data(Bytes d, uint16_t status = 0) {
        Answer a;
        a.kind = Kind::Data;
        a.bytes = std::move(d);
        a.status = status;
        return a;
    }
    static Answer ack() { return Answer{}; }
    static Answer refuse(uint16_t err) {
        Answer a;
        a.kind = Kind::Refuse;
        a.errorCode = err;
        return a;
    }
    static Answer none() {
        Answer a;
        a.kind = Kind::None;
        return a;
    }
    static Answer raw(Bytes wire) {
        Answer a;
        a.kind = Kind::Raw;
        a.bytes = std::move(wire);
        return a;
    }
    static Answer pass() {
        Answer a;
        a.kind = Kind::Default;
        return a;
    }
    Answer& framed(Framing f) {
        framing = f;
        return *this;
    }
    Answer& withGroupCode(uint8_t g, uint8_t c) {
        group = g;
        code = c;
        return *this;
    }
};

}  // namespace cardsim
