#include "areas/RecordPagePlanG5.h"

std::vector<RecordPage> planRecordPagesG5(uint8_t effect, uint32_t textPages, uint32_t pages,
                                          uint16_t drawWidth, uint16_t lastPageWidth) {
    std::vector<RecordPage> plan;
    if (textPages > pages) {
        textPages = pages;
    }
    plan.reserve(pages);
    if (effect == 38 || effect == 40) {
        for (uint32_t k = textPages; k-- > 0;) {
            plan.push_back({k, false, 0, k == 0 ? lastPageWidth : drawWidth});
        }
        for (uint32_t k = textPages; k < pages; ++k) {
            plan.push_back({k, false, 0, drawWidth});
        }
        return plan;
    }
    for (uint32_t k = 0; k < pages; ++k) {
        if (k < textPages) {
            const bool partial = effect == 4 && k + 1 == textPages;
            plan.push_back({k, false, 0, partial ? lastPageWidth : drawWidth});
        } else if (textPages == 0) {
            plan.push_back({k, true, k, 0});
        } else {
            plan.push_back({k, false, 0, drawWidth});
        }
    }
    return plan;
}
