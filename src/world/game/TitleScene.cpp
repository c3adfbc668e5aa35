/*
 * Turns a player's character into the hero shown behind the title. It makes the body, drops it to
 * the ground, dresses it, writes the looks into the player record, and then recomputes stats and
 * fills the bars. That order matters: the gear has to be on before the stats are worked out, and
 * the respawn point is taken from the grounded position.
 */
#include "world/game/TitleScene.h"

#include "content/Catalogs.h"
#include "content/LootCatalog.h"
#include "content/MonsterCatalog.h"
#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "world/combat/CharEquipment.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "world/player/Player.h"
#include "content/KindNames.h"

Character* TitleScene::SetUpHero(Player* p) {
    const MonsterCatalog* kinds = Catalogs::monsterCatalog;
    // The kind is looked up first, so an unknown one leaves the player's present character
    // untouched.
    if (p == nullptr || kinds == nullptr || kinds->GetIdxFromString(KindNames::HERO) < 0) return nullptr;
    // A hero already bound to p is made anew in its own slot, so nothing of
    // the game just played (its gear, its pose, a hold on it) stays on it.
    Character* c = CharMgr::Get(p->charIdx);
    if (c != nullptr && c->exists && c->playerIdx == p->ID) {
        c->Init(KindNames::HERO, HERO_LOC, Character::FACE_RIGHT, p->ID, Character::TEAM_GOOD_GUYS);
    } else {
        // Covers a player with no character, or whose slot is gone or now belongs to someone else.
        c = CharMgr::Get(CharMgr::AddCharacter(KindNames::HERO, HERO_LOC, Character::FACE_RIGHT, p->ID,
                                               Character::TEAM_GOOD_GUYS));
    }
    if (c == nullptr || !c->exists) return nullptr;
    if (MapMgr::map) {
        // A ground at or below the map's bottom edge means nothing lies under the hero, who then
        // stays at HERO_LOC.
        const float ground = CharCols::GetGround(c->loc);
        if (ground < float(MapMgr::map->yUnits * Map::CELL_H)) c->loc.Y = ground;
    }
    c->traj = {};
    c->state = Character::STATE_GROUND;
    c->update.lastGroundedLoc = c->loc;
    c->SetPlayerIdx(p->ID);
    c->anim.SetAnimation("idle", true, true);

    CharEquipment& e = c->equipment;
    auto wear = [&](CharEquipment::EquippedLoot& slot, int category, const char* name) {
        // The slot files the item in the inventory as well as wearing it.
        slot.SetAndAddToInventory(category, name, c, false);
    };
    wear(e.boots, LootCatalog::CATEGORY_ARMOR, "cleric_boots");
    wear(e.armor, LootCatalog::CATEGORY_ARMOR, "knight_armor");
    wear(e.gloves, LootCatalog::CATEGORY_ARMOR, "shroud_gloves");
    wear(e.loadout[0][CharEquipment::LOADOUT_WEAPON], LootCatalog::CATEGORY_WEAPON, "sword");
    wear(e.loadout[1][CharEquipment::LOADOUT_WEAPON], LootCatalog::CATEGORY_WEAPON, "halberd");
    wear(e.loadout[0][CharEquipment::LOADOUT_SHIELD], LootCatalog::CATEGORY_SHIELD, "shield_tower");
    wear(e.consumable[0], LootCatalog::CATEGORY_CONSUMABLE, "orul1");
    wear(e.consumable[1], LootCatalog::CATEGORY_CONSUMABLE, "orul2");
    wear(e.consumable[2], LootCatalog::CATEGORY_CONSUMABLE, "icon_three");
    e.SetTwoHandeds();

    // The looks live in the player record; drawing copies them to the body.
    p->hair = 3;
    p->hairColor = 0;
    p->skinIdx = 2;
    p->skinClass = 1;
    p->eyeColor = 2;
    p->beard = p->beardColor = 0;
    p->respawnLoc = c->loc;
    p->stats.UpdateStats();
    // The bars are filled from maxima taken after UpdateStats, so they match the kit.
    c->hp = c->stats.GetMaxHP();
    c->mp = c->stats.GetMaxMP();
    c->stamina = c->stats.GetMaxSP();
    return c;
}
