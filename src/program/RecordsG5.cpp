#include "program/RecordsG5.h"

#include <stdexcept>
#include <typeindex>
#include <typeinfo>

#include "areas/KWarea.h"
#include "areas/PicturesArea.h"
#include "areas/TimeArea.h"
#include "areas/ZmHumidityArea.h"
#include "areas/ZmTemperatureAreaG5.h"
#include "program/PicturesRecordG5.h"

namespace {

void buildClockRecordG5(KWarea& area, std::vector<uint8_t>& record) {
    auto& clock = static_cast<TimeArea&>(area);
    clock.PrepareData();
    const uint32_t length = clock.RecordLengthG5();
    record.assign(length, 0);
    uint32_t pos = 0;
    clock.WriteAreaData(record.data(), record.size(), &pos);
    if (pos != length) {
        throw std::length_error("clock record length differs from its formula");
    }
}

template <class Sensor>
void buildSensorRecordG5(KWarea& area, std::vector<uint8_t>& record) {
    record = static_cast<Sensor&>(area).WriteAreaData();
}

struct RecordRow {
    std::type_index cls;
    RecordBuilderG5 build;
};

const RecordRow kRecordsG5[] = {
    {typeid(PicturesArea), buildPicturesRecordG5},
    {typeid(TimeArea), buildClockRecordG5},
    {typeid(ZmTemperatureAreaG5), buildSensorRecordG5<ZmTemperatureAreaG5>},
    {typeid(ZmHumidityArea), buildSensorRecordG5<ZmHumidityArea>},
};

}  // namespace

RecordBuilderG5 recordBuilderG5(const KWarea& area) {
    const std::type_index cls(typeid(area));
    for (const RecordRow& row : kRecordsG5) {
        if (row.cls == cls) return row.build;
    }
    return nullptr;
}
