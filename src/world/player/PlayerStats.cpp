/*
 * Works out what a character's skill-tree purchases and worn items add up to. UpdateStats rebuilds
 * stat and itemClass from the unlocks, so it has to run after the unlocks change and before the
 * derived figures are asked for. GetEquipAdjustedStat adds the bonuses of worn or previewed items
 * without storing them; GetSP, GetMP, the carrying weight and the drop rate build on its result,
 * while GetHP depends on the level and one ring. Equippable compares class ranks, not stats.
 * GetCanUnlock judges the next purchase, and Update runs the sheet's page and fade state.
 */
#include "world/player/PlayerStats.h"

#include <algorithm>
#include <cmath>

#include "audio/Sound.h"
#include "content/LocStrings.h"
#include "input/MouseMgr.h"
#include "world/game/GameStateManager.h"
#include "content/LootCatalog.h"
#include "content/Rings.h"
#include "content/SkillTree.h"
#include "world/player/InvLoot.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "content/Catalogs.h"

namespace {

// The bonus code that raises each stat by 3.
int BonusCode(int s) {
    switch (s) {
    case PlayerStats::STAT_STR: return Rings::RING_STR;
    case PlayerStats::STAT_END: return Rings::RING_ENDURANCE;
    case PlayerStats::STAT_DEX: return Rings::RING_DEX;
    case PlayerStats::STAT_WILL: return Rings::RING_WILLPOWER;
    case PlayerStats::STAT_MAG: return Rings::RING_MAGIC;
    case PlayerStats::STAT_WIS: return Rings::RING_WISDOM;
    case PlayerStats::STAT_ITEM_FIND: return Rings::RING_ITEM_FIND;
    default: return -1;
    }
}

const LootDef* Def(int category, int idx) {
    return Catalogs::lootCatalog ? Catalogs::lootCatalog->GetLoot(category, idx) : nullptr;
}

// The stat an item-class node also raises, or -1.
int ClassStat(int type) {
    switch (type) {
    case 0: case 1: case 2: case 6: case 7: case 8: return PlayerStats::STAT_STR;
    case 3: case 4: case 5: case 9: return PlayerStats::STAT_WILL;
    case 11: case 12: case 13: case 14: case 15: return PlayerStats::STAT_DEX;
    case 16: case 28: return PlayerStats::STAT_END;
    case 25: return PlayerStats::STAT_WIS;
    case 10: case 26: case 27: return PlayerStats::STAT_MAG;
    default: return -1;
    }
}

}  // namespace

// The string ids run without a gap, from 159 for index 1 to 205 for index 47; the titles at 30 to
// 32 have their own loop only for the glyph.
void PlayerStats::Init() {
    strs[0].clear();
    for (int i = 1; i <= 29; i++) strs[i] = LocStrings::GetLocString(158 + i);
    // The page titles lead with the Y-button glyph (font character 575).
    const std::string yGlyph = "\xC8\xBF";
    for (int i = 0; i < 3; i++) strs[30 + i] = yGlyph + " " + LocStrings::GetLocString(188 + i);
    for (int i = 33; i <= 47; i++) strs[i] = LocStrings::GetLocString(158 + i);
}

void PlayerStats::Reset() {
    level = 1;
    treeUnlocks.fill(0);
    classUnlocks.fill(0);
    itemClass.fill(0);
    stat.fill(10);
    active = false;
    alpha = 0;
    page = PAGE_MAIN;
    pageAlpha.fill(0);
    percentMode = false;
    tabRect.fill(Rectangle{});
}

// The two class picks are stored as node indexes and count as owned too. A pick may hold -1, so
// asking about node -1 can answer true; callers have to filter negative indexes.
bool PlayerStats::HasUnlock(int node) const {
    if (node >= 0 && node < MAX_TREE_UNLOCKS && treeUnlocks[node] > 0)
        return true;
    return node == classUnlocks[0] || node == classUnlocks[1];
}

// Starts over each time, so repeated calls do not pile up. Type 0 nodes worth 1, 2 and 3 leave
// itemClass[0] at 3, the highest, but raise strength by all three: 5 + 6 = 11.
void PlayerStats::UpdateStats() {
    stat.fill(5);
    itemClass.fill(0);
    int nodes = std::min<int>(MAX_TREE_UNLOCKS, static_cast<int>(SkillTree::nodes.size()));
    for (int i = 0; i < nodes; i++) {
        if (!HasUnlock(i))
            continue;
        const SkillNode& n = SkillTree::nodes[i];
        if (n.img <= -1)
            continue;
        switch (n.type) {
        case SkillTree::TYPE_STR: case SkillTree::TYPE_DEX: case SkillTree::TYPE_MAG:
        case SkillTree::TYPE_WIS: case SkillTree::TYPE_END: case SkillTree::TYPE_WILL: {
            // Ordered by node type counted from TYPE_STR, not by the STAT_ numbers. The six types
            // have to stay consecutive and in this order, or points land on the wrong stat.
            static constexpr int target[] = {STAT_STR, STAT_DEX, STAT_MAG, STAT_WIS, STAT_END, STAT_WILL};
            // A value-1 node counts once per purchase.
            stat[target[n.type - SkillTree::TYPE_STR]] += n.value > 1 ? n.value : treeUnlocks[i];
            break;
        }
        case SkillTree::TYPE_HEALTH_POTIONS:
        case SkillTree::TYPE_MANA_POTIONS:
            itemClass[n.type] += n.value;
            break;
        default:
            if ((n.type >= 0 && n.type <= 16) || (n.type >= 25 && n.type <= 28)) {
                itemClass[n.type] = std::max(itemClass[n.type], n.value);
                int s = ClassStat(n.type);
                if (s >= 0) stat[s] += n.value;
            }
            break;
        }
    }
}

// Leaves stat as it was, so the stats match the copied unlocks only once UpdateStats has run.
void PlayerStats::InitFrom(const PlayerStats& other) {
    level = other.level;
    itemClass = other.itemClass;
    treeUnlocks = other.treeUnlocks;
    classUnlocks = other.classUnlocks;
}

void PlayerStats::CopyFrom(const PlayerStats& other) {
    InitFrom(other);
    UpdateStats();
}

const CharEquipment* PlayerStats::Equipment() const { return p ? p->GetEquipment() : nullptr; }

// The bonus is a flat 3 or nothing. Rings carry their code in flags, other items in special.
int PlayerStats::ItemBonus(const LootDef* def, int s) const {
    if (!def)
        return 0;
    int code = def->category == LootCatalog::CATEGORY_RING ? def->flags : def->special;
    return code == BonusCode(s) ? 3 : 0;
}

// With needFullyEquippable, an item usable only in two hands or not at all gives nothing. This
// cannot loop back, because Equippable reads class ranks and never the adjusted stats.
int PlayerStats::SlotBonus(int category, int catalogIdx, int s, bool needFullyEquippable) const {
    const LootDef* def = Def(category, catalogIdx);
    if (!def)
        return 0;
    if (needFullyEquippable && Equippable(def) != LootDef::EQUIPPABLE_TRUE)
        return 0;
    return ItemBonus(def, s);
}

// Rings are counted without an equippable test. A ring is left out when it sits in skipSlot or has
// the index skipCatalogIdx; -1 switches either exclusion off.
int PlayerStats::WornRingBonus(int s, int skipSlot, int skipCatalogIdx) const {
    const CharEquipment* e = Equipment();
    if (!e)
        return 0;
    int sum = 0;
    for (int i = 0; i < CharEquipment::RING_TOTAL; i++) {
        const CharEquipment::EquippedLoot& r = e->ring[i];
        if (i == skipSlot || (skipCatalogIdx >= 0 && r.catalogIdx == skipCatalogIdx))
            continue;
        sum += SlotBonus(LootCatalog::CATEGORY_RING, r.catalogIdx, s, false);
    }
    return sum;
}

int PlayerStats::WornArmorBonus(int s) const {
    const CharEquipment* e = Equipment();
    if (!e)
        return 0;
    int sum = 0;
    for (const CharEquipment::EquippedLoot* a : {&e->helm, &e->armor, &e->boots, &e->gloves})
        sum += SlotBonus(LootCatalog::CATEGORY_ARMOR, a->catalogIdx, s, true);
    // Indexes from LOADOUT_OFFHAND_WEAP_IDX up are kept out of the shield lookup, so an off-hand
    // weapon adds no bonus here.
    const CharEquipment::EquippedLoot& off = e->Slot(1);
    if (off.catalogIdx > -1 && off.catalogIdx < CharEquipment::LOADOUT_OFFHAND_WEAP_IDX)
        sum += SlotBonus(LootCatalog::CATEGORY_SHIELD, off.catalogIdx, s, true);
    return sum;
}

int PlayerStats::GetEquipAdjustedStat(int s, const InvLoot* replaceLoot) const {
    // STAT_ITEM_FIND is 99, outside the array, so its base is 0 and it consists of item bonuses
    // alone.
    int base = s >= 0 && s < TOTAL_STATS ? stat[s] : 0;
    if (!Equipment())
        return base;
    if (replaceLoot) {
        const LootDef* cand = replaceLoot->GetDef();
        if (cand && cand->category == LootCatalog::CATEGORY_RING && cand->type == Rings::TYPE_RING) {
            // The previewed ring replaces the one under the cursor, and a worn copy of it is not
            // counted again. With strength 20 and another strength ring under the cursor, a
            // strength ring gives 20 + 3 = 23, not 26.
            int cursor = p ? p->playerInv.ringCursorSlot : -1;
            return base + ItemBonus(cand, s) + WornRingBonus(s, cursor, replaceLoot->catalogIdx) + WornArmorBonus(s);
        }
        if (cand && cand->category == LootCatalog::CATEGORY_ARMOR)
            return base + (Equippable(cand) == LootDef::EQUIPPABLE_TRUE ? ItemBonus(cand, s) : 0);
    }
    return base + WornRingBonus(s, -1, -1) + WornArmorBonus(s);
}

// The slope changes at 50: an adjusted 60 becomes 50 + 0.1 x 10 = 51, where the light cap gives
// 55.
float PlayerStats::GetCappedStat40(int s, const InvLoot* replaceLoot) const {
    return Cap(static_cast<float>(GetEquipAdjustedStat(s, replaceLoot)));
}

float PlayerStats::GetLightlyCappedStat40(int s, const InvLoot* replaceLoot) const {
    return LightCap(static_cast<float>(GetEquipAdjustedStat(s, replaceLoot)));
}

// Compares the stats with item bonuses included, then softens the winner, so a ring can change
// which of the two counts.
float PlayerStats::GetLightlyCappedMaxStat40(int a, int b) const {
    return LightCap(static_cast<float>(GetEquipAdjustedStat(a) > GetEquipAdjustedStat(b) ? GetEquipAdjustedStat(a)
                                                                                       : GetEquipAdjustedStat(b)));
}

float PlayerStats::GetLightlyCappedMinStat40(int a, int b) const {
    return LightCap(static_cast<float>(GetEquipAdjustedStat(a) < GetEquipAdjustedStat(b) ? GetEquipAdjustedStat(a)
                                                                                       : GetEquipAdjustedStat(b)));
}

float PlayerStats::GetCappedMinStat40(int a, int b) const {
    return Cap(static_cast<float>(GetEquipAdjustedStat(a) < GetEquipAdjustedStat(b) ? GetEquipAdjustedStat(a)
                                                                                  : GetEquipAdjustedStat(b)));
}

bool PlayerStats::WearsRing(int flag) const {
    const CharEquipment* e = Equipment();
    if (!e)
        return false;
    for (const CharEquipment::EquippedLoot& r : e->ring) {
        const LootDef* def = Def(LootCatalog::CATEGORY_RING, r.catalogIdx);
        if (def && def->flags == flag)
            return true;
    }
    return false;
}

int PlayerStats::GetHP() const {
    // The level counts whole up to 40 and half beyond.
    float lv = level > 40 ? 40 + 0.5f * (level - 40) : static_cast<float>(level);
    float hp = 100 + 2 * lv;
    if (WearsRing(Rings::RING_HP_TO_MP))
        hp *= 0.5f;
    // Integer division rounds down to a multiple of 5: level 43 counts as 41.5, giving 183 and
    // then 180; with the halving ring, 91.5 ends as 90.
    return static_cast<int>(std::floor(hp)) / 5 * 5;
}

float PlayerStats::GetSP() const { return 30 + 10 * GetLightlyCappedStat40(STAT_WILL); }

float PlayerStats::GetMP() const {
    // Tests the base stats, so a ring cannot open MP: magic 7 plus a ring's 3 still gives 0 while
    // wisdom is 7 or less. Past this test, adjusted magic 20 and wisdom 10 give 5 x 20 + 10 = 110,
    // or 220 with the ring.
    if (stat[STAT_MAG] <= 7 && stat[STAT_WIS] <= 7)
        return 0;
    float mp = 5 * GetLightlyCappedMaxStat40(STAT_MAG, STAT_WIS) + GetLightlyCappedMinStat40(STAT_MAG, STAT_WIS);
    if (WearsRing(Rings::RING_HP_TO_MP))
        mp *= 2;
    return mp;
}

float PlayerStats::GetMaxEquipWeight(const InvLoot* replaceLoot) const {
    return 35 + 1.5f * GetEquipAdjustedStat(STAT_END, replaceLoot);
}

// The extra tenth comes from the main player's bonus, whichever player owns this sheet; the
// overload taking a candidate leaves it out.
float PlayerStats::GetDropRate() const {
    float rate = GetDropRate(nullptr);
    Player* main = PlayerMgr::GetMainPlayer();
    if (main && main->aldreneBonus[Player::MERCHANT_GUIDE])
        rate *= 1.1f;
    return rate;
}

float PlayerStats::GetDropRate(const InvLoot* candidate) const {
    return 25 + 3 * GetLightlyCappedStat40(STAT_WILL) + GetEquipAdjustedStat(STAT_ITEM_FIND, candidate);
}

// A null item is refused, and categories without a case, rings among them, are accepted. Shields,
// armour and magic have no element rule, so checkClass 1 accepts them outright.
int PlayerStats::Equippable(const LootDef* def, int checkClass) const {
    if (!def)
        return LootDef::EQUIPPABLE_FALSE;
    auto rank = [this](int c) { return itemClass[c]; };
    bool testClass = checkClass != 1, testElement = checkClass != 0;
    switch (def->category) {
    case LootCatalog::CATEGORY_WEAPON: {
        int result = LootDef::EQUIPPABLE_TRUE;
        if (testClass) {
            int cls = -1;
            bool twoHandRule = false;
            switch (def->type) {
            case LootDef::WEAP_TYPE_DAGGER: cls = CLASS_DAGGER; break;
            case LootDef::WEAP_TYPE_SWORD: case LootDef::WEAP_TYPE_GUNBLADE:
            case LootDef::WEAP_TYPE_LONGSWORD: case LootDef::WEAP_TYPE_TORCH: cls = CLASS_SWORD; break;
            case LootDef::WEAP_TYPE_GREATSWORD: case LootDef::WEAP_TYPE_GREATSCISSOR:
                cls = CLASS_SWORD; twoHandRule = true; break;
            case LootDef::WEAP_TYPE_HAMMER: case LootDef::WEAP_TYPE_AXE: cls = CLASS_MACE; break;
            case LootDef::WEAP_TYPE_GREATHAMMER: case LootDef::WEAP_TYPE_GREATAXE:
                cls = CLASS_GREAT_HAMMER; twoHandRule = true; break;
            case LootDef::WEAP_TYPE_SPEAR: cls = CLASS_POLEAXE; break;
            case LootDef::WEAP_TYPE_HALBERD: case LootDef::WEAP_TYPE_POLEAXE:
                cls = CLASS_POLEAXE; twoHandRule = true; break;
            case LootDef::WEAP_TYPE_BOW: cls = CLASS_BOW; break;
            case LootDef::WEAP_TYPE_CROSSBOW: case LootDef::WEAP_TYPE_FLINTLOCK: cls = CLASS_CROSSBOW; break;
            case LootDef::WEAP_TYPE_STAFF: cls = CLASS_STAFF; break;
            case LootDef::WEAP_TYPE_WHIP: case LootDef::WEAP_TYPE_WHIPSWORD: cls = CLASS_WHIP; break;
            case LootDef::WEAP_TYPE_WAND: cls = CLASS_WAND; break;
            default: break;
            }
            if (cls >= 0) {
                float req = def->Value(LootDef::WEAP_REQ_PRIM);
                if (rank(cls) < req)
                    return LootDef::EQUIPPABLE_FALSE;
                // These types need one rank more for full use: with a requirement of 3, rank 2 is
                // refused, rank 3 allows two hands only and rank 4 is unrestricted. A failed
                // element test below still turns the result into a refusal.
                if (twoHandRule && static_cast<float>(rank(cls)) == req)
                    result = LootDef::EQUIPPABLE_TWO_HAND;
            }
        }
        if (testElement) {
            float req = def->Value(LootDef::WEAP_REQ_SEC);
            switch (def->flags) {
            case LootDef::WEAP_FLAG_FIRE: case LootDef::WEAP_FLAG_LIT: case LootDef::WEAP_FLAG_DARK:
                if (rank(CLASS_MAGIC) < req) return LootDef::EQUIPPABLE_FALSE;
                break;
            case LootDef::WEAP_FLAG_FROST: case LootDef::WEAP_FLAG_HOLY:
                if (rank(CLASS_PRAYER) < req) return LootDef::EQUIPPABLE_FALSE;
                break;
            default: break;
            }
        }
        return result;
    }
    case LootCatalog::CATEGORY_SHIELD:
        if (testClass && rank(CLASS_SHIELD) < def->Value(LootDef::SHIELD_REQ_PRIM))
            return LootDef::EQUIPPABLE_FALSE;
        return LootDef::EQUIPPABLE_TRUE;
    case LootCatalog::CATEGORY_ARMOR: {
        if (!testClass)
            return LootDef::EQUIPPABLE_TRUE;
        int cls = def->Value(LootDef::ARMOR_POISE) > 0 ? CLASS_ARMOR : CLASS_LIGHT_ARMOR;
        return rank(cls) < def->Value(LootDef::ARMOR_REQ_PRIM) ? LootDef::EQUIPPABLE_FALSE : LootDef::EQUIPPABLE_TRUE;
    }
    case LootCatalog::CATEGORY_MAGIC: {
        if (!testClass)
            return LootDef::EQUIPPABLE_TRUE;
        int cls = def->type == 4 || def->type == 5 ? CLASS_PRAYER : CLASS_MAGIC;
        return rank(cls) < def->Value(LootDef::MAGIC_REQ_PRIM) ? LootDef::EQUIPPABLE_FALSE : LootDef::EQUIPPABLE_TRUE;
    }
    default:
        return LootDef::EQUIPPABLE_TRUE;
    }
}

void PlayerStats::Update(float frameTime) {
    if (active) {
        if (p && p->GetCharacter()) {
            if (p->keyStatsRight || p->keyStatsLeft) {
                // Adding TOTAL_PAGES - 1 steps back without going negative: from page 0, (0 + 2) %
                // 3 is 2. Right wins when both keys are set.
                page = p->keyStatsRight ? (page + 1) % TOTAL_PAGES : (page + TOTAL_PAGES - 1) % TOTAL_PAGES;
                Sound::PlaySelect();
            }
            if (p->keyL3Toggle) percentMode = !percentMode;
            // Tabs take clicks only on the main player's sheet, and only once it is more than half
            // faded in.
            if (alpha > 0.5f && MouseMgr::isActive && MouseMgr::isClick && p->ID == GameStateManager::mainPlayerIdx)
                for (int i = 0; i < TOTAL_PAGES; i++)
                    if (i != page && tabRect[i].Contains(static_cast<int>(MouseMgr::mLoc.X), static_cast<int>(MouseMgr::mLoc.Y))) {
                        page = i;
                        Sound::PlaySelect();
                    }
        }
        // At 5 per second the sheet fades fully in or out in 0.2 s; the pages cross-fade in half
        // that time.
        alpha = std::min(1.0f, alpha + 5 * frameTime);
        for (int i = 0; i < TOTAL_PAGES; i++)
            pageAlpha[i] = i == page ? std::min(1.0f, pageAlpha[i] + 10 * frameTime)
                                     : std::max(0.0f, pageAlpha[i] - 10 * frameTime);
    } else {
        alpha = std::max(0.0f, alpha - 5 * frameTime);
    }
}

bool PlayerStats::GetCanUnlock(int node, const PlayerStats& stats, bool hasUnlocks) {
    const SkillNode* n = SkillTree::GetNode(node);
    if (!n) return false;
    // The first purchase has no owned neighbour to connect to, so the start node is let through
    // before the reachability test.
    if (stats.classUnlocks[0] == -1 && stats.classUnlocks[1] == -1 && node == SkillTree::StartNode() && !hasUnlocks) return true;
    bool reachable = false;
    for (int p : n->parent)
        if (p > -1 && stats.HasUnlock(p)) reachable = true;
    if (!reachable) {
        const int total = static_cast<int>(SkillTree::nodes.size());
        // Links work both ways: an owned node that names this one as a parent makes it reachable
        // too. HasUnlock checks the index itself, so i may pass MAX_TREE_UNLOCKS.
        for (int i = 0; i < total && !reachable; ++i) {
            if (!stats.HasUnlock(i)) continue;
            for (int p : SkillTree::nodes[i].parent)
                if (p == node) reachable = true;
        }
    }
    if (!reachable) return false;
    // Class ranks go up one at a time: a node of value 3 needs rank 2 already, while value 1 needs
    // none.
    if (SkillNode::IsClassType(n->type) && n->type < TOTAL_ITEM_CLASSES)
        return stats.itemClass[n->type] >= n->value - 1;
    return true;
}
