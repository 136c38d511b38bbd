#pragma once
// The content steps of the generation-5 add calls: render a text, a picture or
// a list of area informations with a PicturesArea under g_sdkLock and build the
// DynamicAreaG5 payload.
#include <cstdint>

#include "dynamic/DynamicAreaG5.h"
#include "link/ByteBlock.h"
#include "zm_sdk_dual_server.h"

struct DynamicScreenG5 {
    int colorMode = 2;
    uint16_t controllerType = 0;
    int dualPixel = 1;  // g_dualPixel, read once per call
};

// Lock, screen settings, render, Build, unlock. Throws what rendering throws.
ByteBlock BuildTextAreaG5(const DynamicScreenG5& screen, const DynamicRecordArgsG5& args,
                          const DynamicDisplayG5& display, const TextStyle& style, const char* fontName,
                          const char* text);
ByteBlock BuildPictureAreaG5(const DynamicScreenG5& screen, const DynamicRecordArgsG5& args,
                             const DynamicDisplayG5& display, const char* picturePath);
// One lock per information around its rendering; the record is built outside it.
// infos holds count pointers, checked by the export.
ByteBlock BuildInfosAreaG5(const DynamicScreenG5& screen, const DynamicRecordArgsG5& args,
                           const DynamicAreaInfo* const* infos, uint8_t count);
