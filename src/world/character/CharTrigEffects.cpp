/*
 * Adds the ambient particles of a pose's sprites and the effects of a footstep. SetClock decides
 * once per frame whether the trigger clock crossed a step, and UpdatePart then reads that answer
 * for the parts of the pose, so it has to come first. UpdatePart sorts a part by its cell index:
 * weapon cells go to UpdateWeaponPart, body cells are looked up in the sheet for a flag that picks
 * the effect. MakeStep stands apart and uses neither the clock nor the pose.
 */
#include "world/character/CharTrigEffects.h"

#include <cmath>

#include "world/character/Character.h"
#include "world/character/CharTrigs.h"
#include "content/CharDef.h"
#include "content/LootDef.h"
#include "content/MonsterDef.h"
#include "core/Rand.h"
#include "world/game/WorldSound.h"
#include "world/game/QuakeManager.h"
#include "gfx/Water.h"
#include "gfx/ScrollManager.h"
#include "gfx/Textures.h"
#include "world/particles/BaseParticle.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"

namespace {

using PM = ParticleManager;
using PC = ParticleCatalog;

float R(float a, float b) { return Rand::GetRandomFloat(a, b); }
Vector2 Jitter(float x, float y) { return Rand::GetRandomVec2(-x, x, -y, y); }

}  // namespace

// The answer is kept for the whole pose, so several flagged parts can emit on the same tick.
void CharTrigEffects::SetClock(float before, float now) { emits = BaseParticle::FarmTick(before, now, 60); }

void CharTrigEffects::UpdatePart(const Frame& frame, int slot, const Frame* next, float prog) {
    const Part& part = frame.GetPart(slot);
    if (c == nullptr || part.idx < 0) return;
    if (part.idx >= CharDef::WEAP_IDX && part.idx < CharDef::WEAP_MAX) {
        UpdateWeaponPart(frame, slot, next, prog);
        return;
    }
    if (part.idx >= CharDef::BODY_MAX) return;
    XTexture* sheet = Textures::Get(c->draw.texIdx);
    if (sheet == nullptr || !sheet->HasCell(part.idx)) return;
    const int flag = sheet->cell[part.idx].flags;
    // Handled ahead of the tick test, so the cloth exists from the first pose that shows a rope
    // cell and does not wait for a tick.
    if (flag >= CHAR_FLAGS_ROPE_1 && flag <= CHAR_FLAGS_ROPE_8) {
        if (!c->draw.HasCloth())
            c->draw.GetCloth(0).Init(c->loc);
        return;
    }
    if (!emits) return;
    CharTrigs::Geometry g = c->trigs.GetGeometry(frame, slot, next, prog, -1);
    switch (flag) {
    case CHAR_FLAGS_DREAD_HELM_1: case CHAR_FLAGS_DREAD_HELM_2: UpdateDreadHelm(flag, g.P, g.r); break;
    case CHAR_FLAGS_WRAITH_SMOKE: case CHAR_FLAGS_PHANTASM_HEART: UpdateWraithSmoke(g.P, g.r); break;
    case CHAR_FLAGS_GOLEM_HELM: case CHAR_FLAGS_WRAITH_EYE: case CHAR_FLAGS_WRAITH_EYE_2:
        UpdateGlow(flag, g.P, g.r, g.f);
        break;
    case CHAR_FLAGS_FIRE: {
        const Vector2 fireTraj{R(-10, 10), R(-60, -20)};
        // The trajectory is drawn into a local before the size because C++ leaves the order of
        // function arguments open; this fixes which random number goes where.
        AddTrigParticle(PM::FORE_ADD, PC::FIRE, g.P, fireTraj, R(0.2f, 0.4f));
        AddTrigParticle(PM::FORE_ADD, PC::BODYFIRE, g.P, {0, 0}, R(0.2f, 0.4f));
        const Vector2 smokeTraj{R(-20, 20), R(-100, -40)};
        AddTrigParticle(PM::BACK_REFRACT, PC::REFRACT_SMOKE, g.P, smokeTraj, R(0.125f, 0.25f));
        break;
    }
    case CHAR_FLAGS_GHOSTWAIST:
        // A player with the vision buff sees every wisp.
        if ((c->playerIdx >= 0 && c->buffs.HasBuff(CharBuffs::CHAR_BUFF_VISION)) || Rand::CoinToss(0.01f)) {
            const Vector2 wispTraj{0, R(-40, 0)};
            AddTrigParticle(PM::FORE_ADD, PC::WISP, g.P, wispTraj, R(0.25f, 0.5f));
        }
        break;
    default: break;
    }
}

void CharTrigEffects::UpdateWeaponPart(const Frame& frame, int slot, const Frame* next, float prog) {
    const int cellIdx = frame.GetPart(slot).idx - CharDef::WEAP_IDX;
    const bool swoosh = cellIdx >= CharDef::SWOOSH_1 && cellIdx <= CharDef::SWOOSH_4;
    if (!emits || !c->equipment.active || swoosh) return;
    const int mb = c->buffs.GetMagicBuff();
    if (mb <= 0) return;
    // While a consumable is shown in the hand the weapon gives no sparks, except during the buff
    // animation itself.
    if (c->draw.heldConsumableImage >= 0 && c->anim.animName != "buff") return;
    const LootDef* weapon = c->equipment.GetMainWeapon();
    XTexture* sheet = weapon != nullptr ? Textures::Get(weapon->texIdx) : nullptr;
    if (sheet == nullptr || !sheet->HasCell(cellIdx)) return;
    const XTexture::Cell& cell = sheet->cell[cellIdx];
    const Vector2 centre{cell.srcRect.X + cell.srcRect.Width * 0.5f, cell.srcRect.Y + cell.srcRect.Height * 0.5f};
    CharTrigs::Geometry g = c->trigs.GetGeometry(frame, slot, next, prog, -1);
    for (int i = 0; i < 4; i++) UpdateMagicBuff(mb, g.P, g.r, cell.origin, centre);
}

void CharTrigEffects::UpdateDreadHelm(int flag, Vector2 P, float r) {
    // One cycle lasts two seconds of the trigger clock and the breath fills its first half. The
    // strength k climbs from 0 to 1 until p is 0.1, holds until 0.4 and falls back to 0 at 0.5: p
    // of 0.05 gives 0.5, and so does p of 0.45.
    float p = std::fmod(c->trigs.trigDelta / 2, 1.0f);
    if (p >= 0.5f) return;
    float k = p < 0.1f ? 10 * p : p < 0.4f ? 1 : (0.5f - p) * 10;
    Vector2 d = PM::GetTrajFromFaceRot(c->face, r);
    d.Y = -d.Y;
    if (flag == CHAR_FLAGS_DREAD_HELM_1)
        PM::AddAdditiveParticle(PC::FACEBREATH, P - d * R(0.5f, 1), d * (-5 * k), 0.25f, 0, 0, c->ID);
    else
        PM::AddAdditiveParticle(PC::FACEBREATH, P - d * R(0, 0.5f), d * (-0.1f * k), 0.25f, 0, 0, c->ID);
}

// The offset is built in the part's own axes, a along its rotation and b across it, then scaled
// with the kind so the glow stays on the same spot of a larger body. The flip f reverses only the
// part along the rotation.
void CharTrigEffects::UpdateGlow(int flag, Vector2 P, float r, bool f) {
    const MonsterDef* def = c->GetDef();
    const float s = def != nullptr ? def->scale : 1.0f;
    float a = 6, b = -10;
    if (flag == CHAR_FLAGS_WRAITH_EYE) a = 9.5f, b = -13;
    if (flag == CHAR_FLAGS_WRAITH_EYE_2) a = 9.5f, b = -23;
    Vector2 along = Vector2{std::cos(r), std::sin(r)} * (a * (f ? -1.0f : 1.0f));
    Vector2 across = Vector2{-std::sin(r), std::cos(r)} * b;
    PM::AddAdditiveParticle(PC::MAGIC_BUILD, P + (along + across) * s + Jitter(1, 1), {0, 0}, 0.125f, 0, 1, c->ID);
}

void CharTrigEffects::UpdateWraithSmoke(Vector2 P, float r) {
    float turned = r + (c->face == Character::FACE_LEFT ? -1.0f : 1.0f) * 3.14159265f / 2;
    Vector2 d = PM::GetTrajFromFaceRot(c->face, turned);
    d.Y = -d.Y;
    const Vector2 wispBack = P - d * R(0.5f, 1);
    const Vector2 wispAt = wispBack + Jitter(40, 50);
    const Vector2 wispTraj = d * -R(1, 5);
    PM::AddBackSubtractiveParticle(PC::WISP, wispAt, wispTraj, R(0.25f, 1), 0, 0, c->ID);
    const Vector2 ashBack = P - d * R(0.5f, 1);
    const Vector2 ashAt = ashBack + Jitter(40, 50);
    const Vector2 ashTraj = d * -R(1, 5);
    PM::AddSubtractiveParticle(PC::ASH, ashAt, ashTraj, R(0.125f, 0.25f), 0, 0, c->ID);
}

void CharTrigEffects::UpdateMagicBuff(int mb, Vector2 P, float r, Vector2 origin, Vector2 centre) {
    // Picks a point on the line from the sprite's origin through its centre, up to a quarter
    // beyond, then turns it by the part's rotation. With centre minus origin (40, 0) and a factor
    // of 1.25 it is (50, 0), and a quarter turn makes that (0, 50).
    Vector2 local = (centre - origin) * R(0, 1.25f);
    Vector2 at = P + Vector2{local.X * std::cos(r) - local.Y * std::sin(r), local.X * std::sin(r) + local.Y * std::cos(r)};
    switch (mb) {
    case 8: { const Vector2 traj{R(-10, 10), R(-80, -20)}; PM::AddAdditiveParticle(PC::FIRE, at, traj, R(0.1f, 0.3f), 0, 0, c->ID); } break;
    case 9: PM::AddAdditiveParticle(PC::ELEMENTAL_DECAY, at, {0, 0}, R(0.1f, 0.3f), 0, 2, c->ID); break;
    case 10: { const Vector2 traj{0, R(-20, 0)}; PM::AddAdditiveParticle(PC::FACEBREATH, at, traj, R(0.1f, 0.3f), 0, 0, c->ID); } break;
    case 11: { const Vector2 traj{0, R(-40, 0)}; PM::AddSubtractiveParticle(PC::POISON, at, traj, R(0.1f, 0.3f), 0, 0, c->ID); } break;
    case 12: PM::AddAdditiveParticle(PC::ELEMENTAL_DECAY, at, {0, 0}, R(0.05f, 0.15f), 0, 5, c->ID); break;
    case 13: PM::AddSubtractiveParticle(PC::ELEMENTAL_DECAY, at, {0, 0}, R(0.05f, 0.15f), 0, 6, c->ID); break;
    default: break;
    }
}

void CharTrigEffects::AddTrigParticle(int list, int type, Vector2 P, Vector2 traj, float size) {
    PM::AddParticle(list, type, P, traj, size, 0, 0, c->ID);
}

void CharTrigEffects::MakeStep(Character& ch, Vector2 location) {
    // Searching backward from position 0 can only match at the start, so this is a prefix test:
    // airborne characters make no step unless their animation name begins with ladder.
    if (ch.state != Character::STATE_GROUND && ch.anim.animName.rfind("ladder", 0) != 0) return;
    // Feet more than 40 px below the water line splash.
    if (Water::waterLev >= 0 && ch.loc.Y > Water::waterLev + 40) {
        // The splash is placed at the character's own height, 8 px up, and only takes its X from
        // the foot. Dust and the step sound below still follow.
        const Vector2 at{location.X, ch.loc.Y - 8};
        WorldSound::Play3DSound("splish", at, WorldSound::RANGE_CLOSE);
        PM::AddAdditiveParticle(PC::WATER_SPLASH, at, {0, 0}, 0.5f, 0, 0, -1);
        for (int i = 0; i < 3; i++)
            PM::AddAdditiveParticle(PC::WATER_SPLASH_BIT, at, {0, R(-300, -50)}, 0.2f, 0, 0, -1);
    }
    const MonsterDef* def = ch.GetDef();
    const bool giant = def != nullptr && (def->stepSnd == "giantstep" || def->stepSnd == "mgiantstep");
    if (giant) {
        for (int i = 0; i < 3; i++) {
            const Vector2 traj{R(-180, 180), 0};
            PM::AddNormalParticle(PC::DUST, location, traj, R(0.5f, 1), 0, 0, ch.ID);
        }
        // The quake reaches only within 2236 px of the view's centre.
        if ((location - ScrollManager::scroll).LengthSquared() < 2236.f * 2236.f) QuakeManager::SetQuake(0.1f, location);
    } else {
        const Vector2 dustTraj{R(-30, 30), R(-30, 0)};
        PM::AddNormalParticle(PC::DUST, location, dustTraj, R(0.25f, 0.5f), 0, 0, ch.ID);
    }
    ch.stats.PlayStep();
}
