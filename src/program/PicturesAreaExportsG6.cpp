// Generation-6 exports that fill text and picture areas and background areas:
// text, pictures, colour, sound and the area frame.
#include <cstdio>
#include <cstring>
#include <string>

#include "areas/BackGround.h"
#include "areas/PicturesArea_g6.h"
#include "platform/FileCheck.h"
#include "program/ProgramExportG6.h"

using program_export::areaOf;
using program_export::areaOrMessage;
using program_export::displayBlockOf;
using program_export::run;

namespace {

enum class FontBy { Family, Path, Kept };

int setText(const char* name, int areaId, const char* text, const char* font,
            const TextParamsG6* params, FontBy by) {
    if (text == nullptr || params == nullptr || (by != FontBy::Kept && font == nullptr)) {
        return -1;
    }
    return run(name, ProgramClass::G6, [&](ProgramObj& p) {
        PicturesArea_g6* area = areaOrMessage<PicturesArea_g6>(p, areaId, name);
        if (area == nullptr) return -1;
        const PageParamsG6 block = displayBlockOf(params->display);
        const TextStyle style = params->style;
        switch (by) {
        case FontBy::Family: area->AddTxt(text, font, style, block); break;
        case FontBy::Path: area->AddTxtFontPath(text, font, style, block); break;
        case FontBy::Kept: area->ChangeTxt(text, style, block); break;
        }
        return 0;
    });
}

int setSound(const char* name, int areaId, const uint8_t* settings16, const char* text) {
    if (settings16 == nullptr || text == nullptr) return -1;
    return run(name, ProgramClass::G6, [&](ProgramObj& p) {
        PicturesArea_g6* area = areaOrMessage<PicturesArea_g6>(p, areaId, name);
        if (area == nullptr) return -1;
        if (text[0] == '\0') {
            std::printf("Error:soundData is empty.\n");
            area->ClearSound();
            return -1;
        }
        area->SetSound(settings16, text);
        return 0;
    });
}

}  // namespace

extern "C" {

ZMDUAL_API int zmDual_program_picturesAreaAddTxt_G6(int areaId, const char* text,
                                                    const char* fontFamily,
                                                    const TextParamsG6* params) {
    return setText("zmDual_program_picturesAreaAddTxt_G6", areaId, text, fontFamily, params,
                   FontBy::Family);
}

ZMDUAL_API int zmDual_program_fontPath_picturesAreaAddTxt_G6(int areaId, const char* text,
                                                             const char* fontPath,
                                                             const TextParamsG6* params) {
    return setText("zmDual_program_fontPath_picturesAreaAddTxt_G6", areaId, text, fontPath,
                   params, FontBy::Path);
}

ZMDUAL_API int zmDual_program_picturesAreaChangeTxt_G6(int areaId, const char* text,
                                                       const TextParamsG6* params) {
    return setText("zmDual_program_picturesAreaChangeTxt_G6", areaId, text, nullptr, params,
                   FontBy::Kept);
}

ZMDUAL_API int zmDual_program_fontPath_picturesAreaChangeTxt_G6(int areaId, const char* text,
                                                                const TextParamsG6* params) {
    return setText("zmDual_program_fontPath_picturesAreaChangeTxt_G6", areaId, text, nullptr,
                   params, FontBy::Kept);
}

ZMDUAL_API int zmDual_program_pictureAreaAddPic_G6(int areaId, int pageIndex,
                                                   const DisplayParamsG6* display,
                                                   const char* pngPath) {
    static const char name[] = "zmDual_program_pictureAreaAddPic_G6";
    if (display == nullptr || pngPath == nullptr) return -1;
    return run(name, ProgramClass::G6, [&](ProgramObj& p) {
        if (!fileOpensForReading(pngPath)) {
            std::printf("Error:The picture file :%s does not exist.ID:", pngPath);
            return -1;
        }
        PicturesArea_g6* area = areaOrMessage<PicturesArea_g6>(p, areaId, name);
        if (area == nullptr) return -1;
        area->AddPic(static_cast<uint16_t>(pageIndex), pngPath, displayBlockOf(*display));
        return 0;
    });
}

ZMDUAL_API int zmDual_program_pictureAreaChangePic_G6(int areaId, int pageIndex,
                                                      const DisplayParamsG6* display,
                                                      const char* pngPath) {
    static const char name[] = "zmDual_program_pictureAreaChangePic_G6";
    if (display == nullptr || pngPath == nullptr) return -1;
    return run(name, ProgramClass::G6, [&](ProgramObj& p) {
        PicturesArea_g6* area = areaOrMessage<PicturesArea_g6>(p, areaId, name);
        if (area == nullptr) return -1;
        return area->ChangePic(static_cast<uint16_t>(pageIndex), pngPath, displayBlockOf(*display));
    });
}

ZMDUAL_API int zmDual_program_picturesAreaAddFrame_G6(int areaId, const uint8_t* frame6,
                                                      const char* pngPath) {
    if (frame6 == nullptr || pngPath == nullptr) return -1;
    return run("zmDual_program_picturesAreaAddFrame_G6", ProgramClass::G6, [&](ProgramObj& p) {
        PicturesArea_g6* area = areaOf<PicturesArea_g6>(p, areaId);
        if (area == nullptr) return -1;
        uint8_t frame7[7] = {1};
        std::memcpy(frame7 + 1, frame6, 6);
        return area->AddFrameG6(frame7, pngPath);
    });
}

ZMDUAL_API int zmDual_program_backGroundPic_G6(int areaId, int pageIndex,
                                               const DisplayParamsG6* display,
                                               const char* pngPath) {
    static const char name[] = "zmDual_program_backGroundPic_G6";
    if (display == nullptr || pngPath == nullptr) return -1;
    return run(name, ProgramClass::G6, [&](ProgramObj& p) {
        BackGround* area = areaOrMessage<BackGround>(p, areaId, name);
        if (area == nullptr) return -1;
        area->AddPic(static_cast<uint16_t>(pageIndex), pngPath, displayBlockOf(*display));
        return 0;
    });
}

ZMDUAL_API int zmDual_program_backGroundColor_G6(int areaId, const DisplayParamsG6* display,
                                                 uint32_t colour) {
    static const char name[] = "zmDual_program_backGroundColor_G6";
    if (display == nullptr) return -1;
    return run(name, ProgramClass::G6, [&](ProgramObj& p) {
        BackGround* area = areaOrMessage<BackGround>(p, areaId, name);
        if (area == nullptr) return -1;
        // The colour page carries these display bytes.
        area->setDisplayBlock(displayBlockOf(*display));
        area->SetColor(colour);
        return 0;
    });
}

ZMDUAL_API int zmDual_program_pictureAreaEnableSound_G6(int areaId, const uint8_t* settings16,
                                                        const char* text) {
    return setSound("zmDual_program_pictureAreaEnableSound_G6", areaId, settings16, text);
}

ZMDUAL_API int zmDual_program_pictureAreaChangeSoundSettings_G6(int areaId,
                                                                const uint8_t* settings16,
                                                                const char* text) {
    return setSound("zmDual_program_pictureAreaChangeSoundSettings_G6", areaId, settings16, text);
}

ZMDUAL_API int zmDual_program_pictureAreaDisableSound_G6(int areaId) {
    static const char name[] = "zmDual_program_pictureAreaDisableSound_G6";
    return run(name, ProgramClass::G6, [&](ProgramObj& p) {
        PicturesArea_g6* area = areaOrMessage<PicturesArea_g6>(p, areaId, name);
        if (area == nullptr) return -1;
        area->ClearSound();
        return 0;
    });
}

}  // extern "C"
