/*
 * Turns a request's group and code into readable text. commandMeaning looks the pair up in a fixed
 * table, while requestDetail formats a few values out of the request's data. The two work
 * independently: a command can have a meaning and still yield an empty detail.
 */
#include "cardsim/Meaning.h"

#include <cstdio>

namespace cardsim {

namespace {

struct Entry {
    uint8_t group;
    uint8_t code;
    const char* text;
};

// The lookup stops at the first match, so a second entry with the same group and code would have
// no effect.
constexpr Entry kEntries[] = {
    {0xA2, 0x00, "search / identity"},
    {0xA2, 0x01, "reset the card"},
    {0xA2, 0x02, "set the clock"},
    {0xA2, 0x03, "firmware activation"},
    {0xA2, 0x05, "force the screen on or off"},
    {0xA2, 0x06, "timed on/off table"},
    {0xA2, 0x07, "brightness table"},
    {0xA2, 0x08, "cancel the timed on/off table"},
    {0xA2, 0x0A, "read the controller ID"},
    {0xA2, 0x0D, "screen lock"},
    {0xA2, 0x0E, "program lock"},
    {0xA2, 0x0F, "controller status"},
    {0xA2, 0x10, "set password"},
    {0xA2, 0x11, "delete password"},
    {0xA2, 0x12, "delay time"},
    {0xA2, 0x13, "button function"},
    {0xA2, 0x14, "timing reset"},
    {0xA2, 0x15, "display mode"},
    {0xA2, 0x17, "battery-clock time"},
    {0xA2, 0x18, "stopwatch"},
    {0xA2, 0x19, "sensor brightness value"},
    {0xA2, 0x1A, "speed adjustment"},
    {0xA2, 0x1B, "screen address"},
    {0xA2, 0x32, "external relay"},
    {0xA2, 0x35, "global volume"},
    {0xA1, 0x00, "ofs: format"},
    {0xA1, 0x01, "ofs: delete files"},
    {0xA1, 0x02, "ofs: begin a write"},
    {0xA1, 0x03, "ofs: write a chunk"},
    {0xA1, 0x04, "ofs: start reading a file"},
    {0xA1, 0x05, "ofs: read a block"},
    {0xA1, 0x06, "ofs: directory count"},
    {0xA1, 0x07, "ofs: directory block"},
    {0xA1, 0x08, "ofs: start file transfer"},
    {0xA1, 0x09, "ofs: end file transfer"},
    {0xA1, 0x0A, "conf: delete files"},
    {0xA1, 0x0B, "conf: begin a write"},
    {0xA1, 0x0C, "conf: write a chunk"},
    {0xA1, 0x0D, "conf: start reading a file"},
    {0xA1, 0x0E, "conf: read a block"},
    {0xA1, 0x12, "ofs: memory volume"},
    {0xA1, 0x13, "ofs: transfer status"},
    {0xA4, 0x00, "set MAC address"},
    {0xA4, 0x01, "set IP settings"},
    {0xA4, 0x02, "network information (generation 5)"},
    {0xA4, 0x03, "network information (generation 6)"},
    {0xA7, 0x00, "dynamic areas: add or update"},
    {0xA7, 0x01, "dynamic areas: delete"},
    {0xA7, 0x02, "sound items: update"},
    {0xA7, 0x07, "sound items: insert"},
};

}  // namespace

const char* commandMeaning(uint8_t group, uint8_t code) {
    for (const Entry& e : kEntries)
        if (e.group == group && e.code == code) return e.text;
    // An unlisted pair gives a null pointer, which a caller must test before using the result as a
    // string.
    return nullptr;
}

std::string requestDetail(const Request& r) {
    const Bytes& d = r.data;
    // Starting empty makes data that is too short, or a command with no case below, come back as
    // an empty string.
    char buf[96] = "";
    if (r.group == 0xA2) {
        switch (r.code) {
        case 0x02:
            // The bytes are printed as hex digits, with the first two swapped to form the year: 24
            // 20 06 15 at the start reads as 2024-06-15.
            if (d.size() >= 8)
                std::snprintf(buf, sizeof buf, "%02X%02X-%02X-%02X %02X:%02X:%02X weekday %X", d[1], d[0], d[2],
                              d[3], d[4], d[5], d[6], d[7]);
            break;
        case 0x05: case 0x13: case 0x15: case 0x17: case 0x18: case 0x32:
            if (!d.empty()) std::snprintf(buf, sizeof buf, "value %u", d[0]);
            break;
        case 0x12: case 0x1A: case 0x1B:
            if (d.size() >= 2) std::snprintf(buf, sizeof buf, "value %u", get16(d, 0));
            break;
        case 0x0E:
            // The precision stops the read after d[5], so the name needs no terminator and six
            // bytes are enough. A zero byte among the four ends the name early.
            if (d.size() >= 6) std::snprintf(buf, sizeof buf, "program \"%.4s\"", reinterpret_cast<const char*>(&d[2]));
            break;
        }
    } else if (r.group == 0xA1 && (r.code == 0x04 || r.code == 0x0D) && d.size() >= 4) {
        std::snprintf(buf, sizeof buf, "file \"%.4s\"", reinterpret_cast<const char*>(d.data()));
    } else if (r.group == 0xA4 && r.code == 0x01 && d.size() >= 5) {
        // Byte 0 comes before the address and is not shown; 01 C0 A8 00 05 gives IP 192.168.0.5.
        std::snprintf(buf, sizeof buf, "IP %u.%u.%u.%u", d[1], d[2], d[3], d[4]);
    } else if (r.group == 0xA4 && r.code == 0x00 && d.size() >= 6) {
        std::snprintf(buf, sizeof buf, "MAC %02X-%02X-%02X-%02X-%02X-%02X", d[0], d[1], d[2], d[3], d[4], d[5]);
    }
    // File and program names are copied raw from the request, so anything outside printable ASCII
    // becomes a dot; a name byte 0x07 cannot reach a terminal or log as a control character.
    for (char* c = buf; *c; ++c)
        if (static_cast<unsigned char>(*c) < 0x20 || static_cast<unsigned char>(*c) > 0x7E) *c = '.';
    return buf;
}

}  // namespace cardsim
