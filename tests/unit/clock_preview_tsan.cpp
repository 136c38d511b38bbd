// A clock preview (no SDK lock, as the preview export runs) beside the writing
// of another clock under the SDK lock, as the program-file writer runs it.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "ClockFixture.h"
#include "areas/ClockTimeSource.h"
#include "core/SdkGlobals.h"

using namespace clocktest;

namespace {

TEST(ClockThreads, PreviewBesideAWrite) {
    setScreenParams(2, 0x0062, 1);
    setClockTimeSource([] {
        std::tm t{};
        t.tm_year = 124;
        t.tm_mon = 5;
        t.tm_mday = 1;
        t.tm_hour = 9;
        return t;
    });
    std::vector<uint8_t> firstPreview, firstRecord;
    std::thread preview([&] {
        TimeArea a;
        setHeader(a, 0, 0, 160, 32);
        ClockContent c = content(0, 0, 1, 12, 0, 1, kDejaVu);
        a.AddContentFontPath(&c);
        for (int i = 0; i < 20; ++i) {
            uint32_t len = 0;
            int32_t count = 0;
            a.GetOnePage(&len, &count);
            if (i == 0) firstPreview = a.m_previewPng;
            EXPECT_EQ(a.m_previewPng, firstPreview);
        }
    });
    std::thread writer([&] {
        TimeArea_G6 a;
        setHeader(a, 0, 0, 160, 32);
        ClockContent c = content(8, 4, 2, 12, 0, 0, "DejaVu Sans");
        a.AddContent(&c);
        for (int i = 0; i < 10; ++i) {
            std::lock_guard<std::recursive_mutex> lock(g_sdkLock);
            std::vector<uint8_t> data;
            const std::vector<uint8_t> r = writeG6(a, &data);
            if (i == 0) firstRecord = r;
            EXPECT_EQ(r, firstRecord);
        }
    });
    preview.join();
    writer.join();
    setClockTimeSource({});
    EXPECT_FALSE(firstPreview.empty());
    EXPECT_FALSE(firstRecord.empty());
}

}  // namespace
