#pragma once
// The one road of every generation-6 add export: learn the card's type (TCP
// ping, or the serial port's identification), set the screen and render under
// g_sdkLock, build the payload, connect and send, close. What differs between
// the exports is one row of DynamicCallRowG6; the content step renders.
#include <cstdint>
#include <functional>
#include <vector>

#include "dynamic/DynamicAddCall.h"
#include "dynamic/DynamicAreaG6.h"
#include "link/ByteBlock.h"
#include "zm_sdk_dual_server.h"

enum class PingFailG6 {
    ReturnResult,  // print "cmd_tcpPing run error...", the ping's result
    PrintMinusOne,  // print it, -1
    LogDotsMinusOne,  // log it as an ERROR line, -1
    LogDetailsMinusOne,  // log "cmd_tcpPing run error! pIP=..., ret=...", -1
};

enum class AfterInitG6 {
    TakeType,    // result not looked at; a type that differs is printed, then taken
    LogFailure,  // a failure logs "oClient.init error! ..." and gives -1; no type test
    CheckType,   // failure printed and returned; another type gives -99, nothing sent
};

enum class SendFailG6 {
    ReturnResult,
    LogMinusOne,     // "send_recv_cmd_1K error! ..." logged, -1
    PrintClient,     // "Failed! oClient.send_recv_cmd! ..." printed
    PrintSerialClient,
};

struct DynamicCallRowG6 {
    const char* name = "";  // in the "catch(...) at " line
    bool printType = false;   // "retdata.ControllerType == 0x%x \n" after the ping
    bool printPingOk = false;  // "ret =====cmd_tcpPing===== 0 \n" after it
    PingFailG6 pingFail = PingFailG6::PrintMinusOne;
    // Serial set-up failure line: port name, speed index, result.
    const char* serialInitLine = "oSerialClient.init error! pSerialName=%s, nBaudRateIndex=%d, err=%d";
    bool serialIndexLowByte = false;  // the line shows the index's low byte, signed
    AfterInitG6 afterInit = AfterInitG6::TakeType;
    SendFailG6 sendFail = SendFailG6::ReturnResult;
    bool narrow16 = true;  // the result as a signed 16-bit number
    int exceptionCode = -1;
    // The export identifies the card, runs prepare, then identifies it again
    // (a new ping, or the port closed and opened again) for the body.
    bool identifyTwice = false;
};

// A content step's outcome: code 0 and the payload, or the call's result.
struct BuiltPayload {
    int code = 0;
    ByteBlock payload;
};

using PrepareStepG6 = std::function<int(uint16_t controllerType)>;
using ContentStepG6 = std::function<BuiltPayload(uint16_t controllerType)>;

int RunDynamicCallG6(const DynamicCallRowG6& row, const DynamicTarget& target, const PrepareStepG6& prepare,
                     const ContentStepG6& content);

// ---- Rendering, shared by the content steps (call under g_sdkLock) ----

// What one area or content item renders.
struct RenderItemG6 {
    AreaHeader header{16, 0, 0, 0, 0};  // the drawing rectangle
    PageParamsG6 params{};
    bool text = true;
    const TextStyle* style = nullptr;
    const char* fontName = nullptr;
    const char* content = nullptr;  // text, or the picture path
};

// Sets the screen, renders and pages the item. code -1 when the screen packs
// no bytes for the rectangle. Throws what rendering throws.
struct RenderedG6 {
    int code = 0;
    PagedContent pages;
};
RenderedG6 RenderItemPagesG6(const RenderItemG6& item, int colorMode, uint16_t controllerType, int dualPixel);

// The 18-byte page block: bytes 0-8 given, 9 zero, 10 the display byte, 11-17 zero.
PageParamsG6 PageBlockG6(const uint8_t nine[9], uint8_t displayByte);
// An enabled sound that cannot be sent (too long, or a length without text).
bool SoundRefusedG6(const AreaSoundInfo& sound);
