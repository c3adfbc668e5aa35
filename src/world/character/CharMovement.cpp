/*
 * Carries a character through one frame of motion on the collision grid, where columns are 64 px
 * wide, rows are 32 px high and Y grows downward. Move goes sideways first and then, for a
 * character in the air, up or down, with both axes cut into sub-steps so that walls and floors are
 * tested along the way. The character itself is the shared state: loc advances in place, while
 * traj, state and the animation change when something is met. A ledge grab, a ladder or a landing
 * ends the vertical loop early, and Land then picks between death, hurt, a bounce and an ordinary
 * touchdown. c must be set before a call, and pLoc is the place a wall or ceiling sends the body
 * back to.
 */
#include "world/character/CharMovement.h"

#include <algorithm>
#include <cmath>

#include "world/game/WorldSound.h"
#include "world/character/CellRules.h"
#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "content/MonsterDef.h"
#include "world/game/QuakeManager.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "core/Rand.h"
#include "world/player/CoopRules.h"
#include "world/player/Player.h"
#include "world/online/OnlineServiceMgr.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "world/online/BottleMessageMgr.h"
#include "core/GameClock.h"

namespace {

bool Solid(Vector2 p) { return CharCols::TestCol(p, false, 0); }

// Floor kinds that give way under a player's deadly fall: Land hurts the player and lets the fall
// go on instead of calling Die.
bool IsOneWayKind(int code) {
    return code == Map::COL_LEDGE || code == Map::COL_LEDGE_RISE || code == Map::COL_LEDGE_FALL ||
           CharCols::IsRotWood(code);
}

bool IsAnyOf(const std::string& s, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (s == n) return true;
    return false;
}

}  // namespace

// The order matters: the sideways move settles the column before the vertical one looks for floors
// in it, and the area is looked up only when both are done.
void CharMovement::Move(Vector2 pLoc, Vector2 move) {
    CharUpdate& u = c->update;
    if (GameClock::fastForwardMode) c->traj = {};
    // Offsets from the feet are multiplied by s, so that "10 px up the body" is -10 * s and stays
    // right for a character standing on a ceiling.
    const float s = u.IsUpsideDown() ? -1.f : 1.f;

    // Wall push-out: a body that ended up in a wall is nudged back out.
    if (Solid(c->loc + Vector2{HALF_WIDTH, -10 * s})) c->traj.X = c->traj.X > 0 ? 0 : -300;
    // Only the velocity is changed, since move was worked out by the caller. With both sides in a
    // wall this second test sees the result of the first: a speed of 100 becomes 0 and then 300,
    // while -50 becomes -300 and then 0.
    if (Solid(c->loc + Vector2{-HALF_WIDTH, -10 * s})) c->traj.X = c->traj.X < 0 ? 0 : 300;

    // Set by MoveHorizontal alone, when a player meets a wall that can be clung to; a move without
    // a sideways part leaves it false.
    bool cling = false;
    if (move.X != 0) MoveHorizontal(pLoc, move, cling);

    CoopRules::ApplyMove(*c, pLoc, move);

    // A character on the ground takes no vertical step here; its height follows the floor inside
    // MoveHorizontal.
    if (c->state == Character::STATE_AIR && move.Y != 0) MoveVertical(pLoc, move);

    EnterArea();

    // No clinging where the cell 10 px up the body has a code of COL_PIPE_UP or higher, even if
    // the wall itself allowed it.
    if (cling && CharCols::GetCol(c->loc - Vector2{0, 10 * s}) < Map::COL_PIPE_UP) {
        const float dir = c->face == Character::FACE_RIGHT ? 1.f : -1.f;
        float wallEdge = 64.f * std::floor((c->loc.X + dir * (HALF_WIDTH + 1)) / 64.f) + (dir > 0 ? 0.f : 64.f);
        c->loc.X = wallEdge - dir * HALF_WIDTH;
        c->anim.SetAnimation("wall");
        // The recorded height only moves up the body's own axis. Upright, with 640 recorded,
        // clinging at 500 stores 500, while clinging at 700 leaves 640.
        if ((c->loc.Y - u.lastGroundedLoc.Y) * s < 0) u.lastGroundedLoc.Y = c->loc.Y;
    }
}

void CharMovement::EnterArea() {
    // The main player (not the co-op partner) is greeted by each area it enters.
    // While the opening words cover the screen the greeting waits for them to
    // end: a new game starts inside an area, and its greeting would otherwise
    // run its course unseen under the words.
    if (c->playerIdx < 0 || c->playerIdx == GameStateManager::coopPlayerIdx || !MapMgr::map) return;
    if (GameStateManager::wordsFrame > 0) return;
    Player* p = c->GetPlayer();
    const int area = MapMgr::map->triggerMgr.GetAreaIdx(*c);
    // Standing outside all markers gives a negative index and keeps zoneEnter, so stepping out of
    // an area and back into the same one does not greet again; another area has to come between.
    if (!p || area < 0 || area == p->zoneEnter) return;
    const std::string seen = "zone_ent_" + std::to_string(area);
    // The flag is read before it is set, otherwise no visit would count as the first. Area 3 uses
    // the flag "zone_ent_3".
    p->zoneEnterFirstTime = !p->HasFlag(seen);
    if (p->zoneEnterFirstTime) p->SetFlag(seen);
    p->zoneEnter = area;
    p->zoneEnterFrame = 3;
    // Both players get the bonuses of the area the main player entered, as the partner never gets
    // past the first test of this method.
    for (Player* q : {PlayerMgr::GetMainPlayer(), PlayerMgr::GetCoopPlayer()})
        if (q) q->SetAldreneBonuses(area);
    OnlineServiceMgr::EnterArea(area);
    BottleMessageMgr::SetSeen();
}

// Called after the step is added, so the earlier place is loc minus step. Only the crossing from
// inside to outside counts, read 10 px above the feet; a resident already outside is not held. It
// changes the job itself, but taking the step back is left to the caller.
bool CharMovement::ResidentStepsOut(float step) const {
    CharAI& ai = c->charAI;
    if (c->aldreneIdx < 0 || c->playerIdx >= 0) return false;
    if (ai.job == CharAI::JOB_ALDRENE_SPOT && ai.attackType == CharAI::ATTACK_ALDREN_LEAVE) return false;
    const Vector2 before{c->loc.X - step, c->loc.Y};
    if (CharCols::GetLayer(before - Vector2{0, 10}) != Map::LAYER_ALDRENE ||
        CharCols::GetLayer(c->loc - Vector2{0, 10}) == Map::LAYER_ALDRENE)
        return false;
    ai.job = CharAI::JOB_ALDRENE_SPOT;
    ai.jobFrame = 4;
    return true;
}

// Tells whether the step already added to loc must be taken back. The fight is read from a camera:
// the partner uses its own, while the main player and all monsters use the main player's.
bool CharMovement::ArenaHoldsBack(float step) const {
    if (!MapMgr::map) return false;
    // The test for 0 or more keeps a monster, whose playerIdx is negative, from matching a
    // negative coopPlayerIdx and being taken for the partner.
    const bool coopChar = GameStateManager::coopPlayerIdx >= 0 && c->playerIdx == GameStateManager::coopPlayerIdx;
    const Player* cam = coopChar ? PlayerMgr::GetCoopPlayer() : PlayerMgr::GetMainPlayer();
    const int a = cam ? cam->camMgr.prevArena : -1;
    const TriggerMgr& tm = MapMgr::map->triggerMgr;
    // A negative index means no fight is on, and the upper bound protects the lookup in tm.arena
    // below.
    if (a < 0 || a >= tm.totalArenas) return false;
    const Vector2 before{c->loc.X - step, c->loc.Y};
    // Once in a fight nobody walks out of the arenas; monsters that are not
    // its bosses cannot walk into it.
    if (tm.GetArenaIdx(before) > -1 && tm.GetArenaIdx(c->loc) < 0) return true;
    const Arena& arena = tm.arena[size_t(a)];
    // Compares both ends of the step, so a monster that is already inside the arena can still move
    // about in it.
    return c->playerIdx < 0 && !c->boss && !arena.Contains(before) && arena.Contains(c->loc);
}

// Returns false when a wall stopped the move and true when all sub-steps were taken. cling is
// written only on the wall path, so the caller has to start it at false.
bool CharMovement::MoveHorizontal(Vector2 pLoc, Vector2 move, bool& cling) {
    CharUpdate& u = c->update;
    const float s = u.IsUpsideDown() ? -1.f : 1.f;
    const int n = SubSteps(move.X);
    // A move of 40 px gives 1 + int(2.5) = 3 steps of 13.3 px. Short steps keep a fast body from
    // jumping over a 64 px column untested. A move that is not finite gives n = 0 and no motion.
    const float step = n > 0 ? move.X / float(n) : 0.f;
    const bool right = move.X > 0;
    for (int i = 0; i < n; i++) {
        // The ground, the cell under the feet and the column are read before the step, because the
        // height fixes below depend on what the character is leaving.
        const int gCol = CharCols::GetGroundCol(*c);
        const int feetCode = CharCols::GetCol(c->loc + Vector2{0, 4 * s});
        const int oldColumn = Map::CellX(c->loc.X);
        c->loc.X += step;
        if (ArenaHoldsBack(step)) c->loc.X -= step;
        if (ResidentStepsOut(step)) c->loc.X -= step;
        const bool newColumn = Map::CellX(c->loc.X) != oldColumn;

        if (c->state == Character::STATE_GROUND) {
            const int below = CharCols::GetCol(c->loc + Vector2{0, 4 * s});
            const int above = CharCols::GetCol(c->loc - Vector2{0, 4 * s});
            // At the low end of a slope the feet can sit against the full block beneath it while
            // the slope's cell is just above them, so the ground is searched from 32 px higher.
            if (below == Map::COL_FULL && (above == Map::COL_RISE || above == Map::COL_FALL))
                c->loc.Y = CharCols::GetGround(c->loc - Vector2{0, 32});
            // On these ground codes the height changes with X, so it is worked out anew after each
            // sub-step; otherwise the feet would leave the surface.
            if (gCol == 2 || gCol == 3 || gCol == 6 || gCol == 7) {
                c->loc.Y = CharCols::GetLedgeY(pLoc, c->loc);
            } else if (gCol == 8 || gCol == 9) {
                // fx is how far across its column the character stands, from 0 up to 1: at X = 250
                // the column is 3 and fx is (250 - 192) / 64, about 0.91.
                float fx = (c->loc.X - 64.f * Map::CellX(c->loc.X)) / 64.f;
                // With down held near the matching end of the cell, the feet are put 2 px lower
                // first, which changes the point GetLedgeY starts from.
                if (c->keys.keyDown && ((!right && gCol == 8 && fx > 0.75f) || (right && gCol == 9 && fx < 0.25f)))
                    c->loc.Y += 2;
                c->loc.Y = CharCols::GetLedgeY(pLoc, c->loc);
            }
            // Coming off a slope into the next column, the feet may be slightly off the flat floor
            // there, so they snap to it. Upside down, 32 is added to reach the other side of the
            // row.
            if (newColumn && CharCols::IsSlopeOrTrapdoor(gCol)) {
                int under = CharCols::GetCol(c->loc + Vector2{0, s});
                if (under == Map::COL_FULL || under == Map::COL_LEDGE)
                    c->loc.Y = CharCols::GetMinY(c->loc + Vector2{0, s}) + (s < 0 ? 32.f : 0.f);
            }
            // The reverse case: walking from a flat place into a column where a slope starts. The
            // cell just above the feet is the one that shows it, and only slopes that climb in the
            // walking direction lift the character.
            if (newColumn && (feetCode == Map::COL_NONE || feetCode == Map::COL_LEDGE || feetCode == 8 || feetCode == 9 ||
                              feetCode == Map::COL_FULL)) {
                Vector2 up = c->loc - Vector2{0, s};
                int code = CharCols::GetCol(up);
                if ((right && code == Map::COL_RISE) || (!right && code == Map::COL_FALL))
                    c->loc.Y = CharCols::GetMinY(up);
                else if ((right && code == Map::COL_LEDGE_RISE) || (!right && code == Map::COL_LEDGE_FALL)) {
                    // Holding down with something under the feet keeps the character on the lower
                    // floor, passing beneath a one-way slope instead of being lifted onto it.
                    bool downOverFloor = c->keys.keyDown && CharCols::GetCol(c->loc + Vector2{0, 4 * s}) != 0;
                    if (!downOverFloor) c->loc.Y = CharCols::GetMinY(up);
                }
            }
        }

        // Walls at the knees, the waist and the head.
        const float dir = right ? 1.f : -1.f;
        const int footCode = CharCols::GetCol(c->loc - Vector2{0, 4 * s});
        if (MapMgr::map && CellRules::WallAhead(CharCols::Live(), c->loc, dir, s)) {
            // Goes back to where the whole move began, not just one sub-step: starting at 100 with
            // steps of 13.3, a wall met on the third step puts X at 100 again.
            c->loc.X = pLoc.X;
            // A character in the air that runs into a slope rising in its direction keeps its
            // speed; at an ordinary wall the speed is dropped.
            const bool keep = c->state == Character::STATE_AIR &&
                              (right ? CharCols::IsRise(footCode) : CharCols::IsFall(footCode));
            if (!keep) c->traj.X = 0;
            const bool facingWall = (c->face == Character::FACE_RIGHT) == right;
            if (c->playerIdx >= 0 && u.PlayerHasRune(2) && facingWall &&
                IsAnyOf(c->anim.animName, {"fly", "dfly", "hfly", "dart"})) {
                // The wall is probed at the place the full move would have reached, since loc has
                // already been put back.
                Vector2 end = pLoc + Vector2{move.X, 0};
                bool all = true;
                // All five heights, from 10 to 126 px up the body, have to be solid, so a single
                // gap refuses the cling.
                for (float h : {10.f, 42.f, 74.f, 110.f, 126.f})
                    if (!Solid(end + Vector2{dir * HALF_WIDTH, -h * s})) all = false;
                cling = all;
            }
            return false;
        }
    }
    return true;
}

// Looks to the left and then to the right, and grabs only on the side the character faces and
// holds a key for, without moving away from it. On success the character is on the ground at the
// ledge, and MoveVertical must stop, because the rest of its move no longer applies.
bool CharMovement::TryLedgeGrab(Vector2 pLoc) {
    (void)pLoc;
    CharUpdate& u = c->update;
    const CharKeys& k = c->keys;
    const bool rising = c->traj.Y < 0;
    // A grab on the way up uses one animation for both kinds of ledge; otherwise a wall top and a
    // low ledge have their own.
    const char* climb = rising ? "ledgeup" : nullptr;
    for (int side = 0; side < 2; side++) {
        const bool right = side == 1;
        const float dir = right ? 1.f : -1.f;
        const bool facing = c->face == (right ? Character::FACE_RIGHT : Character::FACE_LEFT);
        const bool held = right ? (k.keyRightRun || k.keyRightWalk) : (k.keyLeftRun || k.keyLeftWalk);
        const bool away = right ? c->traj.X < 0 : c->traj.X > 0;
        if (!facing || !held || away) continue;
        // A wall top within reach with room above it, or a low one-way ledge at waist or chest height.
        if (!MapMgr::map) continue;
        Vector2 feet;
        const int ledge = CellRules::FindLedge(CharCols::Live(), c->loc, dir, u.dropFrame > 0, feet);
        if (ledge == CellRules::NO_LEDGE) continue;
        c->loc = feet;
        c->anim.SetAnimation(climb ? climb : ledge == CellRules::WALL_TOP ? "ledge" : "lledge");
        QuakeManager::SetQuake(0.2f, c->loc);
        c->traj.X = 0;
        c->state = Character::STATE_GROUND;
        return true;
    }
    return false;
}

// After each sub-step the chances to hold on are tried before the landing and head tests, so a
// grab wins over a touchdown in the same step. The order is ledge, platform overhead, floor
// overhead, then ladder.
void CharMovement::MoveVertical(Vector2 pLoc, Vector2 move) {
    CharUpdate& u = c->update;
    const float s = u.IsUpsideDown() ? -1.f : 1.f;
    const int n = SubSteps(move.Y);
    const float step = n > 0 ? move.Y / float(n) : 0.f;
    const MonsterDef* def = c->GetDef();
    // Decided once for the whole move: a fall that already counts as deadly can no longer be saved
    // by grabbing something.
    const bool climber = def && def->type == MonsterDef::TYPE_NPC && !c->FallingDeath();
    for (int i = 0; i < n; i++) {
        c->loc.Y += step;
        if (climber) {
            if (!u.IsUpsideDown() && TryLedgeGrab(pLoc)) return;
            if (c->keys.keyUp && !u.IsUpsideDown()) {
                Vector2 over = c->loc - Vector2{0, LEDGE_REACH};
                // Tests the stretch the point 110 px above the feet covered in this sub-step, so a
                // platform passed between two steps is still found.
                if (MapMgr::entityMgr.CheckPlatform(*c, over - Vector2{0, step}, over) > -1) {
                    c->anim.SetAnimation(c->traj.Y < 0 ? "mledgeup" : "mledge");
                    QuakeManager::SetQuake(0.2f, c->loc);
                    c->traj.X = 0;
                    c->state = Character::STATE_GROUND;
                    return;
                }
                Vector2 feet;
                const int floor = MapMgr::map ? CellRules::FindFloorOver(CharCols::Live(), c->loc, feet) : CellRules::NO_FLOOR_OVER;
                // A slope overhead ends the move with the step kept and without a landing or head
                // test.
                if (floor == CellRules::SLOPE_OVER) return;
                if (floor == CellRules::FLOOR_OVER) {
                    c->loc = feet;
                    c->anim.SetAnimation(c->traj.Y < 0 ? "mledgeup" : "mledge");
                    QuakeManager::SetQuake(0.2f, c->loc);
                    c->traj.X = 0;
                    c->state = Character::STATE_GROUND;
                    return;
                }
            }
            // JumpOnLadder can still refuse when it finds no end of the ladder; the step then goes
            // on to the landing tests.
            if (c->keys.keyUp && u.noladderFrame <= 0) {
                int code = CharCols::GetCol(c->loc);
                if ((code == Map::COL_LADDER_RIGHT || code == Map::COL_LADDER_LEFT) && JumpOnLadder(code)) return;
            }
        }
        // The direction comes from the velocity and not from move, and s turns it round for an
        // upside-down character. With a vertical speed of 0 neither branch runs.
        if (c->traj.Y * s > 0) {
            Vector2 at;
            if (MapMgr::map && CellRules::Lands(CharCols::Live(), c->loc, u.dropFrame, s, at)) {
                // A solid floor gives the exact spot and Land snaps to the surface once more; for
                // a ledge, below, Land is told to leave the height alone.
                c->loc = at;
                Land(true);
                return;
            }
            if (CharCols::TestLedge(pLoc, c->loc, *c)) {
                Land(false);
                return;
            }
        } else if (c->traj.Y * s < 0) {
            // The height goes back to the start of the move, but traj.Y stays as it was.
            if (MapMgr::map && CellRules::HeadHits(CharCols::Live(), c->loc, s)) {
                c->loc.Y = pLoc.Y;
                return;
            }
        }
    }
}

// Puts the character on the ladder's side of the column: in column 3, X becomes 192 for a left
// ladder and 256 for a right one. With the ladder's foot at row 21 and the feet in row 18, the
// remainder is 1 and Y becomes 19 * 32 = 608; from row 19 the remainder is 0 and Y is 608 too.
// Returns false, with nothing changed, when there is no map or LadderEnd gives a negative row.
bool CharMovement::JumpOnLadder(int gCol) {
    const Map* m = MapMgr::map;
    if (!m) return false;
    const int cx = Map::CellX(c->loc.X), row = Map::CellY(c->loc.Y);
    const int k = CellRules::LadderEnd(CharCols::Live(), cx, row);
    if (k < 0) return false;
    c->anim.SetAnimation("ladder");
    if (gCol == Map::COL_LADDER_LEFT) {
        c->loc.X = 64.f * cx;
        c->face = Character::FACE_LEFT;
    } else {
        c->loc.X = 64.f * cx + 64.f;
        c->face = Character::FACE_RIGHT;
    }
    c->traj.X = 0;
    // Rungs are two rows (64 px) apart, counted from the ladder's foot: the
    // feet go on the rung at or just below them, a whole number of rungs up.
    c->loc.Y = float(row + ((k - row) % 2)) * 32.f;
    return true;
}

void CharMovement::Die(bool playerDeath) {
    WorldSound::Play3DSound("crunch", c->loc, WorldSound::RANGE_CLOSE);
    c->hp = 0;
    if (playerDeath) {
        // A player's death by landing is credited to nobody, while a monster keeps the last one
        // who hit it.
        c->lastHitBy = -1;
        c->anim.SetAnimation("hitlanddie");
    } else {
        // Monsters without a "hitlanddie" animation fall back to "die".
        c->anim.SetAnimation(c->anim.CheckAnim("hitlanddie") > -1 ? "hitlanddie" : "die");
    }
    c->state = Character::STATE_GROUND;
}

// Settles the height first, then the damage, then the animation. Death, the broken floor and the
// spin bounce return early, because the lines at the end would put the character on the ground as
// after a normal landing.
void CharMovement::Land(bool setLoc) {
    CharUpdate& u = c->update;
    if (setLoc) c->loc.Y = CharCols::GetMinY(c->loc);
    int c0 = CharCols::GetCol(c->loc + Vector2{0, 10});
    if (u.IsUpsideDown() && CharCols::GetCol(c->loc) == Map::COL_FULL) c->loc.Y += 32;
    // Below the bottom of the world there is nothing to stand on: it lands as on spikes.
    if (MapMgr::map && c->loc.Y > 32.f * MapMgr::map->yUnits + BELOW_GRID_MARGIN) c0 = Map::COL_SPIKES;

    c->stats.PlayStep();
    u.leapGoal = {};
    for (int i = 0; i < 5; i++) {
        const Vector2 dustAt = c->loc + Vector2{Rand::GetRandomFloat(-50, 50), 0};
        const Vector2 dustTraj{Rand::GetRandomFloat(-50, 50), Rand::GetRandomFloat(-50, 0)};
        ParticleManager::AddNormalParticle(ParticleCatalog::DUST, dustAt, dustTraj, Rand::GetRandomFloat(0.5f, 1.f), 0,
                                           0, c->ID);
    }

    // 0 is an unhurt landing, 1 a painful one, 2 a very painful one. It selects the animation and
    // the quake at the end; monsters have no middle grades and stay at 0.
    int severity = 0;
    const float maxHp = c->stats.GetMaxHealth();
    if (c->playerIdx >= 0) {
        if (c->FallingDeath() || c0 == Map::COL_SPIKES) {
            if (Player* pl = c->GetPlayer()) pl->hitVibration = 1;
            if (IsOneWayKind(c0) && c0 != Map::COL_SPIKES) {
                // The floor gives way under the fall: hurt, and the fall goes on.
                u.ReduceHealth(maxHp * 0.49f);
                WorldSound::Play3DSound("crunch", c->loc, WorldSound::RANGE_CLOSE);
                u.lastGroundedLoc.Y += 900;
                c->anim.SetAnimation("jstagger");
                c->state = Character::STATE_AIR;
                c->traj = {0, 800};
                // MoveVertical and TryLedgeGrab pass this time on to their floor and ledge
                // searches, so it bears on what can catch the character next.
                u.dropFrame = 0.5f;
                return;
            }
            Die(true);
            return;
        }
        // The worse grade is tested first. With 200 maximum health it asks for a loss of 98, and
        // the lesser grade for 50; either one can still end in death.
        if (c->FallingMajorPain()) {
            // The larger value is kept, so a stronger vibration already running is not weakened.
            if (Player* pl = c->GetPlayer()) pl->hitVibration = std::max(pl->hitVibration, 0.5f);
            u.ReduceHealth(maxHp * 0.49f);
            if (c->hp <= 0) return Die(true);
            severity = 2;
        } else if (c->FallingPain()) {
            if (Player* pl = c->GetPlayer()) pl->hitVibration = std::max(pl->hitVibration, 0.25f);
            u.ReduceHealth(maxHp * 0.25f);
            if (c->hp <= 0) return Die(true);
            severity = 1;
        }
    } else if (c->FallingMonsterDeath() || c0 == Map::COL_SPIKES) {
        Die(false);
        return;
    }

    // A character held by another keeps the animation of the grab, but still counts as being on
    // the ground afterwards.
    if (c->grabbedBy < 0) {
        // This is a reference to the live name, so it has to be read before SetAnimation changes
        // it.
        const std::string& a = c->anim.animName;
        // These two animations go on through the landing untouched.
        if (IsAnyOf(a, {"gibbed", "gibcap"})) {
        } else if (IsAnyOf(a, {"jhit", "jmid", "jfall", "jlift", "jspin", "jstagger"})) {
            c->anim.SetAnimation("hitland");
            c->traj.X *= 0.5f;
            for (int i = 0; i < 5; i++) {
                const Vector2 dustAt = c->loc + Vector2{Rand::GetRandomFloat(-50, 50), 0};
                const Vector2 dustTraj{Rand::GetRandomFloat(-50, 50), Rand::GetRandomFloat(-50, 0)};
                ParticleManager::AddNormalParticle(ParticleCatalog::DUST, dustAt, dustTraj,
                                                   Rand::GetRandomFloat(0.5f, 1.f), 0, 0, c->ID);
            }
        } else if (a == "spinatk") {
            // Each touchdown of the spin adds 400 in the facing direction, and it bounces until
            // the speed passes 1500. Facing right from 700: 1100 and 1500 bounce, and 1900 ends it
            // with the landing blow.
            c->traj.X += c->face == Character::FACE_RIGHT ? 400.f : -400.f;
            if (std::fabs(c->traj.X) > 1500) {
                // The landing blow goes on from the spin: whoever it hit stays hit.
                CharUpdate& u = c->update;
                const auto swipes = u.hitSwipeIdx;
                const int count = u.hitSwipeCount;
                const float since = u.hitSwipeFrame;
                c->anim.SetAnimation("spinatkland");
                u.hitSwipeIdx = swipes;
                u.hitSwipeCount = count;
                u.hitSwipeFrame = since;
                QuakeManager::SetQuake(0.5f, c->loc);
            } else {
                WorldSound::Play3DSound("crashbig", c->loc, WorldSound::RANGE_CLOSE);
                for (int i = 0; i < 5; i++) {
                    const Vector2 traj{Rand::GetRandomFloat(-10, 10), Rand::GetRandomFloat(-500, 0)};
                    ParticleManager::AddNormalParticle(ParticleCatalog::SMASH_DUST, c->loc,
                                                       traj,
                                                       Rand::GetRandomFloat(1, 2), 0, 0, c->ID);
                }
                ParticleManager::AddNormalParticle(ParticleCatalog::DUST_FARM, c->loc, {800 * c->FaceSign(), 0}, 0.25f,
                                                   0, 0, c->ID);
                c->anim.SetAnimation("spinatk", true, true);
                c->traj.Y = -600;
                c->state = Character::STATE_AIR;
                // Leaves before the state is set to ground below, which would cancel the bounce
                // just started.
                return;
            }
        } else if (IsAnyOf(a, {"fstrong", "gfspin", "fpstrong", "fdpstrong", "dfstrong", "gdfstrong", "dfastrong",
                               "dfmstrong", "dhfstrong", "frstrong", "drfstrong", "fhstrong", "rfstrong", "festrong",
                               "fxstrong", "defstrong", "dxfstrong", "fmstrong", "fastrong"})) {
            // The hit count is carried over the change of animation, so the landing goes on from
            // the falling attack. The landing animation's name is the attack's name plus "land".
            const int swipes = u.hitSwipeCount;
            c->anim.SetAnimation(a + "land");
            u.hitSwipeCount = swipes;
            QuakeManager::SetQuake(0.5f, c->loc);
        } else {
            const bool block = IsAnyOf(a, {"blockfly", "flyblockin"});
            if (severity == 0) {
                c->anim.SetAnimation(block ? "blockland" : "land");
            } else {
                c->anim.SetAnimation(severity == 1 ? "hardland" : "heavyland");
                WorldSound::Play3DSound("crunch", c->loc, WorldSound::RANGE_CLOSE);
                QuakeManager::SetQuake(severity == 1 ? 0.2f : 0.4f, c->loc);
            }
        }
    }
    c->state = Character::STATE_GROUND;
    // Only an unhurt landing makes the ordinary step effect.
    if (severity == 0) c->trigs.effects.MakeStep(*c, c->loc);
}
