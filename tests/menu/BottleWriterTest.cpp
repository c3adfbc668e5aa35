// The bottle-message writer in the sample game, played through the keyboard,
// a pad and the mouse as a player gives them: the bottle from the quick row,
// the letter wheel, the word columns, the finish, the bottle laid down and
// read again with the use key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "character/Character.h"
#include "input/MouseMgr.h"
#include "map/AldreneMgr.h"
#include "menu/DialogMenuMgr.h"
#include "menu/ViewMessage.h"
#include "menu/WriteMessage.h"
#include "online/BottleMessageMgr.h"
#include "online/RuneMessage.h"
#include "platform/Input.h"
#include "player/PlayerDraw.h"
#include "player/PlayerMgr.h"
#include "shell/ConfigMgr.h"
#include "shell/ScenarioFixture.h"

namespace {

using B = BottleMessageMgr;
using DM = DialogMenuMgr;

// Open ground on the shore, outside every Aldrene.
constexpr Vector2 SHORE{4400, 14816};

class BottleWriterTest : public fixture::SampleGameTest {
protected:
    void SetUp() override {
        StartNewGame();
        B::Reset();
        ConfigMgr::mouseControl = ConfigMgr::MOUSE_CONTROL_OFF;
    }
    void TearDown() override {
        ConfigMgr::mouseControl = ConfigMgr::MOUSE_CONTROL_OFF;
        InputState::Reset();
        MouseMgr::Reset();
        Player& p = Main();
        p.dialogMenu.active = false;
        p.dialog.active = false;
        B::Reset();
    }

    Player& Main() { return PlayerMgr::player[0]; }
    DM& Menu() { return Main().dialogMenu; }
    WriteMessage& Writer() { return *Menu().Get<WriteMessage>(DM::LEVEL_WRITE_MESSAGE); }
    float Scale() { return PlayerDraw::Get(0).scale; }

    // The hero stands at `at` with a message bottle as the selected quick item.
    void HoldBottle(Vector2 at) {
        hero->loc = at;
        hero->traj = {};
        hero->face = Character::FACE_RIGHT;
        Frames(10);
        Player& p = Main();
        const int inv = p.AddInvItem("msg_bottle/3");
        ASSERT_GE(inv, 0);
        for (auto& s : hero->equipment.consumable) s.Remove(hero);
        for (auto& s : hero->equipment.incantation) s.Remove(hero);
        hero->equipment.consumable[0].SetFromInventory(inv, hero);
        hero->equipment.selConsumable = 0;
        hero->equipment.selectedUseRow = CharEquipment::SELECTED_USE_CONSUMABLE;
    }
    void Key(Keys k) {
        InputState::keyboard.SetKey(k, true);
        Frames(2);
        InputState::keyboard.SetKey(k, false);
        Frames(2);
    }
    void PadButton(ButtonState GamePadButtons::*button) {
        InputState::pads[0].Buttons.*button = ButtonState::Pressed;
        Frames(2);
        InputState::pads[0].Buttons.*button = ButtonState::Released;
        Frames(2);
    }
    void PadDpad(ButtonState GamePadDPad::*dir) {
        InputState::pads[0].DPad.*dir = ButtonState::Pressed;
        Frames(2);
        InputState::pads[0].DPad.*dir = ButtonState::Released;
        Frames(2);
    }
    // A mouse move that wakes the pointer (both coordinates change).
    void MouseTo(Vector2 at) {
        InputState::mouse.X = int(std::lround(at.X)) + 1;
        InputState::mouse.Y = int(std::lround(at.Y)) + 1;
        Frames(1);
        InputState::mouse.X = int(std::lround(at.X));
        InputState::mouse.Y = int(std::lround(at.Y));
        Frames(1);
    }
    void Click() {
        InputState::mouse.LeftButton = ButtonState::Pressed;
        Frames(2);
        InputState::mouse.LeftButton = ButtonState::Released;
        Frames(2);
    }
    // Opens the writer with the use-item key and waits out its fade.
    void OpenWriter() {
        Key(Keys::F);
        ASSERT_TRUE(Menu().active);
        ASSERT_EQ(Menu().curLev, DM::LEVEL_WRITE_MESSAGE);
        Frames(30);
    }
    // The page and the word-column entry of an English word.
    static std::pair<int, int> Find(WriteMessage& w, const std::string& eng) {
        for (size_t l = 0; l < RuneMessage::words.size(); ++l)
            for (size_t k = 0; k < RuneMessage::words[l].size(); ++k)
                if (RuneMessage::words[l][k].engText == eng) {
                    const int keep = w.selLetter;
                    w.selLetter = int(l);
                    w.UpdateWordMap();
                    const int at = int(std::find(w.wordMap.begin(), w.wordMap.end(), int(k)) - w.wordMap.begin());
                    w.selLetter = keep;
                    w.UpdateWordMap();
                    return {int(l), at};
                }
        return {-1, -1};
    }
    // The stick held toward a screen direction (y down), at a strength.
    static void Stick(float angle, float strength) {
        InputState::pads[0].ThumbSticks.Left = Vector2{std::cos(angle) * strength, -std::sin(angle) * strength};
    }
    // A small nudge of the stick: the player now plays with the pad.
    void WakePad() {
        Stick(0, 0.5f), Frames(2);
        Stick(0, 0), Frames(2);
    }
};

}  // namespace

// Written with the keyboard outside the hall: Tab finishes without switching
// the loadout behind the writer, the bottle lies on the ground at the hero's
// feet, and C beside it reads it.
TEST_F(BottleWriterTest, AKeyboardMessageIsLaidOnTheGroundAndReadWithTheUseKey) {
    HoldBottle(SHORE);
    ASSERT_LT(AldreneMgr::GetAldreneIn(*hero), 0);
    const int loadout = hero->equipment.loadoutIdx;
    OpenWriter();
    WriteMessage& w = Writer();
    ASSERT_EQ(w.mode, WriteMessage::MODE_ALPHABET);
    const int count = int(RuneMessage::letters.size());
    for (const char* word : {"beware", "!"}) {
        auto [letter, entry] = Find(w, word);
        ASSERT_GE(entry, 0) << word;
        while (w.selLetter != letter) Key(Keys::Down);
        ASSERT_LE(count, 30);
        Key(Keys::Space);
        ASSERT_EQ(w.mode, WriteMessage::MODE_DICTIONARY);
        Frames(10);
        for (int c = 0; c < entry / WriteMessage::DICTIONARY_ROWS; ++c) Key(Keys::Right);
        for (int r = 0; r < entry % WriteMessage::DICTIONARY_ROWS; ++r) Key(Keys::Down);
        ASSERT_EQ(w.selected, entry) << word;
        Key(Keys::Space);
    }
    EXPECT_EQ(w.GetMessageString(), "Beware !");
    Key(Keys::Tab);   // finish
    EXPECT_EQ(hero->equipment.loadoutIdx, loadout) << "the writer owns Tab while it is open";
    Frames(20);
    ASSERT_EQ(Menu().curLev, DM::LEVEL_ACCEPT_MESSAGE);
    Key(Keys::Space);   // yes
    Frames(150);
    ASSERT_EQ(B::totalBottleMessages, 1);
    const BottleMessage& b = B::bottleMessage[0];
    EXPECT_EQ(b.message, "Beware !");
    EXPECT_FLOAT_EQ(b.loc.Y, hero->loc.Y) << "the bottle lies on the ground, not at hand height";
    EXPECT_GT(b.loc.X, hero->loc.X);
    EXPECT_EQ(hero->equipment.loadoutIdx, loadout);
    Frames(30);
    ASSERT_FALSE(Menu().active);

    Key(Keys::C);
    EXPECT_EQ(hero->anim.animName, "bottleread");
    ASSERT_TRUE(Menu().active);
    EXPECT_EQ(Menu().curLev, DM::LEVEL_VIEW_MESSAGE);
    EXPECT_EQ(Menu().Get<ViewMessage>(DM::LEVEL_VIEW_MESSAGE)->message.messageCurrentWord, 2);
}

// Inside the hall's Aldrene the bottle opens nothing: the centre message says why.
TEST_F(BottleWriterTest, TheBottleInsideTheHallSaysWhyNothingOpens) {
    HoldBottle(hero->loc);
    ASSERT_GE(AldreneMgr::GetAldreneIn(*hero), 0) << "a new game starts at the hall's Aldrene";
    Key(Keys::F);
    EXPECT_FALSE(Menu().active);
    EXPECT_EQ(Main().prompts.message, WriteMessage::NOT_IN_ALDRENE);
    EXPECT_GT(Main().prompts.messageFrame, 0);
}

// A stick pushed toward a letter and held chooses it by the third frame of
// its ramp, and holding it keeps it; a quick flick up chooses the letter drawn
// at the top of the wheel.
TEST_F(BottleWriterTest, TheHeldStickChoosesTheLetterItPointsAt) {
    HoldBottle(SHORE);
    InputState::pads[0].IsConnected = true;
    Main().gamepadIdx = 0;
    OpenWriter();
    WriteMessage& w = Writer();
    WakePad();
    Frames(120);   // the wheel settles unturned for the pad
    const int count = int(RuneMessage::letters.size());
    for (int target : {3, count - 2}) {
        const float a = w.LetterAngle(target);
        Stick(a, 0.3f), Frames(1);
        Stick(a, 0.6f), Frames(1);
        Stick(a, 1.0f), Frames(1);
        EXPECT_EQ(w.selLetter, target);
        Frames(20);
        EXPECT_EQ(w.selLetter, target) << "held, the stick keeps its letter";
        Stick(0, 0), Frames(5);
    }
    // The letter drawn highest on screen is the one an upward flick picks.
    int top = 0;
    for (int i = 0; i < count; ++i)
        if (w.LetterLoc(i, &Main(), Scale()).Y < w.LetterLoc(top, &Main(), Scale()).Y) top = i;
    InputState::pads[0].ThumbSticks.Left = Vector2{0, 1};
    Frames(1);
    InputState::pads[0].ThumbSticks.Left = Vector2{};
    Frames(5);
    EXPECT_EQ(w.selLetter, top);
}

// With the mouse resting on any letter of the wheel, what the wheel draws and
// what it selects agree frame after frame.
TEST_F(BottleWriterTest, TheMouseOnALetterKeepsThatLetter) {
    HoldBottle(SHORE);
    ConfigMgr::mouseControl = ConfigMgr::MOUSE_CONTROL_ON;
    OpenWriter();
    WriteMessage& w = Writer();
    const int count = int(RuneMessage::letters.size());
    ASSERT_EQ(count, 12);
    for (int i = 0; i < count; ++i) {
        MouseTo(w.LetterLoc(i, &Main(), Scale()));
        for (int f = 0; f < 60; ++f) {
            Frames(1);
            ASSERT_EQ(w.selLetter, i) << "frame " << f;
        }
    }
}

// One message composed three ways: arrows and Space, the pad's stick and
// buttons, the mouse's pointer and clicks. None sets the selection by hand.
TEST_F(BottleWriterTest, OneMessageComposedWithEachDevice) {
    enum Device { KEYBOARD, PAD, MOUSE };
    const std::vector<std::string> words = {"hello", "brave", "soldier", "!"};
    for (Device d : {KEYBOARD, PAD, MOUSE}) {
        SCOPED_TRACE(d);
        StartNewGame();
        B::Reset();
        ConfigMgr::mouseControl = d == MOUSE ? ConfigMgr::MOUSE_CONTROL_ON : ConfigMgr::MOUSE_CONTROL_OFF;
        InputState::pads[0].IsConnected = d == PAD;
        Main().gamepadIdx = 0;
        HoldBottle(SHORE);
        OpenWriter();
        WriteMessage& w = Writer();
        if (d == PAD) WakePad();
        Frames(120);
        for (const std::string& word : words) {
            auto [letter, entry] = Find(w, word);
            ASSERT_GE(entry, 0) << word;
            if (d == KEYBOARD) {
                while (w.selLetter != letter) Key(Keys::Down);
                Key(Keys::Space);
            } else if (d == PAD) {
                Stick(w.LetterAngle(letter), 1), Frames(3);
                Stick(0, 0), Frames(2);
                PadButton(&GamePadButtons::A);
            } else {
                MouseTo(w.LetterLoc(letter, &Main(), Scale()));
                Click();
            }
            ASSERT_EQ(w.mode, WriteMessage::MODE_DICTIONARY) << word;
            Frames(15);
            if (d == MOUSE) {
                MouseTo(w.WordLoc(entry, &Main(), Scale()) + Vector2{20, 0});
                Click();
            } else {
                for (int c = 0; c < entry / WriteMessage::DICTIONARY_ROWS; ++c)
                    d == PAD ? PadDpad(&GamePadDPad::Right) : Key(Keys::Right);
                for (int r = 0; r < entry % WriteMessage::DICTIONARY_ROWS; ++r)
                    d == PAD ? PadDpad(&GamePadDPad::Down) : Key(Keys::Down);
                d == PAD ? PadButton(&GamePadButtons::A) : Key(Keys::Space);
            }
            ASSERT_EQ(w.mode, WriteMessage::MODE_ALPHABET) << word;
        }
        EXPECT_EQ(w.GetMessageString(), "Hello brave soldier !");
        InputState::Reset();
        MouseMgr::Reset();
        Menu().active = false;
        Main().dialog.active = false;
        Frames(5);
    }
}
