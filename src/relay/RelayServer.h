#pragma once
// The relay's life cycle: the listening port for cards, one session thread per
// card, and the handles that name the accept threads.
#include <atomic>
#include <cstdint>
#include <memory>

// 1 while a server runs; the accept loops and every channel poll it.
extern std::atomic<int> g_serverRunning;
// Advanced by every stop; each accept loop, and every session it starts, keeps
// the value its server started under.
extern std::atomic<uint64_t> g_serverEpoch;

// Sessions of one server that may wait for identification at once; a card
// connection beyond them is closed as soon as it is accepted.
constexpr int kMaxUnidentifiedSessions = 256;

// A non-zero handle, or 0 when the port is 0 or below or cannot be opened.
int StartRelayServer(int port);
// Clears the running flag, joins the accept thread of handle (when the flag was
// set) and shuts sockets down: 0, or -1 when they were not started.
int StopRelayServer(int handle);

// Card sessions still running (identification, channel, clean-up).
int LiveCardSessions();

// Accepts cards while the server started in epoch lives.
void AcceptCardsThread(int listenSock, uint64_t epoch);
// Owns cardSock: identifies the card, publishes its relay port, runs the
// channel. unidentified counts the server's sessions still identifying; this
// one was counted in by its accept loop and leaves it once identification ends.
void CardSessionThread(int cardSock, uint64_t epoch, std::shared_ptr<std::atomic<int>> unidentified);
