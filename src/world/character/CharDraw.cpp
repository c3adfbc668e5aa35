/*
 * Draws a character: its blended pose, gear, cloth, held or holding partner, aim marks and health
 * bar. The outer Draw picks the keyframe's poses and the effect, and the long Draw fills a Pass
 * with what this one drawing needs to know. It then poses the skeleton, runs the cloth, paints the
 * back items and walks the frame's parts in slot order, sending each by its index range to a
 * method of its own. The order matters, since the cloth and back items read the fresh pose and the
 * parts read what ClothPass decided. Code that changes the sprite batch or effect must restore it
 * before the next part.
 */
#include "world/character/CharDraw.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "world/character/CharCapeVertexBufferDraw.h"
#include "world/character/CharCols.h"
#include "world/character/CharRobeVertexBufferDraw.h"
#include "world/character/RopeBunch.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "world/character/HeldArt.h"
#include "content/Animation.h"
#include "content/BeardCatalog.h"
#include "content/CharDef.h"
#include "content/Frame.h"
#include "content/HairCatalog.h"
#include "content/LootCatalog.h"
#include "content/LootDef.h"
#include "content/MonsterDef.h"
#include "content/SkinCatalog.h"
#include "content/Triggers.h"
#include "core/Rand.h"
#include "core/Trig.h"
#include "gfx/CharEffects.h"
#include "gfx/SpriteTools.h"
#include "ui/Text.h"
#include "gfx/Textures.h"
#include "world/map/GlowMgr.h"
#include "world/map/Map.h"
#include "gfx/ScrollManager.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "world/player/Player.h"
#include "core/DebugMgr.h"
#include "world/game/GameStateManager.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "core/GameClock.h"
#include "content/Catalogs.h"

namespace {

constexpr float PI = 3.1415927f;

// Body-cell flags drawing acts on.
constexpr int CHAR_FLAGS_SWORDRING = 12, CHAR_FLAGS_GHOSTWAIST = 23, CHAR_FLAGS_PUPIL = 27, CHAR_FLAGS_ROPE_1 = 28,
              CHAR_FLAGS_LANTERN = 36, CHAR_FLAGS_TREE_BAR = 41, CHAR_FLAGS_TREE_DISC = 42;

// Puts 0 in place of NaN and infinity, so one bad coordinate cannot spread through the sums made
// from it.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }
Vector2 Finite(Vector2 v) { return {Finite(v.X), Finite(v.Y)}; }

bool In(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

const LootDef* Item(int category, int idx) {
    return Catalogs::lootCatalog ? Catalogs::lootCatalog->GetLoot(category, idx) : nullptr;
}

XTexture* Sprites() { return Textures::Get(ParticleManager::spritesTexIdx); }

// World and screen y grow downwards, so a positive angle turns clockwise to the eye: (1, 0) turned
// by PI / 2 becomes (0, 1), straight down.
Vector2 Rotate(Vector2 v, float r) {
    float cr = std::cos(r), sr = std::sin(r);
    return {v.X * cr - v.Y * sr, v.X * sr + v.Y * cr};
}

// The slot of the first part whose index lies in [lo, hi), -1 when none.
int FindSlot(const Frame& f, int lo, int hi) {
    for (int i = 0; i < Frame::MAX_PARTS; ++i)
        if (f.part[i].idx >= lo && f.part[i].idx < hi)
            return i;
    return -1;
}

}  // namespace

CharDraw::CharDraw(Character* owner) : c(owner) {}

// Puts the drawing state back to that of a fresh character. An existing torch is overwritten in
// place and a gib merely switched off, so neither is allocated again; the cloth pieces and the
// hanging rope are not touched.
void CharDraw::Init() {
    specialCosmeticMode = SPECIAL_COSMETIC_MODE_NONE;
    heldConsumableImage = -1;
    weaponGore = 0;
    weaponElem = 0;
    weaponElemType = 0;
    swooshDraw = false;
    nooseFrame = 0;
    angle = 0;
    partCount = 0;
    drawCenter = {};
    const MonsterDef* m = c ? c->GetDef() : nullptr;
    // A kind without a texture name of its own uses its def name as the sheet's name.
    texIdx = m ? Textures::GetTextureIdx(m->texture.empty() ? m->def : m->texture) : 0;
    if (charTorch)
        *charTorch = CharTorch(c);
    if (charGib)
        charGib->active = false;
}

bool CharDraw::HasCloth() const { return !charCloth.empty(); }
// The ground height goes in before the time. The time is only stored here; ClothPass spends it
// through DrawUpdate when the character is drawn.
void CharDraw::UpdateCloth(float groundY, float frameTime) {
    for (auto& cl : charCloth) {
        cl->groundY = groundY;
        cl->Update(frameTime);
    }
}
void CharDraw::CapeStep(bool mini) {
    for (auto& cl : charCloth) {
        if (mini)
            cl->MiniCapeStep(c);
        else
            cl->CapeStep(c);
    }
}

// Creates the pieces up to idx in order, each told its own index. They live behind unique_ptr, so
// a reference handed out earlier stays valid when the vector grows.
CharCloth& CharDraw::GetCloth(int idx) {
    while (int(charCloth.size()) <= idx)
        charCloth.push_back(std::make_unique<CharCloth>(c, int(charCloth.size())));
    return *charCloth[idx];
}

// Turns the time spent in a keyframe into a blend share from 0 to 1, quantised for a stepped look.
// No duration gives 1, and a frame time that is not finite gives 0.
float CharDraw::SteppedProgress(float cFrame, int duration, bool stepped, bool charging) {
    if (duration <= 0 || !std::isfinite(cFrame))
        return duration <= 0 ? 1.0f : 0.0f;
    float d = float(duration);
    float t = std::clamp(cFrame / d, 0.0f, 1.0f);
    if (!stepped)
        return t;
    // A held charge moves in twelfths whatever its duration: a share of 0.55 becomes 6/12.
    if (charging)
        return std::min(1.0f, std::floor(t * 12) / 12);
    // Long keyframes change pose every second tick, short ones every tick. At tick 5 of 10 the
    // share is floor(2.5) / 5 = 0.4; at 3.7 of 6 it is 3/6.
    if (d > 8)
        return std::floor(t * d / 2) / (d / 2);
    return std::floor(t * d) / d;
}

// ---- the skeleton ----

void CharDraw::UpdateLerpedSkeleton(const Animation& animation, int keyframe, float cFrame, Frame& frame,
                                    CharDef& cDef, int next, int face) {
    // Starts again from zero on each call, because the run lean below adds to the angle.
    angle = 0;
    const MonsterDef* m = c ? c->GetDef() : nullptr;
    const KeyFrame& k = animation.GetKeyFrame(keyframe);
    // Traps and the two slide animations blend smoothly; everything else moves in steps.
    bool stepped = !((m && m->type == MonsterDef::TYPE_TRAP) || In(animation.name, {"slided", "slidedstart"}));
    bool charging = c && ((c->script.chargeMode == CharScript::CHARGE_ATK && c->keys.keyHoldX) ||
                          (c->script.chargeMode == CharScript::CHARGE_STRONG && c->keys.keyHoldY));
    float t = SteppedProgress(cFrame, k.duration, stepped, charging);
    // With no next pose the frame is its own partner, and blending a part with itself gives the
    // pose unchanged.
    Frame& nf = next >= 0 && cDef.HasFrame(next) ? cDef.GetFrame(next) : frame;

    // Face 0 mirrors the skeleton by negating x and the angles. The callers pass 1 minus the
    // character's face, so this is not the same value as c->face.
    const float mirror = face == 0 ? -1.0f : 1.0f;
    for (int i = 0; i < Frame::MAX_PARTS; ++i) {
        Part& p = frame.part[i];
        if (p.idx < 0)
            continue;
        // Slots that cannot be paired between the two frames keep the first frame's pose until the
        // keyframe changes.
        const Part& q = Frame::CanLerp(frame, nf, i) ? nf.part[i] : p;
        Vector2 loc = Frame::LerpLoc(p.location, q.location, t);
        float rot = Frame::LerpRotation(p.rotation, q.rotation, t);
        Vector2 scl = Frame::LerpScale(p.scaling, q.scaling, t);
        Vector2 off = Frame::LerpLoc(p.parentLocOffset, q.parentLocOffset, t);
        float offRot = Frame::LerpRotation(p.parentRotationOffset, q.parentRotationOffset, t);
        // The results go to the draw fields of the def's own frame and leave the authored pose
        // alone. The next call for that frame overwrites them, so the parts must be drawn before
        // anyone else poses it.
        p.drawLoc = {loc.X * mirror, loc.Y};
        p.drawRotation = rot * mirror;
        p.drawScale = scl;
        p.drawParentLocOffset = {off.X * mirror, off.Y};
        p.drawParentRotationOffset = offRot * mirror;
        // Ends as the index of the last slot in use: parts in slots 0 to 4 leave 4.
        partCount = i;
    }
    // With an animation rope the rope-flagged body cells hang along its segments.
    if (c && c->anim.rope) {
        XTexture* own = Textures::Get(texIdx);
        for (Part& p : frame.part) {
            if (p.idx < 0 || p.idx >= CharDef::BODY_MAX || !own || !own->HasCell(p.idx))
                continue;
            int flags = own->cell[p.idx].flags;
            if (flags < CHAR_FLAGS_ROPE_1 || flags > CHAR_FLAGS_ROPE_1 + 7)
                continue;
            // Flags 28 and 29 both hang on segment 0, 30 on segment 1, and so on up to 35 on
            // segment 6.
            int seg = std::max(0, flags - 29);
            p.drawRotation = c->anim.rope->GetSegRotation(seg) - PI / 2;
        }
    }

    // Turns the parts without a parent. Their children follow in UpdateAllDrawChildren, so the
    // turns have to be made before that call.
    auto turnRoots = [&](float by) {
        for (Part& p : frame.part)
            if (p.idx >= 0 && p.parent < 0)
                p.drawRotation += by;
    };
    if (c && c->playerIdx >= 0 && c->grabbing < 0) {
        if (c->loc.Y > ABYSS_Y) {
            // A body falling into the abyss tumbles, faster the deeper it falls.
            // Just below the line the factor would be negative: it starts at 0.
            float kk = std::clamp(((c->loc.Y - ABYSS_Y) / 2100 - 0.3f) * 8, 0.0f, 1.0f);
            // The factor stays 0 until 630 px below the line and reaches 1, a half turn, at about
            // 893 px.
            turnRoots(-kk * PI);
        }
        if (m && m->GetRun(c->anim.animName)) {
            // The lean shrinks with the load: 1/6 radian with nothing carried, 0.1 at a weight
            // fraction of 0.4, none at a full load. The face gives its sign.
            float w = std::clamp(c->stats.GetEquippedWeightFraction(), 0.0f, 1.0f);
            angle += (face - 0.5f) * 2 * (1 - w) / 6;
            turnRoots(angle);
        }
    }

    int mode = Frame::ADJUST_IDX_NONE;
    float value = 0;
    // One adjustment at most can be handed on, so an aimed torso goes before the torch pose. The
    // torch's value is -0.5 for face 1 and 0.5 for face 0.
    if (c && c->trigs.torsoAngle != 0) {
        mode = Frame::ADJUST_IDX_TORSO;
        value = -c->trigs.torsoAngle;
    } else if (c && c->playerIdx >= 0 && c->update.HoldsTorch() &&
               FindSlot(frame, CharDef::SHIELD_IDX, CharDef::SHIELD_MAX) >= 0 && !c->IsAttacking() &&
               !In(c->anim.animName, {"torch", "hitland", "jhit", "jmid", "jfall"})) {
        mode = Frame::ADJUST_IDX_TORCH;
        value = (face - 0.5f) * -1;
    }

    if (c && c->playerIdx < 0 && m &&
        (m->hover || In(c->anim.animName, {"hover", "hoverflame"})) && !c->anim.rope) {
        // The sway depends on the kind: a hoverAngle of 100 gives 0.05 for an inquisitor, 0.1 for
        // other hovering kinds and 0.03 where just the animation hovers.
        angle = c->hoverAngle * (m->ai == MonsterDef::AI_INQUISITOR ? 0.0005f : m->hover ? 0.001f : 0.0003f);
        turnRoots(angle);
    }

    // Comes last, once the roots and the adjustment are settled, because the children's poses are
    // worked out from them.
    frame.UpdateAllDrawChildren(c && c->anim.rope, Textures::Get(texIdx), mode, value);
}

// ---- drawing ----

void CharDraw::Draw(Vector2 loc, float scale, bool dyingBossMode) {
    // A missing character gets a gore of -1 here, and the next overload returns before using it.
    Draw(loc, scale, c ? c->anim.GetGore() : -1, dyingBossMode);
}

void CharDraw::DrawShadow(Vector2 loc, float scale) {
    const MonsterDef* m = c->GetDef();
    XTexture* s = Sprites();
    if (!s || !m)
        return;
    float a = 0.5f;
    // From dyingFrame 1 the shadow fades in proportion and is gone at 5; at 3 it has half its
    // strength.
    if (c->dyingFrame > 1)
        a *= (5 - c->dyingFrame) / 4;
    if (c->spawnin > 0 && m->flags != MonsterDef::FLAGS_HORSEHEAD)
        a *= 1 - c->spawnin;
    s->Draw(loc, 0, Vector2(1, 0.4f) * scale, 0, 0, 0, 0, a);
    if (m->name == "torturetree")
        s->Draw(loc, 0, Vector2(5, 2) * scale, 0, 0, 0, 0, std::min(1.0f, 2 * a));
}

// Surrounds the part drawing with the shadow, the priest's rune, the choice of effect and the
// debug overlays. Returning early at a missing definition or animation leaves the character
// undrawn.
void CharDraw::Draw(Vector2 loc, float scale, float gore, bool dyingBossMode) {
    if (!c)
        return;
    charDraweffects.c = charDrawCosmetics.c = c;
    const MonsterDef* m = c->GetDef();
    if (!m)
        return;
    // The ruin ghost never takes the boss death look, so the flag is dropped before anything below
    // reads it.
    if (m->ai == MonsterDef::AI_RUIN_GHOST)
        dyingBossMode = false;
    // At a spawnin of 1 the character is still wholly absent. The horse head is exempt here and
    // from the fade further on.
    if (c->spawnin >= 1 && m->flags != MonsterDef::FLAGS_HORSEHEAD)
        return;
    loc = Finite(loc);

    if (!CharMgr::areEnemies && c->team == Character::TEAM_BAD_GUYS &&
        (m->type == MonsterDef::TYPE_MONSTER || m->type == MonsterDef::TYPE_MIMIC)) {
        // The flag is only raised here, by a foe well inside the screen. The margin is a tenth of
        // the width on all four sides: on 1920 by 1080 that is 192 px, so y must lie between 192
        // and 888.
        Vector2 s = ScrollManager::screenSize;
        float inset = s.X / 10;
        if (loc.X > inset && loc.X < s.X - inset && loc.Y > inset && loc.Y < s.Y - inset)
            CharMgr::areEnemies = true;
    }

    if (c->state == Character::STATE_GROUND && m->ai != MonsterDef::AI_RUIN_AXE &&
        !(m->ai == MonsterDef::AI_BLOB && !c->aggrod) && !m->hover)
        DrawShadow(loc, scale);

    if (m->flags == MonsterDef::FLAGS_RUNE_PRIEST) {
        // The rune needs an additive batch. RestartAlpha afterwards brings normal blending back
        // for the body.
        SpriteTools::End();
        SpriteTools::BeginAdditive();
        charDraweffects.DrawPriestRune(loc, scale);
        CharEffects::RestartAlpha();
    }

    // -1 stands for no boss death; the dying time is passed on only for a boss drawn in that mode.
    float dying = dyingBossMode && c->boss ? c->dyingFrame : -1;
    charDraweffects.RestartEffectNoEnd(dying, gore, m);

    CharDef* def = c->anim.GetDef();
    Animation* a = c->anim.GetAnimation();
    if (!def || !a)
        return;   // no animation: nothing of this character is drawn
    const KeyFrame& k = a->GetKeyFrame(c->anim.key);
    int frameIdx = std::max(0, k.frameRef);
    int next = -1;
    if (k.lerp) {
        const KeyFrame& nk = a->GetKeyFrame(c->anim.key + 1);
        // When the following keyframe has no duration or no frame the animation loops, so the
        // blend aims at the frame of keyframe 0.
        next = nk.duration > 0 && nk.frameRef >= 0 ? nk.frameRef : std::max(0, a->GetKeyFrame(0).frameRef);
    }
    bool tint = c->update.hitP > 0;
    Draw(*def, loc, 1 - c->face, scale, frameIdx, next, false, gore, tint, false, dyingBossMode);

    // Gore and boss death end their own effect first. A hit flash that falls on such a draw keeps
    // its hitP until a draw without them.
    if (gore > -1 || dyingBossMode) {
        CharEffects::EndGore();
    } else if (tint) {
        // The hit flash shows for exactly one drawn frame.
        CharEffects::RestartAlpha();
        c->update.hitP = 0;
    }
    // The collision overlay shows a giant's body squares.
    if (DebugMgr::showCol && m->giant)
        c->rects.Draw();
    // The debug coordinates switch: the world position over the body.
    if (DebugMgr::showCoords && Text::loaded) {
        std::string at = std::to_string(int(c->loc.X)) + ", " + std::to_string(int(c->loc.Y));
        // Uses the centre that the drawing just above has worked out, so the label has to follow
        // it.
        Text::DrawText(at, drawCenter + Vector2{0, -60}, Color{1, 1, 1, 1}, 0.5f, Text::ALIGN_CENTER);
    }
}

// Draws the figure again under the tint effect, without gore and with the parts at half
// brightness. No next frame is passed, so the skeleton is posed anew at the keyframe's own pose,
// unblended.
void CharDraw::DrawOrulTint(Vector2 loc, float scale) {
    if (!c)
        return;
    charDraweffects.c = charDrawCosmetics.c = c;
    CharDef* def = c->anim.GetDef();
    Animation* a = c->anim.GetAnimation();
    if (!def || !a)
        return;
    CharEffects::StartOrulTint(1, 1, 1, 1, 0.01f);
    const KeyFrame& k = a->GetKeyFrame(c->anim.key);
    Draw(*def, Finite(loc), 1 - c->face, scale, std::max(0, k.frameRef), -1, false, -1, false, true, false);
    CharEffects::RestartAlpha();
}

bool CharDraw::KitLoaded(XTexture* body) const {
    // The body sheet and the held items' sheets load on first use like the
    // armour's: until all are in, the wisps stand in for the whole figure, so
    // no armour floats without its body and no body goes empty-handed.
    bool ok = !body || body->IsLoaded();
    const CharEquipment& eq = c->equipment;
    for (const LootDef* d : {eq.GetMainWeapon(), static_cast<const LootDef*>(charDrawCosmetics.ShownShield()),
                             eq.GetOffhandWeapon()})
        if (d) {
            XTexture* t = Textures::Get(d->texIdx);
            // IsLoaded stands before ok in the test so that it is called for each item's sheet,
            // even after an earlier one was not ready.
            ok = (!t || t->IsLoaded()) && ok;
        }
    return ok;
}

void CharDraw::DrawLoadingWisps(Vector2 loc, float scale) {
    XTexture* s = Sprites();
    if (!s)
        return;
    // Four wisp cells, 41 to 44, turn about a point 60 px above the feet. The factors -1.5, -0.5,
    // 0.5 and 1.5 make two turn each way at two speeds.
    for (int i = 0; i < 4; ++i)
        s->Draw(loc - Vector2(0, 60 * scale), 41 + i, Vector2(0.7f, 0.7f) * scale, (i - 1.5f) * Map::delta / 10, 1, 1,
                1, 0.25f);
}

// Turns a part's draw pose into what is painted, relative to the feet. The cloth, the back items
// and the parts all go through it, so they agree on mirroring and on hanging upside down.
CharDraw::Placed CharDraw::PlacePart(const Pass& p, const Part& part) const {
    Placed pl;
    pl.pos = Finite(part.drawLoc);
    pl.rot = Finite(part.drawRotation);
    // A scale that is not finite becomes 1, not 0, since 0 would make the part vanish.
    pl.scl = {std::isfinite(part.drawScale.X) ? part.drawScale.X : 1.0f,
              std::isfinite(part.drawScale.Y) ? part.drawScale.Y : 1.0f};
    pl.mirror = part.flip == p.face;
    if (c && c->UpsideDown()) {
        // Mirrored vertically about the feet: a half turn of a horizontally mirrored sprite.
        pl.pos.Y = -pl.pos.Y;
        pl.rot = PI - pl.rot;
        pl.mirror = !pl.mirror;
    }
    return pl;
}

// Draws one frame of a def at a screen position. actorDraw is set when this character is painted
// as the holder inside another's pose: its skeleton was set just before by that other character,
// so posing, culling, cloth, the gib and the hold check are skipped.
void CharDraw::Draw(CharDef& cDef, Vector2 loc, int face, float scale, int frameIdx, int nextIdx, bool actorDraw,
                    float gore, bool tint, bool orulTint, bool dyingBossMode) {
    if (!c)
        return;
    charDraweffects.c = charDrawCosmetics.c = c;
    const MonsterDef* m = c->GetDef();
    if (!m || !cDef.HasFrame(std::max(0, frameIdx)))
        return;
    loc = Finite(loc);

    if (dyingBossMode) {
        CharEffects::dyingBossVal = c->dyingFrame * 0.001f + 0.01f;
    } else if (c->boss && c->dyingFrame > 0 && c->dyingFrame < 1.6f && CharCols::GetLayer(c->loc) != 7) {
        // The bosses of the ship's wreck (layer 7) keep their plain death.
        CharEffects::dyingBossMode = true;
        gore = 0;
    }

    Pass p;
    p.def = &cDef;
    p.loc = loc;
    p.face = face;
    p.scale = std::isfinite(scale) ? scale : 1.0f;
    p.gore = gore;
    p.tint = tint;
    p.orulTint = orulTint;
    p.dyingBossMode = dyingBossMode;
    p.actorDraw = actorDraw;

    bool horseHead = m->flags == MonsterDef::FLAGS_HORSEHEAD;
    // Each test overwrites the alpha of those before it, so the last that applies wins.
    // warpOutFrame runs the alpha from 1 down to 0.1 as it falls from 1, warpInFrame from 0.1 up
    // to 1; both give 0.55 at 0.5. A blob that is not aggroed stays at 0.3 whatever else goes on.
    if (c->spawnin > 0 && !horseHead)
        p.alpha = 1 - c->spawnin;
    if (c->update.warpOutFrame > 0)
        p.alpha = 0.1f + 0.9f * c->update.warpOutFrame;
    if (c->update.warpInFrame > 0)
        p.alpha = 1 - 0.9f * c->update.warpInFrame;
    if (m->ai == MonsterDef::AI_BLOB && !c->aggrod)
        p.alpha = 0.3f;

    if (GameStateManager::gameState == GameStateManager::GAME_STATE_PLAYING && !actorDraw) {
        Vector2 s = ScrollManager::screenSize;
        // loc is at the feet. Above the screen's top nothing can show, but with the feet below its
        // bottom edge the body may still reach into view, hence boxHeight on that side alone.
        if (loc.X < -m->boxWidth || loc.Y < 0 || loc.X > s.X + m->boxWidth || loc.Y > s.Y + m->boxHeight) {
            // A character flagged for removal goes only when it is out of view, so it does not
            // vanish before the player's eyes.
            if (c->flagForNPCRemoval)
                c->exists = false;
            return;
        }
    }

    CharEquipment& eq = c->equipment;
    p.humanSkin = eq.active && m->def == "skin";
    int bodyTex = texIdx;
    if (p.humanSkin) {
        if (const Player* pl = c->GetPlayer()) {
            // A player's looks follow its record, whatever changed them.
            CharEquipment& e = c->equipment;
            e.hair = pl->hair;
            e.hairColor = pl->hairColor;
            e.beard = pl->beard;
            e.beardColor = pl->beardColor;
            e.skinIdx = pl->skinIdx;
            e.skinClass = pl->skinClass;
            e.eyeColor = pl->eyeColor;
        }
        // A human skin draws from its origin's sheet for its body shape; an
        // out-of-range choice keeps the kind's own sheet.
        if (eq.skinIdx >= 0 && eq.skinIdx < SkinCatalog::SKIN_TOTAL_SKINS && eq.skinClass >= 0 &&
            eq.skinClass < SkinCatalog::SKIN_TOTAL_CLASSES) {
            // An index of 0 or less counts as no sheet, and the kind's own stays in use.
            int t = SkinCatalog::skin[eq.skinIdx].skinTextureIdx[eq.skinClass];
            if (t > 0)
                bodyTex = t;
        }
    }
    if (p.humanSkin) {
        // The armour's flags choose the robe, cape, coat or surcoat cloth.
        auto armorOf = [&](const CharEquipment::EquippedLoot& slot) -> const LootDef* {
            return slot.category == LootCatalog::CATEGORY_ARMOR ? Item(LootCatalog::CATEGORY_ARMOR, slot.catalogIdx)
                                                                : nullptr;
        };
        p.armorDef = armorOf(eq.armor);
        p.bootsDef = armorOf(eq.boots);
        auto robes = [](const LootDef* d) {
            return d && (d->flags == LootDef::ARMOR_FLAGS_ROBES || d->flags == LootDef::ARMOR_FLAGS_ROBES_FEM2);
        };
        p.robe = robes(p.armorDef) || robes(p.bootsDef);
        if (p.armorDef) {
            switch (p.armorDef->flags) {
            case LootDef::ARMOR_FLAGS_CAPE: case LootDef::ARMOR_FLAGS_CAPE_FEM2:
            case LootDef::ARMOR_FLAGS_SCARF: case LootDef::ARMOR_FLAGS_SCARF_FEM2:
            case LootDef::ARMOR_FLAGS_COAT: case LootDef::ARMOR_FLAGS_COAT_FEM2: p.clothPieces = 1; break;
            case LootDef::ARMOR_FLAGS_COAT_SURCOAT: case LootDef::ARMOR_FLAGS_COAT_SURCOAT_FEM2:
            case LootDef::ARMOR_FLAGS_CAPE_SURCOAT: case LootDef::ARMOR_FLAGS_CAPE_SURCOAT_FEM2: p.clothPieces = 2; break;
            default: break;
            }
        }
    }
    p.body = Textures::Get(bodyTex);

    // An equipped figure appears whole or not at all. Returning here also leaves the skeleton, the
    // cloth and drawCenter as they were.
    if (eq.active && !(eq.IsContentLoaded() && KitLoaded(p.body))) {
        DrawLoadingWisps(loc, p.scale);
        return;
    }
    // A body without equipment does not wait: its parts are walked as usual and the wisps are laid
    // over them at the end.
    bool ownSheetLoading = !eq.active && p.body && !p.body->IsLoaded();

    Frame& frame = cDef.GetFrame(frameIdx);
    Animation* anim = c->anim.GetAnimation();
    if (!actorDraw) {
        // Cleared for each pose and set again by DrawWeaponPart, so it tells whether the pose just
        // drawn shows a swoosh.
        swooshDraw = false;
        if (anim) {
            // Without a next pose the pose is its own next, so leans, tumbles and
            // mirroring apply all the same.
            UpdateLerpedSkeleton(*anim, c->anim.key, c->anim.frame, frame, cDef, nextIdx >= 0 ? nextIdx : frameIdx,
                                 face);
        }
    }
    p.frame = &frame;

    // Hand layout of human skins.
    const std::string& an = c->anim.animName;
    p.shieldSlot = FindSlot(frame, CharDef::SHIELD_IDX, CharDef::SHIELD_MAX);
    if (p.humanSkin) {
        const LootDef* weap = eq.GetMainWeapon();
        const LootDef* offWeap = eq.GetOffhandWeapon();
        const LootDef* shown = charDrawCosmetics.ShownShield();
        int weapSlot = FindSlot(frame, CharDef::WEAP_IDX, CharDef::WEAP_MAX);
        // By default an item goes on the back when the pose has no part to hold it. The weapon
        // goes there too while a consumable is in the hand.
        p.backShield = p.shieldSlot < 0;
        p.backWeap = weapSlot < 0 || heldConsumableImage > -1;
        // The shield is stowed even where the pose has a shield part when both hands or the off
        // hand are taken by something else.
        if (eq.TwoHanded() || (weap && weap->type == LootDef::WEAP_TYPE_STAFF) || offWeap ||
            (shown && shown->type == LootDef::SHIELD_TYPE_1H_HACK) || c->update.offhandTorchCatalogIdx > -1)
            p.backShield = true;
        if (an == "buff")
            p.backWeap = false;
        if (In(an, {"endrescued", "endsurf"}))
            p.backWeap = p.backShield = false;
        if (offWeap && an != "buff") {
            bool inWeaponHand = In(an, {"xcrossbow", "xflintlock", "xwand", "crossbow", "fcrossbow", "wand", "fwand",
                                        "flintlock", "fflintlock"});
            if (!inWeaponHand && p.shieldSlot >= 0) {
                // The off-hand weapon is tied to the hand that would carry the shield: if the
                // shield part's parent has index 24, it is drawn together with part 24. The
                // shooting animations are left out and show it at the shield part.
                int parent = frame.part[p.shieldSlot].parent;
                if (parent >= 0 && parent < Frame::MAX_PARTS) {
                    p.offhandAtAnchor = true;
                    p.offhandAnchorIdx = frame.part[parent].idx;
                }
            }
        }
        // A torch held where the frame has no shield part burns in the hand of part 28, else 22.
        if (offWeap && offWeap->type == LootDef::WEAP_TYPE_TORCH && an != "buff" && !p.offhandAtAnchor &&
            p.shieldSlot < 0) {
            for (int idx : {28, 22}) {
                if (FindSlot(frame, idx, idx + 1) >= 0) {
                    p.offhandAtAnchor = true;
                    p.offhandAnchorIdx = idx;
                    break;
                }
            }
        }
        // The first of parts 12 to 15 carries the stowed items. A pose without one has nowhere to
        // put them, so both are dropped.
        for (int i = 0; i < Frame::MAX_PARTS; ++i)
            if (frame.part[i].idx >= 12 && frame.part[i].idx <= 15) {
                p.backAnchor = i;
                break;
            }
        if (p.backAnchor < 0)
            p.backWeap = p.backShield = false;
    }

    // Has to follow the posing, since it reads the parts' draw poses, and come before the capes,
    // because it fills in capeBehind, capeFront and robeSlot.
    if (p.humanSkin && !actorDraw)
        ClothPass(p);

    // Back items behind everything, at the back anchor's pose.
    if (p.backAnchor >= 0 && (p.backWeap || p.backShield)) {
        const Part& anchor = frame.part[p.backAnchor];
        Placed pl = PlacePart(p, anchor);
        Color col(1, 1, 1, p.alpha);
        Vector2 at = Screen(p, pl.pos);
        // The shield is painted first, so the stowed weapon lies over it.
        if (p.backShield)
            charDrawCosmetics.DrawBackShield(anchor.idx, at, pl.mirror, pl.rot, p.scale, col);
        if (p.backWeap)
            charDrawCosmetics.DrawBackWeap(anchor.idx, at, pl.mirror, pl.rot, p.scale, col, loc.Y, p.gore);
    }
    if (p.capeBehind)
        DrawCapes(p, false, false);

    // Slot order is painting order: a later slot covers an earlier one. The robe and the front of
    // the cape are slipped in at slots of their own.
    for (int i = 0; i < Frame::MAX_PARTS; ++i) {
        const Part& part = frame.part[i];
        if (part.idx < 0)
            continue;
        Placed pl = PlacePart(p, part);
        // This brightness is for weapon and shield parts; DrawBodyPart works out its own.
        float b = 1;
        if (m->fadeLayer && frame.parts >= 5)
            b = std::min(1.0f, 0.5f + part.idx / 20.0f);
        if (orulTint)
            b = 0.5f;
        if (m->type == MonsterDef::TYPE_TRIPWIRE)
            b = 1;
        if (p.humanSkin && part.idx <= 3 && c->anim.mouthFrame > 0)
            pl.rot += c->anim.mouthAngle;

        // The ranges are tested from the highest start down, so each test needs just its lower
        // bound. Moving a lower range up would swallow the parts above it.
        if (part.idx >= CharDef::ACTOR_IDX)
            DrawHeldCharacter(p, part, pl, nextIdx >= 0);
        else if (part.idx >= CharDef::TRIGGER_IDX)
            DrawTriggerPart(p, part, pl, p.alpha);
        else if (part.idx >= CharDef::SHIELD_MAX)
            continue;   // between the shield cells and the trigger points: nothing
        else if (part.idx >= CharDef::SHIELD_IDX)
            DrawShieldPart(p, part, pl, b, p.alpha);
        else if (part.idx >= CharDef::WEAP_IDX)
            DrawWeaponPart(p, part, pl, b, p.alpha);
        else
            DrawBodyPart(p, part, pl);
    }

    if (ownSheetLoading)
        DrawLoadingWisps(loc, p.scale);

    // The mean screen position of the body cells painted in this pass. Gear and trigger points do
    // not count, and with no body cell painted the old centre stays.
    if (p.centerCount > 0)
        drawCenter = p.centerSum * (1.0f / p.centerCount);
    if (!actorDraw && charGib && charGib->active)
        charGib->Draw();

    if (!actorDraw && c->grabbedBy > -1 && !p.heldByPose) {
        // Held, but this pose has no place for the holder: let go.
        if (Character* holder = CharMgr::Get(c->grabbedBy)) {
            // The holder is thrown off only if it still holds this very character, so an outdated
            // grabbedBy cannot disturb one that has since grabbed another.
            if (holder->grabbing == c->ID) {
                holder->anim.SetAnimation("fhit");
                holder->state = Character::STATE_AIR;
                holder->traj = {};
                holder->grabbing = -1;
            }
        }
        // This side is cleared even when the holder is gone, or the check would come up again on
        // each draw.
        c->grabbedBy = -1;
        c->anim.SetAnimation("idle");
    }
    if (dyingBossMode && p.centerCount > 0) {
        // The blast's centre: somewhere in the middle tenth of the drawn body.
        CharEffects::dyingBossCenter = drawCenter + Rand::GetRandomVec2(-10, 10, -10, 10) * p.scale;
    }
    if (p.usedHooks && GameStateManager::globalRopeBunch)
        GameStateManager::globalRopeBunch->canTrig = false;
}

// Paints one body cell with what belongs to it, from bottom to top: the off-hand item, the cell,
// its glows and light, then face, clothing, consumable, the shield on the arm and the cape's
// front.
void CharDraw::DrawBodyPart(Pass& p, const Part& part, const Placed& pl) {
    const MonsterDef* m = c->GetDef();
    float b = 1;
    // Low part indices are darkened to look farther off: part 0 gets 0.5, part 4 gets 0.7, and
    // from part 10 on it is 1. Frames with fewer than five parts are left alone.
    if (m->fadeLayer && p.frame->parts >= 5)
        b = std::min(1.0f, 0.5f + part.idx / 20.0f);
    if (p.orulTint)
        b = 0.5f;
    Color col = m->type == MonsterDef::TYPE_TRIPWIRE ? Color(1, 1, 1, p.alpha) : Color(b, b, b, p.alpha);

    // Painted before the part, so the hand covers the grip.
    if (p.offhandAtAnchor && part.idx == p.offhandAnchorIdx)
        DrawOffhandAtAnchor(p, part, pl, b, p.alpha);

    if (m->creature == MonsterDef::CREATURE_GHOST) {
        // Ghosts show only while a player has the vision buff, at its level.
        float vision = 0;
        for (int i = 0; i < CharMgr::maxChars; ++i) {
            const Character* o = CharMgr::Get(i);
            if (o && o->exists && o->playerIdx >= 0)
                vision = std::max(vision, o->buffs.vision);
        }
        // Leaving here also skips the glows, the light and the centre sum, so an unseen ghost
        // shows none of them.
        if (!(vision > 0))
            return;
        col.A *= std::min(1.0f, vision);
    }
    // A part that has a piece in the active gib is drawn by the gib.
    if (!p.actorDraw && charGib && p.frame && charGib->Covers(int(&part - p.frame->part.data())))
        return;

    XTexture* sheet = p.body;
    // A missing sheet or cell reads as flag 0, which has no special case below.
    int flags = sheet && sheet->HasCell(part.idx) ? sheet->cell[part.idx].flags : 0;
    Placed at = pl;
    Vector2 screen = Screen(p, at.pos);
    switch (flags) {
    case CHAR_FLAGS_SWORDRING: at.rot = c->trigs.trigDelta; break;
    // The waist is painted twice: here subtractively at a factor of 0.9, then by the common path
    // below at 0.5. The effect is restarted in between so that the second painting is a normal
    // one.
    case CHAR_FLAGS_GHOSTWAIST:
        SpriteTools::End();
        SpriteTools::BeginSubtractive();
        CharDrawCosmetics::DrawCell(sheet, part.idx, screen, at.scl * (p.scale * 0.5f * 2 * 0.9f), at.rot,
                                    Color(1, 1, 1, p.alpha), at.mirror);
        charDraweffects.RestartEffect(-1, p.gore, m);
        break;
    case CHAR_FLAGS_PUPIL:
        // The pupil looks at the mind's target.
        if (const Character* t = CharMgr::Get(c->charAI.targetIdx); t && t->exists)
            at.rot = Trig::GetAngle(c->loc + at.pos, t->loc);
        break;
    case CHAR_FLAGS_ROPE_1:
        // Made once, at the first drawing of the cell. hangRope owns the rope and anim.rope merely
        // points to it. The skeleton is already posed by now, so the cells start to hang along it
        // at the next posing.
        if (!c->anim.rope) {
            hangRope = std::make_unique<CharRope>(c->loc + at.pos, CharRope::TYPE_HANGMAN);
            c->anim.rope = hangRope.get();
        }
        break;
    case CHAR_FLAGS_LANTERN: {
        Vector2 goal = c->loc + at.pos + Vector2(0, 40);
        // The lantern trails its goal, closing a sixth of the gap in a frame of 1/60 s. The cap at
        // 1 keeps a long frame from carrying it past the goal.
        float k = std::min(1.0f, 10 * GameClock::frameTime);
        lanternLoc = Finite(lanternLoc + (goal - lanternLoc) * k);
        // The lantern's green light, and the marker that dims a player's own
        // light while a lit lantern walks in the middle of the screen.
        Vector2 lamp = ScrollManager::GetScreenLoc(lanternLoc, ScrollManager::PLAY_DEPTH);
        GlowMgr::Add(GlowMgr::GLOW_LIGHTMAP, lamp, 1, 1, 1, 8 * p.scale);
        GlowMgr::Add(GlowMgr::GLOW_NORMAL, lamp, 0.1f, 0.3f, 0.1f, 6 * p.scale);
        GlowMgr::Add(GlowMgr::GLOW_NORMAL, lamp, 0.2f, 0.5f, 0.2f, 2 * p.scale);
        GlowMgr::Add(GlowMgr::GLOW_NORMAL, lamp, 0.5f, 1, 0.5f, 0.3f * Rand::GetRandomFloat(0.9f, 1.1f) * p.scale);
        const Vector2 view = ScrollManager::screenSize;
        if (c->hp > 0 && lamp.X > 0.2f * view.X && lamp.X < 0.8f * view.X && lamp.Y > 0.2f * view.Y &&
            lamp.Y < 0.8f * view.Y)
            GlowMgr::greenLanternFrame = 0.1f;
        break;
    }
    case CHAR_FLAGS_TREE_BAR:
    case CHAR_FLAGS_TREE_DISC:
        // Each hook cell takes the next free rope in slot order; hooks beyond MAX_ROPES get none.
        if (p.hookIdx < RopeBunch::MAX_ROPES) {
            if (!GameStateManager::globalRopeBunch) {
                static RopeBunch bunch;
                // The bunch is static because the global pointer outlives this call. It is emptied
                // on each new use, as it may still hold ropes from an earlier one.
                bunch = RopeBunch();
                GameStateManager::globalRopeBunch = &bunch;
            }
            RopeBunch& bunch = *GameStateManager::globalRopeBunch;
            int k = p.hookIdx++;
            bunch.UpdateRope(k, c->loc + at.pos, GameClock::frameTime);
            bunch.charRope[k]->Draw();
            p.usedHooks = true;
        }
        break;
    default: break;
    }
    if (p.dyingBossMode && sheet && sheet->GetTexture() && sheet->HasCell(part.idx)) {
        // Each part of a dying boss glows apart, its cell's corners telling the shader where it lies.
        const Texture2D* tex = sheet->GetTexture();
        const Rectangle r = sheet->GetSpriteRect(part.idx);
        const float w = float(tex->Width), h = float(tex->Height);
        // The corners are passed as shares of the texture: a cell at x = 128 and 64 wide on a
        // sheet of 1024 spans 0.125 to 0.1875.
        CharEffects::StartGlowingDeath(part.idx, Vector2{r.X / w, r.Y / h}, Vector2{r.Right() / w, r.Bottom() / h},
                                       c->dyingFrame);
    }

    // Cells are painted at half their sheet size, hence the factor 0.5 here and wherever else a
    // cell is placed.
    if (part.idx >= 0)
        CharDrawCosmetics::DrawCell(sheet, part.idx, screen, at.scl * (p.scale * 0.5f), at.rot, col, at.mirror);

    charDraweffects.DrawGlowEffects(p.alpha, screen, p.scale, at.rot, flags, p.gore, m, at.mirror, p.dyingBossMode);
    charDraweffects.DrawLight(part.idx, screen, p.scale, m);
    charDraweffects.DrawBubbleGlows(screen, p.scale, part.idx, p.gore);
    p.centerSum += screen;
    p.centerCount++;

    if (p.humanSkin) {
        charDrawCosmetics.DrawEyesAndMouth(part.idx, screen, at.mirror, col, at.rot, at.scl * p.scale);
        DrawOverlays(p, part, at, b, p.alpha);
        charDrawCosmetics.DrawConsumable(part.idx, heldConsumableImage, at.mirror, screen, p.scale, at.rot, b, p.alpha);
        // A stowed shield shows on the arm in front of the body after parts 16 and 17.
        if (p.backShield && (part.idx == 16 || part.idx == 17))
            charDrawCosmetics.DrawFrontShield(part.idx, screen, at.mirror, at.rot, p.scale, Color(b, b, b, p.alpha));
        // The part's address is compared with the slot's, so the front cape is painted once,
        // straight after its anchor, and parts in later slots cover it.
        if (p.capeFront && p.capeSlot >= 0 && &part == &p.frame->part[p.capeSlot])
            DrawCapes(p, true, p.capeFrontOnly);
    }
}

// Dresses one body part. In an armour sheet a cell's flags name the body part it covers, so cells
// with flags 12 are painted at part 12's pose. The order is boots, robe, body, gloves, then hair
// and helm, each over the one before.
void CharDraw::DrawOverlays(Pass& p, const Part& part, const Placed& pl, float b, float a) {
    const CharEquipment& eq = c->equipment;
    const LootCatalog* cat = Catalogs::lootCatalog;
    if (!cat)
        return;
    auto armor = [&](const CharEquipment::EquippedLoot& slot) -> const LootDef* {
        return slot.category == LootCatalog::CATEGORY_ARMOR ? Item(LootCatalog::CATEGORY_ARMOR, slot.catalogIdx)
                                                            : nullptr;
    };
    // Draws an overlay sheet's cells that belong to this body part at its pose.
    auto overlaySheet = [&](XTexture* sheet, Color col, Vector2 stretch) {
        if (!sheet)
            return;
        Vector2 screen = Screen(p, pl.pos);
        Vector2 s{pl.scl.X * stretch.X * p.scale * 0.5f, pl.scl.Y * stretch.Y * p.scale * 0.5f};
        for (int i = 0; i < sheet->CellCount(); ++i)
            if (sheet->cell[i].present && sheet->cell[i].flags == part.idx)
                CharDrawCosmetics::DrawCell(sheet, i, screen, s, pl.rot, col, pl.mirror);
    };
    auto layer = [&](const LootDef* d, Color col, Vector2 stretch) {
        if (!d)
            return;
        // Items with such a flag carry a second sheet, used for skinClass 1.
        int tex = LootDef::IsFem2Flag(d->flags) && eq.skinClass == 1 ? d->texIdx2 : d->texIdx;
        overlaySheet(Textures::Get(tex), col, stretch);
    };
    Color col(b, b, b, a);
    const LootDef* boots = armor(eq.boots);
    if (!boots)
        boots = Item(LootCatalog::CATEGORY_ARMOR, cat->smallclothesBootsIdx);
    const LootDef* body = armor(eq.armor);
    // An empty body slot is filled for skinClass 1 alone, while empty boots are filled for
    // everyone.
    if (!body && eq.skinClass == 1)
        body = Item(LootCatalog::CATEGORY_ARMOR, cat->smallclothesArmorIdx);
    const LootDef* helm = specialCosmeticMode >= SPECIAL_COSMETIC_MODE_HIDE_HELM ? nullptr : armor(eq.helm);
    bool maskHelm = helm && helm->flags == LootDef::ARMOR_FLAGS_MASK_HELM;

    layer(boots, col, {1, 1});
    // robeSlot belongs to a single part, so the mesh is painted once in the walk, over the boots
    // and under the body armour.
    if (p.robe && p.robeSlot >= 0 && &part == &p.frame->part[p.robeSlot])
        DrawRobeMesh(p);
    layer(body, col, {1, 1});
    layer(armor(eq.gloves), col, {1, 1});
    if (maskHelm) {
        layer(helm, col, {1, 1});   // a mask helm goes over everything and hides beard and hair
    } else {
        DrawBeardAndHair(eq, helm, col, [&](int tex, Color tint, Vector2 stretch) {
            overlaySheet(Textures::Get(tex), tint, stretch);
        });
        layer(helm, col, {1, 1});
    }
}

// Picks the beard's and the hair's sheets and leaves the painting to the callback, beard first. A
// texture index of 0 or less draws nothing, which is how a style can have no version for a given
// helm.
void CharDraw::DrawBeardAndHair(const CharEquipment& eq, const LootDef* helm, Color col,
                                const std::function<void(int, Color, Vector2)>& draw) const {
    // Colours index the hair colour table; a stored choice outside it draws untinted.
    auto tint = [&](int idx) {
        if (idx < 0 || idx >= HairCatalog::TOTAL_HAIR_COLOR)
            return col;
        Color h = HairCatalog::hairColor[idx].color;
        return Color(h.R * col.R, h.G * col.G, h.B * col.B, col.A);
    };
    if (eq.beard > BeardCatalog::BEARD_NONE && eq.beard < BeardCatalog::TOTAL_BEARDS) {
        const BeardType& bt = BeardCatalog::beardType[eq.beard];
        // The base texture serves when a helm covers the beard or the cosmetic mode asks for that
        // look without one.
        bool covered = (helm && helm->flags == LootDef::ARMOR_FLAGS_BEARD_COVER_HELM) ||
                       specialCosmeticMode >= SPECIAL_COSMETIC_MODE_HELM_BEARD;
        int tex = covered ? bt.baseTextureIdx : bt.textureIdx;
        // An open mouth pulls the beard down with the jaw.
        float stretch = 1;
        if (c->anim.mouthFrame > 0)
            stretch = eq.beard == 4 ? 1.05f : 1.1f;
        if (tex > 0)
            draw(tex, tint(eq.beardColor), {1, stretch});
    }
    if (eq.hair > HairCatalog::HAIR_BALD && eq.hair < HairCatalog::TOTAL_HAIR) {
        const HairType& ht = HairCatalog::hairType[eq.hair];
        int tex = ht.textureIdx;
        // Under a hat the hair has a version of its own; under other helms the base version is
        // used.
        if (helm)
            tex = helm->flags == LootDef::ARMOR_FLAGS_HAT ? ht.hatHairTextureIdx : ht.baseTextureIdx;
        else if (specialCosmeticMode >= SPECIAL_COSMETIC_MODE_HELM_HAIR)
            tex = ht.baseTextureIdx;
        if (tex > 0)
            draw(tex, tint(eq.hairColor), {1, 1});
    }
}

// A weapon part is either a swoosh cell, a consumable held in the weapon's place, or the weapon
// itself, tested in that order.
void CharDraw::DrawWeaponPart(Pass& p, const Part& part, const Placed& pl, float b, float a) {
    const CharEquipment& eq = c->equipment;
    if (!eq.active)
        return;
    const LootDef* w = eq.GetMainWeapon();
    if (!w && heldConsumableImage < 0)
        return;
    Vector2 screen = Screen(p, pl.pos);
    int cell = part.idx - CharDef::WEAP_IDX;
    if (cell >= CharDef::SWOOSH_1 && cell < CharDef::SWOOSH_1 + CharDef::TOTAL_SWOOSHES) {
        XTexture* sheet = Textures::Get(ParticleManager::swooshesTexIdx);
        if (!w || !sheet)
            return;
        float largest = 0;
        for (int l = 0; l < 3; ++l) {
            // Each layer takes five values in a row: red, green, blue, alpha and size. The second
            // layer thus starts five after the first, and a layer without alpha is skipped.
            int base = LootDef::WEAP_SWOOSH_1_RED + 5 * l;
            float la = w->Value(base + 3);
            if (la <= 0)
                continue;
            float size = w->Value(base + 4);
            largest = std::max(largest, size);
            CharDrawCosmetics::DrawCell(sheet, cell - CharDef::SWOOSH_1, screen, pl.scl * (size * 2 * p.scale * 0.5f),
                                        pl.rot, Color(w->Value(base), w->Value(base + 1), w->Value(base + 2), la * a),
                                        pl.mirror);
        }
        swooshDraw = true;
        swooshSize = largest;
        // Kept in world pixels for use after the drawing, whereas the cells above were placed on
        // the screen.
        swooshLoc = c->loc + pl.pos;
        swooshRotation = pl.rot;
        swooshFlip = pl.mirror;
        swooshIdx = cell - CharDef::SWOOSH_1;
        return;
    }
    const std::string& an = c->anim.animName;
    const MonsterDef* m = c->GetDef();
    // In these animations, and for the prop named here, the weapon part goes on showing the weapon
    // although a consumable image is set.
    bool showConsumable = heldConsumableImage > -1 &&
                          !In(an, {"bottle", "bottleread", "bottlereadend", "jesterbrand", "noblesbrand", "ledgebrand",
                                   "takehead"}) &&
                          !(m && m->name == "deadprop");
    Color col(b, b, b, a);
    if (showConsumable) {
        CharDrawCosmetics::DrawCell(Textures::Get(Textures::GetTextureIdx("consumables")), heldConsumableImage, screen,
                                    pl.scl * (p.scale * 0.5f), pl.rot, col, pl.mirror);
        return;
    }
    if (!w)
        return;
    // Weapon types from bow to whip, and wands, show neither gore nor element. For the rest the
    // shader runs only when there is some of either to show.
    bool keepsGore = !(w->type >= LootDef::WEAP_TYPE_BOW && w->type <= LootDef::WEAP_TYPE_WHIP) &&
                     w->type != LootDef::WEAP_TYPE_WAND;
    bool shader = keepsGore && (weaponGore > 0 || weaponElem > 0);
    if (shader)
        CharEffects::StartWeaponGore(weaponGore / 10, weaponElem, weaponElemType, screen, w->type, cell,
                                     Textures::Get(w->texIdx) ? Textures::Get(w->texIdx)->GetTexture() : nullptr);
    CharDrawCosmetics::DrawCell(Textures::Get(w->texIdx), cell, screen, pl.scl * (p.scale * 0.5f), pl.rot, col,
                                pl.mirror);
    // Without this the parts after the weapon would be drawn with the weapon's effect.
    if (shader)
        charDraweffects.RestartEffect(-1, p.gore, m);
    if (c->playerIdx >= 0)
        charDrawCosmetics.CheckWeaponCharm(w->type, cell, w->special, w->flags, p.scale, pl.rot, screen, pl.mirror, a,
                                           pl.scl.X * p.scale, false);
}

// The first match wins: nothing when the off-hand item hangs at its anchor or both hands are in
// use, then the consumable of a buff, the off-hand weapon, and last the shield.
void CharDraw::DrawShieldPart(Pass& p, const Part& part, const Placed& pl, float b, float a) {
    const CharEquipment& eq = c->equipment;
    if (!eq.active || !eq.HasSwordShieldLoadout())
        return;
    bool buff = c->anim.animName == "buff";
    if (p.offhandAtAnchor || (eq.TwoHanded() && !buff))
        return;
    Vector2 screen = Screen(p, pl.pos);
    Color col(b, b, b, a);
    if (buff && heldConsumableImage > -1) {
        CharDrawCosmetics::DrawCell(Textures::Get(Textures::GetTextureIdx("consumables")), heldConsumableImage, screen,
                                    pl.scl * (p.scale * 0.5f), pl.rot, col, pl.mirror);
        return;
    }
    // An off-hand weapon not held at its anchor (the shots) shows at the shield part.
    if (const LootDef* w = eq.GetOffhandWeapon()) {
        CharDrawCosmetics::DrawCell(Textures::Get(w->texIdx), part.idx - CharDef::SHIELD_IDX, screen,
                                    pl.scl * (p.scale * 0.5f), pl.rot, col, pl.mirror);
        return;
    }
    const CharEquipment::EquippedLoot& slot = eq.Slot(CharEquipment::LOADOUT_SHIELD);
    if (slot.category != LootCatalog::CATEGORY_SHIELD)
        return;
    const LootDef* s = Item(LootCatalog::CATEGORY_SHIELD, slot.catalogIdx);
    // This type is never shown in the hand; the long Draw puts it on the back.
    if (!s || s->type == LootDef::SHIELD_TYPE_1H_HACK)
        return;
    CharDrawCosmetics::DrawCell(Textures::Get(s->texIdx), part.idx - CharDef::SHIELD_IDX, screen,
                                pl.scl * (p.scale * 0.5f), pl.rot, col, pl.mirror);
}

void CharDraw::DrawTriggerPart(Pass& p, const Part& part, const Placed& pl, float a) {
    int id = part.idx - CharDef::TRIGGER_IDX;
    Vector2 screen = Screen(p, pl.pos);
    XTexture* s = Sprites();
    if (id >= Triggers::TRIGGER_TORTURE_VIC_1 && id <= Triggers::TRIGGER_TORTURE_VIC_6) {
        // The first of the trigger points stands for child 0. The character shown there is the one
        // whose bossParentIdx is this body and whose bossChildIdx matches.
        int child = id - Triggers::TRIGGER_TORTURE_VIC_1;
        for (int i = 0; i < CharMgr::MAX_CHARS; ++i) {
            Character* v = CharMgr::Get(i);
            if (v && v != c && v->exists && v->bossParentIdx == c->ID && v->bossChildIdx == child)
                v->draw.Draw(screen + Vector2(0, 220 * p.scale), p.scale, p.dyingBossMode);
        }
        charDraweffects.c = charDrawCosmetics.c = c;
    } else if (id == Triggers::TRIGGER_DARK_GLOW) {
        if (!s)
            return;
        SpriteTools::End();
        SpriteTools::BeginAdditive();
        s->Draw(screen, 0, pl.scl * (5 * p.scale), 0, 0.5f, 0, 0.5f, 0.1f * a);
        charDraweffects.RestartEffect(-1, p.gore, c->GetDef());
    } else if (id == Triggers::TRIGGER_NOOSE || id == Triggers::TRIGGER_NOOSE_STRAIGHT) {
        if (!s)
            return;
        // The noose widens along a sine as nooseFrame goes from 1 to 2: at 1.5 it has about 0.71
        // of its width. The straight kind is at full width from the start.
        float sv = id == Triggers::TRIGGER_NOOSE_STRAIGHT ? 1.0f : nooseFrame - 1;
        float k = std::sin(sv * PI / 2);
        // Twenty links climb 28 px apart and fade upwards, from full strength at the point to 1/20
        // at the top.
        for (int i = 0; i < 20; ++i)
            s->Draw(screen - Vector2(0, 28.0f * i * p.scale), 133, Vector2(k, k) * p.scale * 0.5f, 0, 1, 1, 1,
                    (20 - i) / 20.0f * a);
    } else if (id == Triggers::TRIGGER_CANDLE) {
        CharDrawEffects::DrawCandle(screen, p.scale);
    }
}

// Here c is the one being held, and its animation moves both bodies: the part says where the
// holder stands and which of the holder's frames it shows.
void CharDraw::DrawHeldCharacter(Pass& p, const Part& part, const Placed& pl, bool lerps) {
    if (p.actorDraw)
        return;
    Character* holder = c->GetHolder();
    if (!holder) {
        c->grabbedBy = -1;
        return;
    }
    // Set before the checks below, so a holder whose frame is missing goes undrawn but is not made
    // to let go.
    p.heldByPose = true;
    CharDef* hDef = holder->anim.GetDef();
    Animation* anim = c->anim.GetAnimation();
    int hFrame = part.idx - CharDef::ACTOR_IDX;
    if (!hDef || !anim || !hDef->HasFrame(hFrame))
        return;
    // The holder's position, last grounded point and facing are overwritten at each drawing, so
    // during the hold it goes where this pose puts it.
    holder->loc = c->loc + pl.pos;
    const float ground = CharCols::GetGround(holder->loc);
    holder->update.lastGroundedLoc = Vector2(holder->loc.X, ground);
    holder->face = pl.mirror ? Character::FACE_RIGHT : Character::FACE_LEFT;
    int hFace = 1 - holder->face;
    // The holder's pose is this pose's part: its own frame idx - 2000, blending
    // toward idx - 1999 when this keyframe blends, timed by this animation.
    int hNext = lerps ? hFrame + 1 : -1;
    Frame& hf = hDef->GetFrame(hFrame);
    // Poses the holder's frame with this character's keyframe and time. The Draw call below passes
    // actorDraw, which makes it keep this pose.
    holder->draw.UpdateLerpedSkeleton(*anim, c->anim.key, c->anim.frame, hf, *hDef,
                                      hNext >= 0 && hDef->HasFrame(hNext) ? hNext : hFrame, hFace);
    Vector2 screen = Screen(p, pl.pos);
    // A holder within 10 px of its ground casts its shadow there.
    if (std::fabs(ground - holder->loc.Y) <= 10)
        holder->draw.DrawShadow(ScrollManager::GetScreenLoc(Vector2(holder->loc.X, ground), ScrollManager::PLAY_DEPTH), p.scale);
    holder->draw.Draw(*hDef, screen, hFace, p.scale, hFrame, -1, true, -1, false, p.orulTint, false);
    if (c->anim.animName == "rescued")
        GlowMgr::Add(GlowMgr::GLOW_NORMAL, screen, 0.2f, 0.2f, 0.2f, 4 * p.scale, Glow::TYPE_WARM);
    charDraweffects.c = charDrawCosmetics.c = c;
}

// Hangs the off-hand item on a hand part that was not drawn to hold one, so each hand index needs
// its own angle and shift. The sign s mirrors the angles: for face 1 a torch at part 24 turns by
// -PI / 2, for face 0 by PI / 2.
void CharDraw::DrawOffhandAtAnchor(Pass& p, const Part& part, const Placed& pl, float b, float a) {
    const LootDef* w = c->equipment.GetOffhandWeapon();
    if (!w)
        return;
    const float s = p.face == 1 ? 1.0f : -1.0f;
    bool torch = w->type == LootDef::WEAP_TYPE_TORCH, wand = w->type == LootDef::WEAP_TYPE_WAND;
    int cell = (torch || wand) && part.idx == 25 ? HeldArt::WEAP_CELL_LOW : HeldArt::WEAP_CELL_HAND;
    float rot = -0.5f * PI * s;
    Vector2 shift;
    if (torch) {
        rot = part.idx == 24 ? -0.5f * PI * s : part.idx == 25 ? 0.5f * PI * s : part.idx == 28 ? -0.15f * PI * s : rot;
        if (part.idx == 24)
            shift.X = 10;
    } else if (wand) {
        rot = part.idx == 24 ? -0.65f * PI * s : part.idx == 25 ? 0.5f * PI * s : rot;
        if (part.idx == 24)
            shift.X = 10;
    } else {
        switch (part.idx) {
        case 23: rot = 1.8f * s; shift = {10, 8}; break;
        case 24: rot = -1.3f * s; shift = {10, -4}; break;
        case 25: rot = 0.5f * PI * s; shift = {0, 10}; break;
        default: rot = -1.6f * s; break;
        }
    }
    // PlacePart has already turned the hand over; the item needs this half turn on top.
    if (c->UpsideDown())
        rot += PI;
    float r = pl.rot + rot;
    Vector2 screen = Screen(p, pl.pos);
    CharDrawCosmetics::DrawCell(Textures::Get(w->texIdx), cell, screen, pl.scl * (p.scale * 0.5f), r, Color(b, b, b, a),
                                pl.mirror, shift);
    if (!torch || c->anim.animName == "torch")
        return;

    // The burning torch: a glow at the flame, smoke and fire, the trail and
    // the light it gives. The flame point is on the cell, 83 px above the grip.
    Vector2 flame{10 + (part.idx == 24 ? 10.0f : 0.0f), -83};
    // The x was measured on the unmirrored cell, so it changes sides with it.
    if (pl.mirror)
        flame.X = -flame.X;
    // The offset is halved like the cell: at scale 1 the point (10, -83) becomes (5, -41.5) before
    // the turn. The drawing scale is applied for the screen alone, since the world position must
    // not depend on it.
    Vector2 fromPart = Rotate(flame * (0.5f * pl.scl.X), r);
    Vector2 flameScreen = screen + fromPart * p.scale;
    Vector2 flameWorld = c->loc + pl.pos + fromPart;
    if (XTexture* sp = Sprites()) {
        SpriteTools::End();
        SpriteTools::BeginAdditive();
        sp->Draw(flameScreen, 0, Vector2(0.4f, 0.4f) * p.scale, 0, 1, 0.8f, 0.5f, Rand::GetRandomFloat(0.2f, 0.3f));
        charDraweffects.RestartEffect(-1, p.gore, c->GetDef());
    }
    // Smoke rises at 200 to 300 and the fire gets half that velocity. Upside down the vertical
    // part is reversed.
    Vector2 v{Rand::GetRandomFloat(-10, 100), Rand::GetRandomFloat(-300, -200)};
    if (c->UpsideDown())
        v.Y = -v.Y;
    ParticleManager::AddParticle(ParticleManager::BACK_SUB, ParticleCatalog::SMOKE, flameWorld, v,
                                 Rand::GetRandomFloat(0.1f, 0.2f), 0, 0, c->ID);
    ParticleManager::AddParticle(ParticleManager::BACK_ADD, ParticleCatalog::FIRE, flameWorld, v * 0.5f,
                                 Rand::GetRandomFloat(0.1f, 0.2f), 0, 0, c->ID);
    if (!charTorch)
        charTorch = std::make_unique<CharTorch>(c);
    charTorch->Set(flameWorld);
    charTorch->Draw();
    c->buffs.SetBuff(CharBuffs::CHAR_BUFF_TORCH, 0.3f, 1);
}

// ---- the aim reticle ----

bool CharDraw::AimAngle(Vector2 look, Vector2 move, float& angle) {
    // The look stick goes before the move stick. The squared length must exceed 0.5, a tilt of
    // about 0.71, so a stick near rest gives no aim, and angle is then left unset.
    Vector2 d = look.X * look.X + look.Y * look.Y > 0.5f ? look : move;
    if (!(d.X * d.X + d.Y * d.Y > 0.5f))
        return false;
    // Brings atan2's result into 0 to 2 PI, which the four ranges below rely on.
    float a = std::atan2(d.Y, d.X);
    if (a < 0)
        a += 2 * PI;
    // Straight up and straight down are no aim: the nearest allowed slant.
    if (a > 1.1f && a < PI / 2)
        a = 1.1f;
    else if (a >= PI / 2 && a < PI - 1.1f)
        a = PI - 1.1f;
    else if (a > PI + 1.1f && a < 1.5f * PI)
        a = PI + 1.1f;
    else if (a >= 1.5f * PI && a < 2 * PI - 1.1f)
        a = 2 * PI - 1.1f;
    // No aim is steeper than 1.1 radians, about 63 degrees from level. An angle of 1.4 becomes
    // 1.1, 1.6 becomes 2.04, 4.6 becomes 4.24 and 4.8 becomes 5.18.
    angle = a;
    return true;
}

void CharDraw::DrawAimReticle() {
    if (!c || !InterfaceRender::interfaceTex || !SpriteTools::sprite)
        return;
    float a = 0;
    if (!AimAngle(c->keys.lookVec, c->keys.keyMove, a))
        return;
    float depth = ScrollManager::GetSize(ScrollManager::PLAY_DEPTH);
    // The marks start from a point 70 px from the feet towards the head, which lies below them for
    // a body hanging upside down.
    Vector2 from = c->loc + Vector2(0, c->UpsideDown() ? 70.0f : -70.0f);
    Vector2 dir{std::cos(a), std::sin(a)};
    Rectangle src{576, 128, 64, 64};
    // Five marks, 80 to 240 px out; the last is larger and stronger, to show the end of the line.
    for (int i = 0; i < 5; ++i) {
        Vector2 at = ScrollManager::GetScreenLoc(from + dir * (80.0f + 40.0f * i), ScrollManager::PLAY_DEPTH);
        bool last = i == 4;
        SpriteTools::sprite->Draw(InterfaceRender::interfaceTex, Finite(at), &src, Color(1, 1, 1, last ? 0.6f : 0.25f), a,
                                  Vector2(32, 32), (last ? 1.0f : 0.5f) * depth);
    }
}

// ---- the health bar ----

CharDraw::HPBars CharDraw::GetHPBars() const {
    HPBars bars;
    if (!c)
        return bars;
    float maxHP = c->stats.GetMaxHealth();
    // A length out of 100: 20 health of 80 gives 25. Without a maximum, or with a value that is
    // not finite, the bar is empty.
    auto frac = [&](float v) { return maxHP > 0 && std::isfinite(v) ? std::clamp(v / maxHP, 0.0f, 1.0f) * 100 : 0.0f; };
    bars.hp = frac(c->hp);
    bars.trail = frac(c->update.gHP);
    if (DebugMgr::monsterInfoMode)
        bars.stamina = std::clamp(c->stamina, 0.0f, 100.0f);
    float ticks = c->anim.GetTimeTilAttack();
    // Five px for each tick left: 8 ticks give 40, and from 20 ticks on the bar is full. At -1 it
    // is not set.
    if (ticks > -1)
        bars.attack = std::min(5 * ticks, 100.0f);
    // Clamped before the conversion, because turning a float outside int's range into an int is
    // undefined.
    float dmg = std::isfinite(c->update.dmgVal) ? std::clamp(c->update.dmgVal, 1.0f, 1e9f) : 1.0f;
    bars.damage = int(dmg);
    return bars;
}

void CharDraw::DrawHP() {
    if (!c)
        return;
    HPBars bars = GetHPBars();
    Vector2 at = Finite(ScrollManager::GetScreenLoc(c->loc - Vector2(0, c->rects.height + 50), ScrollManager::PLAY_DEPTH));
    float alpha = std::clamp(Finite(c->update.hpAlpha), 0.0f, 1.0f);
    // The bars are 100 px long, so the lengths out of 100 are the pixel lengths.
    InterfaceRender::DrawTinyBar(at + Vector2(-50, 10), Vector2(100, 5), bars.hp, bars.trail, 0.9f, 0.2f, 0.2f, 1,
                                 alpha);
    if (bars.stamina >= 0)
        InterfaceRender::DrawTinyBar(at + Vector2(-50, 15), Vector2(100, 5), bars.stamina, bars.stamina, 0.2f, 0.9f,
                                     0.2f, 1, alpha);
    if (bars.attack >= 0)
        InterfaceRender::DrawTinyBar(at + Vector2(-50, 20), Vector2(100, 5), bars.attack, bars.attack, 0.2f, 0.2f,
                                     0.9f, 1, alpha);
    Text::DrawScore(bars.damage, at + Vector2(46, -3), Color(1, 1, 1, 0.8f * alpha), 0.4f, Text::ALIGN_LEFT);
}

// ---- cloth ----

void CharDraw::ClothPass(Pass& p) {
    const Frame& frame = *p.frame;
    // Cleared at each pass and raised again below when this pose calls for it.
    c->update.foreCape = false;
    if (p.robe) {
        // Hip, knee and foot points, two a tier in pose order; a third is
        // ignored, and a pose missing a tier draws no robe.
        int count[3] = {0, 0, 0};
        for (int i = 0; i < Frame::MAX_PARTS; ++i) {
            int idx = frame.part[i].idx;
            int tier = idx == 39 || idx == 40 || idx == 46   ? CharRobeVertexBufferDraw::HIP_TIER
                       : idx == 41 || idx == 42 || idx == 47 ? CharRobeVertexBufferDraw::KNEE_TIER
                       : idx >= 43 && idx <= 45              ? CharRobeVertexBufferDraw::FOOT_TIER
                                                             : -1;
            if (tier < 0)
                continue;
            // Ends as the last hip or knee slot, where the robe mesh is painted. Foot parts do not
            // move it.
            if (tier != CharRobeVertexBufferDraw::FOOT_TIER)
                p.robeSlot = i;
            // The tiers' first nodes are two apart, so half the tier's value picks its counter,
            // and tier + n is the node to fill.
            int& n = count[tier / 2];
            if (n >= 2)
                continue;
            Vector2 at = Screen(p, PlacePart(p, frame.part[i]).pos);
            CharRobeVertexBufferDraw::SetNode(tier + n, at, 0.5f + i / 20.0f, p.alpha, p.gore, p.tint);
            ++n;
        }
        // Nodes already set are simply not used: with robeSlot at -1 no part sets off the mesh.
        if (count[0] < 2 || count[1] < 2 || count[2] < 2)
            p.robeSlot = -1;
    }
    if (p.clothPieces == 0)
        return;
    for (int i = 0; i < Frame::MAX_PARTS; ++i)
        if (frame.part[i].idx >= 12 && frame.part[i].idx <= 17) {
            p.capeSlot = i;
            break;
        }
    if (p.capeSlot < 0)
        return;
    const Part& anchor = frame.part[p.capeSlot];
    Placed pl = PlacePart(p, anchor);
    Vector2 world = c->loc + pl.pos;
    for (int k = 0; k < p.clothPieces; ++k) {
        // Each piece's ropes must exist before the leg line and the stepping below touch them.
        CharCloth& cl = GetCloth(k);
        cl.c = c;
        cl.Init(world);
    }
    CharCloth& main = *charCloth[0];
    // Just the main piece gets a leg line, and it is set before DrawUpdate moves the ropes.
    SetLegLine(p, main, anchor, world);
    for (int k = 0; k < p.clothPieces; ++k) {
        CharCloth& cl = *charCloth[k];
        // The order matters: Set puts the anchor at this pose, DrawUpdate spends the stored time
        // from there, and PrepareForDraw then works on the result.
        cl.Set(c->loc, world, pl.rot, pl.mirror, anchor.idx, p.armorDef);
        cl.DrawUpdate();
        cl.PrepareForDraw(c->loc, updateCape);
    }
    main.SetNodes(p.alpha, p.gore);
    // Cleared after the loop, so that each piece sees the same request and the next drawing does
    // not repeat it.
    updateCape = false;

    static const std::initializer_list<std::string_view> NO_FORE = {
        "ladder", "ladderup", "ladderdown", "ladderupoff", "ladderupon", "runstart", "runend", "run", "drunstart",
        "drunend", "drun", "hrunstart", "hrunend", "hrun", "ledge", "mledge", "ledgeup", "lledge", "mledgeup"};
    // On anchors 12 to 15 the cloth hangs behind the body, on 16 and 17 in front of it.
    p.capeBehind = anchor.idx < 16;
    p.capeFront = !p.capeBehind;
    // On these two anchors the cloth is painted behind and its fore part once more in front. A
    // coat always gets this; the other kinds need an animation outside the list and a foreCapeTime
    // that has reached 0.
    if (anchor.idx == 14 || anchor.idx == 15) {
        if (main.capeType == CharCloth::CAPE_COAT) {
            p.capeFront = true;
            p.capeFrontOnly = true;
        } else if (!In(c->anim.animName, NO_FORE)) {
            c->update.foreCape = true;
            if (c->update.foreCapeTime >= 0) {
                p.capeFront = true;
                p.capeFrontOnly = true;
            }
        }
    }
}

// Finds the slanted line, in px sideways for each px down, that goes with the legs' pose; a
// legFace of -1 means there is none. Coats measure it to the foremost foot, the other kinds from
// the spine to the anchor.
void CharDraw::SetLegLine(Pass& p, CharCloth& main, const Part& anchor, Vector2 anchorWorld) {
    main.legFace = -1;
    const Frame& frame = *p.frame;
    const MonsterDef* m = c->GetDef();
    const std::string& an = c->anim.animName;
    if (main.capeType == CharCloth::CAPE_COAT) {
        if ((m && (m->GetIdle(an) || m->GetIdleFlying(an))) ||
            In(an, {"deadhanged", "deadhanged2", "deadhanged3", "deadhanged4", "mledgeup", "ledgeup", "mledge",
                    "ledge", "lledge"}))
            return;
        bool right = c->face == Character::FACE_RIGHT;
        bool found = false;
        Vector2 foot;
        for (const Part& q : frame.part) {
            if (q.idx < 43 || q.idx > 45)
                continue;
            Vector2 w = c->loc + PlacePart(p, q).pos;
            // Keeps the foot farthest ahead in the direction the character faces.
            if (!found || (right ? w.X > foot.X : w.X < foot.X))
                foot = w;
            found = true;
        }
        // The foot must be below the anchor, because the slope is divided by that height.
        if (!found || !(foot.Y > anchorWorld.Y))
            return;
        main.legFace = c->face;
        // The line passes 20 px ahead of the foot: facing right, with the anchor at (100, 200) and
        // the foot at (130, 300), the slope is (150 - 100) / 100 = 0.5.
        main.legSlope = (foot.X + (right ? 20.0f : -20.0f) - anchorWorld.X) / (foot.Y - anchorWorld.Y);
        return;
    }
    if ((anchor.idx == 14 || anchor.idx == 15) && c->update.foreCapeTime > 0) {
        int f = c->face;
        // A mirrored part 37 or 38 turns the line to the other side.
        for (const Part& q : frame.part)
            if ((q.idx == 37 || q.idx == 38) && PlacePart(p, q).mirror) {
                f = 1 - f;
                break;
            }
        Vector2 spine = main.spineConnector;
        if (!(anchorWorld.Y > spine.Y))
            return;
        main.legFace = f;
        // With the spine at (100, 150), the anchor at (104, 190) and f = 1 this gives (116 - 100)
        // / 40 = 0.4.
        main.legSlope = (anchorWorld.X + 12 * (f == 1 ? 1.0f : -1.0f) - spine.X) / (anchorWorld.Y - spine.Y);
    }
}

// The pieces share one set of mesh nodes, so a piece's nodes must be loaded right before it is
// drawn. A single piece relies on those ClothPass loaded. With two, the second goes down first and
// the main piece over it, which also leaves the main nodes loaded for the next call.
void CharDraw::DrawCapes(Pass& p, bool fore, bool foreOnly) {
    if (charCloth.empty())
        return;
    if (p.clothPieces > 1 && charCloth.size() > 1) {
        charCloth[1]->SetNodes(p.alpha, p.gore);
        charDrawCosmetics.DrawCape(p.alpha, p.gore, p.tint, fore, foreOnly, true);
        charCloth[0]->SetNodes(p.alpha, p.gore);
    }
    charDrawCosmetics.DrawCape(p.alpha, p.gore, p.tint, fore, foreOnly, false);
}

// Uses the nodes ClothPass set for this pose. The sheet comes from the boots, so without them
// nothing is painted.
void CharDraw::DrawRobeMesh(Pass& p) {
    const LootDef* d = p.bootsDef;
    if (!d)
        return;
    const CharEquipment& eq = c->equipment;
    int tex = LootDef::IsFem2Flag(d->flags) && eq.skinClass == 1 ? d->texIdx2 : d->texIdx;
    XTexture* sheet = Textures::Get(tex);
    if (!sheet)
        return;
    // The first cell with flags 50 is the robe's picture; the search ends there, so the mesh is
    // painted once.
    for (int i = 0; i < sheet->CellCount(); ++i)
        if (sheet->cell[i].present && sheet->cell[i].flags == 50) {
            CharRobeVertexBufferDraw::DrawRobe(c, sheet, i, p.gore, p.tint);
            return;
        }
}
