#include "program/AreaFactoryG5.h"

#include "areas/PicturesArea.h"
#include "areas/TimeArea.h"
#include "areas/ZmHumidityArea.h"
#include "areas/ZmTemperatureAreaG5.h"
#include "program/ProgramObj.h"

namespace {

struct AreaRow {
    uint8_t kind;
    std::unique_ptr<KWarea> (*make)();
};

constexpr AreaRow kAreasG5[] = {
    {0, [] { return std::unique_ptr<KWarea>(new PicturesArea()); }},
    {2, [] { return std::unique_ptr<KWarea>(new TimeArea()); }},
    {3, [] { return std::unique_ptr<KWarea>(new ZmTemperatureAreaG5()); }},
    {4, [] { return std::unique_ptr<KWarea>(new ZmHumidityArea()); }},
};

}  // namespace

std::unique_ptr<KWarea> makeAreaG5(uint8_t kind) {
    for (const AreaRow& row : kAreasG5) {
        if (row.kind == kind) return row.make();
    }
    return nullptr;
}

int ProgramObj::AddArea(uint16_t id, const uint8_t areaHeader[9]) {
    if (!roomForArea(id)) {
        return -1;
    }
    std::unique_ptr<KWarea> area = makeAreaG5(areaHeader[0]);
    if (!area) {
        return -1;
    }
    if (auto* protocol = dynamic_cast<ZmProtocolArea*>(area.get())) {
        protocol->setOwnHeader(areaHeader);
    }
    if (auto* clock = dynamic_cast<TimeArea*>(area.get())) {
        clock->setAreaHeader(areaHeader);
        clock->UpdateSize();
    }
    placeArea(id, areaHeader, std::move(area));
    return 0;
}
