/*
 * Owns the single world map and drives it: loading, the per-frame update, sequences switched by
 * name, and the draw passes over ranges of layers. Init or LoadWorld creates the map, and the
 * other calls that use it do nothing while it is null. The draw passes share the sprite batch with
 * their caller and open one only when none is running. DrawBack also reads the area, transition
 * and lightning fields, which must be set before it runs.
 */
#include "map/MapMgr.h"

#include <string>

#include "map/Map.h"
#include "player/Player.h"
#include "shell/Game1.h"
#include "map/ScrollManager.h"
#include "platform/Content.h"
#include "shell/DebugMgr.h"
#include "core/GameConsole.h"
#include "gfx/SpriteTools.h"

void MapMgr::Init(ContentManager*) {
    if (!map)
        map = new Map();
}

bool MapMgr::LoadContent(ContentManager* content) {
    if (!content)
        return false;
    bool ok = true;
    for (int i = 0; i < 3; i++) {
        mapBack[i] = content->LoadTexture("gfx/mapback" + std::to_string(i));
        // The load comes before the test, so all three pictures are attempted even after one has
        // failed.
        ok = ok && mapBack[i];
    }
    return ok;
}

bool MapMgr::LoadWorld() {
    if (!map)
        map = new Map();
    return map->Read(WORLD_NAME);
}

void MapMgr::GameInit(Map& m) { entityMgr.Init(m); }

void MapMgr::Reset() {
    // Only the map is deleted here; the glow manager and the pictures are just let go. A null map
    // is fine for delete, so Reset can run twice.
    delete map;
    map = nullptr;
    entityMgr = MapEntityMgr{};
    glowMgr = nullptr;
    for (auto*& t : mapBack)
        t = nullptr;
    lightningFrame = 0;
    // -1 marks both areas as unknown, which makes DrawBack skip the picture for a player until
    // real areas are set.
    backCurArea = backPrevArea = -1;
    backTransition = 1;
    scarecrowShake = 0;
}

// The world update of the playing state. So far the world clock runs; the
// ambient emitters, the managers and the sequences join it with their owners.
void MapMgr::Update() {
    if (DebugMgr::disableMapUpdates || !map)
        return;
    Map::UpdateDelta();
    map->sequenceMgr.Update(*map, Game1::frameTime);
}

void MapMgr::FireSequence(const std::vector<std::string>& names) {
    if (!map)
        return;
    for (const std::string& n : names) {
        // Names need not be unique: every sequence that matches is started, while one in another
        // state than STATE_OFF is left alone.
        for (Sequence& s : map->sequenceMgr.sequences)
            if (s.name == n && s.playState == Sequence::STATE_OFF)
                s.Activate();
        // AWAITS(platforms): switches on each platform of that name
    }
}

void MapMgr::SetSequenceToOn(const std::vector<std::string>& names) {
    if (!map)
        return;
    for (const std::string& n : names) {
        for (Sequence& s : map->sequenceMgr.sequences)
            if (s.name == n && s.playState == Sequence::STATE_OFF)
                s.SetToOn(*map);
        // AWAITS(platforms): switches on each platform of that name
    }
}

void MapMgr::ApplyPlayerProgress(const Player& player) {
    if (!map)
        return;
    // The player's flags serve directly as sequence names; a flag that names no sequence simply
    // matches nothing.
    SetSequenceToOn(player.flags);
    map->triggerMgr.SetFromPlayer(*map, player);
}

void MapMgr::SetSequenceToOff(const std::vector<std::string>& names) {
    if (!map)
        return;
    for (const std::string& n : names)
        for (Sequence& s : map->sequenceMgr.sequences)
            if (s.name == n && s.playState == Sequence::STATE_ON)
                s.SetToOff(*map);
}

void MapMgr::DrawRange(int start, int end, Effect* effect, float alpha, Player* player) {
    if (!map || !SpriteTools::sprite)
        return;
    // A batch the caller began is left open for it. One begun here is ended here, and the second
    // IsBegun test avoids ending a batch that the map's drawing has already closed.
    bool own = !SpriteTools::sprite->IsBegun();
    if (own)
        SpriteTools::BeginPMAlpha();
    map->Draw(start, end, glowMgr, effect, alpha, player);
    if (own && SpriteTools::sprite->IsBegun())
        SpriteTools::End();
}

float MapMgr::LightningFlash(float w) {
    // As w runs down to 0 the flash rises, holds and fades: 0.3 gives 0, 0.275 gives 0.5, 0.25
    // down to 0.1 gives 1, then 0.05 gives 0.5 and 0 gives 0. The pieces meet at 0.25 and 0.1, so
    // there is no jump.
    if (w >= 0.25f && w < 0.3f)
        return 20 * (0.3f - w);
    if (w >= 0.1f && w < 0.25f)
        return 1;
    if (w < 0.1f)
        return 10 * w;
    return 0;
}

void MapMgr::DrawBack(Effect* effect, float alpha, Player* player) {
    if (!map || !SpriteTools::sprite)
        return;
    map->background = 0;
    bool own = !SpriteTools::sprite->IsBegun();
    if (own)
        SpriteTools::BeginPMAlpha();
    Rectangle view{0, 0, int(ScrollManager::screenSize.X), int(ScrollManager::screenSize.Y)};
    auto drawBack = [&](int pic, float grey, float a) {
        // The batch uses premultiplied alpha, so the grey is scaled by a as well: grey 0.9 at
        // alpha 0.5 becomes 0.45.
        if (mapBack[pic] && a > 0)
            SpriteTools::sprite->Draw(mapBack[pic], view, Color{grey * a, grey * a, grey * a, a});
    };
    if (!player) {
        drawBack(0, 0.9f, alpha);
    } else if (backCurArea >= 0 && backPrevArea >= 0) {
        // The areas' own background colours come with the colour grading; until
        // then every area uses the title's grey.
        float grey = 0.9f;
        if (backCurArea == Map::LAYER_SHIP_OUT || backCurArea == Map::LAYER_STORMY)
            grey += LightningFlash(lightningFrame);
        int cur = backCurArea == Map::LAYER_RESCUED ? 1 : backCurArea == Map::LAYER_STARRY ? 2 : 0;
        map->background = cur;
        drawBack(cur, grey, alpha);
        int prev = backPrevArea == Map::LAYER_STARRY ? 2 : 0;
        // The new picture is already down at full alpha, and the old one fades out on top of it.
        // With backTransition at 0.25 the old one is drawn at 75% of alpha. When both areas share
        // a picture the second draw is skipped.
        if (prev != cur && backTransition < 1)
            drawBack(prev, 0.9f, alpha * (1 - backTransition));
    }
    map->Draw(0, 4, glowMgr, effect, alpha, player);
    if (own && SpriteTools::sprite->IsBegun())
        SpriteTools::End();
}

void MapMgr::DrawFore(Effect* effect, float alpha, Player* player) { DrawRange(6, 11, effect, alpha, player); }
void MapMgr::DrawIndoorBack(Effect* effect, float alpha, Player* player) { DrawRange(11, 14, effect, alpha, player); }
void MapMgr::DrawIndoorFore(Effect* effect, float alpha, Player* player) { DrawRange(16, 19, effect, alpha, player); }

void MapMgr::DrawBloodBack(int layer, float alpha, Effect* effect, Player* player) {
    // The same four layers take the additive passes below; other numbers draw nothing.
    if (layer == 4 || layer == 5 || layer == 14 || layer == 15)
        DrawRange(layer, layer + 1, effect, alpha, player);
}

void MapMgr::DrawBackAdditives(float indoors) {
    if (!map)
        return;
    // Values between 0 and 1 draw both sides: 0.4 draws layers 4 and 14, while 0 draws only 4 and
    // 1 only 14.
    if (indoors < 1)
        map->DrawAdditives(4);
    if (indoors > 0)
        map->DrawAdditives(14);
}

void MapMgr::DrawForeAdditives(float indoors) {
    if (!map)
        return;
    if (indoors < 1)
        map->DrawAdditives(5);
    if (indoors > 0)
        map->DrawAdditives(15);
}

// The portal glows come with the glow manager.
void MapMgr::DrawPortals(Player*) {}
