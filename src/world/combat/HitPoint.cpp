/*
 * Decides whether a damaging particle touches one given character by testing points against that
 * character's body. CheckHitPoint is the entry: it rejects distant pairs, skips characters already
 * named in the owner's swing list, then picks a shape from the particle's type and trigger. Rings,
 * lines, hooks and terrain-following sweeps all come down to CheckPoint, while the two farm blasts
 * use a plain circle instead. The swing list is only read here, never filled. Y grows downward,
 * and an upright character's loc lies at the bottom of its box.
 */
#include "world/combat/HitPoint.h"

#include <cmath>
#include <numbers>

#include "world/character/CharMgr.h"
#include "world/character/CharCols.h"
#include "world/character/Character.h"
#include "world/combat/TriggerKinds.h"
#include "content/MonsterDef.h"
#include "core/Rand.h"
#include "world/particles/Particle.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"

namespace {

using PC = ParticleCatalog;
using TK = TriggerKinds;
constexpr float PI = std::numbers::pi_v<float>;

// The eight points of a ring around a trap, in order, before scaling.
constexpr Vector2 RING[8] = {{2, 0}, {1.4f, -1.4f}, {0, -2}, {-1.4f, -1.4f}, {-2, 0}, {-1.4f, 1.4f}, {0, 2}, {1.4f, 1.4f}};

// Picks the triggers that get extra vertical reach in Sweep. Weapons are compared by number, so
// reordering them in TriggerKinds changes the answer. A trigger without a weapon counts only if it
// is one of the three named.
bool SlashLike(int trigger) {
    int f = TK::Family(trigger), w = TK::Weapon(trigger);
    if (w < 0)
        return trigger == Triggers::TRIGGER_SLASH_POISON || trigger == Triggers::TRIGGER_SLASHBACK_POISON ||
               trigger == Triggers::TRIGGER_MAGIC_STAR_SLASH;
    if (TK::IsSwing4(trigger) || f == TK::FAMILY_UPPER)
        return w <= TK::MACE;
    if (f == TK::FAMILY_SLAM || f == TK::FAMILY_BLAST)
        return w <= TK::SPEAR;
    return false;
}

}  // namespace

// A type left out of this list is tested against the same character again on every call, whatever
// the owner's list holds.
bool HitPoint::UsesSwingList(int type) {
    switch (type) {
    case PC::HIT:
    case PC::MAGIC_SPELL:
    case PC::LIT_BALL_ZAP:
    case PC::MEGA_SMASH_BIT:
    case PC::DRAGON_FIRE:
    case PC::HOLY_CONE_BIT:
    case PC::FLAME_JET:
    case PC::AURA_FARM:
    case PC::WILD_FIRE:
    case PC::POISON_FIRE:
    case PC::BOULDER:
    case PC::FAST_MEGA_SMASH_BIT: return true;
    default: return false;
    }
}

// Adding a trigger here changes both ends of its sweep: SweepEnd stops at the particle, and a
// monster's long thrust skips the inner half.
bool HitPoint::IsThrustTrigger(int t) {
    int f = TK::Family(t);
    if (f == TK::FAMILY_SLASHBIT || f == TK::FAMILY_STRONGBIT)
        return true;
    switch (t) {
    case Triggers::TRIGGER_SWORD_STAB:
    case Triggers::TRIGGER_SPEAR_STAB:
    case Triggers::TRIGGER_KICK:
    case Triggers::TRIGGER_STRONG_SPEAR:
    case Triggers::TRIGGER_BITE:
    case Triggers::TRIGGER_MEGABITE:
    case Triggers::TRIGGER_BARGE:
    case Triggers::TRIGGER_SLIME_STRIKE:
    case Triggers::TRIGGER_BAT_BITE:
    case Triggers::TRIGGER_BLUNDER_SHOOT:
    case Triggers::TRIGGER_FIRE_BITE:
    case Triggers::TRIGGER_UPPER_SPEAR:
    case Triggers::TRIGGER_UPPER_WHIP:
    case Triggers::TRIGGER_MEGAPOISONSTAB:
    case Triggers::TRIGGER_HORSE_TRAMPLE:
    case Triggers::TRIGGER_SPEAR_SPIN:
    case Triggers::TRIGGER_PUNCH:
    case Triggers::TRIGGER_UPPERCUT:
    case Triggers::TRIGGER_STRONG_PUNCH:
    case Triggers::TRIGGER_DAGGER_SPIN:
    case Triggers::TRIGGER_SHIELD_SMASH: return true;
    default: return false;
    }
}

// A HIT trigger that is no hook, fist or line must pass here or it touches nobody. Any weapon
// family passes without being listed.
bool HitPoint::IsSweepTrigger(int t) {
    if (TK::Family(t) != TK::FAMILY_NONE)
        return true;
    switch (t) {
    case Triggers::TRIGGER_SLASH_LIGHT:
    case Triggers::TRIGGER_SLASH_MED:
    case Triggers::TRIGGER_SLASH_HEAVY:
    case Triggers::TRIGGER_SLASH_SLAM:
    case Triggers::TRIGGER_SWORD_STAB:
    case Triggers::TRIGGER_MEGASTAB:
    case Triggers::TRIGGER_SPEAR_STAB:
    case Triggers::TRIGGER_KICK:
    case Triggers::TRIGGER_WHIP:
    case Triggers::TRIGGER_BITE:
    case Triggers::TRIGGER_MEGABITE:
    case Triggers::TRIGGER_BARGE:
    case Triggers::TRIGGER_SLIME_STRIKE:
    case Triggers::TRIGGER_BAT_BITE:
    case Triggers::TRIGGER_BLUNDER_SHOOT:
    case Triggers::TRIGGER_FIRE_BITE:
    case Triggers::TRIGGER_MEGAPOISONSTAB:
    case Triggers::TRIGGER_DARK_SLASH:
    case Triggers::TRIGGER_HORSE_TRAMPLE:
    case Triggers::TRIGGER_SPEAR_SPIN:
    case Triggers::TRIGGER_PUNCH:
    case Triggers::TRIGGER_UPPERCUT:
    case Triggers::TRIGGER_STRONG_PUNCH:
    case Triggers::TRIGGER_DAGGER_SPIN:
    case Triggers::TRIGGER_SHIELD_SMASH:
    case Triggers::TRIGGER_MAGIC_STAR_SLASH:
    case Triggers::TRIGGER_SLASH_POISON:
    case Triggers::TRIGGER_SLASHBACK_POISON:
    case Triggers::TRIGGER_DEVOUR_GRAB:
    case Triggers::TRIGGER_BITEGRAB:
    case Triggers::TRIGGER_SLIME_GRAB: return true;
    default: return false;
    }
}

Vector2 HitPoint::SweepEnd(const Particle& p) {
    if (IsThrustTrigger(p.flags))
        return p.loc;
    // The angle scales the two components separately; it does not rotate the vector. With rotation
    // 0 and traj (2, 3) the end lies 120 to the side and 0 down. Facing flips the angle's sign,
    // which changes only the Y part.
    float s = p.face == 1 ? 1.0f : -1.0f;
    return p.loc + Vector2(std::cos(s * p.rotation) * p.traj.X, std::sin(s * p.rotation) * p.traj.Y) * 60;
}

// Counts by horizontal span alone: 3.5 steps give 3, so callers test four points, and a vertical
// span gives 1, its two ends. The minimum of 1 also keeps callers from dividing by zero.
int HitPoint::SweepSteps(Vector2 from, Vector2 to) {
    int n = static_cast<int>(std::fabs(to.X - from.X) / SWEEP_STEP);
    return n < 1 ? 1 : n;
}

bool HitPoint::CheckPoint(Vector2 loc, const Character& c, float yAdd) {
    const MonsterDef* def = c.GetDef();
    if (!def)
        return false;
    if (def->giant) {
        // Giants take half the margin, cut to a whole number: yAdd 50 widens each rect by 25 at
        // the top and 41 at the bottom.
        int half = static_cast<int>(yAdd / 2);
        for (int i = 0; i < c.rects.total && i < CharRects::MAX_RECTS; ++i) {
            const Rectangle& r = c.rects.rect[i];
            if (loc.X > r.Left() && loc.X < r.Right() && loc.Y > r.Top() - half && loc.Y < r.Bottom() + 16 + half)
                return true;
        }
        return false;
    }
    bool upsideDown = c.buffs.GetUpsideDown();
    // Moving the tested point down by 50 equals raising the box by 50. The point is a copy, so the
    // caller's is untouched.
    if (def->flags == MonsterDef::FLAGS_HORSEHEAD)
        loc.Y += upsideDown ? -50 : 50;
    float w = def->boxWidth, h = def->boxHeight;
    if (!(loc.X > c.loc.X - w / 2 && loc.X < c.loc.X + w / 2))
        return false;
    // A flipped body hangs below its loc. With height 100 and yAdd 20 it spans -20 to 120 around
    // loc, where an upright one spans -120 to 20.
    if (upsideDown)
        return loc.Y > c.loc.Y - yAdd && loc.Y < c.loc.Y + h + yAdd;
    return loc.Y > c.loc.Y - h - yAdd && loc.Y < c.loc.Y + yAdd;
}

bool HitPoint::Sweep(const Particle& p, const Character& owner, const Character& c) {
    int t = p.flags;
    // A traj.Y of 1.5 adds 60 both above and below the box.
    float yAdd = SlashLike(t) ? std::fabs(p.traj.Y) * 40 : 0;
    Vector2 s0(owner.loc.X, p.loc.Y);
    Vector2 e = SweepEnd(p);
    int n = SweepSteps(s0, e);
    int k0 = 0;
    // A monster's long thrust only reaches from half-way out.
    if (IsThrustTrigger(t) && owner.playerIdx < 0 && n >= 6)
        k0 = n / 2;
    // On the ground the sweep follows the terrain: up and down slopes and ledges.
    bool grounded = owner.state == Character::STATE_GROUND;
    // The foot point walked along the ground. Each step starts from the previous one, so the
    // points must be visited from the owner outward.
    Vector2 g = owner.loc;
    if (grounded)
        g.Y = CharCols::GetLedgeY(owner.loc, owner.loc);
    for (int k = k0; k <= n; ++k) {
        Vector2 point = s0 + (e - s0) * (static_cast<float>(k) / n);
        if (grounded) {
            Vector2 prev = g;
            g.X = point.X;
            int cx = static_cast<int>(g.X / CharCols::CELL_W), cy = static_cast<int>(g.Y / CharCols::CELL_H);
            int above = CharCols::GetCol(cx, cy - 1);
            if (CharCols::GetCol(cx, cy) == 1 && (above == 2 || above == 3))
                g.Y = CharCols::GetGround(Vector2(g.X, cy * CharCols::CELL_H));
            g.Y = CharCols::GetLedgeY(prev, g);
            // Only the ground's rise or fall relative to the owner's feet is added. The point is
            // rebuilt from s0 each pass, so the shift does not pile up.
            point.Y += g.Y - owner.loc.Y;
        }
        if (CheckPoint(point, c, yAdd))
            return true;
    }
    return false;
}

// Unlike Sweep, this runs straight to the particle, ignoring terrain and adding no vertical
// margin.
bool HitPoint::Line(const Particle& p, const Character& owner, const Character& c) {
    Vector2 s0(owner.loc.X, p.loc.Y);
    int n = SweepSteps(s0, p.loc);
    for (int k = 0; k <= n; ++k)
        if (CheckPoint(s0 + (p.loc - s0) * (static_cast<float>(k) / n), c, 0))
            return true;
    return false;
}

bool HitPoint::Hook(const Particle& p, const Character& c, bool fist) {
    // Spacing of nine points centred on the particle: traj.X 2 puts them 80 apart, reaching 320 to
    // either side. A negative traj.X mirrors the line left to right.
    float L = p.traj.X * 40;
    float r = p.traj.X > 0 ? -p.rotation : p.rotation;
    Vector2 u(std::cos(r) * L, -std::sin(r) * L);
    for (int i = -4; i <= 4; ++i) {
        Vector2 point = p.loc + u * static_cast<float>(i);
        // The hook spawns its wisps while testing, so every call may add some, and a hit ends the
        // loop before the remaining points get theirs.
        if (!fist) {
            if (Rand::CoinToss(0.2f))
                ParticleManager::AddParticle(ParticleManager::FORE_ADD, PC::WISP, point, Vector2(), 0.5f,
                                             Rand::GetRandomFloat(0, 2 * PI), 0, -1);
            if (Rand::CoinToss(0.2f))
                ParticleManager::AddParticle(ParticleManager::BACK_ADD, PC::WISP, point, Vector2(), 0.5f,
                                             Rand::GetRandomFloat(0, 2 * PI), 0, -1);
            if (CheckPoint(point, c, 0))
                return true;
            continue;
        }
        if (CheckPoint(point, c, 0))
            return true;
        static constexpr Vector2 CROSS[4] = {{-96, 0}, {96, 0}, {0, -96}, {0, 96}};
        static constexpr Vector2 DIAGONAL[4] = {{-96, -96}, {96, -96}, {-96, 96}, {96, 96}};
        // Even points add a cross and odd ones the diagonals, so neighbouring points cover
        // different gaps.
        const Vector2* around = (i + 10) % 2 == 0 ? CROSS : DIAGONAL;
        for (int j = 0; j < 4; ++j)
            if (CheckPoint(point + around[j], c, 0))
                return true;
    }
    return false;
}

bool HitPoint::CheckHitPoint(const Particle& p, const Character& c) {
    const MonsterDef* def = c.GetDef();
    float boxHeight = def ? def->boxHeight : 0;
    // Any shape reaching beyond FAR_DISTANCE from the particle is cut off here. A particle above
    // the character gets the box height as extra allowance, because loc is at the feet.
    if (std::fabs(p.loc.X - c.loc.X) > FAR_DISTANCE || c.loc.Y - p.loc.Y > FAR_DISTANCE + boxHeight ||
        p.loc.Y - c.loc.Y > FAR_DISTANCE)
        return false;
    // An owner that no longer exists counts as none: the swing list is skipped, and sweeps and
    // lines cannot hit.
    const Character* owner = CharMgr::Get(p.owner);
    if (owner && !owner->exists)
        owner = nullptr;
    if (owner && UsesSwingList(p.type)) {
        int count = std::min(owner->update.hitSwipeCount, static_cast<int>(owner->update.hitSwipeIdx.size()));
        for (int i = 0; i < count; ++i)
            if (owner->update.hitSwipeIdx[i] == c.ID)
                return false;
    }
    // Types accepted here never reach the switch, so a case for them below has no effect.
    if (PC::IsSinglePointHit(p.type))
        return CheckPoint(p.loc, c, 0);
    switch (p.type) {
    case PC::AURA_FARM:
        return p.flags == 45 &&
               CheckPoint(p.loc + Vector2(std::cos(p.rotation + PI / 2), std::sin(p.rotation + PI / 2)) * 80, c, 0);
    case PC::PRIEST_TRAP:
    case PC::BOULDER: {
        if (CheckPoint(p.loc, c, 0))
            return true;
        // Ring points lie about 2 from the centre, so the radius is about 80 for the trap and 160
        // for the boulder.
        float scale = p.type == PC::PRIEST_TRAP ? 40.0f : 80.0f;
        for (const Vector2& v : RING)
            if (CheckPoint(p.loc + v * scale, c, 0))
                return true;
        return false;
    }
    case PC::GAS_BLAST_FARM:
    case PC::NIGHTMARESCREAM_FARM: {
        float radius = p.type == PC::GAS_BLAST_FARM ? 500.0f : 350.0f;
        // Measured to a point 40 above the character's loc, ignoring its box, so even a character
        // without a definition can be hit.
        Vector2 point = c.loc - Vector2(0, 40);
        return (point - p.loc).LengthSquared() < radius * radius;
    }
    case PC::HIT: {
        int t = p.flags;
        if (t == Triggers::TRIGGER_INQ_HOOK)
            return Hook(p, c, false);
        if (t == Triggers::TRIGGER_CLAY_FIST)
            return Hook(p, c, true);
        // Sweeps and lines start at the owner's X, so they need an owner; the hook and fist above
        // do not.
        if (!owner)
            return false;
        if (t == Triggers::TRIGGER_CRUSHER_RISE || t == Triggers::TRIGGER_CRUSHER_FALL || t == Triggers::TRIGGER_RUIN_AXE_SWIPE)
            return Line(p, *owner, c);
        if (IsSweepTrigger(t))
            return Sweep(p, *owner, c);
        return false;
    }
    default: return false;
    }
}
