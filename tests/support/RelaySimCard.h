#pragma once
// A simulated card that connects out to the relay under test (header only:
// the test programs link the simulator, the shared test support does not).
#include <memory>
#include <string>

#include "RelayTestNet.h"
#include "cardsim/CardSim.h"
#include "cardsim/Codec.h"
#include "cardsim/RelayClient.h"

namespace relaytest {

struct SimCard {
    cardsim::CardSim sim;
    std::unique_ptr<cardsim::RelayClient> link;

    explicit SimCard(cardsim::Identity id) : sim(std::move(id)) {}

    // Connects to the relay's card port; false when the connect fails.
    bool connect(int serverPort, cardsim::RelayClient::Options o = {}) {
        o.port = static_cast<uint16_t>(serverPort);
        link = std::make_unique<cardsim::RelayClient>(sim, o);
        return link->start();
    }
    bool waitClosed(int ms = 6000) { return link->waitClosed(std::chrono::milliseconds(ms)); }
    void close() { link->stop(); }
};

inline cardsim::Identity G6(const std::string& barcode, uint16_t type = 0x0062) {
    return cardsim::Identity::gen6(type, barcode);
}
inline cardsim::Identity G5(const std::string& barcode, uint16_t type = 0x0051) {
    return cardsim::Identity::gen5(type, barcode);
}

// A generation-6 request A2/01 without data, as a host would send it.
inline cardsim::Bytes G6Request(uint16_t serial, uint8_t code = 0x01) {
    cardsim::RequestFields f;
    f.typeWord = 0x0062;
    f.serial = serial;
    return cardsim::encodeRequest(0x07, f, 0xA2, code, {});
}
inline cardsim::Bytes G5Request(uint16_t serial, uint8_t code = 0x01) {
    cardsim::RequestFields f;
    f.typeWord = 0x0051;
    f.serial = serial;
    return cardsim::encodeRequest(0x05, f, 0xA2, code, {});
}

}  // namespace relaytest
