// The configuration file "C000" of both generations: its CRC-16 goes into the
// caller's record, then the record is written into the `conf` store.
#include "commands/CardCall.h"
#include "link/Crc16.h"
#include "zm_sdk_dual_server.h"

namespace {

constexpr char kConfigName[4] = {'C', '0', '0', '0'};
constexpr uint8_t kConfigFileType = 1;
constexpr uint8_t kConfigFlag = 1;

int sendConfig(const CardLink& link, uint8_t* record, size_t size) {
    if (record == nullptr) {
        return -1;
    }
    return withCard(link, [&](KS_command& card) {
        // Only once the card answered: a failed identification leaves the record alone.
        const uint16_t crc = Crc16(record, size - 2);
        record[size - 2] = static_cast<uint8_t>(crc & 0xFF);
        record[size - 1] = static_cast<uint8_t>(crc >> 8);
        return card.cmd_confWriteFile(kConfigName, kConfigFileType, static_cast<int>(size),
                                      kConfigFlag, record);
    });
}

}  // namespace

extern "C" ZMDUAL_API int zmDual_cmd_sendConfigFile(const char* ip, int port, ConfigFileG5* config) {
    return sendConfig(CardLink::tcp(ip, port), reinterpret_cast<uint8_t*>(config), sizeof(ConfigFileG5));
}

extern "C" ZMDUAL_API int zmDual_cmd_uart_sendConfigFile(const char* portName, int baudIndex,
                                                         ConfigFileG5* config) {
    return sendConfig(CardLink::serial(portName, baudIndex), reinterpret_cast<uint8_t*>(config),
                      sizeof(ConfigFileG5));
}

extern "C" ZMDUAL_API int zmDual_cmd_sendConfigFile_G6(const char* ip, int port, ConfigFileG6* config) {
    return sendConfig(CardLink::tcp(ip, port), reinterpret_cast<uint8_t*>(config), sizeof(ConfigFileG6));
}
