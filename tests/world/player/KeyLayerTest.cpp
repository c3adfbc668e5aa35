#include "PlayerFixture.h"

#include "platform/Input.h"
#include "core/GameClock.h"

namespace {

struct KeyLayerTest : PlayerFixture {
    void SetUp() override {
        PlayerFixture::SetUp();
        InputState::Reset();
        InputState::pads[0].IsConnected = true;
        GameStateManager::activeFocus = true;
        GameClock::frameTime = 1.0f / 60;
    }
    void TearDown() override {
        InputState::Reset();
        PlayerFixture::TearDown();
    }
    // Runs `frames` frames of the key layer; the frames (from 1) on which `flag` was set.
    std::vector<int> Hold(int frames, bool Player::*flag) {
        std::vector<int> fired;
        for (int f = 1; f <= frames; f++) {
            p->UpdateGamepad();
            if (p->*flag) fired.push_back(f);
        }
        return fired;
    }
};

TEST_F(KeyLayerTest, HeldXRepeatsEveryFrameAfterHalfASecond) {
    InputState::pads[0].Buttons.X = ButtonState::Pressed;
    // The press, then every frame once the held time passes 0.5 s (30 frames
    // of 1/60 s add up to a hair over it in single precision).
    std::vector<int> fired = Hold(40, &Player::keyXInfo);
    ASSERT_GE(fired.size(), 2u);
    EXPECT_EQ(fired[0], 1);
    EXPECT_TRUE(fired[1] == 30 || fired[1] == 31) << fired[1];
    EXPECT_EQ(fired.back(), 40);
    EXPECT_EQ(int(fired.size()), 1 + 40 - fired[1] + 1);
}

TEST_F(KeyLayerTest, HeldDownRepeatsEveryTenthOfASecond) {
    InputState::pads[0].DPad.Down = ButtonState::Pressed;
    std::vector<int> fired = Hold(120, &Player::keyDown);
    ASSERT_GE(fired.size(), 3u);
    EXPECT_EQ(fired[0], 1);
    EXPECT_TRUE(fired[1] == 30 || fired[1] == 31) << fired[1];
    for (size_t i = 2; i < fired.size(); i++) {
        int gap = fired[i] - fired[i - 1];
        EXPECT_TRUE(gap == 6 || gap == 7) << gap;
    }
}

TEST_F(KeyLayerTest, KeyboardAndQueuedPresses) {
    InputState::keyboard.SetKey(Keys::Enter, true);
    p->keyQueueCancel = true;
    p->UpdateGamepad();
    EXPECT_TRUE(p->keyAccept);
    EXPECT_TRUE(p->keyBCancel);
    EXPECT_FALSE(p->keyQueueCancel);
    EXPECT_EQ(PlayerMgr::GetAccept(-1), 0);
    EXPECT_EQ(PlayerMgr::GetCancel(0), 0);
    EXPECT_EQ(PlayerMgr::GetCancel(1), -1);
    p->UpdateGamepad();   // still held: no new press
    EXPECT_FALSE(p->keyAccept);

    // While a name is typed, Space is a letter, not a confirm.
    InputState::keyboard.SetKey(Keys::Enter, false);
    InputState::keyboard.SetKey(Keys::Space, true);
    GameStateManager::gameState = GameStateManager::GAME_STATE_MENU;
    p->menuMgr.curLev = 16;
    p->UpdateGamepad();
    EXPECT_FALSE(p->keyAccept);

    // Without focus nothing is read.
    GameStateManager::activeFocus = false;
    p->keyQueueAccept = true;
    p->UpdateGamepad();
    EXPECT_FALSE(p->keyAccept);
}

TEST_F(KeyLayerTest, GamepadOwners) {
    p->gamepadIdx = 2;
    EXPECT_EQ(PlayerMgr::GetPlayerFromGamepad(2), p);
    Player* next = PlayerMgr::GetPlayerFromGamepad(3);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->active);
    EXPECT_EQ(next->gamepadIdx, 3);
}

}  // namespace

namespace {

TEST_F(KeyLayerTest, InventoryKeyOpensAndClosesExceptWhileDying) {
    GameStateManager::gameState = GameStateManager::GAME_STATE_PLAYING;
    Character& c = CharMgr::character[0];
    c.keys.keyInv = true;
    p->Update();
    EXPECT_TRUE(p->playerInv.active);
    c.keys.keyInv = true;
    p->Update();
    EXPECT_FALSE(p->playerInv.active);
    c.dyingFrame = 0.5f;
    c.keys.keyInv = true;
    p->Update();
    EXPECT_FALSE(p->playerInv.active);
    // Escape opens it from the keyboard.
    c.dyingFrame = 0;
    c.keys.keyInv = false;
    InputState::keyboard.SetKey(Keys::Escape, true);
    p->Update();
    EXPECT_TRUE(p->playerInv.active);
}

}  // namespace

namespace {

// The centre message: a second one is refused while the first shows, and
// taken once the first has less than a quarter second left.
TEST(PlayerPromptsTest, ANewMessageWaitsForTheLastQuarterSecondOfTheOld) {
    PlayerPrompts pr;
    pr.MakeMessage("Locked");
    EXPECT_FLOAT_EQ(pr.messageFrame, PlayerPrompts::MESSAGE_TIME);
    pr.Update(0.25f);
    pr.MakeMessage("Used the key.");
    EXPECT_EQ(pr.message, "Locked");
    pr.Update(2.55f);   // 0.2 s left
    pr.MakeMessage("Used the key.");
    EXPECT_EQ(pr.message, "Used the key.");
    EXPECT_FLOAT_EQ(pr.messageFrame, PlayerPrompts::MESSAGE_TIME);
    pr.Update(5);
    EXPECT_FLOAT_EQ(pr.messageFrame, 0);
    // It fades in over the first half second and out over the last.
    for (auto [frame, alpha] : {std::pair{3.f, 0.f}, {2.75f, 0.5f}, {1.5f, 1.f}, {0.25f, 0.5f}, {0.f, 0.f}})
        EXPECT_FLOAT_EQ(PlayerPrompts::MessageAlpha(frame), alpha) << frame;
}

}  // namespace

namespace {

TEST_F(KeyLayerTest, ItemKeysStepTheQuickRowOnlyWithTheInventoryShut) {
    GameStateManager::gameState = GameStateManager::GAME_STATE_PLAYING;
    Character& c = CharMgr::character[0];
    CharEquipment& e = c.equipment;
    e.Reset();
    p->Update();   // lets go of keys an earlier frame left down
    p->playerInv.active = false;
    e.consumable[0].catalogIdx = 0;
    e.incantation[0].catalogIdx = 0;
    e.selectedUseRow = CharEquipment::SELECTED_USE_CONSUMABLE;
    e.selConsumable = e.selIncantation = 0;
    c.keys.keyDpadRight = true;
    p->Update();
    EXPECT_EQ(e.selectedUseRow, CharEquipment::SELECTED_USE_INCANTATION);
    c.keys.keyDpadRight = false;
    c.keys.keyDpadLeft = true;
    p->playerInv.active = false;
    p->Update();
    EXPECT_EQ(e.selectedUseRow, CharEquipment::SELECTED_USE_CONSUMABLE);
    // With the inventory open the keys belong to it.
    p->playerInv.active = true;
    p->Update();
    EXPECT_EQ(e.selectedUseRow, CharEquipment::SELECTED_USE_CONSUMABLE);
    p->playerInv.active = false;
    c.keys.keyDpadLeft = false;
}

}  // namespace
