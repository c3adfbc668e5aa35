/*
 * Gives one prop its life in the world, from placing through drawing to breaking. Init derives the
 * hit box from the catalog definition, SmashMgr tests hits against that box, and Destroy turns the
 * definition's spawn list into sounds and particles before freeing the slot. A prop tied to a
 * replay by seqIdx also fades in Draw, and that fade decides whether SmashMgr lets it be hit.
 */
#include "world/map/Smashable.h"

#include <algorithm>

#include "world/game/WorldSound.h"
#include "world/character/CharMgr.h"
#include "content/SmashCatalog.h"
#include "core/Rand.h"
#include "world/game/QuakeManager.h"
#include "gfx/Textures.h"
#include "gfx/ScrollManager.h"
#include "world/map/SmashMgr.h"
#include "world/online/CharSequenceMgr.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"

Rectangle Smashable::BoxOf(const SmashDef& def, Vector2 at) {
    // Sizes are half extents and the point is the foot, so the box rises from it. A size of 40 by
    // 30 at (500, 800) gives width 80 and height max(60, 90) = 90, hence X 460, Y 710 and a bottom
    // edge at 800.
    const int w = int(2 * def.size.X), h = std::max(int(2 * def.size.Y), MIN_HEIGHT);
    return Rectangle{int(at.X - def.size.X), int(at.Y) - h, w, h};
}

void Smashable::Init(Vector2 at, int def) {
    exists = true;
    loc = at;
    defIdx = def;
    seqIdx = -1;
    drawAlpha = 1;
    const SmashDef* d = SmashMgr::smashCatalog ? SmashMgr::smashCatalog->Get(def) : nullptr;
    // Without a definition the prop still gets a box, 64 wide and MIN_HEIGHT high, centred over
    // its foot point.
    rect = d ? BoxOf(*d, at) : Rectangle{int(at.X) - 32, int(at.Y) - MIN_HEIGHT, 64, MIN_HEIGHT};
}

void Smashable::Destroy(Vector2 push) {
    QuakeManager::SetQuake(0.5f, loc);
    const SmashDef* d = SmashMgr::smashCatalog ? SmashMgr::smashCatalog->Get(defIdx) : nullptr;
    int kind = SMASH_SND_NONE;
    if (d) {
        // This pass runs before the debris pass because the bits need the finished kind. When
        // several sound entries are listed they are all played, but the last one sets the kind.
        // The second bound keeps a large totalSpawns inside the array.
        for (int i = 0; i < d->totalSpawns && i < SmashDef::TOTAL_SPAWNS; i++) {
            switch (d->spawn[size_t(i)].type) {
            case SmashDef::TYPE_WOOD_SND: kind = SMASH_SND_WOOD; WorldSound::Play3DSound("wood", loc, WorldSound::RANGE_CLOSE); break;
            case SmashDef::TYPE_POTTERY_SND: kind = SMASH_SND_POTTERY; WorldSound::Play3DSound("pottery", loc, WorldSound::RANGE_CLOSE); break;
            case SmashDef::TYPE_STONE_SND: kind = SMASH_SND_ROCK; WorldSound::Play3DSound("rock", loc, WorldSound::RANGE_CLOSE); break;
            case SmashDef::TYPE_METAL_SND: kind = SMASH_SND_METAL; WorldSound::Play3DSound("junk", loc, WorldSound::RANGE_CLOSE); break;
            default: break;
            }
        }
    }
    if (Rand::CoinToss(0.5f)) {
        const int n = Rand::GetRandomInt(0, 4);
        const int m = Rand::GetRandomInt(1, 10);
        // No pieces, no share to compute.
        for (int k = 0; k < n; k++) {
            const Vector2 coinAt = loc + Rand::GetRandomVec2(-20, 20, -50, -40);
            // The share rounds down and adds one: m 7 over n 3 gives 7 / 3 + 1 = 3 for each piece.
            ParticleManager::AddAdditiveParticle(ParticleCatalog::GOLD, coinAt, {},
                                                 Rand::GetRandomFloat(0, 0.5f), 0, m / n + 1, -1);
        }
    }
    if (seqIdx >= 0) CharSequenceMgr::ReleaseMarker(seqIdx, ID);
    if (d) {
        for (int i = 0; i < d->totalSpawns && i < SmashDef::TOTAL_SPAWNS; i++) {
            const SmashSpawn& sp = d->spawn[size_t(i)];
            for (int k = 0; k < sp.count; k++) {
                const Vector2 at = loc + sp.loc + Rand::GetRandomVec2(-sp.locRange.X, sp.locRange.X, -sp.locRange.Y, sp.locRange.Y);
                Vector2 v = sp.traj + Rand::GetRandomVec2(-sp.trajRange.X, sp.trajRange.X, -sp.trajRange.Y, sp.trajRange.Y);
                switch (sp.type) {
                case SmashDef::TYPE_SMASHBIT: {
                    // A fresh random share of the push for each bit spreads them out. Smoke takes
                    // at most a tenth of the push and dust at most half.
                    v += push * Rand::GetRandomFloat(0, 1);
                    float rot = sp.rotation;
                    // Now and then a bit is thrown harder, with new spin and up to three times the
                    // sideways speed. Y grows downward, so subtracting 100 to 500 sends it up.
                    if (Rand::GetRandomInt(0, 5) == 0) {
                        rot = Rand::GetRandomFloat(-50, 50);
                        v.X *= Rand::GetRandomFloat(1, 3);
                        v.Y -= Rand::GetRandomFloat(100, 500);
                    }
                    int idx = ParticleManager::AddBackNormalParticle(ParticleCatalog::SMASH_BIT, at, v, 1, rot, sp.idx, -1);
                    // The particle is looked up again by its index, and the sound kind is stored
                    // only if one is found.
                    if (Particle* p = ParticleManager::GetParticle(ParticleManager::BACK_NORMAL, idx))
                        p->aux = kind;
                    break;
                }
                case SmashDef::TYPE_SMOKE:
                    ParticleManager::AddBackNormalParticle(ParticleCatalog::SMASH_SMOKE, at, v + push * Rand::GetRandomFloat(0, 0.1f),
                                                           sp.rotation, 0, 0, -1);
                    break;
                case SmashDef::TYPE_DUST:
                    ParticleManager::AddBackNormalParticle(ParticleCatalog::SMASH_DUST, at, v + push * Rand::GetRandomFloat(0, 0.5f),
                                                           sp.rotation, 0, 0, -1);
                    break;
                default: break;
                }
            }
        }
    }
    // Frees the slot: AddSmashable may reuse it, and DoHit and Draw pass it by from now on.
    exists = false;
}

void Smashable::Draw() {
    const Vector2 tl = ScrollManager::tL, br = ScrollManager::bR;
    // The margins keep a prop drawn while its foot is just off screen. Returning here also skips
    // the fade below, so a marker out of view keeps its drawAlpha.
    if (!(loc.X > tl.X - 100 && loc.X < br.X + 100 && loc.Y > tl.Y - 200 && loc.Y < br.Y + 200))
        return;
    const SmashDef* d = SmashMgr::smashCatalog ? SmashMgr::smashCatalog->Get(defIdx) : nullptr;
    XTexture* t = Textures::Get(SmashMgr::smashIdx);
    if (d && t && t->IsLoaded()) {
        const float size = ScrollManager::GetSize(ScrollManager::PLAY_DEPTH);
        t->Draw(ScrollManager::GetScreenLoc(loc, ScrollManager::PLAY_DEPTH), d->image, Vector2{size, size}, 0, drawAlpha,
                drawAlpha, drawAlpha, drawAlpha);
    }
    // The fade counts draws, not time: down while areEnemies is set, up otherwise. DoHit refuses a
    // drawAlpha below 1, so a marker can be broken only once it is fully back.
    if (seqIdx >= 0) {
        // Sixty draws take it all the way: the sum of sixtieths is snapped to the end.
        drawAlpha = std::clamp(drawAlpha + (CharMgr::areEnemies ? -1.f : 1.f) / 60.f, 0.f, 1.f);
        if (drawAlpha > 0.9999f) drawAlpha = 1;
        if (drawAlpha < 0.0001f) drawAlpha = 0;
    }
}
