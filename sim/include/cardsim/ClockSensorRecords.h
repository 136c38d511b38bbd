#pragma once
// Clock and sensor area records, read strictly.
// Generation-5 clock: area header, frame byte 0, u16 0, the packed background
// (its length from the area's geometry and the screen), unit count, then the
// analog unit {u16 0, u16 0, 8, 1, 14 bytes} or the digital units {u16 x,
// u16 y, code, alignment, colour group, glyph table}, in the order year,
// month, day, week, AM/PM, hour, minute, second.
// Generation-5 sensors: area header, frame byte 0, 9 (temperature) or 7
// (humidity, noise) display bytes, title flag, glyph table (or none).
#include <string>
#include <vector>

#include "cardsim/PixelFormat.h"
#include "cardsim/ProgramView.h"

namespace cardsim {

void decodeClockRecordG5(const Bytes& record, const ScreenFormat& f, AreaView& area,
                         std::vector<std::string>& errors, const std::string& label);
void decodeSensorRecordG5(const Bytes& record, AreaView& area, std::vector<std::string>& errors,
                          const std::string& label);

// Shared by both generations: the unit order, the glyph counts by unit code.
bool clockUnitOrderOk(const std::vector<ClockUnitView>& units, std::string* why);
// Glyphs a unit table of the code must hold (0: any).
size_t clockGlyphCount(uint8_t code, size_t tableCount);
// Glyph count of a sensor table: the type's texts, then the title.
bool sensorGlyphCountOk(uint8_t type, uint8_t selector, uint8_t titleFlag, size_t count,
                        std::string* why);

}  // namespace cardsim

// Generation 6 (the resources read from the data file at offset - 1, each
// where the one before it ended):
// Clock: area header, frame byte 0, 27 parameter bytes, u16 0, u32 background
// offset, u32 background length (the packed size of the area), unit count,
// then the counter {x, y, 9, alignment, 22 bytes with the table's offset at
// 14}, the analog unit {u16 0, u16 0, 8, 1, 14, 17 or 23 bytes by the screen}
// or the units {x, y, code, alignment, colour group, u32 offset, u32 length}.
// Separator units (code 12) carry a table of one glyph stored twice.
// Sensor: 49 + 7n bytes (n entries), the glyph table's offset and length last.
namespace cardsim {
struct DataCursor;
void decodeClockRecordG6(const Bytes& record, const ScreenFormat& f, DataCursor& cursor, AreaView& area,
                         std::vector<std::string>& errors, const std::string& label);
void decodeSensorRecordG6(const Bytes& record, DataCursor& cursor, AreaView& area,
                          std::vector<std::string>& errors, const std::string& label);
// Separator units are sent only to full-colour cards of a 0x66 type: one
// error per clock that has them elsewhere.
void checkSeparatorUnits(ProgramView& v, uint16_t controllerType);
}  // namespace cardsim
