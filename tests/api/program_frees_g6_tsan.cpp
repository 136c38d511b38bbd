// The generation-6 free and the no-op background export never wait for the
// program's owner: a thread that does not own the object returns at once,
// while the owner is in the middle of an export body.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "zm_sdk_dual_server.h"

namespace {

TEST(ProgramFreesG6, NonOwnerReturnsAtOnce) {
    zmDual_program_deleteProgram();
    ProgramHeaderG6 header{};
    header.programNumber = 5;
    ASSERT_EQ(zmDual_program_addProgram_G6(&header), 0);  // this thread owns the object
    ProgramFileInfoG6 info;
    ASSERT_EQ(zmDual_program_IntegrateProgramFile_G6(&info), 0);

    std::atomic<int> freeResult{99}, addResult{99};
    std::thread other([&] {
        addResult = zmDual_progrm_AddBGAttribs_G6();
        freeResult = zmDual_program_freeBuffer_G6(&info);
    });
    // The owner keeps working meanwhile; the other thread must not need it to stop.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((freeResult == 99 || addResult == 99) && std::chrono::steady_clock::now() < until) {
        AreaParamsG6 area{};
        area.header.kind = 7;
        area.header.width = 8;
        area.header.height = 8;
        zmDual_program_addArea_G6(1, &area);
    }
    const bool returnedWhileOwned = freeResult != 99 && addResult != 99;
    zmDual_program_deleteProgram();  // lets a waiting thread go on, so join cannot hang
    other.join();
    EXPECT_TRUE(returnedWhileOwned);
    EXPECT_EQ(addResult, 0);
    EXPECT_EQ(freeResult, 0);
    EXPECT_EQ(static_cast<uint8_t*>(info.programData), nullptr);
    EXPECT_EQ(static_cast<uint8_t*>(info.dataData), nullptr);
}

}  // namespace
