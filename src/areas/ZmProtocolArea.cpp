#include "areas/ZmProtocolArea.h"

#include "areas/LittleEndian.h"

ZmProtocolArea::ZmProtocolArea() = default;
ZmProtocolArea::~ZmProtocolArea() = default;

void ZmProtocolArea::setOwnHeader(const uint8_t raw[kRawHeaderSize]) {
    m_ownKind = raw[0];
    m_ownX = readU16(raw + 1);
    m_ownY = readU16(raw + 3);
    m_ownWidth = readU16(raw + 5);
    m_ownHeight = readU16(raw + 7);
}

void ZmProtocolArea::ResetFrameData() { m_frameBlock.assign(1, 0); }

void ZmProtocolArea::relayout() {
    m_ownX = m_x;
    m_ownY = m_y;
    m_ownWidth = m_width;
    m_ownHeight = m_height;
}

void ZmProtocolArea::appendOwnHeader(std::vector<uint8_t>& out) const {
    out.push_back(m_ownKind);
    appendU16(out, m_ownX);
    appendU16(out, m_ownY);
    appendU16(out, m_ownWidth);
    appendU16(out, m_ownHeight);
}
