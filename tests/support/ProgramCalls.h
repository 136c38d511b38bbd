#pragma once
// Building programs through the public exports in tests: records filled in
// one call, and the file of the current program as bytes.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "zm_sdk_dual_server.h"

inline ProgramHeaderG5 programHeader(uint32_t number) {
    ProgramHeaderG5 h;
    std::memset(&h, 0, sizeof h);
    h.programNumber = number;
    return h;
}

inline AreaHeader areaAt(int x, int y, int w, int h, uint8_t kind = 0) {
    AreaHeader a;
    a.kind = kind;
    a.x = static_cast<uint16_t>(x);
    a.y = static_cast<uint16_t>(y);
    a.width = static_cast<uint16_t>(w);
    a.height = static_cast<uint16_t>(h);
    return a;
}

// Display bytes of the hand-worked picture page: effect 1, page width 8.
inline const uint8_t kPictureDisplay[9] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x08, 0x00};

inline TextParamsG5 textParams(uint8_t effect, int32_t arrMode, uint16_t points,
                               uint32_t colour = 1) {
    TextParamsG5 p;
    std::memset(&p, 0, sizeof p);
    p.display[1] = effect;
    p.style.arrMode = arrMode;
    p.style.fontSize = points;
    p.style.color = colour;
    p.style.alignH = 1;
    p.style.alignV = 1;
    return p;
}

// The file of the current program (empty when the export fails).
inline std::vector<uint8_t> integrate(int* rc = nullptr, ProgramFileInfoG5* infoOut = nullptr) {
    ProgramFileInfoG5 info;
    std::memset(&info, 0xCC, sizeof info);
    const int r = zmDual_program_IntegrateProgramFile(&info);
    if (rc) *rc = r;
    std::vector<uint8_t> bytes;
    if (r == 0 && info.data != nullptr) bytes.assign(info.data, info.data + info.length);
    if (infoOut) std::memcpy(infoOut, &info, sizeof info);
    if (r == 0) zmDual_program_freeBuffer(&info);
    return bytes;
}
