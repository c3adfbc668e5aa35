/*
 * Classifies animation names into stances and turns reach values into distances. For most stance
 * tests the kind's type picks the source: NPC kinds share the fixed name lists below, while other
 * kinds are compared with the animation names stored in their own definition. Nothing is cached or
 * changed, so the answer depends only on the name passed in and the kind's current fields.
 */
#include "content/MonsterDef.h"

#include <algorithm>
#include <span>

namespace {

// Matches whole names, case included, by a linear search; a prefixed variant counts only if it is
// listed itself.
bool InList(std::string_view anim, std::span<const std::string_view> names) {
    return std::find(names.begin(), names.end(), anim) != names.end();
}

// A kind's own animation name matches only when it is set.
bool Is(std::string_view anim, const std::string& own) { return !own.empty() && anim == own; }

constexpr std::string_view RUN[] = {"run", "frun", "brun", "hrun", "drun", "nrun", "drrun", "urun", "rrun", "orun"};
constexpr std::string_view RUN_START[] = {"runstart",  "frunstart", "brunstart", "hrunstart", "drunstart", "nrunstart",
                             "drrunstart", "srunstart", "urunstart", "rrunstart", "orunstart"};
constexpr std::string_view RUN_END[] = {"runend",  "frunend", "brunend", "hrunend", "drunend", "nrunend",
                           "drrunend", "srunend", "urunend", "rrunend", "orunend"};
// The run-end names appear here as well, so for an NPC "frunend" passes both GetRunEnd and
// GetIdle.
constexpr std::string_view IDLE[] = {"fidle",      "frunend",     "idle",        "runend",   "bidle",   "brunend",  "ridle",
                        "rrunend",    "hidle",       "hrunend",     "didle",    "drunend", "nidle",    "nrunend",
                        "dridle",     "drrunend",    "sidle",       "srunend",  "orunend", "uidle",    "urunend",
                        "sit",        "nobles",      "jest",        "sadledge", "oldman",  "hunchledge", "captain",
                        "boatman",    "princess",    "princessmaid", "jesterbrand", "noblesbrand", "ledgebrand"};
// Not a union of the lists above: "sit" is in IDLE but missing here, while "walk" is here but not
// in RUN. An NPC can therefore pass GetIdle and fail GetIdleOrRunning.
constexpr std::string_view IDLE_OR_RUNNING[] = {
    "fidle",     "frunstart", "frunend",  "frun",      "idle",      "runstart",   "runend",    "run",
    "landrun",   "walkstart", "walk",     "walkend",   "walkrun",   "runwalk",    "blockadv",  "blockret",
    "uidle",     "urunstart", "urunend",  "urun",      "bidle",     "brunstart",  "brunend",   "brun",
    "ridle",     "rrunstart", "rrunend",  "rrun",      "hidle",     "hrunstart",  "hrunend",   "hrun",
    "orunstart", "orunend",   "orun",     "didle",     "drunstart", "drunend",    "drun",      "nidle",
    "nrunstart", "nrunend",   "nrun",     "dridle",    "drrunstart", "drrunend",  "drrun",     "dblockadv",
    "dblockret", "nblockadv", "nblockret", "hblockadv", "hblockret", "rblockadv", "rblockret", "sidle",
    "srunstart", "srunend"};
constexpr std::string_view FLYING[] = {"fly", "hfly", "dfly", "jump", "hjump", "djump"};
}  // namespace

float MonsterDef::GetRange(int reach) {
    switch (reach) {
    case REACH_CLOSE: return 120.0f;
    case REACH_MELEE: return 180.0f;
    case REACH_REACH: return 250.0f;
    case REACH_LUNGE: return 350.0f;
    case REACH_THROWN: return 500.0f;
    case REACH_RANGED: return 900.0f;
    // The fallback is shorter than even REACH_CLOSE, so an unknown value gives the smallest
    // distance.
    default: return 100.0f;
    }
}

bool MonsterDef::GetRun(std::string_view anim) const {
    if (anim.empty())
        return false;
    // A non-NPC kind with an empty runAnim is never running by this test, whatever the animation.
    return type == TYPE_NPC ? InList(anim, RUN) : Is(anim, runAnim);
}

bool MonsterDef::GetRunStart(std::string_view anim) const {
    if (anim.empty())
        return false;
    return type == TYPE_NPC ? InList(anim, RUN_START) : Is(anim, runStartAnim);
}

bool MonsterDef::GetRunEnd(std::string_view anim) const {
    if (anim.empty())
        return false;
    return type == TYPE_NPC ? InList(anim, RUN_END) : Is(anim, runEndAnim);
}

bool MonsterDef::GetIdle(std::string_view anim) const {
    if (anim.empty())
        return false;
    // The conditional binds more loosely than ||, so both own-name checks belong to the non-NPC
    // branch. The run-end animation counts as idle there too, in line with the NPC list.
    return type == TYPE_NPC ? InList(anim, IDLE) : Is(anim, idleAnim) || Is(anim, runEndAnim);
}

bool MonsterDef::GetIdleOrRunning(std::string_view anim) const {
    if (anim.empty())
        return false;
    if (type == TYPE_NPC)
        return InList(anim, IDLE_OR_RUNNING);
    // The three backup names are fixed and match for every non-NPC kind, even one that has no
    // animation names set. The block advance and retreat animations count because the character
    // moves during them, as in the NPC list.
    return Is(anim, idleAnim) || Is(anim, runAnim) || Is(anim, runStartAnim) || Is(anim, runEndAnim) ||
           Is(anim, blockAdvAnim) || Is(anim, blockRetAnim) || anim == "backup" || anim == "backupstart" ||
           anim == "backupend";
}

bool MonsterDef::GetIdleFlying(std::string_view anim) {
    // Jump names count as flying, and the kind's type plays no part, which is why this test can be
    // static.
    return !anim.empty() && InList(anim, FLYING);
}
