#include "areas/RecordPagePlanG5.h"

std::vector<RecordPage> planRecordPagesG5(uint8_t, uint32_t, uint32_t, uint16_t, uint16_t) {
    return {};
}
