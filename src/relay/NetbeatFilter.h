#pragma once
// Card heartbeat frames inside the bytes a card sends on its relay connection.
#include <cstddef>
#include <cstdint>

// Finds the first heartbeat frame in buf[0, len): [first, last] spans its start
// run through its end run. Only a frame whose body carries group 0xA4, code 0x82
// at its generation's command position counts.
bool FindNetbeatFrame(const uint8_t* buf, size_t len, size_t& first, size_t& last);

// Refreshes the session's last-data time and cuts one heartbeat frame out of a
// chunk of more than 7 bytes (len shrinks). True when a frame was removed.
bool UpdateHeartbeat(uint64_t session, int port, uint8_t* buf, size_t& len);
