#include "shell/NewGameManager.h"

#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "world/combat/CharEquipment.h"
#include "content/ClassCatalog.h"
#include "content/LootCatalog.h"
#include "content/SuppliesCatalog.h"
#include "core/GameConsole.h"
#include "world/map/MapBlood.h"
#include "world/map/AldreneMgr.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "world/map/OrulStatueMgr.h"
#include "world/map/SmashMgr.h"
#include "gfx/ScrollManager.h"
#include "menu/CharSaveList.h"
#include "menu/CreateCharacter.h"
#include "menu/MenuMgr.h"
#include "world/particles/ParticleManager.h"
#include "world/player/InvLoot.h"
#include "world/player/PlayClock.h"
#include "world/player/Player.h"
#include "world/player/PlayerChallenges.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "world/online/GameServicesMgr.h"
#include "world/online/GlobalFlagsMgr.h"
#include "content/Catalogs.h"
#include "content/KindNames.h"

using GSM = GameStateManager;

namespace {

// The category of an item key as the catalog files it, -1 when unknown.
int CategoryOf(const std::string& key) {
    if (key.empty() || Catalogs::lootCatalog == nullptr) return -1;
    int count = 1, cat = -1, idx = -1;
    std::string_view name = LootCatalog::ParseKey(key, count);
    return Catalogs::lootCatalog->FindLoot(name, cat, idx) ? cat : -1;
}

// Fills an equipment slot from a key. Players' slots take the item into the
// inventory too; the preview character (no player) only wears it.
void Put(CharEquipment::EquippedLoot& slot, int category, const std::string& key, Character* c) {
    if (key.empty()) {
        slot.Clear();
        return;
    }
    if (c != nullptr && c->playerIdx >= 0) slot.SetAndAddToInventory(category, key, c, false);
    else slot.SetForNPC(category, key);
}

Character* AddHero(Player* p, Vector2 at) {
    const int idx = CharMgr::AddCharacter(KindNames::HERO, at, Character::FACE_RIGHT, p->ID, Character::TEAM_GOOD_GUYS);
    if (idx < 0) {
        GameConsole::WriteLine("No room for the hero in the character pool.");
        return nullptr;
    }
    Character* c = CharMgr::Get(idx);
    c->SetPlayerIdx(p->ID);
    p->charIdx = idx;
    return c;
}

void StartPlay(Player* p, Character* c) {
    c->hp = c->stats.GetMaxHP();
    c->mp = c->stats.GetMaxMP();
    c->state = Character::STATE_GROUND;
    c->dyingFrame = 0;
    c->anim.SetAnimation("prayout", true, true);
    p->latestBossStr.clear();
    // A fresh camera on the hero, as the first game after the title has it:
    // nothing of the last game's look-ahead, zoom, arena or weather carries
    // over, and the shared view stands on him from the first frame. The
    // weather and the world's emitters in view roll the world's dice, so a
    // camera left by the last game would shift this one's.
    p->camMgr = CamMgr{};
    p->camMgr.player = p;
    p->camMgr.scroll = c->loc;
    if (p->ID == GSM::mainPlayerIdx) {
        ScrollManager::scroll = c->loc;
        ScrollManager::zoom = p->camMgr.zoom;
        ScrollManager::UpdateCannedValues();
    }
    p->zoneEnter = -1;
    p->respawnFrame = 0;
    p->endGameFrame = p->namelessEndFrame = 0;
    GSM::gameState = GSM::GAME_STATE_PLAYING;
    GSM::playthroughCount = p->playthroughNumber;
    GSM::pvpMode = false;
    // What the game before left running ends here: a death under way (its
    // screen, its words, the rescue's clock), a boss's fall (its banner and
    // the flash that slows the world's clock). The tutorial bottles' clock
    // starts over, so they lie on the shore from the first frame, as in the
    // first game after the program starts.
    GSM::uberDeadFrame = GSM::vanquishedFrame = GSM::flashingEndFrame = 0;
    GSM::tutorialFrameTime = 0;
    GSM::obliteratedStr.clear();
    GSM::newGameFrame = 1;
    MapMgr::ProcessEntities();
    GameServicesMgr::Start();
}

}  // namespace

Vector2 NewGameManager::GroundBelow(Vector2 at) {
    if (MapMgr::map == nullptr) return at;
    const float ground = CharCols::GetGround(at);
    // No ground below (the grid's bottom is returned): stay where asked.
    return ground < float(MapMgr::map->yUnits * Map::CELL_H) ? Vector2{at.X, ground} : at;
}

void NewGameManager::ResetWorld() {
    ParticleManager::Reset();
    CharMgr::Reset();
    // The players' characters went with the pool. A slot still recorded for
    // the main player would be kept free for him, so the new hero (and every
    // character after him) would take other slots than in the game before.
    for (Player& q : PlayerMgr::player) q.charIdx = -1;
    SmashMgr::Clear();
    MapMgr::reserveEntities.Clear();
    GSM::pvpMode = false;
    if (!MapMgr::LoadWorld()) GameConsole::WriteLine("The world could not be read again; play goes on in the world as it was.");
    MapMgr::pickupMgr.Clear();
    MapBlood::Reset();
    // The lightning's clock starts over with the world, as in a game begun
    // when the program starts: its rolls come from the world's dice, so what
    // the last game left of it would shift this one's.
    MapMgr::lightningFrame = 0;
    MapMgr::thunderFrame = false;
}

void NewGameManager::EquipClass(CharEquipment& e, Character* c, const PortableClass& cls, int supplies, bool naked,
                                int challengeLoadout) {
    constexpr int ARMOR = LootCatalog::CATEGORY_ARMOR, WEAPON = LootCatalog::CATEGORY_WEAPON;
    Put(e.helm, ARMOR, naked ? "" : cls.helm, c);
    Put(e.armor, ARMOR, naked ? "" : cls.armor, c);
    Put(e.gloves, ARMOR, naked ? "" : cls.gloves, c);
    Put(e.boots, ARMOR, naked ? "" : cls.boots, c);

    for (int set = 0; set < CharEquipment::LOADOUT_TOTAL; set++) {
        for (int slot = 0; slot < CharEquipment::LOADOUT_ITEMS; slot++) {
            CharEquipment::EquippedLoot& l = e.loadout[set][slot];
            if (challengeLoadout == 1 || challengeLoadout == 2) {
                Put(l, WEAPON, slot == 0 ? (challengeLoadout == 1 ? "mace_pot" : "spear_oar") : "", c);
                continue;
            }
            const std::string& key = cls.loadout[set][slot];
            Put(l, CategoryOf(key), key, c);
            // A weapon in the off hand is marked by its index raised by 128.
            if (slot == 1 && l.category == WEAPON && l.catalogIdx >= 0)
                l.catalogIdx += CharEquipment::LOADOUT_OFFHAND_WEAP_IDX;
        }
    }

    int nextConsumable = 0, nextRing = 0;
    for (int i = 0; i < CharEquipment::CONSUMABLE_TOTAL; i++) {
        Put(e.consumable[i], LootCatalog::CATEGORY_CONSUMABLE, cls.consumable[i], c);
        if (!cls.consumable[i].empty()) nextConsumable = i + 1;
    }
    for (int i = 0; i < CharEquipment::RING_TOTAL; i++) {
        Put(e.ring[i], LootCatalog::CATEGORY_RING, cls.ring[i], c);
        if (!cls.ring[i].empty()) nextRing = i + 1;
    }
    if (supplies >= 0 && supplies < SuppliesCatalog::TOTAL_SUPPLIES) {
        for (const std::string& key : SuppliesCatalog::supplies[supplies].loot) {
            if (nextConsumable >= CharEquipment::CONSUMABLE_TOTAL) break;
            CharEquipment::EquippedLoot& slot = e.consumable[nextConsumable];
            Put(slot, CategoryOf(key), key, c);
            if (slot.category == LootCatalog::CATEGORY_CONSUMABLE) {
                nextConsumable++;
            } else if (slot.category == LootCatalog::CATEGORY_RING && nextRing < CharEquipment::RING_TOTAL) {
                e.ring[nextRing++] = slot;
                slot.Clear();
            } else {
                slot.Clear();   // kept in the inventory only
            }
        }
    }
    for (int i = 0; i < CharEquipment::INCANTATION_TOTAL; i++)
        Put(e.incantation[i], LootCatalog::CATEGORY_MAGIC, cls.incantation[i], c);
}

void NewGameManager::NewGame(Player* p) {
    if (p == nullptr) return;
    Choices ch;
    if (auto* cc = p->menuMgr.Get<CreateCharacter>(MenuMgr::LEVEL_CREATE_CHARACTER)) ch = cc->GetChoices();
    NewGame(p, ch);
}

void NewGameManager::NewGame(Player* p, const Choices& ch) {
    if (p == nullptr) return;
    // The challenges chosen at creation live on the player; keep them over the reset.
    int chosen[PlayerChallenges::TOTAL_CATEGORIES];
    for (int i = 0; i < PlayerChallenges::TOTAL_CATEGORIES; i++) chosen[i] = p->challenge.Active(i);
    p->Reset();
    for (int i = 0; i < PlayerChallenges::TOTAL_CATEGORIES; i++) p->challenge.category[i]->activeChallenge = chosen[i];
    p->sessionStartTicks = PlayClock::Now();
    p->stats.Reset();
    p->playerInv.Reset();
    p->respawnFrame = p->endGameFrame = p->namelessEndFrame = 0;

    ResetWorld();
    Character* c = AddHero(p, NEW_GAME_LOC);
    if (c == nullptr) return;
    c->loc = GroundBelow(NEW_GAME_LOC);

    const int cls = ch.startingClass >= 0 && ch.startingClass < ClassCatalog::TOTAL_STARTING_CLASSES ? ch.startingClass : 0;
    const PortableClass& kit = ClassCatalog::startingClass[cls];
    const bool naked = p->challenge.Active(PlayerChallenges::CATEGORY_ARMOR) == 0;
    const int loadoutChallenge = p->challenge.Active(PlayerChallenges::CATEGORY_LOADOUT);
    for (int i = 0; i < 2; i++) p->stats.classUnlocks[i] = kit.startingSkill[i];
    p->challenge.WriteFlags();
    EquipClass(c->equipment, c, kit, ch.startingSupplies, naked, loadoutChallenge);
    InvLoot torch;
    torch.InitFromName("torch");
    p->playerInv.Add(torch, false, 1);
    c->equipment.SetTwoHandeds();

    p->stats.level = kit.startingLevel;
    p->skinIdx = c->equipment.skinIdx = ch.startingSkin;
    p->skinClass = c->equipment.skinClass = ch.startingSkinClass;
    p->hair = c->equipment.hair = ch.startingHair;
    p->hairColor = c->equipment.hairColor = ch.startingHairColor;
    p->beard = c->equipment.beard = ch.startingBeard;
    p->beardColor = c->equipment.beardColor = ch.startingBeardColor;
    p->eyeColor = c->equipment.eyeColor = ch.startingEyes;
    p->name = ch.name;
    p->nameStr = ch.name;
    p->needsOrulStatue = false;
    p->createOrulStatueFrame = -1;
    p->statue = Player::Statue{};
    p->stats.UpdateStats();

    c->stamina = 0;
    p->respawnLoc = GroundBelow(NEW_GAME_RESPAWN);
    p->aldreneRespawnLoc = p->respawnLoc;
    p->ResetAldreneBonuses();
    StartPlay(p, c);
    c->stamina = 0;
    AldreneMgr::InitToPlayer(p);
    GlobalFlagsMgr::SetBossFlagsFromPlayer(p);
    p->WriteCharSave(c);
    GSM::SetWordsMode(GSM::WORDS_INTRO_1);
    p->playerInv.RefreshEquipped();
}

bool NewGameManager::LoadGame(Player* p, int slot) {
    if (p == nullptr || CharSaveList::instance == nullptr) return false;
    const CharSaveList& list = *CharSaveList::instance;
    if (slot < 0 || slot >= CharSaveList::TOTAL_SLOTS || !list.charSaveChar[slot].exists) {
        GameConsole::WriteLine("Slot " + std::to_string(slot) + " holds no character to load.");
        return false;
    }
    p->sessionStartTicks = PlayClock::Now();
    p->playerInv.Reset();
    p->endGameFrame = p->namelessEndFrame = 0;
    ResetWorld();
    Character* c = AddHero(p, LOAD_LOC);
    if (c == nullptr) return false;
    list.Load(slot, *p, c->equipment);
    KeepSavedPositionsInWorld(p);
    p->dataIdx = slot;
    c->SetPlayerIdx(p->ID);
    p->stats.UpdateStats();
    c->loc = p->respawnLoc;
    StartPlay(p, c);
    c->stamina = c->stats.GetMaxSP();
    p->challenge.ReadFlags();
    MapMgr::ApplyPlayerProgress(*p);
    // A statue the save carries stands again.
    if (p->needsOrulStatue) OrulStatueMgr::needsOrulStatue = true;
    AldreneMgr::InitFromPlayer(p);
    MapMgr::CheckSafeAldrene(*c, p);
    GlobalFlagsMgr::SetBossFlagsFromPlayer(p);
    p->playerInv.RefreshEquipped();
    p->RepairCoopChar();
    return true;
}

bool NewGameManager::AddCoopCharacter(Player* p, const CharSaveChar& slot) {
    if (p == nullptr || !slot.exists || !slot.p) return false;
    p->playerInv.Reset();
    Character* c = AddHero(p, LOAD_LOC);
    if (c == nullptr) return false;
    p->FromSave(*slot.p, &c->equipment);
    KeepSavedPositionsInWorld(p);
    c->SetPlayerIdx(p->ID);
    p->stats.UpdateStats();
    c->hp = c->stats.GetMaxHP();
    c->mp = c->stats.GetMaxMP();
    c->stamina = c->stats.GetMaxSP();
    if (Character* mc = GSM::GetMainCharacter()) c->loc = mc->loc;
    c->state = Character::STATE_GROUND;
    c->dyingFrame = 0;
    c->anim.SetAnimation("prayout", true, true);
    p->latestBossStr.clear();
    if (Player* main = GSM::GetMainPlayer()) {
        p->camMgr.scroll = main->camMgr.scroll;
        p->camMgr.zoom = main->camMgr.zoom;
    }
    p->zoneEnter = -1;
    p->respawnFrame = p->endGameFrame = p->namelessEndFrame = 0;
    p->playerInv.RefreshEquipped();
    p->challenge.ReadFlags();
    bool hasBell = false;
    for (const auto& l : p->playerInv.inventory)
        if (l && l->name == "coop_bell") hasBell = true;
    if (!hasBell) p->AddInvItem("coop_bell");   // with its pickup notice
    return true;
}

void NewGameManager::KeepSavedPositionsInWorld(Player* p) {
    const Map* map = MapMgr::map;
    if (p == nullptr || map == nullptr) return;
    std::string moved;
    Vector2 respawn{};
    bool haveRespawn = false;
    auto keep = [&](Vector2& v, const char* what) {
        if (map->InPixelBounds(v, SAVED_POSITION_MARGIN)) return;
        if (!haveRespawn) respawn = GroundBelow(NEW_GAME_RESPAWN), haveRespawn = true;
        v = respawn;
        moved += moved.empty() ? what : std::string(", ") + what;
    };
    keep(p->respawnLoc, "respawnLoc");
    keep(p->aldreneRespawnLoc, "aldreneRespawnLoc");
    if (p->orulOwnerVec.X != 0 || p->orulOwnerVec.Y != 0) keep(p->orulOwnerVec, "orulOwnerVec");
    if (p->needsOrulStatue || p->statue.exists) keep(p->orulStatueVec, "orulStatueVec");
    if (!moved.empty())
        GameConsole::WriteLine("Saved positions outside the world moved to the new-game respawn point: " + moved);
}
