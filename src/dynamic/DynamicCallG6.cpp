/*
 * Runs an export's call from identification to the send, with the row choosing the messages and
 * return codes for each failure. The controller type found by Ping or on the opened serial port
 * goes to the prepare and content steps, and a nonzero code from either ends the call. The
 * finished payload then goes out on a new TCP connection, or on the serial port that has stayed
 * open since identification. The rendering helpers at the end serve the content steps and change
 * shared screen settings, so their caller must hold g_sdkLock.
 */
#include "dynamic/DynamicCallG6.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include "areas/PicturesArea_g6.h"
#include "core/SdkGlobals.h"
#include "dynamic/DynamicLog.h"
#include "dynamic/DynamicSend.h"
#include "link/SerialPortPeer.h"
#include "link/TcpPeer.h"
#include "text/PixelPacker.h"

namespace {

// "KW_Client init后，Client.m_DeviceType == 0x%x \n" in GBK.
const char kInitTypeLine[] = "KW_Client init\xBA\xF3\xA3\xAC" "Client.m_DeviceType == 0x%x \n";
const char kPingError[] = "cmd_tcpPing run error...";

// Keeps the low 16 bits as a signed number when the row asks for it: 65535 comes back as -1, while
// -99 stays -99. Narrowing twice gives the same value as narrowing once.
int Narrow(const DynamicCallRowG6& row, int rc) { return row.narrow16 ? static_cast<int16_t>(rc) : rc; }

// Routing by size; the answer room of 0 lets only an acknowledgement pass.
int SendWhole(KS_command& peer, const ByteBlock& payload) {
    int16_t capacity = 0;
    uint8_t unused = 0;
    if (payload.m_nDataLen <= kDynamicOneFrameMax)
        return peer.send_recv_cmd(payload.data(), static_cast<uint16_t>(payload.m_nDataLen), &unused, capacity);
    return peer.send_recv_cmd_1K(payload.data(), payload.m_nDataLen, &unused, capacity);
}

// With serialIndexLowByte set, an index of 200 is shown as -56 and 256 as 0; this affects the log
// line only, not the port set-up.
int SpeedShown(const DynamicCallRowG6& row, int index) {
    return row.serialIndexLowByte ? static_cast<int8_t>(index & 0xFF) : index;
}

// The row's serialInitLine is itself the format string, so a row with its own line must take a
// string and two ints, in that order.
void LogSerialFailure(const DynamicCallRowG6& row, const DynamicTarget& t, int rc) {
    std::lock_guard<std::recursive_mutex> lock(g_sdkLock);
    DynamicLog(DynamicLogLevel::Error, row.serialInitLine, t.address, SpeedShown(row, t.port), rc);
}

// 0 and the type, or the call's result for a failed ping.
int Ping(const DynamicCallRowG6& row, const DynamicTarget& t, uint16_t& type) {
    // type is written only after a successful ping; on failure the caller's value stays as it was.
    ControllerInfo info{};
    const int rc = zmDual_cmd_tcpPing(t.address, static_cast<uint16_t>(t.port), &info);
    if (rc != 0) {
        switch (row.pingFail) {
        case PingFailG6::ReturnResult:
            std::printf("%s", kPingError);
            return rc;
        case PingFailG6::PrintMinusOne:
            std::printf("%s", kPingError);
            return -1;
        case PingFailG6::LogDotsMinusOne:
            DynamicLog(DynamicLogLevel::Error, "%s", kPingError);
            return -1;
        case PingFailG6::LogDetailsMinusOne:
            DynamicLog(DynamicLogLevel::Error, "cmd_tcpPing run error! pIP=%s, nPort=%d, ret=%d", t.address,
                       t.port, rc);
            return -1;
        }
    }
    type = info.ControllerType;
    if (row.printType) std::printf("retdata.ControllerType == 0x%x \n", type);
    if (row.printPingOk) std::printf("ret =====cmd_tcpPing===== %d \n", 0);
    return 0;
}

// Opens and identifies the port: 0, or -1 with the line logged.
int OpenSerial(const DynamicCallRowG6& row, const DynamicTarget& t, std::unique_ptr<KW_serialPort>& port) {
    port = std::make_unique<KW_serialPort>();
    const int rc = port->init(t.address, static_cast<uint8_t>(t.port));
    if (rc != 0) {
        LogSerialFailure(row, t, rc);
        port.reset();
        return -1;
    }
    return 0;
}

// Turns a failed send into the export's result. rc arrives already narrowed, so the printed or
// logged number is the one the export works with; only LogMinusOne replaces it.
int SendFailure(const DynamicCallRowG6& row, const DynamicTarget& t, const ByteBlock& payload, int rc) {
    switch (row.sendFail) {
    case SendFailG6::ReturnResult: return rc;
    case SendFailG6::LogMinusOne:
        DynamicLog(DynamicLogLevel::Error, "send_recv_cmd_1K error! pIP=%s, nPort=%d, DataLen=%d, nSendResutl=%d",
                   t.address, t.port, static_cast<int>(payload.m_nDataLen), rc);
        return -1;
    case SendFailG6::PrintClient:
        std::printf("Failed! oClient.send_recv_cmd!  nSendResult = %d \r\n", rc);
        return rc;
    case SendFailG6::PrintSerialClient:
        std::printf("Failed! oSerialClient.send_recv_cmd!  nSendResult = %d \r\n", rc);
        return rc;
    }
    return rc;
}

int SendTcp(const DynamicCallRowG6& row, const DynamicTarget& t, uint16_t type, const ByteBlock& payload) {
    g_screenNum.store(0xFFFE, std::memory_order_relaxed);
    KW_Client client;
    const int init = client.init(t.address, static_cast<uint16_t>(t.port));
    switch (row.afterInit) {
    case AfterInitG6::TakeType:
        // A failed init is not tested here and shows up as a failed send. The client then carries
        // the pinged type, the one the payload was rendered for.
        if (client.m_DeviceType != type) std::printf("oClient.m_DeviceType != retdata.ControllerType \n");
        client.m_DeviceType = type;
        break;
    case AfterInitG6::LogFailure:
        if (init != 0) {
            DynamicLog(DynamicLogLevel::Error, "oClient.init error! pIP=%s, nPort=%d, err=%d", t.address, t.port,
                       init);
            client.Close();
            return -1;
        }
        break;
    case AfterInitG6::CheckType:
        if (init != 0) {
            std::printf("0 != nErrInit \n");
            client.Close();
            return init;
        }
        std::printf(kInitTypeLine, client.m_DeviceType);
        // The payload was rendered for the pinged type, so a client that reports another one gets
        // nothing.
        if (client.m_DeviceType != type) {
            std::printf("oClient.m_DeviceType != retdata.ControllerType \n");
            client.Close();
            return -99;
        }
        break;
    }
    int rc = SendWhole(client, payload);
    // Closed before the failure is reported, so success and failure leave the connection in the
    // same state.
    client.Close();
    if (rc != 0) rc = SendFailure(row, t, payload, Narrow(row, rc));
    return rc;
}

}  // namespace

int RunDynamicCallG6(const DynamicCallRowG6& row, const DynamicTarget& target, const PrepareStepG6& prepare,
                     const ContentStepG6& content) {
    const bool tcp = target.kind == DynamicTransport::Tcp;
    uint16_t type = 0;
    // Owned here so that an early return or an exception also releases the port when the function
    // ends.
    std::unique_ptr<KW_serialPort> port;
    try {
        if (tcp) {
            const int rc = Ping(row, target, type);
            if (rc != 0) return Narrow(row, rc);
        } else {
            if (OpenSerial(row, target, port) != 0) return -1;
            type = port->m_DeviceType;
        }
        // An empty prepare function skips this step; content has no such test, and calling an
        // empty one throws and ends in the catch below.
        if (prepare) {
            const int rc = prepare(type);
            if (rc != 0) return Narrow(row, rc);
        }
        if (row.identifyTwice) {
            if (tcp) {
                // The second answer overwrites type, so content works with it and not with the
                // type prepare was given.
                const int rc = Ping(row, target, type);
                if (rc != 0) return Narrow(row, rc);
            } else {
                port.reset();  // closed, then opened again for the body
                if (OpenSerial(row, target, port) != 0) return -1;
                type = port->m_DeviceType;
            }
        }
        // No lock is held here: content takes g_sdkLock itself and lets go of it before returning,
        // so the slow sending below does not block other users of the lock.
        const BuiltPayload built = content(type);
        if (built.code != 0) return Narrow(row, built.code);
        // An empty block means that the pages or the record could not be built, so it counts as a
        // failure even with code 0.
        if (built.payload.m_nDataLen == 0) return -1;
        if (tcp) return Narrow(row, SendTcp(row, target, type, built.payload));
        int rc = SendWhole(*port, built.payload);
        port.reset();
        if (rc != 0) rc = SendFailure(row, target, built.payload, Narrow(row, rc));
        return Narrow(row, rc);
    } catch (...) {
        // The content step's guards have released g_sdkLock.
        std::printf("catch(...) at %s\r\n", row.name);
        // Returned as the row gives it, without narrowing.
        return row.exceptionCode;
    }
}

PageParamsG6 PageBlockG6(const uint8_t nine[9], uint8_t displayByte) {
    uint8_t bytes[18] = {};
    std::memcpy(bytes, nine, 9);
    bytes[10] = displayByte;
    return PageParamsG6::fromBytes(bytes);
}

// Only enable == 1 is checked; with another value, length and text do not matter. A length of
// exactly kMaxText passes, and so does length 0 with a null text.
bool SoundRefusedG6(const AreaSoundInfo& sound) {
    if (sound.enable != 1) return false;
    return sound.textLength > SoundRecord::kMaxText || (sound.textLength > 0 && sound.text == nullptr);
}

RenderedG6 RenderItemPagesG6(const RenderItemG6& item, int colorMode, uint16_t controllerType, int dualPixel) {
    RenderedG6 out;
    zmDual_program_setScreenParams_G56(colorMode, controllerType, dualPixel);
    // A colour mode the card's pixel mode cannot pack would send empty pages.
    if (packedSizeForScreen(colorMode, item.header.x, item.header.width, item.header.height) == 0) {
        out.code = -1;
        return out;
    }
    PicturesArea_g6 area;
    uint8_t raw[KWarea::kRawHeaderSize];
    // A raw copy, so AreaHeader must keep the byte layout of the raw area header, x starting at
    // byte 1.
    std::memcpy(raw, &item.header, sizeof raw);
    // Forced to 16 whatever the caller's header holds, the value the generation-5 steps call
    // kDynamicKind.
    raw[0] = 16;
    area.setAreaHeader(raw);
    // style is dereferenced for text only: a text item must set it, a picture item may leave it
    // null.
    if (item.text) {
        if (IsFontFilePath(item.fontName)) {
            area.AddTxtFontPath(item.content, item.fontName, *item.style, item.params);
        } else {
            area.AddTxt(item.content, item.fontName, *item.style, item.params);
        }
    } else {
        area.AddPic(0, item.content, item.params);
    }
    // Paging must come after the content is added and before the page list and last page width are
    // read.
    area.GeneratePageDataG6();
    out.pages.pages = area.pageList();
    out.pages.LastPageWidth = area.lastPageWidth();
    for (const ByteBlock& page : out.pages.pages) {
        // One empty page fails the whole item, though the pages stay in the result.
        if (page.m_nDataLen == 0) out.code = -1;
    }
    return out;
}
