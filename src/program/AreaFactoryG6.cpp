#include <algorithm>

#include "areas/BackGround.h"
#include "areas/PicturesArea_g6.h"
#include "areas/TimeArea_G6.h"
#include "areas/ZmUniversalSensorArea.h"
#include "areas/ZmProtocolG6_BackGround.h"
#include "areas/ZmProtocolG6_BackGroundGradient.h"
#include "program/ProgramObj_g6.h"

namespace {

std::unique_ptr<KWarea> makePictures(const uint8_t extra[3]) {
    auto area = std::make_unique<PicturesArea_g6>();
    std::copy(extra, extra + 3, area->areaBytes());
    return area;
}

std::unique_ptr<KWarea> makeBackground(const uint8_t extra[3]) {
    auto area = std::make_unique<BackGround>();
    std::copy(extra, extra + 3, area->areaBytes());
    return area;
}

std::unique_ptr<KWarea> makeClock(const uint8_t extra[3]) {
    auto area = std::make_unique<TimeArea_G6>();
    std::fill(area->m_block, area->m_block + TimeArea_G6::kBlockSize, 0);
    area->m_block[0] = extra[0];
    area->m_block[11] = extra[1];
    area->m_block[12] = extra[2];
    area->m_nAnalogUnitLen = 0;
    return area;
}

std::unique_ptr<KWarea> makeSensor(const uint8_t*) {
    return std::make_unique<ZmUniversalSensorArea>();
}

template <class Background>
std::unique_ptr<KWarea> makeProtocolBackground(const uint8_t*) {
    return std::make_unique<Background>();
}

struct AreaRow {
    uint8_t kind;
    std::unique_ptr<KWarea> (*make)(const uint8_t extra[3]);
};

const AreaRow kAreasG6[] = {
    {0, makePictures},
    {2, makeClock},
    {3, makeSensor},
    {4, makeProtocolBackground<ZmProtocolG6_BackGround>},
    {5, makeProtocolBackground<ZmProtocolG6_BackGround>},
    {6, makeProtocolBackground<ZmProtocolG6_BackGround>},
    {7, makeProtocolBackground<ZmProtocolG6_BackGroundGradient>},
    {8, makeProtocolBackground<ZmProtocolG6_BackGroundGradient>},
    {11, makeBackground},
};

}  // namespace

int addAreaG6(ProgramObj& program, uint16_t id, const uint8_t areaHeader[9], const uint8_t extra[3]) {
    if (!program.roomForArea(id)) {
        return -1;
    }
    std::unique_ptr<KWarea> area;
    for (const AreaRow& row : kAreasG6) {
        if (row.kind == areaHeader[0]) area = row.make(extra);
    }
    if (!area) {
        return -1;
    }
    if (auto* protocol = dynamic_cast<ZmProtocolArea*>(area.get())) {
        protocol->setOwnHeader(areaHeader);
        protocol->ResetFrameData();
    }
    if (auto* sensor = dynamic_cast<ZmUniversalSensorArea*>(area.get())) {
        sensor->setOwnHeader(areaHeader);
    }
    if (auto* clock = dynamic_cast<TimeArea*>(area.get())) {
        clock->setAreaHeader(areaHeader);
        clock->UpdateSize();
    }
    program.placeArea(id, areaHeader, std::move(area));
    return 0;
}
