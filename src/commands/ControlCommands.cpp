// Control and query exports: one request of group 0xA2 (0xA4 for the
// generation-6 network query) each, over TCP or a serial port.
#include <cstring>

#include "commands/ControlTable.h"
#include "zm_sdk_dual_server.h"

namespace {

CardLink tcp(const char* ip, int port) { return CardLink::tcp(ip, port); }
CardLink uart(const char* name, int baud) { return CardLink::serial(name, baud); }

int pass(const char* ip, int port, Control which, const Payload& data = Payload()) {
    return runControl(tcp(ip, port), which, data);
}

// Copies straight into the caller's buffer, with the command's room.
int query(const char* ip, int port, Control which, uint8_t* out, const Payload& data = Payload()) {
    if (out == nullptr) {
        return -1;
    }
    return runControl(tcp(ip, port), which, data, out);
}

// The whole count is checked: 256 must not pass as an empty table.
int timingOnOff(const CardLink& link, int count, const uint8_t* table) {
    if (!timingArgsOk(count, table)) {
        return -1;
    }
    return withCard(link, [&](KS_command& card) {
        return card.cmd_timingOnOff(static_cast<uint8_t>(count), table);
    });
}

}  // namespace

extern "C" ZMDUAL_API int zmDual_cmd_tcpPing(const char* ip, int port, ControllerInfo* info) {
    if (info == nullptr) {
        return -1;
    }
    uint8_t answer[kAnswerRoom] = {};
    int16_t capacity = 0;
    int rc = runControl(tcp(ip, port), Control::Search, Payload(), answer, &capacity);
    if (capacity > kAnswerRoom) {
        return -1;
    }
    if (rc == 0) {
        std::memcpy(info, answer, sizeof *info);
    }
    return rc;
}

extern "C" ZMDUAL_API int zmDual_cmd_sysReset(const char* ip, int port) {
    return pass(ip, port, Control::SysReset);
}

extern "C" ZMDUAL_API int zmDual_cmd_check_time(const char* ip, int port) {
    return withCard(tcp(ip, port), [](KS_command& card) { return card.cmd_check_time(); });
}

extern "C" ZMDUAL_API int zmDual_cmd_check_time_uart(const char* portName, int baudIndex) {
    return withCard(uart(portName, baudIndex), [](KS_command& card) { return card.cmd_check_time(); });
}

extern "C" ZMDUAL_API int zmDual_cmd_tcpNetworkSearch_6G(const char* ip, int port, uint8_t* buffer) {
    return query(ip, port, Control::NetworkInfo6G, buffer);
}

extern "C" ZMDUAL_API int zmDual_cmd_coerceOnOff(const char* ip, int port, int state) {
    return pass(ip, port, Control::CoerceOnOff, Payload().u8(state));
}

extern "C" ZMDUAL_API int zmDual_cmd_coerceOnOff_uart(const char* portName, int baudIndex, int state) {
    return runControl(uart(portName, baudIndex), Control::CoerceOnOff, Payload().u8(state));
}

extern "C" ZMDUAL_API int zmDual_cmd_timingOnOff(const char* ip, int port, int count,
                                                 const uint8_t* table) {
    return timingOnOff(tcp(ip, port), count, table);
}

extern "C" ZMDUAL_API int zmDual_cmd_cancelTimingOnOff(const char* ip, int port) {
    return pass(ip, port, Control::CancelTimingOnOff);
}

extern "C" ZMDUAL_API int zmDual_cmd_setBrightness(const char* ip, int port, const uint8_t* table49) {
    return pass(ip, port, Control::SetBrightness, Payload().bytes(table49, 49));
}

extern "C" ZMDUAL_API int zmDual_cmd_setBrightness_uart(const char* portName, int baudIndex,
                                                        const uint8_t* table49) {
    return runControl(uart(portName, baudIndex), Control::SetBrightness, Payload().bytes(table49, 49));
}

extern "C" ZMDUAL_API int zmDual_cmd_readControllerID(const char* ip, int port, uint8_t* id8) {
    return query(ip, port, Control::ReadControllerID, id8);
}

extern "C" ZMDUAL_API int zmDual_cmd_screenLock(const char* ip, int port, int a, int b) {
    return pass(ip, port, Control::ScreenLock, Payload().u8(a).u8(b));
}

extern "C" ZMDUAL_API int zmDual_cmd_programLock(const char* ip, int port, int a, int b,
                                                 const char* programName, uint32_t value) {
    return pass(ip, port, Control::ProgramLock,
                Payload().u8(a).u8(b).bytes(programName, 4).u32(value));
}

extern "C" ZMDUAL_API int zmDual_cmd_check_controllerStatus(const char* ip, int port, uint8_t* status61) {
    return query(ip, port, Control::ControllerStatus, status61);
}

extern "C" ZMDUAL_API int zmDual_cmd_setPassword(const char* ip, int port, const uint8_t* value6,
                                                 const uint8_t* newValue6) {
    return pass(ip, port, Control::SetPassword, Payload().bytes(value6, 6).bytes(newValue6, 6));
}

extern "C" ZMDUAL_API int zmDual_cmd_deletePassword(const char* ip, int port, const uint8_t* value6) {
    return pass(ip, port, Control::DeletePassword, Payload().bytes(value6, 6));
}

extern "C" ZMDUAL_API int zmDual_cmd_setDelayTime(const char* ip, int port, int delay) {
    return pass(ip, port, Control::SetDelayTime, Payload().u16(delay));
}

extern "C" ZMDUAL_API int zmDual_cmd_setBtnFunc(const char* ip, int port, int function) {
    return pass(ip, port, Control::SetBtnFunc, Payload().u8(function).zeros(5));
}

extern "C" ZMDUAL_API int zmDual_cmd_setTimingReset(const char* ip, int port, const uint8_t* block11) {
    return pass(ip, port, Control::SetTimingReset, Payload().bytes(block11, 11));
}

extern "C" ZMDUAL_API int zmDual_cmd_setDispMode(const char* ip, int port, int mode) {
    return pass(ip, port, Control::SetDispMode, Payload().u8(mode).zeros(5));
}

extern "C" ZMDUAL_API int zmDual_cmd_battieTime(const char* ip, int port, int value, uint8_t* out20) {
    if (out20 == nullptr) {
        return -1;
    }
    return withCard(tcp(ip, port), [&](KS_command& card) {
        return card.cmd_battieTime(static_cast<uint8_t>(value & 0xFF), out20);
    });
}

extern "C" ZMDUAL_API int zmDual_cmd_getStopwatch(const char* ip, int port, int value, uint8_t* buffer) {
    return query(ip, port, Control::GetStopwatch, buffer, Payload().u8(value));
}

extern "C" ZMDUAL_API int zmDual_cmd_getSensorBrightnessValue(const char* ip, int port, uint8_t* buffer) {
    return query(ip, port, Control::GetSensorBrightness, buffer);
}

extern "C" ZMDUAL_API int zmDual_cmd_setSpeedAdjust(const char* ip, int port, int speed) {
    return pass(ip, port, Control::SetSpeedAdjust, Payload().u16(speed));
}

extern "C" ZMDUAL_API int zmDual_cmd_setScreenAddress(const char* ip, int port, int address) {
    return pass(ip, port, Control::SetScreenAddress, Payload().u16(address));
}

extern "C" ZMDUAL_API int zmDual_cmd_SetExternalRelay(const char* ip, int port, int state) {
    return pass(ip, port, Control::SetExternalRelay, Payload().u8(state).u8(0));
}

extern "C" ZMDUAL_API int zmDual_cmd_setGlobalVolume(const char* ip, int port, int a, int b) {
    return pass(ip, port, Control::SetGlobalVolume, Payload().u8(a).zeros(10).u8(b));
}
