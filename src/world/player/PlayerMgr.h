#pragma once
#include <array>
#include <string>

#include "platform/Types.h"
#include "world/player/Player.h"

class Character;
class LootDef;
class MonsterDef;

// The four player records for the whole run, and the main and co-op lookups.
class PlayerMgr {
public:
    static constexpr int MAX_PLAYERS = 4;
    inline static std::array<Player, MAX_PLAYERS> player{Player(0), Player(1), Player(2), Player(3)};
    inline static bool inited = false;
    inline static int updateCount = 0;

    static void Init();
    // Back to four fresh records (tests; the game makes them once).
    static void Reset();
    static void Update();
    static Player* Get(int idx) { return inited && idx >= 0 && idx < MAX_PLAYERS ? &player[idx] : nullptr; }

    // Never fail: a missing index yields record 0.
    static Player* GetMainPlayer();
    static Player* GetCoopPlayer();

    static int GetAcceptGamepadIdx(bool allowKeyboard);
    static int GetAccept(int owner);
    static int GetCancel(int owner);
    static int GetLeft(int owner);
    static int GetRight(int owner);
    static int GetUp(int owner);
    static int GetDown(int owner);
    static Player* GetPlayerFromGamepad(int gIdx);

    // The input profile of a player: 1 for the co-op player, else 0.
    static int GetProfIdx(int playerIdx);
    // The input profile whose bindings a player's prompts show (0 for none).
    static int ProfileOf(const Player* p) { return p ? GetProfIdx(p->ID) : 0; }
    // The player's profile is profile 0 and keyboard or mouse was used last.
    static bool IsMouseKeyboardActive(int playerIdx);
    // The mouse belongs to the main player alone.
    static bool OwnsMouse(const Player* p);
    // Item pictures show dark for a player who cannot equip the item (never
    // without a player).
    static bool CanEquip(const Player* p, const LootDef* item);

    static void SetMainPlayerFlag(const std::string& flag);
    static void SetCoopPlayerFlag(const std::string& flag);
    static bool GetMainPlayerFlag(const std::string& flag);

    // A monster kill credited to the main and the co-op player.
    static void AddBeastKill(const MonsterDef& def, Character* c);
    // Whether the character (by its spawn position) holds some player's orul.
    static bool IsOrulCharacter(Character* c);
    static bool IsOrulCharacter(Vector2 v);
    static void RecoverOrul(Character* c);
    static void CheckReserveOrulChar(Vector2 loc);

    static void CloseCoopPlayers(Player* closing);
    static void MoveCoopCharToMainChar(Character* moved, Character* target);
    static bool GetOnlineCapable() { return true; }
};
