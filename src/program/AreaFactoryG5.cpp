#include "program/AreaFactoryG5.h"

#include "areas/PicturesArea.h"
#include "program/ProgramObj.h"

namespace {

struct AreaRow {
    uint8_t kind;
    std::unique_ptr<KWarea> (*make)();
};

// Clock (2) and sensor (3, 4) areas join this table with their classes.
constexpr AreaRow kAreasG5[] = {
    {0, [] { return std::unique_ptr<KWarea>(new PicturesArea()); }},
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
    placeArea(id, areaHeader, std::move(area));
    return 0;
}
