#pragma once
// The relay's life cycle: the listening port for cards, one session thread per
// card, and the handles that name the accept threads.
#include <atomic>

// 1 while a server runs; the accept loops and every channel poll it.
extern std::atomic<int> g_serverRunning;

// A non-zero handle, or 0 when the port is 0 or below or cannot be opened.
int StartRelayServer(int port);
// Clears the running flag, joins the accept thread of handle (when the flag was
// set) and shuts sockets down: 0, or -1 when they were not started.
int StopRelayServer(int handle);

// Card sessions still running (identification, channel, clean-up).
int LiveCardSessions();

void AcceptCardsThread(int listenSock);
// Owns cardSock: identifies the card, publishes its relay port, runs the channel.
void CardSessionThread(int cardSock);
