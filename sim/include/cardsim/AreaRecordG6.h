#pragma once
// The area records of a generation-6 program file and the resources they
// point at in the companion data file, read strictly.
//
// Kinds 0 (text and picture) and 11 (background):
//   area header, frame flag 0 or the frame block {1, 6 bytes, 7 x 0} and its
//   packed pixels, 3 area bytes, sound flag 0 or {1, 16 settings, u32 S, S
//   text bytes}, 5 zero bytes, u16 page count, per page a 30-byte head {u32 26,
//   18 parameter bytes, u32 offset, u32 L}.
// Kinds 4-8 (picture and gradient backgrounds):
//   area header, frame byte 0, attribute (101 for 4-6, 102 for 7-8) and 8
//   bytes, u16 page count, per page {u32 0, 18 parameter bytes with the area
//   width at 7-8, u32 offset, u32 L}.
// A page's bytes are at data file position offset - 1, right where the last
// resource ended, and L is what the drawing rectangle packs to. The frame's
// byte count and thickness are not in the record: every t >= 1 and frame size
// that fill the record exactly and give the pages' lengths is a reading, and
// only a record with exactly one reading decodes.
#include <string>
#include <vector>

#include "cardsim/PixelFormat.h"
#include "cardsim/ProgramView.h"

namespace cardsim {

// Where the next resource must start in the data file, and where the
// resources must end (the data file's CRC).
struct DataCursor {
    const Bytes* data = nullptr;
    size_t next = 13;      // position after the 13-byte head
    size_t end = 0;        // position of the CRC
    bool tiling = true;    // false once a record whose resources are not known was passed
};

// True when the record has exactly one reading and every check passes,
// without unpacking pages; the cursor moves on as for a decode.
bool readsExactlyG6(const Bytes& record, const ScreenFormat& f, DataCursor& cursor);

// Decodes the record into area (header, frame, sound, pages with their bytes
// from the data file and unpacked images when images is true). Errors go to
// errors with label ("area 0") in front; notes likewise.
void decodeAreaRecordG6(const Bytes& record, const ScreenFormat& f, DataCursor& cursor, AreaView& area,
                        std::vector<std::string>& errors, std::vector<std::string>& notes, const std::string& label,
                        bool images = true);

}  // namespace cardsim
