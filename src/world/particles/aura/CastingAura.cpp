/*
 * Runs the glow around a chanting character and releases the spell or prayer partway through.
 * MagicAura and HealAura follow their owner while p.frame, which counts down, is above
 * FOLLOW_ABOVE, and strew flames, beams and smoke meanwhile. When the count passes CastMoment, the
 * caster's animation at that instant decides whether anything is released; a chant then pays its
 * stamina and goes to Cast or CastPrayer. Those set buffs or spawn further particles that carry
 * the caster's ID as owner. SpellFire and SpellSmoke are the bits MagicAura throws off, and they
 * keep the spell kind in aux to choose their colours.
 */
#include "world/particles/aura/CastingAura.h"

#include <algorithm>
#include <cmath>

#include "world/game/WorldSound.h"
#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/character/CharTrigs.h"
#include "world/combat/CharBuffs.h"
#include "world/combat/PlayerLink.h"
#include "content/LootCatalog.h"
#include "content/LootDef.h"
#include "content/Magic.h"
#include "world/game/QuakeManager.h"
#include "gfx/Textures.h"
#include "world/map/MapMgr.h"
#include "gfx/ScrollManager.h"
#include "world/particles/FamilyCommon.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "world/game/LogoRender.h"
#include "content/Catalogs.h"

using namespace fx;

namespace {
// Lifts a tint toward white for the bright layers: a channel of 0.1 becomes 0.7, and from 0.16 up
// it is capped at 1. Even a zero channel comes out as 0.2.
float Bright(float v) { return std::min(v * 5 + 0.2f, 1.f); }
// The milder lift: 0.1 becomes 0.4, and the cap is reached only at 0.4, so more of the tint
// survives than with Bright.
float HalfBright(float v) { return std::min(v * 2 + 0.2f, 1.f); }
bool Chanting(const Character& c) { return c.anim.animName == "chant" || c.anim.animName == "fchant"; }
float Scaled(const Character& c, float v, int scale) { return PlayerLink::MagicScaled(c, v, scale); }
float SpellCost(int type, int kind) {
    // Without a loaded catalog a spell still costs something, a flat 5.
    return Catalogs::lootCatalog != nullptr ? Magic::GetCost(*Catalogs::lootCatalog, type, kind) : 5.f;
}
// The magic type of the incantation a character chants (an elemental or a blood one share the aura).
int IncantationType(const Character& c) {
    const CharEquipment& e = c.equipment;
    // useIncantation indexes the incantation array below, so it is range checked first. A bad
    // slot, a missing catalog and an unknown item all fall back to the elemental type, so the
    // caller needs no error case.
    if (e.useIncantation < 0 || e.useIncantation >= CharEquipment::INCANTATION_TOTAL || !Catalogs::lootCatalog)
        return Magic::TYPE_ELEMENTAL_INCANTATION;
    const LootDef* spell =
        Catalogs::lootCatalog->GetLoot(LootCatalog::CATEGORY_MAGIC, e.incantation[size_t(e.useIncantation)].catalogIdx);
    return spell ? spell->type : Magic::TYPE_ELEMENTAL_INCANTATION;
}
// Cells of the interface art sheet at a world point on the play plane.
void DrawLogo(Vector2 loc, int cell, Vector2 scale, float rotation, float r, float g, float b, float a) {
    XTexture* sheet = Textures::Get(LogoRender::logoTexIdx);
    if (sheet == nullptr) return;
    const Vector2 at = ScrollManager::GetScreenLoc(loc, ScrollManager::PLAY_DEPTH);
    sheet->Draw(at, cell, scale * ScrollManager::cannedDepth[ScrollManager::DEPTH_ONE], rotation, r, g, b, a);
}
// Farms go into the FORE_ADD list, the one list ClearFarm searches. Moving them to another layer
// means changing both places.
int AddFarm(Vector2 at, Vector2 traj, int kind, int owner) {
    return PM::AddParticle(PM::FORE_ADD, PC::AURA_FARM, at, traj, 1, 0, kind, owner);
}
}  // namespace

// ---- Magic aura ---------------------------------------------------------------------------

float MagicAura::CastMoment(int kind) {
    switch (kind) {
    case 9:
    case 10: return 1.65f;
    case 39: return 1.45f;
    case 43: return 1.5f;
    default: return 1.0f;
    }
}

// Matches on both kind and owner, so the same spell of another caster stays. Cast calls it before
// adding a satellite or turret, and CastPrayer before a hover blade, so that the new one replaces
// the old instead of joining it.
void MagicAura::ClearFarm(int flag, int owner) {
    for (Particle& q : PM::particleList[PM::FORE_ADD].particle)
        if (q.exists && q.type == PC::AURA_FARM && q.flags == flag && q.owner == owner) q.exists = false;
}

void MagicAura::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.rotation = rotation;
    p.owner = owner;
    p.flags = flags;
    p.frame = flags == 7 ? SPECIAL_LIFE : LIFE;
    const Character* c = GetOwner(p);
    // The stance is taken once, at birth, and Draw uses this stored value for the shape of the
    // ground glow. HealAura differs: it looks at the owner's state on each draw.
    p.grounded = c != nullptr && c->state == Character::STATE_GROUND;
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void MagicAura::Update(Particle& p, float frameTime) {
    Character* c = GetOwner(p);
    if (c == nullptr) {   // the caster is gone: so is the chant
        p.exists = false;
        return;
    }
    const int kind = p.flags;
    // Below this mark the aura stays where it is and the caster can move away from it. The spawn
    // points in Cast are built from p.loc, so they belong to the aura and not to the caster's
    // current position.
    if (p.frame > FOLLOW_ABOVE) {
        p.loc = c->loc;
        // With an active piece of equipment the aura sits in front of the body: a face of 1 shifts
        // it by +50, a face of 0 by -50.
        if (c->equipment.active) p.loc.X += 100 * (c->face - 0.5f);
    }
    // The value before the step is kept because FarmTick and Passes compare it with the new one. A
    // plain equality test on p.frame could be stepped over by a long frame.
    const float f0 = p.frame;
    p.frame -= frameTime;
    if (p.frame > FOLLOW_ABOVE && FarmTick(f0, p.frame, 30)) {
        // Position and velocity are drawn in statements of their own. C++ leaves the order of
        // evaluating arguments open, and this way each AddParticle call holds just one random
        // draw, so the sequence is fixed.
        const Vector2 at = p.loc + RV(-80, 80, -20, 0);
        const bool fire = kind == 7 || kind == 9 || kind == 22 || kind == 25;
        const Vector2 fireTraj = RV(-10, 10, -300, 0);
        PM::AddParticle(PM::BACK_ADD, fire ? PC::BODYFIRE : PC::SPELL_FIRE, at, fireTraj, R(0.1f, 1), Trig::PI / 2,
                        kind, p.owner);
        const Vector2 smokeTraj = RV(-10, 10, -300, 0);
        PM::AddParticle(PM::FORE_ADD, PC::SPELL_SMOKE, at, smokeTraj, R(0.1f, 1), Trig::PI / 2, kind, p.owner);
    }
    // Kind 7 shakes the ground on each update, harder once less than 1.5 is left. It lives only as
    // long as the "special" animation: the early return comes before the cast moment, so breaking
    // off in time also forfeits the buff.
    if (kind == 7) {
        QuakeManager::SetQuake(p.frame < 1.5f ? 0.5f : 0.1f, p.loc);
        if (c->anim.animName != "special") {
            p.exists = false;
            return;
        }
    }
    // The animation picks the path. "special" gives only the kind 7 buff, a chant must pass
    // GetCanCast and pay, and any other animation goes to CastMonster, which charges no stamina.
    if (Passes(f0, p.frame, CastMoment(kind))) {
        if (c->anim.animName == "special") {
            if (kind == 7) c->buffs.SetBuff(CharBuffs::CHAR_BUFF_ALL, 10);
        } else if (Chanting(*c)) {
            if (c->stats.GetCanCast()) {
                const float cost = SpellCost(Magic::TYPE_ELEMENTAL_INCANTATION, kind);
                CharTrigs::NoteCast(IncantationType(*c), kind);
                c->update.BurnStamina(cost, 0);
                // The cast is paid twice: the stamina burned above, and a share of the same cost,
                // worked out with the weight carried, added to spCapDmg.
                c->spCapDmg += CapShare(cost, c->stats.GetWeightPerc());
                Cast(p, *c);
            }
        } else {
            CastMonster(p, *c);
        }
    }
    if (p.frame <= 0) p.exists = false;
}

void MagicAura::Cast(Particle& p, Character& c) {
    const int kind = p.flags, me = c.ID;
    // Kind 40 stands before the player check because a chanting character without a player may
    // release the bolts too; just the buff is kept for players.
    if (kind == 40) {
        if (c.GetPlayer() != nullptr) c.buffs.SetBuff(26, 10);
        WorldSound::Play3DSound("darkzap", p.loc, WorldSound::RANGE_CLOSE);
        BoltFan(c);
        return;
    }
    if (c.GetPlayer() == nullptr) return;
    const Vector2 up32 = p.loc + Vector2{0, -32}, up60 = p.loc + Vector2{0, -60};
    switch (kind) {
    case Magic::FLAGS_STORM:
    case Magic::FLAGS_GREAT_STORM:
        // The storm and the great storm push the magic balance in opposite directions, +2 and -2,
        // but otherwise run alike: two farms sent left and right at 1000.
        c.buffs.AddMagBalance(kind == Magic::FLAGS_STORM ? 2.f : -2.f, false);
        AddFarm(up32, {1000, 0}, kind, me);
        AddFarm(up32, {-1000, 0}, kind, me);
        break;
    case Magic::FLAGS_BUFF_WEAPON: c.buffs.SetBuff(CharBuffs::CHAR_BUFF_DARK, Scaled(c, 0.35f, 1)); break;
    case Magic::FLAGS_GREAT_BUFF_WEAPON: c.buffs.SetBuff(CharBuffs::CHAR_BUFF_DARK, Scaled(c, 0.65f, 1)); break;
    case Magic::FLAGS_ORBITERS:
        c.buffs.AddMagBalance(2, false);
        AddFarm(up32, {}, kind, me);
        break;
    case Magic::FLAGS_SATELLITE:
        c.buffs.AddMagBalance(-2, false);
        ClearFarm(kind, me);
        AddFarm(up32, {}, kind, me);
        break;
    case Magic::FLAGS_GHOST_WING:
        c.buffs.AddMagBalance(-2, false);
        AddFarm(up60, {}, kind, me);
        break;
    case Magic::FLAGS_TURRET:
        ClearFarm(kind, me);
        c.buffs.AddMagBalance(2, false);
        // The turret stands on the ground under the aura. The ground is looked up from 30 above
        // p.loc, since Y grows downward here.
        AddFarm({p.loc.X, CharCols::GetGround(p.loc + Vector2{0, -30})}, {}, kind, me);
        break;
    case Magic::FLAGS_POISON_BUFF: c.buffs.SetBuff(CharBuffs::CHAR_BUFF_POISON, Scaled(c, 0.35f, 1)); break;
    case Magic::FLAGS_VISION_BUFF: c.buffs.SetBuff(CharBuffs::CHAR_BUFF_VISION, 60); break;
    case Magic::FLAGS_POISON_GAS:
        // Three puffs leave the same point with speeds 300, 600 and 900 in the facing direction,
        // so they spread out into a line.
        for (int k = 1; k <= 3; k++)
            PM::AddParticle(PM::FORE_NORMAL, PC::POISON_BARF, c.loc + Vector2{0, -60}, {300.f * k * c.FaceSign(), 0},
                            1, 0, 0, me);
        break;
    case Magic::FLAGS_HOVER_BLADE:
        c.buffs.AddMagBalance(-2, false);
        AddFarm(up60, {}, kind, me);
        break;
    default: break;
    }
}

void MagicAura::CastMonster(Particle& p, Character& c) {
    const int me = c.ID;
    const Vector2 up32 = p.loc + Vector2{0, -32};
    switch (p.flags) {
    case 9:
        AddFarm(up32, {600, 0}, 9, me);
        AddFarm(up32, {-600, 0}, 9, me);
        break;
    case 40:
        WorldSound::Play3DSound("darkzap", p.loc, WorldSound::RANGE_CLOSE);
        BoltFan(c);
        break;
    case 43: AddFarm(up32, {}, 43, me); break;
    case 44:
        // The first column lands on the AI target, or at the caster if the target is null or no
        // longer exists. The other two fall at random within 500 to either side of the caster, not
        // of the target. The columns are spawned as kind 43 although this case is 44.
        for (int i = 0; i < 3; i++) {
            Vector2 at = c.loc;
            const Character* t = CharMgr::Get(c.charAI.targetIdx);
            if (i == 0 && t != nullptr && t->exists) at = t->loc;
            else if (i > 0) at.X += R(-500, 500);
            at.Y = CharCols::GetGround(at);
            if (Particle* s = At(PM::FORE_ADD, PM::AddParticle(PM::FORE_ADD, PC::STARFALL_FARM, at, {}, 1, 0, 43, me)))
                s->frame += 0.5f * i;
        }
        break;
    default: break;
    }
}

void MagicAura::BoltFan(Character& c) {
    // Nine directions 0.3 radians apart, centred on straight up: k = 0 gives -PI/2, and k = -4 and
    // 4 lean 1.2 radians to each side. Each bolt starts 100 away from c.loc along its own
    // direction, with two BLOOD_BUILD particles at the same point, one as fast as the bolt and one
    // five times faster.
    for (int k = -4; k <= 4; k++) {
        const float a = 0.3f * k - Trig::PI / 2;
        const Vector2 d = Dir(a), at = c.loc + d * 100;
        if (Particle* b = At(PM::FORE_NORMAL, PM::AddParticle(PM::FORE_NORMAL, PC::SORCEROR_BOLT, at, d * 20, 1, a, 0,
                                                                c.ID)))
            b->aux = 1;
        PM::AddParticle(PM::FORE_SUB, PC::BLOOD_BUILD, at, d * 20, 0.65f, a, 0, c.ID);
        PM::AddParticle(PM::FORE_SUB, PC::BLOOD_BUILD, at, d * 100, 0.35f, a, 0, c.ID);
    }
}

void MagicAura::Draw(Particle& p, float) {
    float r = 1, g = 1, b = 1;
    switch (p.flags) {
    case 9: case 22: case 25: r = 1, g = 0.5f, b = 0.1f; break;
    case 10: r = 0.1f, g = 0.5f, b = 1; break;
    case 23: r = 0.1f, g = 0.2f, b = 1; break;
    case 26: case 27: case 39: r = 0.1f, g = 1, b = 0.1f; break;
    case 32: r = 1, g = 0.9f, b = 0.8f; break;
    case 40: r = 1, g = 0, b = 1; break;
    default: break;
    }
    // The alpha base a is twice the time left, so it falls below 1 only when f drops under 0.5,
    // and the whole figure fades out together. grow widens slightly, from 0.3 at f = 2 to 0.32 at
    // 0.
    const float f = p.frame, a = f * 2, grow = 0.3f + (2 - f) * 0.01f;
    const Vector2 at = p.loc + Vector2{0, -30};
    // Brings the layers in one after another: each is at zero when f equals from and full 1/k
    // later. With from 1.9 and k 4, a layer starts at 1.9 and is full at 1.65.
    auto fade = [f](float from, float k) { return std::min((from - f) * k, 1.f); };
    DrawLogo(at, 18, {1, 1}, f, Bright(r), Bright(g), Bright(b), a * fade(2, 4));
    // f only falls, so using f in one layer and -f in another makes them turn against each other.
    DrawLogo(at, 10, {0.2f, 0.2f}, -f, HalfBright(r), HalfBright(g), HalfBright(b), a * fade(1.9f, 4));
    DrawLogo(at, 11, {grow, grow}, f * 0.5f, HalfBright(r), HalfBright(g), HalfBright(b), a * fade(1.8f, 4));
    DrawLogo(at, 15, {0.3f, 0.3f}, 0, r, g, b, a * fade(1.7f, 3));
    DrawLogo(at, 12, {grow, grow}, 0, Bright(r), Bright(g), Bright(b), a * fade(1.6f, 2));
    DrawLogo(at, 12, {grow, grow}, 0.525f, Bright(r), Bright(g), Bright(b), a * fade(2, 2));
    // The glow grows as time runs out, from 2 at f = 2 to 4 at the end. On the ground it is
    // flattened to a fifth of its height and laid at the feet; otherwise it is round and centred
    // with the sigils.
    if (p.grounded) DrawCellAt(p.loc, 0, Vector2{1, 0.2f} * (4 - f), 0, r, g, b, a);
    else DrawCellAt(at, 0, Vector2{1, 1} * (4 - f), 0, r, g, b, a);
}

// ---- Heal aura --------------------------------------------------------------------------------

void HealAura::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.rotation = rotation;
    p.owner = owner;
    p.flags = flags;
    p.frame = LIFE;
    p.aux = AUX_NORMAL;
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void HealAura::Update(Particle& p, float frameTime) {
    Character* c = GetOwner(p);
    if (c == nullptr) {
        p.exists = false;
        return;
    }
    // Unlike MagicAura, the shift toward the facing side is applied whether or not equipment is
    // active.
    if (p.frame > FOLLOW_ABOVE) p.loc = c->loc + Vector2{100 * (c->face - 0.5f), 0};
    const float f0 = p.frame;
    p.frame -= frameTime;
    if (p.frame > 1 && FarmTick(f0, p.frame, 30)) {
        const Vector2 beamAt = p.loc + RV(-80, 80, -100, 0);
        PM::AddParticle(PM::BACK_ADD, PC::ALDRENE_BEAM, beamAt, {0, R(-100, 0)}, 1, Trig::PI / 2, 0, -1);
        const Vector2 smokeAt = p.loc + RV(-80, 80, -20, 0);
        const Vector2 smokeTraj = RV(-10, 10, -300, 0);
        PM::AddParticle(PM::FORE_ADD, PC::PICKUP_SMOKE, smokeAt, smokeTraj, R(0.1f, 1), 0, 0, -1);
    }
    // There is no monster path here: at this moment an animation other than "bell" or a chant
    // releases nothing, and the aura merely plays out.
    if (Passes(f0, p.frame, CastMoment(p.flags))) {
        if (c->anim.animName == "bell") {
            Player* pl = c->GetPlayer();
            // Only the co-op player himself can leave by this bell. Once coopPlayerIdx is -1,
            // Partner finds nobody and the revive prayer does nothing.
            if (p.flags == BELL_COOP && pl != nullptr && pl->ID == GameStateManager::coopPlayerIdx) {
                c->exists = false;
                pl->Deactivate();
                GameStateManager::coopPlayerIdx = -1;
                ScrollManager::SetCoopTargs();
            }
        } else if (Chanting(*c) && c->stats.GetCanCast()) {
            const float cost = SpellCost(Magic::TYPE_HOLY_INCANTATION, p.flags);
            CharTrigs::NoteCast(Magic::TYPE_HOLY_INCANTATION, p.flags);
            c->update.BurnStamina(cost, 0);
            c->spCapDmg += CapShare(cost, c->stats.GetWeightPerc());
            CastPrayer(p, *c);
        }
    }
    if (p.frame <= 0) p.exists = false;
}

// Gives the first active player's character, in slot order, that is not the caster and is within
// PARTNER_REACH of the aura, measured from p.loc. It is null outside co-op, and callers must
// expect that.
Character* HealAura::Partner(const Particle& p, const Character& caster) {
    if (GameStateManager::coopPlayerIdx < 0) return nullptr;
    for (int i = 0; i < PlayerMgr::MAX_PLAYERS; i++) {
        Player* pl = PlayerMgr::Get(i);
        if (pl == nullptr || !pl->active) continue;
        Character* o = CharMgr::Get(pl->charIdx);
        if (o == nullptr || !o->exists || o == &caster) continue;
        if (Trig::GetDist(o->loc, p.loc) <= PARTNER_REACH) return o;
    }
    return nullptr;
}

// The amounts scale with the wisdom of the caster, even when c is the partner. A buff of -1 skips
// the healing over time and treats only hpCapDmg, which stops at 0: with 30 on it, a scaled wound
// of 50 leaves 0 and not -20.
void HealAura::DoHeal(Character& c, const Character& caster, int buff, float hp, float wound) {
    if (buff != -1) c.buffs.SetBuff(buff, Scaled(caster, hp, Magic::SCALE_WISDOM));
    c.hpCapDmg = std::max(c.hpCapDmg - Scaled(caster, wound, Magic::SCALE_WISDOM), 0.f);
}

void HealAura::CastPrayer(Particle& p, Character& c) {
    if (c.GetPlayer() == nullptr) return;
    Character* partner = Partner(p, c);
    // The partner gets his own, smaller hp figure, half the caster's in the prayers below (100 and
    // 50, 200 and 100, 300 and 150), but the full wound amount.
    auto heal = [&](int buff, float hp, float partnerHp, float wound) {
        DoHeal(c, c, buff, hp, wound);
        if (partner != nullptr) DoHeal(*partner, c, buff, partnerHp, wound);
    };
    const int me = c.ID;
    switch (p.flags) {
    case Magic::FLAGS_HEAL: heal(CharBuffs::CHAR_BUFF_FAST_HEAL, 100, 50, 10); break;
    case Magic::FLAGS_GREAT_HEAL: heal(CharBuffs::CHAR_BUFF_FAST_HEAL, 200, 100, 20); break;
    case Magic::FLAGS_REGENERATE: heal(CharBuffs::CHAR_BUFF_FAST_HEAL, 300, 150, 50); break;
    case Magic::FLAGS_STORM: {
        WorldSound::Play3DSound("holycone", p.loc, WorldSound::RANGE_CLOSE);
        QuakeManager::SetQuake(0.5f, p.loc);
        // The cone stands 10 above the ground under the caster, not under the aura, and its two
        // runners leave the same point in opposite directions at 1500.
        const Vector2 at{c.loc.X, CharCols::GetGround(c.loc) - 10};
        PM::AddParticle(PM::FORE_ADD, PC::HOLY_CONE_FARM, at, {}, 1, 0, 9, me);
        PM::AddParticle(PM::FORE_ADD, PC::HOLY_CONE_FARM_BIT, at, {-1500, 0}, 1, 0, 9, me);
        PM::AddParticle(PM::FORE_ADD, PC::HOLY_CONE_FARM_BIT, at, {1500, 0}, 1, 0, 9, me);
        break;
    }
    case Magic::FLAGS_BUFF_WEAPON: c.buffs.SetBuff(CharBuffs::CHAR_BUFF_HOLY, Scaled(c, 0.25f, 0)); break;
    case Magic::FLAGS_GREAT_BUFF_WEAPON: c.buffs.SetBuff(CharBuffs::CHAR_BUFF_HOLY, Scaled(c, 0.45f, 0)); break;
    case Magic::FLAGS_LIGHT: c.buffs.SetBuff(CharBuffs::CHAR_BUFF_LIGHT, 120); break;
    case Magic::FLAGS_HOLY_ORBITERS: AddFarm(p.loc + Vector2{0, -32}, {}, 32, me); break;
    // The bandage passes -1 as the buff, so both hp figures go unused and only the wound part
    // works.
    case Magic::FLAGS_BANDAGE: heal(-1, 0, 0, 50); break;
    case Magic::FLAGS_WILL_BUFF: c.buffs.SetBuff(CharBuffs::CHAR_BUFF_WILL, 60 + Scaled(c, 1, 0)); break;
    case Magic::FLAGS_PHYS_PROTECT: c.buffs.SetBuff(CharBuffs::CHAR_BUFF_PHYS_DEF, 60); break;
    case Magic::FLAGS_MAG_PROTECT: c.buffs.SetBuff(CharBuffs::CHAR_BUFF_MAG_DEF, 60); break;
    case Magic::FLAGS_CLEANSE: c.buffs.Cleanse(false); break;
    case Magic::FLAGS_REVIVE:
        if (GameStateManager::coopPlayerIdx >= 0)
            for (int i = 0; i < PlayerMgr::MAX_PLAYERS; i++) {
                Player* pl = PlayerMgr::Get(i);
                Character* o = pl != nullptr && pl->active ? CharMgr::Get(pl->charIdx) : nullptr;
                // Picks the first other player whose character still exists and has a dyingFrame
                // above 1. There is no distance limit, unlike Partner, since he is brought to the
                // caster anyway.
                if (o == nullptr || o == &c || !o->exists || !(o->dyingFrame > 1)) continue;
                o->update.Respawn(pl);
                // Place and animation are set after Respawn, so they hold whatever position or
                // pose the respawn gave him.
                o->loc = {c.loc.X, CharCols::GetGround(c.loc)};
                o->anim.SetAnimation("rescuedgetup");   // he gets up from where he lay
                if (Player* mine = c.GetPlayer()) {
                    // He now stands beside the caster, so his camera takes over the caster's
                    // scroll, zoom and arena instead of starting from where he died.
                    pl->camMgr.scroll = mine->camMgr.scroll;
                    pl->camMgr.zoom = mine->camMgr.zoom;
                    pl->camMgr.prevArena = mine->camMgr.prevArena;
                }
                MapMgr::CreateMonsters(false, true);
                break;
            }
        break;
    case Magic::FLAGS_HOVER_BLADE:
        MagicAura::ClearFarm(45, me);
        AddFarm(p.loc + Vector2{0, -60}, {}, 45, me);
        break;
    default: break;
    }
}

void HealAura::Draw(Particle& p, float) {
    const float r = 1, g = 0.8f, b = 0.5f;
    const float f = p.frame, a = f * 2, grow = 0.3f + (2 - f) * 0.01f;
    const Vector2 at = p.loc + Vector2{0, -30};
    auto fade = [f](float from, float k) { return std::min((from - f) * k, 1.f); };
    DrawLogo(at, 18, {1, 1}, f, Bright(r), Bright(g), Bright(b), a * fade(2, 4));
    DrawLogo(at, 10, {0.2f, 0.2f}, -f, HalfBright(r), HalfBright(g), HalfBright(b), a * fade(1.9f, 4));
    DrawLogo(at, 11, {grow, grow}, f * 0.5f, HalfBright(r), HalfBright(g), HalfBright(b), a * fade(1.8f, 4));
    // This sigil is turned by half a circle and stretches only in height, from 0.3 at f = 2 to
    // 0.33 at the end.
    DrawLogo(at, 14, Vector2{1, 1 + (2 - f) * 0.05f} * 0.3f, Trig::PI, r, g, b, a * std::min(2 - f, 1.f));
    const Character* c = GetOwner(p);
    // The state is read live, so the glow changes shape if the caster leaves the ground during the
    // prayer. Without an owner the round form is drawn.
    if (c != nullptr && c->state == Character::STATE_GROUND) DrawCellAt(p.loc, 0, Vector2{1, 0.2f} * (4 - f), 0, r, g, b, a);
    else DrawCellAt(at, 0, Vector2{1, 1} * (4 - f), 0, r, g, b, a);
}

// ---- Chant flames and smoke ---------------------------------------------------------------------

void SpellFire::Init(Particle& p, Vector2 loc, Vector2 traj, float, float rotation, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.rotation = rotation;
    p.owner = owner;
    // The spell kind moves to aux because flags is needed for the random art cell; Draw reads the
    // kind from aux to choose the palette.
    p.aux = flags;
    p.flags = RI(41, 50);
    p.frame = 2;
    // The size passed in is ignored. The speed becomes the length, so a flame launched at 300 is
    // drawn with a width scale of 300 * 0.02 = 6, and a slow one is short.
    p.size = traj.Length();
    BaseParticle::Init(p, loc, traj, p.size, rotation, flags, owner);
}

void SpellFire::Draw(Particle& p, float) {
    // Fades in quickly and out slowly. The two halves meet at frame 1.5, where both give 0.75, so
    // a change to one constant needs the other adjusted or the flame will jump in brightness.
    const float a = 1.5f * (p.frame > 1.5f ? 2 - p.frame : p.frame / 3);
    const float h = p.frame / 2;
    const bool green = p.aux == 26 || p.aux == 27 || p.aux == 39;
    // h runs from 1 to 0 over the flame's life. The green kinds go from green to red, the others
    // from blue to red.
    if (green) DrawCellAt(p.loc, p.flags, {p.size * 0.02f, 0.2f}, p.rotation, 1 - h / 2, h, 0.2f, a);
    else DrawCellAt(p.loc, p.flags, {p.size * 0.02f, 0.2f}, p.rotation, 1 - h, 0.2f, h, a);
}

void SpellSmoke::Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) {
    p.loc = loc;
    p.traj = traj;
    p.size = size;
    p.rotation = rotation;
    p.owner = owner;
    p.aux = flags;
    p.flags = RI(41, 50);
    p.frame = R(0.5f, 1);
    p.rDir = R(-2, 2);
    BaseParticle::Init(p, loc, traj, size, rotation, flags, owner);
}

void SpellSmoke::Update(Particle& p, float frameTime) {
    // In its last half second the smoke loses its rise at 1500 per second until it is slower than
    // 50: from -300 that takes about 0.17. Slower puffs are left alone.
    if (p.frame < 0.5f && p.traj.Y < -50) p.traj.Y += 1500 * frameTime;
    p.rotation += p.rDir * frameTime;
    BaseParticle::Update(p, frameTime);
}

void SpellSmoke::Draw(Particle& p, float) {
    // Grows as frame falls, by at most 0.1 over the size given. Since smoke is born with a frame
    // of 0.5 to 1, a short-lived puff starts up to 0.05 larger.
    const float s = p.size + (1 - p.frame) * 0.1f;
    if (p.aux == 26 || p.aux == 27 || p.aux == 39)
        DrawCellAt(p.loc, p.flags, {s, s}, p.rotation, 0.5f, p.frame * 0.5f + 0.5f, 0, p.frame);
    else DrawCellAt(p.loc, p.flags, {s, s}, p.rotation, 1 - p.frame, p.frame * 0.55f, p.frame, p.frame * 0.85f);
}

// ---- Catalog --------------------------------------------------------------------------------------

namespace {
// One instance of each class serves all particles of its type, so anything that differs between
// two auras must be kept in the Particle and never in a member here.
MagicAura magicAura;
HealAura healAura;
SpellFire spellFire;
SpellSmoke spellSmoke;
}  // namespace

// The table receives pointers to the file's static objects, so its owner must not delete them. It
// must be long enough for the four PC indexes used here.
void auras::Register(BaseParticle** byId) {
    byId[PC::MAGIC_AURA] = &magicAura;
    byId[PC::HEAL_AURA] = &healAura;
    byId[PC::SPELL_FIRE] = &spellFire;
    byId[PC::SPELL_SMOKE] = &spellSmoke;
}
