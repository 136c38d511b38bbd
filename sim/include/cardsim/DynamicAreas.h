#pragma once
// The card's dynamic areas and independent sound items (group 0xA7): add or
// update areas (code 0x00), delete (0x01), update the sound list (0x02) and
// insert a sound item (0x07). Every payload is checked strictly; a payload that
// fails a check changes nothing and is refused with one of the codes below.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cardsim/Answer.h"
#include "cardsim/Bytes.h"
#include "cardsim/CardState.h"
#include "cardsim/PixelFormat.h"
#include "cardsim/Request.h"

namespace cardsim {

class CardSim;

// Error codes of the refusals (acknowledgement code 1).
enum DynamicAreaError : uint16_t {
    kDynErrHead = 0x0201,         // lead byte not 1, or the head's u16 not 0
    kDynErrDataLen = 0x0202,      // record too short, or DataLen not payload - 9
    kDynErrKind = 0x0203,         // area kind not 16
    kDynErrReserved = 0x0204,     // reserved u32 or frame flag not 0
    kDynErrProgramIds = 0x0205,   // ids sent with NoProgramList set, or missing without it
    kDynErrPageHeader = 0x0206,   // page u32 below 13 or past the end, parameter byte 0 or 9-12 not 0
    kDynErrPageWidth = 0x0207,    // page width above the area width
    kDynErrPixels = 0x0208,       // page length not the packed size of the area
    kDynErrLeftOver = 0x0209,     // bytes after the last page or item
    kDynErrDeleteCount = 0x020A,  // count neither 0xFF nor 0-127, or not as many ids as it says
    kDynErrSoundLength = 0x020B,  // sound DataLen not T + 20, or the text runs past the payload
    kDynErrSoundCount = 0x020C,   // item count not the number of items
    kDynErrGeometry = 0x020D,     // area of width or height 0, or beyond the screen's packing
    // Generation-6 add payloads (DynamicAreasG6.cpp):
    kDynErrPageSection = 0x020E,  // page section not the sum of the page lengths, or offsets not tiling it
    kDynErrDuplicateId = 0x020F,  // two areas of one id in one payload
    kDynErrFrameLength = 0x0210,  // frame pixel length reads back no way or more than one
};
const char* dynamicErrorName(uint16_t code);

struct DynamicPage {
    Bytes params;        // the 13 page parameter bytes (generation 5), 18 (generation 6)
    uint8_t effect = 0;
    uint16_t width = 0;  // as carried
    Bytes pixels;        // packed, as sent
};

struct DynamicArea {
    uint8_t id = 0;
    uint8_t generation = 5;
    uint8_t optionByte = 0;
    uint16_t optionWord = 0;
    uint8_t noProgramList = 1;
    uint16_t programCount = 0;
    std::vector<uint16_t> programIds;
    uint8_t optionByte2 = 0;
    uint16_t x = 0, y = 0, width = 0, height = 0;
    std::vector<DynamicPage> pages;  // in sending order
    // Generation 6: frame flag (as sent), frame bytes and pixels when it is 1,
    // sound flag, settings and text.
    uint8_t frameFlag = 0;
    Bytes frameBytes, framePixels;
    uint8_t soundFlag = 0;
    Bytes soundSettings, soundText;
    // The rectangle the pages are drawn in: inside a frame of thickness t
    // (fifth frame byte) when the frame flag is 1.
    int drawX() const { return x + frameThickness(); }
    int drawY() const { return y + frameThickness(); }
    int drawWidth() const { return width - 2 * frameThickness(); }
    int drawHeight() const { return height - 2 * frameThickness(); }
    int frameThickness() const { return frameFlag == 1 && frameBytes.size() == 5 ? frameBytes[4] : 0; }
};

// A payload the card refused: the code it answered and why.
struct DynamicViolation {
    uint16_t code = 0;
    std::string why;
};

struct SoundItem {
    uint8_t item = 0;
    Bytes settings;  // 16 bytes
    Bytes text;
};

struct DynamicAreas {
    std::map<uint8_t, DynamicArea> areas;  // by id: a used id is replaced
    std::vector<SoundItem> sounds;
    uint8_t insertFirst = 0, insertSecond = 0;  // argument bytes of the last insert
    uint8_t updateValue = 0;                    // value byte of the last update
    unsigned deletesAll = 0;

    // The card's colour mode and dual-pixel value; the pixel mode always
    // follows from the card's type.
    int colourMode = 2;
    int dualPixel = 1;
    // --show DIR: DIR/dyn-<id>-<k>.png per page in sending order, removed with the area.
    std::string showDir;
    std::function<void(const std::string&)> report;
    // Generation-6 cards' add payloads (code 0x00); unset: acknowledged unread.
    std::function<Answer(const Request&, CardState&)> recordG6;
    // Every generation-6 payload refused, in order.
    std::vector<DynamicViolation> violations;

    // The format pages are checked against on a card of this type.
    ScreenFormat format(uint16_t typeWord) const;
    // Stores area, replacing one of the same id, and shows it (format f).
    void store(DynamicArea area, const ScreenFormat& f);
    void erase(uint8_t id);
    // File of page k of area id under showDir.
    std::string pngPath(uint8_t id, size_t k) const;
};

// Result of decoding one payload: error 0 and the area, or the refusal code
// and what failed.
struct DynamicDecode {
    uint16_t error = 0;
    std::string why;
    DynamicArea area;
};

// The generation-5 add payload (head included); every page must be the packed
// size of the area in format f.
DynamicDecode decodeDynamicAreaG5(const Bytes& payload, const ScreenFormat& f);

// The generation-6 add payload (head included): every area, or the first
// violation. Pages must be the packed size of their drawing rectangle in f.
struct DynamicDecodeG6 {
    uint16_t error = 0;
    std::string why;
    std::vector<DynamicArea> areas;
};
DynamicDecodeG6 decodeDynamicAreasG6(const Bytes& payload, const ScreenFormat& f);
// The handler of generation-6 add payloads: decodes, stores, shows; a
// violation is recorded and refused, nothing stored.
Answer acceptDynamicAreasG6(const Request& r, CardState& s);
// DIR/dyn-screen.png: every area's first page in place, frames as borders.
void writeDynamicScreen(const DynamicAreas& dyn, const ScreenFormat& f);

// Registers the 0xA7 handlers on sim.
void installDynamicAreas(CardSim& sim, std::function<void(const std::string&)> report = nullptr);

}  // namespace cardsim
