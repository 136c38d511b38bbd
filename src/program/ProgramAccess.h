#pragma once
// The one program object of the process, its owner thread and the program
// lock. A getter returns a guard that holds the program lock for as long as
// the caller works on the object; it sleeps with the lock released.
#include <mutex>
#include <thread>

class ProgramObj;

enum class ProgramClass { G5, G6 };

class ProgramAccess {
public:
    ProgramAccess(ProgramAccess&&) = default;
    ProgramAccess& operator=(ProgramAccess&&) = default;

    // Null only for access() when no object exists.
    ProgramObj* get() const { return m_obj; }
    ProgramObj* operator->() const { return m_obj; }
    ProgramObj& operator*() const { return *m_obj; }

    // Destroys the object under the held lock and clears the owner.
    void destroy();

private:
    friend ProgramAccess acquireProgram(ProgramClass);
    friend ProgramAccess accessProgram();
    ProgramAccess(std::unique_lock<std::mutex> lock, ProgramObj* obj)
        : m_lock(std::move(lock)), m_obj(obj) {}

    std::unique_lock<std::mutex> m_lock;
    ProgramObj* m_obj;
};

// The object for the calling thread. A thread that does not own it sleeps
// 100 ms first, then in 100 ms steps while another live thread owns one; it
// creates an object of the given class when none exists, or adopts one whose
// owner thread has ended.
ProgramAccess acquireProgram(ProgramClass cls);
inline ProgramAccess GetProgramObj() { return acquireProgram(ProgramClass::G5); }
inline ProgramAccess GetProgramObj_g6() { return acquireProgram(ProgramClass::G6); }

// The program lock and whatever object exists (maybe none), without waiting
// for ownership: for frees and deletion, which any thread may call.
ProgramAccess accessProgram();

// The owner thread, or a default id when none (tests).
std::thread::id programOwnerThread();
