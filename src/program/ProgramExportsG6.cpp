// Generation-6 program exports that work on the program itself: header,
// areas, periods and the program frame.
#include <cstring>

#include "program/ProgramExportG6.h"

using program_export::generation6;
using program_export::run;

namespace {

// The requested class counts only when an object is created, so the getter can return one made by
// the generation-5 exports. generation6 then prints its refusal and the header is left unchanged.
int setHeader(const char* name, const ProgramHeaderG6* header) {
    if (header == nullptr) return -1;
    return run(name, ProgramClass::G6, [&](ProgramObj& p) {
        ProgramObj_g6* g6 = generation6(p);
        if (g6 == nullptr) return -1;
        return g6->SetProgramHeaderG6(reinterpret_cast<const uint8_t*>(header));
    });
}

// {1, the six frame bytes, seven zeros}.
void frameBlock(const uint8_t* frame6, uint8_t block[ProgramObj_g6::kFrameParamsG6Size]) {
    std::memset(block, 0, ProgramObj_g6::kFrameParamsG6Size);
    // IntegrateProgramFile uses m_frameParamsG6 only when its first byte is non-zero and otherwise
    // falls back to the generation-5 frame bytes, so a stored block needs this marker.
    block[0] = 1;
    std::memcpy(block + 1, frame6, 6);
}

}  // namespace

extern "C" {

ZMDUAL_API int zmDual_program_addProgram_G6(const ProgramHeaderG6* header) {
    return setHeader("zmDual_program_addProgram_G6", header);
}

ZMDUAL_API int zmDual_program_changeProgramParams_G6(const ProgramHeaderG6* header) {
    return setHeader("zmDual_program_changeProgramParams_G6", header);
}

// The header goes on as raw bytes and the extra part separately; the object is passed as its base
// class, without the generation6 check made for headers and frames.
ZMDUAL_API int zmDual_program_addArea_G6(int areaId, const AreaParamsG6* params) {
    if (params == nullptr) return -1;
    return run("zmDual_program_addArea_G6", ProgramClass::G6, [&](ProgramObj& p) {
        return addAreaG6(p, static_cast<uint16_t>(areaId),
                         reinterpret_cast<const uint8_t*>(&params->header), params->extra);
    });
}

// DeleteArea is called through the base class, so this also works on an object the generation-5
// exports made.
ZMDUAL_API int zmDual_program_deleteArea_G6(int areaId) {
    return run("zmDual_program_deleteArea_G6", ProgramClass::G6, [&](ProgramObj& p) {
        p.DeleteArea(static_cast<uint16_t>(areaId));
        return 0;
    });
}

ZMDUAL_API int zmDual_program_MoveArea_G6(int areaId, int x, int y, int width, int height) {
    return run("zmDual_program_MoveArea_G6", ProgramClass::G6, [&](ProgramObj& p) {
        return p.MoveArea(static_cast<uint16_t>(areaId), x, y, width, height);
    });
}

ZMDUAL_API int zmDual_program_addPlayPeriodGrp_G6(const PlayPeriodGroup* group) {
    if (group == nullptr) return -1;
    return run("zmDual_program_addPlayPeriodGrp_G6", ProgramClass::G6, [&](ProgramObj& p) {
        return p.AddPlayPeriodGrp(reinterpret_cast<const uint8_t*>(group));
    });
}

ZMDUAL_API int zmDual_program_addFrame_G6(const uint8_t* frame6, const char* pngPath) {
    if (frame6 == nullptr || pngPath == nullptr) return -1;
    return run("zmDual_program_addFrame_G6", ProgramClass::G6, [&](ProgramObj& p) {
        ProgramObj_g6* g6 = generation6(p);
        // The null test must come first, as framePresent is called on the cast result. An existing
        // frame is refused with -1 and no message, whereas the generation-5 add goes straight to
        // ChangeFrame.
        if (g6 == nullptr || g6->framePresent()) return -1;
        uint8_t block[ProgramObj_g6::kFrameParamsG6Size];
        frameBlock(frame6, block);
        return g6->AddFrame(block, pngPath);
    });
}

// Has no framePresent test, so the block reaches ChangeFrame whether or not a frame was added
// before.
ZMDUAL_API int zmDual_program_changeFrame_G6(const uint8_t* frame6, const char* pngPath) {
    if (frame6 == nullptr || pngPath == nullptr) return -1;
    return run("zmDual_program_changeFrame_G6", ProgramClass::G6, [&](ProgramObj& p) {
        ProgramObj_g6* g6 = generation6(p);
        if (g6 == nullptr) return -1;
        uint8_t block[ProgramObj_g6::kFrameParamsG6Size];
        frameBlock(frame6, block);
        return g6->ChangeFrame(block, pngPath);
    });
}

// Returns 0 once RemoveFrame comes back, without testing whether there was a frame; an exception
// on the way gives -1.
ZMDUAL_API int zmDual_program_removeFrame_G6(void) {
    return run("zmDual_program_removeFrame_G6", ProgramClass::G6, [&](ProgramObj& p) {
        p.RemoveFrame();
        return 0;
    });
}

}  // extern "C"
