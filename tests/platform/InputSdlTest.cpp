/*
 * Builds SDL events by hand, sends them through SdlInput::HandleEvent and checks what Keyboard,
 * Mouse and GamePad then report. A press takes effect at once if the current update has had no
 * other new press; otherwise it waits in a queue, and InputState::EndUpdate lets the next one in.
 * A release also waits until one update has seen the key or button down. The tests therefore
 * depend on where they call EndUpdate, and most expected values follow from counting those calls.
 * All the state is static, so the fixture clears it around each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/SdlInput.h"

// SDL events built by hand and pushed through the event handler: no display,
// no device.
namespace {
struct SdlInputTest : ::testing::Test {
    void SetUp() override { InputState::Reset(); }
    // The input state outlives a test, so pads, the mouse transform and held keys are all put back
    // here. The transform 1, 1, 0, 0 leaves window coordinates unchanged; with the 0.5 scale of
    // the mouse test still set, a later click at 30, 40 would read as something else.
    void TearDown() override {
        SdlInput::Shutdown();
        SdlInput::SetMouseTransform(1, 1, 0, 0);
        InputState::Reset();
    }

    // The zeroed event leaves key.repeat at 0, so calling this twice for a held key sends a second
    // key-down that is not marked as a repeat.
    static void Key(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        SdlInput::HandleEvent(e);
    }
    static void Button(Uint8 button, bool down, int x = 0, int y = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        SdlInput::HandleEvent(e);
    }
    // y counts notches, not wheel units. With flipped set, SDL's direction field says the sign of
    // y is reversed, and the handler has to turn it back.
    static void Wheel(int y, bool flipped = false) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        SdlInput::HandleEvent(e);
    }
    // id is SDL's joystick instance id, the number given to AttachPad, and not the slot number
    // that GamePad::GetState takes.
    static void Axis(SDL_JoystickID id, SDL_GameControllerAxis axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = id;
        e.caxis.axis = Uint8(axis);
        e.caxis.value = value;
        SdlInput::HandleEvent(e);
    }
    static void PadButton(SDL_JoystickID id, SDL_GameControllerButton button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = id;
        e.cbutton.button = Uint8(button);
        e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        SdlInput::HandleEvent(e);
    }
    static void Removed(SDL_JoystickID id) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERDEVICEREMOVED;
        e.cdevice.which = id;
        SdlInput::HandleEvent(e);
    }
};
}

// The numbers are the ones configuration files store.
TEST(SdlKeyTable, MapsScancodesToVirtualKeyNumbers) {
    struct Case {
        SDL_Scancode code;
        int vk;
    };
    // Left and right Shift keep separate numbers, while Return and the keypad's Enter share 13.
    // SDL_NUM_SCANCODES is one past the last valid scancode, so it tests the upper bound of the
    // lookup.
    const Case cases[] = {
        {SDL_SCANCODE_A, 65},      {SDL_SCANCODE_D, 68},        {SDL_SCANCODE_Z, 90},
        {SDL_SCANCODE_0, 48},      {SDL_SCANCODE_1, 49},        {SDL_SCANCODE_9, 57},
        {SDL_SCANCODE_LEFT, 37},   {SDL_SCANCODE_UP, 38},       {SDL_SCANCODE_RIGHT, 39},
        {SDL_SCANCODE_DOWN, 40},   {SDL_SCANCODE_F1, 112},      {SDL_SCANCODE_F12, 123},
        {SDL_SCANCODE_LSHIFT, 160}, {SDL_SCANCODE_RSHIFT, 161}, {SDL_SCANCODE_LCTRL, 162},
        {SDL_SCANCODE_SPACE, 32},  {SDL_SCANCODE_RETURN, 13},   {SDL_SCANCODE_KP_ENTER, 13},
        {SDL_SCANCODE_ESCAPE, 27}, {SDL_SCANCODE_BACKSPACE, 8}, {SDL_SCANCODE_TAB, 9},
        {SDL_SCANCODE_KP_5, 101},  {SDL_SCANCODE_SEMICOLON, 186},
        // Keys the game has no code for, and values outside the table.
        {SDL_SCANCODE_UNKNOWN, 0}, {SDL_SCANCODE_F13, 0},       {SDL_SCANCODE_MUTE, 0},
        {SDL_NUM_SCANCODES, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(int(SdlInput::KeyFromScancode(c.code)), c.vk) << "scancode " << int(c.code);
}

TEST_F(SdlInputTest, PressedKeysKeepTheOrderTheyWentDown) {
    Key(SDL_SCANCODE_W, true);
    Key(SDL_SCANCODE_A, true);
    Key(SDL_SCANCODE_SPACE, true);
    Key(SDL_SCANCODE_W, true);       // key repeat
    Key(SDL_SCANCODE_F13, true);     // no code: ignored
    // W went down at once and A and Space wait, so two calls empty the queue: the first lets A in,
    // the second Space. Had the repeated W or F13 been queued, the count below would not be zero.
    InputState::EndUpdate();         // a frame passes
    InputState::EndUpdate();
    EXPECT_EQ(InputState::QueuedEvents(), 0u);
    Key(SDL_SCANCODE_A, false);
    // A was down through a finished update, so its release applies at once and this copy of the
    // state no longer holds it. W and Space keep their places.
    auto kb = Keyboard::GetState();
    EXPECT_EQ(kb.GetPressedKeys(), (std::vector<Keys>{Keys::W, Keys::Space}));
    EXPECT_TRUE(kb.IsKeyUp(Keys::A));
    EXPECT_TRUE(kb.IsKeyUp(Keys::None));
    Key(SDL_SCANCODE_A, true);   // seen up by one update first
    EXPECT_TRUE(Keyboard::GetState().IsKeyUp(Keys::A));
    InputState::EndUpdate();
    // A key pressed again goes to the end of the order and does not return to its old place
    // between W and Space.
    EXPECT_EQ(Keyboard::GetState().GetPressedKeys().back(), Keys::A);
}

// D is down and the click waits behind it as the second press of the same update. An ordinary
// key-up for D would have to wait for the next update, but losing the focus clears it without an
// EndUpdate.
TEST_F(SdlInputTest, FocusLossReleasesHeldKeysAndButtons) {
    Key(SDL_SCANCODE_D, true);
    Button(SDL_BUTTON_LEFT, true);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SdlInput::HandleEvent(e);
    EXPECT_TRUE(Keyboard::GetState().GetPressedKeys().empty());
    EXPECT_TRUE(Keyboard::GetState().IsKeyUp(Keys::D));
    EXPECT_EQ(Mouse::GetState().LeftButton, ButtonState::Released);
}

// Everything that reaches the event queue between two updates, from every
// device: each update sees one new press, in the order they came, and each
// tap lasts exactly one update.
TEST_F(SdlInputTest, PressesBetweenTwoUpdatesReachOneUpdateEachInOrder) {
    // Instance id 5 lands in slot 0, so events below are sent to 5 and the state is read from 0.
    ASSERT_EQ(SdlInput::AttachPad(5, nullptr), 0);
    Key(SDL_SCANCODE_RETURN, true);
    Key(SDL_SCANCODE_RETURN, false);
    Button(SDL_BUTTON_LEFT, true);
    Button(SDL_BUTTON_LEFT, false);
    Key(SDL_SCANCODE_DOWN, true);
    PadButton(5, SDL_CONTROLLER_BUTTON_A, true);
    PadButton(5, SDL_CONTROLLER_BUTTON_A, false);
    // The trigger's first step counts as its press. The second step only deepens that same pull,
    // so it joins the update of the first and takes none of its own.
    Axis(5, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 16384);
    Axis(5, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);   // one pull in two steps
    Axis(5, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    Key(SDL_SCANCODE_DOWN, false);
    Key(SDL_SCANCODE_DOWN, true);   // Down again: a second press
    // Down is released, pressed and released again within one batch. Each change must be seen by
    // an update, so this becomes one update up, one down and then up for good.
    Key(SDL_SCANCODE_DOWN, false);

    // What each update sees.
    std::vector<std::string> seen;
    // Ten rounds are more than the queue needs, so the empty strings at the end show that nothing
    // is left over or repeated.
    for (int update = 0; update < 10; update++) {
        std::string s;
        if (Keyboard::GetState().IsKeyDown(Keys::Enter)) s += "enter ";
        if (Mouse::GetState().LeftButton == ButtonState::Pressed) s += "click ";
        if (Keyboard::GetState().IsKeyDown(Keys::Down)) s += "down ";
        if (GamePad::GetState(0).Buttons.A == ButtonState::Pressed) s += "A ";
        // The dead zone is off so that the raw pull shows. A full pull gives LT10, while the first
        // step alone, about 0.5, would give LT5.
        if (float t = GamePad::GetState(0, GamePadDeadZone::None).Triggers.Left; t > 0) s += "LT" + std::to_string(int(t * 10)) + " ";
        seen.push_back(s);
        InputState::EndUpdate();
    }
    // Enter's release and the click share update 1, since a release can go in with the next press.
    // Down stays held through updates 2 to 4 while A and the trigger take their turns. Update 5
    // sees the trigger and Down let go, update 6 the second press of Down, and update 7 its
    // release.
    EXPECT_EQ(seen, (std::vector<std::string>{"enter ", "click ", "down ", "down A ", "down LT10 ", "", "down ", "",
                                              "", ""}));

    // Losing the focus drops what waits.
    Key(SDL_SCANCODE_SPACE, true);
    // The queue is empty again, so Space is down at once. Its release and the Tab press are what
    // wait when the focus goes.
    Key(SDL_SCANCODE_SPACE, false);
    Key(SDL_SCANCODE_TAB, true);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SdlInput::HandleEvent(e);
    EXPECT_TRUE(Keyboard::GetState().IsKeyUp(Keys::Space));
    EXPECT_EQ(InputState::QueuedEvents(), 0u);
    // If the Tab press were still queued, this call would let it in and the next check would find
    // it down.
    InputState::EndUpdate();
    EXPECT_TRUE(Keyboard::GetState().IsKeyUp(Keys::Tab));
    Key(SDL_SCANCODE_SPACE, true);   // and a new press is a new tap
    EXPECT_TRUE(Keyboard::GetState().IsKeyDown(Keys::Space));
}

// Text arrives as typed, layout and shift included, with the update of its key.
TEST_F(SdlInputTest, TypedTextKeepsItsOrderAndSkipsAutoRepeat) {
    // SDL's text field is a fixed-size array; snprintf keeps within it and ends it with a zero.
    auto text = [](const char* t) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::snprintf(e.text.text, sizeof e.text.text, "%s", t);
        SdlInput::HandleEvent(e);
    };
    // Differs from Key only in setting key.repeat, which is how SDL marks the key-downs it makes
    // for a held key.
    auto repeat = [](SDL_Scancode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        e.key.repeat = 1;
        SdlInput::HandleEvent(e);
    };
    // "Ne" typed within one frame, with shift for the capital.
    Key(SDL_SCANCODE_LSHIFT, true);
    // Shift takes update 0, so N and its text wait for update 1. Both releases and the press of E
    // then go into update 2, and the release of E into update 3.
    Key(SDL_SCANCODE_N, true);
    text("N");
    Key(SDL_SCANCODE_N, false);
    Key(SDL_SCANCODE_LSHIFT, false);
    Key(SDL_SCANCODE_E, true);
    text("e");
    repeat(SDL_SCANCODE_E);   // held: SDL repeats the key and its text
    // This text belongs to the repeat just before it and must be dropped with it, or the result
    // would be "Nee".
    text("e");
    Key(SDL_SCANCODE_E, false);
    std::string typed;
    std::vector<std::string> perUpdate;
    for (int update = 0; update < 6; update++) {
        // Read before EndUpdate, because that call replaces the text with what belongs to the next
        // update.
        perUpdate.push_back(InputState::typed);
        typed += InputState::typed;
        InputState::EndUpdate();
    }
    EXPECT_EQ(typed, "Ne");
    EXPECT_EQ(perUpdate, (std::vector<std::string>{"", "N", "e", "", "", ""}));
}

TEST_F(SdlInputTest, MouseButtonsPositionAndWheel) {
    // Pairs an SDL button number with a pointer to the MouseState member it should change, so one
    // loop can check all five buttons.
    struct Case {
        Uint8 sdl;
        ButtonState MouseState::*field;
    };
    const Case cases[] = {{SDL_BUTTON_LEFT, &MouseState::LeftButton},
                          {SDL_BUTTON_MIDDLE, &MouseState::MiddleButton},
                          {SDL_BUTTON_RIGHT, &MouseState::RightButton},
                          {SDL_BUTTON_X1, &MouseState::XButton1},
                          {SDL_BUTTON_X2, &MouseState::XButton2}};
    for (const Case& c : cases) {
        Button(c.sdl, true, 30, 40);
        EXPECT_EQ(Mouse::GetState().*c.field, ButtonState::Pressed) << int(c.sdl);
        // Without this the release would wait, as no update would have seen the button down, and
        // the next check would still read Pressed.
        InputState::EndUpdate();
        Button(c.sdl, false, 30, 40);
        EXPECT_EQ(Mouse::GetState().*c.field, ButtonState::Released) << int(c.sdl);
    }
    EXPECT_EQ(Mouse::GetState().X, 30);
    EXPECT_EQ(Mouse::GetState().Y, 40);

    // The wheel value is cumulative: 120 per notch, up positive.
    Wheel(1);
    // Three notches so far give 3 x 120 = 360. Four down take off 480 and leave -120, and the
    // flipped notch counts as one down, giving -240.
    Wheel(2);
    EXPECT_EQ(Mouse::GetState().ScrollWheelValue, 360);
    Wheel(-4);
    EXPECT_EQ(Mouse::GetState().ScrollWheelValue, -120);
    Wheel(1, true);   // "natural" scrolling reports the other way round
    EXPECT_EQ(Mouse::GetState().ScrollWheelValue, -240);

    // A window twice the back buffer's size with a 10 px bar on the left.
    SdlInput::SetMouseTransform(0.5f, 0.5f, 10, 0);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 110;
    e.motion.y = 40;
    SdlInput::HandleEvent(e);
    // The offset comes off before scaling: (110 - 10) x 0.5 = 50 and (40 - 0) x 0.5 = 20. Scaling
    // first would give 45 for X.
    EXPECT_EQ(Mouse::GetState().X, 50);
    EXPECT_EQ(Mouse::GetState().Y, 20);
}

TEST_F(SdlInputTest, SticksScaleToPlusMinusOneWithYUpAndTriggersToZeroOne) {
    ASSERT_EQ(SdlInput::AttachPad(7, nullptr), 0);
    // Reads slot 0 with no dead zone, since the default one would rescale the half-way values
    // checked below.
    auto raw = [] { return GamePad::GetState(0, GamePadDeadZone::None); };

    Axis(7, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // SDL's axis range is lopsided, -32768 to 32767, yet both ends must read as exactly one in
    // size. Dividing -32768 by 32767 with no limit would overshoot by more than EXPECT_FLOAT_EQ
    // allows.
    Axis(7, SDL_CONTROLLER_AXIS_LEFTY, -32768);   // pushed up
    Axis(7, SDL_CONTROLLER_AXIS_RIGHTX, -32768);
    Axis(7, SDL_CONTROLLER_AXIS_RIGHTY, 16384);   // half down
    Axis(7, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    Axis(7, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16384);
    InputState::EndUpdate();   // the second trigger's pull is the next update's press
    GamePadState s = raw();
    EXPECT_TRUE(s.IsConnected);
    EXPECT_FLOAT_EQ(s.ThumbSticks.Left.X, 1.f);
    EXPECT_FLOAT_EQ(s.ThumbSticks.Left.Y, 1.f);
    EXPECT_FLOAT_EQ(s.ThumbSticks.Right.X, -1.f);
    // SDL's Y grows downwards, so half down, 16384, comes out near -0.5. The tolerance leaves room
    // for dividing by either 32767 or 32768.
    EXPECT_NEAR(s.ThumbSticks.Right.Y, -0.5f, 1e-3);
    EXPECT_FLOAT_EQ(s.Triggers.Left, 1.f);
    EXPECT_NEAR(s.Triggers.Right, 0.5f, 1e-3);

    Axis(7, SDL_CONTROLLER_AXIS_LEFTY, 32767);   // pushed down
    // No EndUpdate is needed here: a stick movement is not a press and shows at once when nothing
    // is queued.
    EXPECT_FLOAT_EQ(raw().ThumbSticks.Left.Y, -1.f);
    Axis(99, SDL_CONTROLLER_AXIS_LEFTX, -32768);   // a pad we do not know
    EXPECT_FLOAT_EQ(raw().ThumbSticks.Left.X, 1.f);
}

TEST_F(SdlInputTest, ControllerButtonsAndDPad) {
    ASSERT_EQ(SdlInput::AttachPad(3, nullptr), 0);
    PadButton(3, SDL_CONTROLLER_BUTTON_A, true);
    PadButton(3, SDL_CONTROLLER_BUTTON_START, true);
    PadButton(3, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    PadButton(3, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    PadButton(3, SDL_CONTROLLER_BUTTON_LEFTSTICK, true);
    // Five presses were sent. The first applied at once, so four calls bring in the other four.
    for (int update = 0; update < 4; update++) InputState::EndUpdate();   // one press an update
    GamePadState s = GamePad::GetState(0);
    EXPECT_EQ(s.Buttons.A, ButtonState::Pressed);
    EXPECT_EQ(s.Buttons.B, ButtonState::Released);
    EXPECT_EQ(s.Buttons.Start, ButtonState::Pressed);
    EXPECT_EQ(s.Buttons.RightShoulder, ButtonState::Pressed);
    EXPECT_EQ(s.Buttons.LeftStick, ButtonState::Pressed);
    EXPECT_EQ(s.DPad.Left, ButtonState::Pressed);
    EXPECT_EQ(s.DPad.Right, ButtonState::Released);
    InputState::EndUpdate();
    // A and the left direction have both been down through a finished update, so their releases
    // show without another EndUpdate.
    PadButton(3, SDL_CONTROLLER_BUTTON_A, false);
    PadButton(3, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    s = GamePad::GetState(0);
    EXPECT_EQ(s.Buttons.A, ButtonState::Released);
    EXPECT_EQ(s.DPad.Left, ButtonState::Released);
    EXPECT_EQ(s.Buttons.Start, ButtonState::Pressed);
}

// A pad keeps its slot while connected; a freed slot goes to the next pad.
TEST_F(SdlInputTest, HotPlugKeepsSlotsOfPadsStillConnected) {
    // AttachPad returns the slot, filled from 0 upwards. Attaching an id that already has a slot
    // returns that same slot and uses no second one.
    EXPECT_EQ(SdlInput::AttachPad(10, nullptr), 0);
    EXPECT_EQ(SdlInput::AttachPad(11, nullptr), 1);
    EXPECT_EQ(SdlInput::AttachPad(12, nullptr), 2);
    EXPECT_EQ(SdlInput::AttachPad(11, nullptr), 1);   // already attached
    PadButton(11, SDL_CONTROLLER_BUTTON_B, true);
    PadButton(12, SDL_CONTROLLER_BUTTON_Y, true);
    InputState::EndUpdate();   // the second press is the next update's

    // Only slot 1 is cleared. Pad 12 stays in slot 2 with Y held, so players on other pads do not
    // change places.
    Removed(11);
    EXPECT_FALSE(GamePad::GetState(1).IsConnected);
    EXPECT_EQ(GamePad::GetState(1).Buttons.B, ButtonState::Released);
    EXPECT_TRUE(GamePad::GetState(2).IsConnected);
    EXPECT_EQ(GamePad::GetState(2).Buttons.Y, ButtonState::Pressed);
    PadButton(11, SDL_CONTROLLER_BUTTON_B, true);   // events of a removed pad go nowhere
    EXPECT_EQ(GamePad::GetState(1).Buttons.B, ButtonState::Released);

    // Slots 1 and 3 are both free and the lower one is taken first. The next pad then gets 3,
    // which fills all four.
    EXPECT_EQ(SdlInput::AttachPad(13, nullptr), 1);
    EXPECT_EQ(GamePad::GetState(1).Buttons.B, ButtonState::Released);   // starts clean
    EXPECT_EQ(SdlInput::AttachPad(14, nullptr), 3);
    EXPECT_EQ(SdlInput::AttachPad(15, nullptr), -1);   // four pads at most
}
