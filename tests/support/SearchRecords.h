#pragma once
// The 52-byte search record as the tests compare it (header only: it needs the
// public header, which the shared test support does not build against).
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "zm_sdk_dual_server.h"

using SearchRecordBytes = std::array<uint8_t, 52>;

// Search answer bytes 0..31, then the address text zero-padded to 20 bytes.
inline SearchRecordBytes SearchRecord(const std::vector<uint8_t>& data, const std::string& address) {
    SearchRecordBytes r{};
    std::memcpy(r.data(), data.data(), 32);
    std::memcpy(r.data() + 32, address.data(), address.size());
    return r;
}

inline SearchRecordBytes RecordOf(const ControllerInfo& info) {
    SearchRecordBytes r;
    std::memcpy(r.data(), &info, r.size());
    return r;
}
