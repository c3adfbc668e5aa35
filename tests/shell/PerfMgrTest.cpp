/*
 * Checks the frame-time history kept by PerfMgr, first as plain data and then as sprites counted
 * on the null backend. The history is static state, so each test starts it with Init and the
 * fixture resets it afterwards.
 */
#include <gtest/gtest.h>

#include "platform/Graphics.h"
#include "platform/NullVideo.h"
#include "platform/Platform.h"
#include "shell/PerfMgr.h"
#include "gfx/SpriteTools.h"

namespace {
struct PerfMgrTest : ::testing::Test {
    void TearDown() override { PerfMgr::Reset(); }
};
}

TEST_F(PerfMgrTest, UpdateShiftsTheRecordsAndTheOldestFallsOff) {
    PerfMgr::Init();
    // Frame n ends at index 101 - n: 101 at 0, 2 at 99, while frame 1 is pushed out.
    for (int i = 1; i <= 101; ++i)
        PerfMgr::Update(static_cast<float>(i), static_cast<float>(-i));
    EXPECT_EQ(PerfMgr::perfBlip[0].updateTime, 101.f);
    EXPECT_EQ(PerfMgr::perfBlip[0].drawTime, -101.f);
    EXPECT_EQ(PerfMgr::perfBlip[1].updateTime, 100.f);
    EXPECT_EQ(PerfMgr::perfBlip[99].updateTime, 2.f);   // the first frame has gone
    EXPECT_EQ(PerfMgr::perfBlip[99].drawTime, -2.f);

    PerfMgr::Init();
    EXPECT_EQ(PerfMgr::perfBlip[0].updateTime, 0.f);
}

TEST_F(PerfMgrTest, DrawPutsTwoBarsPerRecordIntoTheRunningPass) {
    ASSERT_TRUE(Platform::Init(BackendKind::Null));
    NullVideo* video = GetNullVideo();
    ASSERT_NE(video, nullptr);
    uint8_t white[4] = {255, 255, 255, 255};
    {
        // The inner scope destroys the texture before Platform::Shutdown.
        Texture2D tex(1, 1, video->CreateTexture(1, 1, white));
        PerfMgr::Init();
        PerfMgr::Update(0.001f, 0.002f);

        PerfMgr::Draw(&tex);   // no pass running: nothing drawn
        EXPECT_EQ(video->spriteCount, 0);

        SpriteTools::BeginAlpha();
        PerfMgr::Draw(nullptr);   // white texture not loaded yet: nothing
        PerfMgr::Draw(&tex);
        SpriteTools::End();
        // One Update still yields two bars for every record, and the null-texture call adds none.
        EXPECT_EQ(video->spriteCount, 2 * PerfMgr::TOTAL_PERF_BLIPS);
    }
    SpriteTools::Reset();
    Platform::Shutdown();
}
