/*
 * Simulates and draws a flame trail as a chain of nodes behind a moving point. Set feeds in the
 * flame's position and, once the segment timer has run out, copies the chain one place back and
 * seeds a new head. Update runs that timer down, ages and drifts the nodes, and Draw stretches a
 * sprite across the links still alive. The timer has two roles: at or below zero it lets Set shift
 * the chain, and below -1 it tells Update that Set has stopped coming.
 */
#include "world/character/CharTorch.h"

#include <cmath>

#include "audio/Sound.h"
#include "world/game/WorldSound.h"
#include "world/character/Character.h"
#include "content/Rings.h"
#include "core/Rand.h"
#include "world/player/Player.h"
#include "gfx/Textures.h"
#include "gfx/ScrollManager.h"
#include "content/Rings.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "world/player/Player.h"

void CharTorch::Set(Vector2 loc) {
    // A NaN or infinite position would be copied down the chain and stay in it, so the origin
    // takes its place.
    if (!std::isfinite(loc.X) || !std::isfinite(loc.Y))
        loc = {};
    active = true;
    if (!inited) {
        inited = true;
        for (TorchNode& n : node) {
            n.loc = loc;
            n.traj = Rand::GetRandomVec2(-1000, 1000, -1000, 1000);
            n.idx = Rand::GetRandomInt(5, 9);
            n.frame = 0;
            n.active = true;
        }
    }
    node[0].loc = loc;
    if (addParticle && c && c->playerIdx >= 0) {
        // A torch carried with the block runes sheds their glows from the middle of its trail.
        if (const Player* p = c->GetPlayer()) {
            // The order matters: the index is also the flag the glow is added with, 0 for red and
            // 1 for blue.
            const bool runes[2] = {p->runes[Rings::RUNE_RED_BLOCK], p->runes[Rings::RUNE_BLUE_ETHER]};
            for (int i = 4; i <= 7; ++i)
                for (int blue = 0; blue < 2; ++blue)
                    if (runes[blue] && Rand::CoinToss(0.1f))
                        ParticleManager::AddAdditiveParticle(ParticleCatalog::BLOCK_GLOW, node[i].loc,
                                                             node[i].traj * 0.1f, Rand::GetRandomFloat(0.01f, 0.2f),
                                                             0, blue, c->ID);
        }
    }
    WorldSound::PlaySpre(Sound::SPRE_TORCH, loc, WorldSound::RANGE_CLOSE);   // the torch's burning loop
    if (frame <= 0) {
        frame = MAX_FRAME;
        // Runs from the tail forward so a node is copied before it is overwritten; running upward
        // would fill the chain with the head.
        for (int i = MAX_NODES - 1; i > 0; --i)
            node[i] = node[i - 1];
        TorchNode& h = node[0];
        h.loc = loc;
        h.idx = Rand::GetRandomInt(5, 9);
        h.traj = {Rand::GetRandomFloat(-200, 300), Rand::GetRandomFloat(-300, -100)};
        if (Rand::CoinToss(0.1f))
            h.traj += Rand::GetRandomVec2(-1000, 1000, -1000, 1000);
        // Shifts come about 0.05 s apart and Draw drops nodes at 0.1 s of life, so 0.35 to 0.4 s
        // shows roughly 5 or 6 links.
        h.frame = Rand::GetRandomFloat(0.35f, 0.4f);
        h.active = true;
        if (c && c->UpsideDown())
            h.traj.Y = -h.traj.Y;
    }
}

void CharTorch::Update(float frameTime) {
    frame -= frameTime;
    if (active) {
        float before = uberFrame;
        uberFrame += frameTime;
        if (uberFrame >= 1)
            uberFrame -= 1;
        // Compares whole sixtieths: going from 0.016 to 0.032 moves from step 0 to step 1, so
        // glows may be shed.
        addParticle = std::floor(before * 60) != std::floor(uberFrame * 60);
    }
    for (TorchNode& n : node) {
        if (n.frame <= 0)
            continue;
        n.loc += n.traj * frameTime;
        n.frame -= frameTime;
    }
    for (int i = 1; i < MAX_NODES - 1; ++i) {
        Vector2 sum = node[i - 1].loc + node[i + 1].loc;
        if (sum.X * sum.X + sum.Y * sum.Y > 500000) {
            Vector2 mid = sum * 0.5f;
            // The factor reaches 1 at 0.05 s, so a long frame lands on the midpoint instead of
            // overshooting it.
            float k = std::fmin(1.0f, 20 * frameTime);
            node[i].loc += (mid - node[i].loc) * k;
        }
    }
    // No flame for over a second: the trail goes out, and the next Set starts
    // it again from the flame rather than from where it was left.
    if (frame < -1) {
        active = false;
        inited = false;
    }
}

void CharTorch::Draw() {
    if (!inited)
        return;
    XTexture* sheet = Textures::Get(ParticleManager::spritesTexIdx);
    if (!sheet)
        return;
    float r = 1, g = 1, b = 1;
    // A player's torch runes tint the trail.
    if (const Player* p = c ? c->GetPlayer() : nullptr) {
        const bool red = p->runes[Rings::RUNE_RED_BLOCK], blue = p->runes[Rings::RUNE_BLUE_ETHER];
        if (red && blue) g = 0.25f;
        else if (red) g = b = 0.5f;
        else if (blue) r = 0.5f, g = 0.6f;
    }
    float depth = ScrollManager::GetSize(ScrollManager::PLAY_DEPTH);
    for (int i = 1; i < MAX_NODES; ++i) {
        const TorchNode& n = node[i];
        const TorchNode& prev = node[i - 1];
        if (n.frame <= 0.1f)
            continue;
        Vector2 a = ScrollManager::GetScreenLoc(n.loc, ScrollManager::PLAY_DEPTH), z = ScrollManager::GetScreenLoc(prev.loc, ScrollManager::PLAY_DEPTH);
        Vector2 d = z - a;
        float len = std::sqrt(d.X * d.X + d.Y * d.Y);
        float rot = std::atan2(d.Y, d.X);
        // As life falls from 0.4 to 0.1 s the thickness factor drops from 0.2 to 0.125 and the
        // last argument from 0.8 to 0.2, which tapers and fades the tail.
        sheet->Draw((a + z) * 0.5f, n.idx, Vector2(len * 0.0115f, 0.25f * (n.frame + 0.4f)) * depth, rot, r, g, b,
                    2 * n.frame);
    }
    const TorchNode& h = node[0];
    sheet->Draw(ScrollManager::GetScreenLoc(h.loc, ScrollManager::PLAY_DEPTH), h.idx, Vector2(0.2f, 0.2f) * depth, h.frame, r, g, b, 1);
}
