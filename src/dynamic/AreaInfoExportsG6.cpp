// The four area-information exports: one generation-6 area whose pages are a
// list of content items (texts and pictures), optionally framed by a PNG and,
// in one form, with an area sound.
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/SdkGlobals.h"
#include "dynamic/DynamicAreaObj_G6.h"
#include "dynamic/DynamicCallG6.h"
#include "dynamic/DynamicGlobals.h"
#include "dynamic/DynamicLog.h"
#include "dynamic/FramePixels.h"
#include "zm_sdk_dual_server.h"

namespace {

constexpr uint16_t kMaxSide = 32767;

enum class Debug { WithFont, Plain, TwoLines };

struct Form {
    const char* name;
    bool serial;
    int dualPixel;  // 0: the value of SetDualPixel
    Debug debug;
    SendFailG6 sendFail;
};

const Form kInfos6G{"dynamicArea_AddAreaInfos_6G", false, 2, Debug::WithFont, SendFailG6::PrintClient};
const Form kInfosSerial{"dynamicArea_AddAreaInfos_G6_Serial", true, 2, Debug::Plain, SendFailG6::PrintSerialClient};
const Form kInfosV2{"dynamicArea_AddAreaInfos_6G_V2", false, 0, Debug::Plain, SendFailG6::PrintClient};
const Form kInfosV2Serial{"dynamicArea_AddAreaInfos_6G_V2_Serial", true, 2, Debug::TwoLines,
                          SendFailG6::PrintClient};

struct InfosCall {
    int colorMode = 2;
    DynamicInfosArgsG6 args;
    std::vector<const DynamicAreaInfo*> items;
    bool itemsNull = false;
};

// What the call would read and cannot, or a rectangle that cannot be drawn.
bool Refused(const InfosCall& c) {
    const DynamicInfosArgsG6& a = c.args;
    if (c.itemsNull || a.frame == nullptr) return true;
    if (a.width == 0 || a.height == 0 || a.width > kMaxSide || a.height > kMaxSide) return true;
    if (a.frame->type == 1) {
        const uint32_t t = a.frame->bytes[4];
        if (a.frame->pngPath == nullptr || 2 * t >= a.width || 2 * t >= a.height) return true;
    }
    if (a.sound != nullptr && SoundRefusedG6(*a.sound)) return true;
    for (const DynamicAreaInfo* info : c.items) {
        if (info == nullptr) return true;
        if (info->type == 1 && (info->fontName == nullptr || info->strAreaTxtContent == nullptr)) return true;
        if (info->type == 2 && !OpensForReading(info->filePath)) return true;
    }
    return false;
}

std::string Piece(const char* format, int value) {
    char s[256];
    std::snprintf(s, sizeof s, format, value);
    return s;
}

void DebugLines(const Form& form, const InfosCall& c) {
    const std::string size = Piece("uWidth = %d;  ", c.args.width) + Piece("uHeight = %d;  ", c.args.height);
    const DynamicAreaInfo* first = c.items.empty() ? nullptr : c.items[0];
    // Only a text item's font name is known to be a string.
    const char* font = first != nullptr && first->type == 1 && first->fontName != nullptr ? first->fontName : "(null)";
    char piece[256];
    std::snprintf(piece, sizeof piece, "fontName = %s; \r\n", font);
    switch (form.debug) {
    case Debug::WithFont: DynamicLog(DynamicLogLevel::Debug, "%s%s", size.c_str(), piece); break;
    case Debug::Plain: DynamicLog(DynamicLogLevel::Debug, "%s", size.c_str()); break;
    case Debug::TwoLines:
        DynamicLog(DynamicLogLevel::Debug, "%s", size.c_str());
        DynamicLog(DynamicLogLevel::Debug, "%s%s", size.c_str(), piece);
        break;
    }
}

int RunInfos(const Form& form, const DynamicTarget& target, InfosCall c) {
    if (target.address == nullptr || Refused(c)) return -1;
    DynamicCallRowG6 row;
    row.name = form.name;
    row.pingFail = PingFailG6::ReturnResult;
    row.serialInitLine = "oSerialClient.init error! pCharsCOMPort=%s, nSerialPortValueIndex=%d, err=%d";
    row.serialIndexLowByte = true;
    row.sendFail = form.sendFail;
    row.narrow16 = false;
    row.exceptionCode = -7;
    row.identifyTwice = true;

    std::optional<std::vector<uint8_t>> frame;
    const DynamicFrameInfoG6& descriptor = *c.args.frame;
    DynamicAreaObj_G6 obj;
    const auto prepare = [&](uint16_t type) {
        {
            std::lock_guard<std::recursive_mutex> lock(g_sdkLock);
            zmDual_program_setScreenParams_G56(c.colorMode, type, g_dualPixel.load(std::memory_order_relaxed));
            if (descriptor.type == 1) {
                frame = loadFramePixels(descriptor, c.colorMode);
                if (!frame) return -1;
            }
        }
        if (c.items.empty()) return -1;
        DebugLines(form, c);
        return 0;
    };
    const auto content = [&](uint16_t type) {
        BuiltPayload out;
        const int dual = form.dualPixel != 0 ? form.dualPixel : g_dualPixel.load(std::memory_order_relaxed);
        const uint32_t t = descriptor.type == 1 ? descriptor.bytes[4] : 0;
        RenderItemG6 item;
        item.header = AreaHeader{16, static_cast<uint16_t>(c.args.x + t), static_cast<uint16_t>(c.args.y + t),
                                 static_cast<uint16_t>(c.args.width - 2 * t),
                                 static_cast<uint16_t>(c.args.height - 2 * t)};
        std::vector<PagedContent> contents;
        for (const DynamicAreaInfo* info : c.items) {
            std::lock_guard<std::recursive_mutex> lock(g_sdkLock);
            const uint8_t nine[9] = {0,
                                     info->effect,
                                     info->display2,
                                     info->display3,
                                     static_cast<uint8_t>(info->displayWord & 0xFF),
                                     static_cast<uint8_t>(info->displayWord >> 8),
                                     info->display6,
                                     static_cast<uint8_t>(c.args.width & 0xFF),
                                     static_cast<uint8_t>(c.args.width >> 8)};
            item.params = PageBlockG6(nine, 0);
            if (info->type != 1 && info->type != 2) {
                zmDual_program_setScreenParams_G56(c.colorMode, type, dual);
                contents.emplace_back();  // renders with neither: no pages
                continue;
            }
            item.text = info->type == 1;
            item.style = &info->style;
            item.fontName = info->fontName;
            item.content = item.text ? info->strAreaTxtContent : info->filePath;
            RenderedG6 r = RenderItemPagesG6(item, c.colorMode, type, dual);
            if (r.code != 0) return out.code = r.code, out;
            contents.push_back(std::move(r.pages));
        }
        DynamicInfosArgsG6 args = c.args;
        if (frame) {
            args.framePixels = frame->data();
            args.framePixelLen = static_cast<uint32_t>(frame->size());
        }
        if (!obj.m_areaList.BuildInfos(out.payload, args, c.items, contents)) out.code = -1;
        return out;
    };
    return RunDynamicCallG6(row, target, prepare, content);
}

InfosCall Make(int colorMode, int areaId, int optionByte, int optionWord, int noProgramList, int programCount,
               const uint16_t* programIds, int optionByte2, int x, int y, int width, int height,
               const DynamicFrameInfoG6* frame) {
    InfosCall c;
    c.colorMode = colorMode;
    DynamicInfosArgsG6& a = c.args;
    a.areaId = static_cast<uint8_t>(areaId);
    a.optionByte = static_cast<uint8_t>(optionByte);
    a.optionWord = static_cast<uint16_t>(optionWord);
    a.noProgramList = static_cast<uint8_t>(noProgramList);
    a.programCount = static_cast<uint16_t>(programCount);
    a.programIds = programIds;
    a.optionByte2 = static_cast<uint8_t>(optionByte2);
    a.x = static_cast<uint16_t>(x);
    a.y = static_cast<uint16_t>(y);
    a.width = static_cast<uint16_t>(width);
    a.height = static_cast<uint16_t>(height);
    a.frame = frame;
    return c;
}

InfosCall WithPointers(InfosCall c, int count, DynamicAreaInfo* const* items) {
    const uint8_t n = static_cast<uint8_t>(count);
    if (items == nullptr) c.itemsNull = true;
    else c.items.assign(items, items + n);
    return c;
}

InfosCall WithRecords(InfosCall c, int count, const DynamicAreaInfo* items) {
    const uint8_t n = static_cast<uint8_t>(count);
    if (items == nullptr) c.itemsNull = true;
    else
        for (uint8_t i = 0; i < n; ++i) c.items.push_back(items + i);
    return c;
}

DynamicTarget Tcp(const char* pIP, int nPort) { return DynamicTarget{DynamicTransport::Tcp, pIP, nPort}; }
DynamicTarget Serial(const char* name, int speed) { return DynamicTarget{DynamicTransport::Serial, name, speed}; }

}  // namespace

#define ZMDUAL_INFOS_PARAMS                                                                                   \
    int colorMode, int areaId, int optionByte, int optionWord, int noProgramList, int programCount,           \
        const uint16_t *programIds, int optionByte2, int x, int y, int width, int height,                     \
        const DynamicFrameInfoG6 *frame
#define ZMDUAL_INFOS_ARGS                                                                                       \
    Make(colorMode, areaId, optionByte, optionWord, noProgramList, programCount, programIds, optionByte2, x, y, \
         width, height, frame)

extern "C" ZMDUAL_API int zmDual_dynamicArea_AddAreaInfos_6G(const char* pIP, int nPort, ZMDUAL_INFOS_PARAMS,
                                                             int count, DynamicAreaInfo* const* items) {
    return RunInfos(kInfos6G, Tcp(pIP, nPort), WithPointers(ZMDUAL_INFOS_ARGS, count, items));
}

extern "C" ZMDUAL_API int zmDual_dynamicArea_AddAreaInfos_G6_Serial(const char* pSerialName, int nSpeedIndex,
                                                                    ZMDUAL_INFOS_PARAMS, int count,
                                                                    DynamicAreaInfo* const* items) {
    return RunInfos(kInfosSerial, Serial(pSerialName, nSpeedIndex), WithPointers(ZMDUAL_INFOS_ARGS, count, items));
}

extern "C" ZMDUAL_API int zmDual_dynamicArea_AddAreaInfos_6G_V2(const char* pIP, int nPort, ZMDUAL_INFOS_PARAMS,
                                                                int count, const DynamicAreaInfo* items,
                                                                const AreaSoundInfo* sound) {
    InfosCall c = WithRecords(ZMDUAL_INFOS_ARGS, count, items);
    c.args.sound = sound;
    return RunInfos(kInfosV2, Tcp(pIP, nPort), c);
}

extern "C" ZMDUAL_API int zmDual_dynamicArea_AddAreaInfos_6G_V2_Serial(const char* pSerialName, int nSpeedIndex,
                                                                       ZMDUAL_INFOS_PARAMS, int count,
                                                                       const DynamicAreaInfo* items) {
    return RunInfos(kInfosV2Serial, Serial(pSerialName, nSpeedIndex), WithRecords(ZMDUAL_INFOS_ARGS, count, items));
}
