/*
 * Keeps one program object for the process and hands it out inside a guard that holds the lock.
 * The thread that creates the object owns it and gets it back at once on later calls; other
 * threads poll until the object is destroyed or its owner id is cleared. Pointer and owner id
 * change only under the lock, so they stay stable while a guard is held.
 */
#include "program/ProgramAccess.h"

#include <chrono>
#include <memory>

#include "program/ProgramObj.h"
#include "program/ProgramObj_g6.h"

namespace {

std::mutex g_programLock;
ProgramObj* g_programObj = nullptr;         // guarded by g_programLock
std::thread::id g_programOwnerThread;       // guarded by g_programLock; default: no owner

constexpr auto kOwnerPoll = std::chrono::milliseconds(100);

// Lives in every thread that became an owner: when the thread ends while it
// still owns the object, the object is left for the next caller to adopt.
struct OwnerExitHook {
    bool armed = false;
    ~OwnerExitHook() {
        if (!armed) return;
        std::lock_guard<std::mutex> lock(g_programLock);
        // The object may have been destroyed and remade by another thread since, so only a
        // matching id is cleared.
        if (g_programOwnerThread == std::this_thread::get_id()) {
            g_programOwnerThread = std::thread::id();
        }
    }
};
thread_local OwnerExitHook t_ownerExitHook;

void becomeOwner() {
    g_programOwnerThread = std::this_thread::get_id();
    // This first use also constructs the thread_local, without which its destructor would not run
    // at thread exit.
    t_ownerExitHook.armed = true;
}

}  // namespace

void ProgramAccess::destroy() {
    delete m_obj;
    m_obj = nullptr;
    g_programObj = nullptr;
    g_programOwnerThread = std::thread::id();
}

ProgramAccess acquireProgram(ProgramClass cls) {
    const std::thread::id me = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(g_programLock);
    if (g_programObj != nullptr && g_programOwnerThread == me) {
        return ProgramAccess(std::move(lock), g_programObj);
    }
    for (;;) {
        // Released during the sleep so that the owner can work or destroy the object.
        lock.unlock();
        std::this_thread::sleep_for(kOwnerPoll);
        lock.lock();
        if (g_programObj == nullptr) {
            std::unique_ptr<ProgramObj> made;
            if (cls == ProgramClass::G6) {
                made = std::make_unique<ProgramObj_g6>();
            } else {
                made = std::make_unique<ProgramObj>();
            }
            g_programObj = made.release();
            becomeOwner();
            return ProgramAccess(std::move(lock), g_programObj);
        }
        // An adopted object keeps the class it was made with, whatever cls asks for.
        if (g_programOwnerThread == me || g_programOwnerThread == std::thread::id()) {
            becomeOwner();
            return ProgramAccess(std::move(lock), g_programObj);
        }
    }
}

ProgramAccess accessProgram() {
    std::unique_lock<std::mutex> lock(g_programLock);
    return ProgramAccess(std::move(lock), g_programObj);
}

std::thread::id programOwnerThread() {
    std::lock_guard<std::mutex> lock(g_programLock);
    return g_programOwnerThread;
}
