#include "relay/Channel.h"

#include <cstring>
#include <exception>
#include <thread>
#include <vector>

#include <boost/thread/thread.hpp>

#include "platform/SocketIo.h"
#include "platform/TcpListener.h"
#include "relay/CardRegistry.h"
#include "relay/NetbeatFilter.h"
#include "relay/RelayClock.h"

namespace {

constexpr size_t kChannelBuffer = 20480;
constexpr int kRoundMs = 100;
constexpr short kExceptional = POLLERR | POLLPRI | POLLNVAL;

// Bytes waiting for one side, kept across sends that find no room.
struct Pending {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kChannelBuffer, 0);
    size_t count = 0;

    size_t room() const { return kChannelBuffer - count; }
    void append(const uint8_t* p, size_t n) {
        std::memcpy(bytes.data() + count, p, n);
        count += n;
    }
};

enum class Flush { Done, Blocked, Failed };

// Sends from where the last send stopped; what could not go out moves to the front.
Flush FlushTo(int fd, Pending& p) {
    size_t sent = 0;
    Flush result = Flush::Done;
    while (sent < p.count) {
        ssize_t n = platform::SendNoWait(fd, p.bytes.data() + sent, p.count - sent);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        result = (n < 0 && platform::WouldBlock()) ? Flush::Blocked : Flush::Failed;
        break;
    }
    std::memmove(p.bytes.data(), p.bytes.data() + sent, p.count - sent);
    p.count -= sent;
    return result;
}

// Readable now, without waiting and without taking anything.
bool CardHasBytesWaiting(int fd) {
    pollfd p{fd, POLLIN, 0};
    return platform::PollSockets(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;
}

void Drop(int& fd) {
    platform::CloseTcp(fd);
    fd = -1;
}

}  // namespace

void AcceptClientsThread(int listenSock, std::atomic<int>* slot, std::atomic<int>* acceptRun) {
    while (acceptRun->load() != 0) {
        int r = platform::WaitReadable(listenSock, 1000);
        if (r < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kRoundMs));
            continue;
        }
        if (r == 0) {
            continue;
        }
        int client = platform::AcceptTcp(listenSock, false);
        if (client < 0) {
            // The client stays queued (no descriptor left, say): the next wait
            // would return at once.
            std::this_thread::sleep_for(std::chrono::milliseconds(kRoundMs));
            continue;
        }
        int waiting = slot->exchange(client);
        if (waiting >= 0) {
            platform::CloseTcp(waiting);
        }
    }
}

void RunChannel(int listenSock, int cardSock, int port, const ServerRun& run, uint64_t session) {
    std::atomic<int> slot{-1};
    std::atomic<int> acceptRun{1};
    boost::thread acceptor;
    bool accepting = true;
    try {
        acceptor = boost::thread(AcceptClientsThread, listenSock, &slot, &acceptRun);
    } catch (const std::exception&) {
        accepting = false;  // a card nobody can reach: end the channel
    }
    TouchCardHeartbeat(session, port, RelayNow());

    std::vector<uint8_t> cardChunk(kChannelBuffer, 0);
    std::vector<uint8_t> clientChunk(kChannelBuffer, 0);
    Pending toClient;
    Pending toCard;
    int client = -1;

    bool live = accepting && run.live();
    while (live) {
        // A card whose bytes wait unread behind a full buffer for the client
        // is still sending: its waiting bytes count as heard from.
        if (toClient.room() == 0 && CardHasBytesWaiting(cardSock)) {
            TouchCardHeartbeat(session, port, RelayNow());
        }
        if (IsCardTimedOut(session)) {
            break;
        }
        int fresh = slot.exchange(-1);
        if (fresh >= 0) {
            if (client >= 0) {
                platform::CloseTcp(client);
            }
            client = fresh;
        }

        // A side whose pending bytes fill the buffer is not read from.
        pollfd fds[2];
        fds[0] = {cardSock,
                  static_cast<short>(POLLPRI | (toClient.room() > 0 ? POLLIN : 0) |
                                     (toCard.count > 0 ? POLLOUT : 0)),
                  0};
        fds[1] = {client,
                  static_cast<short>(POLLPRI | (toCard.room() > 0 ? POLLIN : 0) |
                                     (toClient.count > 0 ? POLLOUT : 0)),
                  0};
        int rc = platform::PollSockets(fds, client >= 0 ? 2 : 1, kRoundMs);
        if (rc < 0) {
            if (client >= 0) {
                Drop(client);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(kRoundMs));
            live = run.live();
            continue;
        }
        if (rc == 0) {
            live = run.live();
            continue;
        }
        const short cardEv = fds[0].revents;
        const short clientEv = client >= 0 ? fds[1].revents : 0;
        // A hang-up on a side that is not being read would wake every round.
        bool cardGone = (cardEv & POLLHUP) != 0 && (fds[0].events & POLLIN) == 0;
        bool clientGone = (clientEv & POLLHUP) != 0 && (fds[1].events & POLLIN) == 0;

        if (client >= 0 && ((clientEv & kExceptional) != 0 || clientGone)) {
            Drop(client);
        } else if ((cardEv & kExceptional) != 0 || cardGone) {
            break;
        }
        if ((cardEv & POLLOUT) != 0 && toCard.count > 0 && FlushTo(cardSock, toCard) == Flush::Failed) {
            break;
        }
        if (client >= 0 && (clientEv & POLLOUT) != 0 && toClient.count > 0 &&
            FlushTo(client, toClient) == Flush::Failed) {
            Drop(client);  // what it did not take waits for the next client
        }
        if ((cardEv & (POLLIN | POLLHUP)) != 0 && toClient.room() > 0) {
            ssize_t n = platform::RecvNoWait(cardSock, cardChunk.data(), toClient.room());
            if (n == 0 || (n < 0 && !platform::WouldBlock())) {
                break;
            }
            if (n > 0) {
                size_t len = static_cast<size_t>(n);
                UpdateHeartbeat(session, port, cardChunk.data(), len);
                if (client < 0) {
                    live = run.live();
                    continue;
                }
                toClient.append(cardChunk.data(), len);
            }
        }
        if (client >= 0 && (clientEv & (POLLIN | POLLHUP)) != 0 && toCard.room() > 0) {
            ssize_t n = platform::RecvNoWait(client, clientChunk.data(), toCard.room());
            if (n == 0 || (n < 0 && !platform::WouldBlock())) {
                Drop(client);
            } else if (n > 0) {
                toCard.append(clientChunk.data(), static_cast<size_t>(n));
            }
        }
        live = run.live();
    }

    platform::CloseTcp(cardSock);
    acceptRun.store(0);
    if (client >= 0) {
        platform::CloseTcp(client);
    }
    int waiting = slot.exchange(-1);
    if (waiting >= 0) {
        platform::CloseTcp(waiting);
    }
    if (acceptor.joinable()) {
        acceptor.join();
    }
    // The acceptor may have put one more client in before it saw the flag.
    waiting = slot.exchange(-1);
    if (waiting >= 0) {
        platform::CloseTcp(waiting);
    }
}
