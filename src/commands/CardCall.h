#pragma once
// The shape every command export shares: build a transport on the stack,
// identify the card, run the exchanges, and let the destructor close it.
#include <cstddef>
#include <cstdint>

#include "link/KS_command.h"
#include "link/SerialPortPeer.h"
#include "link/TcpPeer.h"

// Where the card is: a TCP address and port, or a serial device and baud index.
struct CardLink {
    enum class Kind { Tcp, Serial };
    Kind kind;
    const char* where;
    int portOrBaud;

    static CardLink tcp(const char* ip, int port) { return {Kind::Tcp, ip, port}; }
    static CardLink serial(const char* name, int baudIndex) { return {Kind::Serial, name, baudIndex}; }
};

// Runs fn(KS_command&) on an identified transport; returns the identification's
// result when it fails, else fn's.
template <class Fn>
int withCard(const CardLink& link, Fn&& fn) {
    if (link.where == nullptr) {
        return -1;
    }
    if (link.kind == CardLink::Kind::Tcp) {
        KW_Client peer;
        int rc = peer.init(link.where, static_cast<uint16_t>(link.portOrBaud & 0xFFFF));
        return rc != 0 ? rc : fn(static_cast<KS_command&>(peer));
    }
    KW_serialPort peer;
    int rc = peer.init(link.where, static_cast<uint8_t>(link.portOrBaud & 0xFF));
    return rc != 0 ? rc : fn(static_cast<KS_command&>(peer));
}

// Room of every answer buffer the exports own.
constexpr int16_t kAnswerRoom = 1024;
// Most data bytes one request may carry so that the frame writers of both
// generations can still build it.
constexpr size_t kMaxRequestData = 32734;

// The timed on/off table travels in a 72-byte request: a count and 17 entries.
constexpr int kMaxTimingEntries = 17;

// Checked by the export (before connecting) and by KS_command alike.
inline bool timingArgsOk(int entries, const uint8_t* table) {
    return entries >= 0 && entries <= kMaxTimingEntries && (entries == 0 || table != nullptr);
}

// One exec_cmd, refusing (-1, nothing sent) a request the writers cannot build.
int exchange(KS_command& card, uint8_t group, uint8_t code, const uint8_t* data, size_t n,
             uint8_t* out, int16_t& capacity);
// The same for a command whose answer holds nothing the caller keeps: it lands
// in a zeroed local buffer of full room.
int exchangeDroppingAnswer(KS_command& card, uint8_t group, uint8_t code, const uint8_t* data,
                           size_t n);
