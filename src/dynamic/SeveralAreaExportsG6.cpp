// The eight generation-6 exports that put several areas on a card in one
// command: texts or pictures, with or without a program list shared by every
// area, over TCP or a serial port.
#include <cstring>
#include <mutex>

#include "core/SdkGlobals.h"
#include "dynamic/DynamicAreaObj_G6.h"
#include "dynamic/DynamicCallG6.h"
#include "dynamic/DynamicGlobals.h"
#include "zm_sdk_dual_server.h"

namespace {

constexpr uint16_t kMaxSide = 32767;

struct Several {
    bool text = true;
    bool withProgram = false;
    bool nameLimits = false;  // font name and text lengths give -5 / -6
    int colorMode = 2;
    uint8_t count = 0;
    const DynamicAreaItemG6* items = nullptr;
    uint16_t programCount = 0;
    const uint16_t* programIds = nullptr;
};

// The whole array is examined before anything is rendered or sent.
bool ItemsRefused(const Several& s) {
    if (s.count == 0 || s.items == nullptr) return true;
    if (s.withProgram && s.programCount != 0 && s.programIds == nullptr) return true;
    for (uint8_t i = 0; i < s.count; ++i) {
        const DynamicAreaItemG6& it = s.items[i];
        if (it.content == nullptr) return true;
        if (s.text && it.fontName == nullptr) return true;
        const uint16_t w = it.area.width, h = it.area.height;
        if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return true;
        if (SoundRefusedG6(it.area.sound)) return true;
        if (!s.text && !OpensForReading(it.content)) return true;
    }
    return false;
}

DynamicCallRowG6 Row(const char* name, bool tcpWithoutList) {
    DynamicCallRowG6 r;
    r.name = name;
    r.printType = r.printPingOk = tcpWithoutList;
    r.pingFail = PingFailG6::PrintMinusOne;
    r.exceptionCode = -7;
    return r;
}

int RunSeveral(const DynamicCallRowG6& row, const DynamicTarget& target, const Several& s) {
    if (ItemsRefused(s)) return -1;
    DynamicAreaObj_G6 obj;
    DynamicAreaListG6& list = obj.m_areaList;
    return RunDynamicCallG6(row, target, nullptr, [&](uint16_t type) {
        BuiltPayload out;
        {
            std::lock_guard<std::recursive_mutex> lock(g_sdkLock);
            const int dual = g_dualPixel.load(std::memory_order_relaxed);
            zmDual_program_setScreenParams_G56(s.colorMode, type, dual);
            list.Clear();
            for (uint8_t i = 0; i < s.count; ++i) {
                const DynamicAreaItemG6& it = s.items[i];
                if (s.nameLimits) {
                    const size_t font = std::strlen(it.fontName), text = std::strlen(it.content);
                    if (font == 0 || font > 8) return out.code = -5, out;
                    if (text == 0 || text >= 256) return out.code = -6, out;
                }
                RenderItemG6 item;
                item.header = AreaHeader{16, it.area.x, it.area.y, it.area.width, it.area.height};
                item.params = PageBlockG6(it.text.display.display, it.text.display.displayG6);
                item.text = s.text;
                item.style = &it.text.style;
                item.fontName = it.fontName;
                item.content = it.content;
                const RenderedG6 r = RenderItemPagesG6(item, s.colorMode, type, dual);
                if (r.code != 0) return out.code = r.code, out;
                uint16_t rc;
                if (s.withProgram) {
                    rc = list.AppendWithProgramSound(it.areaId, item.header, item.params, r.pages.pages,
                                                     r.pages.LastPageWidth, s.programCount, s.programIds,
                                                     it.area.sound);
                } else if (it.area.sound.enable == 1) {
                    rc = list.AppendWithSound(it.areaId, item.header, item.params, r.pages.pages,
                                              r.pages.LastPageWidth, it.area.sound);
                } else {
                    rc = list.Append(it.areaId, item.header, item.params, r.pages.pages, r.pages.LastPageWidth);
                }
                if (rc != 0) return out.code = static_cast<int16_t>(rc), out;
            }
        }
        out.payload = list.GetDataMulti();
        if (out.payload.m_nDataLen == 0) out.code = -1;
        return out;
    });
}

bool PortRefused(int nPort) { return static_cast<uint32_t>(nPort) < 1024; }

DynamicTarget Tcp(const char* pIP, int nPort) { return DynamicTarget{DynamicTransport::Tcp, pIP, nPort}; }
DynamicTarget Serial(const char* name, int speed) { return DynamicTarget{DynamicTransport::Serial, name, speed}; }

Several Make(bool text, int colorMode, int count, const DynamicAreaItemG6* items) {
    Several s;
    s.text = text;
    s.colorMode = colorMode;
    s.count = static_cast<uint8_t>(count);
    s.items = items;
    return s;
}

Several WithList(Several s, int programCount, const uint16_t* programIds) {
    s.withProgram = true;
    s.programCount = static_cast<uint16_t>(programCount);
    s.programIds = programIds;
    return s;
}

}  // namespace

extern "C" ZMDUAL_API int zmDual_dynamicAreaS_AddTxtDetails_6G(const char* pIP, int nPort, int colorMode, int count,
                                                               const DynamicAreaItemG6* items) {
    if (pIP == nullptr || PortRefused(nPort)) return -1;
    return RunSeveral(Row("dynamicAreaS_AddTxtDetails_6G", true), Tcp(pIP, nPort),
                      Make(true, colorMode, count, items));
}

extern "C" ZMDUAL_API int zmDual_dynamicAreaS_AddTxtDetails_6G_Serial(const char* pSerialName, int nBaudRateIndex,
                                                                      int colorMode, int count,
                                                                      const DynamicAreaItemG6* items) {
    if (pSerialName == nullptr || nBaudRateIndex == 0) return -1;
    return RunSeveral(Row("dynamicAreaS_AddTxtDetails_6G_Serial", false), Serial(pSerialName, nBaudRateIndex),
                      Make(true, colorMode, count, items));
}

extern "C" ZMDUAL_API int zmDual_dynamicAreaS_AddTxtDetails_WithProgram_6G(const char* pIP, int nPort,
                                                                           int colorMode, int count,
                                                                           const DynamicAreaItemG6* items,
                                                                           int programCount,
                                                                           const uint16_t* programIds) {
    if (pIP == nullptr || PortRefused(nPort)) return -1;
    Several s = WithList(Make(true, colorMode, count, items), programCount, programIds);
    s.nameLimits = true;
    return RunSeveral(Row("dynamicAreaS_AddTxtDetails_WithProgram_6G", false), Tcp(pIP, nPort), s);
}

extern "C" ZMDUAL_API int zmDual_dynamicAreaS_AddTxtDetails_WithProgram_G6_Serial(
    const char* pSerialName, int nBaudRateIndex, int colorMode, int count, const DynamicAreaItemG6* items,
    int programCount, const uint16_t* programIds) {
    if (pSerialName == nullptr || nBaudRateIndex == 0) return -1;
    return RunSeveral(Row("dynamicAreaS_AddTxtDetails_WithProgram_G6_Serial", false),
                      Serial(pSerialName, nBaudRateIndex),
                      WithList(Make(true, colorMode, count, items), programCount, programIds));
}

extern "C" ZMDUAL_API int zmDual_dynamicAreaS_AddAreaPic_6G(const char* pIP, int nPort, int colorMode, int count,
                                                            const DynamicAreaItemG6* items) {
    if (pIP == nullptr || PortRefused(nPort)) return -1;
    return RunSeveral(Row("dynamicAreaS_AddAreaPic_6G", true), Tcp(pIP, nPort),
                      Make(false, colorMode, count, items));
}

extern "C" ZMDUAL_API int zmDual_dynamicAreaS_AddAreaPic_6G_Serial(const char* pSerialName, int nBaudRateIndex,
                                                                   int colorMode, int count,
                                                                   const DynamicAreaItemG6* items) {
    if (pSerialName == nullptr || nBaudRateIndex == 0) return -1;
    return RunSeveral(Row("dynamicAreaS_AddAreaPic_6G_Serial", false), Serial(pSerialName, nBaudRateIndex),
                      Make(false, colorMode, count, items));
}

extern "C" ZMDUAL_API int zmDual_dynamicAreaS_AddAreaPic_WithProgram_6G(const char* pIP, int nPort, int colorMode,
                                                                        int count, const DynamicAreaItemG6* items,
                                                                        int programCount,
                                                                        const uint16_t* programIds) {
    if (pIP == nullptr || PortRefused(nPort)) return -1;
    return RunSeveral(Row("dynamicAreaS_AddAreaPic_WithProgram_6G", false), Tcp(pIP, nPort),
                      WithList(Make(false, colorMode, count, items), programCount, programIds));
}

extern "C" ZMDUAL_API int zmDual_dynamicAreaS_AddAreaPic_WithProgram_6G_Serial(
    const char* pSerialName, int nBaudRateIndex, int colorMode, int count, const DynamicAreaItemG6* items,
    int programCount, const uint16_t* programIds) {
    if (pSerialName == nullptr || nBaudRateIndex == 0) return -1;
    return RunSeveral(Row("dynamicAreaS_AddAreaPic_WithProgram_6G_Serial", false),
                      Serial(pSerialName, nBaudRateIndex),
                      WithList(Make(false, colorMode, count, items), programCount, programIds));
}
