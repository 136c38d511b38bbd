#pragma once
// The frame every program export shares: the program lock (through the
// getter), then g_sdkLock, for the whole body; an exception becomes -1 and
// leaves the object as the body left it.
#include <cstdio>
#include <exception>
#include <mutex>

#include "core/SdkGlobals.h"
#include "program/ProgramAccess.h"
#include "program/ProgramObj.h"

namespace program_export {

inline void reportFailure(const char* exportName, const char* what) {
    std::printf("Error:%s failed: %s\n", exportName, what);
}

template <class Body>
int runLocked(const char* exportName, ProgramAccess& program, Body&& body) {
    try {
        std::lock_guard<std::recursive_mutex> sdk(g_sdkLock);
        return body(program);
    } catch (const std::exception& e) {
        reportFailure(exportName, e.what());
    } catch (const char* e) {
        reportFailure(exportName, e);
    } catch (...) {
        reportFailure(exportName, "exception");
    }
    return -1;
}

// Body(ProgramObj&) -> int, on the calling thread's program object.
template <class Body>
int run(const char* exportName, ProgramClass cls, Body&& body) {
    try {
        ProgramAccess program = acquireProgram(cls);
        return runLocked(exportName, program, [&](ProgramAccess& p) { return body(*p); });
    } catch (...) {
        reportFailure(exportName, "no program object");
    }
    return -1;
}

// Body(ProgramAccess&) -> int without the getter: the object may be null.
template <class Body>
int runWithoutGetter(const char* exportName, Body&& body) {
    try {
        ProgramAccess program = accessProgram();
        return runLocked(exportName, program, body);
    } catch (...) {
        reportFailure(exportName, "program lock");
    }
    return -1;
}

// The area with the id when it is of class Area (or derived), else null.
template <class Area>
Area* areaOf(ProgramObj& program, int areaId) {
    return dynamic_cast<Area*>(program.FindArea(static_cast<uint16_t>(areaId)));
}

}  // namespace program_export
