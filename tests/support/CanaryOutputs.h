#pragma once
// Text outputs of a fixed room, each followed by canary bytes, for calls that
// fill several caller buffers (header only: used by unit and api tests alike).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

class CanaryOutputs {
public:
    static constexpr size_t kTail = 8;
    static constexpr char kFill = '#';

    CanaryOutputs(size_t count, size_t room) : room_(room), slots_(count, std::string(room + kTail, kFill)) {
        for (std::string& s : slots_) ptrs_.push_back(&s[0]);
    }
    // Outputs are numbered from 1.
    char* at(size_t number) { return ptrs_[number - 1]; }
    char* const* pointers() { return ptrs_.data(); }
    // Bytes written before the first canary; checks that nothing went beyond the room.
    std::string text(size_t number) const {
        const std::string& s = slots_[number - 1];
        EXPECT_EQ(s.substr(room_), std::string(kTail, kFill)) << "output " << number << " overrun";
        return s.substr(0, std::min(s.find(kFill), room_));
    }

private:
    size_t room_;
    std::vector<std::string> slots_;
    std::vector<char*> ptrs_;
};
