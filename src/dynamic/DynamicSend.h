#pragma once
// Sending a dynamic-area payload: the send step every add call shares, and
// the one-shot sender of the short commands (delete).
#include <cstdint>

#include "link/ByteBlock.h"

class KS_command;

enum class DynamicTransport { Tcp, Serial };

// Largest payload that goes out in one bulk frame; longer ones go in 1000-byte pieces.
constexpr uint32_t kDynamicOneFrameMax = 32768;

// Sends payload on an identified peer (answer room 0: only an acknowledgement
// succeeds) and returns the result as a signed 16-bit number.
int SendDynamicPayload(KS_command& peer, const ByteBlock& payload);

// The same, always in 1000-byte pieces whatever the size (the sound commands).
int SendDynamicPayloadInPieces(KS_command& peer, const ByteBlock& payload);

// One exchange on a transport of its own: TCP (address, low 16 bits of port)
// or serial (port name, low byte of port as the speed index). A transport
// that does not open or identify ends the call with its result, nothing sent.
int dynamicArea_SendCmd(const char* address, int port, const ByteBlock& payload, DynamicTransport kind);
