/*
 * Builds a picture area's record in three steps, page generation, writing and a length check, so
 * that a writer and a formula that disagree stop the build.
 */
#include "program/PicturesRecordG5.h"

#include <stdexcept>

#include "areas/PicturesArea.h"

uint64_t picturesRecordLengthG5(const PicturesArea& area) {
    uint64_t length = 12;
    for (const ByteBlock& page : area.pageList()) {
        // Widened to 64 bits before adding; two pages of 100 and 50 bytes give 12 + 117 + 67 =
        // 196.
        length += 17 + static_cast<uint64_t>(page.m_nDataLen);
    }
    if (area.hasFrame()) {
        length += 6 + area.packedFrame().size();
    }
    return length;
}

void buildPicturesRecordG5(KWarea& area, std::vector<uint8_t>& record) {
    // Only rows of the exact class reach here.
    PicturesArea& pictures = static_cast<PicturesArea&>(area);
    pictures.GeneratePageData();
    record.clear();
    if (pictures.WriteAreaData(record) != 0) {
        throw std::length_error("text and picture area: too many pages for one record");
    }
    if (record.size() != picturesRecordLengthG5(pictures)) {
        throw std::length_error("text and picture area: record length differs from its formula");
    }
}
