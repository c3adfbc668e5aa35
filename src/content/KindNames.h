#pragma once
#include <array>

// The character kinds the game adds to the world by name while it plays, one
// constant each. Every call that adds or sets up a character by a fixed kind
// name takes it from here, and the content tool's contract line "kind *"
// checks that the monster catalog holds every name of `ADDED_IN_PLAY`, so a
// missing kind fails the build instead of adding nothing in play.
//
// Names a call only tries (a creed's own resident, "priest" followed by a
// creed's suffix) fall back to one of these when the catalog lacks them. The
// developer menu's spawn list stands apart: it offers kinds the sample content
// does not have, and such a spawn adds nothing.
class KindNames {
public:
    // The hero: a new game, the title's hero, creation and the saved heroes'
    // portraits, ghost replays and shrine visitors.
    static constexpr const char* HERO = "hero";
    // A fallen player's body lying in the world.
    static constexpr const char* DEAD_PROP = "deadprop";

    // What comes out of thrown things: a poison pot's blob, an egg's slimeling.
    static constexpr const char* BLOB = "blob";
    static constexpr const char* SLIMELING = "betus";

    // What a body brings out: the captives on the torture tree's hooks, a gas
    // bag's face, the horse's rider (or the head off its stake), the knight
    // whose axe the ruin axe throws.
    static constexpr const char* TORTURED = "tortured";
    static constexpr const char* GAS_FACE = "gasface";
    static constexpr const char* HEAD_HORSE = "headhorse";
    static constexpr const char* HORSE_KNIGHT = "horseknight";
    static constexpr const char* RUIN_KNIGHT = "ruinknight";

    // The marauder holding a sailor or stabbing the captain; the bat that
    // carries a fallen player's orul.
    static constexpr const char* MARAUDER = "marauder";
    static constexpr const char* ORUL_BAT = "orulbat";

    // An Aldrene's residents by stall, and the priests who come for a fallen
    // hero.
    static constexpr const char* PRIEST = "priest";
    static constexpr const char* MERCHANT = "merchant";
    static constexpr const char* SMITH = "smith";
    static constexpr const char* MAGE = "mage";
    static constexpr const char* CHEMIST = "chemist";
    static constexpr const char* GUIDE = "guide";
    static constexpr const char* LEADER = "leader";
    static constexpr const char* SELLSWORD = "sellsword";
    static constexpr const char* PRIEST_DARK = "priest_dark";

    // The guardians a desecrated Aldrene sends, by wave and creed.
    static constexpr const char* HORSEMAN = "horseman";
    static constexpr const char* GUARD_MAGE = "guardmage";
    static constexpr const char* GUARD_MAGE_CLERIC = "guardmage_cleric";
    static constexpr const char* GUARDIAN = "guardian";
    static constexpr const char* GUARDIAN_CLERIC = "guardian_cleric";
    static constexpr const char* GUARDIAN_ROTTEN = "guardian_rotten";
    static constexpr const char* GUARDIAN_GEN = "guardian_gen";

    static constexpr std::array ADDED_IN_PLAY = {
        HERO,    DEAD_PROP, BLOB,   SLIMELING, TORTURED,    GAS_FACE, HEAD_HORSE, HORSE_KNIGHT, RUIN_KNIGHT,
        MARAUDER, ORUL_BAT, PRIEST, MERCHANT,  SMITH,       MAGE,     CHEMIST,    GUIDE,        LEADER,
        SELLSWORD, PRIEST_DARK, HORSEMAN, GUARD_MAGE, GUARD_MAGE_CLERIC, GUARDIAN, GUARDIAN_CLERIC,
        GUARDIAN_ROTTEN, GUARDIAN_GEN,
    };
};
