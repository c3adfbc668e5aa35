#pragma once
#include <array>
#include <string>
#include <string_view>

#include "content/TranslationMgr.h"

// One item a kind may drop when killed: the chance handed to the killer's
// drop test, the item key ("" for an empty slot) and the count (above 1 the
// item drops as key + "/" + count).
struct MonsterDrop {
    float dropRate = 0.0f;
    std::string dropLoot;
    int dropCount = 0;
};

// One character kind: the hero, NPCs, monsters and bosses, chests,
// switches, tripwires, traps and critters.
class MonsterDef {
public:
    static constexpr int TYPE_NPC = 0;
    static constexpr int TYPE_MONSTER = 1;
    static constexpr int TYPE_CHEST = 2;
    static constexpr int TYPE_SWITCH = 3;
    static constexpr int TYPE_TRIPWIRE = 4;
    static constexpr int TYPE_TRAP = 5;
    static constexpr int TYPE_DESTRUCTIBLE_TRAP = 6;
    static constexpr int TYPE_CRITTER = 7;
    static constexpr int TYPE_MIMIC = 8;
    static constexpr int TOTAL_TYPES = 9;

    static constexpr int FLAGS_NONE = 0;
    static constexpr int FLAGS_FOLLOWER = 1;
    static constexpr int FLAGS_FRIENDLY = 2;
    static constexpr int FLAGS_OBELISK = 3;
    static constexpr int FLAGS_SACK = 4;
    static constexpr int FLAGS_SHIP_BATTLE = 5;
    static constexpr int FLAGS_BLIND = 6;
    static constexpr int FLAGS_RUNE_PRIEST = 7;
    static constexpr int FLAGS_HORSEHEAD = 8;
    static constexpr int TOTAL_FLAGS = 9;

    static constexpr int CREATURE_HUMAN = 0;
    static constexpr int CREATURE_ZOMBIE = 1;
    static constexpr int CREATURE_DEMON = 2;
    static constexpr int CREATURE_INSECT = 3;
    static constexpr int CREATURE_BLOB = 4;
    static constexpr int CREATURE_METAL = 5;
    static constexpr int CREATURE_STONE = 6;
    static constexpr int CREATURE_SKELETON = 7;
    static constexpr int CREATURE_GHOST = 8;
    static constexpr int TOTAL_CREATURES = 9;

    static constexpr int REACH_CLOSE = 0;
    static constexpr int REACH_MELEE = 1;
    static constexpr int REACH_REACH = 2;
    static constexpr int REACH_LUNGE = 3;
    static constexpr int REACH_THROWN = 4;
    static constexpr int REACH_RANGED = 5;

    static constexpr int AI_NONE = 0;
    static constexpr int AI_SOLDIER = 1;
    static constexpr int AI_ARCHER = 2;
    static constexpr int AI_BULL = 3;
    static constexpr int AI_SHROUD = 4;
    static constexpr int AI_RAGS = 5;
    static constexpr int AI_DOG = 6;
    static constexpr int AI_KNIGHT = 7;
    static constexpr int AI_WRAITH = 8;
    static constexpr int AI_BLOB = 9;
    static constexpr int AI_RAIDER = 10;
    static constexpr int AI_SORCEROR = 11;
    static constexpr int AI_BAT = 12;
    static constexpr int AI_DRAGON = 13;
    static constexpr int AI_FIEND = 14;
    static constexpr int AI_HAWK = 15;
    static constexpr int AI_IMP = 16;
    static constexpr int AI_TORTURED = 17;
    static constexpr int AI_TORTURE_TREE = 18;
    static constexpr int AI_SKULL = 19;
    static constexpr int AI_WITCH = 20;
    static constexpr int AI_GAS_BAG = 21;
    static constexpr int AI_BANDAGES = 22;
    static constexpr int AI_LAKE_WITCH = 23;
    static constexpr int AI_LEAP_MELEE = 24;
    static constexpr int AI_LICH = 25;
    static constexpr int AI_INQUISITOR = 26;
    static constexpr int AI_HANGMAN = 27;
    static constexpr int AI_EYEBALL = 28;
    static constexpr int AI_HORSEMAN = 29;
    static constexpr int AI_ORUL_BAT = 30;
    static constexpr int AI_CROW = 31;
    static constexpr int AI_RUIN_GHOST = 32;
    static constexpr int AI_RUIN_KNIGHT = 33;
    static constexpr int AI_RUIN_AXE = 34;
    static constexpr int AI_CULT = 35;
    static constexpr int AI_SQUIDMIMIC = 36;
    static constexpr int AI_SKELETON_ARCHER = 37;
    static constexpr int AI_SKELETON_RAGS = 38;
    static constexpr int AI_SKELETON_SOLDIER = 39;
    static constexpr int TOTAL_AI = 40;

    static constexpr int TOTAL_MONSTER_DROPS = 6;

    // The attack distance in pixels of a REACH_* value; 100 for anything else.
    static float GetRange(int reach);

    // Stance tests on a character's current animation name; each is false
    // when the character has no animation name (an empty one).
    bool GetRun(std::string_view anim) const;
    bool GetRunStart(std::string_view anim) const;
    bool GetRunEnd(std::string_view anim) const;
    bool GetIdle(std::string_view anim) const;
    bool GetIdleOrRunning(std::string_view anim) const;
    // The flying animations, the same for every kind.
    static bool GetIdleFlying(std::string_view anim);

    const std::string& Title(int language) const { return title[TranslationMgr::Clamp(language)]; }
    const std::string& Desc(int language) const { return desc[TranslationMgr::Clamp(language)]; }

    std::string name;
    std::array<std::string, TranslationMgr::MAX_LANGUAGES> title;
    std::array<std::string, TranslationMgr::MAX_LANGUAGES> desc;

    std::string def;        // name of the character animation definition
    int defIdx = 0;         // its index, set by the catalog's binding
    bool canJump = false;   // whether that definition has a "jump" animation
    std::string texture;

    // Equipment of humanoid kinds (item keys) and appearance indices.
    std::string helm, armor, gloves, boots, weapon, shield;
    int hair = 0, hairColor = 0, beard = 0, beardColor = 0, skinIdx = 0, skinClass = 0, eyes = 0;

    // Combat numbers.
    float hp = 0, attack = 0, defense = 0, poise = 0, stamina = 0, poiseAttack = 0;
    float blockReduce = 0, blockDeflect = 0, blockDmgReduce = 0, blockMagReduce = 0;
    float runSpeed = 0;   // pixels per second
    float fireDef = 0, litDef = 0, bladedDef = 0, poisonDef = 0, holyDef = 0, darkDef = 0;
    float phaseThresh = 0, crazeThresh = 0;

    int orul = 0;
    int ai = AI_NONE;
    int type = TYPE_NPC;
    int flags = FLAGS_NONE;   // one value, not a bit set
    int creature = CREATURE_HUMAN;

    bool giant = false, hover = false, slowBack = false, bestiary = false, fadeLayer = false;

    // Collision box in pixels (stored as int32).
    float boxWidth = 0, boxHeight = 0;

    // Sound cue names.
    std::string stepSnd, jabSnd, fierceSnd, hitSnd, growlSnd, laughSnd, dieSnd, screamSnd;

    // Animation names of kinds whose type is not TYPE_NPC.
    std::string attackAnim, strongAnim, specialAnim;
    std::string idleAnim, runAnim, runStartAnim, runEndAnim;
    std::string blockAnim, blockInAnim, blockOutAnim, blockAdvAnim, blockRetAnim, blockAbsAnim;
    int attackReach = REACH_CLOSE, strongReach = REACH_CLOSE, specialReach = REACH_CLOSE;

    std::array<MonsterDrop, TOTAL_MONSTER_DROPS> monsterDrop;

    float scale = 1.0f;
};
