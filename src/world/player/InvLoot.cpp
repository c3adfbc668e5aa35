/*
 * Ties an owned item to its catalog definition and works out its numbers. The key string is the
 * lasting reference: SetIndex turns it into a category and an index, and GetDef uses that pair for
 * its lookups. Loading takes two steps, because Read fills the fields without the catalog and
 * leaves the index at -1 until Resolve runs. GetValue applies element and upgrades, and
 * GetScaledValue builds on its result with the player's stats.
 */
#include "world/player/InvLoot.h"

#include <cmath>

#include "content/LootCatalog.h"
#include "core/GameConsole.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "world/player/PlayerStats.h"
#include "content/Catalogs.h"
#include "core/Settings.h"

void InvLoot::SetIndex(const std::string& key) {
    name = key;
    // The title was built from the previous definition, so it must go whenever the key changes.
    title.clear();
    catalogIdx = -1;
    int cat = -1, idx = -1;
    if (Catalogs::lootCatalog) {
        // The search ends at the first category that knows the key, so a key present in 2 and 5
        // resolves to 2. On failure category keeps its old value and catalogIdx stays -1.
        for (int c = 0; c < LootCatalog::TOTAL_CATEGORIES && idx < 0; c++) {
            int i = Catalogs::lootCatalog->GetLootIdx(c, key);
            if (i >= 0) {
                cat = c;
                idx = i;
            }
        }
    }
    if (idx < 0) {
        GameConsole::WriteLine("Can't find loot: " + key);
        return;
    }
    category = cat;
    catalogIdx = idx;
}

void InvLoot::InitFromName(const std::string& key) {
    SetIndex(key);
    const LootDef* def = GetDef();
    if (!def)
        return;
    // Only these three fields are set. Infusion, creed and the equipped mark keep what the object
    // already held, so start from a new InvLoot for a plain item.
    upgrade = 0;
    durability = def->durability;
    count = 1;
}

void InvLoot::CopyFrom(const InvLoot& other) {
    // SetIndex also clears the title, so the copy builds its own on the first GetName.
    SetIndex(other.name);
    category = other.category;
    if (catalogIdx < 0)
        catalogIdx = -1;
    durability = other.durability;
    count = other.count;
    aldreneConsumableCreed = other.aldreneConsumableCreed;
    upgrade = other.upgrade;
    elemental = other.elemental;
    equipped = other.equipped;
}

void InvLoot::Write(RecordWriter& w) const {
    // The order and types here must match Read field for field. The index, title and equipped mark
    // are not stored; Read resets them.
    w.WriteString(name);
    w.WriteSingle(durability);
    w.WriteInt32(count);
    w.WriteInt32(category);
    w.WriteInt32(upgrade);
    w.WriteInt32(elemental);
    w.WriteInt32(aldreneConsumableCreed);
}

bool InvLoot::Read(RecordReader& r) {
    name = r.ReadString();
    durability = r.ReadSingle();
    count = r.ReadInt32();
    category = r.ReadInt32();
    upgrade = r.ReadInt32();
    elemental = r.ReadInt32();
    aldreneConsumableCreed = r.ReadInt32();
    catalogIdx = -1;
    title.clear();
    equipped = false;
    // Tested before the values are judged, since what a failed reader returned says nothing about
    // the item.
    if (!r.Ok())
        return false;
    if (!std::isfinite(durability)) {
        r.Fail("item durability is not a finite number");
        return false;
    }
    if (category < 0 || category >= LootCatalog::TOTAL_CATEGORIES) {
        r.Fail("item category " + std::to_string(category) + " is not 0 to 7");
        return false;
    }
    return true;
}

// For a key held by categories 2 and 5 and a stored 5, SetIndex picks 2; the index is then looked
// up again in 5, and is negative if that category lacks the key.
void InvLoot::Resolve() {
    int stored = category;
    SetIndex(name);
    if (catalogIdx >= 0 && category != stored && Catalogs::lootCatalog) {
        // The stored category wins; the index must then name the item in it.
        catalogIdx = Catalogs::lootCatalog->GetLootIdx(stored, name);
    }
    category = stored;
}

const LootDef* InvLoot::GetDef() const {
    return Catalogs::lootCatalog ? Catalogs::lootCatalog->GetLoot(category, catalogIdx) : nullptr;
}

const std::string& InvLoot::GetName() {
    // Once built, the title is returned as it is. Code that changes the upgrade or the language
    // has to clear it for the new text to appear.
    if (!title.empty())
        return title;
    const LootDef* def = GetDef();
    if (!def)
        return title;
    static const char* const roman[] = {"", " I", " II", " III", " IV", " V", " VI", " VII"};
    title = def->Title(Locale::language);
    // Upgrade 3 appends " III"; 0 or anything above 7 appends nothing, which also keeps the index
    // inside the table.
    if (upgrade >= 1 && upgrade <= 7)
        title += roman[upgrade];
    return title;
}

namespace {

// The damage value of each weapon element flag 1 to 6.
int ElementValue(int flag) {
    switch (flag) {
    case LootDef::WEAP_FLAG_FIRE: return LootDef::WEAP_DMG_FIRE;
    case LootDef::WEAP_FLAG_LIT: return LootDef::WEAP_DMG_LIT;
    case LootDef::WEAP_FLAG_POISON: return LootDef::WEAP_DMG_POISON;
    case LootDef::WEAP_FLAG_FROST: return LootDef::WEAP_DMG_FROST;
    case LootDef::WEAP_FLAG_HOLY: return LootDef::WEAP_DMG_HOLY;
    case LootDef::WEAP_FLAG_DARK: return LootDef::WEAP_DMG_DARK;
    // -1 tells GetValue that the weapon has no element.
    default: return -1;
    }
}

}  // namespace

float InvLoot::GetValue(int value, const Player*) const {
    const LootDef* def = GetDef();
    if (!def)
        return 0;
    float v = 0;
    switch (category) {
    case LootCatalog::CATEGORY_WEAPON: {
        v = def->Value(LootDef::WEAP_ATTACK);
        int element = ElementValue(def->flags);
        // An elemental weapon splits its attack in halves: 100 gives 50 for value 0, 50 for its
        // own element and 0 for other elements. A weapon without an element answers only value 0.
        if (element >= 0) {
            v *= 0.5f;
            if (value != 0 && value != element)
                return 0;
        } else if (value != 0) {
            return 0;
        }
        break;
    }
    case LootCatalog::CATEGORY_SHIELD:
        v = def->Value(value);
        break;
    case LootCatalog::CATEGORY_ARMOR: {
        v = def->Value(value);
        // The bonus is looked up on the main player, not on the player passed in, and raises
        // armour values 1 to 6 by a tenth.
        const Player* main = PlayerMgr::GetMainPlayer();
        if (value >= 1 && value <= 6 && main && main->aldreneBonus[Player::MERCHANT_ALCHEMIST])
            v *= 1.1f;
        break;
    }
    default:
        return 0;
    }
    // The factor compounds, so 100 with a factor of 1.1 and two upgrades becomes 121. The bounds
    // keep a damaged upgrade number from turning into a huge loop.
    int levels = std::min(std::max(upgrade, 0), 64);
    for (int i = 0; i < levels; i++)
        v *= def->upgradeFac;
    // Capped after the upgrades, so they can't lift a shield's value past 100.
    if (category == LootCatalog::CATEGORY_SHIELD && v > 100)
        v = 100;
    return std::isfinite(v) ? v : 0;
}

float InvLoot::GetScaledValue(int value, const Player* p, const PlayerStats& stats, bool twoHanded,
                              const InvLoot* replaceLoot) const {
    float v = GetValue(value, p);
    const LootDef* def = GetDef();
    if (!def || category != LootCatalog::CATEGORY_WEAPON)
        return v;
    if (value == LootDef::WEAP_ATTACK) {
        float s = static_cast<float>(stats.GetEquipAdjustedStat(PlayerStats::STAT_STR, replaceLoot));
        // The two-handed factor comes before the soft cap: strength 40 becomes 60, and the part
        // above 50 counts a tenth, giving 51.
        if (twoHanded)
            s *= 1.5f;
        if (s > 50)
            s = 50 + (s - 50) * 0.1f;
        float d = stats.GetCappedStat40(PlayerStats::STAT_DEX, replaceLoot);
        float m = stats.GetCappedStat40(PlayerStats::STAT_MAG, replaceLoot);
        float w = stats.GetCappedStat40(PlayerStats::STAT_WIS, replaceLoot);
        if (s < 0 || d < 0 || m < 0 || w < 0)
            return 0;
        // An infused weapon's attack gets no stat scaling.
        if (elemental != ELEMENTAL_NONE)
            return v;
        // With strength 20, a strength scaling of 1 and the others 0, the factor is 1 + 0.025 * 20
        // = 1.5.
        return v * (1 + 0.025f * (s * def->Value(LootDef::WEAP_SCALING_STR) + d * def->Value(LootDef::WEAP_SCALING_DEX) +
                                  m * def->Value(LootDef::WEAP_SCALING_MAG) + w * def->Value(LootDef::WEAP_SCALING_WIS)));
    }
    // Matches the definition's own element or this copy's infusion. It relies on the weapon flags
    // and the ELEMENTAL constants sharing their numbers.
    auto is = [&](int element) { return def->flags == element || elemental == element; };
    float special = def->Value(LootDef::WEAP_SCALING_SPECIAL);
    switch (value) {
    case LootDef::WEAP_DMG_FIRE:
        return is(ELEMENTAL_FIRE) ? v * (1 + 0.025f * stats.GetCappedStat40(PlayerStats::STAT_MAG) * special) : v;
    case LootDef::WEAP_DMG_LIT:
        return is(ELEMENTAL_LIGHTNING) ? v * (1 + 0.025f * stats.GetCappedStat40(PlayerStats::STAT_MAG) * special) : v;
    case LootDef::WEAP_DMG_DARK:
        return is(ELEMENTAL_DARK) ? v * (1 + 0.025f * stats.GetCappedStat40(PlayerStats::STAT_MAG) * special) : v;
    case LootDef::WEAP_DMG_FROST:
        return is(ELEMENTAL_FROST) ? v * (1 + 0.025f * stats.GetCappedStat40(PlayerStats::STAT_WIS) * special) : v;
    case LootDef::WEAP_DMG_HOLY:
        return is(ELEMENTAL_HOLY) ? v * (1 + 0.025f * stats.GetCappedStat40(PlayerStats::STAT_WIS) * special) : v;
    case LootDef::WEAP_DMG_POISON:
        // Poison from the definition scales with dexterity, poison from an infusion with magic.
        // The definition is tested first and wins when both apply.
        if (def->flags == ELEMENTAL_POISON)
            return v * (1 + 0.025f * stats.GetCappedStat40(PlayerStats::STAT_DEX) * def->Value(LootDef::WEAP_SCALING_DEX));
        if (elemental == ELEMENTAL_POISON)
            return v * (1 + 0.025f * stats.GetCappedStat40(PlayerStats::STAT_MAG) * special);
        return v;
    default:
        return v;
    }
}
