#include "FrontEndFixture.h"

#include <functional>

#include "gfx/Textures.h"
#include "menu/CreateCharacter.h"
#include "platform/NullVideo.h"

namespace {

// The sprites drawn into one render target over a couple of frames.
std::vector<NullVideo::RecordedDraw> DrawsInto(uint32_t target, const std::function<void()>& run) {
    NullVideo* video = GetNullVideo();
    video->record.clear();
    video->recording = true;
    run();
    video->recording = false;
    std::vector<NullVideo::RecordedDraw> out;
    for (auto& d : video->record)
        if (d.kind == NullVideo::RecordedDraw::Sprites && d.target == target) out.push_back(std::move(d));
    video->record.clear();
    return out;
}

TEST_F(FrontEnd, CreationPreviewDrawsTheHeroInsideItsBox) {
    ASSERT_NE(GetNullVideo(), nullptr);
    ASSERT_NO_FATAL_FAILURE(ToCreation("Ada"));
    auto* cc = Menu().Get<CreateCharacter>(MenuMgr::LEVEL_CREATE_CHARACTER);
    // The kit's sheets load in the background first: a few frames to ask for
    // them, then until none is loading (ten seconds only catch a hang).
    auto anyLoading = [] {
        for (const auto& t : Textures::tex)
            if (t->isLoading) return true;
        return false;
    };
    for (int i = 0; i < 5000 && (i < 300 || anyLoading()); i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Frames(1);
    }
    Frames(2);
    ASSERT_NE(cc->charTarg, nullptr);
    ASSERT_TRUE(cc->createChar.exists);

    const auto draws = DrawsInto(cc->charTarg->Handle(), [&] { Frames(2); });
    int sprites = 0;
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& d : draws) {
        sprites += d.spriteCount;
        for (const auto& v : d.vertices)
            minX = std::min(minX, v.x), maxX = std::max(maxX, v.x), minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    // A body of several cells, standing within the 280 x 320 box.
    EXPECT_GE(sprites, 2 * 5);
    EXPECT_GT(minX, -40.f);
    EXPECT_LT(maxX, 320.f);
    EXPECT_GT(minY, -40.f);
    EXPECT_LT(maxY, 340.f);
    EXPECT_LT(minX, 150.f);
    EXPECT_GT(maxX, 150.f);

    // The preview wears the chosen class's kit.
    EXPECT_EQ(cc->createChar.equipment.armor, cc->preview.armor);
}

}  // namespace
