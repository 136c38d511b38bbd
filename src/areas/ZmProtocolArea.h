#pragma once
// Base of the areas whose record repeats the area header from a copy of its own
// and carries a frame block (generation-5 sensors, generation-6 backgrounds).
#include <cstdint>
#include <vector>

#include "areas/KWarea.h"

class ZmProtocolArea : public KWarea {
public:
    ZmProtocolArea();
    ~ZmProtocolArea() override;

    // Copies kind, x, y, width and height of a 9-byte area header into the
    // record's own fields (the factories call it when they make the area).
    void setOwnHeader(const uint8_t raw[kRawHeaderSize]);
    // Frame block back to a single 0 byte: no frame.
    void ResetFrameData();

    // A move of the area reaches the record's own geometry.
    void relayout() override;

    // The 9 header bytes as the record writes them.
    void appendOwnHeader(std::vector<uint8_t>& out) const;

    uint8_t m_ownKind = 0;
    uint16_t m_ownX = 0;
    uint16_t m_ownY = 0;
    uint16_t m_ownWidth = 32;
    uint16_t m_ownHeight = 16;
    std::vector<uint8_t> m_frameBlock{0};
};
