#pragma once
#include <string>
#include <string_view>

class Character;
class LootDef;
class MonsterDef;

// Turns a generic action name ("attack", "run", "block", "roll" ...) into the
// animation that fits a character: for equipped characters by the stance of
// the wielded weapon, its grip and the off hand; for other kinds by the
// kind's own animation names. The resulting names are the contract with the
// animation definitions.
class AnimNameMap {
public:
    // What the mapping reads of an equipped character.
    struct Gear {
        bool active = false;               // equipment in use (NPC kinds map only then)
        int weightClass = 1;
        const LootDef* weapon = nullptr;   // the main weapon, null when none
        bool twoHanded = false;
        bool offOccupied = false;
        bool shrineResident = false;       // a shrine resident at its spot
        bool shrineSits = false;           // ... a priest, mage or alchemist of a shrine at peace
    };
    struct Result {
        std::string name;
        bool talk = false;   // the staff's casts start a talking mouth
    };

    // The name to play for `name`; unchanged when nothing maps it. Starts the
    // staff's talking mouth on the character.
    static std::string Map(Character& c, std::string_view name);
    static Gear GetGear(Character& c);
    // The mapping itself, from the kind and the gear alone.
    static Result MapName(const MonsterDef& def, const Gear& gear, std::string_view name);

    // The stance family names of a prefix ("n", "d", "f", "dr", "h", "b").
    struct Stance {
        const char* prefix;        // idle and runs: prefix + "idle", prefix + "run" ...
        const char* blockPrefix;   // the six block names
        const char* jump;          // null: unchanged
        const char* fly;
        const char* stagger;
        const char* parry;
    };
    // How one weapon type maps its names when held in both hands.
    struct TwoHanded {
        int type;
        const Stance* stance;
        const char* attack;
        const char* strong;
        const char* fatk;
        const char* fstrong;
        const char* execute;
        const char* attackOffHand;    // when the off hand is occupied (null: as attack)
        const char* fstrongOffHand;   // when the off hand is occupied (null: as fstrong)
    };
    // How one weapon type maps its names when held in one hand.
    struct OneHanded {
        int type;
        const char* attack;
        const char* strong;
        const char* fatk;
        const char* fstrong;
        const char* execute;
        const char* idlePrefix;         // idle and runs (null: generic)
        const char* blockEmptyPrefix;   // blocks with the off hand empty
        bool hParry;                    // the empty-hand blocks also bring "hparry"
        const char* blockOccupiedPrefix;   // blocks with the off hand occupied (null: generic)
    };

    static const Stance* GetStance(std::string_view prefix);
    static const TwoHanded* GetTwoHanded(int type);
    static const OneHanded* GetOneHanded(int type);
};
