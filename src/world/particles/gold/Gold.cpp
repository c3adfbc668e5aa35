/*
 * Takes a coin through its stages: hidden, popped into the air, landed, then collected or timed
 * out. The frame counts down; its value against SHOWN separates hidden from visible, and grounded
 * separates falling from waiting. Update makes the changes and asks Collector for a taker once the
 * coin lies still, and Collect pays the value in flags to that player. The one coin object
 * registered here holds no state of its own, so everything that changes lives in the Particle.
 */
#include "world/particles/gold/Gold.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/particles/FamilyCommon.h"
#include "world/player/Player.h"

using namespace fx;

void Gold::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.owner = owner;
    p.flags = flags;
    // Size is the longest hidden wait: 0.5 gives a start frame between 10 and 10.5. With zero or
    // less the coin starts exactly at SHOWN, so the pop in Update never fires and the coin keeps
    // the traj it was given.
    p.frame = SHOWN + (size > 0 ? R(0, size) : 0);
    p.rotation = R(0, Trig::TWO_PI);
    p.rDir = R(-10, 10);
    p.grounded = false;
    BaseParticle::Init(p, loc, traj, size, p.rotation, flags, owner);
}

Character* Gold::Collector(const Particle& p) {
    for (Character& c : CharMgr::character) {
        if (!c.exists || c.playerIdx < 0 || c.hp <= 0 || c.GetPlayer() == nullptr) continue;
        const float dx = c.loc.X - p.loc.X, dy = c.loc.Y - p.loc.Y;
        // Y grows downwards, so the box is lopsided: a coin at Y 500 is taken by a character whose
        // Y lies between 450 and 650. With several in reach, the first in the array wins.
        if (dx > -50 && dx < 50 && dy > -50 && dy < 150) return &c;
    }
    return nullptr;
}

void Gold::Collect(Particle& p, Character& c) {
    Player* pl = c.GetPlayer();
    if (pl == nullptr) return;
    // A value beyond what the purse can count stops at its limit.
    auto add = [](int a, int b) {
        const long long s = (long long)a + b;
        return int(std::clamp<long long>(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    pl->gold = add(pl->gold, p.flags);
    // Coins taken while drawGoldAddFrame is above zero add up, 5 and then 10 giving 15; otherwise
    // the sum starts afresh.
    pl->drawGoldAdd = pl->drawGoldAddFrame > 0 ? add(pl->drawGoldAdd, p.flags) : p.flags;
    pl->drawGoldAddFrame = 3;
    for (int i = 0; i < 5; i++) {
        const Vector2 at = p.loc + Spread(10);
        const Vector2 traj{0, R(-100, 0)};
        if (Particle* g = At(PM::FORE_ADD, PM::AddParticle(PM::FORE_ADD, PC::GOLD_GLOW, at, traj, R(0, 0.85f), 0, 0, -1)))
            g->frame = R(0.2f, 0.25f);
    }
    p.exists = false;
}

void Gold::Update(Particle& p, float frameTime) {
    const float f0 = p.frame;
    if (f0 > SHOWN || p.grounded) {
        p.traj = {0, 0};
    } else {
        p.traj.Y += GRAVITY * frameTime;
        p.rotation += p.rDir * frameTime;
    }
    const Vector2 old = p.loc;
    BaseParticle::Update(p, frameTime);
    if (!p.exists) return;
    const bool visible = p.frame <= SHOWN;
    if (visible && !p.grounded && FarmTick(f0, p.frame, 60)) {
        const Vector2 at = p.loc + Spread(10);
        const Vector2 traj{-10, R(-100, 0)};
        if (Particle* g = At(PM::FORE_ADD, PM::AddParticle(PM::FORE_ADD, PC::GOLD_GLOW, at, traj, R(0, 0.5f), 0, 0, -1)))
            g->frame = R(0.2f, 0.25f);
    } else if (p.grounded && FarmTick(f0, p.frame, 30) && Rand::CoinToss(0.1f)) {
        const Vector2 loc = p.loc + RV(-10, 10, -5, 5);
        PM::AddParticle(PM::FORE_ADD, PC::GOLD_GLOW, loc, {0, 0}, R(0, 0.5f), 0, 0, -1);
    }
    // This comes after the base update, so the pop first moves the coin in the next step.
    if (f0 > SHOWN && p.frame <= SHOWN) p.traj = RV(-40, 40, -800, 0);   // the pop
    if (!visible) return;
    if (!p.grounded) {
        if (CharCols::TestCol(p.loc, true, 0)) {
            p.loc = old;
            p.loc.Y = CharCols::GetGround(old) + R(-4, 4);
            p.rotation = 0;
            p.traj = {0, 0};
            p.grounded = true;
        }
        // Landing ends the step too, so a coin can be collected in the next step at the earliest.
        return;
    }
    if (Character* c = Collector(p)) Collect(p, *c);
}

void Gold::Draw(Particle& p, float) {
    const float f = p.frame;
    if (f >= SHOWN) return;
    float a = 1;
    // Fades in over the first 0.1 s and out over the last 0.5 s: frames 9.95 and 0.25 both give
    // half alpha.
    if (f > 9.9f) a = (SHOWN - f) * 10;
    else if (f < 0.5f) a = f * 2;
    DrawCellAt(p.loc, 113, Vector2{1, 0.45f} * 0.9f, p.rotation, 1, 1, 0.25f, a);
    DrawCellAt(p.loc, 0, {2, 2}, 0, 1, 1, 0.5f, 0.1f * a);
}

namespace {
Gold coin;
}

void gold::Register(BaseParticle** byId) { byId[PC::GOLD] = &coin; }
