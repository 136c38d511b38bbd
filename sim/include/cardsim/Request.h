#pragma once
// One request as the card received it: raw wire bytes and what they decode to.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "cardsim/Bytes.h"

namespace cardsim {

enum class RequestKind { Search, Gen5, Gen6, Bulk, Invalid };

struct Request {
    Bytes wire;          // exactly as received
    Bytes body;          // unescaped, start and end runs removed
    RequestKind kind = RequestKind::Invalid;
    size_t preamble = 0; // leading 0xA5 bytes
    bool framed = false; // first byte 0xA5 and last byte 0x5A
    bool xorOk = false;
    bool crcOk = false;
    bool lengthOk = false;  // length fields agree with the body
    std::string error;      // why the request is not valid, empty when it is

    uint8_t version = 0;
    uint16_t destination = 0;  // bytes 0-1
    uint16_t word2 = 0;        // bytes 2-3
    uint16_t typeWord = 0;     // bytes 6-7 (0x01FE in a search)
    uint8_t byte5 = 0;
    uint8_t byte8 = 0;
    uint8_t byte9 = 0;
    uint8_t byte14 = 0;
    uint16_t serial = 0;       // search, generation 5 and 6 only
    uint16_t commandLength = 0;  // header field (search, G5, G6) or u32 n (bulk)
    uint16_t crc = 0;            // as carried

    Bytes command;       // the bytes the CRC covers (bulk: the caller's command)
    uint8_t lead = 0;    // command lead byte (1; absent in a search)
    uint8_t group = 0;
    uint8_t code = 0;
    uint16_t dataLength = 0;  // the command's own u16 n
    Bytes data;               // bulk: command bytes after the 5-byte head

    size_t index = 0;    // order of arrival at this simulator
    std::chrono::steady_clock::time_point received{};  // when the card took it
    Bytes answer;        // wire bytes sent back, empty when none

    bool valid() const { return error.empty(); }
};

// Decodes one frame (first byte to end byte). Never throws; a frame that fails
// a check is returned with error set and the fields that could be read.
Request decodeRequest(const Bytes& wire);

const char* kindName(RequestKind k);

}  // namespace cardsim
