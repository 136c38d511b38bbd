#pragma once
// What the card made of a program file it stored: the pieces of the file, the
// areas with their pages unpacked, and every decode error. Tests read these;
// errors never refuse the file.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cardsim/Bytes.h"
#include "cardsim/ClockSensorView.h"
#include "cardsim/PixelFormat.h"

namespace cardsim {

// One page of a text and picture area record.
struct PageView {
    size_t offset = 0;          // of its 17-byte header within the record
    uint32_t headerLength = 0;  // the u32 of the header: 13 + L
    Bytes params;               // the 13 page parameter bytes
    uint8_t effect = 0;         // params byte 1
    uint16_t declaredWidth = 0; // params bytes 7-8
    Bytes pixels;               // the L packed bytes
    std::optional<RgbaImage> image;  // drawing width x height, when L is the packed size

    // Generation 6: the page's bytes lie in the data file. headerLength is the
    // head u32 (26, or 0 in a background of kinds 4-8), params 18 bytes.
    uint32_t dataOffset = 0;  // the u32 in the header: the bytes' position in the data file + 1
};

// The frame border of an area, or of the whole program.
struct FrameView {
    Bytes block;        // 7 bytes: the area's {1, 6 bytes}, or the program's parameters
    Bytes pixels;       // the packed frame picture
    // Area frames: the frame picture's height, which is the thickness t.
    // Program frames: 1 (the file does not say their shape; shown as one row).
    int height = 0;
    int paddedWidth = 0;  // pixels per row as packed (the picture's width rounded up to a group)
    std::optional<RgbaImage> image;
};

struct AreaView {
    size_t offset = 0;   // of the record (after its u32 length) within the file
    uint32_t length = 0; // the u32 before the record
    Bytes record;
    uint8_t kind = 0;
    uint16_t x = 0, y = 0, width = 0, height = 0;
    bool decoded = false;  // kinds the card does not decode keep only the above

    // Text and picture areas (kind 0):
    std::optional<FrameView> frame;
    int thickness = 0;  // t, 0 without a frame
    int xOffset = 0, drawWidth = 0, drawHeight = 0;
    std::vector<PageView> pages;

    // Generation 6, kinds 0 and 11: the three area bytes and the area sound.
    Bytes extra;
    bool hasSound = false;
    Bytes soundSettings;  // 16 bytes
    Bytes soundText;      // as sent (GBK)
    // Generation 6, kinds 4-8: the attribute byte and the 8 bytes after it.
    Bytes attributes;

    // Clock and sensor areas, and what they show at the moment composed.
    std::optional<ClockView> clock;
    std::optional<SensorView> sensor;
    std::optional<RgbaImage> composed;
};

struct ProgramView {
    std::string name;       // the file name it was stored under
    uint8_t type = 0;
    int generation = 5;
    Bytes bytes;            // the whole file
    uint32_t crc = 0;       // the file's last four bytes
    bool crcOk = false;
    ScreenFormat screen;    // what the pages were read with

    // Once a reading fits (generation 6: 29 header bytes, a frame block of 14):
    Bytes header;           // 19 bytes
    uint8_t periodFlag = 0;
    int periodCount = 0;    // 0, or the count (1-8) of the one reading that parses
    std::vector<Bytes> periods;  // 6 bytes each
    std::optional<FrameView> frame;
    uint8_t background = 0;
    uint8_t areaCount = 0;
    std::vector<AreaView> areas;

    // Generation 6: the companion data file the pages were read from.
    std::string dataName;
    Bytes dataBytes;
    uint32_t dataCrc = 0;
    bool dataCrcOk = false;

    std::vector<std::string> errors;  // empty: the file decoded cleanly
    std::vector<std::string> notes;   // facts that are not faults (kinds not decoded, ...)
    std::vector<std::string> shown;   // PNG files written for it (--show)

    bool ok() const { return errors.empty(); }
};

}  // namespace cardsim
