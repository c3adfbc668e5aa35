#pragma once
#include "world/combat/CharEquipment.h"
#include "platform/Types.h"

class Character;
class InvLoot;
class Player;

// The equipment page of the inventory screen: the character's 29 equipment
// and menu items on a grid, and the mapping between items and grid points.
class PlayerInvEquip {
public:
    static constexpr int ITEM_HELM = 0, ITEM_ARMOR = 1, ITEM_GLOVES = 2, ITEM_BOOTS = 3, ITEM_LOADOUT_1_1 = 4,
                         ITEM_LOADOUT_1_2 = 5, ITEM_LOADOUT_1_3 = 6, ITEM_LOADOUT_2_1 = 7, ITEM_LOADOUT_2_2 = 8,
                         ITEM_LOADOUT_2_3 = 9, ITEM_CONSUMABLE_1 = 10, ITEM_RING_1 = 16, ITEM_INCANTATION_1 = 20,
                         ITEM_MENU_INVENTORY = 26, ITEM_MENU_BESTIARY = 27, ITEM_MENU_SETTINGS = 28,
                         TOTAL_ITEMS = 29;

    explicit PlayerInvEquip(Player* owner = nullptr) : p(owner) {}
    Player* p = nullptr;

    // The grid point (column, row) of an item.
    static Point GetEquipPoint(int item);
    // The item nearest a point (column and row distances summed; the first in
    // id order on a tie).
    static int FindEquipNearestToPoint(Vector2 v);
    // The item nearest a point among those whose row lies above (dir -1) or
    // below (dir 1) `row`; -1 when there is none.
    static int FindEquipNearestInRows(Vector2 v, int row, int dir);
    // The item a direction press moves to from `item`: the nearest to the
    // grid point moved by 1.25 that way (clamped to the grid); when that is
    // the item itself although a row lies that way up or down (the top row's
    // ring columns stand far from the menu items), the nearest item of the
    // rows that way.
    static int Step(int item, bool left, bool right, bool up, bool down);
    // That moved point.
    static Vector2 MovedPoint(int item, bool left, bool right, bool up, bool down);
    // The equipment slot behind an item, null for the menu items.
    static CharEquipment::EquippedLoot* GetSlot(Character* c, int item);
    // The instance in an item's slot, or null when empty, out of catalog range or without a slot index.
    const InvLoot* GetLootFromEquipItem(Character* c, int item) const;

    void DrawEquipCategory(Character* c, Rectangle rect, float alpha, float scale);
};
