/*
 * Builds the small menu for one inventory slot and carries out the chosen entry. Init comes first:
 * it makes the four entries and places the cursor that Select later switches on, while invIdx says
 * which slot is meant. Use and Equip pass the work to the character or the player's picker and
 * close the menu, Drop moves on to a confirm screen, and Cancel only closes.
 */
#include "menu/InvPickerOptions.h"

#include "content/DialogMgr.h"
#include "content/LocStrings.h"
#include "world/character/Character.h"
#include "input/MouseMgr.h"
#include "world/map/AldreneMgr.h"
#include "menu/DropYouSure.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "gfx/ScrollManager.h"
#include "content/Catalogs.h"

namespace {
std::string Loc(int id) { return Catalogs::dialog ? Catalogs::dialog->GetLocStr(id) : std::string(); }
}  // namespace

void InvPickerOptions::Init(bool equip, bool use, bool drop) {
    title = Loc(LocStrings::STR_OPTIONS);
    item.clear();
    item.emplace_back(USE, Loc(LocStrings::STR_USE), nullptr);
    item.emplace_back(EQUIP, Loc(LocStrings::STR_EQUIP), nullptr);
    item.emplace_back(DROP, Loc(LocStrings::STR_DROP), nullptr);
    item.emplace_back(CANCEL, Loc(LocStrings::STR_CANCEL), nullptr);
    // The switches are set by index, so the entries above must be added in the order of the
    // constants USE, EQUIP, DROP, CANCEL.
    item[USE].inactive = !use;
    item[EQUIP].inactive = !equip;
    item[DROP].inactive = !drop;
    for (auto& it : item) it.sel = 0;
    // The cursor opens on the first entry the item allows (Cancel always is),
    // so the first accept does what the highlight shows.
    selected = CANCEL;
    // With use off and equip on, the loop passes USE and stops at EQUIP; with all three off the
    // cursor stays on CANCEL.
    for (int i = USE; i < CANCEL; ++i)
        if (!item[size_t(i)].inactive) {
            selected = i;
            break;
        }
}

void InvPickerOptions::Select(Player* p) {
    if (!p) return;
    switch (selected) {
    case USE: {
        Character* c = p->GetCharacter();
        const LootDef* d = p->playerInv.GetLootFromIdx(invIdx);
        // A use starts only when the slot still resolves to an item and the picker lists usable
        // consumables. Otherwise the choice just closes the menu.
        if (c && d && p->playerInv.invPicker.category == InvPicker::CATEGORY_USABLE_CONSUMABLES) {
            c->equipment.usePickerConsumableInvIdx = invIdx;
            c->update.StartUseConsumableItem(d, c->state == Character::STATE_AIR, p, AldreneMgr::GetAldreneIn(*c));
        }
        mgr->DoSpecialTrans(DialogMenuMgr::SPECIAL_DONE);
        break;
    }
    case EQUIP:
        p->playerInv.invPicker.InitPickMode(p->GetCharacter());
        mgr->DoSpecialTrans(DialogMenuMgr::SPECIAL_DONE);
        // Code that reads this flag later in the frame no longer sees the press; Cancel clears it
        // for the same reason.
        p->keyBCancel = false;
        break;
    case DROP:
        // An empty or out-of-range slot leaves the menu open and does nothing. The item itself is
        // not removed here, only handed to the confirm screen.
        if (invIdx >= 0 && invIdx < PlayerInv::TOTAL_SLOTS && p->playerInv.inventory[invIdx]) {
            const InvLoot& loot = *p->playerInv.inventory[invIdx];
            if (const LootDef* d = loot.GetDef()) {
                mgr->Get<DropYouSure>(DialogMenuMgr::LEVEL_DROP_YOU_SURE)->Init(p, *d, loot, invIdx);
                mgr->DoLevelTrans(DialogMenuMgr::LEVEL_DROP_YOU_SURE);
            }
        }
        break;
    default: Cancel(p); break;
    }
}

void InvPickerOptions::Cancel(Player* p) {
    mgr->DoSpecialTrans(DialogMenuMgr::SPECIAL_DONE);
    if (p) p->keyBCancel = false;
}

void InvPickerOptions::SelectedDraw(float scale, float a, int xOffset, Player* p) {
    (void)xOffset;
    const Vector2 s = ScrollManager::screenSize;
    Rectangle box{static_cast<int>(s.X / 2 - 58 * scale), static_cast<int>(s.Y / 2 - 85 * scale),
                  static_cast<int>(116 * scale), static_cast<int>(170 * scale)};
    InterfaceRender::DrawRect(box, a, 0);
    for (size_t i = 0; i < item.size(); ++i) {
        std::string t = item[i].Shown();
        float g = item[i].inactive ? 0.35f : 0.6f + 0.4f * (static_cast<int>(i) == selected ? 1.0f : 0.0f);
        Text::DrawText(t, Vector2{box.X + box.Width / 2.0f, box.Y + (27 + 38.0f * i) * scale}, Color{g, g, g, a},
                       0.55f * scale, Text::ALIGN_CENTER);
    }
    // A click outside the box is queued as a cancel press, so it takes the same path as the key.
    if (p && MouseMgr::IsClick(PlayerMgr::OwnsMouse(p)) &&
        !box.Contains(static_cast<int>(MouseMgr::mLoc.X), static_cast<int>(MouseMgr::mLoc.Y)))
        p->keyQueueCancel = true;
}
