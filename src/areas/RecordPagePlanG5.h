#pragma once
// Order, width and display parameters of the pages of a generation-5 area
// record. The page list holds the text pages first, then the pictures.
#include <cstdint>
#include <vector>

struct RecordPage {
    uint32_t pageIndex;   // position in the page list
    bool ownRecord;       // the picture's own 13 bytes, as given
    uint32_t recordIndex; // which picture record, when ownRecord
    uint16_t width;       // page width written into the template otherwise
};

// Forward order (effects other than 38 and 40): the last text page takes the
// last-page width under effect 4, every other page W; without text, pictures
// keep their own records. Effects 38 and 40: text pages from T-1 down to 0,
// page 0 taking the last-page width, then the pictures at W. Pictures with
// text always carry the template.
std::vector<RecordPage> planRecordPagesG5(uint8_t effect, uint32_t textPages, uint32_t pages,
                                          uint16_t drawWidth, uint16_t lastPageWidth);
