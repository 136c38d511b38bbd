#pragma once
// Joins one identified card connection and at most one client on the card's
// relay port, forwarding bytes both ways.
#include <atomic>
#include <cstdint>

#include "relay/ServerRun.h"

// Runs until the card fails, stays silent for longer than the card time-out,
// or its server stops (run, looked at once a round). Closes the card socket
// and every client before it returns; the listening socket stays with the caller.
void RunChannel(int listenSock, int cardSock, int port, const ServerRun& run, uint64_t session);

// While *acceptRun is non-zero, waits up to 1 s at a time for a client and puts
// it into *slot (-1: empty); a client still waiting there is closed.
void AcceptClientsThread(int listenSock, std::atomic<int>* slot, std::atomic<int>* acceptRun);
