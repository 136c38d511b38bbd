/*
 * Builds what a simulated card reports about itself: its version byte and the data of its search
 * and network-information answers. An answer that has stored bytes returns them unchanged;
 * otherwise a zero-filled block is built from the type word and barcode. The factories set those
 * two fields and leave the rest at their defaults.
 */
#include "cardsim/Identity.h"

#include "cardsim/Codec.h"

namespace cardsim {

namespace {

// Card data bytes 2..29 of the search answer: a readable tag, then zeros.
constexpr char kCardTag[] = "zmdual-cardsim";

// First 28 bytes of both network-information answers: the card's address
// settings as the set-IP record orders them (mode, IP, mask, gateway, port).
Bytes networkHead() {
    // The IP lands in bytes 1-4, the mask in 5-8, the gateway in 9-12 and the port in 13-14; the
    // rest stays 0.
    Bytes b(28, 0);
    b[0] = 1;
    const uint8_t ip[] = {127, 0, 0, 1, 255, 0, 0, 0, 127, 0, 0, 1};
    for (size_t i = 0; i < sizeof ip; ++i) b[1 + i] = ip[i];
    put16(b, 13, 5005);
    return b;
}

}  // namespace

uint8_t Identity::version() const {
    if (frameVersion) return *frameVersion;
    uint8_t v = versionForFamily(family());
    // A zero from versionForFamily means it has no version for this family.
    return v ? v : kVersionG5;
}

Bytes Identity::searchAnswerData() const {
    if (!searchData.empty()) return searchData;
    Bytes d(52, 0);
    put16(d, 0, typeWord);
    // The limit of 30 keeps a longer tag from running into the barcode flag.
    for (size_t i = 0; kCardTag[i] && 2 + i < 30; ++i) d[2 + i] = static_cast<uint8_t>(kCardTag[i]);
    if (generation6() && !barcode.empty()) {
        d[30] = 1;
        // A barcode over 16 characters is cut; a shorter one leaves zeros up to byte 46.
        for (size_t i = 0; i < barcode.size() && i < 16; ++i) d[31 + i] = static_cast<uint8_t>(barcode[i]);
    }
    return d;
}

Bytes Identity::networkInfo5() const {
    if (!networkInfoG5.empty()) return networkInfoG5;
    Bytes d = networkHead();
    d.resize(40, 0);
    for (size_t i = 0; i < barcode.size() && i < 12; ++i) d[28 + i] = static_cast<uint8_t>(barcode[i]);
    return d;
}

Bytes Identity::networkInfo6() const {
    if (!networkInfoG6.empty()) return networkInfoG6;
    Bytes d = networkHead();
    d.resize(342, 0);
    return d;
}

Identity Identity::gen5(uint16_t type, std::string barcode) {
    Identity id;
    id.typeWord = type;
    id.barcode = std::move(barcode);
    return id;
}

Identity Identity::gen6(uint16_t type, std::string barcode) {
    Identity id;
    id.typeWord = type;
    id.barcode = std::move(barcode);
    return id;
}

Identity Identity::forType(uint16_t type) {
    // The cast keeps the low byte, so type 0x0254 is looked up as family 0x54.
    return versionForFamily(static_cast<uint8_t>(type)) == kVersionG6 ? gen6(type) : gen5(type);
}

}  // namespace cardsim
