// Exports that fill a text and picture area of the program: text, pictures,
// the area frame and the page preview.
#include <cstdio>
#include <cstring>
#include <string>

#include "areas/PicturesArea.h"
#include "platform/FileCheck.h"
#include "program/ProgramExport.h"
#include "zm_sdk_dual_server.h"

using program_export::areaOf;
using program_export::run;

namespace {

enum class FontBy { Family, Path, Kept };

int setText(const char* name, int areaId, const char* text, const char* font,
            const TextParamsG5* params, FontBy by) {
    if (text == nullptr || params == nullptr || (by != FontBy::Kept && font == nullptr)) {
        return -1;
    }
    return run(name, ProgramClass::G5, [&](ProgramObj& p) {
        PicturesArea* area = areaOf<PicturesArea>(p, areaId);
        if (area == nullptr) return -1;
        const PageParamsG5 page = PageParamsG5::fromDisplayBytes(params->display);
        const TextStyle style = params->style;
        switch (by) {
        case FontBy::Family: area->AddTxt(text, font, style, page); break;
        case FontBy::Path: area->AddTxtFontPath(text, font, style, page); break;
        case FontBy::Kept: area->ChangeTxt(text, style, page); break;
        }
        return 0;
    });
}

}  // namespace

extern "C" {

ZMDUAL_API int zmDual_program_picturesAreaAddTxt(int areaId, const char* text,
                                                 const char* fontFamily,
                                                 const TextParamsG5* params) {
    return setText("zmDual_program_picturesAreaAddTxt", areaId, text, fontFamily, params,
                   FontBy::Family);
}

ZMDUAL_API int zmDual_program_fontPath_picturesAreaAddTxt(int areaId, const char* text,
                                                          const char* fontPath,
                                                          const TextParamsG5* params) {
    return setText("zmDual_program_fontPath_picturesAreaAddTxt", areaId, text, fontPath, params,
                   FontBy::Path);
}

ZMDUAL_API int zmDual_program_picturesAreaChangeTxt(int areaId, const char* text,
                                                    const TextParamsG5* params) {
    return setText("zmDual_program_picturesAreaChangeTxt", areaId, text, nullptr, params,
                   FontBy::Kept);
}

ZMDUAL_API int zmDual_program_fontPath_picturesAreaChangeTxt(int areaId, const char* text,
                                                             const TextParamsG5* params) {
    return setText("zmDual_program_fontPath_picturesAreaChangeTxt", areaId, text, nullptr,
                   params, FontBy::Kept);
}

ZMDUAL_API int zmDual_program_pictureAreaAddPic(int areaId, int pageIndex,
                                                const uint8_t* display9, const char* pngPath) {
    if (display9 == nullptr || pngPath == nullptr) return -1;
    return run("zmDual_program_pictureAreaAddPic", ProgramClass::G5, [&](ProgramObj& p) {
        // The file first, then the area, as in the generation-6 twin.
        if (!fileOpensForReading(pngPath)) {
            std::printf("Error:The picture file :%s does not exist.ID:", pngPath);
            return -1;
        }
        PicturesArea* area = areaOf<PicturesArea>(p, areaId);
        if (area == nullptr) return -1;
        area->AddPic(static_cast<uint16_t>(pageIndex), pngPath,
                     PageParamsG5::fromDisplayBytes(display9));
        return 0;
    });
}

ZMDUAL_API int zmDual_program_picturesAreaAddFrame(int areaId, const uint8_t* frame7,
                                                   const char* pngPath) {
    if (frame7 == nullptr || pngPath == nullptr) return -1;
    return run("zmDual_program_picturesAreaAddFrame", ProgramClass::G5, [&](ProgramObj& p) {
        PicturesArea* area = areaOf<PicturesArea>(p, areaId);
        if (area == nullptr) return -1;
        return area->AddFrame(frame7, pngPath);
    });
}

ZMDUAL_API int zmDual_program_pictureAreaRemoveFrame(int areaId) {
    return run("zmDual_program_pictureAreaRemoveFrame", ProgramClass::G5, [&](ProgramObj& p) {
        PicturesArea* area = areaOf<PicturesArea>(p, areaId);
        if (area == nullptr) return -1;
        area->RemoveFrame();
        return 0;
    });
}

ZMDUAL_API int zmDual_program_pictureAreaGetOnePage(int areaId, int pageNum, OnePageImage* out) {
    if (out == nullptr) return -1;
    std::memset(out, 0, sizeof *out);
    const int rc = run("zmDual_program_pictureAreaGetOnePage", ProgramClass::G5, [&](ProgramObj& p) {
        PicturesArea* area = areaOf<PicturesArea>(p, areaId);
        if (area == nullptr) return -1;
        return area->GetOnePage(pageNum, out);
    });
    if (rc != 0) {
        std::memset(out, 0, sizeof *out);  // never an older preview
    }
    return rc;
}

}  // extern "C"
