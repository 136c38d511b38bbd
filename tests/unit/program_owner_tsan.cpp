// The one program object and its owner thread, under several threads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "program/ProgramAccess.h"
#include "program/ProgramObj.h"
#include "program/ProgramObj_g6.h"
#include "zm_sdk_dual_server.h"

namespace {

using namespace std::chrono_literals;

class Gate {
public:
    void open() {
        std::lock_guard<std::mutex> l(m_);
        open_ = true;
        cv_.notify_all();
    }
    void wait() {
        std::unique_lock<std::mutex> l(m_);
        cv_.wait(l, [&] { return open_; });
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool open_ = false;
};

class ProgramOwner : public ::testing::Test {
protected:
    void SetUp() override { zmDual_program_deleteProgram(); }
    void TearDown() override { zmDual_program_deleteProgram(); }
};

}  // namespace

TEST_F(ProgramOwner, ThreadsStartingTogetherShareOneObject) {
    constexpr int kThreads = 4;
    std::atomic<int> ready{0};
    std::vector<ProgramObj*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            ready.fetch_add(1);
            while (ready.load() < kThreads) std::this_thread::yield();
            ProgramAccess p = GetProgramObj();
            seen[i] = p.get();
            // The thread ends still owning it: the next one adopts the object.
        });
    }
    for (auto& t : threads) t.join();
    const std::set<ProgramObj*> distinct(seen.begin(), seen.end());
    ASSERT_EQ(distinct.size(), 1u);
    EXPECT_NE(*distinct.begin(), nullptr);
}

TEST_F(ProgramOwner, NonOwnerWaitsUntilTheDeleteThenMakesItsOwnClass) {
    ProgramObj* first = nullptr;
    {
        ProgramAccess p = GetProgramObj();  // this thread owns a generation-5 object
        first = p.get();
        EXPECT_EQ(dynamic_cast<ProgramObj_g6*>(first), nullptr);
    }
    std::atomic<bool> got{false};
    std::atomic<bool> wasG6{false};
    std::thread other([&] {
        ProgramAccess p = GetProgramObj_g6();
        wasG6 = dynamic_cast<ProgramObj_g6*>(p.get()) != nullptr;
        got = true;
    });
    std::this_thread::sleep_for(350ms);
    EXPECT_FALSE(got.load());
    {
        ProgramAccess mine = GetProgramObj();  // the owner is never held up
        EXPECT_EQ(mine.get(), first);
    }
    EXPECT_EQ(zmDual_program_deleteProgram(), 0);
    other.join();
    EXPECT_TRUE(got.load());
    EXPECT_TRUE(wasG6.load());
}

TEST_F(ProgramOwner, AnEndedOwnersObjectIsAdopted) {
    std::thread creator([] {
        ProgramHeaderG5 h;
        std::memset(&h, 0, sizeof h);
        h.programNumber = 7;
        EXPECT_EQ(zmDual_program_addProgram(&h), 0);
    });
    creator.join();
    {
        ProgramAccess p = GetProgramObj();
        ASSERT_NE(p.get(), nullptr);
        EXPECT_EQ(std::string(p->m_fileName.begin(), p->m_fileName.end()), "P007");
    }
    EXPECT_EQ(programOwnerThread(), std::this_thread::get_id());
}

TEST_F(ProgramOwner, DeleteWaitsForTheBodyInProgress) {
    Gate inBody;
    std::atomic<bool> bodyDone{false};
    std::thread owner([&] {
        ProgramAccess p = GetProgramObj();
        inBody.open();
        std::this_thread::sleep_for(200ms);
        p->m_programCrc = 1;  // still a live object
        bodyDone = true;
    });
    inBody.wait();
    EXPECT_EQ(zmDual_program_deleteProgram(), 0);
    EXPECT_TRUE(bodyDone.load());
    owner.join();
    EXPECT_EQ(accessProgram().get(), nullptr);
}

TEST_F(ProgramOwner, FreeBufferDoesNotWaitForOwnership) {
    ProgramFileInfoG5 info;
    std::memset(&info, 0, sizeof info);
    std::thread owner([&] {
        ASSERT_EQ(zmDual_program_IntegrateProgramFile(&info), 0);
    });
    owner.join();
    {
        // Another live thread owns the object now; this one frees all the same.
        Gate owned, done;
        std::thread holder([&] {
            { ProgramAccess p = GetProgramObj(); }
            owned.open();
            done.wait();
        });
        owned.wait();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(zmDual_program_freeBuffer(&info), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
        EXPECT_EQ(static_cast<uint8_t*>(info.data), nullptr);
        done.open();
        holder.join();
    }
}
