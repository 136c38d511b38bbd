#pragma once
// A minimal card for the relay tests: the answers of the identification and
// heartbeat frames, built from the frame tables, on a socket the test owns.
#include <cstdint>
#include <string>

#include "RelayTestNet.h"

namespace relaytest {

// An answer frame of version 5 or 7: header, cmd_header {01, group, code, 0, 0,
// status, datalen}, data; XOR and CRC-16/ARC filled in, body escaped.
Bytes AnswerFrame(int version, uint16_t type, uint8_t group, uint8_t code, const Bytes& data);

// Search answer data (52 bytes) of a generation-6 card: family, byte 30 set,
// barcode at 31..46.
Bytes G6SearchData(uint16_t type, const std::string& barcode, uint8_t byte30 = 1);
// Search answer data of a generation-5 card (52 bytes).
Bytes G5SearchData(uint16_t type);
// Network-module answer data of a generation-5 card: n bytes, barcode at 28.
Bytes G5ModuleData(const std::string& barcode, size_t n = 40);
// A heartbeat of the card's generation.
Bytes Heartbeat(int generation);

// Reads one frame (up to its end byte) within timeoutMs; empty on failure.
Bytes ReadFrame(int fd, int timeoutMs);

struct CardIdentity {
    int generation = 6;  // 5, 6, or 0 for a "tel" announcement
    std::string barcode;
    uint16_t type = 0x0062;
    uint8_t byte30 = 1;
    size_t moduleDataLen = 40;
};

// Connects to the relay's card port and answers the identification; the
// connected socket, or -1.
int ConnectCard(int serverPort, const CardIdentity& id);

}  // namespace relaytest
