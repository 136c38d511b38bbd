#pragma once
// The generation-5 program file, read strictly from header to pages:
//   19-byte header, period flag 0 or 1 with 6 bytes per period, frame byte 0
//   or the 7 frame parameter bytes and the packed frame picture, background
//   byte 0, area count, per area a u32 length and the record, CRC-32.
// The period count and the frame's byte count are not in the file: every
// count 1-8 and frame size that lets the records chain exactly to the CRC is
// a reading, and only a file with exactly one reading decodes further.
#include <string>

#include "cardsim/PixelFormat.h"
#include "cardsim/ProgramView.h"

namespace cardsim {

// True when the file ends with the CRC-32 of the bytes before it.
bool programCrcOk(const Bytes& file);

// Decodes everything it can; problems go to view.errors, never an exception.
ProgramView decodeProgramFileG5(const Bytes& file, const ScreenFormat& f, const std::string& name = "");

}  // namespace cardsim
