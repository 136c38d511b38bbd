#pragma once
// One request and its answer on a connected, identified transport.
#include <cstddef>
#include <cstdint>

#include "link/LedKWPacket.h"

class KS_command : public LedKWPacket {
public:
    ~KS_command() override = default;

    // Sends len bytes; 0 or -1.
    virtual int Send(const uint8_t* bytes, int len) = 0;
    // Receives into buf; len is the room on entry and the count on return;
    // tries is 4 in every exchange (seconds, serial windows or broadcast tries).
    virtual int Recv(uint8_t* buf, int& len, int tries) = 0;

    // The exchanges return -1 without sending when no frame could be built (a card
    // type without a writer, or a request too large). The bulk senders expect an
    // answer of group 0xA7 and return their results narrowed to 16 bits.
    int exec_cmd(uint8_t group, uint8_t code, const uint8_t* data, uint16_t len,
                 uint8_t* out, int16_t& capacity);
    int send_recv_cmd(const uint8_t* cmd, uint16_t len, uint8_t* out, int16_t& capacity);
    int send_recv_cmd_1K(const uint8_t* cmd, uint32_t len, uint8_t* out, int16_t& capacity);
};

int int_to_bcd(int value);
int bcd_to_int(int value);
void get_bcd_time(uint8_t out[8]);
