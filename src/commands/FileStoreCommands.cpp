// File-store exports of both stores over TCP and a serial port, the firmware
// activation and the serial program locks.
#include <cstring>

#include "commands/ControlTable.h"
#include "commands/FileTransfer.h"
#include "zm_sdk_dual_server.h"

namespace {

CardLink tcp(const char* ip, int port) { return CardLink::tcp(ip, port); }
CardLink uart(const char* name, int baud) { return CardLink::serial(name, baud); }

uint32_t u32At(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Runs a query and hands its answer to take only when it succeeded, so a
// failure leaves the caller's outputs as they were.
template <class Take>
int queryInto(const CardLink& link, Control which, const Payload& data, Take&& take) {
    uint8_t answer[kAnswerRoom] = {};
    int rc = runControl(link, which, data, answer);
    if (rc == 0) {
        take(answer);
    }
    return rc;
}

int memoryVolume(const CardLink& link, uint32_t* value0, uint32_t* value1) {
    if (value0 == nullptr || value1 == nullptr) {
        return -1;
    }
    return queryInto(link, Control::OfsGetMemoryVolume, Payload(), [&](const uint8_t* answer) {
        *value0 = u32At(answer);
        *value1 = u32At(answer + 4);
    });
}

int ofsStartRead(const CardLink& link, char* name) {
    if (name == nullptr) {
        return -1;
    }
    return queryInto(link, Control::OfsStartReedFile, Payload().bytes(name, 4),
                     [&](const uint8_t* answer) { std::memcpy(name, answer, 4); });
}

int confStartRead(const CardLink& link, char* name, uint32_t* value1, uint32_t* value2) {
    if (name == nullptr || value1 == nullptr || value2 == nullptr) {
        return -1;
    }
    return queryInto(link, Control::ConfStartReedFile, Payload().bytes(name, 4), [&](const uint8_t* answer) {
        std::memcpy(name, answer, 4);
        *value1 = u32At(answer + 4);
        *value2 = u32At(answer + 8);
    });
}

int transStatus(const CardLink& link, uint8_t* state, uint32_t* value1, uint32_t* value2,
                uint32_t* value3) {
    if (state == nullptr || value1 == nullptr || value2 == nullptr || value3 == nullptr) {
        return -1;
    }
    return queryInto(link, Control::OfsGetTransStatus, Payload(), [&](const uint8_t* answer) {
        *state = answer[0];
        *value1 = u32At(answer + 1);
        *value2 = u32At(answer + 5);
        *value3 = u32At(answer + 9);
    });
}

enum class Store { Ofs, Conf };

int deleteFiles(const CardLink& link, Store store, int count, const char* names) {
    if (!deleteArgsOk(count, names)) {
        return -1;
    }
    return withCard(link, [&](KS_command& card) {
        return store == Store::Ofs ? card.cmd_ofsDeleteFormatFile(count, names)
                                   : card.cmd_confDeleteFormatFile(count, names);
    });
}

int writeFile(const CardLink& link, Store store, const char* name, int fileType, int length,
              int flag, const uint8_t* data) {
    if (!fileWriteArgsOk(name, length, data)) {
        return -1;
    }
    const auto type = static_cast<uint8_t>(fileType & 0xFF);
    const auto flagByte = static_cast<uint8_t>(flag & 0xFF);
    return withCard(link, [&](KS_command& card) {
        return store == Store::Ofs ? card.cmd_ofsWriteFile(name, type, length, flagByte, data)
                                   : card.cmd_confWriteFile(name, type, length, flagByte, data);
    });
}

int readFile(const CardLink& link, Store store, const char* name, uint8_t* dest) {
    if (name == nullptr || dest == nullptr) {
        return -1;
    }
    return withCard(link, [&](KS_command& card) {
        return store == Store::Ofs ? card.cmd_ofsReedFileBlock(name, dest)
                                   : card.cmd_confReedFileBlock(name, dest);
    });
}

int readDir(const CardLink& link, OfsDirBlock* block) {
    if (block == nullptr) {
        return -1;
    }
    return withCard(link, [&](KS_command& card) { return card.cmd_ofsReedDirBlock(block); });
}

Payload programLock(int a, int b, const char* programName, uint32_t value, bool gen6) {
    Payload data;
    data.u8(a).u8(b).bytes(programName, 4);
    if (gen6) {
        data.u8(0);  // no argument fills it
    }
    data.u32(value);
    return data;
}

}  // namespace

extern "C" ZMDUAL_API int zmDual_cmd_ofsFormat(const char* ip, int port) {
    return runControl(tcp(ip, port), Control::OfsFormat, Payload());
}
extern "C" ZMDUAL_API int zmDual_cmd_uart_ofsFormat(const char* portName, int baudIndex) {
    return runControl(uart(portName, baudIndex), Control::OfsFormat, Payload());
}

extern "C" ZMDUAL_API int zmDual_cmd_ofsStartFileTransf(const char* ip, int port) {
    return runControl(tcp(ip, port), Control::OfsStartFileTransf, Payload());
}
extern "C" ZMDUAL_API int zmDual_cmd_uart_ofsStartFileTransf(const char* portName, int baudIndex) {
    return runControl(uart(portName, baudIndex), Control::OfsStartFileTransf, Payload());
}

extern "C" ZMDUAL_API int zmDual_cmd_ofsEndFileTransf(const char* ip, int port) {
    return runControl(tcp(ip, port), Control::OfsEndFileTransf, Payload());
}
extern "C" ZMDUAL_API int zmDual_cmd_uart_ofsEndFileTransf(const char* portName, int baudIndex) {
    return runControl(uart(portName, baudIndex), Control::OfsEndFileTransf, Payload());
}

extern "C" ZMDUAL_API int zmDual_cmd_ofsDeleteFormatFile(const char* ip, int port, int count,
                                                         const char* names) {
    return deleteFiles(tcp(ip, port), Store::Ofs, count, names);
}
extern "C" ZMDUAL_API int zmDual_cmd_uart_ofsDeleteFormatFile(const char* portName, int baudIndex,
                                                              int count, const char* names) {
    return deleteFiles(uart(portName, baudIndex), Store::Ofs, count, names);
}
extern "C" ZMDUAL_API int zmDual_cmd_confDeleteFormatFile(const char* ip, int port, int count,
                                                          const char* names) {
    return deleteFiles(tcp(ip, port), Store::Conf, count, names);
}
extern "C" ZMDUAL_API int zmDual_cmd_uart_confDeleteFormatFile(const char* portName, int baudIndex,
                                                               int count, const char* names) {
    return deleteFiles(uart(portName, baudIndex), Store::Conf, count, names);
}

extern "C" ZMDUAL_API int zmDual_cmd_ofsGetMemoryVolume(const char* ip, int port, uint32_t* value0,
                                                        uint32_t* value1) {
    return memoryVolume(tcp(ip, port), value0, value1);
}
extern "C" ZMDUAL_API int zmDual_cmd_uart_ofsGetMemoryVolume(const char* portName, int baudIndex,
                                                             uint32_t* value0, uint32_t* value1) {
    return memoryVolume(uart(portName, baudIndex), value0, value1);
}

extern "C" ZMDUAL_API int zmDual_cmd_ofsWriteFile(const char* ip, int port, const char* name,
                                                  int fileType, int length, int flag,
                                                  const uint8_t* data) {
    return writeFile(tcp(ip, port), Store::Ofs, name, fileType, length, flag, data);
}
extern "C" ZMDUAL_API int zmDual_cmd_uart_ofsWriteFile(const char* portName, int baudIndex,
                                                       const char* name, int fileType, int length,
                                                       int flag, const uint8_t* data) {
    return writeFile(uart(portName, baudIndex), Store::Ofs, name, fileType, length, flag, data);
}
extern "C" ZMDUAL_API int zmDual_cmd_confWriteFile(const char* ip, int port, const char* name,
                                                   int fileType, int length, int flag,
                                                   const uint8_t* data) {
    return writeFile(tcp(ip, port), Store::Conf, name, fileType, length, flag, data);
}
extern "C" ZMDUAL_API int zmDual_cmd_uart_confWriteFile(const char* portName, int baudIndex,
                                                        const char* name, int fileType, int length,
                                                        int flag, const uint8_t* data) {
    return writeFile(uart(portName, baudIndex), Store::Conf, name, fileType, length, flag, data);
}

extern "C" ZMDUAL_API int zmDual_cmd_ofsStartReedFile(const char* ip, int port, char* name) {
    return ofsStartRead(tcp(ip, port), name);
}
extern "C" ZMDUAL_API int zmDual_cmd_uart_ofsStartReedFile(const char* portName, int baudIndex,
                                                           char* name) {
    return ofsStartRead(uart(portName, baudIndex), name);
}
extern "C" ZMDUAL_API int zmDual_cmd_confStartReedFile(const char* ip, int port, char* name,
                                                       uint32_t* value1, uint32_t* value2) {
    return confStartRead(tcp(ip, port), name, value1, value2);
}
extern "C" ZMDUAL_API int zmDual_cmd_uart_confStartReedFile(const char* portName, int baudIndex,
                                                            char* name, uint32_t* value1,
                                                            uint32_t* value2) {
    return confStartRead(uart(portName, baudIndex), name, value1, value2);
}

extern "C" ZMDUAL_API int zmDual_cmd_ofsReedFileBlock(const char* ip, int port, const char* name,
                                                      uint8_t* dest) {
    return readFile(tcp(ip, port), Store::Ofs, name, dest);
}
extern "C" ZMDUAL_API int zmDual_cmd_uart_ofsReedFileBlock(const char* portName, int baudIndex,
                                                           const char* name, uint8_t* dest) {
    return readFile(uart(portName, baudIndex), Store::Ofs, name, dest);
}
extern "C" ZMDUAL_API int zmDual_cmd_confReedFileBlock(const char* ip, int port, const char* name,
                                                       uint8_t* dest) {
    return readFile(tcp(ip, port), Store::Conf, name, dest);
}
extern "C" ZMDUAL_API int zmDual_cmd_uart_confReedFileBlock(const char* portName, int baudIndex,
                                                            const char* name, uint8_t* dest) {
    return readFile(uart(portName, baudIndex), Store::Conf, name, dest);
}

extern "C" ZMDUAL_API int zmDual_cmd_ofsReedDirBlock(const char* ip, int port, OfsDirBlock* block) {
    return readDir(tcp(ip, port), block);
}
extern "C" ZMDUAL_API int zmDual_cmd_uart_ofsReedDirBlock(const char* portName, int baudIndex,
                                                          OfsDirBlock* block) {
    return readDir(uart(portName, baudIndex), block);
}

extern "C" ZMDUAL_API int zmDual_cmd_ofsGetTransStatus(const char* ip, int port, uint8_t* state,
                                                       uint32_t* value1, uint32_t* value2,
                                                       uint32_t* value3) {
    return transStatus(tcp(ip, port), state, value1, value2, value3);
}
extern "C" ZMDUAL_API int zmDual_cmd_uart_ofsGetTransStatus(const char* portName, int baudIndex,
                                                            uint8_t* state, uint32_t* value1,
                                                            uint32_t* value2, uint32_t* value3) {
    return transStatus(uart(portName, baudIndex), state, value1, value2, value3);
}

extern "C" ZMDUAL_API int zmDual_cmd_firmwareActivate(const char* ip, int port, const uint8_t* bytes4) {
    return runControl(tcp(ip, port), Control::FirmwareActivate, Payload().bytes(bytes4, 4));
}

extern "C" ZMDUAL_API int zmDual_cmd_uart_programLock(const char* portName, int baudIndex, int a,
                                                      int b, const char* programName,
                                                      uint32_t value) {
    return runControl(uart(portName, baudIndex), Control::ProgramLock,
                      programLock(a, b, programName, value, false));
}
extern "C" ZMDUAL_API int zmDual_cmd_uart_programLock_6G(const char* portName, int baudIndex, int a,
                                                         int b, const char* programName,
                                                         uint32_t value) {
    return runControl(uart(portName, baudIndex), Control::ProgramLock,
                      programLock(a, b, programName, value, true));
}
