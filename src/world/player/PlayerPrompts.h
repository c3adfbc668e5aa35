#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/Types.h"

class Character;
class Player;

// One context prompt: whether it shows, its fade, its texts (a glyph, a
// space and a string) and the world point its glyph stands at.
class Prompt {
public:
    bool active = false;
    float alpha = 0;
    int prompt = 0;
    std::vector<std::string> msg;
    Vector2 loc;
    int msgIdx = 0;

    // The prompt box for a text: as wide as the text at 0.55 plus 50, 70 high,
    // centred 180 above the bottom (a quarter screen aside for each of two players).
    static Rectangle GetTextRect(const Player* player, const std::string& text);
    void Draw(Player* player) const;
    // Drawn as the use glyph over the world rather than as a text box.
    bool IsGlyph() const;
};

// What a player is told over the world: which context prompt (open, pick up,
// door, claim an Aldrene, buy or talk) shows, and the short centre message
// (a locked door, a key used) that fades in and out over three seconds.
class PlayerPrompts {
public:
    static constexpr float MESSAGE_TIME = 3;
    static constexpr float BOX_HEIGHT = 70, TEXT_SIZE = 0.55f;
    // What the character in front of the player offers.
    static constexpr int PROMPT_TYPE_SWITCH = 0, PROMPT_TYPE_CHEST = 1, PROMPT_TYPE_EXE = 2, PROMPT_TYPE_NPC = 3,
                         PROMPT_TYPE_STOMP = 4;
    static constexpr float REACH = 120, STAGGER_REACH = 180;
    // The use key acts on a lever or a chest whose prompt showed within the
    // last USE_GRACE seconds, while it still stands within USE_GRACE_REACH,
    // on either side: a hero sliding to a stop after a tap passes a lever's
    // reach in a few frames, and on a slow machine the frame the player
    // pressed on is a sixth of a second old. Their poses set him at the grip.
    static constexpr float USE_GRACE = 0.5f, USE_GRACE_REACH = 2 * REACH;
    static constexpr int PROMPT_OPEN = 0, PROMPT_PICK_UP = 1, PROMPT_DOOR = 2, PROMPT_ALDRENE_CLAIM = 3,
                         PROMPT_ALDRENE_BUY = 4, TOTAL_PROMPTS = 5;
    static constexpr int MSG_OPEN_CHEST = 0, MSG_OPEN_SWITCH = 1, MSG_OPEN_BOTTLE = 2, MSG_OPEN_OBELISK = 3;
    static constexpr int MSG_ALDRENE_CLAIM = 0, MSG_ALDRENE_EQUIP = 1, MSG_ALDRENE_SELECT = 2,
                         MSG_ALDRENE_WRONG_ROW = 3, MSG_ALDRENE_DESECRATE = 4, MSG_ALDRENE_SHRINE = 5;
    static constexpr int MSG_BUY_PRIEST = 0, MSG_BUY_MERCHANT = 1, MSG_BUY_BLACKSMITH = 2, MSG_BUY_MAGE = 3,
                         MSG_BUY_LEVEL = 4, MSG_TALK = 5;
    static constexpr float GLYPH_SIZE = 0.65f, BOX_ALPHA = 0.7f;

    explicit PlayerPrompts(Player* owner = nullptr);

    Player* p = nullptr;
    std::array<Prompt, TOTAL_PROMPTS> prompt;
    Point promptPoint{-1, -1};
    // The last interaction whose prompt showed, and the seconds since it did.
    Point shownPoint{-1, -1};
    float shownAge = 0;
    std::string message;
    float messageFrame = 0;

    void Reset();
    // Taken only once the current message has less than a quarter second left.
    void MakeMessage(const std::string& text);
    void Update(float frameTime);
    void Draw();
    // The interaction at hand: X the kind (PROMPT_TYPE_*), Y the character's
    // slot; (-1, -1) when there is none or the character is off the ground.
    Point GetCharacterInteraction() const;
    // What the use key acts on: the interaction at hand, or else a lever or
    // chest whose prompt showed a moment ago (USE_GRACE).
    Point GetUseInteraction() const;
    // The prompt choice of this frame: the first that applies is shown.
    void UpdatePrompts();

    static Rectangle GetTextRect(const Player* player, const std::string& text) {
        return Prompt::GetTextRect(player, text);
    }
    // The centre message's fade: in over its first half second, out over its last.
    static float MessageAlpha(float messageFrame);

private:
    void Show(int which, int msgIdx, Vector2 loc);
    // The kind of interaction character `i` offers `me` (PROMPT_TYPE_*), or
    // -1; `grace` allows a lever or a chest out to USE_GRACE_REACH on either
    // side.
    int InteractionWith(const Character& me, int i, bool grace) const;
};
