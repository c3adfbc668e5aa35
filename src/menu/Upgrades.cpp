/*
 * Lets a player raise an item's level or turn it into another item, paying with materials and
 * orul. Init collects the qualifying inventory slots and their categories, SetLootFromCategory
 * fills the grid for one tab, and accepting an entry opens the detail page, where
 * WorkOutRequirements finds the price and SelectedUpdate rebuilds compareLoot as the preview. A
 * second accept copies price, preview and slot into a confirm screen, whose Complete checks the
 * holdings again, spends them and changes the slot. ReturnToUpgrades then rebuilds the lists,
 * because they hold slot numbers and item copies that go stale once the inventory changes.
 */
#include "menu/Upgrades.h"

#include <algorithm>
#include <cmath>

#include "audio/Sound.h"
#include "world/character/Character.h"
#include "content/LocStrings.h"
#include "content/LootCatalog.h"
#include "input/MouseMgr.h"
#include "world/map/NPCMgr.h"
#include "gfx/ScrollManager.h"
#include "menu/InvPicker.h"
#include "menu/ServiceDraw.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "world/player/PlayerDraw.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "ui/WordWrap.h"
#include "world/online/Achievements.h"
#include "core/GameClock.h"
#include "content/Catalogs.h"
#include "core/Settings.h"

namespace {
using LC = LootCatalog;
using ServiceDraw::Loc;

InvLoot FromName(const std::string& name) {
    InvLoot l;
    l.InitFromName(name);
    return l;
}

// Counts what p carries of a material, matched by category and catalog index. A null player or an
// item without a catalog index counts as 0, so a price of one piece or more cannot be met with it.
int Held(const Player* p, const InvLoot& l) {
    return p && l.catalogIdx >= 0 ? p->playerInv.GetMaterialDefCount(l.category, l.catalogIdx) : 0;
}

// Decides whether a slot enters the source list. The first test relies on the category numbers:
// whatever lies above CATEGORY_ARMOR is refused. Transmuting needs at least one target, so this
// walks the catalog list of the item's category; upgrading needs a level below the item's own
// maximum and leaves out two special types.
bool Eligible(const InvLoot& item, const LootDef& d, int type, const Player* p) {
    if (d.category > LC::CATEGORY_ARMOR) return false;
    if (type == Upgrades::UPGRADE_TRANSMUTE)
        return d.name != "spear_oar" && d.name != "mace_pot" && !Upgrades::Targets(d, p).empty();
    return item.upgrade < item.GetUpgradeMax() &&
           !(d.category == LC::CATEGORY_WEAPON && d.type == LootDef::WEAP_TYPE_TORCH) &&
           !(d.category == LC::CATEGORY_SHIELD && d.type == LootDef::SHIELD_TYPE_1H_HACK);
}
}  // namespace

// Gives the second type from which an item of this type can be made. IsTarget asks it about the
// target, not the source, so direction matters: a poleaxe can come from a spear, but a spear falls
// to the default and yields itself, so it cannot come from a poleaxe. Sword and longsword name
// each other and work both ways.
int Upgrades::GetAltType(int category, int type) {
    if (category != LC::CATEGORY_WEAPON) return type;
    switch (type) {
    case LootDef::WEAP_TYPE_SWORD: return LootDef::WEAP_TYPE_LONGSWORD;
    case LootDef::WEAP_TYPE_LONGSWORD: return LootDef::WEAP_TYPE_SWORD;
    case LootDef::WEAP_TYPE_POLEAXE: return LootDef::WEAP_TYPE_SPEAR;
    case LootDef::WEAP_TYPE_GREATSCISSOR: return LootDef::WEAP_TYPE_GREATSWORD;
    case LootDef::WEAP_TYPE_GUNBLADE: return LootDef::WEAP_TYPE_LONGSWORD;
    case LootDef::WEAP_TYPE_WHIPSWORD: return LootDef::WEAP_TYPE_WHIP;
    default: return type;
    }
}

bool Upgrades::IsTarget(const LootDef& t, const LootDef& s, const Player* p) {
    // The recipe is upgradePath[0]. Its presence is settled here, before the last line reads it,
    // and WorkOutRequirements indexes it without a test of its own because its targets have passed
    // this one.
    if (t.category != s.category || t.upgradePath.empty() || t.upgradePath[0].reqLoot.empty()) return false;
    if (t.type != s.type && GetAltType(t.category, t.type) != s.type) return false;
    if (t.name == s.name) return false;
    // Armor stays on its side of the poise line: a piece with poise above 0 turns into another
    // such piece, and one without poise into one without.
    if (t.category == LC::CATEGORY_ARMOR && (t.Value(LootDef::ARMOR_POISE) > 0) != (s.Value(LootDef::ARMOR_POISE) > 0))
        return false;
    // Carrying the required loot is enough to be listed. The count, the catalyst and the orul are
    // left to CanAfford, so a target may appear while its price is still out of reach.
    return p && p->playerInv.HasInvItem(t.upgradePath[0].reqLoot);
}

// The returned pointers lead into the catalog's own list, so they hold only as long as that list
// is not changed. The range test protects the index into the category array.
std::vector<const LootDef*> Upgrades::Targets(const LootDef& s, const Player* p) {
    std::vector<const LootDef*> out;
    if (!Catalogs::lootCatalog || s.category < 0 || s.category >= LC::TOTAL_CATEGORIES) return out;
    for (const LootDef& t : Catalogs::lootCatalog->category[s.category].loot)
        if (IsTarget(t, s, p)) out.push_back(&t);
    return out;
}

std::optional<InvLoot> Upgrades::UpgradeMaterial(const LootDef& def, int level) {
    if (!Catalogs::lootCatalog) return std::nullopt;
    // A material is identified by a pair: the type comes from the item's definition, the flags
    // from the level it has now. An item at +2 therefore asks for the material of the step from 2
    // to 3. If no entry matches both, the empty result makes CanAfford refuse.
    const int type = def.GetUpgradeMaterial(), flags = LootDef::GetUpgradeMaterialLevel(level);
    for (const LootDef& m : Catalogs::lootCatalog->category[LC::CATEGORY_MATERIALS].loot)
        if (m.type == type && m.flags == flags) return FromName(m.name);
    return std::nullopt;
}

// Starts the screen afresh, and also serves to refresh it after a trade. The mode set here decides
// which items qualify, so changing upgradeType without running this again would leave the wrong
// list in place.
void Upgrades::Init(Player* p, int back, int type) {
    upgradeType = type;
    returnLevel = back;
    srcLootInvStr.clear();
    srcLootInvIdx.clear();
    categories.clear();
    if (p)
        for (int i = 0; i < PlayerInv::TOTAL_SLOTS; i++) {
            const auto& s = p->playerInv.inventory[i];
            const LootDef* d = s ? s->GetDef() : nullptr;
            if (!d || !Eligible(*s, *d, type, p)) continue;
            srcLootInvStr.push_back(s->name);
            srcLootInvIdx.push_back(i);
            if (std::find(categories.begin(), categories.end(), d->category) == categories.end())
                categories.push_back(d->category);
        }
    // Tabs follow the category numbers, not the order of the inventory: items of categories 2, 0
    // and 2 give the tabs 0 and 2.
    std::sort(categories.begin(), categories.end());
    selCategory = 0;
    catScroll = 0;
    page = PAGE_GRID;
    selItem = 0;
    selMaterial = 0;
    upgradeScroll = 0;
    reqKnown = transKnown = false;
    reqUpgradeLoot.reset();
    transOutLoot.clear();
    SetLootFromCategory(p);
}

// Fills lootDef, invLoot and lootInvIdx in step, so one selItem indexes them all, and itemAlpha
// gets the same length. With no player or no such tab they end up empty. selItem is left alone, so
// a caller that switches tabs has to set it back to 0.
void Upgrades::SetLootFromCategory(Player* p) {
    lootDef.clear();
    invLoot.clear();
    lootInvIdx.clear();
    if (p && selCategory >= 0 && selCategory < static_cast<int>(categories.size())) {
        const int c = categories[selCategory];
        const CharEquipment* e = p->GetEquipment();
        for (int slot : srcLootInvIdx) {
            const auto& s = p->playerInv.inventory[slot];
            // The slot is looked up again because it may have been emptied since Init noted its
            // number.
            const LootDef* d = s ? s->GetDef() : nullptr;
            if (!d || d->category != c) continue;
            LootDef copy = LootDef::StoreCopy(*d);
            copy.titleStr = d->Title(Locale::language);
            lootDef.push_back(std::move(copy));
            InvLoot l = *s;
            // The copy's worn mark is worked out from the current equipment, and SelectedDraw
            // passes it on to the grid.
            l.equipped = e && e->IsEquippedLoot(slot);
            invLoot.push_back(l);
            lootInvIdx.push_back(slot);
        }
    }
    itemAlpha.assign(lootDef.size(), 0.0f);
    scroll = 0;
}

// Called on every update of the detail page, but it searches the catalog once per opened item; the
// two known flags hold the result until Accept or Init clears them.
void Upgrades::WorkOutRequirements(Player* p) {
    if (selItem < 0 || selItem >= static_cast<int>(invLoot.size())) return;
    const InvLoot& item = invLoot[selItem];
    const LootDef* d = item.GetDef();
    if (!d) return;
    if (upgradeType == UPGRADE_UPGRADE) {
        // The flag is needed beside the optional: finding no material is an answer too, and
        // testing the optional alone would repeat the search each frame.
        if (!reqKnown) {
            reqUpgradeLoot = UpgradeMaterial(*d, item.upgrade);
            reqKnown = true;
        }
    } else if (!transKnown) {
        transOutLoot.clear();
        for (const LootDef* t : Targets(*d, p)) {
            TransmutationOutLoot o;
            o.requiredLoot = FromName(t->upgradePath[0].reqLoot);
            // In a recipe the outLoot field names the catalyst that is used up. The product is the
            // target that owns the recipe.
            o.catalystLoot = FromName(t->upgradePath[0].outLoot);
            o.outLoot = FromName(t->name);
            o.reqCount = t->upgradePath[0].reqCount;
            o.orulCost = t->upgradePath[0].cost;
            transOutLoot.push_back(o);
        }
        transKnown = true;
        selMaterial = 0;
    }
}

// Answers false on the grid page, where no price has been worked out. Accept leans on a true
// result: it then dereferences reqUpgradeLoot and indexes lootInvIdx and transOutLoot without
// further tests.
bool Upgrades::CanAfford(const Player* p) const {
    if (!p || page != PAGE_DETAIL || selItem < 0 || selItem >= static_cast<int>(invLoot.size())) return false;
    if (upgradeType == UPGRADE_UPGRADE) {
        const int level = invLoot[selItem].upgrade;
        // No catalog material for this level: nothing can pay for it.
        return reqUpgradeLoot && p->orul >= LootDef::GetUpgradeOrulCost(level) &&
               Held(p, *reqUpgradeLoot) >= LootDef::GetUpgradeMaterialCount(level);
    }
    if (!transKnown || selMaterial < 0 || selMaterial >= static_cast<int>(transOutLoot.size())) return false;
    const TransmutationOutLoot& o = transOutLoot[selMaterial];
    return Held(p, o.requiredLoot) >= o.reqCount && Held(p, o.catalystLoot) >= 1 && p->orul >= o.orulCost;
}

void Upgrades::Cancel(Player* p) {
    (void)p;
    Sound::PlayCancel();
    if (page == PAGE_DETAIL) page = PAGE_GRID;
    else mgr->DoSpecialTrans(returnLevel);
}

// Works in two stages. On the grid it opens the detail page for the selected entry; there it hands
// the trade to the confirm screen, and nothing is spent before that screen agrees.
void Upgrades::Accept(Player* p) {
    if (page == PAGE_GRID) {
        if (lootDef.empty()) return;
        Sound::PlayAccept();
        page = PAGE_DETAIL;
        selMaterial = 0;
        // Price and preview may still belong to the item opened before. Clearing the flags makes
        // WorkOutRequirements search again, later in the same update when Accept was called from
        // there.
        reqKnown = transKnown = false;
        reqUpgradeLoot.reset();
        transOutLoot.clear();
        compareLoot = InvLoot{};
        return;
    }
    if (!CanAfford(p)) return;
    // selItem counts within the current tab, whereas the confirm screen changes the inventory. The
    // first entry of a tab may well be slot 14.
    const int slot = lootInvIdx[selItem];
    Sound::PlayAccept();
    if (upgradeType == UPGRADE_UPGRADE) {
        const int level = invLoot[selItem].upgrade;
        mgr->Get<AcceptUpgrade>(DialogMenuMgr::LEVEL_ACCEPT_UPGRADE)
            ->Init(p, *reqUpgradeLoot, compareLoot, slot, LootDef::GetUpgradeMaterialCount(level),
                   LootDef::GetUpgradeOrulCost(level));
        mgr->DoLevelTrans(DialogMenuMgr::LEVEL_ACCEPT_UPGRADE);
    } else {
        const TransmutationOutLoot& o = transOutLoot[selMaterial];
        const LootDef* out = o.outLoot.GetDef();
        // Being unable to use the product does not stop the trade; it only makes the confirm
        // screen show a warning.
        const bool canWeild = out && p->stats.Equippable(out) > 0;
        mgr->Get<AcceptTransmutation>(DialogMenuMgr::LEVEL_ACCEPT_TRANSMUTATION)
            ->Init(p, canWeild, o.requiredLoot, o.catalystLoot, compareLoot, slot, o.reqCount, o.orulCost);
        mgr->DoLevelTrans(DialogMenuMgr::LEVEL_ACCEPT_TRANSMUTATION);
    }
}

// The order of the steps matters. Keys come first, since they can change the page or clear the
// price, then the price is found, and the preview that reads it is built last. Keys count only
// while no transition runs, but the easing and the preview go on during one.
void Upgrades::SelectedUpdate(Player* p) {
    const float ft = GameClock::frameTime;
    const int n = static_cast<int>(lootDef.size());
    arrowFrame += ft;
    if (selItem >= n) selItem = 0;
    upgradeScroll = std::max(0.0f, upgradeScroll);
    if (p && mgr->transMode == DialogMenuMgr::TRANS_NONE) {
        if (page == PAGE_GRID) {
            if (p->keyLeft) selItem -= 1;
            if (p->keyRight) selItem += 1;
            if (p->keyUp) selItem -= COLUMNS;
            if (p->keyDown) selItem += COLUMNS;
            // Movement stops at the ends of the grid instead of wrapping. The inner max keeps the
            // upper bound at 0 for an empty list, as std::clamp must not get a lower bound above
            // the upper one.
            selItem = std::clamp(selItem, 0, std::max(0, n - 1));
        } else if (upgradeType == UPGRADE_TRANSMUTE && !transOutLoot.empty()) {
            const int m = static_cast<int>(transOutLoot.size());
            if (p->keyUp) selMaterial = (selMaterial + 1) % m;
            // Adding m - 1 steps back without going negative: with three targets, 0 becomes 2.
            if (p->keyDown) selMaterial = (selMaterial + m - 1) % m;
        }
        if (p->keyLeft || p->keyRight || p->keyUp || p->keyDown) Sound::PlaySelect();
        if (p->keyCatLeft || p->keyCatRight) {
            const int tabs = static_cast<int>(categories.size());
            if (tabs > 0) {
                // The detail page describes an item of the old tab, so a change of tab falls back
                // to the grid before the lists are replaced.
                page = PAGE_GRID;
                selCategory = (selCategory + (p->keyCatRight ? 1 : tabs - 1)) % tabs;
                SetLootFromCategory(p);
                selItem = 0;
                Sound::PlaySelect();
            } else {
                Sound::PlayCancel();
            }
        }
        // Cancel wins when both keys arrive in the same frame.
        if (p->keyBCancel) Cancel(p);
        else if (p->keyAccept) Accept(p);
    }
    if (page == PAGE_DETAIL && selItem < static_cast<int>(invLoot.size())) {
        const float level = static_cast<float>(invLoot[selItem].upgrade);
        // Moves the strip just far enough to bring the current level into the range. At level 8
        // with the scroll at 0, the goal is 3; with a frame of 1/60 s the step is 20 * 3 / 60 = 1.
        // Limiting the move to the remaining distance's share slows it near the goal.
        float goal = std::clamp(upgradeScroll, level - 5, level);
        float step = 20 * std::fabs(goal - upgradeScroll) * ft;
        upgradeScroll += std::clamp(goal - upgradeScroll, -step, step);
        upgradeScroll = std::max(0.0f, upgradeScroll);
    }
    // The selected entry brightens and the others dim at 10 per second, so a full change takes a
    // tenth of a second.
    for (size_t i = 0; i < itemAlpha.size(); i++)
        itemAlpha[i] = static_cast<int>(i) == selItem ? std::min(1.0f, itemAlpha[i] + 10 * ft)
                                                      : std::max(0.0f, itemAlpha[i] - 10 * ft);
    // Has to follow the key handling, where Accept may just have cleared the price, and precede
    // the preview, which needs transOutLoot.
    if (!lootDef.empty() && page == PAGE_DETAIL) WorkOutRequirements(p);
    // The preview.
    compareLoot = InvLoot{};
    if (page == PAGE_DETAIL && selItem < static_cast<int>(invLoot.size())) {
        if (upgradeType == UPGRADE_UPGRADE) {
            // The preview is the item itself, one level higher. Its stored title is dropped so
            // that the copy does not carry over the one from the lower level.
            compareLoot = invLoot[selItem];
            compareLoot.upgrade++;
            compareLoot.title.clear();
        } else if (selMaterial < static_cast<int>(transOutLoot.size())) {
            compareLoot = transOutLoot[selMaterial].outLoot;
            // Transmuting costs a level: a +5 item yields a +4 one, and +0 stays at +0. The
            // confirm screen stores this very preview, so the loss is real and not just shown.
            compareLoot.upgrade = std::max(0, invLoot[selItem].upgrade - 1);
        }
    }
    ServiceDraw::EaseScroll(scroll, ROW_HEIGHT * (selItem / COLUMNS), ROW_HEIGHT, WINDOW, ft);
    const int tabs = static_cast<int>(categories.size());
    if (tabs > 3) {
        // Scrolls the tabs only as far as needed to keep the selected one among four: with tab 5
        // selected and the scroll at 0, the goal is 2. The share moved is capped at 1, so a long
        // frame cannot overshoot.
        float goal = std::clamp(catScroll, static_cast<float>(selCategory - 3), static_cast<float>(selCategory));
        catScroll += (goal - catScroll) * std::min(1.0f, 10 * ft);
    }
}

void Upgrades::SelectedDraw(float scale, float a, int xOffset, Player* p) {
    (void)xOffset;
    Rectangle panel = ServiceDraw::Panel(p, scale, alpha, 0);
    InterfaceRender::DrawRect(panel, 0.9f * a, 0);
    int clicked = -1;
    // On the detail page a null pointer is passed for the click, and likewise for the hover below.
    // Both results then stay at -1, and the mouse cannot switch the item whose price is on
    // display.
    InvPicker::DrawCategories(p, Vector2{panel.X + 20 * scale, panel.Y + 22 * scale}, categories, selCategory,
                              catScroll, a, scale, page == PAGE_GRID ? &clicked : nullptr);
    if (clicked >= 0 && clicked != selCategory) {
        selCategory = clicked;
        SetLootFromCategory(p);
        selItem = 0;
    }
    std::vector<const LootDef*> defs;
    std::vector<int> counts;
    std::vector<bool> worn;
    for (const InvLoot& l : invLoot) {
        defs.push_back(l.GetDef());
        counts.push_back(1);
        worn.push_back(l.equipped);
    }
    Rectangle list{panel.X, panel.Y + static_cast<int>(40 * scale), static_cast<int>(250 * scale),
                   panel.Height - static_cast<int>(40 * scale)};
    int hover = -1;
    InvPicker::DrawList(p, list, defs, counts, worn, itemAlpha, scroll, InvPicker::CATEGORY_TRANSMUTATION, a, scale, 0,
                        page == PAGE_GRID ? &hover : nullptr);
    if (hover >= 0) {
        selItem = hover;
        // A click is queued as an accept key instead of calling Accept from the drawing code, so
        // it takes the same path as a key press.
        if (MouseMgr::isClick && p) p->keyQueueAccept = true;
    }
    Rectangle info{list.Right() + static_cast<int>(6 * scale), panel.Y + static_cast<int>(10 * scale),
                   static_cast<int>(260 * scale), panel.Height - static_cast<int>(20 * scale)};
    if (selItem >= 0 && selItem < static_cast<int>(invLoot.size())) {
        if (page == PAGE_DETAIL) {
            // Until a preview with a definition exists, the item's own data fills the panel.
            const InvLoot& shown = compareLoot.GetDef() ? compareLoot : invLoot[selItem];
            InvPicker::DrawItemInfo(p, info, shown.GetDef(), &shown, InvPicker::PAGE_UPGRADES, a, scale);
            // Cost: the material (held / needed) and the orul.
            float y = info.Bottom() - 90 * scale;
            Color ok{1, 1, 1, a}, short_{1, 0.25f, 0.25f, a};
            const InvLoot* mat = nullptr;
            int need = 0, cost = 0;
            if (upgradeType == UPGRADE_UPGRADE) {
                // With no matching material the pointer stays null and the material's icon and
                // count are left out; the orul price is still drawn.
                mat = reqUpgradeLoot ? &*reqUpgradeLoot : nullptr;
                need = LootDef::GetUpgradeMaterialCount(invLoot[selItem].upgrade);
                cost = LootDef::GetUpgradeOrulCost(invLoot[selItem].upgrade);
            } else if (selMaterial < static_cast<int>(transOutLoot.size())) {
                mat = &transOutLoot[selMaterial].requiredLoot;
                need = transOutLoot[selMaterial].reqCount;
                cost = transOutLoot[selMaterial].orulCost;
                const InvLoot& cat = transOutLoot[selMaterial].catalystLoot;
                if (cat.GetDef()) {
                    InterfaceRender::DrawItem(Vector2{info.X + 150 * scale, y}, cat.GetDef(), a, 0.4f * scale,
                                              PlayerMgr::CanEquip(p, cat.GetDef()), false, 1);
                    Text::DrawFraction(Held(p, cat), 1, Vector2{info.X + 230 * scale, y},
                                       Held(p, cat) >= 1 ? ok : short_, 0.45f * scale, Text::ALIGN_RIGHT);
                }
                // The arrows appear only if there is another target to switch to. Their strength
                // swings between 0.2 and 1 of the panel's.
                if (transOutLoot.size() > 1) {
                    const float pulse = 0.6f + 0.4f * std::sin(arrowFrame * 6);
                    InterfaceRender::DrawArrow(Vector2{info.X - 10 * scale, info.Y + 40 * scale}, 2, a * pulse, 0.4f * scale);
                    InterfaceRender::DrawArrow(Vector2{info.X - 10 * scale, info.Y + 80 * scale}, 3, a * pulse, 0.4f * scale);
                }
            }
            if (mat && mat->GetDef()) {
                InterfaceRender::DrawItem(Vector2{info.X + 30 * scale, y}, mat->GetDef(), a, 0.4f * scale,
                                          PlayerMgr::CanEquip(p, mat->GetDef()), false, 1);
                Text::DrawFraction(Held(p, *mat), need, Vector2{info.X + 120 * scale, y},
                                   Held(p, *mat) >= need ? ok : short_, 0.45f * scale, Text::ALIGN_RIGHT);
            }
            InterfaceRender::DrawOrulIcon(Vector2{info.X + 30 * scale, y + 45 * scale}, 0.5f * scale, a);
            Text::DrawScore(cost, Vector2{info.X + 230 * scale, y + 45 * scale}, p && p->orul >= cost ? ok : short_,
                            0.45f * scale, Text::ALIGN_RIGHT);
        } else {
            InvPicker::DrawItemInfo(p, info, invLoot[selItem].GetDef(), &invLoot[selItem], InvPicker::PAGE_STATS,
                                    0.85f * a, scale);
        }
    }
    if (page == PAGE_DETAIL && upgradeType == UPGRADE_UPGRADE) DrawUpgradeStrip(panel, scale, a);
    std::string first;
    // If the price cannot be met on the detail page, the first prompt stays empty, so the legend
    // offers no action that Accept would refuse.
    if (page == PAGE_GRID) first = ServiceDraw::Prompt(Text::CHAR_A, LocStrings::STR_SELECT);
    else if (CanAfford(p))
        first = ServiceDraw::Prompt(Text::CHAR_A, upgradeType == UPGRADE_UPGRADE ? LocStrings::STR_UPGRADE : LocStrings::STR_TRANSMUTE);
    ServiceDraw::Legend(p, panel, scale, a, {first, "", ServiceDraw::Prompt(Text::CHAR_B, LocStrings::STR_CANCEL)});
}

void Upgrades::DrawUpgradeStrip(Rectangle panel, float scale, float a) const {
    if (selItem < 0 || selItem >= static_cast<int>(invLoot.size())) return;
    const InvLoot& item = invLoot[selItem];
    const int level = item.upgrade, top = item.GetUpgradeMax();
    const float box = STRIP_BOX * scale, step = (STRIP_BOX + 4) * scale;
    const float x = panel.X + panel.Width + 8 * scale;
    // Level n stands (n - upgradeScroll) steps up from the bottom box.
    const float bottom = panel.Y + panel.Height - box - 20 * scale;
    for (int n = 0; n <= top; n++) {
        const float k = n - upgradeScroll;
        // The window reaches half a box beyond its first and last places, and the fade uses up
        // that half: k = 0 gives full strength, k = -0.25 gives half, k = -0.5 none.
        if (k < -0.5f || k > STRIP_LEVELS - 0.5f) continue;
        // Boxes fade as they slide out of the window.
        const float edge = std::clamp(std::min(k + 0.5f, STRIP_LEVELS - 0.5f - k) * 2, 0.0f, 1.0f);
        const float ba = a * edge;
        const Rectangle r{static_cast<int>(x), static_cast<int>(bottom - k * step), static_cast<int>(box),
                          static_cast<int>(box)};
        // The next level is green, the levels already reached are gold and the later ones grey;
        // the current and the next also get a second rectangle on top.
        const bool reached = n <= level, next = n == level + 1;
        InterfaceRender::DrawRect(r, ba * (reached ? 0.9f : 0.45f), reached ? 0 : InterfaceRender::RECT_PLAIN);
        if (n == level || next) InterfaceRender::DrawRect(r, ba, InterfaceRender::RECT_PLAIN);
        Color c = next ? Color{0.2f, 1, 0.2f, ba} : reached ? Color{1, 0.85f, 0.4f, ba} : Color{0.6f, 0.6f, 0.6f, ba};
        std::string t = "+" + std::to_string(n);
        Text::DrawText(t, Vector2{r.X + box / 2, r.Y + box / 2}, c, 0.45f * scale, Text::ALIGN_CENTER);
    }
}

// ---- Confirms -----------------------------------------------------------------------

namespace {
// Both confirm screens run this from Init on each opening. Without the clear, the pairs of answers
// would pile up. The cursor starts on the first answer, yes.
void YesNoItems(DialogMenuLevel& l, Player* p) {
    l.item.clear();
    l.item.emplace_back(0, Loc(LocStrings::STR_YES), p);
    l.item.emplace_back(1, Loc(LocStrings::STR_NO), p);
    for (auto& it : l.item) it.locked = false, it.sel = 0;
    l.selected = 0;
}

// Back to the upgrade screen, rebuilt on the same tab when it still exists.
void ReturnToUpgrades(DialogMenuMgr* mgr, Player* p) {
    auto* u = mgr->Get<Upgrades>(DialogMenuMgr::LEVEL_UPGRADES);
    // Remembers the category, not the tab's position, because Init may drop a tab. With tabs 0 and
    // 2 and the second selected, a rebuild that leaves only category 2 finds it at position 0. If
    // the category is gone, the first tab stays selected.
    const int tab = u->selCategory < static_cast<int>(u->categories.size()) ? u->categories[u->selCategory] : -1;
    u->Init(p, u->returnLevel, u->upgradeType);
    for (size_t i = 0; i < u->categories.size(); i++)
        if (u->categories[i] == tab) u->selCategory = static_cast<int>(i);
    // Init has already filled the grid for the first tab, so it must be filled again for the tab
    // found here.
    u->SetLootFromCategory(p);
    mgr->DoLevelTrans(DialogMenuMgr::LEVEL_UPGRADES);
}

// Draws the item with its name and level on a row 60 units high, centred on y, measured from the
// top of the box before scaling: y = 140 covers 110 to 170.
void DrawResult(Player* p, const InvLoot& l, Rectangle box, float y, float scale, float a) {
    const LootDef* d = l.GetDef();
    if (!d) return;
    Rectangle row{box.X + static_cast<int>(30 * scale), box.Y + static_cast<int>((y - 30) * scale),
                  box.Width - static_cast<int>(60 * scale), static_cast<int>(60 * scale)};
    InterfaceRender::DrawRect(row, 0.5f * a, 1);
    InterfaceRender::DrawItem(Vector2{row.X + 40 * scale, row.Y + 30 * scale}, d, a, 0.5f * scale,
                              PlayerMgr::CanEquip(p, d), false, 1);
    std::string name = d->Title(Locale::language) + (l.upgrade > 0 ? " +" + std::to_string(l.upgrade) : "");
    Text::DrawText(name, Vector2{row.X + 80 * scale, row.Y + 30 * scale}, Color{1, 1, 1, a}, 0.5f * scale,
                   Text::ALIGN_LEFT);
}
}  // namespace

AcceptUpgrade::AcceptUpgrade() {
    showParent = DialogMenuMgr::LEVEL_UPGRADES;
    horizontalButtons = true;
    hijackDraw = true;
}

// Takes copies of the material and the preview, so the question no longer depends on the lists of
// the upgrade screen.
void AcceptUpgrade::Init(Player* p, const InvLoot& req, const InvLoot& compare, int slot, int count, int c) {
    title = Loc(LocStrings::STR_ACCEPT_UPGRADE);
    reqLoot = req;
    upgradeLoot = compare;
    invIdx = slot;
    reqCount = count;
    cost = c;
    lines.clear();
    YesNoItems(*this, p);
}

// Slot, orul and material are checked before anything is spent, so a false result leaves the
// player's holdings as they were. The price is the one given to Init, worked out from the level
// before the increase.
bool AcceptUpgrade::Complete(Player* p) {
    if (!p || invIdx < 0 || invIdx >= PlayerInv::TOTAL_SLOTS || !p->playerInv.inventory[invIdx]) return false;
    if (p->orul < cost || Held(p, reqLoot) < reqCount) return false;
    for (int i = 0; i < reqCount; i++) p->playerInv.UseMaterialDef(reqLoot.category, reqLoot.catalogIdx);
    p->orul -= cost;
    InvLoot& item = *p->playerInv.inventory[invIdx];
    item.upgrade++;
    if (item.upgrade >= 7) Achievements::AwardAchievement(Achievements::ACHIEVEMENT_MAXED_WEAPON);
    item.title.clear();
    const LootDef* d = item.GetDef();
    // The glow is looked up by player number, hence the range test. The definition is passed twice
    // because an upgrade keeps the item's definition and changes only its level.
    if (p->ID >= 0 && p->ID < PlayerDraw::MAX_PLAYERS)
        PlayerDraw::All()[p->ID].InitUpgradeGlow(p->dialog.npcIdx, d, d, PlayerDraw::UPGRADE_BLACK);
    NPCMgr::SetAldreneNPCAnimation(p->dialog.npcIdx, "smith");
    p->playerInv.RefreshEquipped();
    return true;
}

// Either answer leads back to the rebuilt upgrade screen; with yes, the trade is attempted first,
// so the rebuilt list already shows the new level.
void AcceptUpgrade::Select(Player* p) {
    if (selected == YES) Complete(p);
    ReturnToUpgrades(mgr, p);
}

void AcceptUpgrade::Cancel(Player* p) { ReturnToUpgrades(mgr, p); }

void AcceptUpgrade::SelectedDraw(float scale, float a, int, Player* p) {
    Rectangle box = ServiceDraw::ConfirmBox(p, scale, a, 480, 270, title);
    ServiceDraw::Lines(lines, Vector2{box.X + box.Width / 2.0f, box.Y + 100 * scale}, scale, a);
    DrawResult(p, upgradeLoot, box, 140, scale, a);
    ServiceDraw::YesNo(*this, box, 222, scale, a);
}

AcceptTransmutation::AcceptTransmutation() {
    showParent = DialogMenuMgr::LEVEL_UPGRADES;
    horizontalButtons = true;
    hijackDraw = true;
}

void AcceptTransmutation::Init(Player* p, bool canWeild, const InvLoot& req, const InvLoot& catalyst,
                               const InvLoot& compare, int slot, int count, int c) {
    title = Loc(LocStrings::STR_ACCEPT_TRANSMUTATION);
    reqLoot = req;
    catalystLoot = catalyst;
    upgradeLoot = compare;
    invIdx = slot;
    reqCount = count;
    cost = c;
    // The warning is wrapped here, once per opening; the number of lines also decides how tall the
    // box becomes when drawn.
    lines = canWeild ? std::vector<std::string>{} : WordWrap::Wrap(Loc(LocStrings::STR_YOU_HAVE_INSUFFICIENT), 50);
    YesNoItems(*this, p);
}

bool AcceptTransmutation::Complete(Player* p) {
    if (!p || invIdx < 0 || invIdx >= PlayerInv::TOTAL_SLOTS || !p->playerInv.inventory[invIdx]) return false;
    // The product's definition is tested together with the price, so the old item cannot be
    // replaced by one that does not exist in the catalog.
    if (p->orul < cost || Held(p, reqLoot) < reqCount || Held(p, catalystLoot) < 1 || !upgradeLoot.GetDef())
        return false;
    for (int i = 0; i < reqCount; i++) p->playerInv.UseMaterialDef(reqLoot.category, reqLoot.catalogIdx);
    p->playerInv.UseMaterialDef(catalystLoot.category, catalystLoot.catalogIdx);
    p->orul -= cost;
    // Taken before the slot is overwritten, because the glow needs the old definition as well as
    // the new one.
    const LootDef* before = p->playerInv.inventory[invIdx]->GetDef();
    InvLoot made = upgradeLoot;
    made.count = 1;
    made.equipped = false;
    made.title.clear();
    // The product goes into the same slot as its source, so loadout entries that refer to this
    // slot number now lead to the new item.
    p->playerInv.inventory[invIdx] = made;
    if (p->ID >= 0 && p->ID < PlayerDraw::MAX_PLAYERS)
        PlayerDraw::All()[p->ID].InitUpgradeGlow(p->dialog.npcIdx, before, made.GetDef(), PlayerDraw::UPGRADE_ALCHEMY);
    NPCMgr::SetAldreneNPCAnimation(p->dialog.npcIdx, "chemist");
    if (Character* c = p->GetCharacter()) {
        CharEquipment& e = c->equipment;
        // Equipped entries keep a catalog index of their own, which would still name the old item.
        // Each filled entry, in each loadout and not just the active one, is therefore read again
        // from its slot.
        for (auto& set : e.loadout)
            for (int k = 0; k < 2; k++) {
                CharEquipment::EquippedLoot& s = set[k];
                if (s.invIdx < 0 || s.catalogIdx < 0) continue;
                // A weapon in the off hand is stored with LOADOUT_OFFHAND_WEAP_IDX added to its
                // index, so index 5 is kept as that constant plus 5. The mark is noted before
                // SetFromInventory rewrites the entry and is put back if lost; the second test
                // prevents adding it twice.
                const bool offhandWeap = s.catalogIdx >= CharEquipment::LOADOUT_OFFHAND_WEAP_IDX;
                s.SetFromInventory(s.invIdx, c);
                if (offhandWeap && s.catalogIdx < CharEquipment::LOADOUT_OFFHAND_WEAP_IDX)
                    s.catalogIdx += CharEquipment::LOADOUT_OFFHAND_WEAP_IDX;
            }
        for (CharEquipment::EquippedLoot* s : {&e.helm, &e.armor, &e.boots, &e.gloves})
            if (s->invIdx >= 0 && s->catalogIdx >= 0) s->SetFromInventory(s->invIdx, c);
        // Comes after the entries have been refreshed, since the product may be of a different
        // weapon type than its source.
        e.SetTwoHandeds();
    }
    p->playerInv.RefreshEquipped();
    return true;
}

void AcceptTransmutation::Select(Player* p) {
    if (selected == YES) Complete(p);
    ReturnToUpgrades(mgr, p);
}

void AcceptTransmutation::Cancel(Player* p) { ReturnToUpgrades(mgr, p); }

void AcceptTransmutation::SelectedDraw(float scale, float a, int, Player* p) {
    // Each warning line adds 30 units to the height and moves the result and the buttons down with
    // it: two lines give a height of 330, the result at 200 and the buttons at 282.
    Rectangle box = ServiceDraw::ConfirmBox(p, scale, a, 480, 270 + 30 * static_cast<int>(lines.size()), title);
    ServiceDraw::Lines(lines, Vector2{box.X + box.Width / 2.0f, box.Y + 100 * scale}, scale, a);
    DrawResult(p, upgradeLoot, box, 140 + 30.0f * lines.size(), scale, a);
    ServiceDraw::YesNo(*this, box, 222 + 30.0f * lines.size(), scale, a);
}
