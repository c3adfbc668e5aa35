#pragma once
#include <array>
#include <string>

#include "platform/Types.h"

class Character;
class LootDef;
class Player;

// One resident stall of an Aldrene: the resident's live character and the
// stall's fade-in.
struct AldreneChar {
    static constexpr int ALDRENE_RESERVE_IDX = 9999;
    int charIdx = -1;
    float settingAlpha = 0;
};

// One shrine of the world: a respawn point, claimed by a creed, home of up
// to four resident NPCs.
class Aldrene {
public:
    static constexpr int MERCHANT_OFF = 0, MERCHANT_PRIEST = 1, MERCHANT_MERCHANT = 2, MERCHANT_BLACKSMITH = 3,
                         MERCHANT_MAGE = 4, MERCHANT_ALCHEMIST = 5, MERCHANT_GUIDE = 6, MERCHANT_LEADER = 7,
                         MERCHANT_SELLSWORD = 8;
    static constexpr int TOTAL_MERCHANT_TYPES = 9;
    static constexpr int BASE_CHARS = 4, TOTAL_CHARS = 8;
    // The sparks a rest scatters over the shrine.
    static constexpr int REST_SPARKS = 64;

    int ID = 0;
    int x = 0, y = 0;
    int left = 0, right = 0, top = 0, bottom = 0;
    Vector2 loc;
    bool shrine = false;
    int creed = 0;
    int visitcount = 0;
    std::array<int, BASE_CHARS> merchant{};
    std::array<AldreneChar, TOTAL_CHARS> aldreneChar{};
    std::string trigger;
    int imgIdx = 0;
    float claimFrame = 0;
    float frame = 0;
    float desecrationFrame = 0;
    int desecrationWave = 0, desecrationWavesTotal = 3;
    float desecrationAlpha = 0;

    // Builds the shrine from its marker cell and script.
    void InitFromMarker(int id, Vector2 markerLoc, const std::string& script);
    void Update(float frameTime);
    // Puts a resident of the type into a free stall: its index, -1 when the
    // type is already housed, -2 when every stall is full.
    int AddMerchant(int type);
    Vector2 GetPilgrimLoc(int stall) const;
    bool ContainsAldreneChar(int charIdx) const;
    // Claims the shrine for creed f (1-9).
    void Claim(int f, Player* player);
    // Rest: the player is restored, this is its respawn point, the world's monsters return.
    void RefreshChar(Player* player);
    // Starts a desecration: wave 1 of 3, the player now stands against the creed.
    void StartDesecration(Player* player);
    bool Contains(Vector2 point) const;

    static int CreedFromName(const std::string& name);
    static const char* MerchantKind(int type);

    // ---- Residents and the player's side ----
    // The key of creed item i (0 health, 1 mana, 2 and 3 the creed's own) a
    // rest hands out; "name/n" stands for n of the item per count. Empty
    // for no creed.
    static std::string CreedConsumable(int creed, int i);
    // Consumables that belong to a creed's loadout and are taken back at a rest.
    static bool IsCreedItem(const LootDef* def);
    // Refills the player's creed consumables and posts the visitor record.
    void SetCreedLoadout(Player* player);
    // The stall a resident character stands for, else -1.
    int GetResidentStall(int charIdx) const;
    // A resident that dies leaves its stall empty; during a desecration its
    // role goes with it.
    void FreeResident(int charIdx);
    // Every character bound to this Aldrene leaves the world; the stalls
    // are seated anew by the next update.
    void RemoveBoundChars();
    // Claimed by creed f (kept as it is when f is not a creed), then the
    // player rests here and the character is saved.
    void ClaimAndRest(int f, Player* player);
    // Praying at the statue: the rest is counted, a held torch put away, the
    // player rests here and the character is saved.
    void RestAtStatue(Player* player);

private:
    // Gives creed item i of this Aldrene's creed, marked with the creed.
    void GiveCreedItem(Player* player, int i);
    void SpawnResident(int stall);
    // The creed's motes, the wayside smoke and the alchemist's fumes, on the
    // ticks of the shrine's clock between prev and now, for points on screen.
    void AmbientParticles(float prev, float now);
    void SpawnGuardians();
    bool AnyBoundChar() const;
};

// Every Aldrene of the map, in the scan order of their markers (layer 15,
// then layer 5): that order is their ID.
class AldreneMgr {
public:
    static constexpr int MAX_ALDRENES = 40;
    static constexpr int ALDRENE_OTHER_CREED = 1000;
    // The sheet of the shrines' glows, stalls and creed architecture.
    static constexpr const char* SHEET_NAME = "aldrenes";
    static constexpr int ALDRENE_ASHEN_SHORE = 0, ALDRENE_FORSAKEN_VILLAGE = 1;

    inline static std::array<Aldrene, MAX_ALDRENES> aldrenes{};
    inline static int count = 0;

    static void Reset();
    static void InitFromMap();
    static void Update(float frameTime);
    static Aldrene* Get(int id) { return id >= 0 && id < count ? &aldrenes[id] : nullptr; }
    // The first Aldrene whose rectangle holds the character's cell (one row below allowed), else -1.
    static int GetAldreneIn(const Character& c);
    // The Aldrene ID the main player can claim from where it stands (+1000 when it has a creed), else -1.
    static int GetAldreneClaim(const Player* player, int id);
    static int GetAldreneCreed(const Player* player);
    // At a new game the record takes each Aldrene's map state; at a load each takes the record's.
    static void InitToPlayer(Player* player);
    static void InitFromPlayer(Player* player);

    // ---- Residents and the player's side ----
    static constexpr int CHAR_ICON = 8;
    // The service the main player faces: CHAR_ICON for the statue, a stall
    // index for a resident, else -1. Only at a claimed Aldrene that is not
    // being desecrated and whose creed the player does not stand against.
    static int GetAldreneBuy(const Player* player, int id);
    // One Aldrene takes its state from the player's record.
    static void InitFromPlayerCreed(Player* player, int id);
    // The Aldrene whose rectangle holds the point, else -1.
    static int GetAldreneAt(Vector2 point);
    // The Aldrene that has a character among its residents, else nullptr.
    static Aldrene* GetResidentsAldrene(const Character& c);

    static void DrawMapBack(float indoors);
    static void Draw(float indoors);
    static void DrawFore(float indoors);
};
