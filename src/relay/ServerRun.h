#pragma once
// Whether the server a loop belongs to still runs. Every stop advances the
// epoch; a loop keeps the epoch it started under, so a stop ends it even when
// a start sets the shared running flag again before the loop looks.
#include <atomic>
#include <cstdint>

struct ServerRun {
    const std::atomic<int>* running = nullptr;
    const std::atomic<uint64_t>* epoch = nullptr;  // nullptr: the flag alone decides
    uint64_t startedIn = 0;

    bool live() const {
        return running != nullptr && running->load() != 0 &&
               (epoch == nullptr || epoch->load() == startedIn);
    }
};
