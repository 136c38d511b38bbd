#pragma once
// Faults the card can be told to commit on a later answer, and the rule that
// picks the request they apply to.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "cardsim/Bytes.h"
#include "cardsim/Request.h"

namespace cardsim {

using Millis = std::chrono::milliseconds;

// Which request a scripted answer or fault applies to.
struct Match {
    std::optional<uint8_t> group;
    std::optional<uint8_t> code;
    bool validOnly = true;  // false: also frames that failed to decode

    static Match any() { return Match{std::nullopt, std::nullopt, false}; }
    static Match command(uint8_t g, uint8_t c) { return Match{g, c, true}; }
    static Match groupOnly(uint8_t g) { return Match{g, std::nullopt, true}; }
    bool matches(const Request& r) const {
        if (validOnly && !r.valid()) return false;
        if (group && r.group != *group) return false;
        if (code && r.code != *code) return false;
        return true;
    }
};

// Several fields may be set at once; they combine.
struct Fault {
    bool noAnswer = false;       // read the request, send nothing
    Millis delay{0};             // before the answer is written
    size_t splitAt = 0;          // write the first splitAt bytes, pause, then the rest
    Millis splitPause{0};
    bool badStart = false;       // first wire byte 0x00 instead of 0xA5
    bool badEnd = false;         // last wire byte 0x00 instead of 0x5A
    bool badXor = false;
    bool badCrc = false;
    std::optional<uint8_t> version;  // version byte to put in byte 4
    std::optional<uint8_t> scrambleKey;  // scramble the payload with this key offset
    uint8_t scrambleMarker = 0x00;       // byte 14 of a scrambled answer (not 0x96)
    size_t extraData = 0;        // data answer carries this many bytes more
    std::optional<uint16_t> datalen;  // datalen field that disagrees with the data sent
    bool closeBefore = false;    // close the connection instead of answering
    bool closeAfter = false;     // close the connection after the answer
    Bytes leading;               // bytes written before the answer (e.g. a heartbeat)
    Millis leadingPause{0};      // pause between the leading bytes and the answer (0: one write)
    Bytes trailing;              // bytes written right after the end byte

    static Fault silence() { Fault f; f.noAnswer = true; return f; }
    static Fault delayed(Millis d) { Fault f; f.delay = d; return f; }
    static Fault split(size_t at, Millis pause) { Fault f; f.splitAt = at; f.splitPause = pause; return f; }
    static Fault wrongStart() { Fault f; f.badStart = true; return f; }
    static Fault wrongEnd() { Fault f; f.badEnd = true; return f; }
    static Fault wrongXor() { Fault f; f.badXor = true; return f; }
    static Fault wrongCrc() { Fault f; f.badCrc = true; return f; }
    static Fault wrongVersion(uint8_t v) { Fault f; f.version = v; return f; }
    static Fault scrambled(uint8_t key, uint8_t marker = 0x00) {
        Fault f; f.scrambleKey = key; f.scrambleMarker = marker; return f;
    }
    static Fault longer(size_t extra) { Fault f; f.extraData = extra; return f; }
    static Fault lyingLength(uint16_t n) { Fault f; f.datalen = n; return f; }
    static Fault close() { Fault f; f.closeBefore = true; return f; }
    static Fault closeAfterAnswer() { Fault f; f.closeAfter = true; return f; }
    static Fault extraBytes(Bytes b) { Fault f; f.trailing = std::move(b); return f; }
    static Fault before(Bytes b, Millis pause = Millis{0}) {
        Fault f; f.leading = std::move(b); f.leadingPause = pause; return f;
    }
};

}  // namespace cardsim
