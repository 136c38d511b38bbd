#pragma once
// Who the simulated card is: type word, header option bytes, barcode and the
// data of its search and network-information answers.
#include <cstdint>
#include <optional>
#include <string>

#include "cardsim/Bytes.h"

namespace cardsim {

struct Identity {
    uint16_t typeWord = 0x0062;
    uint8_t byte5 = 0;   // answer header byte 5
    uint8_t byte9 = 0;   // answer header byte 9 (generation 6)
    std::string barcode;
    std::optional<uint8_t> frameVersion;  // answer in this version instead of the family's
    Bytes searchData;     // A2/00 answer data; empty: built from the fields above
    Bytes networkInfoG5;  // A4/02 answer data; empty: 40 bytes with the barcode at 28
    Bytes networkInfoG6;  // A4/03 answer data; empty: 342 bytes

    uint8_t family() const { return static_cast<uint8_t>(typeWord & 0xFF); }
    // Frame version of the card's answers: the override, else by family
    // (5 for a family with no generation of its own).
    uint8_t version() const;
    bool generation6() const { return version() == 0x07; }

    // 52 bytes: type word at 0, card data, on generation 6 the barcode flag at
    // 30 and the barcode at 31..46.
    Bytes searchAnswerData() const;
    Bytes networkInfo5() const;
    Bytes networkInfo6() const;

    static Identity gen5(uint16_t type = 0x0051, std::string barcode = "G5SIM0000001");
    static Identity gen6(uint16_t type = 0x0062, std::string barcode = "G6SIM00000000001");
    // By the family's generation.
    static Identity forType(uint16_t type);
};

}  // namespace cardsim
