/*
 * Runs the world around the map: it loads the map, turns its entity segments into characters,
 * props and smashables, advances them each frame and draws the layers in ranges. CreateMonsters
 * cuts each segment's text into words and calls CreateMonster, where ReadEntityScript makes a
 * setup of them for either a reserve entry or a live character. The entityScript list runs
 * parallel to the entity layer's segments and remembers which character stands for which segment,
 * so ProcessFlagSet can later add or remove gated ones. CreateMonsters, Update and the sequence
 * calls return at once without a map, and Reset drops both the map and that list.
 */
#include "world/map/MapMgr.h"
#include "world/map/LayerTintCatalog.h"

#include <cmath>
#include <string>

#include "audio/Sound.h"
#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "content/MonsterCatalog.h"
#include "core/Rand.h"
#include "world/map/AldreneMgr.h"
#include "world/map/GlowMgr.h"
#include "world/map/NPCMgr.h"
#include "world/map/SmashMgr.h"
#include "world/map/PortalGlowMgr.h"
#include "world/map/Map.h"
#include "world/online/PropCharMgr.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "gfx/ScrollManager.h"
#include "platform/Content.h"
#include "core/DebugMgr.h"
#include "core/GameConsole.h"
#include <cstdlib>
#include "gfx/SpriteTools.h"
#include "core/GameClock.h"
#include "content/Catalogs.h"
#include "content/KindNames.h"

void MapMgr::Init(ContentManager*) {
    // A map that already exists is kept, so calling this twice does not throw away a loaded world.
    if (!map)
        map = new Map();
}

bool MapMgr::LoadContent(ContentManager* content) {
    if (!content)
        return false;
    bool ok = true;
    for (int i = 0; i < 3; i++) {
        mapBack[i] = content->LoadTexture("gfx/mapback" + std::to_string(i));
        // The load comes before this test, so one failed picture does not keep the later ones from
        // loading; only the result turns false.
        ok = ok && mapBack[i];
    }
    return ok;
}

bool MapMgr::LoadWorld() {
    // Reset leaves no map behind, so one is made here and the world can be read again without
    // another Init.
    if (!map)
        map = new Map();
    return map->Read(WORLD_NAME);
}

void MapMgr::GameInit(Map& m) { entityMgr.Init(m); }

void MapMgr::Reset() {
    // The map is owned here and deleted. The glow manager and the background pictures below are
    // only let go of, so LoadContent has to run again before a background picture can be drawn.
    delete map;
    map = nullptr;
    entityMgr.Clear();
    pickupMgr.Clear();
    reserveEntities.Clear();
    // The world's props stood live in the smash pool; they go with it.
    SmashMgr::Clear();
    glowMgr = nullptr;
    for (auto*& t : mapBack)
        t = nullptr;
    lightningFrame = 0;
    thunderFrame = false;
    // The cut scripts belong to the deleted map's segments. Clearing the built mark as well makes
    // CreateMonsters cut them afresh even if the next map has the same number of entities.
    entityScript.clear();
    entityScriptsBuilt = false;
    AldreneMgr::Reset();
    GlowMgr::Reset();
    PortalGlowMgr::Reset();
    // With both areas at -1, DrawBack paints no background picture for a player until real areas
    // are set.
    backCurArea = backPrevArea = -1;
    backTransition = 1;
    scarecrowShake = 0;
}

// The ambient loops of the area a player stands in, for this frame; thunder
// on the frame the lightning timer restarts.
void MapMgr::PlayAmbience(int area) {
    switch (area) {
    case Map::LAYER_OUTSIDE: Sound::PlaySpre(Sound::SPRE_WAVES); break;
    case Map::LAYER_DUNGEON:
    case Map::LAYER_FORTRESS:
    case Map::LAYER_DOME:
    case Map::LAYER_RUINS: Sound::PlaySpre(Sound::SPRE_DUNGEON); break;
    case Map::LAYER_FOREST:
    case Map::LAYER_LAKE: Sound::PlaySpre(Sound::SPRE_BUGS); break;
    case Map::LAYER_VILLAGE:
        Sound::PlaySpre(Sound::SPRE_LIGHT_RAIN);
        Sound::PlaySpre(Sound::SPRE_RAIN_DRIPS);
        Sound::PlaySpre(Sound::SPRE_BUGS);
        break;
    case Map::LAYER_SHIP_IN:
        Sound::PlaySpre(Sound::SPRE_CREAK);
        Sound::PlaySpre(Sound::SPRE_RAIN_IN);
        break;
    case Map::LAYER_SHIP_OUT:
        Sound::PlaySpre(Sound::SPRE_STORM);
        Sound::PlaySpre(Sound::SPRE_RAIN);
        Sound::PlaySpre(Sound::SPRE_CREAK);
        if (thunderFrame)
            Sound::PlaySnd("rainthunder");
        break;
    case Map::LAYER_DARK_CAVE:
    case Map::LAYER_LAB: Sound::PlaySpre(Sound::SPRE_CAVE); break;
    case Map::LAYER_RED_DUNGEON:
        Sound::PlaySpre(Sound::SPRE_DUNGEON);
        Sound::PlaySpre(Sound::SPRE_RED_CHAINS);
        break;
    case Map::LAYER_BLUE_CAVE:
        Sound::PlaySpre(Sound::SPRE_CAVE);
        Sound::PlaySpre(Sound::SPRE_CAVE_DRIPS);
        break;
    case Map::LAYER_SWAMP:
        Sound::PlaySpre(Sound::SPRE_BUGS);
        Sound::PlaySpre(Sound::SPRE_RAIN_DRIPS);
        break;
    case Map::LAYER_STORMY:
        Sound::PlaySpre(Sound::SPRE_STORM);
        if (thunderFrame)
            Sound::PlaySnd("rainthunder");
        break;
    case Map::LAYER_TOMB:
        Sound::PlaySpre(Sound::SPRE_WAVES);
        Sound::PlaySpre(Sound::SPRE_CAVE_DRIPS);
        break;
    default: break;
    }
}

// The world update of the playing state, in its fixed order.
void MapMgr::Update() {
    // Returning here also holds the lightning timer and the sequences still, not just the map.
    if (DebugMgr::disableMapUpdates || !map)
        return;
    const float ft = GameClock::frameTime;
    map->Update();
    entityMgr.Update(*map, ft);
    pickupMgr.Update(ft);
    PortalGlowMgr::Update(ft);
    AldreneMgr::Update(ft);
    GlowMgr::Update(ft);
    reserveEntities.Update();
    lightningFrame -= ft;
    // True for a single update: the timer is refilled with 3 to 10 right away, so the next update
    // normally finds it above zero. It must be set before PlayAmbience reads it below.
    thunderFrame = lightningFrame <= 0;
    if (thunderFrame)
        lightningFrame = Rand::GetRandomFloat(3, 10);
    map->sequenceMgr.Update(*map, ft);
    bool firstActive = true;
    for (int i = 0; i < PlayerMgr::MAX_PLAYERS; i++) {
        Player* p = PlayerMgr::Get(i);
        if (!p || !p->active)
            continue;
        // Only the first active player drives this update, even when that player turns out to have
        // no character; the flag is cleared before the character test.
        if (firstActive)
            PortalGlowMgr::Update(p);
        firstActive = false;
        Character* c = CharMgr::GetPlayerCharacter(p);
        if (!c || !c->exists)
            continue;
        // The area is looked up 16 units less in Y than the character's position. It is done for
        // each active player with a character, so two players in different areas bring in the
        // loops of both.
        PlayAmbience(CharCols::GetLayer(c->loc - Vector2(0, 16)));
    }
}

// Cuts text into lines at newlines and lines into words at single spaces. "chest key\r\ntrap"
// gives {"chest","key"} and {"trap"}. Two spaces in a row give an empty word between them, and a
// blank line gives one empty word, so each line has at least one word.
std::vector<std::vector<std::string>> MapMgr::CutScript(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    if (text.empty()) return lines;
    size_t start = 0;
    // The test is "<=" so that text ending in a newline yields a last, blank line; start then
    // equals the size, and the step past the end stops the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Text saved with Windows line ends would otherwise keep the carriage return in its last
        // word, and flag or animation names would not match.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> words;
        size_t w = 0;
        while (true) {
            size_t sp = line.find(' ', w);
            words.push_back(line.substr(w, sp == std::string::npos ? std::string::npos : sp - w));
            if (sp == std::string::npos) break;
            w = sp + 1;
        }
        lines.push_back(std::move(words));
        start = end + 1;
    }
    return lines;
}


// Every gate line has to pass, and the first that fails decides. With no player no flag counts as
// held, so a "disabledflag" line passes and an "enabledflag" line fails.
bool MapMgr::EntityAllowed(const EntityScript& es, const Player* player, bool verbose, const std::string& what) {
    for (const auto& words : es.script) {
        if (words.size() < 2)
            continue;
        const bool dis = words[0] == "disabledflag", en = words[0] == "enabledflag";
        if (!dis && !en)
            continue;
        const bool has = player && player->HasFlag(words[1]);
        if ((dis && has) || (en && !has)) {
            if (verbose)
                GameConsole::WriteLine(std::to_string(player ? player->ID : -1) + " disabled " + what +
                                       (has ? ", has flag " : ", doesn't have flag ") + words[1]);
            return false;
        }
    }
    return true;
}

namespace {

// CreateMonster and AldreneRefresh share this test, so the kinds cleared away by a refresh are the
// ones made again. If the two differed, characters would be doubled or lost.
bool RefreshType(int type) {
    return type == MonsterDef::TYPE_NPC || type == MonsterDef::TYPE_MONSTER ||
           (type >= MonsterDef::TYPE_TRIPWIRE && type <= MonsterDef::TYPE_MIMIC);
}

std::string Where(Vector2 v) { return std::to_string(int(v.X)) + ", " + std::to_string(int(v.Y)); }

}   // namespace

void MapMgr::ProcessSmashables() {
    if (!map || map->smashSheetIdx < 0)
        return;
    for (int layer : {Layer::O_MID, Layer::I_MID})
        for (const Seg& s : map->layer[layer].seg) {
            if (s.textureIdx != map->smashSheetIdx)
                continue;
            // Y is snapped to a 32-unit row and then raised by 8: a segment at Y 100 gives 3 * 32
            // - 8 = 88.
            const Vector2 at{s.loc.X, std::trunc(s.loc.Y / 32) * 32 - 8};
            const int def = SmashMgr::DefForImage(s.idx);
            // The reserve pool is asked first; the smashable goes live here only when the pool
            // does not take it.
            if (!reserveEntities.AddMapSmashable(at, def))
                SmashMgr::AddSmashable(at, def);
        }
}

EntitySetup MapMgr::ReadEntityScript(const Seg& seg, const EntityScript* es, const Player* gate) {
    EntitySetup s;
    if (seg.intFlag != 0 && seg.intFlag != 1)
        GameConsole::WriteLine("Entity " + seg.texture + " : " + Where(seg.loc) + " has facing " +
                               std::to_string(seg.intFlag) + ", not 0 or 1; it faces right.");
    // The file's 1 becomes face 0, and 0 or a bad value becomes face 1.
    s.face = seg.intFlag == 1 ? 0 : 1;
    if (!es)
        return s;
    // The gate is only recorded here and the remaining lines are still read; CreateMonster is what
    // stops on it.
    s.gatedOut = !EntityAllowed(*es, gate, false, seg.texture);
    for (const auto& words : es->script) {
        if (words.empty())
            continue;
        const std::string& k = words[0];
        // This word has no argument, so it must be handled before the test for two words, which
        // would skip it.
        if (k == "deadin") {
            s.deadin = true;
            s.anim = "deadin";
            s.npcIdleLast = false;
            continue;
        }
        if (words.size() < 2)
            continue;
        const std::string& arg = words[1];
        if (k == "npcstyle") {
            s.npcStyleLine = true;
            if (ApplyNpcStyle(arg, s.npcStyle))
                s.npcStyleValid = true;
            // The animation asked for last wins, whichever word asks. "trap" then "npcstyle" ends
            // in the NPC idle; the other way round, the trap's animation stays. This holds even
            // when the style number is refused.
            s.npcIdleLast = true;
        } else if (k == "brandfire") {
            if (arg == "0" || arg == "1") {
                s.brandFire = arg[0] - '0';
            } else {
                GameConsole::WriteLine("brandfire \"" + arg + "\" of " + seg.texture + " is not a side (0 or 1); using 0.");
                s.brandFire = 0;
            }
        } else if (k == "trap") {
            s.anim = arg;
            s.npcIdleLast = false;
        } else if (k == "boss") {
            s.flag = arg;
            s.boss = true;
            s.anim = "inactive";
            s.npcIdleLast = false;
        } else if (k == "flag") {
            s.flag = arg;
            // Flag and boss lines write the same two fields, so whichever comes last settles both
            // the flag's name and whether this is a boss.
            s.boss = false;
        } else if (k == "chest" || k == "drop" || k == "switch") {
            // Drops add up over several lines, where the other words overwrite. For a switch, the
            // same list holds the names of the sequences it turns on.
            s.drops.push_back(arg);
        }
    }
    return s;
}

bool MapMgr::ApplyNpcStyle(const std::string& arg, int& style) {
    char* end = nullptr;
    const long v = std::strtol(arg.c_str(), &end, 10);
    // The empty test is needed because strtol reads an empty text as 0 with nothing left over,
    // which would pass as a style. A number with trailing letters, such as "3x", is refused, and
    // one too large for a long is clamped by strtol and then fails the range test.
    if (arg.empty() || *end != '\0' || v < NPC::STYLE_NONE || v > NPC::STYLE_SCARECROW_HEAD) {
        GameConsole::WriteLine("npcstyle \"" + arg + "\" is not a style from -1 to 10; ignored.");
        return false;
    }
    style = int(v);
    return true;
}

void MapMgr::AddMarauder(Character& c) {
    // It is placed at the holder's present position and copies its state, so the caller must have
    // settled both first, as CreateMonster does.
    Character* m = CharMgr::Get(CharMgr::AddCharacter(KindNames::MARAUDER, c.loc, c.face, -1, Character::TEAM_BAD_GUYS));
    if (!m || !m->exists)
        return;
    m->removeIfReserve = true;
    m->state = c.state;
    // The two point at each other by ID, so the tie can be followed from either side.
    m->grabbing = c.ID;
    c.grabbedBy = m->ID;
    // The held kind plays the fight: its frames pose the marauder, who holds
    // still while it holds (a holder does not advance its own animation).
    c.anim.SetAnimation("banim");
    c.aggrod = true;
}

void MapMgr::ProcessEntities() {
    ProcessSmashables();
    CreateMonsters(false, false);
    AldreneMgr::InitFromMap();
}

// With orulBatsOnly set, placed entities are left alone and only the bats are cleared and made
// again. Otherwise the whole entity layer is gone through, with refresh limiting it to the kinds
// RefreshType names.
void MapMgr::CreateMonsters(bool refresh, bool orulBatsOnly) {
    if (!map)
        return;
    if (orulBatsOnly) {
        for (int i = 0; i < CharMgr::maxChars; i++) {
            Character& c = CharMgr::character[i];
            const MonsterDef* d = c.exists ? c.GetDef() : nullptr;
            if (d && d->name == "orulbat")
                c.exists = false;
        }
    } else {
        PropCharMgr::ResetBodies();
    }
    // A player whose orul lies lost needs a bat to carry it, unless a placed monster stands right there.
    Player* orulPlayers[2] = {GameStateManager::GetMainPlayer(),
                              GameStateManager::coopPlayerIdx >= 0 ? PlayerMgr::GetCoopPlayer() : nullptr};
    bool needsBat[2] = {false, false};
    for (int k = 0; k < 2; k++)
        needsBat[k] = orulPlayers[k] && (k == 0 || orulPlayers[k] != orulPlayers[0]) &&
                      orulPlayers[k]->orulOwnerVec.X != 0 && orulPlayers[k]->orulOwnerVec.Y != 0;
    const std::vector<Seg>& ents = map->layer[Layer::LAYER_ENTITIES].seg;
    // The text is cut once and kept; a different number of segments is the only other reason to
    // cut it again.
    if (!orulBatsOnly && (!entityScriptsBuilt || entityScript.size() != ents.size())) {
        entityScript.assign(ents.size(), EntityScript{});
        for (size_t i = 0; i < ents.size(); i++)
            entityScript[i].script = CutScript(ents[i].strFlag);
        entityScriptsBuilt = true;
    }
    Player* main = GameStateManager::GetMainPlayer();
    for (size_t i = 0; i < ents.size(); i++) {
        if (!orulBatsOnly && i < entityScript.size()) {
            // The old links are cleared first because CreateMonster may return early, and a
            // leftover index would then name a character that no longer belongs to this segment.
            entityScript[i].charIdx = -1;
            entityScript[i].reserveCharIdx = -1;
            CreateMonster(int(i), main, refresh, true);
        }
        // The positions are compared exactly, with no tolerance. The check also runs in the
        // bats-only pass, where no placed entity is remade.
        for (int k = 0; k < 2; k++)
            if (needsBat[k] && ents[i].loc.X == orulPlayers[k]->orulOwnerVec.X &&
                ents[i].loc.Y == orulPlayers[k]->orulOwnerVec.Y)
                needsBat[k] = false;
    }
    for (int k = 0; k < 2; k++) {
        if (!needsBat[k]) continue;
        const Vector2 at = orulPlayers[k]->orulOwnerVec;
        if (Character* bat = CharMgr::Get(CharMgr::AddCharacter(KindNames::ORUL_BAT, at, 0, -1, Character::TEAM_BAD_GUYS)))
            bat->origVec = at;
    }
    if (orulBatsOnly)
        return;
    // The arenas bind the bosses that now stand in them.
    map->triggerMgr.InitArenas(*map);
}

void MapMgr::CreateMonster(int i, Player* player, bool refresh, bool withProps) {
    // The index has to be valid in both the script list and the segment layer, since both are read
    // below.
    if (!map || i < 0 || i >= int(entityScript.size()) || i >= int(map->layer[Layer::LAYER_ENTITIES].seg.size()))
        return;
    const Seg& seg = map->layer[Layer::LAYER_ENTITIES].seg[i];
    EntityScript& es = entityScript[i];
    // A prop never gets a character index, so ProcessFlagSet would see it as absent on each call.
    // It passes withProps as false, which keeps it from adding the body again.
    if (seg.texture == "deadprop") {
        if (withProps) PropCharMgr::AddPropChar(seg);
        return;
    }
    const MonsterCatalog* cat = Catalogs::monsterCatalog;
    const MonsterDef* def = cat ? cat->Get(cat->GetIdxFromString(seg.texture)) : nullptr;
    if (!def)
        return;
    if (refresh && !RefreshType(def->type))
        return;
    const EntitySetup setup = ReadEntityScript(seg, &es, player);
    if (setup.gatedOut)
        return;
    // Once the reserve pool has taken the segment, nothing goes live here and the remaining setup
    // is not applied.
    if (reserveEntities.AddMapCharacter(seg, i, setup))
        return;
    int idx = CharMgr::AddCharacter(seg.texture, seg.loc, setup.face, -1, Character::TEAM_BAD_GUYS);
    Character* c = CharMgr::Get(idx);
    if (!c)
        return;
    c->mapIdx = i;
    // This keeps the segment's own position, even when the character is dropped to the ground just
    // below.
    c->origVec = seg.loc;
    if (def->hover) {
        c->state = Character::STATE_HOVER;
        c->charAI.hoverTarg = seg.loc;
    } else {
        c->loc.Y = CharCols::GetGround(seg.loc);
        c->state = Character::STATE_GROUND;
    }
    // Animations are laid over one another from general to particular: idle, then sleep or chest
    // by kind, then the marauder's hold, then the script's, and last the one for a flag already
    // set. Moving a step changes which wins.
    c->anim.SetAnimation("idle");
    if (def->ai == MonsterDef::AI_BAT || def->ai == MonsterDef::AI_CROW || def->ai == MonsterDef::AI_BLOB)
        c->anim.SetAnimation("sleep");
    if (def->type == MonsterDef::TYPE_MIMIC)
        c->anim.SetAnimation("chest");
    c->face = setup.face;
    if (def->flags == MonsterDef::FLAGS_SHIP_BATTLE)
        AddMarauder(*c);
    // The script's lines, in their order: the last animation asked for wins.
    if (setup.npcStyleValid)
        c->npcStyle = setup.npcStyle;
    if (setup.brandFire >= 0)
        NPCMgr::SetBrandFire(seg.texture, setup.brandFire);
    if (setup.deadin)
        c->spawnin = 3;
    if (setup.npcIdleLast)
        c->anim.SetNPCIdle();
    else if (!setup.anim.empty())
        c->anim.SetAnimation(setup.anim);
    if (setup.boss)
        c->hp = c->stats.GetMaxHealth();
    c->flag = setup.flag;
    c->boss = setup.boss;
    c->drops = setup.drops;
    Player* main = GameStateManager::GetMainPlayer();
    // The main player's flags decide here, not those of the player passed in, who only opens the
    // gate lines. A chest stays as an open one and a switch as a fired one, while kinds without a
    // case of their own are removed.
    if (main && !c->flag.empty() && main->HasFlag(c->flag)) {
        switch (def->type) {
        case MonsterDef::TYPE_CHEST: c->anim.SetAnimation("opened"); break;
        case MonsterDef::TYPE_SWITCH:
            c->anim.SetAnimation("fired");
            // A switch thrown earlier must also leave its sequences on, without playing them; an
            // obelisk only shows as fired.
            if (def->flags != MonsterDef::FLAGS_OBELISK)
                SetSequenceToOn(c->drops);
            break;
        case MonsterDef::TYPE_DESTRUCTIBLE_TRAP:
            if (def->ai == MonsterDef::AI_RUIN_AXE)
                c->exists = false;
            else
                c->anim.SetAnimation("trap");
            break;
        default: c->exists = false; break;
        }
    }
    // A character removed just above because its flag is set is not remembered as this entity's.
    es.charIdx = c->exists ? idx : -1;
    es.reserveCharIdx = -1;
    // Made where a player's orul was lost: it holds the orul, and fights for it twice as long.
    if (c->exists && !c->boss && PlayerMgr::IsOrulCharacter(c))
        c->hp *= 2;
}

// Looks again at the entities with gate lines after flags have changed. One that is now allowed
// but absent is made, and one now barred is taken out of the reserve or marked to leave. Entities
// without gate lines are passed over.
void MapMgr::ProcessFlagSet(Player* player, bool verbose) {
    if (!map)
        return;
    const std::vector<Seg>& ents = map->layer[Layer::LAYER_ENTITIES].seg;
    for (size_t i = 0; i < entityScript.size() && i < ents.size(); i++) {
        EntityScript& es = entityScript[i];
        bool gated = false;
        for (const auto& words : es.script)
            if (words.size() >= 2 && (words[0] == "disabledflag" || words[0] == "enabledflag"))
                gated = true;
        if (!gated)
            continue;
        const Seg& seg = ents[i];
        const std::string what = seg.texture + " : " + Where(seg.loc);
        Character* live = CharMgr::Get(es.charIdx);
        // A character slot can be freed or used again for someone else, so the index is believed
        // only while that character exists and still names this segment.
        if (live && (!live->exists || live->mapIdx != int(i))) {
            es.charIdx = -1;
            live = nullptr;
        }
        if (EntityAllowed(es, player, verbose, what)) {
            if (!live && es.reserveCharIdx < 0) {
                // Made as a refresh, so only the kinds RefreshType accepts can come in this way.
                CreateMonster(int(i), player, true, false);
                GameConsole::WriteLine("*** Added character " + what);
            }
        } else if (es.reserveCharIdx >= 0) {
            // The entry is blanked in place and not erased, because erasing would shift the later
            // ones and spoil the indices other entities hold.
            if (es.reserveCharIdx < int(reserveEntities.reserveChar.size()))
                reserveEntities.reserveChar[size_t(es.reserveCharIdx)] = ReserveChar{};
            es.reserveCharIdx = -1;
            GameConsole::WriteLine("***Removed reserve character " + what);
        } else if (live) {
            // It goes the next time it is drawn off screen, so nobody sees it
            // vanish; the entity no longer counts it as its character.
            live->flagForNPCRemoval = true;
            es.charIdx = -1;
            GameConsole::WriteLine("*** Removed character " + seg.texture + " (flagged for removal): " + Where(seg.loc));
        }
    }
}

void MapMgr::CheckSafeAldrene(Character& c, Player* player) {
    if (!player)
        return;
    auto hostile = [](const Player* p, const Aldrene* a) {
        // Creed 0 is never hostile, and the range test also keeps the index inside creedStanding.
        return p && a && a->creed > 0 && a->creed < Player::TOTAL_CREEDS && p->creedStanding[a->creed] < 0;
    };
    auto moveTo = [&](Vector2 at) {
        // X is moved to the middle of its 64-unit column: 200 gives 64 * 3 + 32 = 224. Y is taken
        // as it is.
        c.loc = {64.0f * std::trunc(at.X / 64) + 32, at.Y};
    };
    const Aldrene* in = AldreneMgr::Get(AldreneMgr::GetAldreneIn(c));
    if (!in)
        return;
    Player* main = GameStateManager::GetMainPlayer();
    // The co-op player is judged by the main player's standing and goes to the main player's
    // respawn point, without the item or the second check below.
    if (player->ID == GameStateManager::coopPlayerIdx) {
        if (main && hostile(main, in))
            moveTo(main->aldreneRespawnLoc);
        return;
    }
    if (!hostile(player, in))
        return;
    moveTo(player->aldreneRespawnLoc);
    if (!player->playerInv.HasInvItem("bloody_writ"))
        player->AddInvItem("bloody_writ");
    // The respawn point may itself lie in a hostile aldrene, so the test is made again from the
    // new position, with a fixed spot on the ground as the last resort.
    if (hostile(player, AldreneMgr::Get(AldreneMgr::GetAldreneIn(c)))) {
        c.loc = {900, 14800};
        c.loc.Y = CharCols::GetGround(c.loc);
    }
}

// Clears what may come back and then places it anew, in that order, so nothing stands twice.
// Players' characters are spared throughout, and placed kinds outside RefreshType, such as chests,
// stay as they are.
void MapMgr::AldreneRefresh() {
    for (int a = 0; a < AldreneMgr::count; a++) {
        Aldrene& al = AldreneMgr::aldrenes[a];
        // Only desecrated aldrenes lose their characters; their marks are then cleared, so the
        // next refresh leaves them alone.
        if (al.desecrationFrame <= 0)
            continue;
        for (int i = 0; i < CharMgr::maxChars; i++) {
            Character& c = CharMgr::character[i];
            if (c.exists && c.aldreneIdx == al.ID && c.playerIdx < 0)
                c.exists = false;
        }
        al.desecrationFrame = 0;
        al.desecrationAlpha = 0;
    }
    for (int i = 0; i < CharMgr::maxChars; i++) {
        Character& c = CharMgr::character[i];
        if (!c.exists || c.playerIdx >= 0)
            continue;
        if (c.mapIdx >= 0) {
            const MonsterDef* d = c.GetDef();
            if (d && RefreshType(d->type))
                c.exists = false;
        } else if (c.aldreneIdx < 0) {
            c.exists = false;
        }
    }
    reserveEntities.DropRefreshable();
    CreateMonsters(true, false);
}

void MapMgr::FireSequence(const std::vector<std::string>& names) {
    if (!map)
        return;
    for (const std::string& n : names) {
        // Several sequences may share a name, so the search goes on after a match. One that is not
        // off is left alone, and entities are switched on by the name whether or not a sequence
        // has it.
        for (Sequence& s : map->sequenceMgr.sequences)
            if (s.name == n && s.playState == Sequence::STATE_OFF)
                s.Activate();
        entityMgr.SwitchOn(n);
    }
}

// The counterpart of FireSequence for things that already happened: sequences go to their on state
// by SetToOn instead of being activated.
void MapMgr::SetSequenceToOn(const std::vector<std::string>& names) {
    if (!map)
        return;
    for (const std::string& n : names) {
        for (Sequence& s : map->sequenceMgr.sequences)
            if (s.name == n && s.playState == Sequence::STATE_OFF)
                s.SetToOn(*map);
        entityMgr.SwitchOn(n);
    }
}

void MapMgr::ApplyPlayerProgress(const Player& player) {
    if (!map)
        return;
    // Every flag the player holds is tried as a sequence name; one that names no sequence changes
    // none.
    SetSequenceToOn(player.flags);
    map->triggerMgr.SetFromPlayer(*map, player);
}

void MapMgr::SetSequenceToOff(const std::vector<std::string>& names) {
    if (!map)
        return;
    for (const std::string& n : names)
        for (Sequence& s : map->sequenceMgr.sequences)
            if (s.name == n && s.playState == Sequence::STATE_ON)
                s.SetToOff(*map);
}

void MapMgr::DrawRange(int start, int end, Effect* effect, float alpha, Player* player) {
    if (!map || !SpriteTools::sprite)
        return;
    // A batch the caller has open is drawn into and left open; only one begun here is ended here.
    bool own = !SpriteTools::sprite->IsBegun();
    if (own)
        SpriteTools::BeginPMAlpha();
    map->Draw(start, end, glowMgr, effect, alpha, player);
    if (own && SpriteTools::sprite->IsBegun())
        SpriteTools::End();
}

float MapMgr::LightningFlash(float w) {
    if (w >= 0.25f && w < 0.3f)
        return 20 * (0.3f - w);
    if (w >= 0.1f && w < 0.25f)
        return 1;
    if (w < 0.1f)
        return 10 * w;
    return 0;
}

void MapMgr::DrawBack(Effect* effect, float alpha, Player* player) {
    if (!map || !SpriteTools::sprite)
        return;
    map->background = 0;
    bool own = !SpriteTools::sprite->IsBegun();
    if (own)
        SpriteTools::BeginPMAlpha();
    Rectangle view{0, 0, int(ScrollManager::screenSize.X), int(ScrollManager::screenSize.Y)};
    auto drawBack = [&](int pic, Vector3 c, float a) {
        if (mapBack[pic] && a > 0)
            SpriteTools::sprite->Draw(mapBack[pic], view, Color{c.X * a, c.Y * a, c.Z * a, a});
    };
    if (!player) {
        drawBack(0, Vector3{0.9f, 0.9f, 0.9f}, alpha);
    } else if (backCurArea >= 0 && backPrevArea >= 0) {
        // The background picture in the areas' own colours, blended across the transition.
        const int cur = backCurArea, prev = backPrevArea;
        const float t = backTransition;
        Vector3 col{LayerTintCatalog::Blend(cur, prev, t, [](const LayerTintData& d) { return d.bgR; }),
                    LayerTintCatalog::Blend(cur, prev, t, [](const LayerTintData& d) { return d.bgG; }),
                    LayerTintCatalog::Blend(cur, prev, t, [](const LayerTintData& d) { return d.bgB; })};
        if (cur == Map::LAYER_SHIP_OUT || cur == Map::LAYER_STORMY) {
            const float flash = LightningFlash(lightningFrame);
            col = Vector3{col.X + flash, col.Y + flash, col.Z + flash};
        }
        const int curPic = cur == Map::LAYER_RESCUED ? 1 : cur == Map::LAYER_STARRY ? 2 : 0;
        map->background = curPic;
        drawBack(curPic, col, alpha);
        if (cur == Map::LAYER_STARRY) player->camMgr.dotsMgr.DrawStar();
        const int prevPic = prev == Map::LAYER_STARRY ? 2 : 0;
        // The old picture is laid over the new one and fades out, at three quarters of alpha when
        // t is 0.25. When both areas use the same picture the blended colour already does this,
        // and a second copy would only cover it.
        if (prevPic != curPic && t < 1) {
            const LayerTintData& pd = LayerTintCatalog::Get(prev);
            drawBack(prevPic, Vector3{pd.bgR, pd.bgG, pd.bgB}, alpha * (1 - t));
        }
    }
    map->Draw(0, 4, glowMgr, effect, alpha, player);
    if (own && SpriteTools::sprite->IsBegun())
        SpriteTools::End();
}

// The layers are shared out between the draw calls: DrawBack passes 0 to 4, these three pass 6 to
// 11, 11 to 14 and 16 to 19, and DrawBloodBack draws 4, 5, 14 and 15 singly.
void MapMgr::DrawFore(Effect* effect, float alpha, Player* player) { DrawRange(6, 11, effect, alpha, player); }
void MapMgr::DrawIndoorBack(Effect* effect, float alpha, Player* player) { DrawRange(11, 14, effect, alpha, player); }
void MapMgr::DrawIndoorFore(Effect* effect, float alpha, Player* player) { DrawRange(16, 19, effect, alpha, player); }

void MapMgr::DrawBloodBack(int layer, float alpha, Effect* effect, Player* player) {
    if (layer == 4 || layer == 5 || layer == 14 || layer == 15)
        DrawRange(layer, layer + 1, effect, alpha, player);
}

void MapMgr::DrawBackAdditives(float indoors) {
    if (!map)
        return;
    // Both tests hold while the view is between outdoors and indoors: at 0.5 layers 4 and 14 are
    // both drawn, at 0 only 4 and at 1 only 14.
    if (indoors < 1)
        map->DrawAdditives(4);
    if (indoors > 0)
        map->DrawAdditives(14);
}

void MapMgr::DrawForeAdditives(float indoors) {
    if (!map)
        return;
    if (indoors < 1)
        map->DrawAdditives(5);
    if (indoors > 0)
        map->DrawAdditives(15);
}

void MapMgr::DrawPortals(Player* player) {
    if (!SpriteTools::sprite || PortalGlowMgr::totalVecs == 0)
        return;
    // Opens its own additive batch in every case; unlike DrawRange, it does not join one already
    // open.
    SpriteTools::BeginAdditive();
    PortalGlowMgr::Draw(player);
    SpriteTools::End();
}
