#pragma once
// The generation-5 text and picture area record, read strictly:
//   area header (kind, x, y, width, height), frame flag 0 or the frame block
//   {1, 6 bytes} and its packed pixels, u16 page count, then per page a u32
//   13 + L, 13 parameter bytes (9-12 zero) and L packed bytes, where L is the
//   packed size of the drawing rectangle (inside a frame of thickness t) at
//   its x offset.
// The frame's byte count and thickness are not in the record: every t >= 1
// whose frame size and pages fill the record exactly is a reading, and only a
// record with exactly one reading decodes. Dynamic areas carry the same
// record under kind 16.
#include <string>
#include <vector>

#include "cardsim/PixelFormat.h"
#include "cardsim/ProgramView.h"

namespace cardsim {

// One way of reading a framed record.
struct FrameReading {
    int thickness = 0;      // t
    size_t frameBytes = 0;  // F
    size_t pages = 0;
};

// Every reading of the record's frame (empty for a record without a frame or
// too short to hold one). Readings without pages that differ only in t count
// once, with the smallest t.
std::vector<FrameReading> frameReadingsG5(const Bytes& record, const ScreenFormat& f);

// True when the record has exactly one reading (one frame reading, or no frame
// and pages that fill it exactly).
bool readsExactlyG5(const Bytes& record, const ScreenFormat& f);

// Decodes the record into area (header, frame, pages, unpacked images).
// Errors are appended with label ("area 0") in front.
void decodeTextPictureRecordG5(const Bytes& record, const ScreenFormat& f, AreaView& area,
                               std::vector<std::string>& errors, const std::string& label);

// Byte count per frame row group of a frame picture t pixels high: F is a
// non-zero multiple of it. 0 when the format packs nothing (F is then 0).
uint64_t frameStep(const ScreenFormat& f, int t);

}  // namespace cardsim
