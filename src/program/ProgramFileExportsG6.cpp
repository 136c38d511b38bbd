// Generation-6 exports that write both program files, free them, and set the
// pages of picture and gradient backgrounds.
#include <cstdlib>
#include <cstring>
#include <string>

#include "areas/ZmProtocolG6_BackGroundGradient.h"
#include "program/ProgramExportG6.h"

using program_export::areaOf;
using program_export::generation6;
using program_export::run;

namespace {

uint8_t* heapCopy(const std::vector<uint8_t>& bytes) {
    auto* copy = static_cast<uint8_t*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
    if (copy != nullptr && !bytes.empty()) std::memcpy(copy, bytes.data(), bytes.size());
    return copy;
}

}  // namespace

extern "C" {

ZMDUAL_API int zmDual_program_IntegrateProgramFile_G6(ProgramFileInfoG6* out) {
    if (out == nullptr) return -1;
    std::memset(out, 0, sizeof *out);
    const int rc = run("zmDual_program_IntegrateProgramFile_G6", ProgramClass::G6, [&](ProgramObj& p) {
        ProgramObj_g6* g6 = generation6(p);
        if (g6 == nullptr || g6->IntegrateProgramFile() != 0) return -1;
        uint8_t* program = heapCopy(g6->m_programFile);
        uint8_t* data = heapCopy(g6->m_dataFile);
        if (program == nullptr || data == nullptr) {
            std::free(program);
            std::free(data);
            return -1;
        }
        std::memcpy(out->programName, g6->m_fileName.data(), 4);
        out->programType = g6->m_fileType;
        out->programLength = static_cast<uint32_t>(g6->m_programFile.size());
        out->programData = program;
        std::memcpy(out->dataName, g6->m_dataFileName.data(), 4);
        out->dataType = g6->m_dataFileType;
        out->dataLength = static_cast<uint32_t>(g6->m_dataFile.size());
        out->dataData = data;
        return 0;
    });
    if (rc != 0) std::memset(out, 0, sizeof *out);
    return rc;
}

// No getter and no lock: a free never waits for the program's owner.
ZMDUAL_API int zmDual_program_freeBuffer_G6(ProgramFileInfoG6* info) {
    if (info == nullptr) return -1;
    std::free(info->dataData);
    info->dataData = nullptr;
    std::free(info->programData);
    info->programData = nullptr;
    return 0;
}

ZMDUAL_API int zmDual_progrm_SetBGAttribs_G6(int areaId, const char* pngPath, int pathLength,
                                             int a, int b, int c) {
    if (pngPath == nullptr || pathLength < 0) return -1;
    // Reads at most one byte past the length the caller gives.
    if (strnlen(pngPath, static_cast<size_t>(pathLength) + 1) != static_cast<size_t>(pathLength)) {
        return -1;
    }
    const std::string path(pngPath, static_cast<size_t>(pathLength));
    return run("zmDual_progrm_SetBGAttribs_G6", ProgramClass::G6, [&](ProgramObj& p) {
        auto* area = areaOf<ZmProtocolG6_BackGroundGradient>(p, areaId);
        if (area == nullptr || area->SetBGAttribs(path) != 0) return -1;
        area->SetPageAttribs(static_cast<uint8_t>(a), static_cast<uint8_t>(b),
                             static_cast<uint16_t>(c));
        return 0;
    });
}

// Kept as an entry point; there is nothing for it to do.
ZMDUAL_API int zmDual_progrm_AddBGAttribs_G6(void) { return 0; }

}  // extern "C"
