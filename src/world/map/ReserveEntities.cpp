/*
 * Moves characters and smashables between the live pools and compact reserve records, depending on
 * how near they are to a camera. Update turns each view's scroll position into a chunk and, when
 * one changes, runs StreamOut and then StreamIn. The AddMap methods file distant map entities
 * straight into the reserve, so they need not be live first. An entity with a script is tracked
 * there by either charIdx or reserveCharIdx, and each move has to update both. A record is free
 * when its exists flag is false.
 */
#include "world/map/ReserveEntities.h"

#include <cmath>

#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "content/MonsterCatalog.h"
#include "content/MonsterDef.h"
#include "core/GameConsole.h"
#include "world/map/AldreneMgr.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "world/map/NPCMgr.h"
#include "world/map/SmashMgr.h"
#include "world/online/CharSequenceMgr.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "content/Catalogs.h"

namespace {
// The cast cuts toward zero, so a position slightly below 0 still counts as chunk 0.
int ChunkX(float x) { return int(x / ReserveEntities::CHUNK_W); }
int ChunkY(float y) { return int(y / ReserveEntities::CHUNK_H); }

const MonsterDef* KindOf(int idx) {
    return Catalogs::monsterCatalog ? Catalogs::monsterCatalog->Get(idx) : nullptr;
}
}   // namespace

bool ReserveEntities::CoopView() { return GameStateManager::coopPlayerIdx >= 0 && PlayerMgr::GetCoopPlayer(); }

// Near means the view's own chunk or one of the eight around it, so a chunk must be at least two
// away before its entities are put in reserve.
bool ReserveEntities::Near(Vector2 loc, int v) const {
    return std::abs(ChunkX(loc.X) - pSX[v]) <= 1 && std::abs(ChunkY(loc.Y) - pSY[v]) <= 1;
}

// One test both ways: what is near the main view, or near the co-op view
// while a co-op player exists, stays and comes back.
bool ReserveEntities::NearAnyView(Vector2 loc) const { return Near(loc, 0) || (CoopView() && Near(loc, 1)); }

// The remembered chunks go back to 0 too, so the next Update streams once a view is found in any
// other chunk.
void ReserveEntities::Clear() {
    for (ReserveChar& r : reserveChar)
        r = ReserveChar{};
    for (ReserveSmashable& r : reserveSmashable)
        r = ReserveSmashable{};
    for (int v = 0; v < 4; v++)
        pSX[v] = pSY[v] = 0;
}

void ReserveEntities::Update() {
    bool changed = false;
    auto take = [&](int v, const Player* p) {
        if (!p)
            return;
        const int x = ChunkX(p->camMgr.scroll.X), y = ChunkY(p->camMgr.scroll.Y);
        // The old value of changed is kept in the test, so an unmoved co-op view cannot cancel a
        // change found for the main one.
        changed = changed || x != pSX[v] || y != pSY[v];
        pSX[v] = x;
        pSY[v] = y;
    };
    take(0, GameStateManager::GetMainPlayer());
    if (CoopView())
        take(1, PlayerMgr::GetCoopPlayer());
    if (!changed)
        return;
    // Going out comes first because it frees live slots that StreamIn may need for the characters
    // it brings back.
    StreamOut();
    StreamIn();
}

// False means only that the table is full, and the character then stays live. True means it has
// left the live pool, though not always with a record behind it.
bool ReserveEntities::MakeRecord(Character& c) {
    ReserveChar* r = nullptr;
    for (ReserveChar& e : reserveChar)
        if (!e.exists) {
            r = &e;
            break;
        }
    if (!r) {
        GameConsole::WriteLine("Out of reserve characters.");
        return false;
    }
    int stall = -1;
    // An Aldrene resident must find its own stall first, since the record has to name the place it
    // will return to.
    if (Aldrene* a = AldreneMgr::Get(c.aldreneIdx)) {
        for (int k = 0; k < Aldrene::TOTAL_CHARS; k++)
            if (a->aldreneChar[size_t(k)].charIdx == c.ID)
                stall = k;
        if (stall < 0) {
            // Its Aldrene no longer lists it.
            c.exists = false;
            return true;
        }
        // The stall holds this marker in place of a live index while its resident is in reserve;
        // StreamIn writes the new character's ID back.
        a->aldreneChar[size_t(stall)].charIdx = ALDRENE_RESERVE_IDX;
    }
    *r = ReserveChar{};
    r->exists = true;
    r->loc = c.loc;
    r->monsterIdx = c.monsterIdx;
    r->hp = c.hp;
    r->face = c.face;
    r->mapIdx = c.mapIdx;
    r->flag = c.flag;
    r->boss = c.boss;
    r->aldreneIdx = c.aldreneIdx;
    r->aldreneCharIdx = stall;
    r->deadin = c.spawnin;
    r->npcStyle = c.npcStyle;
    r->npcIdx = c.npcIdx;
    r->npcFightMode = c.npcFightMode;
    r->drops = c.drops;
    r->anim = c.anim.animName;
    r->state = c.state;
    r->origVec = c.origVec;
    c.exists = false;
    // The record's position in the table is what the script stores, so records must not be moved
    // while in use.
    const int idx = int(r - reserveChar.data());
    if (c.mapIdx >= 0 && c.mapIdx < int(MapMgr::entityScript.size())) {
        MapMgr::entityScript[size_t(c.mapIdx)].reserveCharIdx = idx;
        MapMgr::entityScript[size_t(c.mapIdx)].charIdx = -1;
    }
    PlayerMgr::CheckReserveOrulChar(r->origVec);
    return true;
}

void ReserveEntities::StreamOut() {
    const Player* main = GameStateManager::GetMainPlayer();
    const Character* hero = CharMgr::GetPlayerCharacter(main);
    int heroArena = -1;
    if (hero && hero->exists && MapMgr::map)
        heroArena = MapMgr::map->triggerMgr.GetArenaIdx(*hero);
    for (int i = 0; i < CharMgr::MAX_CHARS; i++) {
        Character& c = CharMgr::character[size_t(i)];
        if (!c.exists || c.playerIdx >= 0)
            continue;
        // A boss bound to the active arena in which the main player's character stands stays live,
        // however far it is from the views.
        if (c.boss && heroArena >= 0 && MapMgr::map) {
            const Arena& a = MapMgr::map->triggerMgr.arena[size_t(heroArena)];
            bool bound = false;
            for (int b = 0; b < a.bossCount; b++)
                bound = bound || a.bossCharIdx[size_t(b)] == c.ID;
            if (a.active && bound)
                continue;
        }
        if (NearAnyView(c.loc))
            continue;
        // These are removed for good, with no record to come back from.
        if (c.bossParentIdx > -1 || c.removeIfReserve) {
            c.exists = false;
            continue;
        }
        // A character holding another stays live for now; the next chunk change tests it again.
        if (c.grabbing > -1)
            continue;
        MakeRecord(c);
    }
    for (Smashable& s : SmashMgr::smashable) {
        if (!s.exists || NearAnyView(s.loc))
            continue;
        // Smashables placed by a sequence are not reserved: the sequence's marker is dropped and
        // the object removed.
        if (s.seqIdx >= 0) {
            CharSequenceMgr::DropMarker(s.seqIdx, s.ID);
            s.exists = false;
            continue;
        }
        // AddMapSmashable tests the distance again, but that has just been settled here, so false
        // can only mean a full table. The smashable then stays live.
        if (!AddMapSmashable(s.loc, s.defIdx)) {
            GameConsole::WriteLine("Out of reserve smashables.");
            continue;
        }
        s.exists = false;
    }
}

void ReserveEntities::StreamIn() {
    for (ReserveSmashable& r : reserveSmashable) {
        if (!r.exists || !NearAnyView(r.loc))
            continue;
        // A failed add leaves the record in place for a later chunk change.
        if (SmashMgr::AddSmashable(r.loc, r.defIdx) >= 0)
            r.exists = false;
    }
    Player* main = GameStateManager::GetMainPlayer();
    for (size_t k = 0; k < reserveChar.size(); k++) {
        ReserveChar& r = reserveChar[k];
        if (!r.exists || !NearAnyView(r.loc))
            continue;
        const MonsterDef* def = KindOf(r.monsterIdx);
        // A kind the catalog does not know can never be rebuilt, so its record is released instead
        // of being tried again each time.
        if (!def) {
            r.exists = false;
            continue;
        }
        const int idx = CharMgr::AddCharacter(def->name, r.loc, r.face, -1, Character::TEAM_BAD_GUYS);
        Character* c = CharMgr::Get(idx);
        if (!c || !c->exists)
            continue;   // the pool is full: try again at the next chunk change
        c->mapIdx = r.mapIdx;
        c->state = r.state;
        // Idle is only the starting point: the NPC idle below and then the recorded animation,
        // when there is one, replace it.
        c->anim.SetAnimation("idle");
        c->flag = r.flag;
        c->drops = r.drops;
        c->boss = r.boss;
        c->aldreneIdx = r.aldreneIdx;
        c->spawnin = r.deadin;
        c->npcStyle = r.npcStyle;
        if (c->npcStyle >= 0)
            c->anim.SetNPCIdle();
        c->update.lastGroundedLoc = c->loc;
        if (Aldrene* a = AldreneMgr::Get(r.aldreneIdx); a && r.aldreneCharIdx >= 0 && r.aldreneCharIdx < Aldrene::TOTAL_CHARS)
            a->aldreneChar[size_t(r.aldreneCharIdx)].charIdx = c->ID;
        c->npcIdx = r.npcIdx;
        c->npcFightMode = r.npcFightMode;
        c->origVec = r.origVec;
        // Bosses return with full health and orul characters with double the maximum; the others
        // keep the health they were created with.
        if (c->boss)
            c->hp = c->stats.GetMaxHealth();
        else if (PlayerMgr::IsOrulCharacter(c))
            c->hp = 2 * c->stats.GetMaxHealth();
        if (!r.anim.empty())
            c->anim.SetAnimation(r.anim, true, true);
        if (def->flags == MonsterDef::FLAGS_SHIP_BATTLE)
            MapMgr::AddMarauder(*c);
        r.exists = false;
        if (r.mapIdx >= 0 && r.mapIdx < int(MapMgr::entityScript.size())) {
            EntityScript& es = MapMgr::entityScript[size_t(r.mapIdx)];
            // The script's conditions may have changed while the NPC was in reserve. One no longer
            // allowed is removed again, and both script indexes become -1 so that neither points
            // to it.
            if (c->npcIdx >= 0 && !MapMgr::EntityAllowed(es, main, false, def->name)) {
                c->exists = false;
                es.charIdx = -1;
                es.reserveCharIdx = -1;
                continue;
            }
            es.charIdx = c->ID;
            es.reserveCharIdx = -1;
        }
    }
}

// Files a distant map entity as a record. False means it was not taken over: it is near a view,
// its kind is unknown or the table is full. True can also mean that its flag shows it is finished,
// in which case no record is made.
bool ReserveEntities::AddMapCharacter(const Seg& seg, int entityIdx, const EntitySetup& setup) {
    if (NearAnyView(seg.loc))
        return false;
    const MonsterCatalog* cat = Catalogs::monsterCatalog;
    const int kind = cat ? cat->GetIdxFromString(seg.texture) : -1;
    const MonsterDef* def = cat ? cat->Get(kind) : nullptr;
    if (!def)
        return false;
    ReserveChar* r = nullptr;
    for (ReserveChar& e : reserveChar)
        if (!e.exists) {
            r = &e;
            break;
        }
    if (!r)
        return false;
    // The record is built in a local variable, so the early returns below leave the table slot
    // untouched and free.
    ReserveChar rec;
    rec.loc = seg.loc;
    // Blobs, bats and crows keep the height given by the map, while the others are set on the
    // ground. origVec keeps the unadjusted map position in both cases.
    if (def->ai != MonsterDef::AI_BLOB && def->ai != MonsterDef::AI_BAT && def->ai != MonsterDef::AI_CROW)
        rec.loc.Y = CharCols::GetGround(seg.loc);
    rec.monsterIdx = kind;
    rec.hp = 0;
    rec.face = setup.face;
    rec.state = Character::STATE_GROUND;
    rec.npcIdx = def->flags == MonsterDef::FLAGS_FRIENDLY ? NPCMgr::GetNPCIdx(def->name) : -1;
    rec.mapIdx = entityIdx;
    rec.origVec = seg.loc;
    Player* main = GameStateManager::GetMainPlayer();
    const EntityScript* es =
        entityIdx >= 0 && entityIdx < int(MapMgr::entityScript.size()) ? &MapMgr::entityScript[size_t(entityIdx)] : nullptr;
    // The script's keywords (read by the caller, gates passed).
    if (setup.npcStyleValid)
        rec.npcStyle = setup.npcStyle;
    if (setup.brandFire >= 0)
        NPCMgr::SetBrandFire(def->name, setup.brandFire);
    if (setup.deadin)
        rec.deadin = 3;
    rec.anim = setup.anim;
    rec.flag = setup.flag;
    rec.boss = setup.boss;
    rec.drops = setup.drops;
    // These checks follow the script's animation on purpose: for these kinds the starting pose
    // overrides what the script asked for.
    if (def->type == MonsterDef::TYPE_TRIPWIRE || def->type == MonsterDef::TYPE_TRAP ||
        def->type == MonsterDef::TYPE_DESTRUCTIBLE_TRAP)
        rec.anim = "trap";
    if (def->ai == MonsterDef::AI_BAT || def->ai == MonsterDef::AI_CROW || def->ai == MonsterDef::AI_BLOB)
        rec.anim = "sleep";
    if (def->type == MonsterDef::TYPE_SWITCH)
        rec.anim = "open";
    if (def->type == MonsterDef::TYPE_MIMIC)
        rec.anim = "chest";
    // With the flag already set, a chest comes back opened, a switch comes back fired, and a
    // destructible trap stays a trap unless its AI is the ruin axe. Other kinds are finished and
    // get no record.
    if (main && !rec.flag.empty() && main->HasFlag(rec.flag)) {
        switch (def->type) {
        case MonsterDef::TYPE_CHEST: rec.anim = "opened"; break;
        case MonsterDef::TYPE_SWITCH:
            rec.anim = "fired";
            // The switch's drops text is what names the sequence here, so its effect is in place
            // along with its fired pose.
            if (def->flags != MonsterDef::FLAGS_OBELISK)
                MapMgr::SetSequenceToOn(rec.drops);
            break;
        case MonsterDef::TYPE_DESTRUCTIBLE_TRAP:
            if (def->ai == MonsterDef::AI_RUIN_AXE)
                return true;
            rec.anim = "trap";
            break;
        default: return true;
        }
    }
    rec.exists = true;
    *r = rec;
    // Pointing the script at the record and clearing charIdx keeps it from being tied to a live
    // character at the same time.
    if (es) {
        MapMgr::entityScript[size_t(entityIdx)].reserveCharIdx = int(r - reserveChar.data());
        MapMgr::entityScript[size_t(entityIdx)].charIdx = -1;
    }
    PlayerMgr::CheckReserveOrulChar(rec.origVec);
    return true;
}

// Refuses a place near a view as well as a full table, so a caller that has not tested the
// distance cannot tell the two apart.
bool ReserveEntities::AddMapSmashable(Vector2 at, int def) {
    if (NearAnyView(at))
        return false;
    for (ReserveSmashable& r : reserveSmashable)
        if (!r.exists) {
            r = ReserveSmashable{true, at, def};
            return true;
        }
    return false;
}

void ReserveEntities::DropRefreshable() {
    for (ReserveChar& r : reserveChar) {
        if (!r.exists)
            continue;
        const MonsterDef* def = KindOf(r.monsterIdx);
        const int type = def ? def->type : -1;
        // The range test depends on the order of the type constants: all values from tripwire to
        // mimic are included. NPCs are dropped only when they are in the table of named ones.
        const bool drop = type == MonsterDef::TYPE_MONSTER ||
                          (type >= MonsterDef::TYPE_TRIPWIRE && type <= MonsterDef::TYPE_MIMIC) ||
                          (type == MonsterDef::TYPE_NPC && r.npcIdx >= 0);
        if (!drop)
            continue;
        // The script's link is cut before the record is wiped, because mapIdx is lost with it and
        // a stale index could later lead to another entity's record.
        if (r.mapIdx >= 0 && r.mapIdx < int(MapMgr::entityScript.size()))
            MapMgr::entityScript[size_t(r.mapIdx)].reserveCharIdx = -1;
        r = ReserveChar{};
    }
}

int ReserveEntities::CountChars() const {
    int n = 0;
    for (const ReserveChar& r : reserveChar)
        n += r.exists;
    return n;
}

int ReserveEntities::CountSmashables() const {
    int n = 0;
    for (const ReserveSmashable& r : reserveSmashable)
        n += r.exists;
    return n;
}
