/*
 * Lays out the equipment page as a grid, moves the cursor over it and draws it. One item number
 * identifies a box everywhere: it gives a grid point for drawing and movement, and a slot in the
 * character's equipment for its content. The worn slot only refers to the inventory, so the item
 * itself is fetched from there. Drawing also handles the mouse, changing the selection and
 * queueing clicks for the player.
 */
#include "world/player/PlayerInvEquip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "world/character/Character.h"
#include "content/LootCatalog.h"
#include "content/LootDef.h"
#include "input/MouseMgr.h"
#include "menu/InvPicker.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "ui/Utf8.h"
#include "core/Settings.h"

// Row 0 holds armor and then rings, row 1 the two loadouts, row 2 consumables, row 3 incantations,
// and row -1 the menu entries. Numbers do not follow the layout: ring item 17 is at column 5 of
// row 0, right after 16. Unknown items land on item 0's point.
Point PlayerInvEquip::GetEquipPoint(int item) {
    if (item >= 0 && item <= 3) return {item, 0};
    if (item >= 16 && item <= 19) return {item - 12, 0};
    if (item >= 4 && item <= 6) return {item - 4, 1};
    if (item >= 7 && item <= 9) return {item - 3, 1};
    if (item >= 10 && item <= 15) return {item - 10, 2};
    if (item >= 20 && item <= 25) return {item - 20, 3};
    if (item >= 26 && item <= 28) return {item - 26, -1};
    return {0, 0};
}

// Measures column distance plus row distance. The strict comparison gives a tie to the lower item
// number.
int PlayerInvEquip::FindEquipNearestToPoint(Vector2 v) {
    int best = 0;
    float bestD = 1e9f;
    for (int i = 0; i < TOTAL_ITEMS; i++) {
        Point g = GetEquipPoint(i);
        float d = std::fabs(g.X - v.X) + std::fabs(g.Y - v.Y);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

// Searches only the rows strictly beyond the given one, with dir -1 for up and 1 for down. Returns
// -1 if there is no such row.
int PlayerInvEquip::FindEquipNearestInRows(Vector2 v, int row, int dir) {
    int best = -1;
    float bestD = 1e9f;
    for (int i = 0; i < TOTAL_ITEMS; i++) {
        Point g = GetEquipPoint(i);
        // From row 1 going up, a point in row 0 gives (0 - 1) * -1 = 1 and is kept; row 1 gives 0
        // and row 2 gives -1, and both are skipped.
        if ((g.Y - row) * dir <= 0) continue;
        float d = std::fabs(g.X - v.X) + std::fabs(g.Y - v.Y);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

// Returns a free point rather than a box; the caller snaps it to the nearest one. From item 0,
// right gives (1.25, 0), which is closest to item 1.
Vector2 PlayerInvEquip::MovedPoint(int item, bool left, bool right, bool up, bool down) {
    const Point g = GetEquipPoint(item);
    Vector2 v{static_cast<float>(g.X), static_cast<float>(g.Y)};
    if (left) v.X -= 1.25f;
    if (right) v.X += 1.25f;
    if (up) v.Y -= 1.25f;
    if (down) v.Y += 1.25f;
    v.X = std::clamp(v.X, 0.0f, 9.0f);
    v.Y = std::clamp(v.Y, -1.0f, 4.0f);
    return v;
}

int PlayerInvEquip::Step(int item, bool left, bool right, bool up, bool down) {
    const Point g = GetEquipPoint(item);
    const Vector2 v = MovedPoint(item, left, right, up, down);
    // Nothing pressed, opposite directions cancelling out, or a push against the edge of the
    // clamped range.
    if (v.X == g.X && v.Y == g.Y) return item;
    int next = FindEquipNearestToPoint(v);
    // Rows differ in length, so the nearest box can be the current one. Item 19 at (7, 0) moving
    // up gives (7, -1), still closest to itself; the row search then finds item 28 at (2, -1).
    if (next == item && up != down) {
        const int other = FindEquipNearestInRows(v, g.Y, up ? -1 : 1);
        if (other >= 0) next = other;
    }
    return next;
}

// Points into the character's own equipment, so writing through it changes what is worn. Menu
// entries 26 to 28 have no slot and give null.
CharEquipment::EquippedLoot* PlayerInvEquip::GetSlot(Character* c, int item) {
    if (!c) return nullptr;
    CharEquipment& e = c->equipment;
    switch (item) {
    case ITEM_HELM: return &e.helm;
    case ITEM_ARMOR: return &e.armor;
    case ITEM_GLOVES: return &e.gloves;
    case ITEM_BOOTS: return &e.boots;
    default: break;
    }
    // Three slots per loadout: item 8 gives 4 / 3 = 1 and 4 % 3 = 1, the middle slot of the second
    // loadout.
    if (item >= 4 && item <= 9) return &e.loadout[(item - 4) / 3][(item - 4) % 3];
    if (item >= 10 && item <= 15) return &e.consumable[item - 10];
    if (item >= 16 && item <= 19) return &e.ring[item - 16];
    if (item >= 20 && item <= 25) return &e.incantation[item - 20];
    return nullptr;
}

const InvLoot* PlayerInvEquip::GetLootFromEquipItem(Character* c, int item) const {
    const CharEquipment::EquippedLoot* s = GetSlot(c, item);
    if (!s || !p || s->catalogIdx < 0 || s->invIdx < 0 || s->invIdx >= PlayerInv::TOTAL_SLOTS) return nullptr;
    // A weapon in the off hand is stored with LOADOUT_OFFHAND_WEAP_IDX added to its catalog index;
    // the offset has to come off before the definition lookup.
    const int idx = s->catalogIdx >= CharEquipment::LOADOUT_OFFHAND_WEAP_IDX
                        ? s->catalogIdx - CharEquipment::LOADOUT_OFFHAND_WEAP_IDX
                        : s->catalogIdx;
    if (!CharEquipment::GetDef(s->category, idx)) return nullptr;
    // The pointer refers to the inventory slot itself, so it must not be kept past a change to
    // that slot. A worn reference to an emptied slot gives null.
    const auto& slot = p->playerInv.inventory[s->invIdx];
    return slot ? &*slot : nullptr;
}

namespace {
bool IsHack(const LootDef* d) {
    return d && d->category == LootCatalog::CATEGORY_SHIELD && d->type == LootDef::SHIELD_TYPE_1H_HACK;
}
}  // namespace

void PlayerInvEquip::DrawEquipCategory(Character* c, Rectangle rect, float alpha, float scale) {
    if (!p || !c) return;
    PlayerInv& inv = p->playerInv;
    CharEquipment& e = c->equipment;
    // Title bar with its arrows.
    Rectangle bar{rect.X + static_cast<int>(18 * scale), rect.Y + static_cast<int>(85 * scale),
                  rect.Width - static_cast<int>(36 * scale), static_cast<int>(40 * scale)};
    InterfaceRender::DrawRect(bar, 0.6f * alpha, 0);
    InterfaceRender::DrawArrow(Vector2{static_cast<float>(bar.X), bar.Y + bar.Height / 2.0f}, 0, alpha, 0.5f * scale);
    InterfaceRender::DrawArrow(Vector2{static_cast<float>(bar.Right()), bar.Y + bar.Height / 2.0f}, 1, alpha,
                               0.5f * scale);
    // Only the main player's page reacts to the mouse.
    const bool mouse = MouseMgr::isActive && p->ID == GameStateManager::mainPlayerIdx;
    for (int i = 0; i < TOTAL_ITEMS; i++) {
        Point g = GetEquipPoint(i);
        // Row 1 starts at 196. The menu row starts at 130 - 66 - 45 = 19 and ends at 79, just
        // clear of the title bar at 85.
        const float y = 130 + 66.0f * g.Y - (g.Y < 0 ? 45 : 0);   // the menu row sits above the title bar
        Rectangle box{rect.X + static_cast<int>((14 + 60.0f * g.X) * scale), rect.Y + static_cast<int>(y * scale),
                      static_cast<int>(60 * scale), static_cast<int>(60 * scale)};
        InterfaceRender::DrawRect(box, 0.1f * alpha, 1);
        if (inv.itemAlpha[i] > 0) InterfaceRender::DrawRect(box, inv.itemAlpha[i] * alpha * 0.6f, 1);
        Vector2 centre{box.X + box.Width / 2.0f, box.Y + box.Height / 2.0f};
        const InvLoot* held = GetLootFromEquipItem(c, i);
        const LootDef* hd = held ? held->GetDef() : nullptr;
        if (i >= 26) {
            static const int menuIcons[] = {7, 21, 11};
            InterfaceRender::DrawIcon(menuIcons[i - 26], centre, 0.5f * scale, alpha);
        } else if (hd && !IsHack(hd)) {
            InterfaceRender::DrawItem(centre, hd, alpha, (0.5f + 0.1f * inv.itemAlpha[i]) * scale,
                                      PlayerMgr::CanEquip(p, hd), false, held->count);
        } else {
            int icon = 7;
            if (i <= 3) icon = i;
            else if (i == 4 || i == 7) icon = 4;
            else if (i == 5 || i == 8) {
                // The placeholder of a loadout's second box depends on its main weapon, and a
                // sword and shield loadout overrides that choice.
                const LootDef* main = e.GetMainWeapon((i - 4) / 3);
                icon = !main ? 5 : main->type == LootDef::WEAP_TYPE_STAFF ? 6 : main->type == LootDef::WEAP_TYPE_BOW ? 17 : 5;
                if (e.HasSwordShieldLoadout((i - 4) / 3)) icon = IsHack(hd) ? 64 : 77;
            } else if (i == 6 || i == 9) {
                const int set = (i - 4) / 3;
                const LootDef* main = e.GetMainWeapon(set);
                // The offset in the stored index alone tells that the second box holds a weapon,
                // without looking up its definition.
                bool offWeap = e.loadout[set][1].catalogIdx >= CharEquipment::LOADOUT_OFFHAND_WEAP_IDX;
                icon = (main && main->type == LootDef::WEAP_TYPE_BOW) || offWeap ? 17 : 6;
            } else if (i >= 10 && i <= 15) icon = 7;
            else if (i >= 16 && i <= 19) icon = 16;
            else if (i >= 20 && i <= 25) icon = 6;
            InterfaceRender::DrawIcon(icon, centre, 0.5f * scale, 0.25f * alpha);
        }
        if (inv.pickMode != PlayerInv::PICK_NONE && i == inv.selItem) {
            InterfaceRender::DrawRect(Rectangle{box.Right() - static_cast<int>(18 * scale), box.Bottom() - static_cast<int>(18 * scale),
                                                static_cast<int>(16 * scale), static_cast<int>(16 * scale)}, alpha, 0);
            std::string a = Utf8::Encode(Text::CHAR_A);
            Text::DrawText(a, Vector2{box.Right() - 10 * scale, box.Bottom() - 10 * scale}, Color{1, 1, 1, alpha},
                           0.35f * scale, Text::ALIGN_CENTER, PlayerMgr::ProfileOf(p), Text::REPLACE_ICONS_MENU);
        }
        if (mouse && box.Contains(static_cast<int>(MouseMgr::mLoc.X), static_cast<int>(MouseMgr::mLoc.Y)) &&
            !p->dialogMenu.active) {
            // While an item is being placed, hovering selects only boxes that can take it, so a
            // click cannot be queued for a wrong one.
            bool may = true;
            if (inv.pickMode != PlayerInv::PICK_NONE) {
                const LootDef* d = inv.GetLootFromIdx(inv.invPicker.pickModeInvIdx);
                switch (inv.pickMode) {
                case PlayerInv::PICK_HELM: may = i == 0; break;
                case PlayerInv::PICK_ARMOR: may = i == 1; break;
                case PlayerInv::PICK_GLOVES: may = i == 2; break;
                case PlayerInv::PICK_BOOTS: may = i == 3; break;
                case PlayerInv::PICK_CONSUMABLE: may = i >= 10 && i <= 15; break;
                case PlayerInv::PICK_RING: may = i >= 16 && i <= 19; break;
                case PlayerInv::PICK_INCANTATION: may = i >= 20 && i <= 25; break;
                case PlayerInv::PICK_LOADOUT_ITEM:
                    // Without a definition for the picked item no loadout box qualifies; testing
                    // it first also protects the dereference below.
                    may = d && i >= 4 && i <= 9 &&
                          e.CanEquipLootInLoadoutSlot(PlayerInv::LoadoutItemToLoadoutIdx(i),
                                                      PlayerInv::LoadoutItemToSlotIdx(i), *d);
                    break;
                default: may = false; break;
                }
            }
            if (may) {
                inv.selItem = i;
                // Clicks are queued as the matching button presses instead of acting here. The
                // right click counts only when no item is being placed.
                if (MouseMgr::isClick) p->keyQueueAccept = true;
                else if (MouseMgr::isRightClick && inv.pickMode == PlayerInv::PICK_NONE) p->keyQueueYOption = true;
            }
        }
    }
    // The active loadout's frame.
    Rectangle frame{rect.X + static_cast<int>((14 + 240.0f * e.loadoutIdx - 4) * scale),
                    rect.Y + static_cast<int>((130 + 66 - 4) * scale), static_cast<int>(188 * scale),
                    static_cast<int>(68 * scale)};
    // The second loadout begins four columns along, hence 240 = 4 * 60. The frame covers three
    // boxes with a margin of 4 on each side: 180 + 8 = 188 wide and 60 + 8 = 68 high.
    InterfaceRender::DrawRect(frame, 0.3f * alpha, 1);
    // The selected item's title.
    std::string title;
    // Menu entries take consecutive picker texts, so item 27 uses 150. An empty box or the empty
    // hand leaves the title bar blank.
    if (inv.selItem >= 26) title = InvPicker::strs[149 + inv.selItem - 26];
    else if (const InvLoot* l = GetLootFromEquipItem(c, inv.selItem); l && l->GetDef() && !IsHack(l->GetDef()))
        title = l->GetDef()->Title(Locale::language) + (l->upgrade > 0 ? " +" + std::to_string(l->upgrade) : "");
    if (!title.empty())
        Text::DrawText(title, Vector2{bar.X + bar.Width / 2.0f, bar.Y + bar.Height / 2.0f}, Color{1, 1, 1, alpha},
                       0.5f * scale, Text::ALIGN_CENTER);
}
