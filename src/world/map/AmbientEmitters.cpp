/*
 * Turns flagged map scenery into particles and sounds as the world clock runs. Update drops the
 * frames that cross no tick, picks the play layer of each view and hands it to EmitView, which
 * walks the three by three chunks around the scroll position. Segments that pass its screen test
 * go to Emit, which picks an effect function by the flag of the segment's texture cell. Nothing is
 * remembered between ticks. The view is read from ScrollManager's shared values, so scroll, zoom
 * and canned values must belong to the view before EmitView runs.
 */
#include "world/map/AmbientEmitters.h"

#include <cmath>

#include "audio/Sound.h"
#include "world/game/WorldSound.h"
#include "core/Rand.h"
#include "gfx/Textures.h"
#include "gfx/XTexture.h"
#include "world/map/Map.h"
#include "world/map/MapFlags.h"
#include "gfx/ScrollManager.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"

namespace {

using PC = ParticleCatalog;
using PM = ParticleManager;

float R(float a, float b) { return Rand::GetRandomFloat(a, b); }
Vector2 RV(float x0, float x1, float y0, float y1) { return Rand::GetRandomVec2(x0, x1, y0, y1); }

// Half the time into the fore additive pool, else the back one.
void AddEitherAdditive(int type, Vector2 loc, Vector2 traj, float size, float rotation) {
    if (Rand::CoinToss(0.5f))
        PM::AddAdditiveParticle(type, loc, traj, size, rotation, 0, -1);
    else
        PM::AddBackAdditiveParticle(type, loc, traj, size, rotation, 0, -1);
}

void Torch(Vector2 loc) {
    WorldSound::PlaySpre(Sound::SPRE_TORCH, loc, WorldSound::RANGE_CLOSE);
    // Velocities are drawn in their own statements because C++ leaves the order of argument
    // evaluation open: inside the call, velocity and size could swap places in the random
    // sequence. Negative y is upward.
    const Vector2 hazeVel = RV(-10, 100, -300, -200);
    PM::AddBackRefractParticle(PC::REFRACT_SMOKE, loc, hazeVel, R(0.1f, 0.3f), 0, 0, -1);
    // Rolled once per tick, so at 30 ticks per second a torch gives about 6 smoke puffs and, at
    // 0.1, about 3 sparks, while haze and fire come on every tick.
    if (Rand::CoinToss(0.2f)) {
        const Vector2 smokeVel = RV(-10, 100, -300, -200);
        PM::AddBackSubtractiveParticle(PC::SMOKE, loc, smokeVel, R(0.1f, 0.3f), 0, 0, -1);
    }
    // Halving slows the flame below its smoke: x runs from -5 to 50 and y from -100 to -50.
    const Vector2 fireVel = RV(-10, 100, -200, -100) * 0.5f;
    PM::AddBackAdditiveParticle(PC::FIRE, loc, fireVel, R(0.1f, 0.2f), 0, 1, -1);
    if (Rand::CoinToss(0.1f)) {
        const Vector2 sparkVel = RV(-10, 100, -300, -100);
        PM::AddBackAdditiveParticle(PC::TORCH_SPARK, loc, sparkVel, R(0.1f, 0.2f), 0, 0, -1);
    }
}

// Unlike the other fires, this one uses the fore pools, smokes on every tick and adds no
// refracting haze.
void CampFire(Vector2 loc) {
    WorldSound::PlaySpre(Sound::SPRE_TORCH, loc, WorldSound::RANGE_CLOSE);
    const Vector2 smokeVel = RV(-10, 100, -300, -200);
    PM::AddSubtractiveParticle(PC::SMOKE, loc, smokeVel, R(0.25f, 0.5f), 0, 0, -1);
    const Vector2 fireVel = RV(-10, 100, -200, -100) * 0.5f;
    PM::AddAdditiveParticle(PC::FIRE, loc, fireVel, R(0.25f, 0.5f), 0, 4, -1);
    if (Rand::CoinToss(0.1f)) {
        const Vector2 sparkVel = RV(-10, 100, -300, -100);
        PM::AddAdditiveParticle(PC::TORCH_SPARK, loc, sparkVel, R(0.1f, 0.2f), 0, 0, -1);
    }
}

// The brazier; the brand fire is the same with smaller smoke lower down.
void Brazier(Vector2 loc, bool brand) {
    WorldSound::PlaySpre(Sound::SPRE_TORCH, loc, WorldSound::RANGE_CLOSE);
    // Heights above the segment's location, subtracted from y below. Sparks take no offset and
    // start at the location itself.
    const float smokeUp = brand ? 5 : 15, refractUp = brand ? 10 : 20, fireUp = brand ? 0 : 10;
    if (Rand::CoinToss(brand ? 0.1f : 0.2f)) {
        const Vector2 smokeVel = RV(-10, 100, -300, -200);
        PM::AddBackSubtractiveParticle(PC::SMOKE, loc - Vector2{0, smokeUp}, smokeVel,
                                       brand ? R(0.05f, 0.15f) : R(0.1f, 0.3f), 0, 0, -1);
    }
    const Vector2 hazeVel = RV(-10, 100, -300, -200);
    PM::AddBackRefractParticle(PC::REFRACT_SMOKE, loc - Vector2{0, refractUp}, hazeVel, R(0.1f, 0.3f), 0, 0, -1);
    // The size is fixed, so the velocity is the call's one random draw and needs no statement of
    // its own.
    PM::AddBackAdditiveParticle(PC::FIRE, loc - Vector2{0, fireUp}, RV(-10, 100, -200, -100) * 0.5f, 0.25f, 0, 3,
                                -1);
    if (Rand::CoinToss(0.1f)) {
        const Vector2 sparkVel = RV(-10, 100, -300, -100);
        PM::AddBackAdditiveParticle(PC::TORCH_SPARK, loc, sparkVel, R(0.1f, 0.2f), 0, 0, -1);
    }
}

void Fireplace(Vector2 loc) {
    WorldSound::PlaySpre(Sound::SPRE_TORCH, loc, WorldSound::RANGE_CLOSE);
    for (int i = 0; i < 2; i++) {
        const Vector2 smokeVel = RV(-10, 100, -300, -200);
        PM::AddBackSubtractiveParticle(PC::SMOKE, loc, smokeVel, R(0.1f, 0.3f), 0, 0, -1);
    }
    const Vector2 fireVel = RV(-10, 100, -200, -100) * 0.5f;
    PM::AddBackAdditiveParticle(PC::FIRE, loc, fireVel, R(0.25f, 0.5f), 0, 2, -1);
    const Vector2 hazeVel = RV(-10, 100, -300, -200);
    PM::AddBackRefractParticle(PC::REFRACT_SMOKE, loc, hazeVel, R(0.1f, 0.3f), 0, 0, -1);
}

// d is 1 or -1 and sets the side the drop starts on: for a segment at y 1000, 1 starts it at 400,
// above, and -1 at 1600, below. The particles receive the same sign through int(d).
void Trickle(const Seg& s, float d, int chunkPos) {
    Sound::PlaySpre(Sound::SPRE_CAVE_DRIPS);
    const Vector2 at = s.loc + Vector2{0, -600 * d};
    const float size = R(0.1f, 0.2f) * s.scaling.X;
    // The rotation value is the drop's brightness and the owner value its
    // colour: a full-strength green copy bends the scene, a quarter-bright
    // white one lights it.
    PM::AddBackRefractParticle(PC::REFRACT_CAVE_TRICKLE, at, {0, 0}, size, 1, int(d), 0);
    PM::AddBackAdditiveParticle(PC::REFRACT_CAVE_TRICKLE, at, {0, 0}, size, 0.25f, int(d), 1);
    // The parity of the place in the chunk list picks the sound, so neighbours in the list differ
    // and a segment keeps its sound while its place is unchanged.
    WorldSound::PlaySpre(chunkPos % 2 == 0 ? Sound::SPRE_STREAM : Sound::SPRE_TRICKLE, s.loc, WorldSound::RANGE_CLOSE);
}

}  // namespace

bool AmbientEmitters::IsTick(float pDelta, float delta) {
    // Compares whole tick numbers: from 1.02 to 1.04 seconds 30.6 and 31.2 truncate to 30 and 31,
    // a tick, while 1.04 to 1.06 stays at 31. A long frame that crosses several ticks still counts
    // as one.
    return int(TICKS_PER_SECOND * pDelta) != int(TICKS_PER_SECOND * delta);
}

void AmbientEmitters::Update(Map& map) {
    if (!IsTick(Map::pDelta, Map::delta))
        return;
    Player* main = PlayerMgr::GetMainPlayer();
    Player* coop = GameStateManager::coopPlayerIdx >= 0 ? PlayerMgr::Get(GameStateManager::coopPlayerIdx) : nullptr;
    auto layerOf = [](const Player* p) {
        return p != nullptr && p->camMgr.indoors > 0.5f ? int(Layer::I_MID) : int(Layer::O_MID);
    };
    // With a single view the scroll manager is used as it stands. A missing main player falls back
    // to the outdoor layer through layerOf.
    if (coop == nullptr || coop == main || main == nullptr) {
        EmitView(map, layerOf(main));
        return;
    }
    // Two views: each camera's scroll and zoom stand in the scroll manager
    // while its view emits; the ones in force come back afterwards.
    const Vector2 scroll = ScrollManager::scroll;
    const float zoom = ScrollManager::zoom;
    for (Player* p : {main, coop}) {
        ScrollManager::scroll = p->camMgr.scroll;
        ScrollManager::zoom = p->camMgr.zoom;
        // Must follow both assignments, since EmitView reads cannedDepth for the trickle band.
        ScrollManager::UpdateCannedValues();
        EmitView(map, layerOf(p));
    }
    ScrollManager::scroll = scroll;
    ScrollManager::zoom = zoom;
    ScrollManager::UpdateCannedValues();
}

void AmbientEmitters::EmitView(Map& map, int layerIdx) {
    if (layerIdx < 0 || layerIdx >= Layer::TOTAL_LAYERS)
        return;
    // The chunks hold indices into the layers' segment lists, so a stale grid is rebuilt before
    // any are read.
    if (map.mapGrid.needsUpdate)
        map.mapGrid.Create(map);
    const Vector2 view = ScrollManager::screenSize;
    const float band = TRICKLE_BAND * ScrollManager::cannedDepth[ScrollManager::DEPTH_ONE];
    // The chunk that holds the scroll position; a scroll of 2.7 chunk widths gives 2, and columns
    // 1 to 3 are visited.
    const int ccx = int(ScrollManager::scroll.X / MapGrid::CHUNK_W), ccy = int(ScrollManager::scroll.Y / MapGrid::CHUNK_H);
    const Layer& lay = map.layer[layerIdx];
    for (int cx = ccx - 1; cx <= ccx + 1; cx++) {
        for (int cy = ccy - 1; cy <= ccy + 1; cy++) {
            const GridChunk* chunk = map.mapGrid.Get(cx, cy);
            if (chunk == nullptr)
                continue;
            const std::vector<int>& segs = chunk->layer[layerIdx];
            for (int pos = 0; pos < int(segs.size()); pos++) {
                const int segIdx = segs[pos];
                if (segIdx < 0 || segIdx >= int(lay.seg.size()))
                    continue;
                const Seg& s = lay.seg[segIdx];
                const XTexture* t = Textures::Get(s.textureIdx);
                // HasCell has to pass before the cell is indexed for its flag below.
                if (t == nullptr || t->type != XTexture::TYPE_MAP || !t->HasCell(s.idx))
                    continue;
                const int flag = t->cell[s.idx].flags;
                const bool trickle = flag == MapFlags::MAP_FLAGS_TRICKLE || flag == MapFlags::MAP_FLAGS_BIG_TRICKLE ||
                                     flag == MapFlags::MAP_FLAGS_V_TRICKLE;
                const Vector2 p = ScrollManager::GetScreenLoc(s.loc, 1);
                const float widen = trickle ? band : 0;
                // Tests the segment's location, not its extent. Only the vertical limits widen:
                // with a band of 300, a trickle at y -250 emits and a torch there does not.
                if (p.X > 0 && p.X < view.X && p.Y > -widen && p.Y < view.Y + widen)
                    Emit(s, flag, pos);
            }
        }
    }
}

void AmbientEmitters::Emit(const Seg& s, int flag, int chunkPos) {
    switch (flag) {
    case MapFlags::MAP_FLAGS_TRICKLE: Trickle(s, 1, chunkPos); break;
    case MapFlags::MAP_FLAGS_V_TRICKLE: Trickle(s, -1, chunkPos); break;
    case MapFlags::MAP_FLAGS_WOOSH: {
        // The rotation gives the direction, 0 blowing towards positive x, and a wider segment
        // blows faster.
        const Vector2 v = Vector2{std::cos(s.rotation), std::sin(s.rotation)} * (R(250, 500) * s.scaling.X);
        const Vector2 jitter = RV(-30, 30, -30, 30);
        // Starting half of v behind the location centres the path on the segment: with v of (400,
        // 0) it begins 200 to the left, before jitter.
        AddEitherAdditive(PC::AIR_WOOSH, s.loc - v / 2 + jitter, v, R(0.01f, 1), s.rotation);
        break;
    }
    case MapFlags::MAP_FLAGS_WOOSH_CW:
    case MapFlags::MAP_FLAGS_WOOSH_CCW: {
        // The sign of the x velocity is what tells the two turning directions apart.
        const float vx = flag == MapFlags::MAP_FLAGS_WOOSH_CW ? R(5, 20) : R(-20, -5);
        const Vector2 wooshAt = s.loc + RV(-30, 30, -30, 30);
        AddEitherAdditive(PC::ROTAT_AIR_WOOSH, wooshAt, {vx, 0}, R(0.01f, 1), 0);
        break;
    }
    case MapFlags::MAP_FLAGS_TORCH: Torch(s.loc); break;
    case MapFlags::MAP_FLAGS_CAMP_FIRE: CampFire(s.loc); break;
    case MapFlags::MAP_FLAGS_BRAZIER: Brazier(s.loc, false); break;
    case MapFlags::MAP_FLAGS_BRAND_FIRE: Brazier(s.loc, true); break;
    case MapFlags::MAP_FLAGS_FIREPLACE: Fireplace(s.loc); break;
    case MapFlags::MAP_FLAGS_OBELISK_LIMIT:
        if (GameStateManager::upsideDown) {
            // The segment's own up direction: rotation 0 gives (0, -1), a quarter turn gives (1,
            // 0).
            const Vector2 up{std::sin(s.rotation), -std::cos(s.rotation)};
            const Vector2 traj = up * R(50, 150);
            PM::AddBackAdditiveParticle(PC::OBELISK_GLOW, s.loc, traj, R(0.5f, 1), s.rotation, 0, -1);
        }
        break;
    default: break;
    }
}
