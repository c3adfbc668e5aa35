/*
 * Shows damage as one running number per character. Init looks for a number of the same owner that
 * still has time left, and either adds to it or replaces it with the total; Update and Draw then
 * raise and fade it.
 */
#include "world/particles/hit/HitNumber.h"

#include <algorithm>
#include <cmath>

#include "gfx/Textures.h"
#include "gfx/ScrollManager.h"
#include "world/particles/FamilyCommon.h"
#include "core/DebugMgr.h"
#include "ui/Text.h"

using namespace fx;

int HitNumber::Shown(float amount) {
    // Written as a negation so that NaN also gives 0.
    if (!(amount > 0)) return 0;
    return static_cast<int>(std::min(amount, 1.0e9f));
}

void HitNumber::Init(Particle& p, Vector2 loc, Vector2, float size, float rotation, int flags, int owner) {
    float amount = std::isfinite(size) ? size : 0;
    for (Particle& q : PM::particleList[PM::FORE_NORMAL].particle) {
        if (&q == &p || !q.exists || q.type != PC::HIT_NUMBER || q.owner != owner || q.frame <= MERGE_FLOOR)
            continue;
        // With 12.3 showing, 0.5 merges into 12.8; 0.9 makes 13.2, so the old number is cut short
        // and a new one shows 13.
        if (Shown(q.size + amount) == Shown(q.size)) {
            q.size += amount;
            return;   // merged: the new record stays dead
        }
        q.frame = MERGE_FLOOR;
        amount += q.size;
        break;
    }
    p.loc = loc;
    p.rotation = rotation;
    p.flags = flags;
    p.owner = owner;
    p.size = std::max(amount, 1.0f);
    p.frame = LIFE;
    p.traj = RV(-10, 10, -100, -80);
    BaseParticle::Init(p, loc, p.traj, p.size, rotation, flags, owner);
}

void HitNumber::Update(Particle& p, float frameTime) {
    const float f0 = p.frame;
    p.loc += p.traj * frameTime;
    p.frame -= frameTime;
    if (FarmTick(f0, p.frame, 10)) p.traj *= 0.6f;
    if (p.frame <= 0) p.exists = false;
}

void HitNumber::Draw(Particle& p, float) {
    if (!DebugMgr::hudMode) return;
    // Fading fills the last 0.25 s, so a number cut to MERGE_FLOOR starts to fade at once.
    const float a = std::min(p.frame * 4, 1.0f);
    Vector2 at = ScrollManager::GetScreenLoc(p.loc, ScrollManager::PLAY_DEPTH);
    at.Y = std::max(at.Y, 130.0f);
    if (XTexture* sheet = Textures::Get(PM::spritesTexIdx)) sheet->Draw(at, 0, {0.6f, 0.5f}, 0, 0, 0, 0, a * 0.35f);
    Text::DrawScore(Shown(p.size), at, Color(1, 1, 1, a * 0.8f), 0.5f, Text::ALIGN_CENTER);
}
