// The bottle-message writer in the sample game, played through the keyboard,
// a pad and the mouse as a player gives them: the bottle from the quick row,
// the letter wheel, the word columns, the finish, the bottle laid down and
// read again with the use key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "world/character/Character.h"
#include "input/MouseMgr.h"
#include "world/map/AldreneMgr.h"
#include "menu/DialogMenuMgr.h"
#include "menu/ViewMessage.h"
#include "menu/WriteMessage.h"
#include "world/game/GameStateManager.h"
#include "world/online/BottleMessageMgr.h"
#include "world/online/RuneMessage.h"
#include "platform/Input.h"
#include "world/player/PlayerDraw.h"
#include "world/player/PlayerMgr.h"
#include "support/ScenarioFixture.h"
#include "core/Settings.h"

namespace {

using DM = DialogMenuMgr;

// Open ground on the shore, outside every Aldrene.
constexpr Vector2 SHORE{3200, 14816};

// A dictionary word: its letter page and its index in that page.
struct WordAt {
    int letter = -1, word = -1;
};

class BottleWriterTest : public fixture::SampleGameTest {
protected:
    void SetUp() override {
        StartNewGame();
        BottleMessageMgr::Reset();
        // These tests count the bottles the hero lays: the tutorial's own stay
        // away while they run.
        GameStateManager::tutorialFrameTime = 1e6f;
        Settings::mouseControl = Settings::MOUSE_CONTROL_OFF;
    }
    void TearDown() override {
        Settings::mouseControl = Settings::MOUSE_CONTROL_OFF;
        InputState::Reset();
        MouseMgr::Reset();
        Player& p = Main();
        p.dialogMenu.active = false;
        p.dialog.active = false;
        BottleMessageMgr::Reset();
    }

    Player& Main() { return PlayerMgr::player[0]; }
    DM& Menu() { return Main().dialogMenu; }
    WriteMessage& Writer() { return *Menu().Get<WriteMessage>(DM::LEVEL_WRITE_MESSAGE); }
    float Scale() { return PlayerDraw::Get(0).scale; }

    // The hero stands at `at` with the camera on him, no foe near, done
    // getting up from the new game's prayer (the item key does nothing until then), with a
    // message bottle as the selected quick item.
    void HoldBottle(Vector2 at) {
        hero->loc = at;
        hero->traj = {};
        hero->face = Character::FACE_RIGHT;
        hero->update.lastGroundedLoc = hero->update.lastSafeGroundedLoc = at;
        Main().camMgr.SnapTo(*hero, 16);
        for (int i = 0; i < 300 && hero->anim.animName != "idle"; ++i) Frames(1);
        ASSERT_EQ(hero->anim.animName, "idle");
        // The yard's dogs roam this shore, come out as the camera reaches
        // it: the walks to and from the bottle are the hero's own.
        SendFoesAway(at);
        Player& p = Main();
        const int inv = p.AddInvItem("msg_bottle");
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
        ASSERT_TRUE(Menu().active) << "the use-item key opens the writer";
        ASSERT_EQ(Menu().curLev, DM::LEVEL_WRITE_MESSAGE);
        Frames(30);
    }
    // Where an English word stands in the dictionary the writer built.
    static WordAt Find(const std::string& eng) {
        for (size_t l = 0; l < RuneMessage::words.size(); ++l)
            for (size_t k = 0; k < RuneMessage::words[l].size(); ++k)
                if (RuneMessage::words[l][k].engText == eng) return {int(l), int(k)};
        return {};
    }
    // The entry of the shown word columns that holds a word of the open page.
    static int Entry(const WriteMessage& w, int word) {
        auto it = std::find(w.wordMap.begin(), w.wordMap.end(), word);
        return it == w.wordMap.end() ? -1 : int(it - w.wordMap.begin());
    }
    // Steps the keyboard's wheel (Down) to a letter.
    void KeyToLetter(WriteMessage& w, int letter) {
        for (int i = 0; i <= int(RuneMessage::letters.size()) && w.selLetter != letter; ++i) Key(Keys::Down);
        ASSERT_EQ(w.selLetter, letter);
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
// feet, and C beside it reads it, also after walking away and back.
TEST_F(BottleWriterTest, AKeyboardMessageIsLaidOnTheGroundAndReadWithTheUseKey) {
    ASSERT_NO_FATAL_FAILURE(HoldBottle(SHORE));
    ASSERT_LT(AldreneMgr::GetAldreneIn(*hero), 0);
    const int loadout = hero->equipment.loadoutIdx;
    ASSERT_NO_FATAL_FAILURE(OpenWriter());
    WriteMessage& w = Writer();
    ASSERT_EQ(w.mode, WriteMessage::MODE_ALPHABET);
    for (const char* word : {"beware", "!"}) {
        const WordAt at = Find(word);
        ASSERT_GE(at.letter, 0) << word;
        ASSERT_NO_FATAL_FAILURE(KeyToLetter(w, at.letter));
        Key(Keys::Space);
        ASSERT_EQ(w.mode, WriteMessage::MODE_DICTIONARY);
        Frames(10);
        const int entry = Entry(w, at.word);
        ASSERT_GE(entry, 0) << word;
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
    for (int i = 0; i < 300 && BottleMessageMgr::totalBottleMessages == 0; ++i) Frames(1);
    ASSERT_EQ(BottleMessageMgr::totalBottleMessages, 1);
    const BottleMessage& b = BottleMessageMgr::bottleMessage[0];
    EXPECT_EQ(b.message, "Beware !");
    EXPECT_FLOAT_EQ(b.loc.Y, hero->loc.Y) << "the bottle lies on the ground, not at hand height";
    EXPECT_GT(b.loc.X, hero->loc.X);
    EXPECT_EQ(hero->equipment.loadoutIdx, loadout);
    for (int i = 0; i < 300 && (Menu().active || hero->anim.animName != "idle"); ++i) Frames(1);
    ASSERT_FALSE(Menu().active);

    // Away to the left and back again, then the use key facing the bottle.
    for (int i = 0; i < 300 && hero->loc.X > b.loc.X - 250; ++i) {
        InputState::keyboard.SetKey(Keys::A, true);
        Frames(1);
    }
    InputState::keyboard.SetKey(Keys::A, false);
    Frames(20);
    ASSERT_LT(hero->loc.X, b.loc.X - 200);
    for (int i = 0; i < 300 && hero->loc.X < b.loc.X - 250; ++i) {
        InputState::keyboard.SetKey(Keys::D, true);
        Frames(1);
    }
    InputState::keyboard.SetKey(Keys::D, false);
    Frames(30);
    // Short steps the rest of the way: how far a run slides depends on how
    // long it ran.
    for (int i = 0; i < 20 && b.loc.X - hero->loc.X >= 100.0f; ++i) {
        InputState::keyboard.SetKey(Keys::D, true);
        Frames(3);
        InputState::keyboard.SetKey(Keys::D, false);
        Frames(20);
    }
    ASSERT_GT(b.loc.X - hero->loc.X, 0.0f);
    ASSERT_LT(b.loc.X - hero->loc.X, 100.0f) << "the run and its slide end just before the bottle";
    Key(Keys::C);
    EXPECT_EQ(hero->anim.animName, "bottleread");
    ASSERT_TRUE(Menu().active);
    EXPECT_EQ(Menu().curLev, DM::LEVEL_VIEW_MESSAGE);
    EXPECT_EQ(Menu().Get<ViewMessage>(DM::LEVEL_VIEW_MESSAGE)->message.messageCurrentWord, 2);
}

// Inside the hall's Aldrene the bottle opens nothing: the centre message says why.
TEST_F(BottleWriterTest, TheBottleInsideTheHallSaysWhyNothingOpens) {
    ASSERT_NO_FATAL_FAILURE(HoldBottle(hero->loc));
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
    ASSERT_NO_FATAL_FAILURE(HoldBottle(SHORE));
    InputState::pads[0].IsConnected = true;
    Main().gamepadIdx = 0;
    ASSERT_NO_FATAL_FAILURE(OpenWriter());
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
    ASSERT_NE(w.selLetter, top);
    InputState::pads[0].ThumbSticks.Left = Vector2{0, 1};
    Frames(1);
    InputState::pads[0].ThumbSticks.Left = Vector2{};
    Frames(5);
    EXPECT_EQ(w.selLetter, top);
}

// With the mouse resting on any letter of the wheel, what the wheel draws and
// what it selects agree frame after frame.
TEST_F(BottleWriterTest, TheMouseOnALetterKeepsThatLetter) {
    ASSERT_NO_FATAL_FAILURE(HoldBottle(SHORE));
    Settings::mouseControl = Settings::MOUSE_CONTROL_ON;
    ASSERT_NO_FATAL_FAILURE(OpenWriter());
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
        SCOPED_TRACE(d == KEYBOARD ? "keyboard" : d == PAD ? "pad" : "mouse");
        StartNewGame();
        BottleMessageMgr::Reset();
        Settings::mouseControl = d == MOUSE ? Settings::MOUSE_CONTROL_ON : Settings::MOUSE_CONTROL_OFF;
        InputState::pads[0].IsConnected = d == PAD;
        Main().gamepadIdx = 0;
        ASSERT_NO_FATAL_FAILURE(HoldBottle(SHORE));
        ASSERT_NO_FATAL_FAILURE(OpenWriter());
        WriteMessage& w = Writer();
        if (d == PAD) WakePad();
        Frames(120);
        for (const std::string& word : words) {
            const WordAt at = Find(word);
            ASSERT_GE(at.letter, 0) << word;
            if (d == KEYBOARD) {
                ASSERT_NO_FATAL_FAILURE(KeyToLetter(w, at.letter));
                Key(Keys::Space);
            } else if (d == PAD) {
                Stick(w.LetterAngle(at.letter), 1), Frames(3);
                Stick(0, 0), Frames(2);
                PadButton(&GamePadButtons::A);
            } else {
                MouseTo(w.LetterLoc(at.letter, &Main(), Scale()));
                Click();
            }
            ASSERT_EQ(w.mode, WriteMessage::MODE_DICTIONARY) << word;
            ASSERT_EQ(w.selLetter, at.letter) << word;
            Frames(15);
            const int entry = Entry(w, at.word);
            ASSERT_GE(entry, 0) << word;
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
