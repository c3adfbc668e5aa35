/*
 * Runs the game loop, scripted input, sprite batching, texture upload from a worker thread and
 * effect parameters on the null backend, with no window or graphics device. Tests built on
 * NullPlatform start the platform before their body and shut it down after it. They write input
 * straight into InputState, or read what NullVideo recorded, and then check the result through the
 * same classes a game calls. The asset name and effect declaration tests need no platform, so they
 * stand outside the fixture.
 */
#include <gtest/gtest.h>

#include "core/GameConsole.h"

#include <atomic>
#include <thread>

#include "platform/Game.h"
#include "platform/Input.h"
#include "platform/NullVideo.h"
#include "platform/Platform.h"

namespace {
// A game that draws nothing and counts how often the loop calls each hook, so a test can compare
// the totals after RunFrames.
class CountingGame : public Game {
public:
    int initialised = 0, loaded = 0, updates = 0, draws = 0, exiting = 0;
    bool drawBeforeUpdate = false;
    // The update count is at least 1 when it is compared, so -1 means the game never asks to exit.
    int exitAt = -1;

protected:
    void Initialize() override { ++initialised; }
    void LoadContent() override { ++loaded; }
    void Update(const GameTime& t) override {
        EXPECT_DOUBLE_EQ(t.ElapsedGameTime, 1.0 / 60.0);
        // Counted before the comparison, so exitAt = 10 asks to exit during the tenth update, not
        // after it.
        ++updates;
        if (updates == exitAt)
            Exit();
    }
    void Draw(const GameTime&) override {
        // Draw with no update behind it would show a state the game has not yet computed; the flag
        // stays set once that happens.
        if (updates == 0)
            drawBeforeUpdate = true;
        ++draws;
    }
    void OnExiting() override { ++exiting; }
};

struct NullPlatform : ::testing::Test {
    // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test runs on a platform
    // that did not start.
    void SetUp() override { ASSERT_TRUE(Platform::Init(BackendKind::Null)); }
    void TearDown() override { Platform::Shutdown(); }
};
}

TEST_F(NullPlatform, RunsSixHundredFixedUpdatesWithoutAWindow) {
    CountingGame game;
    // Each frame runs one update and one draw, so both counts must equal the number of frames.
    game.RunFrames(600);
    EXPECT_EQ(game.initialised, 1);
    EXPECT_EQ(game.loaded, 1);
    EXPECT_EQ(game.updates, 600);
    EXPECT_EQ(game.draws, 600);
    EXPECT_FALSE(game.drawBeforeUpdate);
}

TEST_F(NullPlatform, ExitStopsTheLoopAndRunsExitingOnce) {
    CountingGame game;
    game.exitAt = 10;
    game.RunFrames(100);
    EXPECT_EQ(game.updates, 10);
    EXPECT_EQ(game.draws, 9);   // the update that asked to exit draws nothing
    EXPECT_EQ(game.exiting, 1);
}

TEST_F(NullPlatform, ScriptedFocus) {
    CountingGame game;
    EXPECT_TRUE(game.IsActive());
    // An override of 0 forces the game to report itself inactive, whatever the platform says.
    game.SetActiveOverride(0);
    EXPECT_FALSE(game.IsActive());
}

TEST_F(NullPlatform, ScriptedInputAndVibration) {
    // Written directly, without the event queue, so both keys are down at once and no EndUpdate is
    // needed.
    InputState::keyboard.SetKey(Keys::A, true);
    InputState::keyboard.SetKey(Keys::Space, true);
    InputState::mouse.ScrollWheelValue = 240;
    InputState::pads[1].IsConnected = true;
    InputState::pads[1].ThumbSticks.Left = {0.1f, -1.0f};

    auto kb = Keyboard::GetState();
    EXPECT_TRUE(kb.IsKeyDown(Keys::A));
    ASSERT_EQ(kb.GetPressedKeys().size(), 2u);
    EXPECT_EQ(kb.GetPressedKeys()[1], Keys::Space);
    EXPECT_EQ(Mouse::GetState().ScrollWheelValue, 240);

    auto pad = GamePad::GetState(1);
    EXPECT_EQ(pad.ThumbSticks.Left.X, 0.f);   // inside the dead zone
    // A stick at its limit stays at -1, because the range outside the dead zone is stretched to
    // reach the full value.
    EXPECT_EQ(pad.ThumbSticks.Left.Y, -1.f);
    EXPECT_FLOAT_EQ(GamePad::GetState(1, GamePadDeadZone::None).ThumbSticks.Left.X, 0.1f);

    EXPECT_TRUE(GamePad::SetVibration(1, 0.5f, 2.f));
    // The strong motor value of 2 is limited to 1 before it is stored, while 0.5 passes unchanged.
    EXPECT_EQ(InputState::vibration[1], (Vector2{0.5f, 1.f}));
    EXPECT_FALSE(GamePad::SetVibration(2, 1, 1));   // no pad there
    EXPECT_FALSE(GamePad::GetState(7).IsConnected);
}

TEST_F(NullPlatform, SpriteBatchFlushesRunsOfOneTextureAndRecordsState) {
    NullVideo* video = GetNullVideo();
    ASSERT_NE(video, nullptr);
    uint8_t white[4] = {255, 255, 255, 255};
    Texture2D a(1, 1, video->CreateTexture(1, 1, white));
    Texture2D b(1, 1, video->CreateTexture(1, 1, white));
    // Switched on before Begin, so that the record holds this batch's flushes.
    video->recording = true;
    SpriteBatch batch;
    batch.Begin(SpriteSortMode::Deferred, BlendState::Additive);
    batch.Draw(&a, Vector2{0, 0}, Color::White());
    batch.Draw(&a, Vector2{1, 0}, Color::White());
    batch.Draw(&b, Vector2{2, 0}, Color::White());
    batch.Draw(&a, Vector2{3, 0}, Color::White());
    batch.End();
    // The textures come in the order a, a, b, a, which makes runs of 2, 1 and 1. Joining the last
    // sprite to the first run would save a flush but draw it beneath b.
    ASSERT_EQ(video->record.size(), 3u);
    EXPECT_EQ(video->record[0].spriteCount, 2);
    EXPECT_EQ(video->record[1].texture, b.Handle());
    EXPECT_EQ(video->record[2].blend, BlendState::Additive);
    EXPECT_EQ(video->spriteCount, 4);
}

TEST_F(NullPlatform, WorkerThreadUploadsRunOnTheMainThread) {
    std::unique_ptr<Texture2D> made;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        std::vector<uint8_t> px(4 * 4 * 4, 255);
        made = CreateTextureAnyThread(4, 4, px.data());
        done = true;
    });
    // The upload needs the main thread, so the queue is drained until the worker reports back;
    // joining first could leave each waiting for the other.
    while (!done)
        Platform::DrainMainThreadQueue();
    worker.join();
    // Reading made is sound here because the worker stores it before setting done and has been
    // joined.
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Width, 4);
}

TEST(ContentNames, AbsoluteAndClimbingNamesAreRefused) {
    EXPECT_TRUE(ContentManager::IsSafeAssetName("gfx/sprites"));
    EXPECT_FALSE(ContentManager::IsSafeAssetName("/etc/passwd"));
    EXPECT_FALSE(ContentManager::IsSafeAssetName("../secret"));
    // The climb sits in the middle: gfx/.. returns to the root and the second .. leaves it, so
    // checking only the start of a name would miss it.
    EXPECT_FALSE(ContentManager::IsSafeAssetName("gfx/../../x"));
    EXPECT_FALSE(ContentManager::IsSafeAssetName(""));
    ContentManager content("Content");
    EXPECT_EQ(content.ResolvePath("../x"), "");
    EXPECT_EQ(content.ResolvePath("gfx/a.png"), "Content/gfx/a.png");
}

TEST(EffectDeclarations, UniformLinesBecomeParametersAndUnknownNamesStayInert) {
    // The declarations cover commented-out lines, a precision word before the type, spaces around
    // the brackets and an array length too large for a 32-bit int.
    Effect fx("fx/test", R"(
// uniform float Commented;
/* uniform vec2 AlsoCommented; */
uniform highp vec4 Tint;
uniform float Weights [ 8 ];
uniform mat4 Shift;
uniform sampler2D Texture1;
uniform float Absurd[99999999999];
void main() { fragColor = Tint * Weights[0]; }
)");
    struct Want {
        const char* name;
        EffectParameterType type;
        // 0 means a plain uniform that is not an array.
        int elements;
    } wants[] = {{"Tint", EffectParameterType::Vector4, 0},
                 {"Weights", EffectParameterType::Float, 8},
                 {"Shift", EffectParameterType::Matrix, 0},
                 {"Texture1", EffectParameterType::Texture, 0}};
    for (const Want& w : wants) {
        ASSERT_TRUE(fx.HasParameter(w.name)) << w.name;
        EXPECT_EQ(fx.Parameters(w.name).ParameterType, w.type) << w.name;
        EXPECT_EQ(fx.Parameters(w.name).Elements, w.elements) << w.name;
    }
    for (const char* absent : {"Commented", "AlsoCommented", "Absurd"})
        EXPECT_FALSE(fx.HasParameter(absent)) << absent;

    // An unknown name still yields a reference that callers can set without checking. The value is
    // dropped, and asking does not add the name to the effect.
    EffectParameter& unknown = fx.Parameters("Missing");
    unknown.SetValue(1.f);
    EXPECT_EQ(unknown.setCount, 0);
    EXPECT_FALSE(fx.HasParameter("Missing"));

    EffectParameter& tint = fx.Parameters("Tint");
    tint.SetValue(Vector4{1, 2, 3, 4});
    tint.SetValue(Vector4{1, 2, 3, 4});
    // The version rises with each accepted SetValue, even when the value is the same as before.
    EXPECT_EQ(tint.version, 2u);
    EXPECT_EQ(tint.values, (std::vector<float>{1, 2, 3, 4}));

    // A value of another type, or more elements than declared, is ignored with one line.
    GameConsole::StartCapture();
    tint.SetValue(0.5f);
    // The same mismatch a second time adds no line, so a wrong call made every frame cannot flood
    // the console.
    tint.SetValue(0.5f);
    float nine[9] = {};
    fx.Parameters("Weights").SetValue(nine, 9);
    std::string log = GameConsole::StopCapture();
    EXPECT_EQ(log,
              "Effect parameter Tint is a vec4, not a float: value ignored\n"
              "Effect parameter Weights is a float[8], not a float[9]: value ignored\n");
    // The refused values changed neither the stored numbers nor the version.
    EXPECT_EQ(tint.values, (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(tint.version, 2u);
}
