#pragma once
// The card's network record (command A4/01) and the MAC payload (A4/00), built from
// caller texts that are checked strictly so that a typo never reaches the card.
#include <cstddef>
#include <cstdint>

constexpr size_t kNetworkRecordSize = 51;
constexpr size_t kMacSize = 6;

// Exactly four decimal parts of 1 to 3 digits joined by ".", each at most 255.
bool ParseDottedAddress(const char* text, uint8_t out[4]);
// Exactly six decimal fields of 1 to 5 digits joined by "-", each at most 255.
bool ParseMacText(const char* text, uint8_t out[kMacSize]);

struct NetworkSettings {
    int mode = 0;
    const char* ip = nullptr;
    const char* address2 = nullptr;
    const char* address3 = nullptr;
    int value13 = 0;
    int value15 = 0;
    const char* address4 = nullptr;
    int value20 = 0;
    const uint8_t* block8 = nullptr;
    int value30 = 0;
    const uint8_t* block12 = nullptr;
};

// false (out untouched) when a text does not parse or a block is missing.
bool BuildNetworkRecord(const NetworkSettings& s, uint8_t out[kNetworkRecordSize]);
