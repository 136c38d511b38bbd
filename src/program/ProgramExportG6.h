#pragma once
// Pieces the generation-6 program exports share.
#include <cstdio>
#include <cstring>

#include "areas/PageRecordsG6.h"
#include "program/ProgramExport.h"
#include "program/ProgramObj_g6.h"
#include "zm_sdk_dual_server.h"

namespace program_export {

// The missing-area line, made from the export's own name.
inline void printMissingArea(const char* exportName) {
    const char* prefix = "zmDual_program_";
    const size_t n = std::strlen(prefix);
    const char* shortName = std::strncmp(exportName, prefix, n) == 0 ? exportName + n : exportName;
    std::printf("Error:program_%s==>Can not find the area.please check areaID.\n", shortName);
}

// The area with the id when it is of class Area (or derived); else the
// export's missing-area line and null.
template <class Area>
Area* areaOrMessage(ProgramObj& program, int areaId, const char* exportName) {
    Area* area = areaOf<Area>(program, areaId);
    if (area == nullptr) printMissingArea(exportName);
    return area;
}

// The generation-6 object, or the refusal line and null for one the
// generation-5 exports made.
inline ProgramObj_g6* generation6(ProgramObj& program) {
    auto* g6 = dynamic_cast<ProgramObj_g6*>(&program);
    if (g6 == nullptr) {
        std::printf("Error:the program was made by generation-5 exports; delete it first.\n");
    }
    return g6;
}

// {display bytes 0-8, 0, the generation-6 display byte, 7 zeros}.
inline PageParamsG6 displayBlockOf(const DisplayParamsG6& display) {
    uint8_t block[18] = {};
    std::memcpy(block, display.display, 9);
    block[10] = display.displayG6;
    return PageParamsG6::fromBytes(block);
}

}  // namespace program_export
