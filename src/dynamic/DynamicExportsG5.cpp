// The nine generation-5 add exports: thin shells over one add-call body with
// a content step per kind (text, picture, area informations).
#include <cstdio>
#include <vector>

#include "dynamic/DynamicAddCall.h"
#include "dynamic/DynamicContentG5.h"
#include "dynamic/DynamicGlobals.h"
#include "zm_sdk_dual_server.h"

namespace {

const char kTextCatch[] = "catch(...) at UpdateOrAdd_AreaWithTxt!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\r\n";
const char kPictureCatch[] = "catch(...) at UpdateOrAdd_AreaWithPic!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\r\n";
const char kInfosCatch[] =
    "catch(...) at dynamicArea_AddAreaInfos_5G !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\r\n";

// Beyond cairo's surface limit, or empty (a division by zero in the layout).
constexpr uint16_t kMaxSide = 32767;

struct RecordArgs {
    int colorMode;
    uint8_t areaId, optionByte;
    uint16_t optionWord;
    uint8_t noProgramList;
    uint16_t programCount;
    const uint16_t* programIds;
    uint8_t optionByte2;
    uint16_t x, y, width, height;
};

bool GeometryRefused(const RecordArgs& a) {
    return a.width == 0 || a.height == 0 || a.width > kMaxSide || a.height > kMaxSide;
}

DynamicRecordArgsG5 Record(const RecordArgs& a, const DynamicFrameG5& frame) {
    DynamicRecordArgsG5 r;
    r.areaId = a.areaId;
    r.optionByte = a.optionByte;
    r.optionWord = a.optionWord;
    r.noProgramList = a.noProgramList;
    r.programCount = a.programCount;
    r.programIds = a.programIds;
    r.optionByte2 = a.optionByte2;
    r.x = a.x;
    r.y = a.y;
    r.width = a.width;
    r.height = a.height;
    r.frame = frame;
    return r;
}

DynamicScreenG5 Screen(const RecordArgs& a, uint16_t type) {
    return DynamicScreenG5{a.colorMode, type, g_dualPixel.load(std::memory_order_relaxed)};
}

int AddText(const DynamicTarget& target, const RecordArgs& a, const DynamicFrameG5* frame,
            const DynamicDisplayG5& display, const TextStyle* style, const char* fontName, const char* text) {
    if (target.address == nullptr || frame == nullptr || style == nullptr || fontName == nullptr ||
        text == nullptr || GeometryRefused(a))
        return -1;
    const DynamicRecordArgsG5 record = Record(a, *frame);
    const TextStyle copy = *style;
    DynamicAddOptions options;
    options.catchLine = kTextCatch;
    return RunDynamicAddCall(target, options, [&](uint16_t type) {
        return BuildTextAreaG5(Screen(a, type), record, display, copy, fontName, text);
    });
}

int AddPicture(const DynamicTarget& target, const RecordArgs& a, const DynamicFrameG5& frame,
               const DynamicDisplayG5& display, const char* path) {
    // A picture that does not open would send an empty area as a success.
    if (target.address == nullptr || GeometryRefused(a) || !OpensForReading(path)) return -1;
    const DynamicRecordArgsG5 record = Record(a, frame);
    DynamicAddOptions options;
    options.catchLine = kPictureCatch;
    options.speedIndexName = "nBaundIndex";
    options.printPingLines = target.kind == DynamicTransport::Tcp;
    return RunDynamicAddCall(target, options, [&](uint16_t type) {
        return BuildPictureAreaG5(Screen(a, type), record, display, path);
    });
}

const char* Shown(const char* s) { return s != nullptr ? s : "(null)"; }

void PrintInfosHeader(const DynamicAreaInfo* first, bool recordForm) {
    std::printf("===============zmDual_dynamicArea_AddAreaInfos_5G=======================\r\n");
    if (first == nullptr) return;
    if (first->type == 1) {
        std::printf("fontName=%s;\r\nstrAreaTxtContent=%s;\r\n", Shown(first->fontName),
                    Shown(first->strAreaTxtContent));
    } else if (first->type == 2) {
        if (recordForm) {
            std::printf("fontName=%s;\r\nfilePath=%s; \r\n", Shown(first->fontName), Shown(first->filePath));
        } else {
            std::printf("filePath=%s; \r\n", Shown(first->filePath));
        }
    }
}

// Every information and the strings its type needs must be there; a picture must open.
bool InfosRefused(const DynamicAreaInfo* const* infos, uint8_t count) {
    for (uint8_t i = 0; i < count; ++i) {
        const DynamicAreaInfo* info = infos[i];
        if (info == nullptr) return true;
        if (info->type == 1 && (info->fontName == nullptr || info->strAreaTxtContent == nullptr)) return true;
        if (info->type == 2 && !OpensForReading(info->filePath)) return true;
    }
    return false;
}

int AddInfos(const DynamicTarget& target, const RecordArgs& a, const DynamicFrameG5& frame, uint8_t count,
             const DynamicAreaInfo* const* infos) {
    if (count == 0 || infos == nullptr) return -1;
    if (target.address == nullptr || GeometryRefused(a) || InfosRefused(infos, count)) return -1;
    const DynamicRecordArgsG5 record = Record(a, frame);
    DynamicAddOptions options;
    options.catchLine = kInfosCatch;
    options.printPingLines = target.kind == DynamicTransport::Tcp;
    return RunDynamicAddCall(target, options, [&](uint16_t type) {
        return BuildInfosAreaG5(Screen(a, type), record, infos, count);
    });
}

DynamicTarget Tcp(const char* pIP, int nPort) { return DynamicTarget{DynamicTransport::Tcp, pIP, nPort}; }
DynamicTarget Serial(const char* name, int speed) { return DynamicTarget{DynamicTransport::Serial, name, speed}; }

}  // namespace

#define ZMDUAL_RECORD_PARAMS                                                                              \
    int colorMode, uint8_t areaId, uint8_t optionByte, uint16_t optionWord, uint8_t noProgramList,         \
        uint16_t programCount, const uint16_t *programIds, uint8_t optionByte2, uint16_t x, uint16_t y, \
        uint16_t width, uint16_t height
#define ZMDUAL_RECORD_ARGS                                                                                    \
    RecordArgs {                                                                                              \
        colorMode, areaId, optionByte, optionWord, noProgramList, programCount, programIds, optionByte2, x, y, \
            width, height                                                                                     \
    }
#define ZMDUAL_DISPLAY_PARAMS \
    uint8_t effect, uint8_t display2, uint8_t display3, uint16_t displayWord, uint8_t display6
#define ZMDUAL_DISPLAY_ARGS \
    DynamicDisplayG5 { effect, display2, display3, displayWord, display6 }

extern "C" ZMDUAL_API int zmDual_dynamicArea_AddAreaWithTxt_5G(const char* pIP, int nPort, ZMDUAL_RECORD_PARAMS,
                                                               DynamicFrameG5 frame, ZMDUAL_DISPLAY_PARAMS,
                                                               TextStyle style, const char* fontName,
                                                               const char* text) {
    return AddText(Tcp(pIP, nPort), ZMDUAL_RECORD_ARGS, &frame, ZMDUAL_DISPLAY_ARGS, &style, fontName, text);
}

extern "C" ZMDUAL_API int zmDual_dynamicArea_AddAreaWithTxt_Point_5G(const char* pIP, int nPort,
                                                                     ZMDUAL_RECORD_PARAMS,
                                                                     const DynamicFrameG5* frame,
                                                                     ZMDUAL_DISPLAY_PARAMS, const TextStyle* style,
                                                                     const char* fontName, const char* text) {
    return AddText(Tcp(pIP, nPort), ZMDUAL_RECORD_ARGS, frame, ZMDUAL_DISPLAY_ARGS, style, fontName, text);
}

extern "C" ZMDUAL_API int zmDual_dynamicArea_AddAreaWithTxt_5G_Serial(const char* pSerialName, int nSpeedIndex,
                                                                      ZMDUAL_RECORD_PARAMS, DynamicFrameG5 frame,
                                                                      ZMDUAL_DISPLAY_PARAMS, TextStyle style,
                                                                      const char* fontName, const char* text) {
    return AddText(Serial(pSerialName, nSpeedIndex), ZMDUAL_RECORD_ARGS, &frame, ZMDUAL_DISPLAY_ARGS, &style,
                   fontName, text);
}

extern "C" ZMDUAL_API int zmDual_dynamicArea_AddAreaWithTxt_Point_5G_Serial(
    const char* pSerialName, int nSpeedIndex, ZMDUAL_RECORD_PARAMS, const DynamicFrameG5* frame,
    ZMDUAL_DISPLAY_PARAMS, const TextStyle* style, const char* fontName, const char* text) {
    return AddText(Serial(pSerialName, nSpeedIndex), ZMDUAL_RECORD_ARGS, frame, ZMDUAL_DISPLAY_ARGS, style,
                   fontName, text);
}

extern "C" ZMDUAL_API int zmDual_dynamicArea_AddAreaWithPic_5G(const char* pIP, int nPort, ZMDUAL_RECORD_PARAMS,
                                                               DynamicFrameG5 frame, ZMDUAL_DISPLAY_PARAMS,
                                                               const char* picturePath) {
    return AddPicture(Tcp(pIP, nPort), ZMDUAL_RECORD_ARGS, frame, ZMDUAL_DISPLAY_ARGS, picturePath);
}

extern "C" ZMDUAL_API int zmDual_dynamicArea_AddAreaWithPic_5G_Serial(const char* pSerialName, int nSpeedIndex,
                                                                      ZMDUAL_RECORD_PARAMS, DynamicFrameG5 frame,
                                                                      ZMDUAL_DISPLAY_PARAMS,
                                                                      const char* picturePath) {
    return AddPicture(Serial(pSerialName, nSpeedIndex), ZMDUAL_RECORD_ARGS, frame, ZMDUAL_DISPLAY_ARGS,
                      picturePath);
}

extern "C" ZMDUAL_API int zmDual_dynamicArea_AddAreaInfos_5G(const char* pIP, int nPort, ZMDUAL_RECORD_PARAMS,
                                                             DynamicFrameG5 frame, uint8_t count,
                                                             DynamicAreaInfo* const* infos) {
    PrintInfosHeader(count != 0 && infos != nullptr ? infos[0] : nullptr, false);
    return AddInfos(Tcp(pIP, nPort), ZMDUAL_RECORD_ARGS, frame, count, infos);
}

extern "C" ZMDUAL_API int zmDual_dynamicArea_AddAreaInfos_5G_Point(const char* pIP, int nPort,
                                                                   ZMDUAL_RECORD_PARAMS, DynamicFrameG5 frame,
                                                                   uint8_t count, const DynamicAreaInfo* infos) {
    PrintInfosHeader(count != 0 ? infos : nullptr, true);
    if (infos == nullptr) return -1;
    std::vector<const DynamicAreaInfo*> pointers;
    for (uint8_t i = 0; i < count; ++i) pointers.push_back(infos + i);
    return AddInfos(Tcp(pIP, nPort), ZMDUAL_RECORD_ARGS, frame, count, pointers.data());
}

extern "C" ZMDUAL_API int zmDual_dynamicArea_AddAreaInfos_5G_Serial(const char* pSerialName, int nSpeedIndex,
                                                                    ZMDUAL_RECORD_PARAMS, DynamicFrameG5 frame,
                                                                    uint8_t count, DynamicAreaInfo* const* infos) {
    return AddInfos(Serial(pSerialName, nSpeedIndex), ZMDUAL_RECORD_ARGS, frame, count, infos);
}

extern "C" ZMDUAL_API int zmDual_dynamicArea_SetDualPixel(int value) {
    g_dualPixel.store(value, std::memory_order_relaxed);
    return 0;
}
