#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

class Character;
class Player;

// One column of the developer menu: entry texts, its title and selected row.
class DebugCategory {
public:
    virtual ~DebugCategory() = default;
    std::vector<std::string> item;
    std::string title;
    int selItem = 0;
    float selY = 0;
    // Eases the shown row toward the selected one.
    void Update(float realTime);
    virtual void Fire(Character* c, Player* p) { (void)c, (void)p; }
};

// A column that drops the selected item key as a pickup above the character.
class DebugLootDrop : public DebugCategory {
public:
    // One entry per definition of the catalog category, its key, in catalog order.
    void CreateList(int category);
    void Fire(Character* c, Player* p) override;
};

class DebugLootArmor : public DebugLootDrop { public: DebugLootArmor(); };
class DebugLootWeapons : public DebugLootDrop { public: DebugLootWeapons(); };
class DebugLootShields : public DebugLootDrop { public: DebugLootShields(); };
class DebugLootMagic : public DebugLootDrop { public: DebugLootMagic(); };
class DebugLootConsumables : public DebugLootDrop { public: DebugLootConsumables(); };
class DebugLootRings : public DebugLootDrop { public: DebugLootRings(); };
class DebugLootMaterials : public DebugLootDrop { public: DebugLootMaterials(); };

// The player options: switches and tests that act at once.
class PlayerStuff : public DebugCategory {
public:
    static constexpr int TOTAL = 37;
    static constexpr int GODMODE = 0, GIVE_ORUL = 1, ADD_SMASHABLE = 2, EVERYTHING_CHEST = 3, ORUL_LOGGING = 4,
                         SLOWMO = 5, MONSTER_INFO = 6, NOCLIP = 7, AUTODROPS = 8, BOULDER = 9, COL = 10, HUD = 11,
                         BODIESPIT1 = 12, BODIESPIT2 = 13, BODIESRESET = 14, VID_MODE = 15, UNLIMITED_AMMO = 16,
                         GIVE_GOLD = 17, CHECK_ACHIEVEMENTS = 18, RESET_ACHIEVEMENTS = 19, GUIDE_DOOR = 20,
                         FIX_DEMO_CHAR = 21, DYING_BOSS = 22, COOP_FOLLOW = 23, LAYER_WORK = 24, TEST_UPGRADE = 25,
                         SHOW_COORDS = 26, CHARDRAW = 27, ONE_PUNCH = 28, ANALYZE_NPCS = 29, CORRUPTIFY = 30,
                         NAMELESS_ESCAPE = 31, AUTOSCARECROW = 32, END_WARP = 33, QUICK_CREDITS = 34,
                         AUTO_UNAVAILABLE = 35, STRESS_CHAR = 36;
    PlayerStuff();
    void Fire(Character* c, Player* p) override;
    // The labels from the switches' states.
    void Relabel();
    // The orul a "give orul" queues at a level.
    static int OrulGift(int level);
    // Where the orul log is written: beside the configuration.
    static std::string OrulLogPath();
};

// The performance switches and the music tests.
class DebugPerformance : public DebugCategory {
public:
    static constexpr int TOTAL = 11;
    inline static int musicVol = 100;
    DebugPerformance();
    void Fire(Character* c, Player* p) override;
    void Relabel();
};

// Adds a character kind at the hero, facing it.
class Spawnemy : public DebugCategory {
public:
    static constexpr int TOTAL = 99;
    static const std::array<const char*, TOTAL> NAMES;
    Spawnemy();
    void Fire(Character* c, Player* p) override;
};

// The developer menu beside a player's character; only with "debug=1".
class PlayerDebug {
public:
    static constexpr int CATEGORY_PLAYEROPTIONS = 0, CATEGORY_SPAWNEMY = 1, CATEGORY_PERFORMANCE = 2,
                         CATEGORY_LOOT_ARMOR = 3, CATEGORY_LOOT_WEAPONS = 4, CATEGORY_LOOT_SHIELDS = 5,
                         CATEGORY_LOOT_MAGIC = 6, CATEGORY_LOOT_CONSUMABLES = 7, CATEGORY_LOOT_RINGS = 8,
                         CATEGORY_LOOT_MATERIALS = 9, TOTAL_CATEGORIES = 10;

    Player* p = nullptr;
    std::array<std::unique_ptr<DebugCategory>, TOTAL_CATEGORIES> category;
    int selCategory = 0;
    float selX = 0;
    float alpha = 0;
    bool active = false;

    // The menu of player i (0 to 3), built on first use.
    static PlayerDebug& Get(int i);
    static void Reset();

    void Update();
    void Draw();

private:
    void Build();
};
