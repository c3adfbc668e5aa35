/*
 * Turns marker segments on map layers 5 and 15 into invisible rectangles that fire sequences, name
 * regions and frame boss fights. Init builds the triggers, while InitArenas must wait until
 * characters and reserve entities are in place, because an arena records the bosses inside it at
 * that moment. Update then tests the plates against the player and refreshes the arenas' boss
 * slots, which the queries and the end-of-fight check read. A slot knows its boss by map index;
 * the character index beside it can go stale and is checked against it.
 */
#include "world/map/TriggerMgr.h"

#include <cmath>

#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "content/LocStrings.h"
#include "core/GameConsole.h"
#include "gfx/Textures.h"
#include "gfx/XTexture.h"
#include "world/map/Map.h"
#include "world/map/MapFlags.h"
#include "world/map/MapMgr.h"
#include "content/MonsterDef.h"
#include "world/particles/ParticleManager.h"
#include "world/game/GameStateManager.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "world/online/Achievements.h"
#include "world/online/GlobalFlagsMgr.h"
#include "world/online/OnlineServiceMgr.h"
#include "content/MonsterCatalog.h"
#include "core/GameClock.h"
#include "content/Catalogs.h"

namespace {

// The sprite flag and half-size of a segment's cell; false for a segment of no map sheet.
bool CellOf(const Seg& s, int& flag, Vector2& half) {
    // Sheet, sheet type and cell index are checked before the cell is read, so callers may pass
    // every segment of a layer and skip the ones that give false.
    XTexture* t = Textures::Get(s.textureIdx);
    if (!t || t->type != XTexture::TYPE_MAP || !t->HasCell(s.idx))
        return false;
    const XTexture::Cell& c = t->cell[size_t(s.idx)];
    // The half-size is in sheet pixels. The segment's scaling is kept apart and multiplied in by
    // Contains.
    flag = c.flags;
    half = {c.srcRect.Width * 0.5f, c.srcRect.Height * 0.5f};
    return true;
}

bool IsAreaFlag(int f) {
    // Both ranges rely on the order of the MapFlags constants: a new flag numbered between the
    // ends would count as an area here.
    return (f >= MapFlags::MAP_FLAGS_AREA_BEACH && f <= MapFlags::MAP_FLAGS_AREA_COASTAL_FORT) ||
           (f >= MapFlags::MAP_FLAGS_AREA_LAB && f <= MapFlags::MAP_FLAGS_AREA_OLD_PALACE) ||
           f == MapFlags::MAP_FLAGS_AREA_DUNGEON_CAVE || f == MapFlags::MAP_FLAGS_AREA_DARK_CREED ||
           f == MapFlags::MAP_FLAGS_AREA_FLOATING_CASTLE;
}

// The key of the last "key <item>" line of a marker's text.
std::string KeyOf(const std::string& strFlag) {
    std::string key;
    size_t start = 0;
    // The bound includes size() so that text ending in a newline yields one last empty line;
    // substr at exactly size() is legal.
    while (start <= strFlag.size()) {
        size_t end = strFlag.find('\n', start);
        std::string line = strFlag.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Text with Windows line ends leaves a carriage return, which would otherwise become part
        // of the key name.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("key ", 0) == 0) {
            // The item ends at the next space. In "key iron old" the search from 4 finds the space
            // at 8, so substr(4, 4) gives "iron".
            size_t next = line.find(' ', 4);
            std::string word = line.substr(4, next == std::string::npos ? std::string::npos : next - 4);
            // A "key" line with no item names nothing to unlock with.
            if (!word.empty())
                key = word;
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return key;
}

// Maps a boss flag to its achievement number by exact match. The numbers do not follow the row
// order, so a new row needs its own number; -1 means the boss has no achievement.
int AchievementOf(const std::string& flag) {
    static const std::pair<const char*, int> TABLE[] = {
        {"dread", 0},         {"cutqueen", 1},     {"bull", 2},          {"alchemist", 3},  {"fauxjester", 4},
        {"dragon", 5},        {"torturetree", 6},  {"pirate", 7},        {"inquisitor", 9}, {"griffin", 10},
        {"ruinaxe", 13},      {"lakewitch", 15},   {"monsterwitch", 16}, {"squiddragon", 17}, {"nameless", 18},
        {"leviathon", 21},    {"cloak", 14},       {"gasbag", 8},        {"clay", 12},      {"mummy", 11}};
    for (const auto& [name, idx] : TABLE)
        if (flag == name)
            return idx;
    return -1;
}

bool Alive(const Character* c) { return c && c->exists && c->hp > 0; }

}  // namespace

bool TriggerRect::Contains(Vector2 p) const {
    float hx = srcScale.X * scale.X, hy = srcScale.Y * scale.Y;
    // A mirrored segment can have a negative scale, which would turn the test inside out.
    // Half-width 32 at scale -2 gives -64, then 64, so a centre at 500 holds X between 436 and
    // 564, edges excluded.
    hx = std::fabs(hx);
    hy = std::fabs(hy);
    return p.X > loc.X - hx && p.X < loc.X + hx && p.Y > loc.Y - hy && p.Y < loc.Y + hy;
}

void TriggerRect::FromSeg(const Seg& s, Vector2 halfCell) {
    loc = s.loc;
    scale = s.scaling;
    srcScale = halfCell;
}

void Trigger::Fire(Map& map, Player& player) {
    if (!key.empty()) {
        // The key test returns before firable is cleared, so a locked door stays on offer and can
        // be tried again with the key. The key is looked up here but not taken from the inventory.
        if (!player.playerInv.HasInvItem(key)) {
            player.prompts.MakeMessage(LocStrings::GetLocString(LocStrings::STR_LOCKED));
            return;
        }
        std::string used = LocStrings::GetLocString(LocStrings::STR_USED_KEY);
        const std::string name = player.playerInv.GetKeyName(key);
        // Replaces every "[key]" and resumes after the inserted name, so a name that itself held
        // the mark could not loop forever.
        for (size_t at = used.find("[key]"); at != std::string::npos; at = used.find("[key]", at + name.size()))
            used.replace(at, 5, name);
        player.prompts.MakeMessage(used);
    }
    // Takes a door out of GetDoorIntersect's answers. It is cleared before the sequence check, so
    // a door with a bad sequence number is also no longer offered.
    firable = false;
    auto& seqs = map.sequenceMgr.sequences;
    // The number comes from the marker, so it is checked against this map's list before it is used
    // as an index.
    if (seq < 0 || seq >= int(seqs.size())) {
        GameConsole::WriteLine("Trigger names sequence " + std::to_string(seq) + ", which the map lacks; skipped");
        return;
    }
    Sequence& s = seqs[size_t(seq)];
    s.Activate();
    // The flag goes to the main player whoever set off the trigger. SetFromPlayer later looks for
    // this same sequence name.
    if (Player* main = PlayerMgr::GetMainPlayer())
        main->SetFlag(s.name);
}

void Arena::Update(float frameTime) {
    // An arena with no recorded map index has nobody to look for and stays inactive.
    bool any = false;
    for (int i = 0; i < bossCount; i++)
        any = any || bossMapIdx[size_t(i)] >= 0;
    if (!any) {
        active = false;
        return;
    }
    auto near = [&](const Player* p) {
        const Character* c = p ? p->GetCharacter() : nullptr;
        if (!c)
            return false;
        // Nearness is measured in whole map chunks: an arena in column 4 accepts a character in
        // columns 3 to 5, and rows work the same way.
        int ax = int(loc.X / MapGrid::CHUNK_W), ay = int(loc.Y / MapGrid::CHUNK_H);
        int px = int(c->loc.X / MapGrid::CHUNK_W), py = int(c->loc.Y / MapGrid::CHUNK_H);
        return std::abs(ax - px) <= 1 && std::abs(ay - py) <= 1;
    };
    // Either player nearby is enough. When both are away the arena goes inactive at once, without
    // waiting for the timer below.
    if (!near(PlayerMgr::GetMainPlayer()) && !near(PlayerMgr::GetCoopPlayer())) {
        active = false;
        return;
    }
    // The character scan is spread out: active and the boss indices hold their last values until
    // the 0.5 countdown has run out.
    frame -= frameTime;
    if (frame > 0)
        return;
    frame = 0.5f;
    active = false;
    int found = 0;
    for (int i = 0; i < CharMgr::MAX_CHARS && found < bossCount; i++) {
        const Character& c = CharMgr::character[size_t(i)];
        if (!c.exists)
            continue;
        // Matching by map index finds a boss whichever character slot it now has. This is also how
        // a boss recorded from the reserve, stored with -1, gets its character index. The break
        // lets one character fill one slot, and health plays no part, so a dead boss that still
        // exists keeps the arena active.
        for (int b = 0; b < bossCount; b++)
            if (bossMapIdx[size_t(b)] >= 0 && c.mapIdx == bossMapIdx[size_t(b)]) {
                bossCharIdx[size_t(b)] = i;
                active = true;
                found++;
                break;
            }
    }
}

void TriggerMgr::CheckArenaFlashingEnd(int idx) {
    if (idx < 0 || idx >= totalArenas)
        return;
    Arena& a = arena[size_t(idx)];
    if (!a.canFlashingEnd)
        return;
    for (int b = 0; b < a.bossCount; b++) {
        Character* c = CharMgr::Get(a.bossCharIdx[size_t(b)]);
        // The stored index may now belong to another character. A map index that differs from the
        // recorded one means the boss is gone, and the slot does not hold up the end.
        if (c == nullptr || c->mapIdx != a.bossMapIdx[size_t(b)] || c->mapIdx < 0)
            continue;
        const MonsterDef* def = c->exists ? c->GetDef() : nullptr;
        // One living boss stops the ending. Ruin ghosts are let through, so an arena can finish
        // while one still has health.
        if (c->exists && c->hp > 0 && !(def && def->ai == MonsterDef::AI_RUIN_GHOST))
            return;   // the fight goes on
        ParticleManager::RemoveCharacterParticles(c->ID);
    }
    // Spawned children are cleared wherever they are, not just inside this arena; the playerIdx
    // test spares player characters.
    for (Character& c : CharMgr::character)
        if (c.exists && c.playerIdx < 0 && c.spawnedChild)
            c.exists = false;
    a.canFlashingEnd = false;
    GameStateManager::FlashingEnd();
}

void TriggerMgr::Init(Map& map) {
    totalTriggers = 0;
    // Layer 5 is read before 15, which fixes slot order. The lookups return the first match, so
    // layer 5 wins where rectangles overlap.
    for (int L : {5, 15})
        for (const Seg& s : map.layer[size_t(L)].seg) {
            int flag = 0;
            Vector2 half;
            if (CellOf(s, flag, half))
                AddTrigger(s, flag, half);
        }
}

bool TriggerMgr::AddTrigger(const Seg& s, int flag, Vector2 halfCell) {
    int type;
    switch (flag) {
    case MapFlags::MAP_FLAGS_TRIGGER: type = Trigger::TYPE_TRIG; break;
    case MapFlags::MAP_FLAGS_DOOR: type = Trigger::TYPE_DOOR; break;
    case MapFlags::MAP_FLAGS_LADDER_KICK: type = Trigger::TYPE_LADDER_KICK; break;
    case MapFlags::MAP_FLAGS_SECRET_DOOR: type = Trigger::TYPE_SECRET_DOOR; break;
    case MapFlags::MAP_FLAGS_SECRET_SLASH: type = Trigger::TYPE_SECRET_SLASH; break;
    case MapFlags::MAP_FLAGS_CANDLE_TREE: type = Trigger::TYPE_CANDLE_TREE; break;
    default: return false;
    }
    // Tested after the flag switch, so ordinary cells do not report a full table.
    if (totalTriggers >= MAX_TRIGGERS) {
        GameConsole::WriteLine("Out of triggers!");
        return false;
    }
    Trigger& t = trigger[size_t(totalTriggers++)];
    // Slots are reused from map to map; the fresh value clears an old key and makes the trigger
    // firable again.
    t = Trigger{};
    t.FromSeg(s, halfCell);
    t.type = type;
    // Candle trees take sequence 0 whatever number the segment carries. SetFromPlayer leaves them
    // out, so the flag of sequence 0 does not shut them.
    t.seq = type == Trigger::TYPE_CANDLE_TREE ? 0 : s.intFlag;
    t.key = KeyOf(s.strFlag);
    return true;
}

void TriggerMgr::InitArenas(Map& map) {
    totalAreas = 0;
    int old = totalArenas;
    // Only the count is reset. The old entries stay in the array so that AddArena can carry over
    // their win records.
    totalArenas = 0;
    for (int L : {5, 15})
        for (const Seg& s : map.layer[size_t(L)].seg) {
            int flag = 0;
            Vector2 half;
            if (!CellOf(s, flag, half))
                continue;
            if (flag == MapFlags::MAP_FLAGS_BOSS_ARENA)
                AddArena(s, half);
            else if (IsAreaFlag(flag))
                AddArea(s, flag, half);
        }
    (void)old;
}

bool TriggerMgr::AddArea(const Seg& s, int flag, Vector2 halfCell) {
    if (totalAreas >= MAX_AREAS) {
        GameConsole::WriteLine("Out of areas!");
        return false;
    }
    Area& a = area[size_t(totalAreas++)];
    // Clears whatever area last used this slot before the new rectangle and flag are written.
    a = Area{};
    a.FromSeg(s, halfCell);
    a.type = flag;
    return true;
}

bool TriggerMgr::AddArena(const Seg& s, Vector2 halfCell) {
    if (totalArenas >= MAX_ARENAS) {
        GameConsole::WriteLine("Out of arenas!");
        return false;
    }
    int id = totalArenas++;
    Arena& a = arena[size_t(id)];
    // Read before the slot is reset, because a record with a win outlives the rebuild. 2 wins and
    // 5 losses are kept, while 0 wins and 5 losses return to 0 and 0. The record belongs to the
    // slot number, so it follows marker order.
    int wins = a.wins, losses = a.losses;
    bool keep = wins > 0;
    a = Arena{};
    a.ID = id;
    if (keep) {
        a.wins = wins;
        a.losses = losses;
    }
    BuildArena(a, s, halfCell);
    return true;
}

void TriggerMgr::BuildArena(Arena& a, const Seg& s, Vector2 halfCell) {
    // The rectangle has to be set first, since the boss searches below use Contains. The ID is
    // also needed by now, to find the string bound to this arena.
    a.FromSeg(s, halfCell);
    // The reset wiped segStrFlag, so a binding made by an earlier building is restored from the
    // map.
    for (const auto& [str, idx] : bossFlagToArenaIdx)
        if (idx == a.ID) {
            a.segStrFlag = str;
            break;
        }
    for (int i = 0; i < CharMgr::MAX_CHARS; i++) {
        const Character& c = CharMgr::character[size_t(i)];
        if (!c.exists || !c.boss || !a.Contains(c.loc))
            continue;
        if (a.bossCount >= Arena::MAX_BOSSES) {
            // A fourth boss ends the building: the arena keeps the three it has.
            a.canFlashingEnd = true;
            return;
        }
        size_t b = size_t(a.bossCount++);
        // Flag, drops and monster index are copied rather than looked up later, because
        // VanquishBoss works from these slots and not from the characters.
        a.bossMapIdx[b] = c.mapIdx;
        a.bossCharIdx[b] = i;
        a.bossFlag[b] = c.flag;
        a.bossDrops[b] = c.drops;
        a.bossMonsterIdx[b] = c.monsterIdx;
    }
    // Bosses waiting in the reserve that lie inside fill the next slots, with no character.
    for (const ReserveChar& r : MapMgr::reserveEntities.reserveChar) {
        if (!r.exists || !r.boss || !a.Contains(r.loc))
            continue;
        if (a.bossCount >= Arena::MAX_BOSSES) {
            a.canFlashingEnd = true;
            return;
        }
        size_t b = size_t(a.bossCount++);
        a.bossMapIdx[b] = r.mapIdx;
        // No character yet: Arena::Update fills this in once one with the same map index exists.
        a.bossCharIdx[b] = -1;
        a.bossFlag[b] = r.flag;
        a.bossDrops[b] = r.drops;
        a.bossMonsterIdx[b] = r.monsterIdx;
    }
    if (a.bossCount > 0)
        a.canFlashingEnd = true;
    for (auto& [str, idx] : bossFlagToArenaIdx) {
        // A string already bound to an arena is left alone, so bindings last through rebuilds.
        if (idx != -1)
            continue;
        // The first five characters are a prefix and the rest is compared with the boss flags: a
        // ten-character string ending in "dread" leaves "dread". Five characters or fewer leave an
        // empty string, which cannot match because empty boss flags are excluded.
        std::string stripped = str.size() > 5 ? str.substr(5) : std::string();
        bool match = false;
        for (int b = 0; b < a.bossCount; b++)
            match = match || (!a.bossFlag[size_t(b)].empty() && a.bossFlag[size_t(b)] == stripped);
        if (match) {
            idx = a.ID;
            if (a.segStrFlag.empty())
                a.segStrFlag = str;
            // At most one string is bound per building, the first match in the map's sorted order.
            break;
        }
    }
}

// Must follow Init, which makes triggers firable again. It only shuts triggers and does not reopen
// one whose flag is absent.
void TriggerMgr::SetFromPlayer(Map& map, const Player& player) {
    const auto& seqs = map.sequenceMgr.sequences;
    for (int i = 0; i < totalTriggers; i++) {
        Trigger& t = trigger[size_t(i)];
        if (t.type == Trigger::TYPE_CANDLE_TREE || t.seq < 0 || t.seq >= int(seqs.size()))
            continue;
        if (player.HasFlag(seqs[size_t(t.seq)].name))
            t.firable = false;
    }
}

void TriggerMgr::Fire(Map& map, int idx, Player& player) {
    // The range check lets a caller pass on GetDoorIntersect's -1, which then does nothing.
    if (idx >= 0 && idx < totalTriggers)
        trigger[size_t(idx)].Fire(map, player);
}

void TriggerMgr::Update(Map& map, Player& player) {
    // Without a character the plates are skipped, but the arenas are still updated, since they
    // look up both players themselves.
    const Character* c = player.GetCharacter();
    if (c) {
        for (int i = 0; i < totalTriggers; i++) {
            Trigger& t = trigger[size_t(i)];
            if (t.type == Trigger::TYPE_TRIG && t.Contains(c->loc))
                t.Fire(map, player);
        }
    }
    for (int i = 0; i < totalArenas; i++)
        arena[size_t(i)].Update(GameClock::frameTime);
}

// Finds the first firable door, kicked ladder or secret door whose rectangle holds the character's
// position, or -1. A candle tree counts only while candleMode is off. Plates and secret slashes
// are not returned.
int TriggerMgr::GetDoorIntersect(const Player& player) const {
    const Character* c = player.GetCharacter();
    if (!c)
        return -1;
    for (int i = 0; i < totalTriggers; i++) {
        const Trigger& t = trigger[size_t(i)];
        if (!t.firable || !t.Contains(c->loc))
            continue;
        if (t.type == Trigger::TYPE_DOOR || t.type == Trigger::TYPE_LADDER_KICK || t.type == Trigger::TYPE_SECRET_DOOR ||
            (t.type == Trigger::TYPE_CANDLE_TREE && !candleMode))
            return i;
    }
    return -1;
}

int TriggerMgr::GetAreaIdx(Vector2 p) const {
    for (int i = 0; i < totalAreas; i++)
        if (area[size_t(i)].Contains(p))
            return area[size_t(i)].type;
    return -1;
}
int TriggerMgr::GetAreaIdx(const Character& c) const { return GetAreaIdx(c.loc); }

int TriggerMgr::GetArenaIdx(Vector2 p) const {
    for (int i = 0; i < totalArenas; i++)
        if (arena[size_t(i)].Contains(p))
            return i;
    return -1;
}
int TriggerMgr::GetArenaIdx(const Character& c) const { return GetArenaIdx(c.loc); }

int TriggerMgr::GetActiveArenaIdx(Vector2 p) const {
    // Inactive arenas are passed over rather than ending the search, so an active one that
    // overlaps them is still found.
    for (int i = 0; i < totalArenas; i++)
        if (arena[size_t(i)].active && arena[size_t(i)].Contains(p))
            return i;
    return -1;
}
int TriggerMgr::GetActiveArenaIdx(const Character& c) const { return GetActiveArenaIdx(c.loc); }

int TriggerMgr::GetCannedArenaIdx(const Character& c) const {
    const Player* p = c.GetPlayer();
    int a = p ? p->camMgr.prevArena : -1;
    // The camera's remembered index is checked against the present count, which changes when
    // arenas are rebuilt.
    return a >= 0 && a < totalArenas ? a : -1;
}

Vector2 TriggerMgr::GetArenaLoc(int idx) const {
    return idx >= 0 && idx < totalArenas ? arena[size_t(idx)].loc : Vector2{};
}
Vector2 TriggerMgr::GetArenaScale(int idx) const {
    // This is the half-size, and unlike Contains it keeps the sign of a mirrored scale.
    return idx >= 0 && idx < totalArenas ? arena[size_t(idx)].srcScale * arena[size_t(idx)].scale : Vector2{};
}
int TriggerMgr::GetArenaBossCount(int idx) const {
    return idx >= 0 && idx < totalArenas ? arena[size_t(idx)].bossCount : 0;
}
int TriggerMgr::GetArenaBossIdx(int idx, int slot) const {
    // An inactive arena reports no boss even if its slots still hold indices. Checking the slot
    // against MAX_BOSSES is enough, because unused slots hold -1.
    if (idx < 0 || idx >= totalArenas || slot < 0 || slot >= Arena::MAX_BOSSES || !arena[size_t(idx)].active)
        return -1;
    return arena[size_t(idx)].bossCharIdx[size_t(slot)];
}
bool TriggerMgr::GetAnyArenaBossIdx(int idx) const {
    for (int s = 0; s < Arena::MAX_BOSSES; s++)
        if (GetArenaBossIdx(idx, s) >= 0)
            return true;
    return false;
}
bool TriggerMgr::GetArenaBossOk(int idx, int charIdx) const {
    // Without this, a charIdx of -1 would match an empty slot and count as a boss.
    if (charIdx < 0)
        return false;
    for (int s = 0; s < Arena::MAX_BOSSES; s++)
        if (GetArenaBossIdx(idx, s) == charIdx)
            return true;
    return false;
}

bool TriggerMgr::OtherArenaBossAlive(int mapIdx, int charIdx) const {
    for (int i = 0; i < totalArenas; i++) {
        const Arena& a = arena[size_t(i)];
        bool mine = false;
        for (int b = 0; b < a.bossCount; b++)
            mine = mine || a.bossMapIdx[size_t(b)] == mapIdx;
        // The first arena that lists mapIdx gives the answer; later ones are not searched.
        if (!mine)
            continue;
        for (int b = 0; b < a.bossCount; b++) {
            int ci = a.bossCharIdx[size_t(b)];
            const Character* c = CharMgr::Get(ci);
            // A boss counts only if it is neither the one asked about nor dead, and its character
            // still carries the recorded map index. A character that has since taken over the slot
            // therefore does not count.
            if (ci != charIdx && a.bossMapIdx[size_t(b)] != mapIdx && Alive(c) && c->mapIdx == a.bossMapIdx[size_t(b)])
                return true;
        }
        return false;
    }
    return false;
}

void TriggerMgr::VanquishBoss(int mapIdx) {
    // A negative index could match a slot whose own map index is negative and reward the wrong
    // arena.
    if (mapIdx < 0)
        return;
    for (int i = 0; i < totalArenas; i++) {
        Arena& a = arena[size_t(i)];
        bool mine = false;
        for (int b = 0; b < a.bossCount; b++)
            mine = mine || a.bossMapIdx[size_t(b)] == mapIdx;
        if (!mine)
            continue;
        Player* main = PlayerMgr::GetMainPlayer();
        // Rewards cover the whole arena, not just the boss that died last. With two bosses
        // recorded, this one call gives both achievements, flags and sets of drops, so it must
        // wait until the others are dead.
        for (int b = 0; b < a.bossCount; b++) {
            const std::string& flag = a.bossFlag[size_t(b)];
            if (!flag.empty()) {
                if (AchievementOf(flag) >= 0)
                    Achievements::AwardAchievement(AchievementOf(flag));
                if (main)
                    main->SetFlag(flag);
            }
            if (!a.bossDrops[size_t(b)].empty()) {
                MapMgr::pickupMgr.DropAndPickup(a.bossDrops[size_t(b)], flag);
            }
            // The boss record goes to "BOSS_ALL" once the player's bestiary knows the boss.
            if (GlobalFlagsMgr::SetBossFlagsFromPlayer(main) && main && !flag.empty()) {
                const MonsterDef* def =
                    Catalogs::monsterCatalog ? Catalogs::monsterCatalog->Get(a.bossMonsterIdx[size_t(b)]) : nullptr;
                // The upload needs a catalog, a definition for the stored monster index, and that
                // name in the main player's bestiary. If one is missing the rewards above still
                // stand.
                if (def && main->playerBeasts.Find(def->name)) {
                    std::array<int32_t, GlobalFlagsMgr::TOTAL_BOSS_FLAGS> record{};
                    {
                        // The shared buffer is copied under its lock, and the inner block releases
                        // the lock before the leaderboard call, which works from the copy.
                        std::lock_guard lock(OnlineServiceMgr::flagsLock);
                        record = OnlineServiceMgr::flagsBuffer;
                    }
                    OnlineServiceMgr::GetLeaderboard("BOSS_ALL", OnlineServiceMgr::LEADER_STATE_FINDING_BOSS_FOR_WRITE,
                                                     record.data(), GlobalFlagsMgr::TOTAL_BOSS_FLAGS);
                }
            }
        }
        // Stops at the first arena that lists this boss, so its rewards are given once per call.
        return;
    }
}
