// Program-level exports of generation 5: header, areas, program frame, play
// periods, the program file and the object's end.
#include <cstdlib>
#include <cstring>

#include "program/ProgramExport.h"
#include "zm_sdk_dual_server.h"

using program_export::run;
using program_export::runWithoutGetter;

namespace {

// Null is rejected before the getter runs, so a bad call neither waits for ownership nor creates a
// program object. Adding and changing share this path and differ only in the name printed on
// failure.
int setHeader(const char* name, const ProgramHeaderG5* header) {
    if (header == nullptr) return -1;
    return run(name, ProgramClass::G5, [&](ProgramObj& p) {
        return p.SetProgramHeader(reinterpret_cast<const uint8_t*>(header));
    });
}

// Both frame exports end in ChangeFrame. The cast to an array reference checks nothing at run
// time, so frame7 must point to kFrameParamsSize readable bytes.
int setFrame(const char* name, const uint8_t* frame7, const char* pngPath) {
    if (frame7 == nullptr || pngPath == nullptr) return -1;
    const auto& block = *reinterpret_cast<const uint8_t(*)[ProgramObj::kFrameParamsSize]>(frame7);
    return run(name, ProgramClass::G5,
               [&](ProgramObj& p) { return p.ChangeFrame(block, pngPath); });
}

}  // namespace

extern "C" {

// Skips the getter, so a thread that does not own the object can delete it without waiting for
// ownership. With no object present the delete acts on null and the result is still 0.
ZMDUAL_API int zmDual_program_deleteProgram(void) {
    return runWithoutGetter("zmDual_program_deleteProgram", [](ProgramAccess& p) {
        p.destroy();
        return 0;
    });
}

ZMDUAL_API int zmDual_program_deleteProgram_G6(void) { return zmDual_program_deleteProgram(); }

ZMDUAL_API int zmDual_program_addProgram(const ProgramHeaderG5* header) {
    return setHeader("zmDual_program_addProgram", header);
}

ZMDUAL_API int zmDual_program_changeProgramParams(const ProgramHeaderG5* header) {
    return setHeader("zmDual_program_changeProgramParams", header);
}

// The id is cut to 16 bits, so 65537 addresses area 1.
ZMDUAL_API int zmDual_program_AddArea(int areaId, const AreaHeader* header) {
    if (header == nullptr) return -1;
    return run("zmDual_program_AddArea", ProgramClass::G5, [&](ProgramObj& p) {
        return p.AddArea(static_cast<uint16_t>(areaId), reinterpret_cast<const uint8_t*>(header));
    });
}

ZMDUAL_API int zmDual_program_deleteArea(int areaId) {
    return run("zmDual_program_deleteArea", ProgramClass::G5, [&](ProgramObj& p) {
        p.DeleteArea(static_cast<uint16_t>(areaId));
        return 0;
    });
}

ZMDUAL_API int zmDual_program_MoveArea(int areaId, int x, int y, int width, int height) {
    return run("zmDual_program_MoveArea", ProgramClass::G5, [&](ProgramObj& p) {
        return p.MoveArea(static_cast<uint16_t>(areaId), x, y, width, height);
    });
}

ZMDUAL_API int zmDual_program_addFrame(const uint8_t* frame7, const char* pngPath) {
    return setFrame("zmDual_program_addFrame", frame7, pngPath);
}

ZMDUAL_API int zmDual_program_changeFrame(const uint8_t* frame7, const char* pngPath) {
    return setFrame("zmDual_program_changeFrame", frame7, pngPath);
}

// Uses the getter, so a call made when no program exists creates one first.
ZMDUAL_API int zmDual_program_removeFrame(void) {
    return run("zmDual_program_removeFrame", ProgramClass::G5, [](ProgramObj& p) {
        p.RemoveFrame();
        return 0;
    });
}

ZMDUAL_API int zmDual_program_addPlayPeriodGrp(const PlayPeriodGroup* group) {
    if (group == nullptr) return -1;
    return run("zmDual_program_addPlayPeriodGrp", ProgramClass::G5, [&](ProgramObj& p) {
        return p.AddPlayPeriodGrp(reinterpret_cast<const uint8_t*>(group));
    });
}

ZMDUAL_API int zmDual_program_IntegrateProgramFile(ProgramFileInfoG5* out) {
    if (out == nullptr) return -1;
    // Cleared before the build so that a failed call leaves a null data pointer and zero length,
    // not leftovers from an earlier file.
    std::memset(out, 0, sizeof *out);
    return run("zmDual_program_IntegrateProgramFile", ProgramClass::G5, [&](ProgramObj& p) {
        if (p.IntegrateProgramFile() != 0) return -1;
        const std::vector<uint8_t>& file = p.m_programFile;
        // The caller owns this copy, which stays valid when the program is rebuilt or destroyed,
        // until zmDual_program_freeBuffer releases it.
        auto* copy = static_cast<uint8_t*>(std::malloc(file.size()));
        if (copy == nullptr) return -1;
        std::memcpy(copy, file.data(), file.size());
        // Fields are filled only after the last step that can return -1, so out is never half set
        // by those returns.
        std::memcpy(out->name, p.m_fileName.data(), 4);
        out->type = p.m_fileType;
        out->length = static_cast<uint32_t>(file.size());
        out->data = copy;
        out->crc = p.m_programCrc;
        return 0;
    });
}

// Needs the program lock but not ownership, so it waits only while another thread holds a guard.
// Resetting the pointer makes a second call on the same struct harmless, because free accepts
// null.
ZMDUAL_API int zmDual_program_freeBuffer(ProgramFileInfoG5* info) {
    if (info == nullptr) return -1;
    return runWithoutGetter("zmDual_program_freeBuffer", [&](ProgramAccess&) {
        std::free(info->data);
        info->data = nullptr;
        return 0;
    });
}

}  // extern "C"
