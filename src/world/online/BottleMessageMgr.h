#pragma once
#include <array>
#include <mutex>
#include <string>

#include "platform/Types.h"

class Character;

// One bottle lying in the world: its text (English rune words joined by
// blanks), where it lies and how long it has left once seen.
class BottleMessage {
public:
    std::string sender, recipient, message;
    int votes = 0;
    Vector2 loc;
    bool seen = false, active = false;
    float frame = 0;
    bool demoBottle = false;
};

// The bottles in the world: the player's own (placed at once), other
// players' (downloaded from the area's board) and the tutorial bottles.
class BottleMessageMgr {
public:
    static constexpr int TOTAL_BOTTLE_MESSAGES = 20;
    static constexpr int MAX_CHARS = 100;
    // The longest text the message record carries (25 integers after the position).
    static constexpr int MAX_RECORD_CHARS = 99;
    static constexpr float MAX_FRAME = 29;
    static constexpr float OWN_FRAME = 1;
    static constexpr int BOTTLE_IDX = 30, BOTTLE_GREEN_IDX = 35;
    // The held picture while reading.
    static constexpr int READ_IMAGE = 26;
    static constexpr int LOCK_MS = 1000;
    inline static const std::string DEMO_OWNER = "!@#D3MO!@#";

    inline static std::array<BottleMessage, TOTAL_BOTTLE_MESSAGES> bottleMessage{};
    // One more than the highest slot in use; slots beyond are not visited.
    inline static int totalBottleMessages = 0;
    // Guards adding and drawing.
    inline static std::timed_mutex poolLock;

    static void Init();
    static void Reset();
    // Places a bottle; the slot, or -1 when the lock was not had, the pool is
    // full or an active bottle lies at exactly that spot.
    static int AddMessage(const std::string& owner, Vector2 loc, const std::string& message,
                          const std::string& recipient, int votes, float frame);
    static void UpdateMessages(float frameTime);
    static void Draw();
    // The main player entered another area: every active bottle counts as seen.
    static void SetSeen();
    // The bottle a character can read, or -1.
    static int GetBottle(const Character& c);
    static const BottleMessage* Get(int idx);
    // A read bottle is taken up ("hidebottle").
    static void Hide(int idx);
};
