/*
 * Writes the five command head bytes, the reserved word low byte first; GetData lets Write fill a
 * zeroed block.
 */
#include "dynamic/DynamicCmdHead.h"

void DynamicCmdHead::Write(uint8_t* out) const {
    out[0] = m_cLead;
    out[1] = m_cGroup;
    out[2] = m_cCode;
    out[3] = static_cast<uint8_t>(m_nReserved);
    out[4] = static_cast<uint8_t>(m_nReserved >> 8);
}

ByteBlock DynamicCmdHead::GetData() const {
    ByteBlock block(std::vector<uint8_t>(kSize, 0));
    Write(block.data());
    return block;
}
