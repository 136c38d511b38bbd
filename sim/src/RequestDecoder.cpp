/*
 * Parses one wire frame into a Request, keeping as many fields as can be read even when the frame
 * is bad. decodeRequest unescapes the frame, reads the common five-byte start and lets the version
 * byte choose a layout. The layout decoders fill the fields and the XOR, length and CRC flags,
 * which decodeRequest finally turns into an error text.
 */
#include "cardsim/Codec.h"
#include "cardsim/Request.h"

namespace cardsim {

const char* kindName(RequestKind k) {
    switch (k) {
    case RequestKind::Search: return "search";
    case RequestKind::Gen5: return "v5";
    case RequestKind::Gen6: return "v7";
    case RequestKind::Bulk: return "bulk";
    default: return "invalid";
    }
}

namespace {

void fail(Request& r, const char* why) {
    // The first error wins, so later checks cannot hide a more basic one such as a missing end
    // byte.
    if (r.error.empty()) r.error = why;
}

// The caller must ensure five bytes from at. Data is cut at the end of the body while dataLength
// keeps the declared value, so the caller's length check still notices the difference.
void decodeCommand(Request& r, size_t at) {
    const Bytes& b = r.body;
    r.lead = b[at];
    r.group = b[at + 1];
    r.code = b[at + 2];
    r.dataLength = get16(b, at + 3);
    size_t end = at + 5 + r.dataLength;
    if (end > b.size()) end = b.size();
    r.data.assign(b.begin() + at + 5, b.begin() + end);
}

void decodeSearch(Request& r) {
    const Bytes& b = r.body;
    if (b.size() < 19) return fail(r, "search frame shorter than 19 bytes");
    r.kind = RequestKind::Search;
    r.typeWord = get16(b, 6);
    r.serial = get16(b, 8);
    r.commandLength = get16(b, 10);
    r.crc = get16(b, 12);
    r.xorOk = xorOf(b.data(), 14) == b[14];
    r.group = b[15];
    r.code = b[16];
    r.dataLength = get16(b, 17);
    r.data.assign(b.begin() + 19, b.end());
    // The command is just the four bytes at 15-18: group, code and data length. Data follows from
    // 19 and is covered by neither commandLength nor the CRC.
    r.lengthOk = r.commandLength == 4 && b.size() == 19u + r.dataLength;
    size_t n = 15u + r.commandLength <= b.size() ? r.commandLength : b.size() - 15;
    r.command.assign(b.begin() + 15, b.begin() + 15 + n);
    r.crcOk = r.lengthOk && crc16Arc(r.command) == r.crc;
}

// cmd is where the command starts, and the byte before it holds the XOR of the whole header. With
// cmd 27 and 3 data bytes, commandLength must be 8 and the body 35 bytes.
void decodeFramed(Request& r, size_t cmd) {
    const Bytes& b = r.body;
    if (b.size() < cmd + 5) return fail(r, "frame shorter than its header and command head");
    r.kind = r.version == kVersionG5 ? RequestKind::Gen5 : RequestKind::Gen6;
    r.byte5 = b[5];
    r.typeWord = get16(b, 6);
    r.byte8 = b[8];
    r.byte9 = b[9];
    r.serial = get16(b, 10);
    r.byte14 = b[14];
    r.commandLength = get16(b, 22);
    r.crc = get16(b, 24);
    r.xorOk = xorOf(b.data(), cmd - 1) == b[cmd - 1];
    decodeCommand(r, cmd);
    r.lengthOk = r.commandLength == r.dataLength + 5u && b.size() == cmd + 5u + r.dataLength;
    size_t n = cmd + r.commandLength <= b.size() ? r.commandLength : b.size() - cmd;
    r.command.assign(b.begin() + cmd, b.begin() + cmd + n);
    r.crcOk = cmd + r.commandLength <= b.size() && crc16Arc(r.command) == r.crc;
}

void decodeBulk(Request& r) {
    const Bytes& b = r.body;
    if (b.size() < 18) return fail(r, "bulk frame shorter than 18 bytes");
    r.kind = RequestKind::Bulk;
    r.typeWord = get16(b, 6);
    const size_t n = get32(b, 12);  // size_t: a hostile length must not wrap
    // Only the low 16 bits fit here; r.command.size() gives the full length once the command is
    // copied.
    r.commandLength = static_cast<uint16_t>(n);
    r.lengthOk = b.size() == 18 + n;
    r.xorOk = true;  // bulk frames carry no XOR
    if (18 + n > b.size()) return fail(r, "bulk length field runs past the frame");
    r.command.assign(b.begin() + 16, b.begin() + 16 + n);
    r.crc = get16(b, 16 + n);
    // This CRC also covers the 16 header bytes, so n = 5 means 21 bytes checked and a body of 23.
    r.crcOk = crc16Arc(b.data(), 16 + n) == r.crc;
    if (n >= 3) {
        r.lead = r.command[0];
        r.group = r.command[1];
        r.code = r.command[2];
    }
    if (n >= 5) {
        r.dataLength = get16(r.command, 3);
        r.data.assign(r.command.begin() + 5, r.command.end());
    }
}

}  // namespace

Request decodeRequest(const Bytes& wire) {
    Request r;
    r.wire = wire;
    while (r.preamble < wire.size() && wire[r.preamble] == kFrameHead) ++r.preamble;
    r.framed = !wire.empty() && wire.front() == kFrameHead && wire.back() == kFrameTail;
    r.body = unescapeFrame(wire);
    // Decoding goes on after this error, so an unframed request still shows its fields.
    if (!r.framed) fail(r, wire.empty() || wire.front() != kFrameHead ? "no start byte" : "no end byte");
    if (r.body.size() < 5) {
        fail(r, "frame too short");
        return r;
    }
    r.destination = get16(r.body, 0);
    r.word2 = get16(r.body, 2);
    r.version = r.body[4];
    switch (r.version) {
    case kVersionSearch: decodeSearch(r); break;
    case kVersionG5: decodeFramed(r, 27); break;
    case kVersionG6: decodeFramed(r, 28); break;
    case kVersionBulk: decodeBulk(r); break;
    default: fail(r, "unknown version byte"); return r;
    }
    // A decoder that gave up early also reaches these checks, but its own message stands.
    if (!r.xorOk) fail(r, "header XOR mismatch");
    if (!r.lengthOk) fail(r, "length fields do not match the frame");
    if (!r.crcOk) fail(r, "CRC mismatch");
    return r;
}

}  // namespace cardsim
