// The player's part of the two endings: the fall into the abyss and the
// nameless ending's flight, both timed by the ending music's clock.
#include <algorithm>

#include "world/game/WorldSound.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "core/Rand.h"
#include "world/online/Achievements.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "world/player/EndGameMgr.h"
#include "world/player/Player.h"
#include "shell/Credits.h"
#include "world/game/GameStateManager.h"
#include "core/GameClock.h"

using GSM = GameStateManager;
using PM = ParticleManager;
using PC = ParticleCatalog;

namespace {
constexpr float END_TIMER = 60;
constexpr float WATER_DEPTH = 52100;
constexpr float FALL_START = 47500;

// True only in the frame that passes the mark: going from 1.30 to 1.35 fires for 1.35, and the
// next frame, starting at 1.35, no longer does.
bool Crossed(float before, float now, float at) { return before < at && now >= at; }
}  // namespace

// A test with a side effect: a character below FALL_START while the music clock is not running
// starts the good ending. InitEndGame sets that clock to 1, so later calls skip the start while it
// stays above zero.
bool Player::IsEndGameCharacter(const Character& c) {
    if (c.loc.Y > FALL_START && GSM::endGameMusicFrame <= 0) InitEndGame(true);
    return c.loc.Y > END_GAME_START;
}

void Player::InitEndGame(bool good) {
    GSM::endGameMusicFrame = 1;
    EndGameMgr::SetText(*this, good);
}

void Player::InitNamelessEndGame() {
    EndGameMgr::InitEscapeVec();
    namelessEndFrame = 1;
    camMgr.namelessEndNode = 0;
    camMgr.namelessCamFrame = 0;
}

// The cap shrinks linearly with depth: 2000 at END_GAME_START, 1000 after 900 units, and the floor
// of 100 from 1710 units on, so the fall slows but never stops.
float Player::EndFallSpeedCap(float y) {
    return std::max(100.f, 2000 * (1 - (y - END_GAME_START) / 1800));
}

void Player::UpdateEndGameCharacter(Character& c) {
    const float ft = GameClock::frameTime;
    playerInv.active = false;
    // Y grows downwards, so the minimum limits falling speed only; a negative, upward speed passes
    // unchanged.
    c.traj.Y = std::min(c.traj.Y, EndFallSpeedCap(c.loc.Y));
    c.traj.X = 0;
    c.loc.Y = std::min(c.loc.Y, float(END_GAME_END_1750));
    if (c.loc.Y > WATER_DEPTH) {
        const float before = endGameFrame;
        // Counts the time in the water. The branch for the fall above it holds this clock at 0, so
        // the marks below are measured from the moment of entry.
        endGameFrame += ft;
        if (Crossed(before, endGameFrame, 1.35f)) {
            WorldSound::Play3DSound("splish", c.loc, WorldSound::RANGE_CLOSE);
            for (int i = 0; i < 20; i++) {
                auto burst = [&]() {
                    // Thrown down into the water, not up out of it.
                    return Vector2{Rand::GetRandomFloat(-100, 100), Rand::GetRandomFloat(200, 800)};
                };
                const Vector2 foreTraj = burst();
                PM::AddAdditiveParticle(PC::END_WATER_SPLASH_BIT, c.loc, foreTraj, Rand::GetRandomFloat(0.5f, 0.6f), 0,
                                        0, -1);
                const Vector2 backTraj = burst();
                PM::AddBackAdditiveParticle(PC::END_WATER_SPLASH_BIT, c.loc, backTraj, Rand::GetRandomFloat(0.5f, 0.6f),
                                            0, 0, -1);
            }
        }
        if (Crossed(before, endGameFrame, 1.25f)) c.anim.SetAnimation("endsurf");
        // One pair of splashes for each frame that enters a new tenth of a second: 1.48 to 1.51
        // turns 14 into 15 and spawns, 1.51 to 1.53 does not.
        if (endGameFrame > 1.35f && int(before * 10) != int(endGameFrame * 10)) {
            PM::AddNormalParticle(PC::END_WATER_SPLASH, c.loc, Vector2{}, Rand::GetRandomFloat(1, 2), 0, 0, -1);
            PM::AddBackNormalParticle(PC::END_WATER_SPLASH, c.loc, Vector2{}, Rand::GetRandomFloat(1, 1.5f), 0, 0, -1);
        }
    } else if (c.loc.Y > END_GAME_START_2000) {
        c.face = Character::FACE_RIGHT;
        // The name check makes the torch drop and the animation start happen once instead of
        // restarting every frame of the fall.
        if (c.anim.animName != "endrescued") {
            c.update.CheckDropTorch(this);
            c.anim.SetAnimation("endrescued");
        }
        endGameFrame = 0;
    }
    if (GSM::endGameMusicFrame >= END_TIMER && GSM::gameState == GSM::GAME_STATE_PLAYING) {
        Achievements::AwardAchievement(Achievements::ACHIEVEMENT_SALVATION, this);
        Credits::Init();
    }
}

void Player::UpdateNamelessEndGameCharacter(Character& c) {
    namelessEndFrame += GameClock::frameTime;
    playerInv.active = false;
    if (GSM::endGameMusicFrame < END_TIMER || GSM::gameState != GSM::GAME_STATE_PLAYING) return;
    Achievements::AwardAchievement(Achievements::ACHIEVEMENT_DOMINION, this);
    Credits::Init();
    namelessEndFrame = 0;
    // Both ends of the grab are released. The holder has to be looked up before grabbedBy is
    // cleared below, since that index is the only link to it here.
    if (Character* holder = CharMgr::Get(c.grabbedBy); holder != nullptr && holder->exists) {
        holder->grabbing = -1;
        holder->anim.SetAnimation("hidle");
    }
    c.grabbedBy = -1;
    c.anim.SetAnimation("idle");
}
