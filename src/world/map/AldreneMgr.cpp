/*
 * Builds the Aldrenes from map markers, then runs and draws them. InitFromMap fills the array and
 * has to come before InitFromPlayer, which lays a player's saved creeds and residents over it.
 * Each frame Update advances the clocks for claiming, stalls and desecration, replaces lost
 * residents and sends out guardians; the draw passes turn those same clocks into fades. Claiming
 * and resting heal the player, refill the creed's items and save. A creed of 0 means unclaimed,
 * and an Aldrene's ID is its index both here and in the player's arrays.
 */
#include "world/map/AldreneMgr.h"

#include "audio/Sound.h"
#include "world/game/WorldSound.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "world/character/CharDrawEffects.h"
#include "content/Consumables.h"
#include "world/map/Creeds.h"
#include "content/LootCatalog.h"
#include "content/LootDef.h"
#include "content/SkillTree.h"
#include "content/MonsterCatalog.h"
#include "core/GameConsole.h"
#include "core/Rand.h"
#include "world/game/QuakeManager.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "gfx/XTexture.h"
#include "world/map/Map.h"
#include "world/map/MapFlags.h"
#include "world/map/MapMgr.h"
#include "gfx/ScrollManager.h"
#include "world/online/AldreneVisitor.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "world/player/Player.h"
#include "world/player/PlayerDrawPickups.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "ui/InterfaceRender.h"
#include "world/online/Achievements.h"
#include "content/Catalogs.h"
#include "content/KindNames.h"

namespace {

// A map segment is a marker by its cell's flag, not by a name. The texture and the cell are
// checked first because the flag is read straight from the cell table.
bool IsAldreneMarker(const Seg& s) {
    const XTexture* t = Textures::Get(s.textureIdx);
    return t && t->type == XTexture::TYPE_MAP && t->HasCell(s.idx) &&
           t->cell[s.idx].flags == MapFlags::MAP_FLAGS_ALDRENE;
}

Character* MainChar() { return CharMgr::GetPlayerCharacter(GameStateManager::GetMainPlayer()); }

// The statue of an Aldrene held by a creed: the cell in the consumables sheet
// that the creed's idol names (-1, drawing nothing, when no idol has the flag).
int IdolImg(int creed) { return Consumables::GetFirstValueByFlag(Catalogs::lootCatalog, creed); }

// Whether a world point of the characters' plane shows in the view.
bool OnScreen(Vector2 world) {
    const Vector2 s = ScrollManager::GetScreenLoc(world, ScrollManager::PLAY_DEPTH);
    return s.X >= 0 && s.Y >= 0 && s.X <= 2 * ScrollManager::halfScreenSize.X &&
           s.Y <= 2 * ScrollManager::halfScreenSize.Y;
}

// True when a clock running from `prev` to `now` crosses a 1/rate s step.
bool Tick(float prev, float now, float rate) { return std::floor(prev * rate) != std::floor(now * rate); }

}   // namespace

int Aldrene::CreedFromName(const std::string& name) { return Creeds::FromName(name); }

// The table is indexed by resident type, so its order has to follow the type numbers. Type 0 and
// anything out of range give an empty kind.
const char* Aldrene::MerchantKind(int type) {
    static const char* const KINDS[] = {"",
                                        KindNames::PRIEST,
                                        KindNames::MERCHANT,
                                        KindNames::SMITH,
                                        KindNames::MAGE,
                                        KindNames::CHEMIST,
                                        KindNames::GUIDE,
                                        KindNames::LEADER,
                                        KindNames::SELLSWORD};
    return type > 0 && type < TOTAL_MERCHANT_TYPES ? KINDS[type] : "";
}

void Aldrene::InitFromMarker(int id, Vector2 markerLoc, const std::string& script) {
    *this = Aldrene{};
    ID = id;
    // Snaps the marker to its 64 by 32 cell. A marker at (200, 100) gives cell (3, 3) and loc
    // (224, 102.4): the middle of the column, a little below the row's top.
    x = int(markerLoc.X / 64);
    y = int(markerLoc.Y / 32);
    loc = {64.0f * x + 32, 32.0f * y + 6.4f};
    // Commands are applied in script order and unknown ones are ignored. Each command needs at
    // least one word, since the first is read without a test.
    for (const auto& words : MapMgr::CutScript(script)) {
        const std::string& k = words[0];
        const std::string arg = words.size() > 1 ? words[1] : std::string();
        if (k == "trigger" && !arg.empty()) trigger = arg;
        else if (k == "hasmerchant") AddMerchant(MERCHANT_MERCHANT);
        else if (k == "hasblacksmith") AddMerchant(MERCHANT_BLACKSMITH);
        else if (k == "hasmage") AddMerchant(MERCHANT_MAGE);
        else if (k == "hasalchemist") AddMerchant(MERCHANT_ALCHEMIST);
        else if (k == "hasleader") AddMerchant(MERCHANT_LEADER);
        else if (k == "hassellsword") AddMerchant(MERCHANT_SELLSWORD);
        else if (k == "hascleric" || k == "haspriest") AddMerchant(MERCHANT_PRIEST);
        else if (k == "shrine") shrine = true;
        else if (k == "creed" && words.size() > 1) {
            creed = CreedFromName(arg);
            if (creed > 0) {
                // Starting at 1 skips the flash of a fresh claim, so an Aldrene that the map
                // itself gives a creed looks long settled.
                claimFrame = 1;
                imgIdx = IdolImg(creed);
            }
        }
    }
    // The bounds wait until the whole script is read, as the shrine word may come last. A full
    // Aldrene at cell (20, 30) spans columns 8 to 32 and rows 18 to 32; a wayside one there spans
    // columns 15 to 25 and rows 20 to 32.
    int halfW = shrine ? 5 : 12, up = shrine ? 10 : 12;
    left = x - halfW;
    right = x + halfW;
    top = y - up;
    bottom = y + 2;
}

// Gives a resident type a free stall and returns the stall's index, -1 when that type already has
// one, or -2 when all four are taken.
int Aldrene::AddMerchant(int type) {
    for (int m : merchant)
        if (m == type) return -1;
    // Both orders fill the two inner stalls (1 and 2) before the outer ones; the random row
    // decides which side goes first. The random number must be 0 or 1 to stay inside the table.
    static constexpr int ORDER[2][4] = {{1, 2, 0, 3}, {2, 1, 3, 0}};
    const int* order = ORDER[Rand::GetRandomInt(0, 2)];
    for (int i = 0; i < 4; i++) {
        if (merchant[order[i]] == MERCHANT_OFF) {
            merchant[order[i]] = type;
            return order[i];
        }
    }
    return -2;
}

// The floor point of a stall: 250 or 500 px to either side of the centre, on the lower edge of the
// bottom row. A stall index outside 0 to 3 is clamped, so 7 gives the same point as 3.
Vector2 Aldrene::GetPilgrimLoc(int stall) const {
    static constexpr float D[4] = {-500, -250, 250, 500};
    return {loc.X + D[std::clamp(stall, 0, 3)], 32.0f * (bottom + 1)};
}

bool Aldrene::ContainsAldreneChar(int charIdx) const {
    for (const AldreneChar& ac : aldreneChar)
        if (ac.charIdx == charIdx && charIdx >= 0) return true;
    return false;
}

bool Aldrene::Contains(Vector2 p) const {
    int cx = Map::CellX(p.X), cy = Map::CellY(p.Y);
    // The row below bottom counts too: the stalls' floor line is that row's upper edge, and a
    // character standing on it must be found inside.
    return cx >= left && cx <= right && cy >= top && cy <= bottom + 1;
}

// Marks the Aldrene as held and records the creed for the player, without healing or saving.
// ClaimAndRest adds those steps.
void Aldrene::Claim(int f, Player* player) {
    Achievements::AwardAchievement(Achievements::ACHIEVEMENT_ALDRENE);
    if (!trigger.empty())
        MapMgr::FireSequence({trigger});
    QuakeManager::SetQuake(0.8f, loc);
    // Back to 0 so that Draw plays the claim flash and the décor fades in from nothing.
    claimFrame = 0;
    visitcount = 1;
    if (f >= 1 && f <= 9) creed = f;
    // The statue shows the idol of the creed the Aldrene now holds: a candle lit
    // by a player of no creed leaves the creed, and so its idol, as they were.
    imgIdx = IdolImg(creed);
    // The player's arrays hold TOTAL_ALDRENES entries, so a higher ID is claimed in the world but
    // not recorded.
    if (player && ID >= 0 && ID < Player::TOTAL_ALDRENES) player->aldreneCreed[ID] = creed;
}

// The part that a rest and a claim share: cleanse and heal the character, let the map refresh
// itself, then deal out the creed's items. A player without a character skips the healing but
// still goes through the rest.
void Aldrene::RefreshChar(Player* player) {
    if (!player) return;
    player->lastAldreneIdx = ID;
    WorldSound::Play3DSound("creed", loc, WorldSound::RANGE_CLOSE);
    // Sparks all over the shrine, each flying out from the statue's heart at
    // its distance per second.
    const Vector2 heart = loc + Vector2(0, -30);
    for (int i = 0; i < REST_SPARKS; i++) {
        const Vector2 at{Rand::GetRandomFloat(64.f * left, 64.f * (right + 1)),
                         Rand::GetRandomFloat(32.f * top, 32.f * (bottom + 1))};
        const Vector2 traj = at - heart;
        ParticleManager::AddAdditiveParticle(ParticleCatalog::ALDRENE_BEAM, at, traj, traj.Length(),
                                             std::atan2(traj.Y, traj.X), 0, -1);
    }
    // The co-op player is healed and supplied like the main one, but neither its respawn point nor
    // its visit count changes.
    const bool coop = player->ID == GameStateManager::coopPlayerIdx;
    if (Character* c = CharMgr::GetPlayerCharacter(player)) {
        c->buffs.Cleanse(true);
        c->hpCapDmg = c->spCapDmg = 0;
        c->hp = c->stats.GetMaxHealth();
        c->mp = c->stats.GetMaxMP();
        c->stamina = c->update.MaxStamina();
        if (!coop) player->respawnLoc = c->loc;
    }
    MapMgr::AldreneRefresh();
    SetCreedLoadout(player);
    if (!coop && ID >= 0 && ID < Player::TOTAL_ALDRENES) player->aldreneVisitCount[ID]++;
    // The callers (a rest at the statue, a claim) save once the rest is done.
}

// Begins the expulsion of a creed. It is refused while one is running, at a wayside shrine, and
// where no creed holds the Aldrene.
void Aldrene::StartDesecration(Player* player) {
    if (desecrationFrame > 0 || shrine || creed == 0) return;
    desecrationFrame = 1;
    // Wave 1 is the residents already bound here. Update raises the number before it spawns, so
    // guardians come for waves 2 and 3, and going past 3 ends the desecration.
    desecrationWave = 1;
    desecrationWavesTotal = 3;
    // A negative standing makes GetAldreneBuy refuse this player at every Aldrene of the creed.
    if (player && creed < Player::TOTAL_CREEDS) player->creedStanding[creed] = -1;
}

bool Aldrene::AnyBoundChar() const {
    for (int i = 0; i < CharMgr::maxChars; i++) {
        const Character& o = CharMgr::character[i];
        // Residents and guardians both carry this ID in aldreneIdx, so either kind holds a wave
        // open until its hp is gone. Characters bound to a player don't count.
        if (o.exists && o.aldreneIdx == ID && o.playerIdx < 0 && o.hp > 0) return true;
    }
    return false;
}

void Aldrene::SpawnGuardians() {
    // Wave 2 pairs a mage with a guardian, wave 3 a horseman with a mage. The coin toss below
    // swaps which side each comes from.
    std::string a = desecrationWave == 2 ? KindNames::GUARD_MAGE : KindNames::HORSEMAN;
    std::string b = desecrationWave == 2 ? KindNames::GUARDIAN : KindNames::GUARD_MAGE;
    if (Rand::CoinToss(0.5f)) std::swap(a, b);
    // Swaps in the creed's own variant. With creed 2 both the guardian and the mage change; with
    // creed 5 the guardian does; creeds without a variant get the general guardian.
    auto creedKind = [&](const std::string& k) -> std::string {
        if (k == KindNames::GUARDIAN)
            return creed == 2   ? KindNames::GUARDIAN_CLERIC
                   : creed == 5 ? KindNames::GUARDIAN_ROTTEN
                   : creed == 3 ? KindNames::GUARDIAN
                                : KindNames::GUARDIAN_GEN;
        if (k == KindNames::GUARD_MAGE && creed == 2) return KindNames::GUARD_MAGE_CLERIC;
        return k;
    };
    Character* target = MainChar();
    if (Character* co = CharMgr::GetPlayerCharacter(PlayerMgr::Get(GameStateManager::coopPlayerIdx))) {
        // Both guards go for the nearer of the two players, measured as the sum of the x and y
        // distances. With the main player at 300 + 50 and the co-op one at 200 + 100, the co-op
        // player is picked.
        if (co->exists && (!target || std::fabs(co->loc.X - loc.X) + std::fabs(co->loc.Y - loc.Y) <
                                          std::fabs(target->loc.X - loc.X) + std::fabs(target->loc.Y - loc.Y)))
            target = co;
    }
    const float floorY = 32.0f * bottom - 64;
    // They enter at the outer edges of the area, above the floor, facing inwards, and are then set
    // down on the ground.
    const Vector2 at[2] = {{64.0f * right + 64, floorY}, {64.0f * left, floorY}};
    const std::string kinds[2] = {creedKind(a), creedKind(b)};
    for (int i = 0; i < 2; i++) {
        int idx = CharMgr::AddCharacter(kinds[i], at[i], i == 0 ? Character::FACE_LEFT : Character::FACE_RIGHT, -1,
                                        Character::TEAM_BAD_GUYS);
        Character* g = CharMgr::Get(idx);
        if (!g) continue;
        g->loc.Y = CharCols::GetGround(g->loc);
        g->state = Character::STATE_GROUND;
        // This binding is what AnyBoundChar looks for; without it the next wave would not wait for
        // this guard.
        g->aldreneIdx = ID;
        g->aggrod = true;
        g->charAI.targetIdx = target ? target->ID : -1;
        g->charAI.alertMode = CharAI::ALERT_MODE_ACTIVE;
        g->charAI.alertFrame = 20;
        g->charAI.job = CharAI::JOB_ATTACK;
        g->charAI.jobFrame = 10;
        g->charAI.attackFrame = -1;
    }
}

// Brings in the resident of a stall from a random edge of the area. The kind depends on both the
// stall's type and the creed, so the two must be set beforehand.
void Aldrene::SpawnResident(int stall) {
    const std::string kind = Creeds::ResidentKind(MerchantKind(merchant[stall]), creed);
    bool rightSide = Rand::CoinToss(0.5f);
    Vector2 at = rightSide ? Vector2(64.0f * right + 64, 32.0f * bottom - 64) : Vector2(64.0f * left, 32.0f * bottom - 64);
    int idx = CharMgr::AddCharacter(kind, at, rightSide ? Character::FACE_LEFT : Character::FACE_RIGHT, -1,
                                    Character::TEAM_GOOD_GUYS);
    Character* r = CharMgr::Get(idx);
    if (!r) return;
    r->loc.Y = CharCols::GetGround(r->loc);
    r->state = Character::STATE_GROUND;
    r->anim.SetAnimation("idle");
    r->aldreneIdx = ID;
    // Recording the pool index stops Update from spawning another resident for this stall on the
    // next frame.
    aldreneChar[stall].charIdx = idx;
}

void Aldrene::Update(float ft) {
    frame += ft;
    if (desecrationFrame > 0) {
        float prev = desecrationFrame;
        desecrationFrame += ft;
        desecrationAlpha = std::min(1.0f, desecrationAlpha + ft);
        // True on the frame in which the clock passes a whole second, such as 11.98 to 12.01, so
        // the search through the pool runs once a second at most.
        const bool tick = std::floor(prev) != std::floor(desecrationFrame);
        // The first check comes as the clock passes 10 s. When nobody bound here is left alive,
        // the next wave starts; otherwise the check is repeated a second later.
        if (desecrationFrame > 10 && tick) {
            if (!AnyBoundChar()) {
                desecrationWave++;
                if (desecrationWave <= desecrationWavesTotal) {
                    SpawnGuardians();
                } else {
                    // The last wave is beaten. Creed and stalls are cleared both here and in the
                    // main player's record, otherwise InitFromPlayer would bring them back.
                    desecrationFrame = 0;
                    GameStateManager::Expunge();
                    if (Player* p = GameStateManager::GetMainPlayer()) {
                        p->expungedCount++;
                        p->AddInvItem("expunged_heart");
                        if (ID >= 0 && ID < Player::TOTAL_ALDRENES) {
                            p->aldrenePilgrim[ID].fill(0);
                            p->aldreneCreed[ID] = 0;
                        }
                    }
                    merchant.fill(MERCHANT_OFF);
                    creed = 0;
                }
            }
        } else if (desecrationFrame < 6) {
            Character* m = MainChar();
            Character* co = CharMgr::GetPlayerCharacter(PlayerMgr::Get(GameStateManager::coopPlayerIdx));
            // In the first 6 seconds the desecration is called off once no player is inside; one
            // of the two staying is enough. After that, leaving changes nothing. The standing lost
            // in StartDesecration is not given back.
            bool inside = (m && m->exists && Contains(m->loc)) || (co && co->exists && Contains(co->loc));
            if (!inside) desecrationFrame = 0;
        }
    } else {
        desecrationAlpha = std::max(0.0f, desecrationAlpha - ft);
    }
    if (creed != 0) {
        claimFrame += ft;
        WorldSound::PlaySpre(Sound::SPRE_CHIMES, loc, WorldSound::RANGE_CLOSE);
        for (int s = 0; s < BASE_CHARS; s++) {
            if (merchant[s] == MERCHANT_OFF) continue;
            AldreneChar& ac = aldreneChar[s];
            ac.settingAlpha = std::min(1.0f, ac.settingAlpha + ft);
            // A slot holding ALDRENE_RESERVE_IDX is left alone, as that value is a mark and not a
            // pool index.
            if (ac.charIdx >= 0 && ac.charIdx != AldreneChar::ALDRENE_RESERVE_IDX) {
                Character* r = CharMgr::Get(ac.charIdx);
                // The pool slot may since have been emptied or given to another character, so the
                // binding is checked along with the existence.
                if (!r || !r->exists || r->aldreneIdx != ID) ac.charIdx = -1;
            }
            // A lost resident is replaced in the same frame, except during a desecration, when the
            // stall must stay empty for the waves to end.
            if (ac.charIdx < 0 && desecrationFrame <= 0) SpawnResident(s);
        }
    } else {
        // Unclaimed, the clock is first cut to 1.5 and then runs down at a quarter of real time: a
        // value of 40 reaches 0 after 6 seconds.
        claimFrame = std::max(0.0f, std::min(claimFrame, 1.5f) - ft / 4);
        for (int s = 0; s < BASE_CHARS; s++)
            aldreneChar[s].settingAlpha = std::max(0.0f, aldreneChar[s].settingAlpha - ft);
    }
    if (desecrationFrame <= 0)
        AmbientParticles(frame - ft, frame);
}

void Aldrene::AmbientParticles(float prev, float now) {
    // An alchemist's stall on screen breathes its fumes.
    if (creed != 0 && Tick(prev, now, 10)) {
        for (int s = 0; s < BASE_CHARS; s++) {
            const Vector2 at = GetPilgrimLoc(s) + Vector2(-50, -22);
            if (merchant[s] == MERCHANT_ALCHEMIST && OnScreen(at))
                ParticleManager::AddBackSubtractiveParticle(ParticleCatalog::POISON, at, {0, -40}, 1, 0, 0, -1);
        }
    }
    // One step per crossing: at 60 a second, a frame lasting a tenth of a second still gives a
    // single batch. Creed 1 steps 10 times a second, with four particles each.
    if (!Tick(prev, now, creed == 1 ? 10 : 60))
        return;
    // The middle of the marker's cell, 9.6 px lower than loc.
    const Vector2 marker(64.f * x + 32, 32.f * y + 16);
    auto rectPoint = [&] {
        return Vector2{Rand::GetRandomFloat(64.f * left, 64.f * (right + 1)),
                       Rand::GetRandomFloat(32.f * top, 32.f * (bottom + 1))};
    };
    if (shrine) {
        if (!OnScreen(loc)) return;
        const float t = Map::delta;
        // The flame sways with the map's clock: sideways speed stays within -30 to 50, upward
        // speed within 210 to 390.
        const Vector2 v{10 + 20 * std::cos(2 * t) + Rand::GetRandomFloat(-20, 20),
                        -300 + 50 * std::sin(2 * t) + Rand::GetRandomFloat(-40, 40)};
        ParticleManager::AddBackSubtractiveParticle(ParticleCatalog::CANDLE, loc, v, 1, 0, 0, -1);
        // A wayside shrine shows its candle whatever creed it has, so the creed effects below
        // belong to full Aldrenes.
        return;
    }
    switch (creed) {
    case 8: {
        // Runs for the first 5 of every 15 seconds: at frame 17 the remainder is 2 and it shows,
        // at 22 it is 7 and it rests.
        if (std::fmod(frame, 15.f) >= 5) break;
        const float a = Rand::GetRandomFloat(0, 6.2831853f);
        // A random point on a ring of radius 80, centred 170 px above the marker.
        const Vector2 at = marker + Vector2(0, -170) + Vector2(std::cos(a), std::sin(a)) * 80;
        if (OnScreen(at)) ParticleManager::AddBackAdditiveParticle(ParticleCatalog::ELEMENTAL_DECAY, at, {}, 2, 0, 0, -1);
        break;
    }
    case 2: {
        const Vector2 at = marker + Vector2(0, -90);
        if (!OnScreen(at)) break;
        ParticleManager::AddBackAdditiveParticle(ParticleCatalog::ALDREN_WATER, at, {}, 0.1f, 0, 0, -1);
        ParticleManager::AddBackRefractParticle(ParticleCatalog::REFRACT_ALDREN_WATER, at, {}, 0.1f, 0, 0, -1);
        break;
    }
    case 3:
    case 4: {
        // Motes rise fast from the shrine's floor, larger nearer its heart.
        const Vector2 centre = creed == 4 ? loc + Vector2(0, -300) : loc;
        for (int i = 0; i < (creed == 4 ? 5 : 2); i++) {
            const Vector2 at = rectPoint();
            const float d2 = (at - centre).LengthSquared();
            // Points are drawn over the whole area, but those about 316 px or more from the centre
            // are dropped. The size falls with the squared distance: at 200 px it is 1 - 40000 /
            // 100000 = 0.6.
            if (d2 >= 100000 || !OnScreen(at)) continue;
            ParticleManager::AddBackAdditiveParticle(ParticleCatalog::ALDRENE_GLOW, at,
                                                     {0, Rand::GetRandomFloat(-400, -200)}, 1 - d2 / 100000, 0, 0, -1);
        }
        break;
    }
    case 1:
        for (int i = 0; i < 4; i++) {
            // A column 100 px wide, from 200 px below the area's top down to the bottom row.
            const Vector2 at{Rand::GetRandomFloat(64.f * x - 50, 64.f * x + 50),
                             Rand::GetRandomFloat(32.f * top + 200, 32.f * bottom)};
            if (!OnScreen(at)) continue;
            const int drift = Rand::GetRandomInt(0, 3);
            // Draw 1 drifts left, 2 drifts right, and 0 hangs still.
            const Vector2 v = drift == 1 ? Vector2(-240, 50) : drift == 2 ? Vector2(240, 50) : Vector2(0, 0);
            // The size is 2 at the statue and shrinks with the squared distance: 500 px away it is
            // 2 * (1 - 0.25) = 1.5.
            const float d2 = (at - loc).LengthSquared();
            ParticleManager::AddBackAdditiveParticle(ParticleCatalog::ALDRENE_GLOW, at, v, 2 * (1 - d2 / 1000000), 0, 0,
                                                     -1);
        }
        break;
    default: break;
    }
}

void AldreneMgr::Reset() {
    for (Aldrene& a : aldrenes)
        a = Aldrene{};
    count = 0;
}

void AldreneMgr::InitFromMap() {
    Reset();
    if (!MapMgr::map) return;
    // Layer 15 is read before layer 5, and IDs are handed out in that order. Player records are
    // indexed by ID, so changing the order would attach saved creeds to other Aldrenes.
    for (int L : {15, 5}) {
        for (const Seg& s : MapMgr::map->layer[L].seg) {
            if (!IsAldreneMarker(s)) continue;
            // Markers beyond the array's size are ignored.
            if (count >= MAX_ALDRENES) return;
            aldrenes[count].InitFromMarker(count, s.loc, s.strFlag);
            count++;
        }
    }
}

void AldreneMgr::Update(float ft) {
    for (int i = 0; i < count; i++)
        aldrenes[i].Update(ft);
}

// The index of the Aldrene whose area holds the character, or -1. Where areas overlap, the lower
// index wins.
int AldreneMgr::GetAldreneIn(const Character& c) {
    for (int i = 0; i < count; i++)
        if (aldrenes[i].Contains(c.loc)) return i;
    return -1;
}

// Tells whether the player stands at a statue it could act on: the plain ID when unclaimed, the ID
// plus ALDRENE_OTHER_CREED when a creed holds it, else -1. The co-op player gets -1 everywhere.
int AldreneMgr::GetAldreneClaim(const Player* player, int id) {
    if (!player || player->ID == GameStateManager::coopPlayerIdx) return -1;
    const Aldrene* a = Get(id);
    const Character* c = CharMgr::GetPlayerCharacter(player);
    if (!a || !c) return -1;
    // Y grows downwards: the character has to be below loc by more than 0 and at most 128 px.
    if (!(a->loc.Y < c->loc.Y && c->loc.Y <= a->loc.Y + 128)) return -1;
    if (std::fabs(c->loc.X - a->loc.X) >= 120) return -1;
    return a->creed != 0 ? a->ID + ALDRENE_OTHER_CREED : a->ID;
}

// Gives 0 both outside every Aldrene and inside an unclaimed one, so callers can't tell the two
// apart.
int AldreneMgr::GetAldreneCreed(const Player* player) {
    const Character* c = CharMgr::GetPlayerCharacter(player);
    if (!c) return 0;
    const Aldrene* a = Get(GetAldreneIn(*c));
    return a ? a->creed : 0;
}

// Copies the world's state into the player's record. Entries with no Aldrene on this map are
// zeroed, so nothing from an earlier record stays in them.
void AldreneMgr::InitToPlayer(Player* p) {
    if (!p) return;
    for (int i = 0; i < Player::TOTAL_ALDRENES; i++) {
        const Aldrene* a = Get(i);
        p->aldreneCreed[i] = a ? a->creed : 0;
        p->aldreneVisitCount[i] = a ? a->visitcount : 0;
        for (int s = 0; s < Player::PILGRIMS; s++)
            p->aldrenePilgrim[i][s] = a ? a->merchant[s] : 0;
    }
}

void AldreneMgr::InitFromPlayer(Player* p) {
    if (!p) return;
    for (int i = 0; i < count && i < Player::TOTAL_ALDRENES; i++)
        InitFromPlayerCreed(p, i);
}

// ---- Residents and the player's side ----

void AldreneMgr::InitFromPlayerCreed(Player* p, int id) {
    Aldrene* found = Get(id);
    if (!p || !found || id >= Player::TOTAL_ALDRENES) return;
    Aldrene& a = *found;
    // The saved creed replaces the one from the map script, even when it is 0.
    a.creed = p->aldreneCreed[id];
    if (a.creed < 0 || a.creed >= Player::TOTAL_CREEDS) {
        GameConsole::WriteLine("Aldrene " + std::to_string(id) + " has an unknown creed " + std::to_string(a.creed));
        a.creed = 0;
    }
    // An unclaimed Aldrene stops here and keeps the residents its script gave it.
    if (a.creed <= 0) return;
    for (int s = 0; s < Aldrene::BASE_CHARS; s++) {
        const int m = p->aldrenePilgrim[id][s];
        const bool known = m >= 0 && m < Aldrene::TOTAL_MERCHANT_TYPES;
        if (!known)
            GameConsole::WriteLine("Aldrene " + std::to_string(id) + " has an unknown resident " + std::to_string(m));
        // Saved residents replace the random stall placing of AddMerchant, so each returns to its
        // old stall. An unknown type is logged and leaves its stall off.
        a.merchant[s] = known ? m : 0;
    }
    a.visitcount = p->aldreneVisitCount[id];
    a.imgIdx = IdolImg(a.creed);
    a.claimFrame = 0;
    // Sets the trigger's sequence to on, where a new claim fires it.
    if (!a.trigger.empty())
        MapMgr::SetSequenceToOn({a.trigger});
    // Pool indices are not saved. Clearing them makes the next Update spawn the residents anew.
    for (AldreneChar& ac : a.aldreneChar)
        ac.charIdx = -1;
}

int AldreneMgr::GetAldreneAt(Vector2 point) {
    for (int i = 0; i < count; i++)
        if (aldrenes[i].Contains(point)) return i;
    return -1;
}

Aldrene* AldreneMgr::GetResidentsAldrene(const Character& c) {
    Aldrene* a = Get(c.aldreneIdx);
    // Guardians carry aldreneIdx too, so the character must also hold a resident slot here.
    return a && a->ContainsAldreneChar(c.ID) ? a : nullptr;
}

// What the player can deal with here: CHAR_ICON for the statue, a stall number for a resident, or
// -1. An unclaimed Aldrene, one under desecration and a creed with negative standing all refuse.
int AldreneMgr::GetAldreneBuy(const Player* player, int id) {
    const Aldrene* a = Get(id);
    const Character* c = CharMgr::GetPlayerCharacter(player);
    if (!player || !a || !c || a->creed <= 0 || a->desecrationFrame > 0) return -1;
    if (a->creed < Player::TOTAL_CREEDS && player->creedStanding[a->creed] < 0) return -1;
    // Facing right the player stands left of what it faces, and the other way round.
    auto faces = [c](float x) {
        // The reach is longer on the side being faced. For something at x = 1000, a player facing
        // right must stand between 880 and 1060, one facing left between 940 and 1120.
        return c->face == Character::FACE_RIGHT ? c->loc.X > x - 120 && c->loc.X < x + 60
                                                : c->loc.X > x - 60 && c->loc.X < x + 120;
    };
    // The statue is tried first, so it wins when a resident is also within reach.
    if (a->loc.Y < c->loc.Y && c->loc.Y <= a->loc.Y + 128 && faces(a->loc.X)) return CHAR_ICON;
    for (int s = 0; s < Aldrene::BASE_CHARS; s++) {
        const Character* r = CharMgr::Get(a->aldreneChar[s].charIdx);
        if (r && r->exists && std::fabs(r->loc.Y - c->loc.Y) < 10 && faces(r->loc.X)) return s;
    }
    return -1;
}


std::string Aldrene::CreedConsumable(int creed, int i) { return Creeds::Consumable(creed, i); }

bool Aldrene::IsCreedItem(const LootDef* def) {
    if (!def || def->category != LootCatalog::CATEGORY_CONSUMABLE) return false;
    const int f = def->flags;
    // SetCreedLoadout takes back only consumables whose flag is listed here. A new creed item
    // needs its flag in this list, or old stacks stay in the inventory and each rest adds to them.
    return f == 0 || (f >= 39 && f <= 50) || (f >= 69 && f <= 73) || f == 77 || (f >= 79 && f <= 86) ||
           (f >= 88 && f <= 90);
}

void Aldrene::SetCreedLoadout(Player* player) {
    if (!player) return;
    // A wayside shrine serves the last creed the player has a level in.
    if (shrine) {
        // The loop doesn't stop at the first match, so the highest number wins: levels in creeds 2
        // and 5 give 5. With no level at all, the creed stays as it was.
        for (int i = 0; i < Player::TOTAL_CREEDS; i++)
            if (player->creedLevel[i] >= 1) creed = i;
    }
    // Cleared so that the pickups shown are those of this refill alone.
    player->pickup.clear();
    player->hasPickup = false;
    Character* c = CharMgr::GetPlayerCharacter(player);
    if (c) {
        // The creed's items are taken back whole, then handed out afresh: what
        // a creed gave, and what the hero holds of the kinds this creed hands
        // out (the refill sets their count). Other kinds a creed may give but
        // the hero found in a chest or bought stay his.
        PlayerInv& inv = player->playerInv;
        std::array<std::string, 4> gives;
        if (creed > 0 && creed < Player::TOTAL_CREEDS)
            for (int i = 0; i < 4; i++) {
                const std::string key = CreedConsumable(creed, i);
                // The part after a slash is a quantity, not part of the name, and has to go before
                // the comparison with inventory names.
                gives[size_t(i)] = key.substr(0, key.find('/'));
            }
        for (int i = 0; i < PlayerInv::TOTAL_SLOTS; i++) {
            const auto& slot = inv.inventory[i];
            if (!slot || !IsCreedItem(slot->GetDef())) continue;
            const bool given = slot->aldreneConsumableCreed > 0;
            if (!given && std::find(gives.begin(), gives.end(), slot->name) == gives.end()) continue;
            inv.inventory[i].reset();
            // Quick slots refer to the inventory by index. One left pointing at the emptied place
            // would take on whatever is put there next.
            for (CharEquipment::EquippedLoot& q : c->equipment.consumable)
                if (q.invIdx == i) q.catalogIdx = q.invIdx = -1;
        }
        if (creed > 0 && creed < Player::TOTAL_CREEDS)
            for (int i = 0; i < 4; i++) GiveCreedItem(player, i);
    }
    // Comes last, so what is published includes the new loadout. The character may be null here.
    AldreneVisitor::Publish(*this, *player, c);
}

// Hands out the creed's i-th consumable. The creed must be within the player's creed arrays, which
// SetCreedLoadout checks before calling.
void Aldrene::GiveCreedItem(Player* player, int i) {
    std::string key = CreedConsumable(creed, i);
    // Item 0 starts from 3 plus the health potion skill, item 1 from the mana potion skill, the
    // others from 0. With skill 2 and one unlock, item 0 comes to 3 + 2 + 1 = 6.
    int count = i == 0 ? 3 + player->stats.itemClass[SkillTree::TYPE_HEALTH_POTIONS]
              : i == 1 ? player->stats.itemClass[SkillTree::TYPE_MANA_POTIONS]
                       : 0;
    if (player->creedLevel[creed] >= 1) count += player->creedUnlocks[creed][i];
    if (count <= 0 || key.empty()) return;
    if (const size_t cut = key.find('/'); cut != std::string::npos) {
        // A key such as "name/5" multiplies the count, so 2 becomes 10. A suffix that isn't a
        // number counts as 0 and nothing is given.
        count *= std::max(0, std::atoi(key.c_str() + cut + 1));
        key.resize(cut);
    }
    InvLoot item;
    item.InitFromName(key);
    if (item.catalogIdx < 0 || count <= 0) return;
    // This mark lets the next rest take the item back, whichever creed handed it out.
    item.aldreneConsumableCreed = creed;
    const int slot = player->playerInv.Add(item, true, count);
    if (slot >= 0)
        PlayerDrawPickups::AddPickup(player->pickup, player->hasPickup, player->pickupFrame, slot, item.category,
                                     item.catalogIdx, count);
}

int Aldrene::GetResidentStall(int charIdx) const {
    if (charIdx < 0) return -1;
    for (int s = 0; s < TOTAL_CHARS; s++)
        if (aldreneChar[s].charIdx == charIdx) return s;
    return -1;
}

// Empties the resident's slot. In peace the stall keeps its type, and Update sends a replacement;
// during a desecration the stall is turned off as well, so the loss lasts.
void Aldrene::FreeResident(int charIdx) {
    const int s = GetResidentStall(charIdx);
    if (s < 0) return;
    aldreneChar[s].charIdx = -1;
    if (desecrationFrame > 0 && s < BASE_CHARS) merchant[s] = MERCHANT_OFF;
}

// Takes residents and guardians out of the world at once, without a death. The stalls keep their
// types, so a claimed Aldrene fills again on its next Update outside a desecration.
void Aldrene::RemoveBoundChars() {
    for (int i = 0; i < CharMgr::maxChars; i++) {
        Character& o = CharMgr::character[i];
        if (o.exists && o.aldreneIdx == ID && o.playerIdx < 0) o.exists = false;
    }
    for (AldreneChar& ac : aldreneChar)
        ac.charIdx = -1;
}

void Aldrene::RestAtStatue(Player* player) {
    if (!player) return;
    player->aldreneRestCount++;
    Character* c = CharMgr::GetPlayerCharacter(player);
    if (c) {
        c->update.CheckDropTorch(player);
        if (shrine) c->anim.SetAnimation("shrine");
    }
    RefreshChar(player);
    // Saved after RefreshChar, so the file holds the new respawn point, the healed state and the
    // refilled items.
    player->WriteCharSave(c);
}

void Aldrene::ClaimAndRest(int f, Player* player) {
    if (!player) return;
    Claim(f, player);
    if (ID >= 0 && ID < Player::TOTAL_ALDRENES) player->aldreneCreed[ID] = creed;
    RefreshChar(player);
    // The bonuses are set after the claim is recorded and before the save.
    player->SetAldreneBonuses(player->zoneEnter);
    player->WriteCharSave(CharMgr::GetPlayerCharacter(player));
}

// The statues, stalls and creed décor: the shrines' own "aldrenes" sheet holds
// the glows, stalls and architecture, the "consumables" sheet the statues.
namespace {

// Cells of the shrine sheet each stall draws behind and in front of its
// resident, by resident type (-1 none).
struct StallCells {
    int back0, back1, front;
    bool frontMirrored;
};
// Indexed by resident type, in the same order as the table in MerchantKind; a new type needs a row
// in both.
constexpr std::array<StallCells, Aldrene::TOTAL_MERCHANT_TYPES> STALL_CELLS{{
    {-1, -1, -1, false},   // off
    {-1, -1, 86, false},   // priest
    {82, 83, 84, false},   // merchant
    {80, 81, 79, false},   // smith
    {-1, -1, 85, false},   // mage
    {-1, -1, 127, false},  // chemist
    {128, -1, 129, false}, // guide
    {-1, -1, 85, true},    // leader: the banner is its back
    {131, -1, -1, false},  // sellsword
}};
constexpr int CELL_GLOW = 0;
constexpr int CELL_BANNER_CLOTH = 167, CELL_BANNER_POLE = 168;
// The banner's cloth hangs this far above the stall's floor point: the
// creed's emblem and idol go there.
constexpr float BANNER_EMBLEM_RISE = 135;
// The candle of a claimed wayside shrine stands in its niche, beside the figure.
const Vector2 WAYSIDE_CANDLE{22, 38};
constexpr int WAYSIDE_STATUE_CELL = 71;

XTexture* NamedSheet(const char* name) {
    XTexture* t = Textures::Get(Textures::GetTextureIdx(name));
    // The sheet's own name is compared, so a lookup that lands on another texture gives null
    // instead of the wrong art.
    return t && t->name == name ? t : nullptr;
}
XTexture* ShrineSheet() { return NamedSheet(AldreneMgr::SHEET_NAME); }
XTexture* ConsumableSheet() { return NamedSheet("consumables"); }

// Draws a cell at a world point, on the characters' plane (depth 0) unless a
// depth is given; a missing sheet or cell draws nothing.
void DrawWorldCell(XTexture* sheet, int idx, Vector2 world, float scale, float rotation, Color c, bool mirror = false,
                   float depth = 0) {
    if (!sheet || !sheet->HasCell(idx) || c.A <= 0)
        return;
    const float size = ScrollManager::GetSize(depth);
    const Vector2 at = ScrollManager::GetScreenLoc(world, depth);
    if (mirror)
        sheet->DrawFlipped(at, idx, Vector2(scale * size, scale * size), rotation, c.R, c.G, c.B, c.A);
    else
        sheet->Draw(at, idx, Vector2(scale * size, scale * size), rotation, c.R, c.G, c.B, c.A);
}

// Multiplies the leader's banner cloth. Creeds without an entry, such as 7 and 9, leave it white.
Color CreedTint(int creed) {
    switch (creed) {
    case 1: return Color(0.9f, 0.95f, 1, 1);
    case 2: return Color(0.73f, 0.65f, 0.69f, 1);
    case 3: return Color(1, 0.66f, 0.34f, 1);
    case 4: return Color(0.4f, 0.5f, 0.4f, 1);
    case 5: return Color(0.2f, 0.1f, 0.1f, 1);
    case 6: return Color(1, 1, 0.5f, 1);
    case 8: return Color(0.67f, 0.53f, 0.72f, 1);
    default: return Color(1, 1, 1, 1);
    }
}

// The Aldrene's own alpha: the caller's, lowered by a desecration past its
// first second; 0 means it is not drawn at all, as is one out of view.
float DrawAlpha(const Aldrene& a, float alpha) {
    const Vector2 d = a.loc - ScrollManager::scroll;
    if (!(std::fabs(d.X) < 1200 && std::fabs(d.Y) < 600))
        return 0;
    // Each second past the first takes away 0.2: at 3.5 s the alpha is 0.5, and from 6 s on the
    // Aldrene is not drawn.
    if (a.desecrationFrame > 1)
        alpha -= 0.2f * (a.desecrationFrame - 1);
    return std::clamp(alpha, 0.f, 1.f);
}

// The middle column's centre, one row above the area. With columns 8 to 32 and top 18 this is
// (1312, 544), straight above loc.
Vector2 TopCentre(const Aldrene& a) { return Vector2(32.f * (a.left + a.right) + 32, 32.f * a.top - 32); }

Color Hazed(float alpha, float depth) {
    const float k = depth >= 2 ? 0.5f : 0.7f;
    return Color(k, k * 0.95f, k * 0.9f, alpha);
}

float StallScale(int type) { return type == Aldrene::MERCHANT_SELLSWORD ? 0.7f : 0.5f; }

// Runs the draws in an additive batch, then goes back to the caller's alpha batch.
template <class F> void Additive(F&& draws) {
    // Needs an alpha batch to be open already, since it ends that one first and leaves a new one
    // open.
    SpriteTools::End();
    SpriteTools::BeginAdditive();
    draws();
    SpriteTools::End();
    SpriteTools::BeginAlpha();
}

// Runs twice a frame: Draw asks for the back cells and DrawFore for the front ones, so that
// residents can be drawn between the two.
void DrawStalls(const Aldrene& a, float alpha, bool front) {
    XTexture* sheet = ShrineSheet();
    for (int i = 0; i < Aldrene::BASE_CHARS; i++) {
        const int type = a.merchant[i];
        if (type <= 0 || type >= Aldrene::TOTAL_MERCHANT_TYPES)
            continue;
        const float al = alpha * std::clamp(a.aldreneChar[i].settingAlpha, 0.f, 1.f);
        if (al <= 0)
            continue;
        const StallCells& cells = STALL_CELLS[type];
        const Vector2 at = a.GetPilgrimLoc(i);
        const float s = StallScale(type);
        if (front) {
            DrawWorldCell(sheet, cells.front, at, s, 0, Color(1, 1, 1, al), cells.frontMirrored);
            continue;
        }
        DrawWorldCell(sheet, cells.back0, at, s, 0, Color(1, 1, 1, al));
        DrawWorldCell(sheet, cells.back1, at, s, 0, Color(1, 1, 1, al));
        if (type == Aldrene::MERCHANT_LEADER) {
            Color tint = CreedTint(a.creed);
            tint.A = al;
            // Pole, then cloth, then emblem: each lies over the one before.
            DrawWorldCell(sheet, CELL_BANNER_POLE, at, s, 0, Color(1, 1, 1, al));
            DrawWorldCell(sheet, CELL_BANNER_CLOTH, at, s, 0, tint);
            const Vector2 emblem = at + Vector2(0, -BANNER_EMBLEM_RISE);
            InterfaceRender::DrawCreed(a.creed, ScrollManager::GetScreenLoc(emblem, ScrollManager::PLAY_DEPTH), ScrollManager::GetSize(ScrollManager::PLAY_DEPTH),
                                       0.1f * al);
            if (a.creed == 1 || a.creed == 4 || a.creed == 7 || a.creed == 9)
                DrawWorldCell(ConsumableSheet(), a.imgIdx, emblem, s * 0.5f, 0, Color(1, 1, 1, al));
        }
    }
}

// Creed décor behind the stalls, for full Aldrenes with a creed.
void DrawBack(const Aldrene& a, float alpha) {
    XTexture* sheet = ShrineSheet();
    const Vector2 t = TopCentre(a);
    const Color c(1, 1, 1, alpha);
    switch (a.creed) {
    case 8: {
        // A dark disc goes down first in the alpha batch, because additive light can't darken what
        // is behind it.
        DrawWorldCell(sheet, CELL_GLOW, t, 4, 0, Color(0, 0, 0, 0.6f * alpha));
        Additive([&] {
            for (int k = 0; k < 9; k++) {
                // Nine pairs of cells turn against each other at 0.2 radians a second, each pair
                // 0.7 radians ahead of the last.
                const float r = a.frame * 0.2f + k * 0.7f;
                DrawWorldCell(sheet, 41 + k, t, 1, r, Color(1, 0.8f, 0.6f, 0.3f * alpha));
                DrawWorldCell(sheet, 50 - k, t, 1, -r, Color(0.6f, 0.8f, 1, 0.3f * alpha));
            }
        });
        break;
    }
    case 3:
        DrawWorldCell(sheet, 87, t, 0.5f, 0, c);
        DrawWorldCell(sheet, 88, t + Vector2(-250, 50), 0.5f, 0, c);
        DrawWorldCell(sheet, 89, t + Vector2(250, 50), 0.5f, 0, c);
        break;
    case 4:
        for (int k = -1; k <= 1; k++)
            DrawWorldCell(sheet, 118, t + Vector2(k * 300.f, 100), 0.5f, float(k), c);
        break;
    default: break;
    }
}

}  // namespace

// The caller passes its indoor fraction; an Aldrene stands in the play plane
// whichever layer shows, so it draws at full alpha.
void AldreneMgr::DrawMapBack(float) {
    XTexture* sheet = ShrineSheet();
    for (int i = 0; i < count; i++) {
        const Aldrene& a = aldrenes[i];
        if (a.shrine || a.creed <= 0)
            continue;
        // The architecture fades in over the first second after a claim: at claimFrame 0.25 it
        // shows at a quarter.
        const float alpha = DrawAlpha(a, 1) * std::min(a.claimFrame, 1.f);
        if (alpha <= 0)
            continue;
        const Vector2 t = TopCentre(a);
        // The architecture stands back in the hall's dusk: the deeper, the dimmer.
        const Color c = Hazed(alpha, 2), near = Hazed(alpha, 1);
        switch (a.creed) {
        case 8: {
            for (int k = -1; k <= 1; k += 2)
                DrawWorldCell(sheet, 135, t + Vector2(k * 400.f, 0), 1, 0, c, k > 0, 2);
            // Swings between 0 and 1 about every 3.1 seconds, and lights the overlay cell on both
            // side pieces.
            const float pulse = 0.5f + 0.5f * std::sin(a.frame * 2);
            Additive([&] {
                for (int k = -1; k <= 1; k += 2)
                    DrawWorldCell(sheet, 136, t + Vector2(k * 400.f, 0), 1, 0, Color(1, 1, 1, alpha * pulse), k > 0,
                                  2);
            });
            break;
        }
        case 3:
            DrawWorldCell(sheet, 87, t, 1, 0, c, false, 2);
            DrawWorldCell(sheet, 88, t + Vector2(-250, 50), 1, 0, c, false, 2);
            DrawWorldCell(sheet, 89, t + Vector2(250, 50), 1, 0, c, false, 2);
            break;
        case 2: DrawWorldCell(sheet, 90, t, 1, 0, c, false, 2); break;
        case 4:
            DrawWorldCell(sheet, 117, t, 1, 0, near, false, 1);
            for (int k = -1; k <= 1; k++)
                DrawWorldCell(sheet, 118, t + Vector2(k * 300.f, 100), 1, float(k), near, k < 0, 1);
            break;
        case 1:
            DrawWorldCell(sheet, 115, t + Vector2(-200, 0), 1, 0, c, false, 2);
            DrawWorldCell(sheet, 116, t + Vector2(200, 0), 1, 0, c, false, 2);
            break;
        default: break;
        }
    }
}

void AldreneMgr::Draw(float) {
    XTexture* shrineSheet = ShrineSheet();
    XTexture* consumables = ConsumableSheet();
    for (int i = 0; i < count; i++) {
        const Aldrene& a = aldrenes[i];
        const float alpha = DrawAlpha(a, 1);
        if (alpha <= 0)
            continue;
        // The statue: a wayside shrine's own stone, or a claimed Aldrene's idol.
        if (a.shrine) {
            // A wayside figure shows whether claimed or not, while a full Aldrene has no statue
            // until a creed holds it.
            DrawWorldCell(consumables, WAYSIDE_STATUE_CELL, a.loc, 0.5f, 0, Color(1, 1, 1, alpha));
        } else if (a.creed > 0) {
            DrawWorldCell(consumables, a.imgIdx, a.loc, 0.5f, 0, Color(1, 1, 1, alpha));
        }
        if (a.creed > 0) {
            if (a.claimFrame < 1) {
                // The claim flash grows from scale 4 to 6 while it fades out: halfway it is 5 at
                // half strength. From one second on, a faint steady glow takes its place.
                const float s = (2 + a.claimFrame) * 2;
                DrawWorldCell(shrineSheet, CELL_GLOW, a.loc + Vector2(0, -30), s, 0,
                              Color(1, 0.8f, 0.6f, alpha * (1 - a.claimFrame)));
            } else {
                DrawWorldCell(shrineSheet, CELL_GLOW, a.loc + Vector2(0, -30), 2, 0,
                              Color(1, 0.8f, 0.6f, alpha * 0.1f * std::min(2 * a.claimFrame, 1.f)));
            }
            // A claimed wayside shrine keeps a candle lit in its niche.
            if (a.shrine)
                CharDrawEffects::DrawCandle(ScrollManager::GetScreenLoc(a.loc + WAYSIDE_CANDLE, ScrollManager::PLAY_DEPTH),
                                            0.5f * ScrollManager::GetSize(ScrollManager::PLAY_DEPTH));
        }
        if (!a.shrine && a.creed > 0) {
            const float decor = alpha * std::min(std::max(a.claimFrame, 0.f), 1.f);
            DrawBack(a, decor);
        }
        // Drawn without a creed test: the stalls of an Aldrene that loses its creed are hidden by
        // their own type and settingAlpha.
        DrawStalls(a, alpha, false);
    }
}

void AldreneMgr::DrawFore(float) {
    for (int i = 0; i < count; i++) {
        const Aldrene& a = aldrenes[i];
        const float alpha = DrawAlpha(a, 1);
        if (alpha > 0)
            DrawStalls(a, alpha, true);
    }
}
