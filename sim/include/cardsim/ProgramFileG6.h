#pragma once
// The generation-6 program file and its companion data file, read strictly:
//   program file: 29-byte header (u32 program number at 1 giving the file's
//   name), period flag 0 or 1 with 6 bytes per period, frame byte 0 or the
//   block {1, 6 bytes, 7 x 0} and the packed frame picture, background byte
//   (1 exactly when a kind-11 area is listed), area count, per area a u32
//   length and the record, CRC-32;
//   data file: type 9, "D" and the program name's last three characters, 8
//   zero bytes, the resources of the areas one after another, CRC-32.
// The period count and the frame's byte count are not in the file: every
// count 1-8 and frame size that lets the records chain exactly to the CRC is
// a reading; when several chain, only those whose records all read cleanly
// count, and only a file with exactly one reading decodes further.
#include <string>

#include "cardsim/PixelFormat.h"
#include "cardsim/ProgramView.h"

namespace cardsim {

// The data file's name for a program file name: "D" + its last three characters.
std::string dataNameOf(const std::string& programName);

// The file name a program number gives: "P" and three digits up to 999, the
// four digits themselves from 1000 to 9999; "" above.
std::string programNameOf(uint32_t number);

// Decodes everything it can; problems go to view.errors, never an exception.
ProgramView decodeProgramFileG6(const Bytes& program, const Bytes& data, const ScreenFormat& f,
                                const std::string& name = "", const std::string& dataName = "");

}  // namespace cardsim
