#pragma once
// Thread-safe log of every request a simulator received.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include "cardsim/Request.h"

namespace cardsim {

class Recorder {
public:
    // Stores r with its arrival index; returns the index.
    size_t add(Request r);
    // Sets the answer wire bytes of request index (no-op when unknown).
    void setAnswer(size_t index, const Bytes& answer);
    std::vector<Request> all() const;
    size_t count() const;
    // The i-th request received (copy); i must be below count().
    Request at(size_t i) const;
    // Waits until at least n requests arrived since the last clear (also
    // those a limit has dropped); false after the timeout.
    bool waitFor(size_t n, std::chrono::milliseconds timeout) const;
    // Waits until pred holds for the requests recorded so far.
    bool waitUntil(const std::function<bool(const std::vector<Request>&)>& pred,
                   std::chrono::milliseconds timeout) const;
    void clear();
    // Keep only the newest n requests (0: all, the default).
    void setLimit(size_t n);

private:
    mutable std::mutex m_;
    mutable std::condition_variable cv_;
    std::vector<Request> list_;
    size_t base_ = 0;  // index of list_[0] (clear keeps counting)
    size_t next_ = 0;
    size_t limit_ = 0;
    size_t since_ = 0;  // next_ at the last clear
};

}  // namespace cardsim
