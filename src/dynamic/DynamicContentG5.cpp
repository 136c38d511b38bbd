/*
 * Renders generation-5 dynamic areas and wraps the pages into a record. Each builder sets the
 * screen, places a PicturesArea, adds text or a picture, generates the pages and passes them with
 * the last page's width to DynamicAreaG5. The screen settings are shared state, so setting them
 * and rendering happen under one hold of g_sdkLock.
 */
#include "dynamic/DynamicContentG5.h"

#include <mutex>
#include <string>
#include <vector>

#include "areas/PicturesArea.h"
#include "core/SdkGlobals.h"
#include "dynamic/DynamicAddCall.h"

namespace {

constexpr uint8_t kDynamicKind = 16;

// Fills the raw header: kind in byte 0, then four 16-bit values, low byte first. A width of 64 and
// a height of 32 give 40 00 20 00 in bytes 5-8.
void PlaceArea(PicturesArea& area, const DynamicRecordArgsG5& args) {
    uint8_t header[KWarea::kRawHeaderSize] = {kDynamicKind};
    writeLe16(header + 1, args.x);
    writeLe16(header + 3, args.y);
    writeLe16(header + 5, args.width);
    writeLe16(header + 7, args.height);
    area.setAreaHeader(header);
}

void AddText(PicturesArea& area, const TextStyle& style, const char* fontName, const char* text,
             const PageParamsG5& params) {
    // A font file path and a font name go to different calls, so the string itself decides how the
    // font is loaded.
    if (IsFontFilePath(fontName)) {
        area.AddTxtFontPath(text, fontName, style, params);
    } else {
        area.AddTxt(text, fontName, style, params);
    }
}

void SetScreen(const DynamicScreenG5& screen) {
    zmDual_program_setScreenParams_G56(screen.colorMode, screen.controllerType, screen.dualPixel);
}

}  // namespace

ByteBlock BuildTextAreaG5(const DynamicScreenG5& screen, const DynamicRecordArgsG5& args,
                          const DynamicDisplayG5& display, const TextStyle& style, const char* fontName,
                          const char* text) {
    std::lock_guard<std::recursive_mutex> lock(g_sdkLock);
    SetScreen(screen);
    PicturesArea area;
    PlaceArea(area, args);
    AddText(area, style, fontName, text, display.params(args.width));
    area.GeneratePageData();
    DynamicAreaG5 record;
    ByteBlock out;
    record.Build(out, args, display, area.pageList(), area.lastPageWidth());
    return out;
}

ByteBlock BuildPictureAreaG5(const DynamicScreenG5& screen, const DynamicRecordArgsG5& args,
                             const DynamicDisplayG5& display, const char* picturePath) {
    std::lock_guard<std::recursive_mutex> lock(g_sdkLock);
    SetScreen(screen);
    PicturesArea area;
    PlaceArea(area, args);
    area.AddPic(0, picturePath, display.params(args.width));
    area.GeneratePageData();
    DynamicAreaG5 record;
    ByteBlock out;
    record.Build(out, args, display, area.pageList(), area.lastPageWidth());
    return out;
}

// infos must hold count non-null pointers. Each item is rendered on its own with its own display
// settings, but all share the rectangle in args.
ByteBlock BuildInfosAreaG5(const DynamicScreenG5& screen, const DynamicRecordArgsG5& args,
                           const DynamicAreaInfo* const* infos, uint8_t count) {
    std::vector<DynamicInfoPages> pages;
    pages.reserve(count);
    for (uint8_t i = 0; i < count; ++i) {
        const DynamicAreaInfo& info = *infos[i];
        const DynamicDisplayG5 display = DynamicDisplayG5::of(info);
        // The lock is released after each item, and another thread may then change the screen, so
        // SetScreen has to run again in every round.
        std::lock_guard<std::recursive_mutex> lock(g_sdkLock);
        SetScreen(screen);
        PicturesArea area;
        PlaceArea(area, args);
        // An item of another type adds no content but still gets its entry in pages, which keeps
        // pages[i] matched to infos[i].
        if (info.type == 2) {
            area.AddPic(i, info.filePath, display.params(args.width));
        } else if (info.type == 1) {
            AddText(area, info.style, info.fontName, info.strAreaTxtContent, display.params(args.width));
        }
        area.GeneratePageData();
        pages.push_back(DynamicInfoPages{area.pageList(), area.lastPageWidth()});
    }
    DynamicAreaG5 record;
    ByteBlock out;
    // Runs without the lock, since it works on the pages already collected.
    record.BuildInfos(out, args, infos, pages);
    return out;
}
