#pragma once
// Which card (by barcode) is reachable on which relay port, and when each card
// session last sent data. One mutex guards both maps; it is held only while a
// map is read or changed.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include <boost/thread/mutex.hpp>

#include "relay/RelayClock.h"
#include "zm_sdk_dual_server.h"

struct CardHeartbeat {
    RelayTime lastData;
    int port = 0;
};

struct CardRegistry {
    boost::mutex mutex;
    std::map<std::string, int> portByBarcode;
    // Keyed by session: Linux hands a closed socket's number to the next card at once.
    std::map<uint64_t, CardHeartbeat> heartbeatBySession;
};

// Built on first use; the server's unload guard touches it at load so that it
// outlives every session.
CardRegistry& TheCardRegistry();

// The session's record gets now; a session without one gets {now, port}.
void TouchCardHeartbeat(uint64_t session, int port, RelayTime now);
void EraseCardHeartbeat(uint64_t session);
// Strictly more than the card time-out (60 s) since the last data; false
// without a record.
bool IsCardTimedOut(uint64_t session);
// Tests shorten the card time-out; it stays whole milliseconds.
void SetCardTimeout(std::chrono::milliseconds limit);
std::chrono::milliseconds CardTimeout();

// The newest session of a barcode overwrites an older entry.
void PublishCardPort(const std::string& barcode, int port);
// Erases the entry only while it still holds this session's port.
void WithdrawCardPort(const std::string& barcode, int port);

// The relay port published for exactly that barcode, or -1.
int LookupCardPort(const char* barcode);
// One entry per card in ascending byte-wise barcode order; the count written.
// NULL writes nothing and gives the number of cards registered now.
int CopyCardList(CardListEntry* out);
