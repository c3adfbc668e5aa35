#pragma once
#include <array>
#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "content/CharDef.h"

// The 103 character animation definitions, read once at start-up on the
// content thread (after the script keyword table exists, before the texture
// sheets and the monster catalog) and read-only afterwards.
class CharDefMgr {
public:
    static constexpr int TOTAL_DEFS = 103;

    static constexpr int DEF_MALE = 0;
    static constexpr int DEF_DROWNED = 1;
    static constexpr int DEF_SOLDIER = 2;
    static constexpr int DEF_BULL = 3;
    static constexpr int DEF_DREAD = 4;
    static constexpr int DEF_CHEST = 5;
    static constexpr int DEF_DOG = 6;
    static constexpr int DEF_SWITCH = 7;
    static constexpr int DEF_KNIGHT = 8;
    static constexpr int DEF_WRAITH = 9;
    static constexpr int DEF_BLOB = 10;
    static constexpr int DEF_CUT_QUEEN = 11;
    static constexpr int DEF_OGRE = 12;
    static constexpr int DEF_SORCEROR = 13;
    static constexpr int DEF_BAT = 14;
    static constexpr int DEF_GOLEM = 15;
    static constexpr int DEF_XBOW_TRAP = 16;
    static constexpr int DEF_TRIPWIRE = 17;
    static constexpr int DEF_ROPE_TRAP = 18;
    static constexpr int DEF_RAKE_TRAP = 19;
    static constexpr int DEF_LEVIATHAN = 20;
    static constexpr int DEF_DRAGON = 21;
    static constexpr int DEF_FIEND = 22;
    static constexpr int DEF_CRUSHER = 23;
    static constexpr int DEF_HAWK = 24;
    static constexpr int DEF_GAOLER = 25;
    static constexpr int DEF_PHANTASM = 26;
    static constexpr int DEF_IMP = 27;
    static constexpr int DEF_ALCHEMIST = 28;
    static constexpr int DEF_TORTURE_TREE = 29;
    static constexpr int DEF_TORTURED = 30;
    static constexpr int DEF_FLAME_JET = 31;
    static constexpr int DEF_POISON_ROCK = 32;
    static constexpr int DEF_CRAB = 33;
    static constexpr int DEF_PIRATE = 34;
    static constexpr int DEF_OBELISK = 35;
    static constexpr int DEF_ZOMBIE = 36;
    static constexpr int DEF_ZOMBOW = 37;
    static constexpr int DEF_BROKEN = 38;
    static constexpr int DEF_SACK = 39;
    static constexpr int DEF_SKULL = 40;
    static constexpr int DEF_WITCH = 41;
    static constexpr int DEF_GASBAG = 42;
    static constexpr int DEF_GASFACE = 43;
    static constexpr int DEF_LAKE_WITCH = 44;
    static constexpr int DEF_SPIDER = 45;
    static constexpr int DEF_MARAUDER = 46;
    static constexpr int DEF_HIPPOGRIFF = 47;
    static constexpr int DEF_GHOST = 48;
    static constexpr int DEF_PIRANHA = 49;
    static constexpr int DEF_UNICORN = 50;
    static constexpr int DEF_LITTLECORN = 51;
    static constexpr int DEF_POISONSPIN = 52;
    static constexpr int DEF_LICH = 53;
    static constexpr int DEF_CLAY = 54;
    static constexpr int DEF_JESTER = 55;
    static constexpr int DEF_STONE_TRIP = 56;
    static constexpr int DEF_LIT_TRAP = 57;
    static constexpr int DEF_MUMMY = 58;
    static constexpr int DEF_TROLL = 59;
    static constexpr int DEF_BLUETROLL = 60;
    static constexpr int DEF_BETUS = 61;
    static constexpr int DEF_INQUISITOR = 62;
    static constexpr int DEF_SPLIT = 63;
    static constexpr int DEF_GUARDIAN = 64;
    static constexpr int DEF_GOLD_ARCHER = 65;
    static constexpr int DEF_GUARD_MAGE = 66;
    static constexpr int DEF_HANGMAN = 67;
    static constexpr int DEF_CAT = 68;
    static constexpr int DEF_SCARECROW = 69;
    static constexpr int DEF_EYEBALL = 70;
    static constexpr int DEF_HORSEMAN = 71;
    static constexpr int DEF_HORSEKNIGHT = 72;
    static constexpr int DEF_EYE_SCORPION = 73;
    static constexpr int DEF_SQUIDFACE = 74;
    static constexpr int DEF_MONSTER = 75;
    static constexpr int DEF_MONSTER_WITCH = 76;
    static constexpr int DEF_ANGLER = 77;
    static constexpr int DEF_BOULDER_TRAP = 78;
    static constexpr int DEF_ARMS = 79;
    static constexpr int DEF_CROW = 80;
    static constexpr int DEF_ORULBAT = 81;
    static constexpr int DEF_RUIN_AXE = 82;
    static constexpr int DEF_RUIN_GHOST = 83;
    static constexpr int DEF_RUIN_KNIGHT = 84;
    static constexpr int DEF_TAP_UNICORN = 85;
    static constexpr int DEF_GREEN_SPIDER = 86;
    static constexpr int DEF_CULT = 87;
    static constexpr int DEF_STONE_SOUL = 88;
    static constexpr int DEF_CRYPT_KEEPER = 89;
    static constexpr int DEF_SQUIDDRAGON = 90;
    static constexpr int DEF_DOLL = 91;
    static constexpr int DEF_NAMELESS = 92;
    static constexpr int DEF_NIGHTMARE = 93;
    static constexpr int DEF_HORSEHEAD = 94;
    static constexpr int DEF_HEADHORSE = 95;
    static constexpr int DEF_CLOAK = 96;
    static constexpr int DEF_BUTTERFLY = 97;
    static constexpr int DEF_DEADLORD = 98;
    static constexpr int DEF_DEADJUDGE = 99;
    static constexpr int DEF_KNIGHT_WHITE = 100;
    static constexpr int DEF_BIRDY = 101;
    static constexpr int DEF_SQUIDMIMIC = 102;

    // File and key names of the definitions, by DEF_* index.
    static constexpr std::array<std::string_view, TOTAL_DEFS> defName = {
         "skin", "drowned", "soldier", "bull", "dread", "chest", "dog", "switch", "knight", "wraith", "blob",
         "cutqueen", "ogre", "sorceror", "bat", "golem", "xbowtrap", "tripwire", "ropetrap", "raketrap",
         "leviathan", "dragon", "fiend", "crusher", "hawk", "gaoler", "phantasm", "imp", "alchemist",
         "torturetree", "tortured", "flamejet", "poisonrock", "crab", "pirate", "obelisk", "zombie", "zombow",
         "broken", "sack", "skull", "witch", "gasbag", "gasface", "lakewitch", "spider", "marauder", "hippogriff",
         "ghost", "piranha", "unicorn", "littlecorn", "poisonspin", "lich", "clay", "jester", "stonetrip",
         "littrap", "mummy", "troll", "bluetroll", "betus", "inquisitor", "split", "guardian", "gold_archer",
         "guardmage", "hangman", "cat", "scarecrow", "eyeball", "horseman", "horseknight", "eyescorpion",
         "squidface", "monster", "monsterwitch", "angler", "bouldertrap", "arms", "crow", "orulbat", "ruinaxe",
         "ruinghost", "ruinknight", "tapunicorn", "greenspider", "cult", "stonesoul", "cryptkeeper", "squiddragon",
         "doll", "nameless", "nightmare", "horsehead", "headhorse", "cloak", "butterfly", "deadlord", "deadjudge",
         "knight_white", "birdy", "squidmimic",
    };

    inline static std::array<CharDef, TOTAL_DEFS> charDefList;
    // Set by the content thread once every definition is read.
    inline static std::atomic<bool> loaded{false};

    // "character/data/" + name + ".zsx"
    static std::string FileName(int idx);

    // Reads every definition in index order. Stops at the first file that is
    // missing or damaged and answers false after one console line naming the
    // file, the record and the field; start-up cannot go on without them.
    static bool Init();
    static void Reset();

    // The index of the definition whose stored key name is `path`; -1 when none.
    static int GetDefIdx(std::string_view path);
    // The stored key names in index order (the "chars" texture sheet is built from them).
    static std::vector<std::string> GetPaths();
};
