#include "world/map/RotWood.h"

#include <algorithm>

#include "world/game/WorldSound.h"
#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "core/Rand.h"
#include "gfx/Textures.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "gfx/ScrollManager.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"

void RotWood::Init(int cellX, int cellY, int layer) {
    x = cellX;
    y = cellY;
    layerIdx = layer;
    loc = {Map::FCELL * x, float(Map::CELL_H * y)};
    progFrame = standingFrame = 0;
    phase = PHASE_INTACT;
}

bool RotWood::Stand() {
    if (standingFrame > 0)
        return false;
    standingFrame = STAND_TIME;
    return true;
}

void RotWood::Hurry() {
    if (phase == PHASE_INTACT) {
        phase = PHASE_SHAKY;
        progFrame = 0.9f;
        standingFrame = 0.2f;
    } else if (phase == PHASE_SHAKY) {
        progFrame = std::max(progFrame, 0.9f);
        standingFrame = std::min(standingFrame, 0.2f);
    }
}

void RotWood::Collapse() {
    if (Map* m = MapMgr::map) {
        for (int dx : {-1, 1}) {
            const int code = m->GetCol(x + dx, y);
            if (CharCols::IsRotWood(code))
                if (RotWood* n = MapMgr::entityMgr.GetRotWood(code - Map::COL_ROT_WOOD_START_IDX))
                    n->Hurry();
        }
    }
    phase = PHASE_DESTROYED;
    progFrame = 0;
    standingFrame = 0;
    const Vector2 mid = loc + Vector2{32, 8};
    WorldSound::Play3DSound("wood", mid, WorldSound::RANGE_CLOSE);
    for (int k = 0; k < 5; k++) {
        const Vector2 at = PlankLoc(k);
        const Vector2 v = Rand::GetRandomVec2(-150, 150, -300, -50);
        ParticleManager::AddBackNormalParticle(ParticleCatalog::ROT_WOOD_BIT, at, v, 0.55f, Rand::GetRandomFloat(-0.3f, 0.3f),
                                               PLANK_CELL + k, -1);
        ParticleManager::AddBackNormalParticle(ParticleCatalog::SMASH_SMOKE, at, v * 0.1f, 0.3f, 0, 0, -1);
    }
    const int code = Map::COL_ROT_WOOD_START_IDX + ID;
    for (int i = 0; i < CharMgr::MAX_CHARS; i++) {
        Character& c = CharMgr::character[i];
        if (!c.exists || c.state != Character::STATE_GROUND)
            continue;
        if (CharCols::GetCol(c.loc + Vector2{0, 4}) != code)
            continue;
        c.state = Character::STATE_AIR;
        c.traj.Y = 0;
        c.anim.SetAnimation("fly");
    }
}

void RotWood::Update(float frameTime) {
    switch (phase) {
    case PHASE_INTACT:
        if (standingFrame > 0) {
            phase = PHASE_SHAKY;
            progFrame = 0;
        }
        break;
    case PHASE_SHAKY:
        // Left alone, it settles; a rider who stays renews the time before this
        // frame's look, so it goes on shaking.
        if (standingFrame <= 0) {
            standingFrame = 0;
            phase = PHASE_INTACT;
            break;
        }
        standingFrame -= frameTime;
        progFrame += frameTime;
        if (progFrame > COLLAPSE_TIME)
            Collapse();
        break;
    case PHASE_DESTROYED:
        progFrame += frameTime;
        if (progFrame > REGROW_TIME) {
            phase = PHASE_INTACT;
            progFrame = standingFrame = 0;
        }
        break;
    default: break;
    }
}

void RotWood::Draw(float alpha) {
    if (alpha <= 0 || !MapMgr::map)
        return;
    XTexture* t = Textures::Get(MapMgr::map->particleSheetIdx);
    if (!t || !t->IsLoaded())
        return;
    const float size = ScrollManager::GetSize(ScrollManager::PLAY_DEPTH);
    const Vector2 p = ScrollManager::GetScreenLoc(loc, ScrollManager::PLAY_DEPTH);
    const Vector2 view = ScrollManager::screenSize;
    if (!(p.X > -100 && p.Y > -100 && p.X < view.X && p.Y < view.Y))
        return;
    float a = alpha, grow = 1;
    if (phase == PHASE_DESTROYED) {
        if (progFrame < REGROW_TIME - 0.5f)
            return;
        grow = (progFrame - (REGROW_TIME - 0.5f)) / 0.5f;
        a *= grow;
    }
    for (int k = 0; k < 5; k++) {
        const float rot = phase == PHASE_SHAKY ? Rand::GetRandomFloat(-0.1f, 0.1f) : 0;
        const Vector2 at = ScrollManager::GetScreenLoc(PlankLoc(k), ScrollManager::PLAY_DEPTH);
        t->Draw(at, PLANK_CELL + k, Vector2{0.55f, 1} * (size * grow), rot, a, a, a, a);
    }
}
