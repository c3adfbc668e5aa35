#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "world/game/CamMgr.h"
#include "menu/DialogMenuMgr.h"
#include "world/player/PlayerDialog.h"
#include "menu/MenuMgr.h"
#include "menu/SkillTreeDraw.h"
#include "platform/Input.h"
#include "platform/Types.h"
#include "world/combat/CharEquipment.h"
#include "world/player/PlayerBeasts.h"
#include "world/player/PlayerChallenges.h"
#include "world/player/PlayerInv.h"
#include "world/player/PlayerPrompts.h"
#include "world/player/PlayerStats.h"

class Character;
class MonsterDef;
class RecordReader;
class RecordWriter;
class PlayerSave;

// Everything one human player owns between sessions, and what the game keeps
// about that player while it runs: identity and pad binding, counters, the
// currencies, creed and Aldrene standing, appearance, the flag list that also
// stores world progress, the lost-currency holder, timed HUD events and the
// interface key layer every menu reads.
class Player {
public:
    static constexpr int VERSION = 29;
    static constexpr int TOTAL_RUNES = 8;
    static constexpr float PICKUP_MAX_FRAME = 3.0f;
    static constexpr int PICKUPS_PER_SHOW = 7;
    static constexpr int END_GAME_START = 47900, END_GAME_START_2000 = 49900, END_GAME_END_2000 = 52000,
                         END_GAME_END_1750 = 52250, END_GAME_END = 54000;
    static constexpr int TOTAL_CREEDS = 10, CREED_UNLOCKS = 4, TOTAL_NPCS = 32, TOTAL_ALDRENES = 40, PILGRIMS = 4;
    static constexpr int TOTAL_ORUL_ADD = 8, TOTAL_ORUL_BITS = 64;
    // Aldrene merchant kinds, the indices of `aldreneBonus`.
    static constexpr int MERCHANT_PRIEST = 1, MERCHANT_MERCHANT = 2, MERCHANT_BLACKSMITH = 3, MERCHANT_MAGE = 4,
                         MERCHANT_ALCHEMIST = 5, MERCHANT_GUIDE = 6, MERCHANT_LEADER = 7, MERCHANT_SELLSWORD = 8;
    static constexpr const char* EMPTY_FLAG = "___empty___";

    struct PlayerPickup {
        int invIdx = -1, category = 0, catalogIdx = -1, count = 0;
        float inFrame = 0;   // stored as 0 when given a value <= 0
    };
    // A currency gain waiting to be paid.
    struct OrulAdd {
        float frame = 0;   // seconds until paid; idle at 0 or below
        int count = 0;
        void Update(Player& p, float frameTime);
    };
    // One sparkle of the holder pointer.
    struct OrulBit {
        Vector2 loc, traj;
        float frame = 0, scale = 0, brite = 0;
        int idx = 0;
        void Init(Vector2 at, Vector2 screenCentre);
        void Update(float frameTime);
    };
    // The orul statue this player may leave (kept through saves as read).
    struct Statue {
        bool exists = false;
        int orul = 0;
    };

    Player(int id = 0);
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Identity and binding.
    int ID = 0;
    bool active = false;
    int gamepadIdx = 0;
    int dataIdx = 0;
    int charIdx = -1;
    std::string name;
    std::string nameStr;

    // Owned aspects.
    PlayerStats stats;
    PlayerStats compareStats;
    PlayerInv playerInv;
    PlayerPrompts prompts;
    PlayerBeasts playerBeasts;
    PlayerChallenges challenge;
    Statue statue;
    CamMgr camMgr;
    MenuMgr menuMgr;
    DialogMenuMgr dialogMenu;
    PlayerDialog dialog;
    SkillTreeDraw skillTreeDraw{590, 520};

    // Counters.
    int kills = 0, deaths = 0, aldreneRestCount = 0, corruption = 0, expungedCount = 0;
    bool hardcore = false;
    int challengeType = 0;
    int playthroughNumber = 0;
    int64_t elapsedTimeTicks = 0;    // 100 ns ticks of play
    int64_t sessionStartTicks = 0;   // PlayClock ticks when play time was last banked
    std::string elapsedTimeStr;

    // Currencies.
    int orul = 0, gold = 0;
    int drawOrul = 0, drawGold = 0;
    float orulAddFrame = 0, goldAddFrame = 0;
    int drawOrulAdd = 0;
    float drawOrulAddFrame = 0;
    int drawGoldAdd = 0;
    float drawGoldAddFrame = 0, drawGoldOffset = 0;
    std::array<OrulAdd, TOTAL_ORUL_ADD> orulAdd{};
    std::array<OrulBit, TOTAL_ORUL_BITS> orulBit{};
    Vector2 orulBitDrawLoc;
    float orulBitDrawAlpha = 0, orulBitDrawFrame = 0;

    // Lost-currency holder and statue.
    int orulTiedUp = 0;
    Vector2 orulOwnerVec;   // (0, 0): no holder
    Vector2 lastOrulLoc, lastOrulLocReserve;
    Vector2 orulStatueVec;
    int orulStatueAnim = 0, orulStatueKey = 0, orulStatueFace = 0;
    bool needsOrulStatue = false;
    float createOrulStatueFrame = -1;

    // Creeds and Aldrenes.
    std::array<int, TOTAL_CREEDS> creedStanding{};
    std::array<int, TOTAL_CREEDS> creedLevel{};
    std::array<std::array<int, CREED_UNLOCKS>, TOTAL_CREEDS> creedUnlocks{};
    std::array<int, TOTAL_NPCS> npcStanding{};
    std::array<int, TOTAL_ALDRENES> aldreneCreed{};
    std::array<int, TOTAL_ALDRENES> aldreneVisitCount{};
    std::array<std::array<int, PILGRIMS>, TOTAL_ALDRENES> aldrenePilgrim{};
    std::array<bool, 9> aldreneBonus{};
    int lastAldreneIdx = -1;
    int currentCreedIdx = -1;
    int pAldrenIn = -1;
    Vector2 respawnLoc, aldreneRespawnLoc;

    // Appearance.
    int skinIdx = 0, skinClass = 0, hair = 0, hairColor = 0, beard = 0, beardColor = 0, eyeColor = 0;

    // World progress.
    std::vector<std::string> flags;
    std::array<bool, TOTAL_RUNES> runes{};
    int zoneEnter = -1;
    float zoneEnterFrame = 0;
    bool zoneEnterFirstTime = false;
    std::string latestBossStr;

    // Timed events.
    float levelupFrame = 0;
    int levelupCount = 0;
    float runeGetFrame = 0;
    int runeImgIdx = 0;
    float respawnFrame = 0, fastTravelFrame = 0;
    Vector2 fastTravelDest;
    float endGameFrame = 0, namelessEndFrame = 0, switchFrame = 0, hitVibration = 0;

    // HUD state.
    std::vector<PlayerPickup> pickup;
    bool hasPickup = false;
    float pickupFrame = 0;
    std::array<float, 2> auxPickerFrame{}, auxPickerAlpha{};
    float usablePickerFrame = 0, usablePickerAlpha = 0, useRowFrame = 0, consumableScroll = 0;

    // Interface key layer: one-frame flags.
    bool keyLeft = false, keyRight = false, keyUp = false, keyDown = false, keyAccept = false, keyBCancel = false,
         keyEscape = false, keyXInfo = false, keyYToggle = false, keyR3Toggle = false, keyL3Toggle = false,
         keyCatRight = false, keyCatLeft = false, keyStatsRight = false, keyStatsLeft = false;
    // Presses queued by the mouse layer.
    bool keyQueueAccept = false, keyQueueCancel = false, keyQueueRight = false, keyQueueLeft = false,
         keyQueueXOption = false, keyQueueYOption = false;
    Vector2 keyHoldLAnalog, keyLAnalog, keyRAnalog;
    float keyScroll = 0;
    float keyXHoldFrame = 0, keyYHoldFrame = 0, keyUpHoldFrame = 0, keyDownHoldFrame = 0;
    GamePadState pgs;
    KeyboardState pks;

    // The worn equipment of this player's hero, or none without a hero.
    CharEquipment* GetEquipment();
    const CharEquipment* GetEquipment() const;
    Character* GetCharacter() const;

    void Activate(int pad);
    void Deactivate();
    void Reset();
    // Copies every saved field; the ID only when copyID. Never touches the
    // statue manager's global request.
    void CopyFrom(const Player& other, bool copyID);

    // The save record (the version is written before it by the storage job).
    void Write(RecordWriter& w, const CharEquipment& equip);
    // Reads into a fresh record and applies it only when the whole record
    // read; false (record untouched) otherwise.
    bool Read(RecordReader& r, CharEquipment& equip);
    // The saved fields as a plain record, and back.
    void ToSave(PlayerSave& s, const CharEquipment* equip) const;
    // Takes a saved record in (the equipment too, when given). Play time
    // counts from now.
    void FromSave(const PlayerSave& s, CharEquipment* equip);

    // Autosave into this record's slot.
    void WriteCharSave(Character* c);
    void SetFlag(const std::string& f);
    bool HasFlag(const std::string& f) const;

    int AddInvItem(const std::string& key);
    // Adds `count` of an item; what the inventory has no room for is left at
    // the character's feet as one pickup, so nothing paid for is lost. False
    // only when neither the inventory nor the ground took it.
    bool AddInvItemOrDrop(const std::string& key, int count = 1);
    void AddOrul(int amount, float delay);

    // The endings. Whether c has fallen into the ending (starting the ending
    // clock once it is deeper than 47500); the fall ending (good) or the other.
    bool IsEndGameCharacter(const Character& c);
    void InitEndGame(bool good);
    void InitNamelessEndGame();
    void UpdateEndGameCharacter(Character& c);
    void UpdateNamelessEndGameCharacter(Character& c);
    // The fall speed allowed at a depth of the ending fall.
    static float EndFallSpeedCap(float y);
    void AddOrul(const MonsterDef& mDef, Character* c);

    // The currency side of a death once the dying time has passed: a tenth
    // of the gold is lost and all orul goes to the holder spawned at
    // `holderVec` (an earlier holder's amount is lost for good). In collision
    // layers 6 and 7 (`safeLayer`) nothing is lost.
    void LoseOrulAtDeath(Vector2 holderVec, bool safeLayer);
    // All orul goes to the holder spawned at `holderVec`; an earlier
    // holder's amount is lost for good.
    void SetOrulHolder(Vector2 holderVec);

    bool CheckingInv() const;
    bool IsDarkMenuActive() const;
    void ResetAldreneBonuses() { aldreneBonus.fill(false); }
    void SetAldreneBonuses(int zone);
    void ResetAldrenes();
    const std::string& GetElapsedTimeStr();
    void RepairCoopChar();
    void FireUseItem(Character* c) { playerInv.FireUseItem(c); }

    // Play time since the last banking added to the total.
    void BankPlayTime();
    // The highest creed index with a rank, else -1.
    int ComputeCurrentCreed() const;

    void Update();
    void UpdateGamepad();
    // Opens and closes the inventory screen on the character's inventory key.
    void UpdateInventoryKey(Character& c);
    void UpdateCounters(float frameTime);
    void PayLevels();
    void Draw();

    // The hardcore challenge is active (challenge category 0 holds challenge 0).
    bool IsHardcoreChallenge() const { return challenge.Active(PlayerChallenges::CATEGORY_HARDCORE) == 0; }
};
