#pragma once
#include <array>

class Character;
class CharKeys;
class KeyFrame;

// Runs keyframe script commands and keeps the input windows ("gotos") they
// open: while a window is open, a matching press jumps the animation.
class CharScript {
public:
    static constexpr int TOTAL_GOTOS = 15;
    static constexpr int GOTOKEY_NONE = 0, GOTOKEY_ATTACK = 1, GOTOKEY_UPPER = 2, GOTOKEY_LOWER = 3,
                         GOTOKEY_STRONG = 4, GOTOKEY_STRONGUPPER = 5, GOTOKEY_STRONGLOWER = 6, GOTOKEY_ITEM = 7,
                         GOTOKEY_STRONGLIGHT = 8, GOTOKEY_SECLOWER = 9, GOTOKEY_GRAB = 10, GOTOKEY_CHARGE = 11,
                         GOTOKEY_RELEASE = 12, GOTOKEY_JUMP = 13, GOTOKEY_OFF = 14;
    static constexpr int CHARGE_NONE = 0, CHARGE_ATK = 1, CHARGE_STRONG = 2;
    // Presses of the holder that free a grabbed character.
    static constexpr int MASH_PRESSES = 5;

    CharScript() { gotos.fill(-1); }

    std::array<int, TOTAL_GOTOS> gotos;
    int lastKey = GOTOKEY_NONE;
    bool rollGotoFrame = false;
    int mashThreshGoto = -1;
    int mashCount = 0;
    int magicAutoCount = 0;
    int chargeMode = CHARGE_NONE;
    float chargeVal = 0;

    // Runs the keyframe's commands in order; true when it has any.
    bool DoScript(const KeyFrame& k, Character& c);
    // Evaluates the windows against this frame's key flags.
    void UpdateGotos(Character& c, CharKeys& keys, float frameTime);
    void ClearGotos();
    bool AnyGotoOpen() const;
};
