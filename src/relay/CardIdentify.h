#pragma once
// Learns the barcode of a card that has just connected to the relay.
#include <cstddef>
#include <cstdint>
#include <string>

#include "relay/ServerRun.h"

// Every wait below also ends, with -1, once run (when given) no longer lives;
// it is looked at every 100 ms.

// Waits up to 3 s for room and sends once: 0 when anything went out (a partial
// send counts), else -1. A socket in an error state, or a send that fails, is
// closed and fd becomes -1.
int SendWithTimeout(int& fd, const uint8_t* bytes, size_t len, const ServerRun* run = nullptr);

// Gathers bytes into buf (room cap) until the last one is the end byte 0x5A (0)
// or they begin with "tel" (1: id gets the up to 11 bytes after it, up to their
// first zero), all before deadlineMs of the monotonic clock. -1 on time-out, a
// closed or failed connection; a socket in an error state is closed (fd = -1).
int RecvWithTimeout(int& fd, uint8_t* buf, size_t cap, size_t& len, std::string& id,
                    int64_t deadlineMs, const ServerRun* run = nullptr);

// 0 with the barcode (1 to 16 bytes) and the generation (5, 6; 0 for an
// announced card), or -1 or the answer parser's code. Sends nothing more after
// an answer it refuses.
int IdentifyCard(int& cardSock, int& generation, std::string& barcode, const ServerRun* run = nullptr);
