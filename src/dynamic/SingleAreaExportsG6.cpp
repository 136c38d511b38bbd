// The nine generation-6 exports that put one area on a card: a text with
// default settings, a text with the caller's parameters (with sound, with a
// program list) and a picture, over TCP or a serial port.
#include <cstring>
#include <mutex>

#include "core/SdkGlobals.h"
#include "dynamic/DynamicAreaObj_G6.h"
#include "dynamic/DynamicCallG6.h"
#include "dynamic/DynamicGlobals.h"
#include "zm_sdk_dual_server.h"

namespace {

// Beyond cairo's surface limit, or empty (a division by zero in the layout).
constexpr uint16_t kMaxSide = 32767;
constexpr uint32_t kMaxProgramIds = 512;

enum class Builder { Plain, WithSound, WithProgram, WithProgramSound };

struct SingleArea {
    int colorMode = 2;
    uint8_t id = 0;
    RenderItemG6 item;
    TextStyle style{};
    Builder builder = Builder::Plain;
    const AreaSoundInfo* sound = nullptr;
    uint16_t programCount = 0;
    const uint16_t* programIds = nullptr;
};

bool PortRefused(int nPort) { return static_cast<uint32_t>(nPort) < 1024; }

bool SideRefused(uint16_t w, uint16_t h) { return w == 0 || h == 0 || w > kMaxSide || h > kMaxSide; }

AreaHeader Header(int x, int y, int w, int h) {
    AreaHeader a{};
    a.kind = 16;
    a.x = static_cast<uint16_t>(x);
    a.y = static_cast<uint16_t>(y);
    a.width = static_cast<uint16_t>(w);
    a.height = static_cast<uint16_t>(h);
    return a;
}

int RunSingle(const DynamicCallRowG6& row, const DynamicTarget& target, SingleArea a) {
    a.item.style = &a.style;
    DynamicAreaObj_G6 obj;
    return RunDynamicCallG6(row, target, nullptr, [&](uint16_t type) {
        BuiltPayload out;
        std::lock_guard<std::recursive_mutex> lock(g_sdkLock);
        const RenderedG6 r = RenderItemPagesG6(a.item, a.colorMode, type, g_dualPixel.load(std::memory_order_relaxed));
        if (r.code != 0) {
            out.code = r.code;
            return out;
        }
        DynamicAreaListG6& list = obj.m_areaList;
        list.Clear();
        const AreaHeader& h = a.item.header;
        const PageParamsG6& p = a.item.params;
        const std::vector<ByteBlock>& pages = r.pages.pages;
        const uint16_t last = r.pages.LastPageWidth;
        switch (a.builder) {
        case Builder::Plain: out.payload = list.Build(a.id, h, p, pages, last); break;
        case Builder::WithSound: out.payload = list.BuildWithSound(a.id, h, p, pages, last, *a.sound); break;
        case Builder::WithProgram:
            out.payload = list.BuildWithProgram(a.id, h, p, pages, last, a.programCount, a.programIds);
            break;
        case Builder::WithProgramSound:
            out.payload =
                list.BuildWithProgramSound(a.id, h, p, pages, last, a.programCount, a.programIds, *a.sound);
            break;
        }
        if (out.payload.m_nDataLen == 0) out.code = -1;
        return out;
    });
}

DynamicTarget Tcp(const char* pIP, int nPort) { return DynamicTarget{DynamicTransport::Tcp, pIP, nPort}; }
DynamicTarget Serial(const char* name, int speed) { return DynamicTarget{DynamicTransport::Serial, name, speed}; }

// ---- Rows ----

DynamicCallRowG6 TxtRow() {
    DynamicCallRowG6 r;
    r.name = "dynamicArea_AddAreaTxt_6G";
    r.printPingOk = true;
    r.pingFail = PingFailG6::ReturnResult;
    r.exceptionCode = -22;
    return r;
}

DynamicCallRowG6 DetailsRow(bool serial) {
    DynamicCallRowG6 r;
    r.name = serial ? "dynamicArea_AddAreaTxtDetails_6G_Serial" : "dynamicArea_AddAreaTxtDetails_6G";
    r.pingFail = PingFailG6::LogDetailsMinusOne;
    r.serialInitLine = "oSerialClient.init error! pSerialPort=%s, nSerialPortValueIndex=%d, err=%d";
    r.afterInit = AfterInitG6::LogFailure;
    r.sendFail = SendFailG6::LogMinusOne;
    r.exceptionCode = -1;
    return r;
}

DynamicCallRowG6 DetailsProgramRow(bool serial) {
    DynamicCallRowG6 r;
    r.name = serial ? "dynamicArea_AddAreaTxtDetails_WithProgram_6G_Serial"
                    : "dynamicArea_AddAreaTxtDetails_WithProgram_6G";
    r.printType = r.printPingOk = true;
    r.exceptionCode = -22;
    return r;
}

DynamicCallRowG6 PicRow(bool serial) {
    DynamicCallRowG6 r;
    r.name = serial ? "dynamicArea_AddAreaPic_6G_Serial" : "dynamicArea_AddAreaPic_6G";
    r.printType = r.printPingOk = true;
    r.afterInit = AfterInitG6::CheckType;
    r.exceptionCode = -22;
    return r;
}

DynamicCallRowG6 PicProgramRow(bool serial) {
    DynamicCallRowG6 r;
    r.name = serial ? "dynamicArea_AddAreaPic_WithProgram_G6_Serial" : "dynamicArea_AddAreaPic_WithProgram_6G";
    r.printType = r.printPingOk = true;
    r.pingFail = PingFailG6::LogDotsMinusOne;
    r.exceptionCode = -22;
    return r;
}

// ---- Argument checks and the area of each family ----

bool ProgramRefused(int programCount, const uint16_t* ids) {
    const uint16_t count = static_cast<uint16_t>(programCount);
    return count > kMaxProgramIds || (count != 0 && ids == nullptr);
}

// Text with the caller's parameters; false when refused.
bool DetailsArea(SingleArea& a, int colorMode, int areaId, const DynamicAreaParamsG6* area,
                 const TextParamsG6* params, const char* fontName, const char* text) {
    if (area == nullptr || params == nullptr || fontName == nullptr || text == nullptr) return false;
    if (SideRefused(area->width, area->height) || SoundRefusedG6(area->sound)) return false;
    a.colorMode = colorMode;
    a.id = static_cast<uint8_t>(areaId);
    a.item.header = Header(area->x, area->y, area->width, area->height);
    a.item.params = PageBlockG6(params->display.display, params->display.displayG6);
    a.item.text = true;
    a.style = params->style;
    a.item.fontName = fontName;
    a.item.content = text;
    a.sound = &area->sound;
    return true;
}

bool PictureArea(SingleArea& a, int colorMode, int areaId, int x, int y, int width, int height,
                 const DisplayParamsG6* display, const char* path) {
    if (display == nullptr || path == nullptr) return false;
    if (SideRefused(static_cast<uint16_t>(width), static_cast<uint16_t>(height))) return false;
    // A picture that does not open would send an empty area as a success.
    if (!OpensForReading(path)) return false;
    a.colorMode = colorMode;
    a.id = static_cast<uint8_t>(areaId);
    a.item.header = Header(x, y, width, height);
    a.item.params = PageBlockG6(display->display, display->displayG6);
    a.item.text = false;
    a.item.content = path;
    return true;
}

int DetailsProgram(const DynamicTarget& target, int colorMode, int areaId, const DynamicAreaParamsG6* area,
                   const TextParamsG6* params, const char* fontName, const char* text, int programCount,
                   const uint16_t* programIds) {
    SingleArea a;
    if (ProgramRefused(programCount, programIds) ||
        !DetailsArea(a, colorMode, areaId, area, params, fontName, text))
        return -1;
    a.programCount = static_cast<uint16_t>(programCount);
    a.programIds = programIds;
    a.builder = area->sound.enable == 1 ? Builder::WithProgramSound : Builder::WithProgram;
    return RunSingle(DetailsProgramRow(target.kind == DynamicTransport::Serial), target, a);
}

int PictureCall(const DynamicTarget& target, const DynamicCallRowG6& row, int colorMode, int areaId, int x, int y,
                int width, int height, const DisplayParamsG6* display, const char* path, bool withProgram,
                int programCount, const uint16_t* programIds) {
    SingleArea a;
    if (withProgram && ProgramRefused(programCount, programIds)) return -1;
    if (!PictureArea(a, colorMode, areaId, x, y, width, height, display, path)) return -1;
    if (withProgram) {
        a.builder = Builder::WithProgram;
        a.programCount = static_cast<uint16_t>(programCount);
        a.programIds = programIds;
    }
    return RunSingle(row, target, a);
}

}  // namespace

extern "C" ZMDUAL_API int zmDual_dynamicArea_AddAreaTxt_6G(const char* pIP, int nPort, int colorMode, int areaId,
                                                           int x, int y, int width, int height,
                                                           const char* fontName, int fontSize, const char* text) {
    if (pIP == nullptr || fontName == nullptr || text == nullptr || PortRefused(nPort)) return -1;
    if (SideRefused(static_cast<uint16_t>(width), static_cast<uint16_t>(height))) return -1;
    SingleArea a;
    a.colorMode = colorMode;
    a.id = static_cast<uint8_t>(areaId);
    a.item.header = Header(x, y, width, height);
    const uint8_t nine[9] = {0x00, 0x04, 0x00, 0x20, 0x00, 0x00, 0x01, static_cast<uint8_t>(width & 0xFF),
                             static_cast<uint8_t>((width >> 8) & 0xFF)};
    a.item.params = PageBlockG6(nine, 0);
    a.style.arrMode = 0;
    a.style.fontSize = static_cast<uint8_t>(fontSize);
    a.style.color = 1;
    a.style.alignH = 2;
    a.style.alignV = 1;
    a.item.fontName = fontName;
    a.item.content = text;
    return RunSingle(TxtRow(), Tcp(pIP, nPort), a);
}

extern "C" ZMDUAL_API int zmDual_dynamicArea_AddAreaTxtDetails_6G(const char* pIP, int nPort, int colorMode,
                                                                  int areaId, const DynamicAreaParamsG6* area,
                                                                  const TextParamsG6* params,
                                                                  const char* fontName, const char* text) {
    SingleArea a;
    if (pIP == nullptr || PortRefused(nPort) || !DetailsArea(a, colorMode, areaId, area, params, fontName, text))
        return -1;
    a.builder = Builder::WithSound;
    return RunSingle(DetailsRow(false), Tcp(pIP, nPort), a);
}

extern "C" ZMDUAL_API int zmDual_dynamicArea_AddAreaTxtDetails_6G_Serial(const char* pSerialName, int nSpeedIndex,
                                                                         int colorMode, int areaId,
                                                                         const DynamicAreaParamsG6* area,
                                                                         const TextParamsG6* params,
                                                                         const char* fontName, const char* text) {
    const uint8_t speed = static_cast<uint8_t>(nSpeedIndex);
    SingleArea a;
    if (pSerialName == nullptr || (speed != 1 && speed != 2) ||
        !DetailsArea(a, colorMode, areaId, area, params, fontName, text))
        return -1;
    a.builder = Builder::WithSound;
    return RunSingle(DetailsRow(true), Serial(pSerialName, nSpeedIndex), a);
}

extern "C" ZMDUAL_API int zmDual_dynamicArea_AddAreaTxtDetails_WithProgram_6G(
    const char* pIP, int nPort, int colorMode, int areaId, const DynamicAreaParamsG6* area,
    const TextParamsG6* params, const char* fontName, const char* text, int programCount,
    const uint16_t* programIds) {
    if (pIP == nullptr || PortRefused(nPort)) return -1;
    return DetailsProgram(Tcp(pIP, nPort), colorMode, areaId, area, params, fontName, text, programCount,
                          programIds);
}

extern "C" ZMDUAL_API int zmDual_dynamicArea_AddAreaTxtDetails_WithProgram_6G_Serial(
    const char* pSerialName, int nSpeedIndex, int colorMode, int areaId, const DynamicAreaParamsG6* area,
    const TextParamsG6* params, const char* fontName, const char* text, int programCount,
    const uint16_t* programIds) {
    if (pSerialName == nullptr || nSpeedIndex == 0) return -1;
    return DetailsProgram(Serial(pSerialName, nSpeedIndex), colorMode, areaId, area, params, fontName, text,
                          programCount, programIds);
}

extern "C" ZMDUAL_API int zmDual_dynamicArea_AddAreaPic_6G(const char* pIP, int nPort, int colorMode, int areaId,
                                                           int x, int y, int width, int height,
                                                           const DisplayParamsG6* display,
                                                           const char* picturePath) {
    if (pIP == nullptr || PortRefused(nPort)) return -1;
    return PictureCall(Tcp(pIP, nPort), PicRow(false), colorMode, areaId, x, y, width, height, display,
                       picturePath, false, 0, nullptr);
}

extern "C" ZMDUAL_API int zmDual_dynamicArea_AddAreaPic_6G_Serial(const char* pSerialName, int nSpeedIndex,
                                                                  int colorMode, int areaId, int x, int y,
                                                                  int width, int height,
                                                                  const DisplayParamsG6* display,
                                                                  const char* picturePath) {
    if (pSerialName == nullptr || nSpeedIndex == 0) return -1;
    return PictureCall(Serial(pSerialName, nSpeedIndex), PicRow(true), colorMode, areaId, x, y, width, height,
                       display, picturePath, false, 0, nullptr);
}

extern "C" ZMDUAL_API int zmDual_dynamicArea_AddAreaPic_WithProgram_6G(const char* pIP, int nPort, int colorMode,
                                                                       int areaId, int x, int y, int width,
                                                                       int height, const DisplayParamsG6* display,
                                                                       const char* picturePath, int programCount,
                                                                       const uint16_t* programIds) {
    if (pIP == nullptr || PortRefused(nPort)) return -1;
    return PictureCall(Tcp(pIP, nPort), PicProgramRow(false), colorMode, areaId, x, y, width, height, display,
                       picturePath, true, programCount, programIds);
}

extern "C" ZMDUAL_API int zmDual_dynamicArea_AddAreaPic_WithProgram_G6_Serial(
    const char* pSerialName, int nSpeedIndex, int colorMode, int areaId, int x, int y, int width, int height,
    const DisplayParamsG6* display, const char* picturePath, int programCount, const uint16_t* programIds) {
    if (pSerialName == nullptr || nSpeedIndex == 0) return -1;
    return PictureCall(Serial(pSerialName, nSpeedIndex), PicProgramRow(true), colorMode, areaId, x, y, width,
                       height, display, picturePath, true, programCount, programIds);
}
