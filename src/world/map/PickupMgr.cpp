/*
 * Keeps a fixed pool of pickups, hands them to one or both players and lets them fall and glow.
 * Drop fills the first free slot, GetPickup finds the one within a player's reach, and Take
 * delivers it. Slots are addressed by ID throughout, so each ID must equal its array index. A slot
 * is free as soon as its exists flag is false, which Pickup::AddToInv sees to after a delivery.
 */
#include "world/map/PickupMgr.h"

#include <cmath>

#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "core/Rand.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"

PickupMgr::PickupMgr() {
    for (int i = 0; i < MAX_PICKUPS; i++)
        pickup[size_t(i)].ID = i;
}

void PickupMgr::Clear() {
    // Building each pickup anew with its index keeps the ID valid; a default one would have ID 0.
    for (int i = 0; i < MAX_PICKUPS; i++)
        pickup[size_t(i)] = Pickup(i);
    frame = 0;
}

int PickupMgr::Drop(const std::vector<std::string>& keys, Vector2 at, const std::string& flag) {
    for (Pickup& p : pickup)
        if (!p.exists) {
            p.Set(keys, at, flag);
            return p.ID;
        }
    return -1;
}

// A free slot serves only as a workbench and is released at the end. With no free slot nothing is
// given.
void PickupMgr::DropAndPickup(const std::vector<std::string>& keys, const std::string& flag) {
    for (Pickup& p : pickup) {
        if (p.exists)
            continue;
        const int players[2] = {GameStateManager::mainPlayerIdx, GameStateManager::coopPlayerIdx};
        for (int k = 0; k < 2; k++) {
            Player* pl = PlayerMgr::Get(players[k]);
            if (!pl || (k == 1 && players[1] == players[0]))
                continue;
            // Set runs again for each player because the delivery before it cleared exists.
            // Forcing isSharedDrop to false afterwards makes AddToInv give the co-op player a
            // small substitute, except for materials of type 7.
            p.Set(keys, {}, flag);
            p.isSharedDrop = false;
            p.AddToInv(*pl);
        }
        p.exists = false;
        return;
    }
}

void PickupMgr::Take(int slot, Player& p) {
    if (slot < 0 || slot >= MAX_PICKUPS || !pickup[size_t(slot)].exists)
        return;
    // The copy is taken before the delivery, while exists is still true, and stays whole for the
    // partner even if the slot is used again.
    Pickup copy = pickup[size_t(slot)];
    pickup[size_t(slot)].AddToInv(p);
    // A pickup kept for the other player stays where it lies: nothing was
    // taken, so the partner gets nothing either.
    if (pickup[size_t(slot)].exists || copy.droppedByCharacter || GameStateManager::coopPlayerIdx < 0)
        return;
    const int other = p.ID == GameStateManager::coopPlayerIdx ? GameStateManager::mainPlayerIdx : GameStateManager::coopPlayerIdx;
    if (Player* o = PlayerMgr::Get(other); o && o != &p && o->active)
        copy.AddToInv(*o);
}

void PickupMgr::DropAndGive(const std::vector<std::string>& keys, Vector2 at, const std::string& flag, Player& p) {
    const int slot = Drop(keys, at, flag);
    if (slot >= 0)
        Take(slot, p);
}

// Only a character on the ground can reach a pickup, less than 120 away sideways and 64 in height.
// With several in reach the lowest slot wins, not the nearest.
int PickupMgr::GetPickup(const Player& pl) const {
    const Character* c = CharMgr::GetPlayerCharacter(&pl);
    if (!c || !c->exists || c->state != Character::STATE_GROUND)
        return -1;
    for (const Pickup& p : pickup)
        if (p.exists && std::fabs(p.loc.Y - c->loc.Y) < 64 && std::fabs(p.loc.X - c->loc.X) < 120)
            return p.ID;
    return -1;
}

void PickupMgr::Update(float frameTime) {
    // At most one step is made per call and the rest is kept: from 0, a frame of 0.025 makes one
    // step and leaves about 0.008.
    frame += frameTime;
    if (frame <= 1.0f / 60.0f)
        return;
    frame -= 1.0f / 60.0f;
    for (Pickup& p : pickup) {
        if (!p.exists)
            continue;
        ParticleManager::AddBackAdditiveParticle(ParticleCatalog::PICKUP_GLOW, p.loc, {}, 1, 0, 0, -1);
        ParticleManager::AddAdditiveParticle(ParticleCatalog::PICKUP_GLOW, p.loc, {}, 1, 0, 0, -1);
        const Vector2 traj = Rand::GetRandomVec2(0, 50, -200, 0);
        ParticleManager::AddBackAdditiveParticle(ParticleCatalog::PICKUP_SMOKE, p.loc, traj,
                                                 Rand::GetRandomFloat(0.1f, 0.5f), 0, 0, -1);
        // The pickup sinks 3 units per step until the point 44 below its next position would
        // collide.
        const Vector2 next = p.loc + Vector2{0, 3};
        if (!CharCols::TestCol(next + Vector2{0, 44}, true, 0))
            p.loc = next;
    }
}
