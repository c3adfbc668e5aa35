/*
 * Finds the seams where open indoor and outdoor cells meet and marks them with motes and warm
 * light. The clock overload of Update grants permission for motes, the player overload spends it
 * on the doorways of the previous search and then searches again, and Draw lights the current
 * list. All three share one static list, of which only the first totalVecs entries count.
 */
#include "world/map/PortalGlowMgr.h"

#include <cmath>

#include "core/Rand.h"
#include "world/game/CamMgr.h"
#include "gfx/Textures.h"
#include "gfx/XTexture.h"
#include "world/map/GlowMgr.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "gfx/ScrollManager.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "world/player/Player.h"

void PortalGlowMgr::Update(float frameTime) {
    const float before = frame;
    frame += frameTime;
    if (frame >= 1)
        frame -= std::floor(frame);
    // Going from 0.19 to 0.21 enters a new tenth and allows motes. The wrap counts as well: 0.95
    // plus 0.1 becomes 0.05, and 9 differs from 0.
    if (int(before * 10) != int(frame * 10))
        canGlow = true;
}

void PortalGlowMgr::Update(Player* player) {
    if (canGlow) {
        for (int i = 0; i < totalVecs; i++) {
            const Vector2 at = glowVec[i] + Vector2{0, Rand::GetRandomFloat(0, 32)};
            const float rot = 0.1f * vecDir[i];
            ParticleManager::AddAdditiveParticle(ParticleCatalog::DOOR_GLOW, at, {0, 0}, 1, rot, 0, -1);
            ParticleManager::AddBackAdditiveParticle(ParticleCatalog::DOOR_GLOW, at, {0, 0}, 1, rot, 0, -1);
        }
        canGlow = false;
    }
    // Emptied before the early return, so that no old doorway stays lit while an arena is framed
    // or the map is absent.
    totalVecs = 0;
    if (player == nullptr || MapMgr::map == nullptr || player->camMgr.prevArena > -1)
        return;
    const Vector2 s = player->camMgr.scroll;
    FindDoorways(*MapMgr::map, Map::CellX(s.X), Map::CellY(s.Y));
}

// Compares each cell with its right neighbour. Both must be free of collision and differ in being
// indoors, so a doorway several cells high yields one entry per row.
void PortalGlowMgr::FindDoorways(const Map& map, int cx, int cy) {
    totalVecs = 0;
    for (int x = cx - RANGE_X; x <= cx + RANGE_X; x++) {
        for (int y = cy - RANGE_Y; y <= cy + RANGE_Y; y++) {
            // The margin keeps the right neighbour, x + 1, inside the map as well.
            if (x <= 0 || y <= 0 || x >= map.xUnits - 2 || y >= map.yUnits - 1)
                continue;
            if (map.GetCol(x, y) != Map::COL_NONE || map.GetCol(x + 1, y) != Map::COL_NONE)
                continue;
            const bool leftIn = CamMgr::GetIndoorf(map.GetLayer(x, y)) > 0.5f;
            const bool rightIn = CamMgr::GetIndoorf(map.GetLayer(x + 1, y)) > 0.5f;
            if (leftIn == rightIn)
                continue;
            // Columns are walked from left to right, so when the list is full the doorways farther
            // right are the ones left out.
            if (totalVecs >= TOTAL_VECS)
                return;
            // The point is the seam between both cells, at the top of the row. The direction
            // points to the indoor side: -1 when the left cell is the indoor one.
            glowVec[totalVecs] = {Map::FCELL * x + Map::FCELL, float(Map::CELL_H * y)};
            vecDir[totalVecs] = leftIn ? -1 : 1;
            totalVecs++;
        }
    }
}

void PortalGlowMgr::Draw(Player* player) {
    XTexture* sheet = Textures::Get(ParticleManager::spritesTexIdx);
    if (player == nullptr || sheet == nullptr)
        return;
    const bool indoors = player->camMgr.indoors > 0.9f;
    const float size = ScrollManager::GetSize(1);
    for (int i = 0; i < totalVecs; i++) {
        // The light spills through the doorway onto the camera's side of it.
        const float dir = float(indoors ? vecDir[i] : -vecDir[i]);
        // With the indoor side on the left (vecDir -1) and the camera indoors, the two glows lie
        // 32 and 64 to the left of the seam; with the camera outdoors they lie as far to the
        // right.
        const Vector2 near = ScrollManager::GetScreenLoc(glowVec[i] + Vector2{32 * dir, 0}, 1);
        const Vector2 far = ScrollManager::GetScreenLoc(glowVec[i] + Vector2{64 * dir, 0}, 1);
        sheet->Draw(near, 0, Vector2{0.75f, 0.75f} * size, 0, 1, 0.8f, 0.6f, GLOW_ALPHA);
        sheet->Draw(far, 0, Vector2{0.75f, 0.75f} * size, 0, 1, 0.8f, 0.6f, GLOW_ALPHA);
        GlowMgr::Add(GlowMgr::GLOW_LIGHTMAP, near, 0.1f, 0.1f, 0.05f, 3);
    }
}

// Setting the count to 0 is enough to drop the doorways; the old array entries are no longer read.
void PortalGlowMgr::Reset() {
    totalVecs = 0;
    frame = 0;
    canGlow = false;
}
