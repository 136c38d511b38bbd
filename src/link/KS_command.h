#pragma once
// One request and its answer on a connected, identified transport.
#include <cstddef>
#include <cstdint>

#include "link/LedKWPacket.h"

struct OfsDirBlock;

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

    // Card commands built on exec_cmd (src/commands/).
    int cmd_check_time();
    int cmd_timingOnOff(uint8_t count, const uint8_t* table);
    int cmd_battieTime(uint8_t value, uint8_t* out20);
    int cmd_ofsDeleteFormatFile(int count, const char* names);
    int cmd_confDeleteFormatFile(int count, const char* names);
    int cmd_ofsWriteFile(const char* name, uint8_t fileType, int length, uint8_t flag,
                         const uint8_t* data);
    int cmd_confWriteFile(const char* name, uint8_t fileType, int length, uint8_t flag,
                          const uint8_t* data);
    int cmd_ofsReedFileBlock(const char* name, uint8_t* dest);
    int cmd_confReedFileBlock(const char* name, uint8_t* dest);
    int cmd_ofsReedDirBlock(OfsDirBlock* block);
    int cmd_udpSetIP(const uint8_t record[51]);
    int cmd_udpSetMac(const uint8_t mac[6]);

    // Records whether the last answer that parsed cleanly carried data (as
    // opposed to an acknowledgement), which the block reads need to know.
    int Unpack(const uint8_t* wire, size_t wireLen, uint8_t group, uint8_t code,
               uint8_t* out, int16_t& capacity) override;
    bool lastAnswerHadData() const { return m_bLastAnswerData; }

private:
    bool m_bLastAnswerData = false;
};

int int_to_bcd(int value);
int bcd_to_int(int value);
void get_bcd_time(uint8_t out[8]);
