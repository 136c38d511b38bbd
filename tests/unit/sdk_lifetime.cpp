// SDK start-up and shut-down bookkeeping, the setters and the SDK lock.
#include <gtest/gtest.h>

#include <future>

#include "core/SdkGlobals.h"
#include "link/SdkLifetime.h"
#include "platform/SocketStartup.h"

namespace {
// Drives SdkInit and SdkRelease through a fixed sequence and checks the init count, the socket
// flag and the socket users after each step, then tests the global lock and the setters. All of it
// works on process-wide globals, so the tests assert the starting values they rely on and put back
// what they change.
enum Op { kInit, kRelease };

TEST(SdkLifetime, BookkeepingTable) {
    // Each row holds the state after its step and builds on the rows before it, so they can't be
    // reordered. The flag, not the count, decides whether an init starts the sockets: the second
    // init finds 127 and leaves one user, the fourth step finds count 1 but flag 0 and starts them
    // again.
    const struct {
        Op op;
        int count;
        int flag;
        int socketUsers;
    } steps[] = {
        {kInit, 1, 127, 1},
        {kInit, 2, 127, 1},
        {kRelease, 1, 0, 0},     // sockets cleaned up whatever the count
        {kInit, 2, 127, 1},      // started again
        {kRelease, 1, 0, 0},
        {kRelease, 0, 0, 0},
        {kRelease, 0, 0, 0},     // an unbalanced release stops at 0
        {kInit, 1, 127, 1},
        {kRelease, 0, 0, 0},
    };
    ASSERT_EQ(g_sdkInitCount.load(), 0);
    ASSERT_EQ(g_wsaStarted.load(), 0);
    int i = 0;
    for (const auto& s : steps) {
        testing::internal::CaptureStdout();
        if (s.op == kInit) {
            EXPECT_EQ(SdkInit(), 0) << "step " << i;
        } else {
            SdkRelease();
        }
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(printed, s.op == kInit ? "Kestrum SDK Client Version:2021-06-01 1410;\r\n" : "")
            << "step " << i;
        EXPECT_EQ(g_sdkInitCount.load(), s.count) << "step " << i;
        EXPECT_EQ(g_wsaStarted.load(), s.flag) << "step " << i;
        EXPECT_EQ(SocketLayerUsers(), s.socketUsers) << "step " << i;
        ++i;
    }
}

TEST(SdkLifetime, LockIsUsableOutsideInitAndReentrant) {
    SdkRelease();  // count 0: the lock must still exist
    std::lock_guard<std::recursive_mutex> outer(g_sdkLock);
    std::lock_guard<std::recursive_mutex> inner(g_sdkLock);
    // The async policy forces a second thread. A deferred call would run on this thread inside
    // get(), where a recursive mutex lets its owner in again.
    auto other = std::async(std::launch::async, [] {
        const bool got = g_sdkLock.try_lock();
        // A lock that was obtained must be given back by the thread that took it.
        if (got) g_sdkLock.unlock();
        return got;
    });
    EXPECT_FALSE(other.get());
}

TEST(SdkLifetime, Setters) {
    ASSERT_EQ(g_packetLen.load(), 900);
    ASSERT_EQ(g_screenNum.load(), 0xFFFE);
    ASSERT_EQ(g_lastTcpPort.load(), 5005);
    const struct {
        int value;
        int result;
        uint16_t stored;
    } packet[] = {
        {70000, 0, 4464}, {900, 0, 900}, {0, -1, 900}, {65536, -1, 900}, {-1, 0, 0xFFFF}, {1, 0, 1},
    };
    // The low 16 bits are judged and stored: 70000 - 65536 = 4464 is accepted, while 0 and 65536
    // both come down to 0 and are refused. The 900 expected after a refusal is what the row before
    // left, so order matters.
    for (const auto& c : packet) {
        EXPECT_EQ(SdkSetPacketLen(c.value), c.result) << c.value;
        EXPECT_EQ(g_packetLen.load(), c.stored) << c.value;
    }
    SdkSetPacketLen(900);
    const struct {
        int value;
        uint16_t stored;
    } screen[] = {{5, 5}, {0x12345, 0x2345}, {-2, 0xFFFE}, {0, 0}};
    // Also cut to 16 bits, 0x12345 becoming 0x2345, but here 0 is a valid value.
    for (const auto& c : screen) {
        EXPECT_EQ(SdkSetScreenNum(c.value), 0) << c.value;
        EXPECT_EQ(g_screenNum.load(), c.stored) << c.value;
    }
    SdkSetScreenNum(0xFFFE);
}
}  // namespace
