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

    int exec_cmd(uint8_t group, uint8_t code, const uint8_t* data, uint16_t len,
                 uint8_t* out, int16_t& capacity);
    int send_recv_cmd(const uint8_t* cmd, uint16_t len, uint8_t* out, int16_t& capacity);
    int send_recv_cmd_1K(const uint8_t* cmd, uint32_t len, uint8_t* out, int16_t& capacity);

    // Network commands of group 0xA4; the answer data is dropped.
    int cmd_udpSetIP(const uint8_t record[51]);
    int cmd_udpSetMac(const uint8_t mac[6]);
};

int int_to_bcd(int value);
int bcd_to_int(int value);
void get_bcd_time(uint8_t out[8]);
