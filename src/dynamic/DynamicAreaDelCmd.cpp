/*
 * Serialises the delete command: a count of 3 with three ids gives 9 bytes, 0xFF gives 6 with no
 * ids.
 */
#include "dynamic/DynamicAreaDelCmd.h"

#include <cstddef>

ByteBlock DynamicAreaDelCmd::GetData() const {
    size_t n = 0;
    if (m_cCount != kDeleteAll && static_cast<int8_t>(m_cCount) >= 1 && m_ids.size() == m_cCount) {
        n = m_cCount;
    }
    ByteBlock block(std::vector<uint8_t>(6 + n, 0));
    m_head.Write(block.data());
    block.data()[5] = m_cCount;
    for (size_t i = 0; i < n; ++i) block.data()[6 + i] = m_ids[i];
    return block;
}
