/*
 * Asks whether to drop an inventory item and, on yes, turns it into a pickup near the hero. Init
 * copies the item's data and remembers its slot; the base screen then handles left, right, accept
 * and cancel, while this one changes the count and draws the box. The slot is read again when the
 * count is raised and when the item is dropped, so the copies serve for display and the inventory
 * stays the authority.
 */
#include "menu/DropYouSure.h"

#include <algorithm>

#include "audio/Sound.h"
#include "world/character/Character.h"
#include "content/DialogMgr.h"
#include "content/LocStrings.h"
#include "world/map/MapMgr.h"
#include "world/map/Pickup.h"
#include "gfx/ScrollManager.h"
#include "menu/BuyYouSure.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "world/player/PlayerDraw.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "content/Catalogs.h"
#include "core/Settings.h"

namespace {
std::string Loc(int id) { return Catalogs::dialog ? Catalogs::dialog->GetLocStr(id) : std::string(); }
}  // namespace

// Must run before the screen is used, since dropInvIdx starts at -1 and Drop refuses that. The
// entries are added in the order of YES and NO because selected is compared with those constants.
void DropYouSure::Init(Player* p, const LootDef& def, const InvLoot& loot, int slot) {
    lootDef = def;
    lootDef.titleStr = def.Title(Locale::language);
    invLoot = loot;
    dropInvIdx = slot;
    count = 1;
    title = Loc(LocStrings::STR_PURCHASE);
    lines = Loc(LocStrings::STR_DROP_ITEM);
    item.clear();
    item.emplace_back(YES, Loc(LocStrings::STR_YES), p);
    item.emplace_back(NO, Loc(LocStrings::STR_NO), p);
    for (auto& it : item) it.locked = false;
    selected = YES;
}

bool DropYouSure::Drop(Player* p) {
    if (!p || dropInvIdx < 0 || dropInvIdx >= PlayerInv::TOTAL_SLOTS) return false;
    auto& slot = p->playerInv.inventory[dropInvIdx];
    Character* c = p->GetCharacter();
    if (!slot || !c) return false;
    // The slot may hold fewer than when the count was chosen. The inner max keeps the upper bound
    // from falling below 1, which std::clamp needs.
    count = std::clamp(count, 1, std::max(1, slot->count));
    // A count of 3 makes the key "name/3"; a single item uses the bare name.
    std::string key = slot->name + (count > 1 ? "/" + std::to_string(count) : "");
    int id = MapMgr::pickupMgr.Drop({key}, c->loc + Vector2{0, -50}, "");
    // Nothing has been taken from the inventory yet, so a failed drop costs the player nothing.
    if (id < 0) return false;
    Pickup& pk = MapMgr::pickupMgr.pickup[id];
    // The key carries only name and count, so the upgrade is copied separately, and before
    // TakeFromSlot changes the slot.
    for (InvLoot& l : pk.loot) l.upgrade = slot->upgrade;
    pk.droppedByCharacter = true;
    p->playerInv.TakeFromSlot(dropInvIdx, count);
    return true;
}

void DropYouSure::Select(Player* p) {
    if (selected != YES) {
        Cancel(p);
        return;
    }
    // When Drop fails the question stays open, with the item still in its slot.
    if (Drop(p)) {
        mgr->DoSpecialTrans(DialogMenuMgr::SPECIAL_DONE);
        if (p) p->keyBCancel = false;
    }
}

void DropYouSure::Cancel(Player* p) {
    (void)p;
    mgr->DoLevelTrans(DialogMenuMgr::LEVEL_INV_PICKER_OPTIONS);
}

// Stops at 1, with the cancel sound marking the limit. The 0 passed on stands for the lower arrow,
// as 1 does in Raise.
void DropYouSure::Lower(Player* p) {
    if (count > 1) {
        count--;
        Sound::PlaySelect();
    } else {
        Sound::PlayCancel();
    }
    if (p) PlayerDraw::Get(p->ID).ClickQuantity(0);
}

void DropYouSure::Raise(Player* p) {
    // Checks the player, the index range and the filled slot in that order before taking the
    // pointer. With 5 in the slot the count climbs to 5 and no further.
    const InvLoot* slot = p && dropInvIdx >= 0 && dropInvIdx < PlayerInv::TOTAL_SLOTS && p->playerInv.inventory[dropInvIdx]
                              ? &*p->playerInv.inventory[dropInvIdx]
                              : nullptr;
    if (slot && slot->count > count) {
        count++;
        Sound::PlaySelect();
    } else {
        Sound::PlayCancel();
    }
    if (p) PlayerDraw::Get(p->ID).ClickQuantity(1);
}

void DropYouSure::SelectedUpdate(Player* p) {
    // The base calls this during fades too, hence the transMode test. Left and right already move
    // between yes and no, so the count has keys of its own.
    if (!p || mgr->transMode != DialogMenuMgr::TRANS_NONE || !BuyYouSure::Stackable(lootDef)) return;
    if (p->keyYToggle) Lower(p);
    else if (p->keyXInfo) Raise(p);
}

void DropYouSure::SelectedDraw(float scale, float a, int xOffset, Player* p) {
    (void)xOffset;
    const Vector2 s = ScrollManager::screenSize;
    // At scale 1 on a 1280 by 720 screen the box starts at 400, 225. CoopAdjustRect then moves X
    // alone on a shared screen, so xOffset is not needed.
    Rectangle box = CoopAdjustRect(Rectangle{static_cast<int>(s.X / 2 - 240 * scale), static_cast<int>(s.Y / 2 - 135 * scale),
                                             static_cast<int>(480 * scale), static_cast<int>(270 * scale)},
                                   p, 0);
    InterfaceRender::DrawRect(box, a, 0);
    const float cx = box.X + box.Width / 2.0f, cy = box.Y + box.Height / 2.0f;
    std::string l = lines;
    Text::DrawText(l, Vector2{cx, box.Y + 40 * scale}, Color{0.9f, 0.9f, 0.9f, a}, 0.55f * scale, Text::ALIGN_CENTER);
    const LootDef* shown = invLoot.GetDef() ? invLoot.GetDef() : &lootDef;
    InterfaceRender::DrawItem(Vector2{cx - 120 * scale, box.Y + 92 * scale}, shown, a, 0.5f * scale,
                              PlayerMgr::CanEquip(p, shown), false, 1);
    std::string name = lootDef.titleStr;
    Text::DrawText(name, Vector2{cx - 80 * scale, box.Y + 92 * scale}, Color{1, 1, 1, a}, 0.5f * scale, Text::ALIGN_LEFT);
    const bool front = p && mgr->curLev == DialogMenuMgr::LEVEL_DROP_YOU_SURE && mgr->transMode == DialogMenuMgr::TRANS_NONE;
    // The same quantity box as the buying confirm, here in the middle: no price beside it.
    if (BuyYouSure::Stackable(lootDef)) {
        // Returns which arrow was clicked, so drawing can change the count; the new number appears
        // in the next frame.
        const int arrow = BuyYouSure::DrawQuantity(p, Vector2{cx, cy + 30 * scale}, count, a, scale, front);
        if (arrow == 0) Lower(p);
        else if (arrow == 1) Raise(p);
    }
    for (size_t i = 0; i < item.size(); ++i) {
        std::string t = item[i].Shown();
        float g = static_cast<int>(i) == selected ? 1.0f : 0.5f;
        Text::DrawText(t, Vector2{cx + (i == 0 ? -80.0f : 80.0f) * scale, box.Y + 222 * scale}, Color{g, g, g, a},
                       0.6f * scale, Text::ALIGN_CENTER);
    }
    // The 222 matches the height at which the two answers are drawn above, so the mouse areas
    // follow the text.
    if (front) BuyYouSure::YesNoMouse(*this, p, box, 222, scale);
}
