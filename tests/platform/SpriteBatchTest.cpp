// Sprite-batch geometry and batching, checked on the null backend's record of
// each flush (corners clockwise from top-left, with texture coordinates).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "platform/Graphics.h"
#include "platform/NullVideo.h"
#include "platform/Platform.h"

namespace {

// One expected quad corner: its place on screen and its texture coordinate, where u and v run from
// 0 to 1 over the whole texture. The member order matches the braces in the case table, so {6, 0,
// 0.75f, 0} means x = 6, y = 0, u = 0.75, v = 0.
struct Corner {
    float x, y, u, v;
};

struct SpriteBatchNull : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(Platform::Init(BackendKind::Null));
        video = GetNullVideo();
        video->recording = true;
        // Width and height differ on purpose of the checks: with 4 x 2, a swap of the two shows up
        // in the corners. No pixels are supplied, as only the geometry is looked at.
        tex = std::make_unique<Texture2D>(4, 2, Platform::Video().CreateTexture(4, 2, nullptr));
        other = std::make_unique<Texture2D>(1, 1, Platform::Video().CreateTexture(1, 1, nullptr));
    }
    void TearDown() override {
        // Both textures are destroyed while the backend is still up; Shutdown has to come last.
        tex.reset();
        other.reset();
        Platform::Shutdown();
    }

    // Picks the sprite flushes out of the backend's record, oldest first, and skips other kinds of
    // draw. The result is a copy, so clearing the record afterwards does not disturb it.
    std::vector<NullVideo::RecordedDraw> Sprites() const {
        std::vector<NullVideo::RecordedDraw> out;
        for (const auto& r : video->record)
            if (r.kind == NullVideo::RecordedDraw::Sprites)
                out.push_back(r);
        return out;
    }

    NullVideo* video = nullptr;
    SpriteBatch batch;
    std::unique_ptr<Texture2D> tex, other;   // 4 x 2 and 1 x 1
};

// Compares one quad, corner by corner. The size check guards the indexing below; when it fails it
// leaves only this helper, and the calling test carries on with its next case. Positions get the
// looser tolerance because a turn by float(M_PI / 2) does not land on exact numbers.
void ExpectCorners(const std::vector<SpriteBatch::Vertex>& v, const Corner (&want)[4], const char* what) {
    ASSERT_EQ(v.size(), 4u) << what;
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(v[i].x, want[i].x, 1e-4) << what << " corner " << i << " x";
        EXPECT_NEAR(v[i].y, want[i].y, 1e-4) << what << " corner " << i << " y";
        EXPECT_NEAR(v[i].u, want[i].u, 1e-6) << what << " corner " << i << " u";
        EXPECT_NEAR(v[i].v, want[i].v, 1e-6) << what << " corner " << i << " v";
    }
}

}  // namespace

// Each case draws one sprite and compares its quad with corners worked out by hand. For the scaled
// origin, (2, 1) times 2 gives (4, 2), so the 8 x 4 quad starts at (10 - 4, 20 - 2) = (6, 18).
TEST_F(SpriteBatchNull, PlacesCornersForOriginScaleRotationAndMirroring) {
    const Rectangle middle{1, 0, 2, 2};
    struct Case {
        const char* name;
        std::function<void(SpriteBatch&, Texture2D*)> draw;
        Corner want[4];
    } cases[] = {
        {"plain",
         [](SpriteBatch& b, Texture2D* t) { b.Draw(t, Vector2{10, 20}, Color::White()); },
         {{10, 20, 0, 0}, {14, 20, 1, 0}, {14, 22, 1, 1}, {10, 22, 0, 1}}},
        {"origin is scaled with the sprite",
         [](SpriteBatch& b, Texture2D* t) { b.Draw(t, Vector2{10, 20}, nullptr, Color::White(), 0, {2, 1}, 2.f); },
         {{6, 18, 0, 0}, {14, 18, 1, 0}, {14, 22, 1, 1}, {6, 22, 0, 1}}},
        {"per-axis scale of a source region",
         [&](SpriteBatch& b, Texture2D* t) {
             // The region covers texels 1 to 3 of 4, hence u from 0.25 to 0.75. Its width of 2
             // times 3 gives 6, its height of 2 times 1 stays 2.
             b.Draw(t, Vector2{0, 0}, &middle, Color::White(), 0, {}, Vector2{3, 1});
         },
         {{0, 0, 0.25f, 0}, {6, 0, 0.75f, 0}, {6, 2, 0.75f, 1}, {0, 2, 0.25f, 1}}},
        {"quarter turn clockwise about the position",
         [](SpriteBatch& b, Texture2D* t) {
             // With y pointing down, the turn sends an offset (x, y) to (-y, x). The top-right
             // offset (4, 0) becomes (0, 4), so that corner lands at (10, 24).
             b.Draw(t, Vector2{10, 20}, nullptr, Color::White(), float(M_PI / 2), {}, 1.f);
         },
         {{10, 20, 0, 0}, {10, 24, 1, 0}, {8, 24, 1, 1}, {8, 20, 0, 1}}},
        {"horizontal mirror swaps u only",
         [](SpriteBatch& b, Texture2D* t) {
             b.Draw(t, Vector2{10, 20}, nullptr, Color::White(), 0, {}, 1.f, SpriteEffects::FlipHorizontally);
         },
         {{10, 20, 1, 0}, {14, 20, 0, 0}, {14, 22, 0, 1}, {10, 22, 1, 1}}},
        {"destination rectangle with an origin in source pixels",
         [](SpriteBatch& b, Texture2D* t) {
             // The rectangle is twice the texture's size on both axes, so the origin (2, 1) counts
             // as (4, 2) on screen and the quad starts at (5 - 4, 5 - 2) = (1, 3).
             b.Draw(t, Rectangle{5, 5, 8, 4}, nullptr, Color::White(), 0, Vector2{2, 1});
         },
         {{1, 3, 0, 0}, {9, 3, 1, 0}, {9, 7, 1, 1}, {1, 7, 0, 1}}},
    };
    for (const Case& c : cases) {
        // The record keeps growing across batches, so without this the count of one flush below
        // would fail from the second case on.
        video->record.clear();
        batch.Begin();
        c.draw(batch, tex.get());
        batch.End();
        auto draws = Sprites();
        ASSERT_EQ(draws.size(), 1u) << c.name;
        ExpectCorners(draws[0].vertices, c.want, c.name);
    }
}

TEST_F(SpriteBatchNull, ClampsColoursPerChannel) {
    batch.Begin();
    // Two channels lie above 1, one below 0 and one inside the range, so the expected colour is
    // (1, 0, 0.5, 1). Exact comparison works as floats hold these values without rounding.
    batch.Draw(tex.get(), Vector2{0, 0}, Color(2.f, -1.f, 0.5f, 3.f));
    batch.End();
    auto draws = Sprites();
    ASSERT_EQ(draws.size(), 1u);
    for (const auto& v : draws[0].vertices) {
        EXPECT_EQ(v.r, 1.f);
        EXPECT_EQ(v.g, 0.f);
        EXPECT_EQ(v.b, 0.5f);
        EXPECT_EQ(v.a, 1.f);
    }
}

// Sprites sharing a texture join one flush only when they follow each other. The accepted draws
// run tex, tex, other, tex and give flushes of 2, 1 and 1; joining the last sprite to the first
// two would put it beneath the one drawn from the other texture.
TEST_F(SpriteBatchNull, FlushesRunsOfOneTextureInOrderWithTheBatchState) {
    Effect fx("fx/test", "uniform float Amount;\nvoid main() { fragColor = vColor * Amount; }\n");
    batch.Draw(tex.get(), Vector2{0, 0}, Color::White());   // before Begin: ignored
    batch.Begin(SpriteSortMode::Deferred, BlendState::Additive, SamplerState::PointClamp, &fx);
    batch.Draw(tex.get(), Vector2{0, 0}, Color::White());
    batch.Draw(tex.get(), Vector2{1, 0}, Color::White());
    batch.Draw(other.get(), Vector2{2, 0}, Color::White());
    batch.Draw(nullptr, Vector2{3, 0}, Color::White());      // no texture: ignored
    batch.Draw(tex.get(), Vector2{4, 0}, Color::White());
    EXPECT_TRUE(Sprites().empty()) << "deferred: nothing is sent before End";
    batch.End();

    auto draws = Sprites();
    ASSERT_EQ(draws.size(), 3u);
    const int counts[] = {2, 1, 1};
    const uint32_t textures[] = {tex->Handle(), other->Handle(), tex->Handle()};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(draws[i].spriteCount, counts[i]);
        EXPECT_EQ(draws[i].texture, textures[i]);
        EXPECT_EQ(draws[i].blend, BlendState::Additive);
        EXPECT_EQ(draws[i].sampler, SamplerState::PointClamp);
        EXPECT_EQ(draws[i].effect, "fx/test");
    }
    // The last flush must hold the sprite placed at x = 4, not the textureless one asked for at x
    // = 3.
    EXPECT_FLOAT_EQ(draws[2].vertices[0].x, 4.f);
}
