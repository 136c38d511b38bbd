#include "program/RecordsG6.h"

#include <stdexcept>
#include <typeindex>
#include <typeinfo>

#include "areas/BackGround.h"
#include "areas/KWarea.h"
#include "areas/PicturesArea_g6.h"
#include "areas/TimeArea_G6.h"
#include "areas/ZmUniversalSensorArea.h"
#include "areas/ZmProtocolG6_BackGround.h"
#include "areas/ZmProtocolG6_BackGroundGradient.h"

namespace {

void buildPicturesRecordG6(KWarea& area, std::vector<uint8_t>& record, std::vector<uint8_t>& data,
                           uint32_t& runningOffset) {
    PicturesArea_g6& pictures = static_cast<PicturesArea_g6&>(area);
    pictures.GeneratePageDataG6();  // virtual: a background makes its own pages
    record.clear();
    data.clear();
    if (pictures.WriteAreaData(record, data, runningOffset) != 0) {
        throw std::length_error("generation-6 text and picture area: too many pages for one record");
    }
    if (record.size() != pictures.RecordLengthG6()) {
        throw std::length_error("generation-6 text and picture area: record length differs from its formula");
    }
}

void buildProtocolBackground(KWarea& area, std::vector<uint8_t>& record, std::vector<uint8_t>& data,
                             uint32_t& runningOffset) {
    auto& background = static_cast<ZmProtocolG6_BackGroundGradient&>(area);
    record.clear();
    data.clear();
    if (background.BuildAreaRecord(record, runningOffset) != 0) {
        throw std::logic_error("background: record buffer not empty");
    }
    background.GetPageData(data);
    if (record.size() != background.RecordLength()) {
        throw std::length_error("background: record length differs from its formula");
    }
}

void buildClockRecordG6(KWarea& area, std::vector<uint8_t>& record, std::vector<uint8_t>& data,
                        uint32_t& runningOffset) {
    auto& clock = static_cast<TimeArea_G6&>(area);
    clock.PrepareData();
    const uint32_t length = clock.RecordLengthG6();
    record.assign(length, 0);
    data.clear();
    data.reserve(clock.ResourceLengthG6());
    uint32_t pos = 0;
    uint32_t dataLen = 0;
    clock.WriteAreaData(record.data(), record.size(), &pos, data, &dataLen, &runningOffset);
    if (pos != length || dataLen != data.size()) {
        throw std::length_error("clock record or resources differ from their formula");
    }
}

void buildSensorRecordG6(KWarea& area, std::vector<uint8_t>& record, std::vector<uint8_t>& data,
                         uint32_t& runningOffset) {
    auto& sensor = static_cast<ZmUniversalSensorArea&>(area);
    sensor.WriteAreaData(record, &runningOffset);
    if (record.size() != sensor.RecordLength()) {
        throw std::length_error("sensor record length differs from its formula");
    }
    data = sensor.m_glyphTable;
}

struct RecordRow {
    std::type_index cls;
    RecordBuilderG6 build;
};

const RecordRow kRecordsG6[] = {
    {typeid(PicturesArea_g6), buildPicturesRecordG6},
    {typeid(TimeArea_G6), buildClockRecordG6},
    {typeid(ZmUniversalSensorArea), buildSensorRecordG6},
    {typeid(BackGround), buildPicturesRecordG6},
    {typeid(ZmProtocolG6_BackGround), buildProtocolBackground},
    {typeid(ZmProtocolG6_BackGroundGradient), buildProtocolBackground},
};

}  // namespace

RecordBuilderG6 recordBuilderG6(const KWarea& area) {
    const std::type_index cls(typeid(area));
    for (const RecordRow& row : kRecordsG6) {
        if (row.cls == cls) return row.build;
    }
    return nullptr;
}
