// The private network of the broadcast tests is never half made: a thread that
// would stay on the host network makes it refuse.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "PrivateNetwork.h"

TEST(PrivateNetwork, RefusedWhileAnotherThreadExists) {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::thread other([&] {
        std::unique_lock<std::mutex> lk(m);
        cv.wait(lk, [&] { return done; });
    });
    const std::string why = privnet::Enter();
    {
        std::lock_guard<std::mutex> lk(m);
        done = true;
    }
    cv.notify_one();
    other.join();
    EXPECT_NE(why.find("other threads"), std::string::npos) << why;
}
