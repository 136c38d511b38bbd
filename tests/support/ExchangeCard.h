#pragma once
// A simulated card behind one endpoint (the loopback TCP server or a
// pseudo-terminal) and the cases the exchange tests of both transports share
// (header only: the test programs link the simulator, the shared test support
// does not).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "HexBytes.h"
#include "cardsim/CardSim.h"

namespace exchangetest {

using Bytes = std::vector<uint8_t>;

template <class Endpoint>
struct EndpointCard {
    cardsim::CardSim sim;
    Endpoint endpoint{sim};
    explicit EndpointCard(cardsim::Identity id) : sim(std::move(id)) {
        EXPECT_TRUE(endpoint.start()) << endpoint.error();
    }
    // The i-th request as it reached the card; empty when there is none.
    Bytes Wire(size_t i) const {
        const auto all = sim.requests();
        return i < all.size() ? all[i].wire : Bytes{};
    }
};

inline cardsim::Identity Gen5() {
    cardsim::Identity id = cardsim::Identity::gen5(0x0051);
    id.byte5 = 0;
    return id;
}

inline cardsim::Identity Gen6() {
    cardsim::Identity id = cardsim::Identity::gen6(0x0062);
    id.byte5 = 0;
    return id;
}

inline const Bytes kSearch = HexBytes("A5*8 FE FF 00 80 00 00 FE 01 02 00 04 00 23 B8 E3 A2 00 00 00 5A");
inline const Bytes kData6 = {0x34, 0x00, 0x00, 0x00, 0x00, 0x00};
inline const Bytes kEight = {1, 2, 3, 4, 5, 6, 7, 8};

// Identification: the card as set up, a fault on its answer, the result and
// the type word the transport keeps.
struct IdentifyCase {
    const char* name;
    cardsim::Identity id;
    cardsim::Fault fault;
    int expected;
    uint16_t type;
};

inline std::vector<IdentifyCase> IdentifyCases() {
    cardsim::Identity v6 = Gen6();
    v6.frameVersion = 6;
    using cardsim::Fault;
    return {
        {"generation 5", Gen5(), Fault{}, 0, 0x0051},
        {"generation 6", Gen6(), Fault{}, 0, 0x0062},
        {"other type word", cardsim::Identity::gen6(0x0164), Fault{}, 0, 0x0164},
        {"version 6", v6, Fault{}, -4, 0xFFFE},
        {"wrong start byte", Gen6(), Fault::wrongStart(), -1, 0xFFFE},
        {"no answer", Gen6(), Fault::silence(), -1, 0xFFFE},
    };
}

// A2/13 with kData6 after identification: the card's raw data answer (answer
// byte 5 = 0x11), the request as it must reach the card, and the 4 data bytes.
struct ByteForByteCase {
    cardsim::Identity id;
    Bytes answer;
    Bytes request;
    Bytes data;
};

inline std::vector<ByteForByteCase> ByteForByteCases() {
    return {
        {Gen5(),
         HexBytes("A5*8 00 80 FE FF 05 11 51 00 00 00 04 00 00 84 96 00 00 00 00 00 00 00 0D 00 61 62 DC 01 A2 93 "
                  "00 00 00 00 04 00 51 00 5B 02 A6 02 5A"),
         HexBytes("A5*8 FE FF 00 80 05 00 51 00 00 00 04 00 00 84 96 00 00 00 00 00 00 00 0B 00 FE DA EC 01 A2 13 "
                  "06 00 34 00 00 00 00 00 5A"),
         {0x51, 0x00, 0x5A, 0xA5}},
        {Gen6(),
         HexBytes("A5*8 00 80 FE FF 07 11 62 00 00 00 04 00 FF 00 96 00 00 00 00 00 00 00 0D 00 2F B7 00 0D 01 A2 "
                  "93 00 00 00 00 04 00 62 00 5B 01 A6 01 5A"),
         HexBytes("A5*8 FE FF 00 80 07 00 62 00 00 00 04 00 FF 00 96 00 00 00 00 00 00 00 0B 00 FE DA 00 A6 01 01 "
                  "A2 13 06 00 34 00 00 00 00 00 5A"),
         {0x62, 0x00, 0x5B, 0xA6}},
    };
}

// Test names from the cases' own names: letters and digits only.
struct CaseName {
    template <class P>
    std::string operator()(const testing::TestParamInfo<P>& info) const {
        std::string n;
        for (const char* p = info.param.name; *p; ++p) {
            if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
        }
        return n;
    }
};

}  // namespace exchangetest
