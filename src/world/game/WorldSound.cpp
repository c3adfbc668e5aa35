/*
 * Decides whether a sound at a world point is heard and how far left or right it sits, then passes
 * it to Sound. The frame update runs loops, music and mix; the play calls test range first and pan
 * last. Listener and view both change when an active co-op player is present.
 */
#include "world/game/WorldSound.h"

#include "audio/Sound.h"
#include "core/DrawTrace.h"
#include "gfx/ScrollManager.h"
#include "world/game/CamMgr.h"
#include "world/game/GameStateManager.h"
#include "world/game/MusicDirector.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"

namespace {

// How far outside a view a close sound is still heard, in px.
constexpr float GROW = 200;

Player* CoopPlayer() {
    if (GameStateManager::coopPlayerIdx < 0) return nullptr;
    Player* p = PlayerMgr::Get(GameStateManager::coopPlayerIdx);
    // A co-op player that is set but not active counts as none, so the listener falls back to the
    // scroll point.
    return p && p->active ? p : nullptr;
}

bool Inside(Vector2 loc, Vector2 tL, Vector2 bR) {
    return loc.X >= tL.X - GROW && loc.X <= bR.X + GROW && loc.Y >= tL.Y - GROW && loc.Y <= bR.Y + GROW;
}

}  // namespace

void WorldSound::Update() {
    Sound::UpdateLoops(ListenerX());
    MusicDirector::Update();
    Player* main = PlayerMgr::Get(GameStateManager::mainPlayerIdx);
    // Without a main player the mix is told so and gets an indoor value of 0.
    Sound::UpdateMix(main != nullptr, main ? main->camMgr.indoors : 0);
}

float WorldSound::ListenerX() {
    Player* main = PlayerMgr::Get(GameStateManager::mainPlayerIdx);
    Player* coop = CoopPlayer();
    if (main && coop) return (main->camMgr.scroll.X + coop->camMgr.scroll.X) / 2;
    return ScrollManager::scroll.X;
}

float WorldSound::GetPan(Vector2 loc) { return Sound::PanAt(loc.X - ListenerX()); }

bool WorldSound::InRangeOfListener(Vector2 loc) {
    Vector2 d = loc - ScrollManager::scroll;
    // Compares squares to spare a root: 2000 px across and 1000 down gives exactly 5000000, which
    // is already out of range.
    return d.X * d.X + d.Y * d.Y < MAX_DIST;
}

bool WorldSound::InView(Vector2 loc) {
    Player* coop = CoopPlayer();
    if (coop == nullptr) return Inside(loc, ScrollManager::tL, ScrollManager::bR);
    Player* main = PlayerMgr::Get(GameStateManager::mainPlayerIdx);
    return (main && Inside(loc, main->camMgr.tL, main->camMgr.bR)) || Inside(loc, coop->camMgr.tL, coop->camMgr.bR);
}

void WorldSound::Play3DSound(const std::string& name, Vector2 loc, int range) {
    // Tests follow which positional cues the world asks for, heard or not.
    if (DrawTrace::Active()) DrawTrace::Step(("Sound.Play3DSound " + name).c_str());
    if (range == RANGE_CLOSE) {
        // Only sounds in the listener's own area: a cave's drips are not heard outside.
        Player* main = PlayerMgr::Get(GameStateManager::mainPlayerIdx);
        // The area is sampled 16 px above the point, so a sound placed on a floor line is judged
        // by the space over it.
        if (main && CamMgr::GetAreaAt(loc + Vector2{0, -16}) != main->camMgr.curLayer) return;
        if (!InView(loc)) return;
    }
    Sound::PlayAt(name, loc, GetPan(loc));
}

void WorldSound::Play3DVox(const std::string& name, Vector2 loc, int range) {
    // In co-op the distance test is skipped, and close voices play wherever they are.
    if (range == RANGE_CLOSE && CoopPlayer() == nullptr && !InRangeOfListener(loc)) return;
    Sound::PlayVoxAt(name, loc, GetPan(loc));
}

void WorldSound::PlaySpre(int idx, Vector2 loc, int range) {
    if (idx < 0 || idx >= Sound::TOTAL_SPRES) return;
    if (range == RANGE_CLOSE && !InRangeOfListener(loc)) return;
    Spre& s = Sound::spres[idx];
    if (s.wait > 0) return;
    Play3DSound(s.cue, loc, range);
    // The wait restarts even if Play3DSound dropped the cue for its area or view.
    s.wait = s.maxWait;
}
