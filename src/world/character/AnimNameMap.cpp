/*
 * Turns generic animation names such as "attack" or "run" into the ones a character really plays,
 * given its kind, weapon, grip and weight. Map collects the character's state through GetGear and
 * hands it to MapName, which decides from its arguments alone; Map then applies the one side
 * effect, a talking mouth. MapName tries its cases in a fixed order, and several of them return
 * early, so the weapon tables come into play only for an armed NPC outside a shrine. A name that
 * is not one of the generic ones passes through unchanged.
 */
#include "world/character/AnimNameMap.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "world/character/Character.h"
#include "content/LootDef.h"
#include "content/MonsterDef.h"
#include "core/Rand.h"
#include "world/map/AldreneMgr.h"

namespace {

// The generic names that the tables below translate.
enum Generic {
    // IsBlock tests a range, so the names from G_BLOCKIN to G_BLOCKABS must stay together with
    // nothing else between them.
    G_NONE, G_IDLE, G_RUN, G_RUNSTART, G_RUNEND, G_BLOCKIN, G_BLOCKOUT, G_BLOCK, G_BLOCKADV, G_BLOCKRET, G_BLOCKABS,
    G_JUMP, G_FLY, G_STAGGER, G_PARRY, G_ATTACK, G_STRONG, G_FATK, G_FSTRONG, G_EXECUTE, G_ROLL, G_SPECIAL,
};

Generic Classify(std::string_view name) {
    // Built once, on the first call. The keys are views of string literals, which outlive the map.
    // Only an exact match counts, so an already mapped name such as "orun" gives G_NONE.
    static const std::unordered_map<std::string_view, Generic> names = {
        {"idle", G_IDLE},         {"run", G_RUN},           {"runstart", G_RUNSTART}, {"runend", G_RUNEND},
        {"blockin", G_BLOCKIN},   {"blockout", G_BLOCKOUT}, {"block", G_BLOCK},       {"blockadv", G_BLOCKADV},
        {"blockret", G_BLOCKRET}, {"blockabs", G_BLOCKABS}, {"jump", G_JUMP},         {"fly", G_FLY},
        {"stagger", G_STAGGER},   {"parry", G_PARRY},       {"attack", G_ATTACK},     {"strong", G_STRONG},
        {"fatk", G_FATK},         {"fstrong", G_FSTRONG},   {"execute", G_EXECUTE},   {"roll", G_ROLL},
        {"special", G_SPECIAL},
    };
    auto it = names.find(name);
    return it == names.end() ? G_NONE : it->second;
}

bool IsIdleOrRun(Generic g) { return g == G_IDLE || g == G_RUN || g == G_RUNSTART || g == G_RUNEND; }
bool IsBlock(Generic g) { return g >= G_BLOCKIN && g <= G_BLOCKABS; }

using Stance = AnimNameMap::Stance;
// A null entry in a stance leaves that generic name as it is. Blocks have a prefix of their own,
// which can differ from the one for idling and running: STANCE_F gives "fidle" but "dblock".
constexpr Stance STANCE_N{"n", "n", "djump", "dfly", nullptr, "nparry"};
constexpr Stance STANCE_D{"d", "d", "djump", "dfly", nullptr, "dparry"};
constexpr Stance STANCE_F{"f", "d", "djump", "dfly", nullptr, "dparry"};
constexpr Stance STANCE_DR{"dr", "d", "djump", "dfly", nullptr, "dparry"};
constexpr Stance STANCE_H{"h", "h", "hjump", "hfly", "hstagger", "hparry"};
constexpr Stance STANCE_B{"b", "d", nullptr, nullptr, nullptr, "dparry"};
// The staff takes the h stance without its stagger.
constexpr Stance STANCE_STAFF{"h", "h", "hjump", "hfly", nullptr, "hparry"};

// Only the gunblade row has names for an occupied off hand: its "attack" is then "dfattack"
// instead of "dlattack". Each type has one row, so the order of the rows does not matter.
const AnimNameMap::TwoHanded TWO_HANDED[] = {
    {LootDef::WEAP_TYPE_DAGGER, &STANCE_N, "gdattack", "gdstrong", "gdfatk", "gdfstrong", "gexecute", nullptr, nullptr},
    {LootDef::WEAP_TYPE_SWORD, &STANCE_N, "dattack", "dstrong", "dfatk", "dfstrong", nullptr, nullptr, nullptr},
    {LootDef::WEAP_TYPE_WHIPSWORD, &STANCE_N, "dattack", "dstrong", "dfatk", "dfstrong", nullptr, nullptr, nullptr},
    {LootDef::WEAP_TYPE_HAMMER, &STANCE_D, "dmattack", "dmstrong", "dfmatk", "dfmstrong", "mexecute", nullptr, nullptr},
    {LootDef::WEAP_TYPE_AXE, &STANCE_D, "daattack", "dastrong", "dfaatk", "dfastrong", nullptr, nullptr, nullptr},
    {LootDef::WEAP_TYPE_WHIP, &STANCE_D, "dwhip", "dwstrong", "dfwhip", "dfwstrong", nullptr, nullptr, nullptr},
    {LootDef::WEAP_TYPE_LONGSWORD, &STANCE_D, "dlattack", "dlstrong", "dfaatk", "dfastrong", nullptr, nullptr, nullptr},
    {LootDef::WEAP_TYPE_GUNBLADE, &STANCE_F, "dlattack", "dflstrong", "dfaatk", "dfstrong", nullptr, "dfattack", "fdfstrong"},
    {LootDef::WEAP_TYPE_GREATSWORD, &STANCE_DR, "rdattack", "drstrong", "drfatk", "drfstrong", nullptr, nullptr, nullptr},
    {LootDef::WEAP_TYPE_GREATSCISSOR, &STANCE_DR, "rdattack", "scstrong", "drfatk", "drfstrong", nullptr, nullptr, nullptr},
    {LootDef::WEAP_TYPE_SPEAR, &STANCE_H, "pdattack", "dpstrong", "fdpatk", "fdpstrong", "pexecute", nullptr, nullptr},
    {LootDef::WEAP_TYPE_HALBERD, &STANCE_H, "hdattack", "dhstrong", "fhdatk", "dhfstrong", nullptr, nullptr, nullptr},
    {LootDef::WEAP_TYPE_POLEAXE, &STANCE_H, "pdattack", "hpdstrong", "fdpatk", "dhfstrong", nullptr, nullptr, nullptr},
    {LootDef::WEAP_TYPE_GREATHAMMER, &STANCE_H, "edattack", "destrong", "fedatk", "defstrong", nullptr, nullptr, nullptr},
    {LootDef::WEAP_TYPE_GREATAXE, &STANCE_H, "xdattack", "dxstrong", "fxdatk", "dxfstrong", nullptr, nullptr, nullptr},
};

// The gunblade held in one hand maps nothing, so it has no row.
const AnimNameMap::OneHanded ONE_HANDED[] = {
    {LootDef::WEAP_TYPE_DAGGER, "gattack", "gstrong", "gfatk", nullptr, "gexecute", nullptr, "d", false, nullptr},
    {LootDef::WEAP_TYPE_SWORD, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "d", false, nullptr},
    {LootDef::WEAP_TYPE_LONGSWORD, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "d", false, nullptr},
    {LootDef::WEAP_TYPE_WHIPSWORD, nullptr, "swhip", nullptr, "fswhip", nullptr, nullptr, "d", false, nullptr},
    {LootDef::WEAP_TYPE_HAMMER, "mattack", "mstrong", "mfatk", "fmstrong", "mexecute", nullptr, "d", false, nullptr},
    {LootDef::WEAP_TYPE_AXE, "aattack", "astrong", "afatk", "fastrong", nullptr, nullptr, "d", false, nullptr},
    {LootDef::WEAP_TYPE_WHIP, "whip", "wstrong", "fwhip", "fwstrong", nullptr, nullptr, "d", false, nullptr},
    {LootDef::WEAP_TYPE_GREATSWORD, "rattack", "rstrong", "rfatk", "frstrong", nullptr, "r", "d", false, "r"},
    {LootDef::WEAP_TYPE_GREATSCISSOR, "rattack", "rstrong", "rfatk", "frstrong", nullptr, "r", "d", false, "r"},
    {LootDef::WEAP_TYPE_GREATHAMMER, "eattack", "estrong", "efatk", "festrong", nullptr, "r", "h", true, "r"},
    {LootDef::WEAP_TYPE_GREATAXE, "xattack", "xstrong", "xfatk", "fxstrong", nullptr, "r", "h", true, "r"},
    {LootDef::WEAP_TYPE_HALBERD, "hattack", "hstrong", "hfatk", "fhstrong", nullptr, nullptr, "h", true, nullptr},
    {LootDef::WEAP_TYPE_POLEAXE, "pattack", "hpstrong", "fpatk", "fhstrong", nullptr, nullptr, "h", true, nullptr},
    {LootDef::WEAP_TYPE_SPEAR, "pattack", "pstrong", "fpatk", "fpstrong", "pexecute", nullptr, "h", true, nullptr},
};

// Roll names by weight class 0-4; the heaviest cannot roll.
constexpr std::array<const char*, 5> ROLLS = {"lroll", "roll", "mroll", "froll", "idle"};

// Null means "keep the current name", so callers can pass a table entry without checking it.
void Set(std::string& out, const char* mapped) {
    if (mapped) out = mapped;
}

// Prefixes go in front of what n holds, so n must still be the generic name: under STANCE_H "run"
// becomes "hrun". Attacks, executes, rolls and specials match no branch here and are left to the
// caller.
void ApplyStance(const Stance& s, Generic g, std::string& n) {
    if (IsIdleOrRun(g)) n = std::string(s.prefix) + n;
    else if (IsBlock(g)) n = std::string(s.blockPrefix) + n;
    else if (g == G_JUMP) Set(n, s.jump);
    else if (g == G_FLY) Set(n, s.fly);
    else if (g == G_STAGGER) Set(n, s.stagger);
    else if (g == G_PARRY) Set(n, s.parry);
}

// The weapon's names, by its type and grip. True when the name is a staff cast.
bool MapWeapon(const AnimNameMap::Gear& gear, std::string& n) {
    // The weapon must not be null; MapName handles the unarmed case before it calls this.
    const LootDef& weapon = *gear.weapon;
    // Taken once from the generic name. The steps below rewrite n but keep testing g, so a name
    // that has been mapped is not mapped a second time.
    Generic g = Classify(n);
    if (g == G_NONE) return false;
    bool cast = g == G_ATTACK || g == G_STRONG || g == G_FATK || g == G_FSTRONG;
    switch (weapon.type) {
    case LootDef::WEAP_TYPE_BOW:
        // The grip plays no part for a bow, and strong attacks share the animation of plain ones.
        // STANCE_B has no jump or fly name, so those two stay generic.
        ApplyStance(STANCE_B, g, n);
        if (g == G_ATTACK || g == G_STRONG) n = "battack";
        if (g == G_FATK || g == G_FSTRONG) n = "fbatk";
        return false;
    case LootDef::WEAP_TYPE_STAFF:
        ApplyStance(STANCE_STAFF, g, n);
        if (g == G_ATTACK || g == G_STRONG) n = "sattack";
        if (g == G_FATK || g == G_FSTRONG) n = "sfatk";
        // Only the staff reports a cast, which makes Map start the talking mouth. Its idle, run,
        // block and other names return false.
        return cast;
    case LootDef::WEAP_TYPE_CROSSBOW:
    case LootDef::WEAP_TYPE_FLINTLOCK:
    case LootDef::WEAP_TYPE_TORCH:
    case LootDef::WEAP_TYPE_WAND: return false;   // asked for by their own names
    default: break;
    }
    bool offOccupied = gear.offOccupied;
    if (gear.twoHanded) {
        const AnimNameMap::TwoHanded* row = AnimNameMap::GetTwoHanded(weapon.type);
        // A type without a row keeps all its generic names, idle and run included.
        if (!row) return false;
        ApplyStance(*row->stance, g, n);
        // An occupied off hand changes the name only where the row has one for it; otherwise the
        // normal entry is used.
        if (g == G_ATTACK) Set(n, offOccupied && row->attackOffHand ? row->attackOffHand : row->attack);
        if (g == G_STRONG) Set(n, row->strong);
        if (g == G_FATK) Set(n, row->fatk);
        if (g == G_FSTRONG) Set(n, offOccupied && row->fstrongOffHand ? row->fstrongOffHand : row->fstrong);
        if (g == G_EXECUTE) Set(n, row->execute);
        return false;
    }
    const AnimNameMap::OneHanded* row = AnimNameMap::GetOneHanded(weapon.type);
    if (!row) return false;
    // The one-handed sword has null for all its attacks, so it plays plain "attack" and "strong",
    // while the dagger plays "gattack" and "gstrong".
    if (g == G_ATTACK) Set(n, row->attack);
    if (g == G_STRONG) Set(n, row->strong);
    if (g == G_FATK) Set(n, row->fatk);
    if (g == G_FSTRONG) Set(n, row->fstrong);
    if (g == G_EXECUTE) Set(n, row->execute);
    if (IsIdleOrRun(g) && row->idlePrefix) n = std::string(row->idlePrefix) + n;
    if (IsBlock(g)) {
        // The prefix depends on whether the off hand holds something. If the chosen one is null,
        // the generic block name stays.
        const char* prefix = offOccupied ? row->blockOccupiedPrefix : row->blockEmptyPrefix;
        if (prefix) n = std::string(prefix) + n;
    }
    // With the off hand occupied, or for a weapon without hParry, the name stays "parry".
    if (g == G_PARRY && !offOccupied && row->hParry) n = "hparry";
    return false;
}

// A kind that is not an NPC plays its own names for the generic ones; an
// empty override stays empty and so plays nothing.
std::string MapKind(const MonsterDef& def, std::string_view name) {
    // Names without an override, such as "jump", "stagger" or "roll", come back as they were asked
    // for.
    switch (Classify(name)) {
    case G_ATTACK: return def.attackAnim;
    case G_STRONG: return def.strongAnim;
    case G_SPECIAL: return def.specialAnim;
    case G_IDLE: return def.idleAnim;
    case G_RUNSTART: return def.runStartAnim;
    case G_RUN: return def.runAnim;
    case G_RUNEND: return def.runEndAnim;
    case G_BLOCK: return def.blockAnim;
    case G_BLOCKIN: return def.blockInAnim;
    case G_BLOCKOUT: return def.blockOutAnim;
    case G_BLOCKADV: return def.blockAdvAnim;
    case G_BLOCKRET: return def.blockRetAnim;
    case G_BLOCKABS: return def.blockAbsAnim;
    default: return std::string(name);
    }
}

}  // namespace

const AnimNameMap::Stance* AnimNameMap::GetStance(std::string_view prefix) {
    // STANCE_STAFF is left out because it shares the prefix "h" with STANCE_H; a lookup of "h"
    // gives STANCE_H, which does have a stagger.
    for (const Stance* s : {&STANCE_N, &STANCE_D, &STANCE_F, &STANCE_DR, &STANCE_H, &STANCE_B})
        if (prefix == s->prefix) return s;
    return nullptr;
}

const AnimNameMap::TwoHanded* AnimNameMap::GetTwoHanded(int type) {
    // The pointer refers to a static table, so it stays valid and the caller does not own it. Null
    // means that the type has no row.
    for (const TwoHanded& row : TWO_HANDED)
        if (row.type == type) return &row;
    return nullptr;
}

const AnimNameMap::OneHanded* AnimNameMap::GetOneHanded(int type) {
    for (const OneHanded& row : ONE_HANDED)
        if (row.type == type) return &row;
    return nullptr;
}

AnimNameMap::Gear AnimNameMap::GetGear(Character& c) {
    Gear g;
    g.active = c.equipment.active;
    // Without active equipment the other fields keep their defaults; MapName checks active before
    // it reads them.
    if (!g.active) return g;
    g.weightClass = c.stats.GetWeightClass();
    g.weapon = c.equipment.GetMainWeapon();
    g.twoHanded = c.equipment.IsTwoHanding();
    g.offOccupied = c.equipment.GetOffhand() != nullptr;
    g.shrineResident = c.charAI.job == 4 && c.charAI.attackType == 44;
    // The shrine is looked up only for a resident. If none is found, shrineSits keeps its default.
    if (const Aldrene* a = g.shrineResident ? AldreneMgr::GetResidentsAldrene(c) : nullptr) {
        const int stall = a->GetResidentStall(c.ID);
        // The range check comes before the array access, so a stall outside 0 to BASE_CHARS - 1
        // counts as MERCHANT_OFF, and such a resident does not sit.
        const int role = stall >= 0 && stall < Aldrene::BASE_CHARS ? a->merchant[size_t(stall)] : Aldrene::MERCHANT_OFF;
        // Priests, mages and alchemists sit, but only while desecrationFrame is not above 0.
        g.shrineSits = a->desecrationFrame <= 0 && (role == Aldrene::MERCHANT_PRIEST || role == Aldrene::MERCHANT_MAGE ||
                                                    role == Aldrene::MERCHANT_ALCHEMIST);
    }
    return g;
}

std::string AnimNameMap::Map(Character& c, std::string_view name) {
    const MonsterDef* def = c.GetDef();
    // Without a definition there is nothing to map by, so the name is returned unchanged.
    if (!def) return std::string(name);
    Result r = MapName(*def, GetGear(c), name);
    // Set for staff attacks only. Each such request starts the mouth again from the beginning with
    // a newly drawn talk mode.
    if (r.talk) {
        c.anim.mouthFrame = 0.5f;
        c.anim.mouthMode = Rand::GetRandomInt(CharAnim::MOUTHMODE_TALK1, CharAnim::MOUTHMODE_TALK5 + 1);
        c.anim.mouthAngle = 0;
    }
    return r.name;
}

AnimNameMap::Result AnimNameMap::MapName(const MonsterDef& def, const Gear& gear, std::string_view name) {
    Result r;
    // Other kinds take their names from their definition alone; gear and weight have no effect on
    // them.
    if (def.type != MonsterDef::TYPE_NPC) {
        r.name = MapKind(def, name);
        return r;
    }
    std::string& n = r.name;
    n = name;
    if (!gear.active) return r;

    // This has to come before the weapon step: "orun" is no longer a generic name, so no stance
    // prefix is added to it. Idle is not changed here and still gets its stance.
    if (gear.weightClass == 4 && (n == "runstart" || n == "runend" || n == "run")) n = "o" + n;

    // Unarmed NPCs return here, so their blocks, parries and rolls stay generic, and "roll" is
    // played whatever the weight class.
    if (!gear.weapon) {
        Generic g = Classify(n);
        if (g == G_ATTACK) n = "punch";
        else if (g == G_STRONG) n = "strongpunch";
        else if (g == G_FATK || g == G_FSTRONG) n = "fpunch";
        return r;
    }
    // Comes before the weapon step, so a resident's weapon does not affect its names. Names other
    // than idle and the runs stay generic.
    if (gear.shrineResident) {
        Generic g = Classify(n);
        if (g == G_IDLE) {
            n = gear.shrineSits ? "sit" : "uidle";
        } else if (g == G_RUN || g == G_RUNSTART || g == G_RUNEND) {
            n = "u" + n;
        }
        return r;
    }
    r.talk = MapWeapon(gear, n);
    // MapWeapon leaves "roll" alone, so it can be replaced afterwards. In weight class 4 it
    // becomes a plain "idle", which gets no stance prefix because the weapon step is already over.
    // The clamp keeps the index inside ROLLS.
    if (n == "roll") n = ROLLS[std::clamp(gear.weightClass, 0, 4)];
    return r;
}
