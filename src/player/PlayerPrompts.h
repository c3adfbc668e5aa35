#pragma once
#include <string>

#include "platform/Types.h"

class Player;

// What a player is told over the world: the short centre message (a locked
// door, a key used) that fades in and out over three seconds.
class PlayerPrompts {
public:
    static constexpr float MESSAGE_TIME = 3;
    static constexpr float BOX_HEIGHT = 70, TEXT_SIZE = 0.55f;
    // What the character in front of the player offers.
    static constexpr int PROMPT_TYPE_SWITCH = 0, PROMPT_TYPE_CHEST = 1, PROMPT_TYPE_EXE = 2, PROMPT_TYPE_NPC = 3,
                         PROMPT_TYPE_STOMP = 4;
    static constexpr float REACH = 120, STAGGER_REACH = 180;

    explicit PlayerPrompts(Player* owner = nullptr) : p(owner) {}

    Player* p = nullptr;
    std::string message;
    float messageFrame = 0;

    void Reset() {
        message.clear();
        messageFrame = 0;
    }
    // Taken only once the current message has less than a quarter second left.
    void MakeMessage(const std::string& text);
    void Update(float frameTime);
    void Draw();
    // The interaction at hand: X the kind (PROMPT_TYPE_*), Y the character's
    // slot; (-1, -1) when there is none or the character is off the ground.
    Point GetCharacterInteraction() const;

    // The prompt box for a text: as wide as the text at 0.55 plus 50, 70 high,
    // centred 180 above the bottom (a quarter screen aside for each of two players).
    static Rectangle GetTextRect(const Player* player, const std::string& text);
    // The centre message's fade: in over its first half second, out over its last.
    static float MessageAlpha(float messageFrame);
};
