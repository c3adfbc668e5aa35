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

    // The prompt box for a text: as wide as the text at 0.55 plus 50, 70 high,
    // centred 180 above the bottom (a quarter screen aside for each of two players).
    static Rectangle GetTextRect(const Player* player, const std::string& text);
    // The centre message's fade: in over its first half second, out over its last.
    static float MessageAlpha(float messageFrame);
};
