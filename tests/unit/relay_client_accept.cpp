// The channel's client-accept loop when the process has no descriptor left
// for the client that waits: it keeps to its pace instead of spinning.
#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "RelayTestNet.h"
#include "relay/Channel.h"

namespace {

double ThreadCpuSeconds(std::thread& th) {
    clockid_t id;
    timespec ts{};
    if (pthread_getcpuclockid(th.native_handle(), &id) != 0 || clock_gettime(id, &ts) != 0) {
        return -1;
    }
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

TEST(ClientAccept, NoDescriptorLeftDoesNotSpin) {
    int port = 0;
    const int listenSock = relaytest::ListenLoopback(port, 2);
    ASSERT_GE(listenSock, 0);
    sockaddr_in a = relaytest::LoopbackAddress(port);
    int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(client, 0);

    std::atomic<int> slot{-1};
    std::atomic<int> acceptRun{1};
    std::thread acceptor(AcceptClientsThread, listenSock, &slot, &acceptRun);

    // No descriptor free from here on: accepting the client that now connects fails.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    int lowestFree = dup(listenSock);
    ASSERT_GE(lowestFree, 0);
    close(lowestFree);
    rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(lowestFree);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);  // waits in the backlog
    const double cpuBefore = ThreadCpuSeconds(acceptor);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double cpu = ThreadCpuSeconds(acceptor) - cpuBefore;

    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
    acceptRun = 0;
    acceptor.join();
    // Once a descriptor is free again the client is taken in.
    int taken = slot.exchange(-1);
    if (taken < 0) {
        std::atomic<int> run{1};
        std::thread again(AcceptClientsThread, listenSock, &slot, &run);
        for (int i = 0; i < 300 && slot.load() < 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        run = 0;
        again.join();
        taken = slot.exchange(-1);
    }
    EXPECT_GE(taken, 0);

    // A loop that retried at once would have used about all of that second.
    EXPECT_GE(cpuBefore, 0.0);
    EXPECT_LT(cpu, 0.2);
    if (taken >= 0) close(taken);
    close(client);
    close(listenSock);
}

}  // namespace
