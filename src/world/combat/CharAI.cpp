/*
 * Plays a computer-driven character, mostly by pressing its key flags and in some cases by setting
 * its animation, position or existence directly. Each Update clears the keys, looks for a reason
 * to wake while calm, then steps nested choices: the alert mode steers the job, the job runs its
 * routine, and a fight runs one attack type against a timer. When attackFrame drops below zero
 * PickNewAttack draws the next attack by the kind's ai value, and UpdateAttack carries it out.
 * FindNewTarg runs on its own slower timer and supplies targetIdx. The timers count down by the dt
 * that Update stores first.
 */
#include "world/combat/CharAI.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "world/combat/CharBuffs.h"
#include "world/combat/HitManager.h"
#include "content/MonsterDef.h"
#include "core/Rand.h"
#include "core/Trig.h"
#include "world/map/AldreneMgr.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"

namespace {

// The test is a range, so it holds as long as the enum keeps the inert types together between
// these two values. Both searches for foes skip what it matches.
bool IsInertType(int type) {
    return type >= MonsterDef::TYPE_CHEST && type <= MonsterDef::TYPE_DESTRUCTIBLE_TRAP;
}

bool Climbing(const Character& ch) {
    const std::string& a = ch.anim.animName;
    return a == "ladder" || a == "ladderup" || a == "ladderdown";
}

bool InAnim(const Character& ch, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (ch.anim.animName == n) return true;
    return false;
}

// The boss arena a character stands in, -1 none.
int ArenaIdx(const Character& c) { return MapMgr::map ? MapMgr::map->triggerMgr.GetArenaIdx(c) : -1; }

}   // namespace

// Timers set to -1 count as expired, so the first updates draw a job or an attack at once.
// hoverTarg starts at the character's own place, so that no old goal from the slot's previous use
// is left. The null test lets this run before c is set.
void CharAI::Init() {
    alertMode = ALERT_MODE_INACTIVE;
    job = JOB_IDLE;
    attackType = ATTACK_IDLE;
    attackFrame = -1;
    hoverTarg = c ? c->loc : Vector2{};
    jobFrame = -1;
    alertFrame = 0;
    targetIdx = -1;
    auxFrame = 0;
    spottedLoc = {};
    leapVec = {};
    leapGoal = {};
    timeSinceAttack = 0;
    blockFrame = 0;
    blockMode = false;
    aggroCheckFrame = 0;
    findFrame = 0;
}

// The attack lasts a random time in the given range: 1, 3 means one to three seconds, unless
// UpdateAttack sets attackFrame below zero sooner, as many attacks do once they strike.
void CharAI::SetAttack(int type, float minTime, float maxTime) {
    attackType = type;
    attackFrame = Rand::GetRandomFloat(minTime, maxTime);
}

// Turning is done by pressing a run key. At exactly the same x neither key is touched, so whatever
// was pressed earlier in the update stays.
void CharAI::Face(float x) {
    CharKeys& k = c->keys;
    if (x > c->loc.X) {
        k.keyRightRun = true;
        k.keyLeftRun = false;
    } else if (x < c->loc.X) {
        k.keyLeftRun = true;
        k.keyRightRun = false;
    }
}

void CharAI::Steer() { Face(hoverTarg.X); }

// sq is a squared distance, which spares the square root: 500 is about 22 px, 1200 about 35 px and
// 2000 about 45 px.
bool CharAI::Reached(float sq) const {
    Vector2 d = hoverTarg - c->loc;
    return d.X * d.X + d.Y * d.Y < sq;
}

void CharAI::Aim(Vector2 targ) {
    float a = Trig::GetAngle(c->loc, targ);
    constexpr float PI = std::numbers::pi_v<float>;
    // Half a radian (about 29 degrees) is left out at both ends of each range, so a nearly level
    // target presses neither Up nor Down.
    if (a > PI + 0.5f && a < 2 * PI - 0.5f) c->keys.keyDown = true;
    if (a > 0.5f && a < PI - 0.5f) c->keys.keyUp = true;
}

bool CharAI::CheckLineOfSight(Vector2 from, Vector2 to) {
    if (CharCols::GetLayer(from) != CharCols::GetLayer(to)) return false;
    Vector2 d = to - from;
    // One sample about every 30 px along the longer axis, end points left out. For d = (300, 100)
    // n is 10 and nine points are tested; below 60 px n is at most 1, nothing is tested and the
    // line counts as open.
    int n = int(std::floor(std::max(std::fabs(d.X), std::fabs(d.Y)) / 30.0f));
    for (int i = 1; i < n; i++) {
        Vector2 p = from + d * (float(i) / float(n));
        if (CharCols::TestCol(p, false, 0)) return false;
    }
    return true;
}

// Half-sizes of the box in which FindNewTarg accepts a foe: {500, 100} reaches 500 px to either
// side and 100 px up and down, before the extra height it gives to giants.
Vector2 CharAI::GetMonsterRange(const MonsterDef& kind) {
    switch (kind.ai) {
    case MonsterDef::AI_ARCHER:
    case MonsterDef::AI_RAIDER:
    case MonsterDef::AI_SORCEROR:
    case MonsterDef::AI_HAWK:
    case MonsterDef::AI_BANDAGES:
    case MonsterDef::AI_LEAP_MELEE:
    case MonsterDef::AI_LICH:
    case MonsterDef::AI_CULT: return {500, 500};
    case MonsterDef::AI_SHROUD: return {500, 200};
    case MonsterDef::AI_WRAITH:
    case MonsterDef::AI_INQUISITOR: return {400, 200};
    case MonsterDef::AI_BAT:
    case MonsterDef::AI_DRAGON:
    case MonsterDef::AI_IMP:
    case MonsterDef::AI_SKULL:
    case MonsterDef::AI_ORUL_BAT:
    case MonsterDef::AI_CROW: return {1000, 500};
    case MonsterDef::AI_WITCH: return {400, 300};
    // The lake witch casts from up to 250 px above her foe: with the default
    // 100 px of height she would lose it from her own casting spots and, once
    // calm, hang there for good.
    case MonsterDef::AI_LAKE_WITCH: return {500, 300};
    case MonsterDef::AI_GAS_BAG: return {500, 400};
    case MonsterDef::AI_HANGMAN: return {200, 200};
    case MonsterDef::AI_EYEBALL: return {600, 400};
    default: return {500, 100};
    }
}

void CharAI::TakeAldreneSpot() {
    job = JOB_ALDRENE_SPOT;
    Aldrene* a = AldreneMgr::Get(c->aldreneIdx);
    // A visitor, who is not listed there, keeps its attackType. While calm this runs on each
    // update, and the steps of a visit (shrine, talk, leave) are remembered in attackType, so
    // resetting it here would start the visit over.
    if (a && a->ContainsAldreneChar(c->ID)) attackType = ATTACK_ALDREN_SPOT;
}

void CharAI::Update(float frameTime) {
    dt = frameTime;
    const MonsterDef* kind = c->GetDef();
    if (!kind) return;
    // Inert kinds leave before any key or timer is touched; a tripwire is merely kept aggroed.
    switch (kind->type) {
    case MonsterDef::TYPE_CHEST:
    case MonsterDef::TYPE_SWITCH:
    case MonsterDef::TYPE_TRAP:
    case MonsterDef::TYPE_DESTRUCTIBLE_TRAP: return;
    case MonsterDef::TYPE_TRIPWIRE: c->aggrod = true; return;
    default: break;
    }
    // Keys last for one update: whatever a job wants held down, such as a block, it has to press
    // again each time.
    c->keys.Clear();
    if (!c->aggrod) {
        if (timeSinceAttack > 0) timeSinceAttack = 0;
        AggroCheck(*kind);
        // AggroCheck may have woken it just now; then the fight begins in this same update.
        if (!c->aggrod) return;
    }
    NoteActs(c->monsterIdx);
    timeSinceAttack += dt;
    blockFrame -= dt;
    // Alternates two phases, with blockMode on for 2 to 10 s and off for 1 to 5 s. After Init the
    // first aggroed update turns it on. UpdateAttack reads it for knights.
    if (blockFrame <= 0) {
        blockFrame += Rand::GetRandomFloat(1, 5);
        blockMode = !blockMode;
        if (blockMode) blockFrame *= 2;
    }
    // An NPC drops its job as soon as its target is gone or has become a team mate, so a settled
    // quarrel ends here and not at the next search.
    if (c->npcIdx > -1 && job != JOB_IDLE) {
        Character* t = CharMgr::Get(targetIdx);
        if (!t || !t->exists || HitManager::GetSameTeam(*t, *c)) job = JOB_IDLE;
    }
    jobFrame -= dt;
    // The alert mode is stepped before the job, so a change of job made there already applies to
    // the keys pressed in this update.
    UpdateAlertMode();
    UpdateJob(*kind);
    // A job can free this very slot, as a bat's escape does. The code below still works from
    // `kind`, so it must not run for a freed slot or another kind.
    if (!c->exists || c->GetDef() != kind) return;
    findFrame -= dt;
    // A full scan of the pool is costly, so it runs every 0.5 to 1 s; the random wait also keeps a
    // group from scanning in the same frame.
    if (findFrame <= 0) {
        findFrame = Rand::GetRandomFloat(0.5f, 1);
        FindNewTarg(*kind);
    }
    if (kind->ai == MonsterDef::AI_TORTURE_TREE) {
        // The tree's attacks press run keys too; clearing them here, after the job, keeps it
        // rooted. It stays ethereal while its health is at or above the phase threshold: with
        // phaseThresh 50 and 1000 maximum health, down to 500.
        c->keys.keyLeftRun = c->keys.keyRightRun = false;
        c->ethereal = c->hp >= kind->phaseThresh / 100.0f * c->stats.GetMaxHealth();
    }
}

void CharAI::AggroCheck(const MonsterDef& kind) {
    aggroCheckFrame -= dt;
    if (aggroCheckFrame <= 0) {
        aggroCheckFrame = Rand::GetRandomFloat(0.5f, 1);
        // The loop ends as soon as aggrod is set, so one foe in view is enough and the others are
        // not tested.
        for (int i = 0; i < CharMgr::maxChars && !c->aggrod; i++) {
            Character& o = CharMgr::character[i];
            if (&o == c || !o.exists) continue;
            const MonsterDef* od = o.GetDef();
            if (!od || IsInertType(od->type)) continue;
            if (HitManager::GetSameTeam(o, *c) || Climbing(o)) continue;
            // Kinds other than the blob notice a foe within 500 px on both axes if the line
            // between points 60 px above the two feet is open. A line drawn at foot height could
            // be stopped by the floor itself.
            Vector2 d = o.loc - c->loc;
            if (kind.ai == MonsterDef::AI_BLOB) {
                // A blob waits for someone to pass beneath it: less than 50 px to the side and 100
                // to 1000 px below. A foe elsewhere shortens the wait to 0.1 s, since a runner
                // could cross that 100 px strip between two normal looks.
                if (std::fabs(d.X) < 50 && d.Y > 100 && d.Y < 1000) c->Aggro(false);
                else aggroCheckFrame = 0.1f;
            } else if (std::fabs(d.X) < 500 && std::fabs(d.Y) < 500 &&
                       CheckLineOfSight(o.loc - Vector2(0, 60), c->loc - Vector2(0, 60))) {
                c->Aggro(false);
            }
        }
    }
    // Characters tied to an Aldrene need no foe to wake: they are aggroed at once so that Update
    // goes on to their job, but stay in the inactive mode, which keeps sending them to their spot.
    if (c->aldreneIdx > -1) {
        c->aggrod = true;
        TakeAldreneSpot();
        alertMode = ALERT_MODE_INACTIVE;
    }
}

void CharAI::UpdateAlertMode() {
    switch (alertMode) {
    case ALERT_MODE_INACTIVE:
        if (c->aldreneIdx > -1) {
            TakeAldreneSpot();
            jobFrame = 1;
            return;
        }
        // Out of fighting, an expired jobFrame draws the next pastime, half the time a walk of 5
        // to 10 s and half the time a rest of 3 to 8 s.
        if (jobFrame < 0) {
            if (Rand::CoinToss(0.5f)) {
                job = JOB_PACE;
                jobFrame = Rand::GetRandomFloat(5, 10);
                auxFrame = 0;
            } else {
                job = JOB_IDLE;
                jobFrame = Rand::GetRandomFloat(3, 8);
            }
        }
        // Runs after the draw and overrides it, so an NPC stands still instead of pacing.
        if (c->npcIdx > -1) {
            job = JOB_IDLE;
            jobFrame = 1;
        }
        break;
    case ALERT_MODE_SUSPICIOUS:
        alertFrame -= dt;
        if (alertFrame <= 0) {
            alertMode = ALERT_MODE_INACTIVE;
            job = JOB_IDLE;
            jobFrame = 1;
        }
        break;
    default:
        // A boss's alert time is not counted down, so it does not calm down by itself.
        if (c->boss) break;
        // A crow on its flight away keeps flying until it is gone: its flight
        // outlasts the alert time, and a crow that calmed down halfway would
        // hover where it stopped for good.
        if (job == JOB_ATTACK && attackType == ATTACK_BE_A_CROW) break;
        alertFrame -= dt;
        if (alertFrame <= 0) {
            // When the alert runs out, a character with an Aldrene goes straight back to its
            // place; the others pass through the suspicious mode.
            if (c->aldreneIdx > -1) {
                alertMode = ALERT_MODE_INACTIVE;
                TakeAldreneSpot();
                jobFrame = 1;
            } else {
                alertMode = ALERT_MODE_SUSPICIOUS;
                job = JOB_PACE;
                jobFrame = 1;
            }
        }
        break;
    }
}

void CharAI::FindNewTarg() {
    if (const MonsterDef* kind = c->GetDef()) FindNewTarg(*kind);
}

void CharAI::FindNewTarg(const MonsterDef& kind) {
    // A ghost on its way to the axe holds the axe in targetIdx. A search would put the nearest foe
    // there and break off the pickup.
    if (kind.ai == MonsterDef::AI_RUIN_GHOST && alertMode == ALERT_MODE_ACTIVE && attackType == ATTACK_PICKUP_AXE)
        return;
    const int ownLayer = CharCols::GetLayer(c->loc - Vector2(0, 16));
    const bool acrossLayers = kind.ai == MonsterDef::AI_CROW;
    const Vector2 range = GetMonsterRange(kind);
    const float giantExtra = kind.giant ? 300.0f : 0.0f;
    const bool eyeball = kind.ai == MonsterDef::AI_EYEBALL;
    const bool blind = kind.flags == MonsterDef::FLAGS_BLIND;

    int preferred = -1;
    // In co-op one living player is drawn by coin toss at each search and the other is passed
    // over, so attention shifts between the two instead of sticking to the nearer one. With one
    // player down, the survivor is preferred.
    if (GameStateManager::coopPlayerIdx > -1) {
        Character* a = CharMgr::GetPlayerCharacter(PlayerMgr::Get(GameStateManager::mainPlayerIdx));
        Character* b = CharMgr::GetPlayerCharacter(PlayerMgr::Get(GameStateManager::coopPlayerIdx));
        bool aLive = a && a->exists && a->hp > 0, bLive = b && b->exists && b->hp > 0;
        if (aLive && bLive) preferred = Rand::CoinToss(0.5f) ? a->ID : b->ID;
        else if (aLive) preferred = a->ID;
        else if (bLive) preferred = b->ID;
    }
    // Stays -1 for anyone but a boss, which switches off the arena rule below.
    const int ownArena = c->boss ? ArenaIdx(*c) : -1;

    int best = -1;
    float bestDist = 0;
    bool bestForced = false;
    Vector2 bestD;
    for (int i = 0; i < CharMgr::maxChars; i++) {
        Character& o = CharMgr::character[i];
        if (&o == c || !o.exists || o.hp <= 0) continue;
        if (o.npcIdx > -1 && !o.npcFightMode) continue;
        const MonsterDef* od = o.GetDef();
        if (!od || IsInertType(od->type)) continue;
        // The eyeball looks for someone to shield, so its test is reversed: it wants team mates,
        // but not others of its own kind, which would otherwise end up shielding each other.
        if (eyeball) {
            if (!HitManager::GetSameTeam(o, *c) || o.monsterIdx == c->monsterIdx) continue;
        } else if (HitManager::GetSameTeam(o, *c)) {
            continue;
        }
        // Those tied to an Aldrene leave foes alone who are outside its layer.
        if (c->aldreneIdx > -1 && CharCols::GetLayer(o.loc - Vector2(0, 10)) != Map::LAYER_ALDRENE) continue;
        Vector2 d = o.loc - c->loc;
        // A blind kind measures to the foe's last sound while lastSndFrame is above 0. A silent
        // foe has its sideways distance tripled: with a range of 500, one standing 200 px away
        // counts as 600 and goes unnoticed, one at 150 px counts as 450.
        if (blind) {
            if (o.update.lastSndFrame > 0) d = o.update.lastSnd - c->loc;
            else d.X *= 3;
        }
        bool forced = false;
        // Anyone sharing the boss's arena is accepted whatever the range or layer, but in co-op
        // with a living player this goes to the preferred one alone.
        if (ownArena > -1 && ArenaIdx(o) == ownArena)
            forced = preferred < 0 || o.ID == preferred;
        float dist = std::fabs(d.X) + std::fabs(d.Y);
        // y grows downward, so the extra is added above: a giant with the default range sees 400
        // px up and 100 px down.
        bool inBox = d.X > -range.X && d.X < range.X && d.Y > -range.Y - giantExtra && d.Y < range.Y;
        bool sameLayer = acrossLayers || CharCols::GetLayer(o.loc - Vector2(0, 16)) == ownLayer;
        if (preferred > -1 && o.playerIdx > -1 && o.ID != preferred && !forced) continue;
        if (!(forced || (inBox && sameLayer && (best < 0 || dist < bestDist)))) continue;
        best = i;
        bestDist = dist;
        bestForced = forced;
        bestD = d;
        // Someone this close gives itself away: its position is stored as a fresh sound. That
        // matters because UpdateAttack aims a blind kind at lastSnd and not at the real position.
        if (blind && std::fabs(d.X) < range.X / 3) {
            o.update.lastSnd = o.loc;
            o.update.lastSndFrame = 5;
        }
    }
    if (best < 0) return;
    Character& t = CharMgr::character[best];
    // What a sighting does depends on the mode. A calm character attacks at once, a suspicious one
    // first walks to where it saw the foe, and an active one updates its target and renews its
    // alert time.
    switch (alertMode) {
    case ALERT_MODE_INACTIVE:
        alertMode = ALERT_MODE_ACTIVE;
        job = JOB_ATTACK;
        // With attackFrame already expired, the next UpdateAttack picks a real attack in place of
        // ATTACK_IDLE.
        attackFrame = -1;
        jobFrame = -1;
        attackType = ATTACK_IDLE;
        alertFrame = Rand::GetRandomFloat(5, 10);
        targetIdx = best;
        c->keys.Clear();
        break;
    case ALERT_MODE_SUSPICIOUS:
        job = JOB_HUNT;
        jobFrame = Rand::GetRandomFloat(10, 20);
        spottedLoc = t.loc;
        alertFrame = Rand::GetRandomFloat(10, 20);
        // A foe nearer than 300 px sideways, or one in the boss's arena, ends the suspicion: the
        // hunt set up above is replaced by an attack.
        if (std::fabs(bestD.X) < 300 || bestForced) {
            alertMode = ALERT_MODE_ACTIVE;
            alertFrame = 10;
            job = JOB_ATTACK;
            attackType = ATTACK_IDLE;
            attackFrame = jobFrame = -1;
            targetIdx = best;
            // An archer or a raider opens on the foe it spots with its
            // strong attack: an attack chosen, as UpdateJob counts its picks.
            if (kind.ai == MonsterDef::AI_ARCHER || kind.ai == MonsterDef::AI_RAIDER) {
                SetAttack(ATTACK_STRONG, 1, 3);
                chooseTally[size_t(ATTACK_STRONG)]++;
                jobFrame = Rand::GetRandomFloat(1, 3);
            }
        }
        break;
    default:
        targetIdx = best;
        if (job == JOB_IDLE) job = JOB_ATTACK;
        // Searches come at most about a second apart and each success grants 5 to 10 s, so the
        // alert cannot run out while a foe stays in view.
        alertFrame = Rand::GetRandomFloat(5, 10);
        break;
    }
}

void CharAI::UpdateJob(const MonsterDef& kind) {
    CharKeys& k = c->keys;
    switch (job) {
    case JOB_PACE:
        // auxFrame is the pause before turning round. While it runs nothing is pressed; in the
        // update in which it passes zero the opposite run key is pressed once, and from then on
        // the walk follows the new facing.
        if (auxFrame >= 0) {
            auxFrame -= dt;
            if (auxFrame < 0) {
                if (c->face == Character::FACE_RIGHT) k.keyLeftRun = true;
                else k.keyRightRun = true;
            }
            break;
        }
        if (c->face == Character::FACE_RIGHT) k.keyRightRun = true;
        else k.keyLeftRun = true;
        // At the end of the ground the walk stops for 1 to 2 s, and the pause above then turns it
        // back.
        if (CharCols::TestEnd(*c)) {
            k.keyLeftRun = k.keyRightRun = false;
            auxFrame = Rand::GetRandomFloat(1, 2);
        }
        break;
    case JOB_HUNT: {
        // Toward the sighting, from whichever side; close enough, it looks around.
        float dx = spottedLoc.X - c->loc.X;
        if (std::fabs(dx) <= 16) {
            job = JOB_PACE;
            jobFrame = Rand::GetRandomFloat(5, 10);
            auxFrame = 1;
            break;
        }
        if (dx > 0) k.keyRightRun = true;
        else k.keyLeftRun = true;
        // The ground ends before the sighting is reached, so walking further is no use. It turns
        // to attacking whoever targetIdx still names; if that one is gone, UpdateAttack falls back
        // to idle.
        if (CharCols::TestEnd(*c)) {
            alertMode = ALERT_MODE_ACTIVE;
            alertFrame = 10;
            job = JOB_ATTACK;
            attackType = ATTACK_IDLE;
            jobFrame = -1;
        }
        break;
    }
    case JOB_ATTACK:
    case JOB_ALDRENE_SPOT: {
        // A new attack, or the same one drawn again (its clock set anew), is
        // an attack chosen; a reset from outside (an alarm, a seat) is not.
        const int before = attackType;
        const float frame = attackFrame;
        if (job == JOB_ATTACK) UpdateAttack(kind);
        else UpdateAldreneSpot(kind);
        // The timer normally falls, so a higher value than before means it was drawn again. That
        // way a second slash after a first is counted although attackType is the same. The range
        // test guards the array index.
        if ((attackType != before || attackFrame > frame) && attackType >= 0 && attackType < TOTAL_ATTACK_TYPES)
            chooseTally[size_t(attackType)]++;
        break;
    }
    default: break;
    }
}

void CharAI::UpdateAldreneSpot(const MonsterDef&) {
    Aldrene* a = AldreneMgr::Get(c->aldreneIdx);
    if (!a) return;
    CharKeys& k = c->keys;
    // While the place is being desecrated, residents and visitors alike leave their routine and
    // turn to fighting, with 5 s of alert.
    if (a->desecrationFrame > 0) {
        job = JOB_ATTACK;
        jobFrame = -1;
        alertMode = ALERT_MODE_ACTIVE;
        alertFrame = 5;
        return;
    }
    // Residents are those found in these slots. They walk to within 50 px of their own spot and
    // return here; whoever is in no slot is a visitor and goes on to the steps below.
    for (int s = 0; s < Aldrene::BASE_CHARS; s++) {
        if (a->aldreneChar[s].charIdx != c->ID) continue;
        Vector2 spot = a->GetPilgrimLoc(s);
        if (std::fabs(spot.X - c->loc.X) > 50) {
            Face(spot.X);
        } else if (c->state == Character::STATE_GROUND && c->traj.X != 0 && c->anim.animName == "runend") {
            // At the stall the run ends there: a slide carried on would take
            // the resident past it and back for good.
            c->traj.X = 0;
            c->anim.SetAnimation("idle");
        }
        return;
    }
    // Tile columns turned into world pixels at 64 px each, the right edge taken at the far side of
    // its tile: left 10 and right 14 give 640 and 960.
    const float edgeR = float(a->right + 1) * 64, edgeL = float(a->left) * 64;
    switch (attackType) {
    case ATTACK_ALDREN_LEAVE:
        // Walks away from the centre on the side it is already on, and frees its slot once past
        // the edge.
        if (c->loc.X < a->loc.X) k.keyLeftRun = true;
        else k.keyRightRun = true;
        if (c->loc.X > edgeR || c->loc.X < edgeL) c->exists = false;
        break;
    case ATTACK_ALDREN_MERCHANT_TALK: {
        Character* t = CharMgr::Get(targetIdx);
        if (!t || !t->exists) {
            attackType = ATTACK_ALDREN_LEAVE;
            break;
        }
        // The visitor stands 100 px in front of the merchant, on the side the merchant faces, and
        // takes up to 16 px off as good enough.
        float spotX = t->loc.X + 100 * t->FaceSign();
        if (std::fabs(spotX - c->loc.X) > 16) {
            Face(spotX);
            break;
        }
        if (c->anim.animName == "talkidle") {
            // The talk is timed while "talkidle" plays, so the walk to the merchant does not use
            // up its 3 to 10 s.
            attackFrame -= dt;
            if (attackFrame < 0) {
                c->anim.SetAnimation("talkidleout");
                attackType = ATTACK_ALDREN_LEAVE;
            }
        } else if (c->anim.animName != "talkidleout") {
            c->face = t->loc.X > c->loc.X ? Character::FACE_RIGHT : Character::FACE_LEFT;
            c->anim.SetAnimation("talkidle");
        }
        break;
    }
    default:
        if (std::fabs(a->loc.X - c->loc.X) > 100) {
            Face(a->loc.X);
            break;
        }
        // The shrine comes first, and leaving is the plan unless the draw below finds a merchant
        // to visit.
        c->anim.SetAnimation("shrine");
        attackType = ATTACK_ALDREN_LEAVE;
        if (Rand::CoinToss(0.95f)) {
            // Up to four tries at one of slots 0 to 3; the same slot may come up twice. Empty and
            // reserved slots are passed over, and after four misses the visitor simply leaves.
            for (int i = 0; i < 4; i++) {
                int s = Rand::GetRandomInt(0, 4);
                int r = a->aldreneChar[s].charIdx;
                if (r >= 0 && r != AldreneChar::ALDRENE_RESERVE_IDX) {
                    targetIdx = r;
                    SetAttack(ATTACK_ALDREN_MERCHANT_TALK, 3, 10);
                    break;
                }
            }
        }
        break;
    }
}

// Walks to the distance r the current attack needs, and presses the attack key once inside it.
// Both early returns for a distant target mean that no blow is tried while still closing in. T may
// be a remembered sound instead of the target's place.
void CharAI::GroundApproach(const MonsterDef& kind, Character& target, Vector2 T) {
    CharKeys& k = c->keys;
    const std::string& anim = c->anim.animName;
    const float x = c->loc.X, y = c->loc.Y;
    const float A = MonsterDef::GetRange(kind.attackReach), S = MonsterDef::GetRange(kind.strongReach),
                P = MonsterDef::GetRange(kind.specialReach);
    // Blocking starts before the distance is tested, so a defender advances with its guard up.
    // Drawing the timer anew while the guard is being raised makes the 1 to 5 s count from a
    // raised guard.
    if (attackType == ATTACK_DEFEND) {
        k.keyBlock = true;
        if (InAnim(*c, {"block", "blockadv", "blockret"})) Face(T.X);
        if (anim == "blockin") attackFrame = Rand::GetRandomFloat(1, 5);
        if (Rand::CoinToss(0.5f)) k.keyUp = true;
    }
    float r = 100;
    switch (attackType) {
    case ATTACK_DEFEND: r = 200; break;
    case ATTACK_SLASH: r = A; break;
    // The smaller reach is taken because a balanced fighter may answer with either blow.
    case ATTACK_BALANCED: r = std::min(A, S); break;
    case ATTACK_STRONG: r = S; break;
    case ATTACK_SPECIAL: r = P; break;
    default: break;
    }
    const bool flying = anim == "fly";
    if (flying) {
        if (y > T.Y) k.keyUp = true;
        // The 16 px to either side keep a flyer right above its target from flipping between left
        // and right.
        if (x < T.X - 16) k.keyRightRun = true;
        else if (x > T.X + 16) k.keyLeftRun = true;
    }
    auto approach = [&](bool right) {
        // A kind that cannot jump stops at the end of the ground; a boss walks on regardless, and
        // a jumper presses Jump where the ground falls away.
        if (kind.canJump || c->boss || !CharCols::TestEnd(*c)) {
            if (right) k.keyRightRun = true;
            else k.keyLeftRun = true;
        }
        if (kind.canJump && CharCols::TestFalloff(*c)) k.keyJump = true;
    };
    if (x < T.X - r) {
        approach(true);
        return;
    }
    if (x > T.X + r) {
        approach(false);
        return;
    }
    // Fighters with a reach above 200 px keep their distance: at r = 400 a foe closer than 200 px
    // makes them step back. They do so if they are the faster one or the foe is not running at
    // them; otherwise the retreat would fail, so they strike. At a ledge they also stay, unless a
    // boss.
    if (!kind.giant && kind.GetIdleOrRunning(anim) && r > 200 && std::fabs(y - T.Y) < 100) {
        const float tSpeed = target.update.GetRunSpeed();
        bool onRight = T.X > x && T.X - x < r / 2, onLeft = T.X < x && x - T.X < r / 2;
        bool clear = c->boss || !CharCols::TestEnd(*c);
        if (onRight && (kind.runSpeed > tSpeed || !target.keys.keyLeftRun) && clear) {
            k.keyLeftRun = true;
            return;
        }
        if (onLeft && (kind.runSpeed > tSpeed || !target.keys.keyRightRun) && clear) {
            k.keyRightRun = true;
            return;
        }
    }
    switch (attackType) {
    case ATTACK_DEFEND:
        k.keyBlock = true;
        if (anim == "blockin") attackFrame = Rand::GetRandomFloat(1, 3);
        break;
    case ATTACK_SLASH:
        // A slash needs the feet between 100 px above and 200 px below the target's. For T.Y =
        // 1000 that is 900 to 1200, both excluded; at 1200 or lower down it jumps instead.
        if (T.Y - 100 < y && y < T.Y + 200) {
            if (!(flying && y > T.Y)) {
                k.keyLeftRun = k.keyRightRun = false;
                Face(T.X);
                k.keyAttack = true;
            }
            if (Rand::CoinToss(0.5f)) k.keyUp = true;
        } else if (y >= T.Y + 200) {
            k.keyJump = true;
        } else if (y <= T.Y - 100) {
            // Too high above the target. The cell 8 px under the feet is looked up, and on a ledge
            // Jump with Down is pressed to drop to the target's level.
            int col = CharCols::GetCol(c->loc + Vector2(0, 8));
            if (col == Map::COL_LEDGE || col == Map::COL_LEDGE_RISE || col == Map::COL_LEDGE_FALL) {
                k.keyJump = true;
                k.keyDown = true;
            }
        }
        break;
    case ATTACK_BALANCED:
        // A balanced fighter reacts: it blocks or rolls when the target attacks. Otherwise one
        // draw in four each goes to attack, strong, special and roll, and a blow whose reach is
        // too short for the distance is left out for this update.
        if (target.IsAttacking()) {
            if (Rand::CoinToss(0.5f)) k.keyBlock = true;
            else k.keyRoll = true;
        } else {
            float dx = std::fabs(T.X - x);
            switch (Rand::GetRandomInt(0, 4)) {
            case 0: if (dx < A) k.keyAttack = true; break;
            case 1: if (dx < S) k.keyStrong = true; break;
            case 2: if (dx < P) k.keySpecial = true; break;
            default: k.keyRoll = true; break;
            }
        }
        break;
    case ATTACK_STRONG:
        k.keyLeftRun = k.keyRightRun = false;
        Face(T.X);
        k.keyStrong = true;
        // Archers and hawks need Up and Down for aiming; for the others Up is a random variation
        // of the blow.
        if (kind.ai == MonsterDef::AI_ARCHER || kind.ai == MonsterDef::AI_HAWK) Aim(T);
        else if (Rand::CoinToss(0.5f)) k.keyUp = true;
        break;
    case ATTACK_SPECIAL:
        k.keyLeftRun = k.keyRightRun = false;
        Face(T.X);
        if (Rand::CoinToss(0.5f)) k.keyUp = true;
        k.keySpecial = true;
        break;
    default: break;
    }
}

void CharAI::BatEscape() {
    float side = Rand::CoinToss(0.5f) ? 1.0f : -1.0f;
    // A point 2000 px to a random side and up to 1000 px higher. If the 10 s run out on the way,
    // PickOnce removes the bat.
    hoverTarg = {c->loc.X + side * 2000, c->loc.Y + Rand::GetRandomFloat(-1000, 0)};
    attackType = ATTACK_HOVER_ESCAPE;
    attackFrame = 10;
}

void CharAI::UpdateAttack(const MonsterDef& kind) {
    CharKeys& k = c->keys;
    Character* target = CharMgr::Get(targetIdx);
    // Drops a target that is gone, dead or well into dying. The job turns idle, and in the active
    // mode the next successful search turns it back into an attack.
    if (!target || !target->exists || target->hp <= 0 || target->dyingFrame > 1) {
        targetIdx = -1;
        target = nullptr;
    }
    if (!target) {
        job = JOB_IDLE;
        jobFrame = -1;
        return;
    }
    Vector2 T = kind.flags == MonsterDef::FLAGS_BLIND ? target->update.lastSnd : target->loc;
    const float x = c->loc.X, y = c->loc.Y;
    const float A = MonsterDef::GetRange(kind.attackReach), S = MonsterDef::GetRange(kind.strongReach);

    if (kind.ai == MonsterDef::AI_SHROUD && Rand::CoinToss(0.5f)) k.keyUp = true;
    if ((kind.ai == MonsterDef::AI_GAS_BAG || kind.ai == MonsterDef::AI_LAKE_WITCH ||
         kind.ai == MonsterDef::AI_RUIN_KNIGHT) &&
        c->script.gotos[CharScript::GOTOKEY_ATTACK] > -1 && Rand::CoinToss(0.05f))
        k.keyAttack = true;

    // Kept from before the countdown so that wholeSecondTick can compare the two values.
    const float prevFrame = attackFrame;
    attackFrame -= dt;
    if (attackFrame < 0) PickNewAttack(kind, target, T);
    // The pick itself may have freed the slot, as it does for a bat at the end of its escape.
    if (!c->exists) return;

    // A hovering dragon must be on a flame pass or landing; a ground attack picked above is
    // replaced here. The range test relies on the enum keeping the moves from
    // ATTACK_HOVER_LEFT_FLAME to ATTACK_HOVER_LAND together.
    if (kind.ai == MonsterDef::AI_DRAGON && c->anim.animName == "hover" &&
        (attackType < ATTACK_HOVER_LEFT_FLAME || attackType > ATTACK_HOVER_LAND)) {
        bool left = Rand::CoinToss(0.5f);
        attackType = left ? ATTACK_HOVER_LEFT_FLAME : ATTACK_HOVER_RIGHT_FLAME;
        hoverTarg = T + Vector2(left ? -2400.0f : 2400.0f, -300);
        float dx = std::fabs(T.X - x);
        // Close to the target the goal lies far higher, so the dragon climbs away before it
        // crosses: at dx = 300 it is (800 - 300) * 14 = 7000 px further up, from 800 px on nothing
        // is added.
        if (dx < 800) hoverTarg.Y -= (800 - dx) * 14;
        attackFrame = 10;
    }

    // True in the update in which the timer passes a whole number, such as 3.01 to 2.99. Draws
    // behind it happen about once a second, whatever the frame rate.
    auto wholeSecondTick = [&] { return std::floor(prevFrame) != std::floor(attackFrame); };
    auto hoverSide = [&](float offX, float offY) {
        hoverTarg = T + Vector2(offX, offY);
        // The goal is raised by the sideways distance still to go: 300 px away it lies 300 px
        // higher. The flight therefore comes down on the target on a slant.
        hoverTarg.Y -= std::fabs(hoverTarg.X - x);
    };

    switch (attackType) {
    // With the normal countdown this makes rest run eleven times as fast: a drawn 20 lasts about
    // 1.8 s, a drawn 40 about 3.6 s.
    case ATTACK_IDLE: attackFrame -= dt * 10; break;
    case ATTACK_DEFEND:
    case ATTACK_SLASH:
    case ATTACK_BALANCED:
    case ATTACK_STRONG:
    case ATTACK_SPECIAL:
    case ATTACK_ALDREN_FIND_ALTAR:
    case ATTACK_ALDREN_LEAVE:
    case ATTACK_ALDREN_SPOT:
    case ATTACK_ALDREN_MERCHANT_TALK: GroundApproach(kind, *target, T); break;
    case ATTACK_BIG_DEFEND:
        if (T.X > x) k.keyLeftRun = true;
        else k.keyRightRun = true;
        // Backs off behind its guard, but once a block animation plays it stands and faces the
        // target, since a guard turned away would not meet the blow.
        if (InAnim(*c, {"block", "blockadv", "blockret", "blockin", "blockout"})) {
            k.keyLeftRun = k.keyRightRun = false;
            Face(T.X);
        }
        // Far enough away, the expired timer leads to the next pick, which for soldiers and
        // knights is a slash after this move.
        if (std::fabs(T.X - x) > 400) {
            attackFrame = -1;
            k.keyLeftRun = k.keyRightRun = false;
        }
        k.keyBlock = true;
        if (Rand::CoinToss(0.5f)) k.keyUp = true;
        break;
    case ATTACK_RUN_AWAY:
        if (T.X > x) k.keyLeftRun = true;
        else k.keyRightRun = true;
        if (InAnim(*c, {"block", "blockadv", "blockret"})) {
            k.keyLeftRun = k.keyRightRun = false;
            Face(T.X);
        }
        // Cornered or more than 400 px away, it stops fleeing and turns on the target: an archer
        // with an aimed strong attack, others with a slash.
        if (CharCols::TestEnd(*c) || std::fabs(T.X - x) > 400) {
            k.keyLeftRun = k.keyRightRun = false;
            if (kind.ai == MonsterDef::AI_ARCHER) {
                SetAttack(ATTACK_STRONG, 1, 10);
                Aim(T);
                Face(T.X);
            } else {
                attackType = ATTACK_SLASH;
                attackFrame = 3;
            }
        }
        break;
    case ATTACK_BACKUP:
        if (T.X < x) k.keyRightBackup = true;
        else k.keyLeftBackup = true;
        break;
    case ATTACK_HOVER_LEFT_SLASH:
    case ATTACK_HOVER_RIGHT_SLASH:
    case ATTACK_HOVER_LEFT_STRONG:
    case ATTACK_HOVER_RIGHT_STRONG:
    case ATTACK_HOVER_LEFT_SPECIAL:
    case ATTACK_HOVER_RIGHT_SPECIAL: {
        // The six moves are taken apart by their order in the enum, left and right in turn, then
        // slash, strong and special. An offset of 3 gives the right side and which = 1, the strong
        // blow. Inserting a value between them breaks this and the wraith's pick.
        int base = attackType - ATTACK_HOVER_LEFT_SLASH;
        bool left = base % 2 == 0;
        int which = base / 2;
        // Slashes keep the attack reach and 50 px more; strong and special
        // blows aim by the strong reach, the special 100 px higher.
        float reach = which == 0 ? A + 50 : S;
        hoverSide(left ? -reach : reach, which == 2 ? -100.0f : 0.0f);
        if (Reached(which == 0 ? 2000 : 1200)) {
            if (which == 0) k.keyAttack = true;
            else if (which == 1) k.keyStrong = true;
            else k.keySpecial = true;
            attackFrame = -1;
        }
        Face(T.X);
        break;
    }
    case ATTACK_DODGE_DEFEND:
        // Backs away, and meets an attack with a block or a roll.
        if (T.X < x) k.keyRightBackup = true;
        else k.keyLeftBackup = true;
        if (target->IsAttacking()) {
            if (Rand::CoinToss(0.5f)) k.keyBlock = true;
            else k.keyRoll = true;
        }
        break;
    case ATTACK_SORCEROR_WARP: k.keySpecial = true; break;
    case ATTACK_SORCEROR_ATTACK:
    case ATTACK_SORCEROR_STRONG: {
        bool strong = attackType == ATTACK_SORCEROR_STRONG;
        float reach = strong ? S : A;
        if (std::fabs(T.X - x) < reach && std::fabs(T.Y - y) < 300) {
            // In reach it strikes with a chance of 75 percent per second passed, not per update,
            // which leaves a visible pause before the spell. Expiring the timer then calls for a
            // new pick.
            if (wholeSecondTick() && Rand::CoinToss(0.75f)) {
                if (strong) k.keyStrong = true;
                else k.keyAttack = true;
                attackFrame = -1;
            }
            if ((T.X > x) != (c->face == Character::FACE_RIGHT)) Face(T.X);
        }
        break;
    }
    case ATTACK_HOVER_LEFT_BAT_BITE:
    case ATTACK_HOVER_RIGHT_BAT_BITE:
        hoverTarg = T + Vector2(attackType == ATTACK_HOVER_LEFT_BAT_BITE ? -A / 4 : A / 4, 0);
        if (Reached(1200)) {
            k.keyAttack = true;
            // One bite per approach: the bat flees in the same update, so it does not hang on the
            // target biting.
            BatEscape();
        }
        Face(T.X);
        break;
    case ATTACK_HOVER_ESCAPE:
        Steer();
        // Nine whole seconds pass during the 10 s flight, each with a 40 percent chance to come
        // back. An undisturbed flight therefore runs to its end about once in a hundred times (0.6
        // to the ninth power).
        if (attackFrame > 0 && attackFrame < 9 && wholeSecondTick() && Rand::CoinToss(0.4f))
            SetAttack(Rand::CoinToss(0.5f) ? ATTACK_HOVER_LEFT_BAT_BITE : ATTACK_HOVER_RIGHT_BAT_BITE, 2, 8);
        break;
    case ATTACK_HOVER_LEFT_FLAME:
    case ATTACK_HOVER_RIGHT_FLAME: {
        // The height follows the target while the sideways goal stays where it was set, so the
        // pass ends at its chosen end point even if the target runs.
        hoverTarg.Y = T.Y - 300;
        float dx = std::fabs(T.X - x);
        if (dx < 800) hoverTarg.Y -= (800 - dx) * 14;
        if (Reached(2000)) {
            k.keyAttack = true;
            attackFrame = -1;
            // Coming from the left it turns right before breathing, and the other way round, so
            // the flame goes toward the target.
            if (attackType == ATTACK_HOVER_LEFT_FLAME) k.keyRightRun = true;
            else k.keyLeftRun = true;
            Vector2 spot = c->update.GetWarpVec(false);
            // With a landing spot the pass ends in a descent that has 30 s. Without one the
            // expired timer stands, and the hover test above starts another pass.
            if (spot.X > -1 && spot.Y > -1) {
                hoverTarg = spot;
                attackType = ATTACK_HOVER_LAND;
                attackFrame = 30;
            }
        } else {
            Steer();
        }
        break;
    }
    case ATTACK_HOVER_LAND:
        if (Reached(500)) {
            // Snaps the last 22 px or so, so that the feet are exactly on the spot when the state
            // changes to ground.
            c->loc = hoverTarg;
            c->anim.SetAnimation("land");
            c->state = Character::STATE_GROUND;
            attackType = ATTACK_IDLE;
            attackFrame = -1;
        } else {
            Steer();
        }
        break;
    case ATTACK_LEAP:
        if (c->state == Character::STATE_AIR) {
            if (leapVec.X > 0) k.keyRightRun = true;
            else if (leapVec.X < 0) k.keyLeftRun = true;
        }
        k.keySpecial = true;
        // Set anew on each update, so the timer cannot run out and replace the leap in mid-air.
        attackFrame = 1;
        break;
    case ATTACK_HOVER_LEFT_SPEAR:
    case ATTACK_HOVER_RIGHT_SPEAR: {
        // An upside-down target is attacked from 250 px below with Up held, any other from 100 px
        // above.
        bool upside = target->UpsideDown();
        hoverTarg = T + Vector2(attackType == ATTACK_HOVER_LEFT_SPEAR ? -A / 4 : A / 4, upside ? 250.0f : -100.0f);
        if (Reached(attackType == ATTACK_HOVER_LEFT_SPEAR ? 1200.0f : 2000.0f)) {
            k.keyAttack = true;
            if (upside) k.keyUp = true;
            attackFrame = -1;
        }
        Face(T.X);
        break;
    }
    case ATTACK_TORTURE_TREE_KICK:
    case ATTACK_TORTURE_TREE_IDLE:
    case ATTACK_TORTURE_TREE_SPECIAL: {
        if (c->hp >= kind.phaseThresh / 100.0f * c->stats.GetMaxHealth()) {
            c->ethereal = true;
            c->etherealFrame = 2;
        }
        // The same move presses different keys depending on whether the "tree" animation plays, so
        // the animation has to be read before the choice.
        bool inTree = c->anim.animName == "tree";
        if (attackType == ATTACK_TORTURE_TREE_KICK) {
            k.keyRightRun = true;
            if (inTree && T.Y >= y) k.keyStrong = true;
            else if (!inTree && T.X > x) k.keyAttack = true;
            else if (!inTree) k.keyStrong = true;
        } else if (attackType == ATTACK_TORTURE_TREE_SPECIAL) {
            if (!inTree) k.keySpecial = true;
            else if (T.Y >= y - 100) k.keyStrong = true;
            else if (T.Y <= y - 500) k.keyAttack = true;
        }
        break;
    }
    case ATTACK_TORTURED_IDLE: break;
    case ATTACK_TORTURED_ATTACK: k.keyAttack = true; break;
    case ATTACK_HOVER_FIXED_ATTACK:
    case ATTACK_HOVER_FIXED_STRONG:
    case ATTACK_HOVER_FIXED_SPECIAL:
    case ATTACK_HANGING_ATK:
        if (attackType != ATTACK_HOVER_FIXED_SPECIAL && Rand::CoinToss(0.5f)) k.keyUp = true;
        // The spot was fixed when the move was picked and does not follow the target, who can
        // dodge by walking on. The blow falls within about 45 px of that spot.
        if (Reached(2000)) {
            if (attackType == ATTACK_HOVER_FIXED_STRONG) k.keyStrong = true;
            else if (attackType == ATTACK_HOVER_FIXED_SPECIAL) k.keySpecial = true;
            else k.keyAttack = true;
            attackFrame = -1;
        }
        Face(T.X);
        break;
    case ATTACK_LICH_FIRE:
        Face(T.X);
        // It waits for "idle", so a cast under way is not interrupted; Aim below presses Up or
        // Down in the same update as the strong key.
        if (c->anim.animName == "idle" && Rand::CoinToss(0.75f)) {
            k.keyStrong = true;
            attackFrame = -1;
        }
        Aim(T);
        break;
    case ATTACK_HOVER_SHIELD:
        if (Reached(1200)) {
            k.keyAttack = true;
            attackFrame = -1;
        }
        // Renewed on each update while the ward is within about 1095 px, so the shield ends soon
        // after the eyeball dies or drifts off. Testing the team again keeps it from shielding a
        // foe.
        if (c->hp > 0 && Reached(1200000) && HitManager::GetSameTeam(*target, *c)) {
            target->buffs.SetBuff(CharBuffs::CHAR_BUFF_INVINCIBLE, 1);
            // The eyeball's gaze on its ward, renewed every twentieth of a second of world time.
            if (int(Map::pDelta * 20) != int(Map::delta * 20))
                ParticleManager::AddAdditiveParticle(ParticleCatalog::EYE_GLOW, c->loc - Vector2(0, 70),
                                                     target->loc - Vector2(0, 40), 1, 0, 0, c->ID);
        }
        Face(T.X);
        break;
    case ATTACK_BE_A_HORSE:
        if (std::fabs(T.X - x) < 1800 && std::fabs(T.Y - y) < 500) {
            Face(T.X);
            k.keyAttack = true;
        }
        break;
    case ATTACK_BE_A_CROW: {
        Steer();
        Vector2 d = hoverTarg - c->loc;
        // Within 100 px of its goal the crow counts as gone and its slot is freed.
        if (d.X * d.X + d.Y * d.Y < 10000) c->exists = false;
        break;
    }
    case ATTACK_PICKUP_AXE: {
        Character* axe = target;
        hoverTarg = axe->loc + Vector2(axe->face == Character::FACE_RIGHT ? -189.7242f : 189.7242f, -91.20643f);
        const MonsterDef* ad = axe->GetDef();
        // In the update in which the ghost picks this move, `target` still points to its previous
        // foe. The test for the axe's kind keeps that one from being turned into the knight.
        if (Reached(500) && c->hp > 0 && c->dyingFrame <= 0 && axe->hp > 0 && ad &&
            ad->ai == MonsterDef::AI_RUIN_AXE) {
            // A catalog without the knight keeps the axe as it is.
            if (axe->ChangeKind("ruinknight")) {
                axe->anim.SetAnimation("pickup");
                // The axe's old attack state would make no sense for a knight, so it gets a
                // one-second idle and a goal at its own place. The ghost is then used up, and
                // nothing below may run for it.
                axe->charAI.attackType = ATTACK_IDLE;
                axe->charAI.attackFrame = 1;
                axe->charAI.hoverTarg = axe->loc;
                axe->hoverAngle = 0;
                axe->traj = {};
                axe->state = Character::STATE_HOVER;
                if (const MonsterDef* nd = axe->GetDef()) axe->poise = nd->poise;
                c->exists = false;
                return;
            }
        }
        break;
    }
    case ATTACK_HOVER_RETURN_TO_ORIG:
        hoverTarg = c->origVec;
        Steer();
        break;
    case ATTACK_TORTURE_TREE_PUNCH:
        if (c->anim.animName == "idle") {
            k.keySpecial = true;
        } else {
            if (T.X > x) k.keyJump = true;
            else k.keyOff = true;
            if (T.Y >= y - 800 && T.Y < y - 600) k.keyUp = true;
            else if (T.Y >= y - 600) k.keyDown = true;
        }
        break;
    default: break;
    }
    if (!c->exists) return;

    if (kind.hover && !c->boss && c->origVec.X > 0 && c->origVec.Y > 0) {
        Vector2 d = c->origVec - c->loc;
        // The square of about 3162 px. A placed hoverer drawn that far from its origin is sent
        // back for 3 to 5 s; a crow is set dying instead. A position of (0, 0) means it was never
        // placed.
        if (d.X * d.X + d.Y * d.Y > 10000000) {
            if (kind.ai == MonsterDef::AI_CROW) {
                if (c->dyingFrame < 1) c->dyingFrame = 1;
            } else if (attackType != ATTACK_HOVER_RETURN_TO_ORIG) {
                SetAttack(ATTACK_HOVER_RETURN_TO_ORIG, 3, 5);
            }
        }
    }
    // A knight in its blocking phase who is face to face with a swinging target raises its guard
    // for a second: the target at x = 100 facing right, the knight at 200 facing left. The switch
    // above has already run, so the block starts with the next update.
    if (kind.ai == MonsterDef::AI_KNIGHT && blockMode && target->face != c->face &&
        ((target->face == Character::FACE_RIGHT) == (target->loc.X < x)) &&
        InAnim(*target, {"battack", "fbatk", "sfatk", "sattack"})) {
        attackType = ATTACK_DEFEND;
        attackFrame = 1;
    }
    // A boss that has gone more than 4 s without one of these keys presses Off with a chance of
    // one in ten per update.
    if (c->boss && !k.keyAttack && !k.keyStrong && timeSinceAttack > 4 && Rand::CoinToss(0.1f)) k.keyOff = true;
    if (k.keyAttack || k.keyStrong || k.keyOff) {
        // A negative value is left alone and goes on counting up, so a delay stored that way is
        // not cut short by a blow.
        if (timeSinceAttack >= 0) timeSinceAttack = 0;
        // Whatever direction the move pressed, the blow must go toward the target, so the
        // direction keys are cleared and one toward it is pressed. At the same x the present
        // facing is kept.
        k.keyLeftRun = k.keyRightRun = false;
        k.keyLeftBackup = k.keyRightBackup = false;
        if (target->loc.X > x) k.keyRightRun = true;
        else if (target->loc.X < x) k.keyLeftRun = true;
        else if (c->face == Character::FACE_RIGHT) k.keyRightRun = true;
        else k.keyLeftRun = true;
    }
}

void CharAI::TryLeap() {
    // Coordinates of -1 or less mean that no spot was found, and attackType then stays as the
    // caller left it. The caller therefore has to put a fallback there first.
    Vector2 goal = c->update.GetWarpVec(true);
    if (!(goal.X > -1 && goal.Y > -1)) return;
    goal.Y -= 40;
    Vector2 launch = Map::GetLobVec(c->loc, goal, 15, 50, 2500, -2500, MapMgr::map);
    // A launch with either part at zero counts as no usable arc. leapVec gives UpdateAttack the
    // direction to hold in the air, and the goal is handed to the update aspect.
    if (launch.X != 0 && launch.Y != 0) {
        leapVec = launch;
        attackType = ATTACK_LEAP;
        c->update.leapGoal = goal;
    }
}

void CharAI::PickNewAttack(const MonsterDef& kind, Character* target, Vector2 T) {
    // A family may ask to pick again at once; the tries are bounded, and when
    // they run out the timer stays expired so the next frame picks again.
    for (int i = 0; i < MAX_REPICKS; i++) {
        bool again = false;
        PickOnce(kind, target, T, again);
        if (!again) return;
    }
}

// One draw of the next attack for a kind. The upper end of GetRandomInt is excluded, so (0, 5)
// gives 0 to 4, and the comparisons on r below are weights. `prev` lets a kind follow one move
// with a fitting one, such as a slash after a retreat.
void CharAI::PickOnce(const MonsterDef& kind, Character* target, Vector2 T, bool& again) {
    const float A = MonsterDef::GetRange(kind.attackReach), S = MonsterDef::GetRange(kind.strongReach),
                P = MonsterDef::GetRange(kind.specialReach);
    const int prev = attackType;
    auto side = [] { return Rand::CoinToss(0.5f) ? -1.0f : 1.0f; };
    auto upHalf = [&] {
        if (Rand::CoinToss(0.5f)) c->keys.keyUp = true;
    };
    // A hover a quarter of the reach beside the target, on the side the roll's
    // parity gives: 0-1 attack and 2-3 strong just above it, 4-6 the third
    // move from high above.
    auto hoverNear = [&](int r) {
        const float s = r % 2 == 0 ? -1.0f : 1.0f;
        if (r <= 1) {
            hoverTarg = T + Vector2(s * A / 4, Rand::GetRandomFloat(-50, 0));
            SetAttack(ATTACK_HOVER_FIXED_ATTACK, 2, 8);
        } else if (r <= 3) {
            hoverTarg = T + Vector2(s * S / 4, Rand::GetRandomFloat(-50, 0));
            SetAttack(ATTACK_HOVER_FIXED_STRONG, 2, 8);
        } else {
            hoverTarg = T + Vector2(s * S / 4, Rand::GetRandomFloat(-250, -200));
            SetAttack(ATTACK_HOVER_FIXED_SPECIAL, 2, 8);
        }
    };
    if (!target && kind.ai != MonsterDef::AI_NONE) return;
    switch (kind.ai) {
    case MonsterDef::AI_SOLDIER:
    case MonsterDef::AI_SKELETON_SOLDIER:
        // After a long guard comes a counter-blow. Otherwise the draw takes one of the first
        // SOLDIER_ATTACKS values of the enum, so their order there decides what a soldier can do.
        if (prev == ATTACK_BIG_DEFEND) {
            SetAttack(ATTACK_SLASH, 1, 3);
        } else {
            SetAttack(Rand::GetRandomInt(0, SOLDIER_ATTACKS), 1, 3);
            // Replaces the type and keeps the drawn time; one pick in ten is a warp.
            if (kind.ai == MonsterDef::AI_SKELETON_SOLDIER && Rand::CoinToss(0.1f)) attackType = ATTACK_SORCEROR_WARP;
        }
        break;
    case MonsterDef::AI_KNIGHT:
        if (prev == ATTACK_BIG_DEFEND) SetAttack(ATTACK_SLASH, 1, 3);
        else SetAttack(Rand::GetRandomInt(0, KNIGHT_ATTACKS), 1, 3);
        break;
    case MonsterDef::AI_ARCHER:
        if (prev == ATTACK_RUN_AWAY) {
            SetAttack(ATTACK_SLASH, 1, 3);
        } else {
            int r = Rand::GetRandomInt(0, 5);
            // Two in five picks run away, two in five shoot and one in five slashes.
            SetAttack(r <= 1 ? ATTACK_RUN_AWAY : r <= 3 ? ATTACK_STRONG : ATTACK_SLASH, 1, 3);
        }
        break;
    case MonsterDef::AI_BULL:
        if (prev == ATTACK_BACKUP) {
            SetAttack(ATTACK_STRONG, 1, 2);
        } else {
            int r = Rand::GetRandomInt(0, 7);
            SetAttack(r == 0 ? ATTACK_BACKUP : r <= 2 ? ATTACK_STRONG : r <= 4 ? ATTACK_SLASH : ATTACK_SPECIAL, 1, 2);
        }
        upHalf();
        break;
    case MonsterDef::AI_SHROUD:
    case MonsterDef::AI_RAIDER:
    case MonsterDef::AI_CULT:
        if (prev == ATTACK_BACKUP) {
            SetAttack(ATTACK_STRONG, 1, 2);
        } else {
            int r = Rand::GetRandomInt(0, 7);
            // Of seven picks one backs up, one is strong, three slash and two are special. Backing
            // up is followed by a strong attack.
            SetAttack(r == 0 ? ATTACK_BACKUP : r == 1 ? ATTACK_STRONG : r <= 4 ? ATTACK_SLASH : ATTACK_SPECIAL, 1, 2);
        }
        upHalf();
        break;
    case MonsterDef::AI_RAGS:
        // A cycle of flight, rest and slash. The long idle times are shorter than they look, since
        // idling counts down eleven times as fast: 40 means about 3.6 s at most.
        if (prev == ATTACK_RUN_AWAY) SetAttack(ATTACK_IDLE, 0.5f, 40);
        else if (prev == ATTACK_IDLE) SetAttack(ATTACK_SLASH, 0.5f, 2);
        else {
            int r = Rand::GetRandomInt(0, 3);
            if (r == 0) SetAttack(ATTACK_SLASH, 0.5f, 2);
            else if (r == 1) SetAttack(ATTACK_RUN_AWAY, 0.5f, 2);
            else SetAttack(ATTACK_IDLE, 0.5f, 20);
        }
        break;
    case MonsterDef::AI_DOG:
        if (prev == ATTACK_RUN_AWAY) SetAttack(ATTACK_IDLE, 0.5f, 40);
        else if (prev == ATTACK_DODGE_DEFEND) SetAttack(ATTACK_SLASH, 0.5f, 2);
        else {
            int r = Rand::GetRandomInt(0, 7);
            // Of seven picks two slash, two are special, and strong, flight and dodge get one
            // each.
            int t = r <= 1 ? ATTACK_SLASH
                    : r == 2 ? ATTACK_STRONG
                    : r == 3 ? ATTACK_RUN_AWAY
                    : r == 4 ? ATTACK_DODGE_DEFEND
                             : ATTACK_SPECIAL;
            SetAttack(t, 0.5f, 2);
        }
        break;
    // Adds 0 to 5 to the first of six neighbouring enum values, the same block that UpdateAttack
    // takes apart by its offset.
    case MonsterDef::AI_WRAITH: SetAttack(ATTACK_HOVER_LEFT_SLASH + Rand::GetRandomInt(0, 6), 2, 8); break;
    case MonsterDef::AI_BLOB: {
        int r = Rand::GetRandomInt(0, 5);
        if (r <= 1) SetAttack(ATTACK_SLASH, 0.5f, 2);
        else if (r <= 3) SetAttack(ATTACK_STRONG, 0.5f, 2);
        else SetAttack(ATTACK_IDLE, 0.5f, 20);
        break;
    }
    case MonsterDef::AI_SORCEROR:
        if (prev == ATTACK_SORCEROR_WARP) SetAttack(ATTACK_SORCEROR_ATTACK, 5, 10);
        else {
            int r = Rand::GetRandomInt(0, 5);
            SetAttack(r <= 1 ? ATTACK_SORCEROR_ATTACK : r <= 3 ? ATTACK_SORCEROR_STRONG : ATTACK_SORCEROR_WARP, 5, 10);
        }
        break;
    case MonsterDef::AI_BAT:
    case MonsterDef::AI_ORUL_BAT:
    case MonsterDef::AI_SKULL:
        // The escape ran its full time without a return, so the bat leaves the world; UpdateAttack
        // tests exists right after this.
        if (prev == ATTACK_HOVER_ESCAPE) {
            c->exists = false;
            return;
        }
        switch (Rand::GetRandomInt(0, 3)) {
        case 0: SetAttack(ATTACK_HOVER_LEFT_BAT_BITE, 2, 8); break;
        case 1: SetAttack(ATTACK_HOVER_RIGHT_BAT_BITE, 2, 8); break;
        default: BatEscape(); break;
        }
        break;
    case MonsterDef::AI_DRAGON:
        if (prev == ATTACK_BACKUP) SetAttack(ATTACK_STRONG, 1, 2);
        else {
            int r = Rand::GetRandomInt(1, 7);
            SetAttack(r <= 2 ? ATTACK_STRONG : r <= 4 ? ATTACK_SLASH : ATTACK_SPECIAL, 1, 2);
        }
        break;
    case MonsterDef::AI_FIEND:
        if (prev == ATTACK_RUN_AWAY) SetAttack(ATTACK_STRONG, 0.5f, 40);
        else if (prev == ATTACK_IDLE) SetAttack(ATTACK_SLASH, 0.5f, 2);
        else {
            static constexpr int T4[] = {ATTACK_SLASH, ATTACK_STRONG, ATTACK_SPECIAL, ATTACK_RUN_AWAY};
            SetAttack(T4[Rand::GetRandomInt(0, 4)], 0.5f, 2);
        }
        break;
    case MonsterDef::AI_HAWK:
    case MonsterDef::AI_BANDAGES:
    case MonsterDef::AI_LEAP_MELEE: {
        if (prev == ATTACK_LEAP) {
            SetAttack(kind.ai == MonsterDef::AI_BANDAGES ? ATTACK_SLASH : ATTACK_STRONG, 1, 3);
            break;
        }
        int r = Rand::GetRandomInt(0, kind.ai == MonsterDef::AI_BANDAGES ? 7 : 5);
        // A leap is tried in three of five picks, for the bandages in three of seven. If no leap
        // is found the attack stays idle, a short rest before the next try.
        if (r <= 2) {
            // The warp-spot search may touch the timer, so it is drawn after the leap.
            attackType = ATTACK_IDLE;
            TryLeap();
            attackFrame = Rand::GetRandomFloat(1, 3);
        } else if (kind.ai == MonsterDef::AI_HAWK) {
            SetAttack(ATTACK_STRONG, 1, 3);
        } else if (kind.ai == MonsterDef::AI_BANDAGES) {
            SetAttack(r <= 4 ? ATTACK_SLASH : ATTACK_STRONG, 1, 3);
        } else {
            SetAttack(r == 3 ? ATTACK_SLASH : ATTACK_STRONG, 1, 3);
        }
        break;
    }
    case MonsterDef::AI_IMP: {
        int r = Rand::GetRandomInt(0, 6);
        // Four rolls in six set nothing. The timer is then still below zero, so the imp draws
        // again in the next update.
        if (r <= 1) SetAttack(r == 0 ? ATTACK_HOVER_LEFT_SPEAR : ATTACK_HOVER_RIGHT_SPEAR, 2, 8);
        break;
    }
    case MonsterDef::AI_TORTURED:
        SetAttack(Rand::CoinToss(0.5f) ? ATTACK_TORTURED_IDLE : ATTACK_TORTURED_ATTACK, 1, 5);
        break;
    case MonsterDef::AI_TORTURE_TREE: {
        static constexpr int T3[] = {ATTACK_TORTURE_TREE_IDLE, ATTACK_TORTURE_TREE_KICK, ATTACK_TORTURE_TREE_SPECIAL};
        SetAttack(T3[Rand::GetRandomInt(0, 3)], 1, 5);
        // The target's height decides: more than 100 px above the tree's feet calls for the
        // special, otherwise the kick. Below half health the punch takes the place of the special.
        attackType = T.Y < c->loc.Y - 100 ? ATTACK_TORTURE_TREE_SPECIAL : ATTACK_TORTURE_TREE_KICK;
        if (attackType == ATTACK_TORTURE_TREE_SPECIAL && c->hp < c->stats.GetMaxHealth() / 2)
            attackType = ATTACK_TORTURE_TREE_PUNCH;
        break;
    }
    case MonsterDef::AI_WITCH: {
        int r = Rand::GetRandomInt(0, 6);
        // Four picks in six attack from 200 to 250 px above the target, two are strong attacks at
        // its own height, both a quarter of the reach to the side.
        if (r <= 3) {
            hoverTarg = T + Vector2(r <= 1 ? -A / 4 : A / 4, Rand::GetRandomFloat(-250, -200));
            SetAttack(ATTACK_HOVER_FIXED_ATTACK, 2, 8);
        } else {
            hoverTarg = T + Vector2(r == 4 ? -S / 4 : S / 4, 0);
            SetAttack(ATTACK_HOVER_FIXED_STRONG, 2, 8);
        }
        break;
    }
    case MonsterDef::AI_GAS_BAG: {
        int faces = 0;
        for (int i = 0; i < CharMgr::maxChars; i++) {
            const MonsterDef* d = CharMgr::character[i].exists ? CharMgr::character[i].GetDef() : nullptr;
            if (d && d->name == "gasface") faces++;
        }
        // With fewer than two gas faces around, the roll is 2 or 3, which hoverNear turns into the
        // strong move. From two on, all three moves are possible.
        int r = faces >= 2 ? Rand::GetRandomInt(0, 6) : Rand::GetRandomInt(2, 4);
        hoverNear(r);
        break;
    }
    case MonsterDef::AI_LAKE_WITCH: {
        int r = Rand::GetRandomInt(0, 6);
        float s = r % 2 == 0 ? -1.0f : 1.0f;
        if (r <= 1) {
            // Unlike hoverNear this keeps the full reach away from the target, so she casts from a
            // distance.
            hoverTarg = T + Vector2(s * A, Rand::GetRandomFloat(-50, 0));
            SetAttack(ATTACK_HOVER_FIXED_ATTACK, 2, 8);
        } else if (r <= 3) {
            hoverTarg = T + Vector2(s * S, Rand::GetRandomFloat(-250, -200));
            SetAttack(ATTACK_HOVER_FIXED_STRONG, 2, 8);
        } else {
            hoverTarg = T + Vector2(s * P, Rand::GetRandomFloat(-150, -100));
            SetAttack(ATTACK_HOVER_FIXED_SPECIAL, 2, 8);
        }
        break;
    }
    case MonsterDef::AI_LICH:
        if (prev == ATTACK_SORCEROR_WARP) SetAttack(ATTACK_LICH_FIRE, 5, 10);
        else {
            int r = Rand::GetRandomInt(0, 6);
            // Of six picks two attack, three throw fire and one warps; after a warp it is always
            // fire.
            SetAttack(r <= 1 ? ATTACK_SORCEROR_ATTACK : r <= 4 ? ATTACK_LICH_FIRE : ATTACK_SORCEROR_WARP, 5, 10);
        }
        break;
    case MonsterDef::AI_INQUISITOR: {
        int r = Rand::GetRandomInt(0, 6);
        float s = r % 2 == 0 ? -1.0f : 1.0f;
        if (r <= 1) {
            hoverTarg = T + Vector2(s * A, Rand::GetRandomFloat(-50, 0));
            SetAttack(ATTACK_HOVER_FIXED_ATTACK, 2, 8);
        } else if (r <= 3) {
            // Measured from the ground under the target and not from the target, so a jump at the
            // moment of the pick does not lift the hover spot.
            hoverTarg = Vector2(T.X, CharCols::GetGround(T)) +
                        Vector2{Rand::GetRandomFloat(-1, 1) * S, Rand::GetRandomFloat(-250, -200)};
            SetAttack(ATTACK_HOVER_FIXED_STRONG, 2, 8);
        } else {
            hoverTarg = T + Vector2(s * P, 0);
            SetAttack(ATTACK_HOVER_FIXED_SPECIAL, 2, 8);
        }
        break;
    }
    case MonsterDef::AI_HANGMAN: {
        Vector2 p = T + Vector2{Rand::GetRandomFloat(-500, 500), Rand::GetRandomFloat(-200, 0)};
        bool sameLayer = CharCols::GetLayer(p - Vector2(0, 10)) == CharCols::GetLayer(target->loc - Vector2(0, 10));
        bool free = true;
        // Four probes round the spot, 16 px to either side, 20 px below and 80 px above, so the
        // hangman does not appear to hang inside a wall.
        for (Vector2 o : {Vector2(-16, 20), Vector2(16, 20), Vector2(-16, -80), Vector2(16, -80)})
            if (CharCols::TestCol(p + o, false, 0)) free = false;
        if (sameLayer && free) {
            hoverTarg = p;
            SetAttack(ATTACK_HANGING_ATK, 2, 8);
        } else {
            // A blocked spot costs next to nothing: at idle speed 0.25 to 0.5 is over in less than
            // 0.05 s, and another random spot is tried.
            SetAttack(ATTACK_IDLE, 0.25f, 0.5f);
        }
        break;
    }
    case MonsterDef::AI_EYEBALL: {
        const float s = side();
        hoverTarg = T + Vector2{s * Rand::GetRandomFloat(100, 450), Rand::GetRandomFloat(-250, -200)};
        SetAttack(ATTACK_HOVER_SHIELD, 2, 3);
        break;
    }
    // The timer is not drawn, so this branch is taken again on each update with the same result.
    case MonsterDef::AI_HORSEMAN: attackType = ATTACK_BE_A_HORSE; break;
    case MonsterDef::AI_CROW: {
        const float s = side();
        hoverTarg = c->loc + Vector2{s * Rand::GetRandomFloat(5000, 6000), Rand::GetRandomFloat(-3000, -100)};
        // A flight aimed past the map's edge ends at the edge: the crow could
        // never come within reach of a point outside the world, and would
        // hover against its border for good.
        if (const Map* m = MapMgr::map) {
            const float w = float(m->xUnits) * Map::FCELL, h = float(m->yUnits) * Map::CELL_H;
            // The inner max keeps the upper bound from falling below 64 on a very small map,
            // because std::clamp needs its bounds in order.
            hoverTarg.X = std::clamp(hoverTarg.X, 64.0f, std::max(64.0f, w - 64));
            hoverTarg.Y = std::clamp(hoverTarg.Y, 64.0f, std::max(64.0f, h - 64));
        }
        SetAttack(ATTACK_BE_A_CROW, 30, 30);
        attackFrame = 30;
        break;
    }
    case MonsterDef::AI_RUIN_GHOST: {
        if (Rand::CoinToss(0.5f)) {
            const MonsterDef* td = target->GetDef();
            // A ghost whose target is already the axe must not attack it, so it asks for another
            // draw, which may lead to the pickup below.
            if (td && td->ai == MonsterDef::AI_RUIN_AXE) {
                again = true;
                return;
            }
            hoverTarg = target->loc + Vector2{Rand::GetRandomFloat(-600, 600), Rand::GetRandomFloat(-200, -20)};
            SetAttack(ATTACK_HOVER_FIXED_ATTACK, 1, 5);
            break;
        }
        for (int i = 0; i < CharMgr::maxChars; i++) {
            Character& o = CharMgr::character[i];
            const MonsterDef* od = o.exists ? o.GetDef() : nullptr;
            if (!od || od->ai != MonsterDef::AI_RUIN_AXE) continue;
            // Takes the first axe found in the pool and makes it the target directly; FindNewTarg
            // leaves that choice alone while the pickup lasts. The spot beside the axe is mirrored
            // by its facing, as in UpdateAttack.
            targetIdx = o.ID;
            hoverTarg = o.loc + Vector2(o.face == Character::FACE_RIGHT ? -189.7242f : 189.7242f, -91.20643f);
            attackType = ATTACK_PICKUP_AXE;
            attackFrame = 10;
            return;
        }
        // No axe in the world: it attacks from further off and higher up than in the first half of
        // the draw.
        hoverTarg = target->loc + Vector2{Rand::GetRandomFloat(-1000, 1000), Rand::GetRandomFloat(-1000, -200)};
        SetAttack(ATTACK_HOVER_FIXED_ATTACK, 1, 5);
        break;
    }
    case MonsterDef::AI_RUIN_KNIGHT: {
        int r = Rand::GetRandomInt(0, 6);
        hoverNear(r);
        break;
    }
    case MonsterDef::AI_SKELETON_ARCHER:
        if (prev == ATTACK_RUN_AWAY) SetAttack(ATTACK_SLASH, 1, 3);
        else {
            int r = Rand::GetRandomInt(0, 7);
            SetAttack(r <= 1   ? ATTACK_RUN_AWAY
                      : r <= 3 ? ATTACK_STRONG
                      : r == 4 ? ATTACK_SLASH
                               : ATTACK_SORCEROR_WARP,
                      1, 3);
        }
        break;
    case MonsterDef::AI_SKELETON_RAGS:
        // Flight and warp are each followed by a rest, and a rest by a warp or a slash in equal
        // parts. From any other move three picks in six warp.
        if (prev == ATTACK_RUN_AWAY || prev == ATTACK_SORCEROR_WARP) SetAttack(ATTACK_IDLE, 0.5f, 2);
        else if (prev == ATTACK_IDLE)
            SetAttack(Rand::CoinToss(0.5f) ? ATTACK_SORCEROR_WARP : ATTACK_SLASH, 0.5f, 2);
        else {
            int r = Rand::GetRandomInt(0, 6);
            if (r == 0) SetAttack(ATTACK_SLASH, 0.5f, 2);
            else if (r == 1) SetAttack(ATTACK_RUN_AWAY, 0.5f, 2);
            else if (r == 2) SetAttack(ATTACK_IDLE, 0.5f, 20);
            else SetAttack(ATTACK_SORCEROR_WARP, 0.5f, 20);
        }
        break;
    default: break;   // none, the ruin axe and the squid mimic pick nothing
    }
}
