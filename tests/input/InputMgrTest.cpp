#include <gtest/gtest.h>

#include "input/InputMgr.h"

namespace {

struct InputMgrFixture : ::testing::Test {
    void SetUp() override { InputMgr::Init(); }
    void TearDown() override { InputMgr::Reset(); }
};

TEST_F(InputMgrFixture, ReadConfigLineValues) {
    struct Case {
        const char* value;
        std::array<int, 3> expected;
    };
    const std::array<int, 3> jumpDefault{32, -14, 0};
    const Case cases[] = {
        {"70|-15", {70, -15, 0}},           // two pieces: slots 0 and 1, slot 2 cleared
        {"70|-15|-2", {70, -15, -2}},       // three pieces
        {"70", jumpDefault},                 // no '|': left as it was
        {"", jumpDefault},
        {"a|b", {0, 0, 0}},                  // not integers: all cleared
        {"1|2|3|4", {0, 0, 0}},              // wrong count: all cleared
        {"70||-2", {0, 0, 0}},               // empty piece
        {"99999|-14|0", {99999, -14, 0}},    // no such input: kept, answering to nothing
        {"70|-30|0", {70, -30, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        InputMgr::Init();
        EXPECT_TRUE(InputMgr::ReadConfigLine("key_p0_jump", c.value));
        const InputMapping& m = InputMgr::inputProfile[0].inputMapping[InputProfile::KEY_JUMP];
        EXPECT_EQ(m.keys, c.expected);
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(m.keyName[s], InputMapping::IntKeyToName(m.keys[s]));
        // The other profile is untouched.
        EXPECT_EQ(InputMgr::inputProfile[1].inputMapping[InputProfile::KEY_JUMP].keys, jumpDefault);
    }
    EXPECT_FALSE(InputMgr::ReadConfigLine("key_p2_jump", "1|2|3"));
    EXPECT_FALSE(InputMgr::ReadConfigLine("sfx", "1|2|3"));
}

TEST_F(InputMgrFixture, WrittenLinesReadBack) {
    InputMgr::inputProfile[1].inputMapping[InputProfile::KEY_TORCH].SetKey(0, 84);
    std::vector<std::string> lines;
    InputMgr::WriteConfig(lines);
    ASSERT_EQ(lines.size(), 48u);
    EXPECT_EQ(lines[0], "key_p0_left=65|-6|0");
    EXPECT_EQ(lines[24 + 15], "key_p1_torch=84|-13|0");

    InputMgr::Init();
    for (const std::string& l : lines) {
        size_t eq = l.find('=');
        EXPECT_TRUE(InputMgr::ReadConfigLine(l.substr(0, eq), l.substr(eq + 1)));
    }
    EXPECT_EQ(InputMgr::inputProfile[1].inputMapping[InputProfile::KEY_TORCH].keys[0], 84);
    EXPECT_EQ(InputMgr::inputProfile[0].inputMapping[InputProfile::KEY_TORCH].keys[0], 82);
}

TEST_F(InputMgrFixture, KeyNames) {
    EXPECT_EQ(InputMapping::IntKeyToName(0), "[None]");
    EXPECT_EQ(InputMapping::IntKeyToName(65), "[A]");
    EXPECT_EQ(InputMapping::IntKeyToName(160), "[LeftShift]");
    EXPECT_EQ(InputMapping::IntKeyToName(InputMapping::KEY_LEFT_MOUSE), "[Left Mouse]");
    EXPECT_EQ(InputMapping::IntKeyToName(InputMapping::KEY_MOUSE_X2), "[Mouse 5]");
    EXPECT_EQ(InputMapping::IntKeyToName(InputMapping::KEY_GAMEPAD_BUTTON_A), "\u0240");   // glyph 576
    EXPECT_EQ(InputMapping::IntKeyToName(InputMapping::KEY_GAMEPAD_L_ANALOG_LEFT), "\u02E7");   // glyph 743
    EXPECT_EQ(InputMapping::IntKeyToName(-30), "I am error");

    // Keyboard in use: profile 0 names the keyboard slot, or the mouse in slot 2
    // when the mouse was used last; a pad names its pad slot.
    InputProfile& p0 = InputMgr::inputProfile[0];
    p0.keyMouseEnable = true;
    p0.mouseEnable = false;
    EXPECT_EQ(p0.GetKeyName(InputProfile::KEY_ACCEPT), "[Space]");
    p0.mouseEnable = true;
    EXPECT_EQ(p0.GetKeyName(InputProfile::KEY_ACCEPT), "[Left Mouse]");
    p0.keyMouseEnable = false;
    EXPECT_EQ(p0.GetKeyName(InputProfile::KEY_ACCEPT), InputMapping::IntKeyToName(-14));
    InputMgr::inputProfile[1].keyMouseEnable = true;
    EXPECT_EQ(InputMgr::inputProfile[1].GetKeyName(InputProfile::KEY_ACCEPT), InputMapping::IntKeyToName(-14));
}

TEST_F(InputMgrFixture, RemapConflict) {
    const InputProfile& p = InputMgr::inputProfile[0];
    // "jump" to the key "attack" holds (left mouse) conflicts with binding 4.
    EXPECT_EQ(p.CheckConflict(InputMapping::KEY_LEFT_MOUSE, InputProfile::KEY_JUMP, 0), InputProfile::KEY_ATTACK);
    // A binding's own slot is not a conflict; bindings 20-23 are not checked.
    EXPECT_EQ(p.CheckConflict(65, InputProfile::KEY_LEFT, 0), -1);
    EXPECT_EQ(p.CheckConflict(8, InputProfile::KEY_JUMP, 0), -1);
}

}  // namespace
