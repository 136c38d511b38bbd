#pragma once
// The delete command: head 01 A7 01 00 00, a count byte (0xFF: every dynamic
// area) and that many one-byte area ids.
#include <cstdint>
#include <vector>

#include "dynamic/DynamicCmdHead.h"

class DynamicAreaDelCmd {
public:
    static constexpr uint8_t kDeleteAll = 0xFF;
    static constexpr int kMaxIds = 127;

    DynamicCmdHead m_head{kDynamicDeleteAreas};
    uint8_t m_cCount = 0;
    std::vector<uint8_t> m_ids;

    // 6 + n bytes; the ids go out only for a count of 1 to 127 that the list matches.
    ByteBlock GetData() const;
};
