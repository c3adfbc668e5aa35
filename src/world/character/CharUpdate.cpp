/*
 * Runs one character's frame: clocks and early exits first, then status effects, bars and stamina,
 * then movement by state, and last the animation logic that reads the keys. The movement step uses
 * the velocity that last frame's animation logic and body contact left behind, so locomotion and
 * contact change the velocity now and the position mostly a frame later. Where the frame began is
 * kept and handed down, so a step over an edge or out of a sealed area can be undone. The keys are
 * shared too: the ground step presses run keys itself on slopes, and locomotion obeys them as if
 * they were held.
 */
#include "world/character/CharUpdate.h"

#include <algorithm>
#include <cmath>

#include "world/game/WorldSound.h"
#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "content/LootDef.h"
#include "content/MonsterDef.h"
#include "core/Rand.h"
#include "world/map/AldreneMgr.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "world/online/CharSequenceMgr.h"
#include "world/player/PlayerMgr.h"
#include "world/player/Player.h"
#include "world/particles/ParticleManager.h"
#include "world/particles/ParticleCatalog.h"
#include "world/game/GameStateManager.h"
#include "core/DebugMgr.h"
#include "core/GameClock.h"

namespace {

// The match is exact and on the whole name, so "ladder" does not cover "ladderup"; the variants
// must be listed one by one.
bool Is(const std::string& s, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (s == n) return true;
    return false;
}

// Moves v toward goal by at most step.
float Toward(float v, float goal, float step) {
    // The min and max stop the move at the goal, so a long frame cannot overshoot or swing around
    // it: 5 toward 0 by a step of 10 gives 0, not -5. The step must not be negative, or the value
    // would move away.
    if (v < goal) return std::min(v + step, goal);
    return std::max(v - step, goal);
}

bool IsType(const MonsterDef* def, int type) { return def && def->type == type; }

// The floor at `x` within half a row of feet at height `feetY` (a slope's
// rise, a hollow's dip), as a walker steps onto it: its height in `floor`.
bool FloorLevelWith(float x, float feetY, float& floor) {
    // The search starts 16 px above the feet, so a floor a little higher is found as well. The
    // height is written even when the answer is false, so use it after a true answer.
    floor = CharCols::GetGround({x, feetY - 16});
    return std::fabs(floor - feetY) <= 16;
}

// A player's character of team 0 within 100 px up or down and a random 200 to
// 400 px across: near enough to end a ship battle.
bool PlayerNear(const Character& c) {
    // The reach is drawn once per call and holds for all characters tested in it. A player 300 px
    // away counts when the draw is above 300, so standing at middle distance may take several
    // calls to be noticed.
    const float across = Rand::GetRandomFloat(200, 400);
    for (int i = 0; i < CharMgr::maxChars; i++) {
        const Character& o = CharMgr::character[size_t(i)];
        if (o.exists && o.playerIdx >= 0 && o.team == Character::TEAM_GOOD_GUYS &&
            std::fabs(o.loc.Y - c.loc.Y) < 100 && std::fabs(o.loc.X - c.loc.X) < across)
            return true;
    }
    return false;
}

}  // namespace

bool CharUpdate::IsUpsideDown() const { return c->UpsideDown(); }

// False for a character without a player and for an index outside the rune table, so callers need
// no check of their own.
bool CharUpdate::PlayerHasRune(int rune) const {
    const Player* p = c->GetPlayer();
    return p && rune >= 0 && rune < Player::TOTAL_RUNES && p->runes[rune];
}

bool CharUpdate::InventoryOpen() const {
    const Player* p = c->GetPlayer();
    return p && p->CheckingInv();
}

float CharUpdate::MaxStamina() const { return c->stats.GetMaxSP(); }

// Only the NPC type, which the armed hero shares, is slowed by load and exhaustion; other kinds
// run at the speed of their definition. Stamina can lie below zero, since regeneration limits it
// at the top alone, and then 60% of the speed is left.
float CharUpdate::GetRunSpeed() const {
    const MonsterDef* def = c->GetDef();
    if (!def) return 0;
    if (def->type != MonsterDef::TYPE_NPC) return def->runSpeed;
    if (c->charAI.job == 4) return 300;
    float s = LoadedRunSpeed(c->stats.GetEquippedWeightFraction());
    if (c->stamina < 0) s *= 0.6f;
    return s;
}

// A share of exactly 1 still follows the sloping line; the drop to the overloaded speed comes
// above 1.
float CharUpdate::LoadedRunSpeed(float weightShare) {
    return weightShare > 1 ? OVERLOADED_RUN : RUN_SPEED - LOAD_SLOWS_RUN * weightShare;
}

// The limit bounds what steering may add, not the speed itself. At 600 px/s with a limit of 300,
// holding right keeps 600, so speed from a launch is not cut off, while holding left takes one
// step off it. With no key held the speed fades just when brakes is set.
float CharUpdate::AirSteer(float trajX, int held, bool brakes, float limit, float frameTime) {
    const float step = CharMovement::ACCEL * frameTime;
    if (held < 0) return trajX > -limit ? std::max(trajX - step, -limit) : trajX;
    if (held > 0) return trajX < limit ? std::min(trajX + step, limit) : trajX;
    return brakes ? Toward(trajX, 0, step) : trajX;
}

// The code indexes the table directly, so it must be one of the four pipe codes, which run up,
// down, right, left in the table's order. Update tests that range before it calls this.
Vector2 CharUpdate::TunnelPull(Vector2 traj, int pipeCode, float frameTime) {
    static const Vector2 dirs[] = {{0, -1}, {0, 1}, {1, 0}, {-1, 0}};
    const Vector2 goal = dirs[pipeCode - Map::COL_PIPE_UP] * TUNNEL_SPEED;
    // Closes a share of the gap to the tunnel's speed each frame. The cap of 1 makes a very long
    // frame land on the goal speed instead of shooting past it.
    traj += (goal - traj) * std::min(1.f, TUNNEL_GRIP * frameTime);
    traj.Y -= CharMovement::GRAVITY * frameTime;   // the air step's gravity is cancelled
    return traj;
}

// The bar's visibility runs on the global frame time, the three trailing values on the time passed
// in. The trailing values chase the real ones at a fixed rate: after a blow from 100 to 60 health,
// gHP needs 40 / 200 = 0.2 s to arrive.
void CharUpdate::UpdateBars(float frameTime) {
    if (DebugMgr::monsterInfoMode) showHP = 1;
    if (c->playerIdx >= 0) showHP = 0;
    if (showHP > 0) {
        showHP -= GameClock::frameTime;
        hpAlpha = std::min(1.f, hpAlpha + 10 * GameClock::frameTime);
    } else {
        hpAlpha -= GameClock::frameTime;
        // dmgVal is cleared once the bar has faded out fully, so it lasts through the showing and
        // the second of fading that can follow.
        if (hpAlpha <= 0) {
            hpAlpha = 0;
            dmgVal = 0;
        }
    }
    gHP = Toward(gHP, c->hp, 200 * frameTime);
    gSP = Toward(gSP, c->stamina, 90 * frameTime);
    gMP = Toward(gMP, c->mp, 90 * frameTime);
}

// A true answer ends the character's whole frame in Update, so nothing moves, regenerates or
// collides until it is aggroed. Besides answering, this picks the waiting pose, and it does so
// again each frame.
bool CharUpdate::Dormant() {
    const MonsterDef* def = c->GetDef();
    if (c->playerIdx >= 0 || c->aggrod || !def) return false;
    // Chests, switches, tripwires and traps are never aggroed, so they never
    // wait for it: a chest plays "open" and stays "opened", a lever stands in
    // "open" until it is pulled, a tripwire fires.
    if (def->type >= MonsterDef::TYPE_CHEST && def->type <= MonsterDef::TYPE_DESTRUCTIBLE_TRAP) return false;
    if (def->flags == MonsterDef::FLAGS_HORSEHEAD && c->spawnin > 0) {
        c->anim.SetAnimation("deadin", true, false);
        return true;
    }
    const std::string& a = c->anim.animName;
    // These keep the animation they have. Falling through to the lines below would put an idle or
    // sleeping pose over a mimic's disguise or a wake-up already playing.
    if (def->type == MonsterDef::TYPE_MIMIC || Is(a, {"inactive", "activate"})) return true;
    if (def->ai == MonsterDef::AI_BAT || def->ai == MonsterDef::AI_CROW || def->ai == MonsterDef::AI_BLOB) {
        c->anim.SetAnimation("sleep");
        return true;
    }
    if (!def->GetIdle(a)) c->anim.SetAnimation("idle");
    return true;
}

// Works in two phases split at 1. Above 1 the character is held back and true ends its frame; the
// last second runs down wherever the camera is, and the rest of Update goes on meanwhile. A start
// value of 2.5 thus means 1.5 s in view and then one second of appearing.
bool CharUpdate::SpawnIn(float frameTime) {
    if (c->spawnin <= 0) return false;
    const MonsterDef* def = c->GetDef();
    if (def && def->flags == MonsterDef::FLAGS_HORSEHEAD) c->anim.SetAnimation("deadin", true, false);
    if (c->spawnin > 1) {
        // It counts down only while inside the view (200 px in across, 100 px in up and down).
        if (CamMgr::IsInView(c->loc, Vector2{200, 100})) c->spawnin -= frameTime;
        if (c->spawnin <= 1) {
            int shown = 0;
            for (int i = 0; i < CharMgr::maxChars; i++) {
                const Character& o = CharMgr::character[i];
                // Only living enemies whose own spawn-in has run out count as shown; one still in
                // its last second does not.
                if (&o != c && o.exists && o.team == Character::TEAM_BAD_GUYS && o.spawnin <= 0 && o.hp > 0 &&
                    CamMgr::IsInView(o.loc, Vector2{100, 100}))
                    shown++;
            }
            // With four or more enemies on screen the wait starts over at 2.5 to 4, which is
            // another 1.5 to 3 s in view before the count is taken again. This keeps a crowd from
            // growing all at once.
            if (shown < 4) c->anim.SetAnimation("deadin", true, true);
            else c->spawnin = 1 + Rand::GetRandomFloat(1.5f, 3.f);
        }
        return true;
    }
    c->spawnin = std::max(0.f, c->spawnin - frameTime);
    return false;
}

// The wire and what it sets off are tied by an equal flag text, so a wire with an empty flag does
// nothing. While "fire" plays, the wire is not tested again.
void CharUpdate::CheckTripwire() {
    const MonsterDef* def = c->GetDef();
    if (!IsType(def, MonsterDef::TYPE_TRIPWIRE) || c->anim.animName == "fire" || c->flag.empty()) return;
    for (int i = 0; i < CharMgr::maxChars; i++) {
        Character& o = CharMgr::character[i];
        if (&o == c || !o.exists) continue;
        const MonsterDef* od = o.GetDef();
        // The range test leans on the order of the type constants from chest to trap; a kind added
        // between them would stop tripping wires.
        if (!od || (od->type >= MonsterDef::TYPE_CHEST && od->type <= MonsterDef::TYPE_TRAP)) continue;
        // Others trip the wire just when standing on the ground, while a player trips it in any
        // state, even in the air, as long as the feet are within 4 px of its height.
        if (o.playerIdx < 0 && o.state != Character::STATE_GROUND) continue;
        // Going over the wire in the "walk" animation does not trip it, for players and monsters
        // alike.
        if (std::fabs(o.loc.Y - c->loc.Y) > 4 || std::fabs(o.loc.X - c->loc.X) > 16 || o.anim.animName == "walk") continue;
        c->anim.SetAnimation("fire", true, true);
        CharAI::NoteActs(c->monsterIdx);
        for (int j = 0; j < CharMgr::maxChars; j++) {
            Character& f = CharMgr::character[j];
            // Each living character with the wire's flag is set off, so one wire can fire several
            // traps at once.
            if (&f != c && f.exists && f.hp > 0 && f.flag == c->flag) {
                f.Aggro(false);
                f.anim.SetAnimation("fire");
            }
        }
        return;
    }
}

// A hold left by spending stamina must run out before normal regeneration starts. The will buff
// adds its 15 a second even during the hold, and the final min trims what that or a long frame
// adds over the maximum.
void CharUpdate::RegenerateStamina(float frameTime) {
    const float maxSp = MaxStamina();
    const bool will = c->buffs.GetWillBuff() > 0;
    if (will && c->stamina < maxSp) c->stamina += 15 * frameTime;
    if (c->staminaHold > 0) {
        // The hold is used up at 1.5 times real time, so a value of 1.5 blocks regeneration for
        // one second.
        c->staminaHold -= 1.5f * frameTime;
    } else if (c->stamina < maxSp) {
        float f = 1;
        if (c->playerIdx >= 0) {
            float w = c->stats.GetEquippedWeightFraction();
            // Load slows a player's recovery: empty gives 1.5, half loaded 1.5 - 0.25 = 1.25,
            // exactly full 1, and anything above drops to 0.75. The common factor of 1.5 then
            // turns 1.25 into 1.875 times the base rate.
            f = w <= 1 ? 1.5f - w / 2 : 0.75f;
        }
        f *= 1.5f;
        if (c->equipment.active && c->stats.HasRingFlag(12)) f += 0.5f;
        if (will) f += 1.5f;
        if (c->boss) f *= 2;
        c->stamina += (c->keys.keyBlock ? STAMINA_REGEN_BLOCKING : STAMINA_REGEN) * f * frameTime;
    }
    c->stamina = std::min(c->stamina, maxSp);
}

// The order of the numbered steps matters, because several of them return early and so switch off
// all that follows: dormant, spawning in, and holding someone all end the frame before movement.
void CharUpdate::Update(float frameTime) {
    const MonsterDef* def = c->GetDef();
    if (!def) return;
    // Where the frame began, taken before anything moves. The movement steps, CheckFalloff and
    // UpdateAldrene need it to see what was crossed and to put the character back.
    const Vector2 pLoc = c->loc;
    // Cleared here, set by locomotion in restful poses, and read near the end of the frame, where
    // any other pose keeps the stamina hold topped up.
    calm = false;

    // 1-4: clocks.
    slowTime -= GameClock::realTime;
    if (def->type == MonsterDef::TYPE_SWITCH && c->anim.animName == "fired") c->anim.SetAnimation("deactivate");
    if (airJuggleFrame > 0) {
        airJuggleFrame -= frameTime;
        // Pulls the character toward the juggle point with a speed of 100 times the distance: 3 px
        // away gives 300 px/s. Leaving the air ends the pull.
        if (c->state == Character::STATE_AIR) c->traj = (airJuggleVec - c->loc) * 100;
        else airJuggleFrame = 0;
    }
    // A cloak warp runs its fade-in ten times as fast, so a value of 1 lasts a tenth of a second.
    if (warpInFrame > 0) warpInFrame -= frameTime * (warpType == WARP_CLOAK ? 10.f : 1.f);
    if (warpOutFrame > 0) {
        warpOutFrame -= frameTime * (warpType == WARP_CLOAK ? 8.f : 1.f);
        // The end of the fade-out starts the fade-in. As the fade-in counts down above this block,
        // its first step falls in the next frame.
        if (warpOutFrame <= 0) {
            warpOutFrame = 0;
            warpInFrame = 1;
        }
    }
    if (c->etherealFrame > 0) c->etherealFrame -= frameTime;
    hitSwipeFrame += frameTime;

    // 5: dormant monsters wait, wherever they stand.
    if (Dormant()) return;
    // 6: an active gib set updates; the noose timer runs.
    if (c->draw.charGib && c->draw.charGib->active) c->draw.charGib->Update();
    if (c->draw.nooseFrame > 0) c->draw.nooseFrame = std::max(0.f, c->draw.nooseFrame - frameTime);
    // 7: spawn-in gate.
    if (SpawnIn(frameTime)) return;
    // 8.
    lastSndFrame -= frameTime;
    hitP = std::max(0.f, hitP - 30 * frameTime);
    if (c->parryFrame > 0) c->parryFrame -= frameTime;
    MakeSwooshDraws();
    // 9: a desecrated shrine keeps its own; a resident that ran away is gone.
    if (c->aldreneIdx > -1 && c->playerIdx < 0) {
        Aldrene* a = AldreneMgr::Get(c->aldreneIdx);
        if (a && a->desecrationFrame > 0) {
            // The bounds are in 64 px columns, with right inclusive, hence the + 1. Columns 10 to
            // 12 span 640 to 832, and one column of slack on each side means action is taken below
            // 576 or above 896.
            const float l = 64.f * a->left, r = 64.f * (a->right + 1);
            if (c->loc.X < l - 64 || c->loc.X > r + 64) {
                const int stall = a->GetResidentStall(c->ID);
                if (stall > -1) {
                    // The stall has to let go of the character before it is removed, or it would
                    // go on naming one that no longer exists. Someone without a stall is moved
                    // back inside instead.
                    a->aldreneChar[size_t(stall)].charIdx = -1;
                    c->exists = false;
                } else {
                    c->loc.X = std::clamp(c->loc.X, l, r);
                }
                return;
            }
        }
    }
    // 10: grab links.
    if (c->grabbing > -1) {
        // A grab is a link with two ends, and both must agree. If the held one is gone or names
        // another holder, this end is cleared; otherwise the holder's frame stops here, before
        // stamina, movement and locomotion.
        Character* held = CharMgr::Get(c->grabbing);
        if (!held || held->grabbedBy != c->ID) {
            c->grabbing = -1;   // the held one got away: let go
        } else {
            return;
        }
    }
    // A ship-battle kind held in its fight ends it when a player comes near.
    if (def->flags == MonsterDef::FLAGS_SHIP_BATTLE && c->grabbedBy > -1 && c->anim.animName == "banim" &&
        PlayerNear(*c)) {
        c->anim.SetAnimation("bexe");
    }
    if (c->grabbingExe > -1) {
        // The execution link is checked the same way, but it does not end the frame: the
        // executioner goes on and is drawn to the victim in UpdateGroundedCharacter.
        Character* v = CharMgr::Get(c->grabbingExe);
        if (!v || v->grabbedByExe != c->ID) c->grabbingExe = -1;
    }
    // 11: poison liquid, every tenth of a second of the world clock.
    if (def->type != MonsterDef::TYPE_TRIPWIRE && def->type != MonsterDef::TYPE_TRAP &&
        CharCols::GetCol(c->loc - Vector2{0, 16}) == Map::COL_POISON &&
        int(Map::delta * 10) != int(Map::pDelta * 10))
        c->buffs.SetBuff(CharBuffs::CHAR_DEBUFF_POISON, 10, 0.1f);
    // 12: the blade's blood fades, one level a second; rings and rot wood.
    c->draw.weaponGore = std::max(0.0f, c->draw.weaponGore - WEAPON_GORE_FADE * frameTime);
    if (c->playerIdx >= 0) {
        // Looked up before this frame's movement, so that UpdateAldrene can tell stepping in and
        // out from staying.
        pAldren = AldreneMgr::GetAldreneIn(*c);
        CharSequenceMgr::UpdatePlayerCharacterSequence(*c);
        if (DebugMgr::godMode) {
            c->hp = c->stats.GetMaxHealth();
            c->mp = c->stats.GetMaxMP();
        }
        if (DebugMgr::noClip) {
            // Debug no-clip: the look stick flies the hero at 2000 px/s.
            c->loc += c->keys.lookVec * (2000 * frameTime);
            c->traj = {};
        }
        if (c->equipment.active) {
            if (c->hp > 0 && c->stats.HasRingFlag(10)) c->AddHP(0.25f * frameTime);
            const Player* p = c->GetPlayer();
            // The drain stops at 1 health and cannot kill. The test for more than 1 matters as
            // well: without it the max would lift a character at 0 back up to 1.
            if (p && p->corruption >= 100 && c->stats.HasRingFlag(39) && c->hp > 1)
                c->hp = std::max(1.f, c->hp - 2 * frameTime);
            if (c->stats.HasRingFlag(24) && !c->buffs.HasBuff(CharBuffs::CHAR_BUFF_LIGHT))
                c->buffs.SetBuff(CharBuffs::CHAR_BUFF_LIGHT, 1);
        }
        // Probes 4 px below the feet, in the block stood on. A rot wood code carries its own
        // number, so the distance from the first such code says which piece is bearing the weight.
        int under = CharCols::GetCol(c->loc + Vector2{0, 4});
        if (CharCols::IsRotWood(under) && MapMgr::entityMgr.StandOnRotWood(under - Map::COL_ROT_WOOD_START_IDX))
            WorldSound::Play3DSound("woodcreak", c->loc, WorldSound::RANGE_CLOSE);
    }
    // 13: a boss with spawned parts shares their health.
    if (c->boss && c->bossChildCount > 0) {
        // While parts live, the boss's health is rewritten each frame as half its maximum plus
        // what the parts have left. With a maximum of 1000 and parts at 300 and 100 it shows 900,
        // and it cannot fall below 500.
        const float maxHp = c->stats.GetMaxHealth();
        float parts = 0;
        bool any = false;
        for (int i = 0; i < CharMgr::maxChars; i++) {
            const Character& o = CharMgr::character[i];
            if (&o == c || !o.exists || o.bossParentIdx != c->ID) continue;
            any = true;
            parts += std::max(0.f, o.hp);
        }
        if (any) c->hp = std::min(maxHp, maxHp / 2 + parts);
        else if (c->hp >= maxHp / 2) c->hp = maxHp / 2 - 1;
    }
    // 14.
    UpdateBars(frameTime);
    UpdateDeath();
    // 15.
    mainWeaponType = -1;
    // Asked again each frame since the loadout can be switched. For other kinds, or with the
    // equipment put away, the type stays -1, so no weapon rule below applies.
    if (def->type == MonsterDef::TYPE_NPC && c->equipment.active)
        if (const LootDef* w = c->equipment.GetMainWeapon()) mainWeaponType = w->type;
    // 16.
    CheckTripwire();
    // 17: a bow is held in both hands, a staff in one.
    if (mainWeaponType == LootDef::WEAP_TYPE_BOW) c->equipment.twoHanded[c->equipment.loadoutIdx & 1] = true;
    else if (mainWeaponType == LootDef::WEAP_TYPE_STAFF) c->equipment.twoHanded[c->equipment.loadoutIdx & 1] = false;
    // 18: poise.
    c->poise = std::min(c->poise + frameTime, def->poise);
    // 19: run speed; a wading player is slowed.
    float speed = GetRunSpeed();
    if (c->playerIdx >= 0 && CharCols::GetCol(c->loc - Vector2{0, 10}) == Map::COL_POISON) {
        speed = std::min(speed, WADE_SPEED);
        // The speed already gained is cut as well, so running or falling into the liquid does not
        // carry him through at full pace.
        c->traj.X = std::clamp(c->traj.X, -speed, speed);
    }
    // 20.
    RegenerateStamina(frameTime);
    // 21.
    foreCapeTime = foreCape ? foreCapeTime + frameTime : 0;
    // 22.
    if (def->hover || c->anim.animName == "hover") c->state = Character::STATE_HOVER;
    // 23: leaving the upside-down world.
    if (c->UpsideDown() && CharCols::GetCol(pLoc + Vector2{0, 10}) == Map::COL_OBELISK_LIMIT) {
        // The position of an upside-down character lies 110 px off from an upright one's, the same
        // offset CheckCharCols evens out, so it is moved along with the flip.
        c->loc.Y += 110;
        c->buffs.CleanseDebuff(CharBuffs::CHAR_BUFF_UPSIDE_DOWN);
        ParticleManager::AddAdditiveParticle(ParticleCatalog::RUNE_GLOW, c->loc, {}, 1, 0, 0, c->ID);
        for (int i = 0; i < 20; i++) {
            const Vector2 glowAt = c->loc + Vector2{Rand::GetRandomFloat(-50, 50), -Rand::GetRandomFloat(0, 200)};
            const Vector2 glowTraj{Rand::GetRandomFloat(-1, 1), Rand::GetRandomFloat(-100, -20)};
            ParticleManager::AddAdditiveParticle(ParticleCatalog::OBELISK_GLOW, glowAt, glowTraj,
                                                 Rand::GetRandomFloat(0, 0.1f), 0, 0, -1);
        }
        // This pose lasts for someone already in the air; one who was standing or hovering is put
        // into a fall with "fly" right below.
        c->anim.SetAnimation("vertigo1");
        if (c->state != Character::STATE_AIR) {
            c->state = Character::STATE_AIR;
            c->anim.SetAnimation("fly");
            c->traj.Y = 0;
        }
    }
    // 24: tunnels.
    const int pipe = CharCols::GetCol(c->loc - Vector2{0, 10});
    // Also guards TunnelPull, which uses the code as an index.
    const bool inPipe = pipe >= Map::COL_PIPE_UP && pipe <= Map::COL_PIPE_LEFT;
    if (inPipe) {
        // The ground step moves along x alone, so a pull upward would do nothing. The small hop
        // puts the character in the air, where both axes count.
        if (c->state == Character::STATE_GROUND) {
            c->state = Character::STATE_AIR;
            c->traj.Y = -TUNNEL_HOP;
            c->anim.SetAnimation("fly");
        }
        lastGroundedLoc.Y = c->loc.Y;
        c->traj = TunnelPull(c->traj, pipe, frameTime);
        c->anim.SetAnimation("tunnel");
        if (Player* p = c->GetPlayer()) p->camMgr.SetQuake(0.25f, c->loc);
    }
    // 25: the movement step by state.
    switch (c->state) {
    // Chosen after the hover, flip and tunnel steps, since each of them may have changed the state
    // this frame.
    case Character::STATE_HOVER: UpdateHoverCharacter(pLoc, frameTime); break;
    case Character::STATE_GROUND: UpdateGroundedCharacter(pLoc, frameTime); break;
    default: UpdateAirborneCharacter(pLoc, frameTime, speed); break;
    }
    // 26.
    c->script.UpdateGotos(*c, c->keys, frameTime);
    // 27.
    // (A map narrower than two columns holds x at 64: the range never turns over.)
    if (MapMgr::map) c->loc.X = std::clamp(c->loc.X, 64.f, std::max(64.f, 64.f * MapMgr::map->xUnits - 64.f));
    // 28: footing references.
    if (c->state == Character::STATE_GROUND) {
        // Touching ground gives back the air glides and the double jump; clinging to a ladder, in
        // the branch below, does the same.
        canAirGlide = MAX_AIR_GLIDES;
        canDoubleJump = true;
        if (c->anim.animName != "hitlanddie") lastGroundedLoc = c->loc;
        // lastSafeGroundedLoc is the stricter of the two references: over the codes excluded here,
        // rot wood among them, it stays at the last place that passed, so it can lie well behind
        // lastGroundedLoc.
        const int foot = CharCols::GetCol(c->loc + Vector2{0, 4});
        if (!(foot >= 90 && foot <= 99) && foot != Map::COL_RED_EMPTY && foot != Map::COL_BLUE_EMPTY &&
            !CharCols::IsRotWood(foot))
            lastSafeGroundedLoc = c->loc;
    } else if (Is(c->anim.animName, {"ladder", "ladderup", "ladderdown", "slided"})) {
        canAirGlide = MAX_AIR_GLIDES;
        canDoubleJump = true;
        lastGroundedLoc = c->loc;
    }
    // 29: shrines and their creeds.
    if (c->playerIdx >= 0) UpdateAldrene(pLoc);
    // 30.
    UpdateLocomotion(frameTime, speed);
    // 31.
    if (!def->giant) CheckCharCols(frameTime);
    // 32: stamina rests only in calm animations.
    if (!calm) c->staminaHold = std::max(c->staminaHold, STAMINA_REST_HOLD);
    // 33.
    if (c->dyingFrame > 0) UpdateDying(frameTime);
}

// Compares the area held at the frame's start with the one under the player after moving, which is
// why it must run after the movement step.
void CharUpdate::UpdateAldrene(Vector2 pLoc) {
    Player* p = c->GetPlayer();
    if (!p) return;
    const Aldrene* before = AldreneMgr::Get(pAldren);
    // Once a desecration has run 6 s there is no walking out of it.
    if (before && before->desecrationFrame > 6 && !before->Contains(c->loc)) {
        // Only x goes back, so a jump or fall inside the sealed area continues.
        c->loc.X = pLoc.X;
        return;
    }
    const bool coop = p->ID == GameStateManager::coopPlayerIdx;
    Aldrene* in = AldreneMgr::Get(AldreneMgr::GetAldreneIn(*c));
    // Desecration can start just for the main player, outside co-op, in an area without a shrine.
    // The bounds on creed also protect the two table lookups that follow.
    if (in && !in->shrine && !coop && p == GameStateManager::GetMainPlayer() && in->creed > 0 &&
        in->creed < Player::TOTAL_CREEDS) {
        const int creed = in->creed;
        if (p->creedStanding[creed] < 0 || (p->corruption >= 100 && p->creedLevel[creed] <= 0))
            in->StartDesecration(p);
    }
    // Where the player stepped in is where a hostile creed sends it back to.
    if (in && !before && !coop) p->aldreneRespawnLoc = Vector2{pLoc.X, CharCols::GetGround(pLoc)};
}

void CharUpdate::ApplyFriction() { c->traj.X = Toward(c->traj.X, 0, CharMovement::ACCEL * GameClock::frameTime); }

// Slopes are walked by pressing the player's run keys from here; UpdateLocomotion reads them later
// in the same frame and picks animation and speed as usual. In the upside-down world s is -1 and
// turns the vertical probes over.
void CharUpdate::UpdateGroundedCharacter(Vector2 pLoc, float frameTime) {
    CharKeys& k = c->keys;
    const float s = IsUpsideDown() ? -1.f : 1.f;
    // A positive stepHold bars up from taking a ladder and a negative one bars down, in
    // LocomoteIdleOrRunning. Releasing the key lifts the bar, so one long press does not climb
    // straight on again.
    if ((stepHold > 0 && !k.keyUp) || (stepHold < 0 && !k.keyDown)) stepHold = 0;
    // 1: down held on trapdoors walks down their slope.
    int autoWalk = 0;   // +1 right, -1 left
    // One px above the feet lies the cell the body stands in; 4 px below, used further down, is
    // the one that bears it.
    const int here = CharCols::GetCol(c->loc + Vector2{0, -1 * s});
    if (k.keyDown) {
        const int feet = CharCols::GetCol(c->loc + Vector2{0, 4 * s});
        if (feet == Map::COL_FULL || feet == Map::COL_LEDGE) {
            // On a flat floor a trapdoor slope leading down is looked for one column to each side,
            // right first. Holding the opposite direction overrules the automatic walk.
            if (CharCols::GetCol(c->loc + Vector2{64, 4 * s}) == Map::COL_TRAPDOOR_FALL && !k.HeldLeft()) autoWalk = 1;
            else if (CharCols::GetCol(c->loc + Vector2{-64, 4 * s}) == Map::COL_TRAPDOOR_RISE && !k.HeldRight()) autoWalk = -1;
        } else if (here == Map::COL_TRAPDOOR_RISE || here == Map::COL_TRAPDOOR_FALL) {
            // Rows are 32 px high, so a height that divides evenly, such as 320, means the feet
            // are at an end of the slope, while 330 is somewhere along it. The direction to walk
            // differs between the two.
            const bool onLine = std::fmod(c->loc.Y, 32.f) == 0;
            int want = here == Map::COL_TRAPDOOR_RISE ? (onLine ? 1 : -1) : (onLine ? -1 : 1);
            if ((want > 0 && !k.HeldLeft()) || (want < 0 && !k.HeldRight())) autoWalk = want;
        }
        if (autoWalk > 0) {
            k.keyRightRun = true;
            k.keyRightWalk = false;
        } else if (autoWalk < 0) {
            k.keyLeftRun = true;
            k.keyLeftWalk = false;
        }
    }
    // 2: an executioner is pulled beside its victim.
    if (Character* v = CharMgr::Get(c->grabbingExe)) {
        const std::string& a = c->anim.animName;
        float off = 70;
        if (a == "stomp" || a == "shieldstomp") {
            off = 110;
            c->face = c->loc.X < v->loc.X ? Character::FACE_RIGHT : Character::FACE_LEFT;
        } else if (a == "bgexecute") {
            off = 80;
        } else if ((a == "iexecute" || a == "bexecute") && mainWeaponType == LootDef::WEAP_TYPE_DAGGER) {
            off = 45;
        }
        // He stays on the side where he already stands and is drawn there at 40 times the gap per
        // second. At x 100 with a victim at 180 the spot is 110, so the speed is 400 px/s and
        // falls as he nears it.
        float spot = v->loc.X + (c->loc.X < v->loc.X ? -off : off);
        c->traj.X = (spot - c->loc.X) * 40;
    }
    // 3.
    c->floating = false;
    // Only the x part is moved here. Height on slopes and platforms is set afterwards by
    // CheckFalloff.
    movement.Move(pLoc, {c->traj.X * frameTime, 0});
    if (c->grabbing < 0) lastSafeLoc = c->loc;
    // 4.
    if (c->anim.friction) ApplyFriction();
    // 5.
    if (autoWalk != 0) {
        c->loc.Y += 2 * s;
        c->loc.X += here == Map::COL_TRAPDOOR_RISE ? -2.f : 2.f;
    }
    // 6.
    if (c->state == Character::STATE_GROUND) CheckFalloff(pLoc);
    // 7: up held walks up trapdoors and ledge slopes.
    if (k.keyUp && c->state == Character::STATE_GROUND) {
        // The height is tested anew because the move may have changed it, while here is still the
        // cell from before the move.
        int want = 0;
        const bool onLine = std::fmod(c->loc.Y, 32.f) == 0;
        const int feet = CharCols::GetCol(c->loc + Vector2{0, 4 * s});
        if (here == Map::COL_TRAPDOOR_RISE && !onLine) want = 1;
        else if (here == Map::COL_TRAPDOOR_FALL && !onLine) want = -1;
        else if (feet == Map::COL_FULL || feet == Map::COL_LEDGE) {
            const int above = CharCols::GetCol(c->loc - Vector2{0, 8 * s});
            // A rising slope in his own column sends him left, out from under it. From there the
            // probe 64 px to the right finds the same slope and turns him back toward it. A
            // falling one is the mirror image.
            if (above == Map::COL_LEDGE_RISE) want = -1;
            else if (above == Map::COL_LEDGE_FALL) want = 1;
            else if (CharCols::GetCol(c->loc + Vector2{64, -8 * s}) == Map::COL_LEDGE_RISE) want = 1;
            else if (CharCols::GetCol(c->loc + Vector2{-64, -8 * s}) == Map::COL_LEDGE_FALL) want = -1;
        }
        if (want > 0 && !k.HeldLeft()) {
            k.keyRightRun = true;
            k.keyRightWalk = false;
        } else if (want < 0 && !k.HeldRight()) {
            k.keyLeftRun = true;
            k.keyLeftWalk = false;
        }
    }
}

// Tests in order of precedence: a moving platform, a slope, a platform just stepped on, the edge
// of the floor, and last a blink block gone out. The first three return. The probes look 30 px
// down, so a low step does not pass for an edge.
void CharUpdate::CheckFalloff(Vector2 pLoc) {
    const float s = IsUpsideDown() ? -1.f : 1.f;
    const float d = 30 * s;
    if (c->platform > -1) {
        MapPlatform* pl = MapMgr::map ? MapMgr::entityMgr.GetPlatform(c->platform) : nullptr;
        if (pl && pl->UpdateCharacter(*c, pLoc, *MapMgr::map, false))
            return;
        c->platform = -1;
        // Off the platform with nothing solid near either foot he falls, and any sideways speed
        // below 200 is raised to 200 in its own direction. If there is floor, he just stands on it
        // from the next frame.
        if (!CharCols::TestCol(c->loc + Vector2{-20, d}, true, 0) && !CharCols::TestCol(c->loc + Vector2{20, d}, true, 0)) {
            c->state = Character::STATE_AIR;
            c->traj.Y = -10 * s;
            c->anim.SetAnimation("fly");
            dropFrame = DROP_THROUGH;
            if (c->traj.X != 0 && std::fabs(c->traj.X) < 200) c->traj.X = c->traj.X > 0 ? 200.f : -200.f;
        }
        return;
    }
    const int gCol = CharCols::GetGroundCol(*c);
    if (CharCols::IsSlopeOrTrapdoor(gCol)) {
        // The sideways move left the height as it was, so it is taken here from the slope at the
        // new x.
        c->loc.Y = CharCols::GetLedgeY(pLoc, c->loc);
        return;
    }
    if (MapMgr::entityMgr.CheckPlatform(*c, c->loc - Vector2{0, 1}, c->loc) > -1)
        return;
    const MonsterDef* def = c->GetDef();
    const std::string& a = c->anim.animName;
    const bool archer = c->playerIdx < 0 && def && def->ai == MonsterDef::AI_ARCHER;
    // An AI archer does not count as running even in a run pose, so an edge stops him where others
    // would run off.
    const bool running = def && (def->GetRun(a) || def->GetRunStart(a)) && !archer;
    const bool rolling = Is(a, {"lroll", "roll", "froll", "mroll"});
    const bool leftSolid = CharCols::TestCol(c->loc + Vector2{-20, d}, true, 0);
    const bool rightSolid = CharCols::TestCol(c->loc + Vector2{20, d}, true, 0);
    // Both sides are open, so the floor is behind him. Runners, rollers and those struck go over;
    // anyone else is put back where the frame began.
    if (!leftSolid && !rightSolid) {
        if (running || rolling || a == "hit" || a == "stagger") {
            c->state = Character::STATE_AIR;
            c->traj.Y = -10 * s;
            if (rolling) c->traj.X = std::clamp(c->traj.X, -500.f, 500.f);
            else c->anim.SetAnimation(a == "hit" ? "fhit" : "fly");
            // Gives at least 200 px/s outward, so a slow body clears the edge: 120 becomes 200,
            // -50 becomes -200, and a standing one facing left gets -200.
            float dir = c->traj.X != 0 ? (c->traj.X > 0 ? 1.f : -1.f) : c->FaceSign();
            if (std::fabs(c->traj.X) < 200) c->traj.X = 200 * dir;
        } else {
            c->loc = pLoc;
        }
        // Who stopped at the edge still stands: a blink block under him that
        // has gone out drops him below.
        if (c->state != Character::STATE_GROUND) return;
    }
    // A wider look, 30 px to each side, finds someone close to an edge though still over floor.
    const bool leftOpen = !CharCols::TestCol(c->loc + Vector2{-30, d}, true, 0);
    const bool rightOpen = !CharCols::TestCol(c->loc + Vector2{30, d}, true, 0);
    if ((leftOpen || rightOpen) && !running && !rolling && a != "stagger") {
        if (archer) {
            c->charAI.attackType = 0;
            c->charAI.attackFrame = -0.5f;
        }
        if (leftOpen && !rightOpen) {
            c->traj.X = std::max(c->traj.X, 100.f);
            float edge = 64.f * std::floor((c->loc.X + 20) / 64.f);
            c->loc.X = std::max(c->loc.X, edge + 20);
        } else if (rightOpen && !leftOpen) {
            c->traj.X = std::min(c->traj.X, -100.f);
            // Keeps the feet 20 px inside the floor. At x 630 with the right side open, 610 lies
            // in column 9, the edge is at 640, and he is set to 620 with at least 100 px/s back
            // inward. The left side mirrors this.
            float edge = 64.f * std::floor((c->loc.X - 20) / 64.f) + 64.f;
            c->loc.X = std::min(c->loc.X, edge - 20);
        }
    }
    // A blink block that has gone out drops whoever stands on it.
    Vector2 foot = c->loc + Vector2{0, 4 * s};
    // The grid goes on reporting the block's code while it is out, so the code alone is not
    // enough; TestCol answers whether it bears weight now.
    if (CharCols::IsBlink(CharCols::GetCol(foot)) && !CharCols::TestCol(foot, true, 0)) {
        c->state = Character::STATE_AIR;
        c->traj.Y = 0;
        c->anim.SetAnimation("fly");
    }
}

// Moves with the speed from before and adds gravity afterwards. If the move ends in a landing, the
// state is no longer air and the rest, gravity included, is skipped.
void CharUpdate::UpdateAirborneCharacter(Vector2 pLoc, float frameTime, float speed) {
    dropFrame -= frameTime;
    noladderFrame -= frameTime;
    c->platform = -1;
    const float s = IsUpsideDown() ? -1.f : 1.f;
    // Applied anew each frame because the gravity added below would otherwise build the fall up
    // again.
    if (c->floating) {
        c->traj.X = std::clamp(c->traj.X, -10.f, 10.f);
        if (c->traj.Y * s > 10) c->traj.Y = 10 * s;
    }
    if (c->anim.animName != "ladderupon") movement.Move(pLoc, c->traj * frameTime);
    if (c->state != Character::STATE_AIR) return;
    c->traj.Y += CharMovement::GRAVITY * frameTime * s;
    // Nothing below the grid ever stops a fall: past a margin it ends as a landing on spikes.
    if (MapMgr::map && c->loc.Y > 32.f * MapMgr::map->yUnits + CharMovement::BELOW_GRID_MARGIN) {
        movement.Land(false);
        return;
    }
    if (leapGoal.X != 0 || leapGoal.Y != 0) {
        // A product of zero or less means the goal was reached or passed this frame: from 100 to
        // 115 with a goal of 110 gives -10 x 5. He is set on the goal and stops sideways. The
        // second test lets go of one who began the frame exactly there. A goal of (0, 0) means
        // none.
        if ((pLoc.X - leapGoal.X) * (c->loc.X - leapGoal.X) <= 0 && pLoc.X != leapGoal.X) {
            c->loc.X = leapGoal.X;
            c->traj.X = 0;
        }
    }
    const std::string& a = c->anim.animName;
    // These poses keep the sideways speed they have; the run keys and the air brake do not touch
    // it.
    if (Is(a, {"jhit", "jmid", "jfall", "jlift", "jspin", "ledgeup", "ledge", "lledge", "leap", "walljump", "dart",
               "spinatk", "blockflyabs", "jstagger", "gibbed", "gibcap"}))
        return;
    const MonsterDef* def = c->GetDef();
    const float limit = AirSpeedLimit(speed, def && def->GetIdleFlying(a));
    // Left wins when both run keys are down, and the walk keys do not steer in the air.
    const int held = c->keys.keyLeftRun ? -1 : c->keys.keyRightRun ? 1 : 0;
    c->traj.X = AirSteer(c->traj.X, held, c->equipment.active, limit, frameTime);
}

// Works out a wanted velocity D from the pose and the goal T, then draws the real one toward it. M
// is the top speed, acc how fast it is reached, and k how eagerly the body follows. The position
// is added on directly, without the wall tests of the other two steps.
void CharUpdate::UpdateHoverCharacter(Vector2 pLoc, float frameTime) {
    (void)pLoc;
    const MonsterDef* def = c->GetDef();
    if (!def) return;
    Vector2 T = c->charAI.hoverTarg;
    Vector2 D{};
    float k = 5, M = 500, acc = 200;
    // The ID shifts each character's phase, so several of a kind do not bob in step.
    const float t = Map::delta + float(c->ID);
    switch (def->ai) {
    case MonsterDef::AI_BAT:
    case MonsterDef::AI_ORUL_BAT:
    case MonsterDef::AI_CROW: k = 10; break;
    case MonsterDef::AI_INQUISITOR: k = 15; break;
    case MonsterDef::AI_EYEBALL:
        T += Vector2{300 * std::cos(0.6f * t), 120 * std::cos(t)};
        M = 120;
        break;
    default: break;
    }
    // The flame passes are fast and eager; the crow form starts slow and gathers speed.
    const int attack = c->charAI.attackType;
    if (attack == CharAI::ATTACK_HOVER_LEFT_FLAME || attack == CharAI::ATTACK_HOVER_RIGHT_FLAME) {
        k = 20;
        M = 2400;
        acc = 1200;
    } else if (attack == CharAI::ATTACK_BE_A_CROW) {
        // e grows from 0 to 10 as attackFrame falls from 30 to 20. At 27 it is 3, so k is 14 and
        // the top speed 400; at 20 they are 42 and 1100. Until e reaches 5 there is also a lift,
        // strongest at the start.
        const float e = std::min(10.0f, 30 - c->charAI.attackFrame);
        k = 4 * e + 2;
        M = 100 * e + 100;
        if (e < 5) c->traj.Y -= (5 - e) * 200 * frameTime;
    }
    const std::string& a = c->anim.animName;
    // A swoop wants the speed it has, so nothing pulls on it. Poses named nowhere in this chain
    // leave D at zero and so brake to a stop.
    if (a == "swoop") D = c->traj;
    else if (a == "hoverflame") D = {1500 * c->FaceSign(), 0};
    else if (a == "idle" || a == "hover") {
        Vector2 to = T - c->loc;
        float dist = to.Length();
        // Within 10 px the pull ends and just the bobbing is left; this also keeps the division by
        // the distance away from zero.
        if (dist > 10) {
            c->hoverSpeed = std::min(c->hoverSpeed + acc * frameTime, M);
            // Inside 100 px the speed is held to five times the distance, for instance 200 px/s at
            // 40 px, so the flyer eases in rather than swinging past.
            float sp = dist < 100 ? std::min(c->hoverSpeed, 5 * dist) : c->hoverSpeed;
            D = to / dist * sp;
        }
        switch (def->ai) {
        case MonsterDef::AI_BAT:
        case MonsterDef::AI_ORUL_BAT: D += Vector2{200 * std::cos(8 * t), 400 * std::cos(10 * t)}; break;
        case MonsterDef::AI_CROW: D += Vector2{50 * std::cos(8 * t), 200 * std::cos(20 * t)}; break;
        case MonsterDef::AI_EYEBALL: D += Vector2{20 * std::cos(1.5f * t), 40 * std::cos(2 * t)}; break;
        case MonsterDef::AI_WITCH: D += Vector2{10 * std::cos(1.6f * t), 20 * std::cos(2 * t)}; break;
        case MonsterDef::AI_HANGMAN: D += Vector2{200 * std::cos(2 * t), 10 * std::cos(1.6f * t)}; break;
        default: break;
        }
    } else if (a == "die" || a == "gibbed") {
        D = {0, 100};
    }
    if (!c->hoverSlide) c->traj += (D - c->traj) * std::min(1.f, frameTime * k);
    c->loc += c->traj * frameTime;
    if (def->ai == MonsterDef::AI_DRAGON && c->dyingFrame > 0 && CharCols::TestCol(c->loc, true, 0)) {
        c->loc.Y = CharCols::GetMinY(c->loc);
        c->state = Character::STATE_GROUND;
    }
    // An AI non-boss hovering into the main camera's arena steps back.
    if (c->playerIdx < 0 && !c->boss && MapMgr::map) {
        const Player* mp = PlayerMgr::GetMainPlayer();
        const int arena = mp ? mp->camMgr.prevArena : -1;
        const TriggerMgr& tm = MapMgr::map->triggerMgr;
        if (arena >= 0 && arena < tm.totalArenas) {
            // Undoes this frame's step to learn where it came from. Only a crossing from outside
            // to inside is taken back; one already in the arena moves freely.
            const Vector2 before = c->loc - c->traj * frameTime;
            if (!tm.arena[size_t(arena)].Contains(before) && tm.arena[size_t(arena)].Contains(c->loc)) c->loc = before;
        }
    }
    if (!c->hoverSlide) {
        float goal = Is(a, {"idle", "hover", "die"}) ? c->traj.X : 0.f;
        // Settling onto a landing spot, the body levels out.
        if (a == "hover" && attack == CharAI::ATTACK_HOVER_LAND && std::fabs(T.X - c->loc.X) < 50) goal = 0;
        // The tilt follows the sideways speed, at up to 2000 a second, and returns to 0 in other
        // poses.
        c->hoverAngle = Toward(c->hoverAngle, goal, 2000 * frameTime);
    }
}

// Both points, 8 px to either side of the feet, must give way, so one foot on solid floor is
// enough to keep him up. Open air counts as giving way. It is not offered upside down or on a
// moving platform.
bool CharUpdate::JumpDrop() const {
    if (IsUpsideDown() || !c->keys.keyDown || c->platform > -1) return false;
    auto passable = [](int code) {
        return code == Map::COL_NONE || code == Map::COL_LEDGE || code == Map::COL_LEDGE_RISE ||
               code == Map::COL_LEDGE_FALL || CharCols::IsRotWood(code) || CharCols::IsBlink(code);
    };
    return passable(CharCols::GetCol(c->loc + Vector2{-8, 4})) && passable(CharCols::GetCol(c->loc + Vector2{8, 4}));
}

// A drop puts him in the air at once with dropFrame set. A real jump changes just the animation
// here and leaves state and velocity as they are.
void CharUpdate::DoJump() {
    if (c->equipment.active && c->stats.GetWeightClass() >= 4) return;
    if (MapMgr::entityMgr.OnActiveSkiff(*c)) return;
    const std::string& a = c->anim.animName;
    const bool blocking = Is(a, {"block", "blockadv", "blockret"});
    if (JumpDrop()) {
        c->anim.SetAnimation(blocking ? "blockfly" : "fly");
        c->state = Character::STATE_AIR;
        c->traj = {};
        dropFrame = DROP_THROUGH;
        return;
    }
    c->anim.SetAnimation(blocking ? "blockjump" : "jump");
}

// Gives a share of the run speed from -1 to 1, where the sign is the direction on screen. Poses
// not listed yield 0, which is what brings a character to a stop when it stops running.
float CharUpdate::GroundSpeedFraction() const {
    const MonsterDef* def = c->GetDef();
    const std::string& a = c->anim.animName;
    const bool blockStep = Is(a, {"blockadv", "blockret", "dblockadv", "dblockret", "nblockadv", "nblockret",
                                  "hblockadv", "hblockret", "rblockadv", "rblockret"}) ||
                           (def && !def->blockAdvAnim.empty() && (a == def->blockAdvAnim || a == def->blockRetAnim));
    float g = 0;
    if (a == "walk") g = WALK_SHARE;
    else if (a == "walkrun" || a == "runwalk") g = 0.7f;
    else if (blockStep) g = 0.35f;
    else if (def && def->GetRunStart(a)) g = float(c->anim.key) / 8 + 0.2f;
    else if (def && def->GetRunEnd(a)) g = 1 - float(c->anim.key) / 10;
    else if (a == "landrun" || (def && def->GetRun(a))) g = 1;
    else if (Is(a, {"backup", "backupstart", "backupend"})) g = def && def->slowBack ? 0.5f : 1.f;
    g = std::clamp(g, 0.f, 1.f);
    if (c->face == Character::FACE_LEFT) g = -g;
    const bool retreat = Is(a, {"blockret", "dblockret", "nblockret", "hblockret", "rblockret", "backup"}) ||
                         (def && !def->blockRetAnim.empty() && a == def->blockRetAnim);
    // The second change of sign cancels the first: facing left in "blockret" gives a positive
    // share, so he gives ground to the right.
    if (retreat) g = -g;
    return g;
}

void CharUpdate::LocomoteIdleOrRunning(float frameTime, float speed) {
    const MonsterDef* def = c->GetDef();
    CharKeys& k = c->keys;
    CharAnim& an = c->anim;
    const bool inv = InventoryOpen();
    calm = true;
    // A copy, because SetAnimation changes animName while later tests still ask for the pose the
    // frame began with. The references further down follow the current one on purpose.
    const std::string a = an.animName;
    const bool runKey = k.keyLeftRun || k.keyRightRun;
    const bool moveKey = runKey || k.keyLeftWalk || k.keyRightWalk;
    const bool retreat = Is(a, {"blockret", "dblockret", "nblockret", "hblockret", "rblockret"}) ||
                         (!def->blockRetAnim.empty() && a == def->blockRetAnim);
    if (c->playerIdx < 0 && (c->aldreneIdx > -1 || c->npcIdx > -1) && a == "idle") an.SetAnimation("idle");
    if (moveKey && !inv) {
        // Someone retreating behind a block keeps his facing, or a step back would turn his shield
        // away.
        if (!retreat) {
            if (a == "backup") an.SetAnimation("backupend");
            else if (k.HeldRight()) c->face = Character::FACE_RIGHT;
            else if (k.HeldLeft()) c->face = Character::FACE_LEFT;
        }
        const std::string& now = an.animName;
        if (def->GetIdle(now)) an.SetAnimation(runKey ? "runstart" : "walkstart");
        else if (now == "walk" && runKey) an.SetAnimation("walkrun");
        else if (def->GetRun(now) && !runKey) an.SetAnimation("runwalk");
    } else {
        if (Is(a, {"walk", "walkstart"})) an.SetAnimation("walkend");
        else if (def->GetRunStart(a) || def->GetRun(a) || a == "landrun") an.SetAnimation("runend");
        else if (Is(a, {"blockadv", "blockret", "dblockadv", "dblockret", "nblockadv", "nblockret", "hblockadv",
                        "hblockret", "rblockadv", "rblockret"}))
            an.SetAnimation("block");
        else if (a == "backup") {
            // Backing to the left means facing right, and the other way round.
            if (k.keyLeftBackup) c->face = Character::FACE_RIGHT;
            else if (k.keyRightBackup) c->face = Character::FACE_LEFT;
            else an.SetAnimation("backupend");
        }
        if (!def->blockAdvAnim.empty() && (an.animName == def->blockAdvAnim || an.animName == def->blockRetAnim))
            an.SetAnimation(def->blockAnim);
        if (def->GetIdle(an.animName)) {
            if (k.keyLeftBackup) {
                an.SetAnimation("backupstart");
                c->face = Character::FACE_RIGHT;
            } else if (k.keyRightBackup) {
                an.SetAnimation("backupstart");
                c->face = Character::FACE_LEFT;
            }
        }
    }
    // Ground speed follows the animation.
    const std::string& cur = an.animName;
    const bool blockStep = Is(cur, {"blockadv", "blockret", "dblockadv", "dblockret", "nblockadv", "nblockret",
                                    "hblockadv", "hblockret", "rblockadv", "rblockret"}) ||
                           (!def->blockAdvAnim.empty() && (cur == def->blockAdvAnim || cur == def->blockRetAnim));
    if (blockStep && (!k.keyBlock || c->stamina <= 0 || inv))
        an.SetAnimation(def->blockOutAnim.empty() ? "blockout" : def->blockOutAnim);
    if (!def->hover) {
        // Taken after the transitions above, so the speed belongs to the new pose. About five
        // sixths of the gap closes in a frame of 1/60 s, and from 1/50 s on all of it.
        const float goal = GroundSpeedFraction() * speed;
        c->traj.X += (goal - c->traj.X) * std::min(1.f, 50 * frameTime);
    }
    // Blocking.
    const bool blockPose = Is(an.animName, {"block", "dblock", "nblock", "hblock", "rblock", "blockin", "dblockin",
                                            "nblockin", "hblockin", "rblockin"});
    // A press remembered in pendingKey starts the block too, and it is used up here so that it
    // does not start a second one.
    if (!blockPose && !inv && c->stamina > 0 && (k.keyBlock || k.pendingKey == CharKeys::PENDING_KEY_BLOCK) &&
        (!c->equipment.active || c->equipment.CanBlock())) {
        k.pendingKey = CharKeys::PENDING_KEY_NONE;
        an.SetAnimation(def->blockInAnim.empty() ? "blockin" : def->blockInAnim);
    }
    if (!inv) {
        // Ladders from below and from their top.
        Vector2 up = c->loc - Vector2{0, 4};
        int code = CharCols::GetCol(up);
        // A ladder beside him, its column less than half a column away and
        // its foot (or a floor's step across it) level with his, takes him
        // too: the rungs stand a column wide, and a step toward them on a
        // slow machine (or into a foot's hollow, sloped either side) leaves
        // him short of them or past them as often as on them.
        float ladderX = c->loc.X;
        const bool beside = !CharCols::IsLadder(code);
        if (beside && k.keyUp) {
            // The left side is tried first, so it wins between two ladders equally near.
            for (float dx : {-32.f, 32.f}) {
                const float x = c->loc.X + dx;
                float floor = 0;
                if (!FloorLevelWith(x, c->loc.Y, floor)) continue;
                const int near = CharCols::GetCol({x, floor - 4});
                if (CharCols::IsLadder(near)) {
                    code = near;
                    ladderX = x;
                    break;
                }
            }
        }
        if (k.keyUp && stepHold <= 0 && c->equipment.active && CharCols::IsLadder(code)) {
            c->face = code == Map::COL_LADDER_RIGHT ? Character::FACE_RIGHT : Character::FACE_LEFT;
            // He stops: a fall's speed kept since he landed would carry him
            // down again in his first frame on the ladder, back to the ground.
            c->traj = {};
            float back = c->FaceSign() * -5;
            // The goal is the middle of the ladder's column, 5 px back from his facing. For a
            // ladder at x 650 and facing right that is 640 + 32 - 5 = 667; arriving adds 40,
            // giving 707, and the cell 10 px behind him, where LocomoteLadder looks, is in the
            // ladder's column.
            float target = 64.f * std::floor(ladderX / 64.f) + 32.f + back;
            float stepX = 500 * frameTime;
            if (std::fabs(target - c->loc.X) > stepX) {
                c->loc.X += target > c->loc.X ? stepX : -stepX;
                // From beside the rungs he walks along the floor to them,
                // down a slope into the hollow at their foot.
                float floor = 0;
                if (beside && FloorLevelWith(c->loc.X, c->loc.Y, floor)) c->loc.Y = floor;
            } else {
                c->loc.X = target + c->FaceSign() * 40;
                an.SetAnimation("ladderon");
                c->state = Character::STATE_AIR;
            }
            // Walking to the ladder takes the frame, so no attack starts on the way.
            return;
        }
        if (k.keyDown && stepHold >= 0 && c->equipment.active) {
            // A ladder's head is either open at the floor's row or capped
            // there by a one-way step that walkers cross; down held beside
            // it, or on the step itself, climbs on through the step.
            auto capAt = [](Vector2 p, int code) {
                // A step alone is ordinary floor; it caps a ladder when the cell one row below it
                // holds the ladder's code.
                return CharCols::GetCol(p) == Map::COL_LEDGE && CharCols::GetCol(p + Vector2{0, 32}) == code;
            };
            // Where a head may lie, first under the feet (a capped one), then
            // beside them, anywhere in the floor's column next to it (the
            // edge, or a blow's step, may leave him short of the lip): the
            // ladder's side (-1 west, 1 east) and its code.
            struct Head {
                float dx;
                int code, side;
                bool capOnly;
            };
            constexpr Head heads[] = {{0, Map::COL_LADDER_RIGHT, -1, true},
                                      {0, Map::COL_LADDER_LEFT, 1, true},
                                      {-32, Map::COL_LADDER_RIGHT, -1, false},
                                      {32, Map::COL_LADDER_LEFT, 1, false},
                                      {-64, Map::COL_LADDER_RIGHT, -1, false},
                                      {64, Map::COL_LADDER_LEFT, 1, false},
                                      {-96, Map::COL_LADDER_RIGHT, -1, false},
                                      {96, Map::COL_LADDER_LEFT, 1, false}};
            // An open head is a ladder's top cell, with no rung or step over
            // it. The cells under it are the ladder's body: beside its lowest
            // (on a slope down into the hollow at its foot, say) down held
            // would climb him on from a top that is not there, into the rock
            // under the rungs.
            auto openHeadAt = [](Vector2 p, int code) {
                return CharCols::GetCol(p) == code && !CharCols::IsClimbable(p - Vector2{0, 32});
            };
            int side = 0;
            float probeX = 0;
            // Half a column further off (where a step toward the head on a
            // slow machine leaves him as often as beside it) it takes him
            // too, along the floor beside the top where that is level with his.
            auto floorBeside = [&](float headX, int headSide) {
                float floor = 0;
                return FloorLevelWith(64.f * (std::floor(headX / 64.f) - float(headSide)) + 32.f, c->loc.Y, floor);
            };
            // Nearest places come first and the first match ends the search, so a head underfoot
            // wins over one beside him. The outermost pair counts only where the floor is level
            // with his.
            for (const Head& h : heads) {
                const Vector2 p = c->loc + Vector2{h.dx, 4};
                if (std::fabs(h.dx) > 64 && !floorBeside(p.X, h.side)) continue;
                if (capAt(p, h.code) || (!h.capOnly && openHeadAt(p, h.code))) {
                    side = h.side;
                    probeX = p.X;
                    break;
                }
            }
            if (side != 0) {
                c->face = side > 0 ? Character::FACE_RIGHT : Character::FACE_LEFT;
                c->traj.X = 0;
                // The walk ends by the centre of the floor's column beside the
                // ladder's top, wherever over the lip the hero stands: one who
                // stands out over the open top (as far as the edge lets him)
                // steps back onto the floor before he climbs on.
                const int ladderCol = int(std::floor(probeX / 64.f));
                // With the ladder in column 10 to the east, the goal is 64 x 9 + 32 + 5 = 613. On
                // arrival he is put at 638 and turned to face left, so the cell 10 px behind him,
                // at 648, is in the ladder's column.
                float target = 64.f * float(ladderCol - side) + 32.f + 5.f * side;
                float stepX = 500 * frameTime;
                if (std::fabs(target - c->loc.X) > stepX) {
                    c->loc.X += target > c->loc.X ? stepX : -stepX;
                } else {
                    c->state = Character::STATE_AIR;
                    an.SetAnimation("ladderupon");
                    c->loc.X = target + 25.f * side;
                    c->face = 1 - c->face;
                }
                return;
            }
        }
    }
    CheckAttack();
}

// Handles the keys of someone in a jump or fall pose. The checks run on without stopping each
// other, so when several keys are down, a later one may replace the animation an earlier one
// chose.
void CharUpdate::LocomoteAir() {
    CharKeys& k = c->keys;
    CharAnim& an = c->anim;
    const MonsterDef* def = c->GetDef();
    const bool inv = InventoryOpen();
    calm = true;
    if (def->ai != MonsterDef::AI_RUIN_AXE) {
        if (k.keyRightRun) c->face = Character::FACE_RIGHT;
        else if (k.keyLeftRun) c->face = Character::FACE_LEFT;
    }
    const std::string a = an.animName;
    if (a == "blockjump" || a == "blockfly") {
        if (!k.keyBlock) an.SetAnimation("flyblockout");
    } else if (k.keyBlock && c->equipment.CanBlock()) {
        an.SetAnimation("flyblockin");
    }
    // With the inventory open, facing and blocking still respond; everything from here on does
    // not.
    if (inv) return;
    if (k.keyToggleWeapon) {
        // Flips between loadouts 0 and 1. The blood belongs to the blade just put away, so it is
        // cleared.
        c->equipment.loadoutIdx = 1 - (c->equipment.loadoutIdx & 1);
        c->draw.weaponGore = 0;
        an.SetAnimation("fly", true, true);
        if (Player* p = c->GetPlayer()) p->switchFrame = 1;
    }
    // Each air dart uses one glide, given back on the ground or on a ladder, so the count bounds
    // how many fit in one fall.
    if (k.keyRoll && c->playerIdx >= 0 && PlayerHasRune(1) && canAirGlide > 0) {
        WorldSound::Play3DSound("dart", c->loc, WorldSound::RANGE_CLOSE);
        const float up = IsUpsideDown() ? 30.f : -30.f;
        for (int i = 0; i < 8; i++) {
            const Vector2 traj = Vector2{100 * c->FaceSign(), up} * Rand::GetRandomFloat(0.5f, 1.5f);
            ParticleManager::AddAdditiveParticle(ParticleCatalog::JUMP_GLOW, c->loc + Vector2{0, up},
                                                 traj,
                                                 Rand::GetRandomFloat(0.5f, 1.f), 0, 0, c->ID);
        }
        ParticleManager::AddAdditiveParticle(ParticleCatalog::RUNE_GLOW, c->loc, {}, 1, 0, 0, c->ID);
        BurnStamina(30, 1);
        an.SetAnimation("dart");
        canAirGlide--;
    }
    if (k.keyAttack && CanAttackWithHand(0)) {
        lastAttackIdx = 0;
        an.SetAnimation("fatk");
        TryStaminaSlowed();
        if (an.animName == "fbatk") k.keyStrong = false;   // the bow's air shot takes the frame
    }
    if ((k.keyOff || k.pendingKey == CharKeys::PENDING_KEY_OFF) && HasOffhandRanged()) {
        k.pendingKey = CharKeys::PENDING_KEY_NONE;
        // A ranged off hand that cannot shoot at present gives way to dropping the torch.
        if (CanOffhandShoot()) StartOffhandShot("f", true);
        else CheckDropTorch(c->GetPlayer());
    } else if (k.keyOff && c->playerIdx < 0) {
        // A kind without a stowed weapon shoots its own way (the hero has no such pose).
        an.SetAnimation("rangeatk");
    }
    if (k.keyItem && c->playerIdx >= 0) StartUseItem();
    if (k.keyStrong) {
        if (CanAttackWithHand(0)) {
            lastAttackIdx = 0;
            an.SetAnimation("fstrong");
            TryStaminaSlowed();
        }
        // A bow or staff tries the other hand as well; a gunblade fires its shot when it may.
        const int wType = mainWeaponType;
        if (c->equipment.active && (wType == 8 || wType == 10)) {
            if (CanAttackWithHand(1)) {
                lastAttackIdx = 1;
                an.SetAnimation("fstrong");
                TryStaminaSlowed();
            }
        } else if (c->equipment.active && wType == 18) {
            lastAttackIdx = 0;
            an.SetAnimation(CanAttackWithHand(1) ? "fstrong" : "fatk");
        }
    }
}

// Moves between ladder poses, each step covering 64 px. Velocity is zeroed and the state kept as
// air while he hangs on, since the air step adds gravity every frame.
void CharUpdate::LocomoteLadder() {
    CharKeys& k = c->keys;
    CharAnim& an = c->anim;
    // The climber stands at the ladder column's edge, the ladder behind it.
    const float side = c->FaceSign();
    c->traj = {};
    c->state = Character::STATE_AIR;
    calm = true;
    if (k.keyJump) {
        c->loc.X += 50 * side;
        an.SetAnimation("fly");
        // Half a second is set so that the same ladder does not catch him again as he leaps away.
        noladderFrame = 0.5f;
        return;
    }
    auto ladderAt = [&](Vector2 p) {
        int code = CharCols::GetCol(p);
        return code == Map::COL_LADDER_RIGHT || code == Map::COL_LADDER_LEFT;
    };
    // He stands off the ladder's column, so the cells to test lie 10 px behind his facing.
    Vector2 beside = c->loc - Vector2{side * 10, 0};
    if (k.keyUp) {
        // Nothing to climb 100 px higher means the top is near. If there is no room to step off,
        // he simply stays where he is.
        if (!CharCols::IsClimbable(beside - Vector2{0, 100})) {
            // Off the top onto the floor beside it, where there is room.
            if (CharCols::RoomOffTop(c->loc, side)) {
                an.SetAnimation("ladderupoff");
                c->loc.Y = CharCols::FeetOffTop(c->loc);
            }
        } else {
            an.SetAnimation("ladderup");
        }
    } else if (k.keyRoll && ladderAt(beside + Vector2{0, 4})) {
        an.SetAnimation("slidedstart");
        c->loc.Y += 64;
    } else if (k.keyDown) {
        if (ladderAt(beside + Vector2{0, 4})) {
            an.SetAnimation("ladderdown");
            // Going down, the position jumps 64 px at once and the animation plays the way there;
            // the jump-off in UpdateLocomotion has to allow for that.
            c->loc.Y += 64;
        } else {
            an.SetAnimation("ladderoff");
            c->state = Character::STATE_GROUND;
        }
    }
}

// Picks the rules for the current pose; a pose not named here runs on untouched. The name is
// copied because the branches change it. Expects a definition, which Update has made sure of.
void CharUpdate::UpdateLocomotion(float frameTime, float speed) {
    const MonsterDef* def = c->GetDef();
    CharKeys& k = c->keys;
    CharAnim& an = c->anim;
    const std::string a = an.animName;
    const bool inv = InventoryOpen();
    auto isKind = [&](const std::string& field) { return !field.empty() && a == field; };

    if (def->GetIdleOrRunning(a)) {
        LocomoteIdleOrRunning(frameTime, speed);
    } else if (a == "ashore") {
        // Washed ashore, the hero lies there while the words have been showing for 10 s.
        const float shownFor = (GameStateManager::wordsMode == GameStateManager::WORDS_INTRO_1 ? 24.f : 22.f) -
                               GameStateManager::wordsFrame;
        if (GameStateManager::wordsFrame > 0 && shownFor >= 10) an.SetAnimation("ashore", true, true);
    } else if (a == "sit") {
        if (k.keyLeftRun || k.keyRightRun) an.SetAnimation("runstart");
    } else if (Is(a, {"blockout", "hblockout", "dblockout", "nblockout"}) || isKind(def->blockOutAnim)) {
        CheckAttack();
    } else if (a == "hover") {
        if (k.HeldRight()) c->face = Character::FACE_RIGHT;
        else if (k.HeldLeft()) c->face = Character::FACE_LEFT;
        if (k.keyAttack) an.SetAnimation("hoverflame");
    } else if (Is(a, {"lroll", "roll", "froll", "mroll"}) && c->state == Character::STATE_AIR) {
        c->traj.X = std::clamp(c->traj.X, -500.f, 500.f);
    } else if (a == "wall") {
        // A wall gives back the double jump but not the air glides.
        canDoubleJump = true;
        if (k.keyJump && !inv) {
            WorldSound::Play3DSound("dart", c->loc, WorldSound::RANGE_CLOSE);
            ParticleManager::AddAdditiveParticle(ParticleCatalog::RUNE_GLOW, c->loc + Vector2{0, IsUpsideDown() ? 120.f : 0.f},
                                                 {}, 1, 0, 0, c->ID);
            c->face = 1 - c->face;
            an.SetAnimation("walljump");
        }
    } else if (Is(a, {"block", "dblock", "nblock", "hblock", "rblock"}) || isKind(def->blockAnim)) {
        calm = true;
        if (!k.keyBlock || c->stamina <= 0 || inv) {
            an.SetAnimation(def->blockOutAnim.empty() ? "blockout" : def->blockOutAnim);
        } else if (k.HeldRight() || k.HeldLeft()) {
            // True when the held side is the side he faces: held left while facing left is also
            // forward, since both comparisons are then false and so equal.
            const bool forward = k.HeldRight() == (c->face == Character::FACE_RIGHT);
            if (forward) an.SetAnimation(def->blockAdvAnim.empty() ? "blockadv" : def->blockAdvAnim);
            else an.SetAnimation(def->blockRetAnim.empty() ? "blockret" : def->blockRetAnim);
        }
        CheckAttack();
    } else if (Is(a, {"blockin", "blockabs", "rblockin", "rblockabs", "dblockin", "dblockabs", "nblockin",
                      "nblockabs", "hblockin", "hblockabs"}) ||
               isKind(def->blockAbsAnim) || isKind(def->blockInAnim)) {
        CheckAttack();
    } else if (a == "torch") {
        if (!k.keyHoldTorch) {
            CheckDropTorch(c->GetPlayer());
            an.SetAnimation("rearm");
        }
    } else if (Is(a, {"jump", "fly", "hjump", "hfly", "djump", "dfly", "blockfly", "blockjump"})) {
        if (c->state == Character::STATE_AIR) LocomoteAir();
    } else if (a == "inactive") {
        // A boss wakes once the main player's camera frames its arena.
        const Player* mp = PlayerMgr::GetMainPlayer();
        const int arena = mp ? mp->camMgr.prevArena : -1;
        if (arena >= 0 && MapMgr::map && MapMgr::map->triggerMgr.GetArenaBossOk(arena, c->ID))
            an.SetAnimation("activate");
    } else if (Is(a, {"hit", "bblockabs", "jmid", "jfall", "hitland", "jstagger"})) {
        calm = true;
    } else if (a == "jhit") {
        calm = true;
        // Up is negative, so this fires once the rise has slowed below 100 px/s or has turned into
        // a fall.
        if (c->traj.Y > -100) an.SetAnimation("jmid");
    } else if (a == "ladder") {
        if (!inv) LocomoteLadder();
        else calm = true;
        c->traj = {};
    } else if (a == "ladderoff") {
        // Feet on the floor under the rungs (or a step across them), he
        // still clings at the ladder's edge until the step off it sets him
        // down in its column. A wall his body overlaps there must not push
        // him away first: the step would then carry him on into the rock on
        // the column's far side.
        calm = true;
        c->traj = {};
    } else if (a == "land") {
        calm = true;
        if (!inv) CheckAttack();
    } else if (Is(a, {"ladderup", "ladderdown", "ladderupoff", "ladderupon", "ladderon", "slidedstart", "slided"})) {
        // Stopping him every frame cancels the gravity the air step has just added, so he does not
        // slide off the rungs.
        c->traj = {};
        c->state = Character::STATE_AIR;
        if (Is(a, {"ladderup", "ladderdown", "slidedstart", "slided"})) {
            if (k.keyJump) {
                float q = float(an.key) / 4;
                c->loc.X += 50 * c->FaceSign();
                // Puts him where the animation shows him. Climbing up at key 3, q is 0.75 and he
                // is raised by 48 px. Going down, the position is already 64 px lower, so at key 1
                // he is raised by the 48 px still to go.
                c->loc.Y -= 64 * (a == "ladderdown" ? 1 - q : q);
                an.SetAnimation("fly");
                noladderFrame = 0.25f;
            } else if (k.keyRoll && a != "slidedstart" && a != "slided") {
                an.SetAnimation("slidedstart");
            }
        }
    }
}

// Pushes overlapping bodies apart by changing their speed, not their position, so it shows in the
// next movement step. A pair where neither is a giant can be handled in both characters' updates,
// and each time both are pushed.
void CharUpdate::CheckCharCols(float frameTime) {
    auto excluded = [](const Character& ch) {
        const MonsterDef* d = ch.GetDef();
        if (!d || ch.ethereal || ch.dyingFrame > 0 || ch.spawnin > 0 || ch.state == Character::STATE_HOVER || d->hover)
            return true;
        if (ch.charAI.job == 3 && ch.charAI.attackType == 7 && ch.playerIdx < 0) return true;
        if (d->type >= MonsterDef::TYPE_CHEST && d->type <= MonsterDef::TYPE_TRAP) return true;
        if (d->type == MonsterDef::TYPE_MIMIC && ch.anim.animName == "chest") return true;
        if (ch.npcIdx > -1) return true;
        if (ch.aldreneIdx > -1 && ch.charAI.job == 4) return true;
        // A climber keeps to his rungs: a shove would carry him off the
        // ladder's edge, and off its top into whatever stands over the column.
        const std::string& a = ch.anim.animName;
        // A test for the beginning of the name, so it covers every pose that starts with "ladder"
        // or "slided".
        if (a.rfind("ladder", 0) == 0 || a.rfind("slided", 0) == 0) return true;
        return false;
    };
    if (excluded(*c)) return;
    for (int i = 0; i < CharMgr::maxChars; i++) {
        Character& o = CharMgr::character[i];
        if (&o == c || !o.exists || excluded(o)) continue;
        if (c->playerIdx >= 0 && o.playerIdx >= 0 && !GameStateManager::pvpMode) continue;
        if ((c->npcIdx > -1 && o.playerIdx >= 0) || (o.npcIdx > -1 && c->playerIdx >= 0)) continue;
        // An execution or a grab needs the two bodies close, and the push would drive them apart.
        if (c->grabbingExe == o.ID || c->grabbedByExe == o.ID || o.grabbing == c->ID) continue;
        // Not null here, since excluded turns away anyone without a definition.
        const MonsterDef* od = o.GetDef();
        Vector2 d = o.loc - c->loc;
        if (c->UpsideDown()) d.Y -= 110;
        if (o.UpsideDown()) d.Y += 110;
        if (od->giant) {
            // A giant pushes out of its body by where this one stands across it.
            if (c->anim.animName == "roll") continue;
            float p = o.rects.CheckCol(*c);
            if (p > 0) {
                // Turns depth around, so a smaller p pushes harder: 0.25 becomes 0.75, which adds
                // 200 px/s in a frame of 1/60 s. The sign gives the side, and the result is held
                // to 500 either way.
                p = 1 - p;
                if (c->traj.X < 0) c->traj.X = 0;
                if (c->traj.X < 100) c->traj.X += 800 * frameTime;
            } else if (p < 0) {
                p = -1 - p;
                if (c->traj.X > 0) c->traj.X = 0;
                if (c->traj.X > -100) c->traj.X -= 800 * frameTime;
            }
            if (p != 0) c->traj.X = std::clamp(c->traj.X + p * 2000 * 8 * frameTime, -500.f, 500.f);
            continue;
        }
        if (std::fabs(d.X) >= 75 || std::fabs(d.Y) >= 100) continue;
        const float dir = d.X >= 0 ? 1.f : -1.f;   // where o stands
        // An AI that walks into a teammate standing still is given another job for a random half
        // to two seconds, rather than pressing on against him.
        if (c->playerIdx < 0 && o.team == c->team && c->traj.X * dir > 0 && std::fabs(o.traj.X) < 1) {
            c->charAI.job = 3;
            c->charAI.attackType = 0;
            c->charAI.jobFrame = Rand::GetRandomFloat(0.5f, 2.f);
        }
        // 1 at the same x and 0 at 75 px apart. At 30 px it is 0.6, which is over one half, so
        // speed toward the other is wiped out, and at 1/60 s each gets 20 px/s away from the
        // other.
        const float q = 1 - std::fabs(d.X) / 75;
        if (q > 0.5f) {
            if (c->traj.X * dir > 0) c->traj.X = 0;
            if (o.traj.X * dir < 0) o.traj.X = 0;
        }
        c->traj.X -= dir * q * 2000 * frameTime;
        o.traj.X += dir * q * 2000 * frameTime;
    }
}
