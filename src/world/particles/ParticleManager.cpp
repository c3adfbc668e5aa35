/*
 * Routes spawns to one of eight pools and runs and draws those pools. The named add functions fix
 * the pool and go through AddParticle, which checks pool and type; the two auras in the back
 * additive pool take a path of their own. Init has to run before the swing shapes or sheet indices
 * are used.
 */
#include "world/particles/ParticleManager.h"

#include <cmath>

#include "world/character/CharMgr.h"
#include "gfx/Textures.h"
#include "world/particles/ParticleCatalog.h"
#include "core/DebugMgr.h"

void ParticleManager::Init() {
    for (ParticleList& l : particleList) l.Clear();
    // The index is the swoosh kind minus 32, so GetSwoosh(32) answers this list. The four lists
    // hold 9, 8, 5 and 5 points, so readers must go by the size of the list.
    swooshData[0] = {{-164, -1, 2.857799f},  {-158, -49, 1.695151f}, {-134, -96, 2.042919f},
                     {-105, -128, 2.307054f}, {-63, -154, 2.587285f}, {-7, -164, 2.964884f},
                     {51, -156, 3.278659f},   {97, -125, 3.734595f},  {131, -79, 4.075881f}};
    swooshData[1] = {{-109, -59, 4.71f},    {-61, -73, 2.857799f}, {-6, -80, 3.015001f}, {52, -78, 3.176062f},
                     {95, -66, 3.413739f},  {135, -48, 3.564447f}, {165, -12, 4.017651f}, {163, 21, 4.772921f}};
    swooshData[2] = {{1, -4, 3.14f}, {31, 4, 3.14f}, {60, 0, 3.14f}, {102, -2, 3.14f}, {131, 5, 3.14f}};
    swooshData[3] = {{-167, -87, 1.57f}, {-169, -120, 1.57f}, {-168, -140, 1.57f}, {-145, -65, 1.57f},
                     {-117, -52, 1.57f}};
    // This name is a reference to the interface's own index, so the line sets that one too, and
    // ClearAll zeroes it.
    spritesTexIdx = Textures::GetTextureIdx("sprites");
    swooshesTexIdx = Textures::GetTextureIdx("swooshes");
}

void ParticleManager::Reset() {
    for (ParticleList& l : particleList) l.Reset();
}

void ParticleManager::ClearAll() {
    for (ParticleList& l : particleList) l.Clear();
    // Until the next Init, GetSwoosh still answers a pointer for kinds 32 to 35, but to an empty
    // list.
    for (auto& s : swooshData) s.clear();
    spritesTexIdx = swooshesTexIdx = 0;
    indoors = false;
}

int ParticleManager::AddParticle(int list, int type, Vector2 loc, Vector2 traj, float size, float rotation,
                                 int flags, int owner) {
    ParticleList* l = GetList(list);
    if (l == nullptr || ParticleCatalog::Get(type) == nullptr) return -1;
    return l->AddParticle(type, loc, traj, size, rotation, flags, owner);
}

int ParticleManager::AddBackSubtractiveParticle(int type, Vector2 loc, Vector2 traj, float size, float rotation,
                                                int flags, int owner) {
    return AddParticle(BACK_SUB, type, loc, traj, size, rotation, flags, owner);
}

int ParticleManager::AddBackNormalParticle(int type, Vector2 loc, Vector2 traj, float size, float rotation,
                                           int flags, int owner) {
    return AddParticle(BACK_NORMAL, type, loc, traj, size, rotation, flags, owner);
}

int ParticleManager::AddBackAdditiveParticle(int type, Vector2 loc, Vector2 traj, float size, float rotation,
                                             int flags, int owner) {
    // The auras skip the plain add because it gives up once the pool is marked full; this overload
    // scans regardless and may overwrite a fire or spell smoke.
    if (type == ParticleCatalog::MAGIC_AURA || type == ParticleCatalog::HEAL_AURA)
        return particleList[BACK_ADD].AddParticle(type, loc, traj, size, rotation, flags, owner, true);
    return AddParticle(BACK_ADD, type, loc, traj, size, rotation, flags, owner);
}

int ParticleManager::AddSubtractiveParticle(int type, Vector2 loc, Vector2 traj, float size, float rotation,
                                            int flags, int owner) {
    return AddParticle(FORE_SUB, type, loc, traj, size, rotation, flags, owner);
}

int ParticleManager::AddNormalParticle(int type, Vector2 loc, Vector2 traj, float size, float rotation, int flags,
                                       int owner) {
    return AddParticle(FORE_NORMAL, type, loc, traj, size, rotation, flags, owner);
}

int ParticleManager::AddAdditiveParticle(int type, Vector2 loc, Vector2 traj, float size, float rotation,
                                         int flags, int owner) {
    return AddParticle(FORE_ADD, type, loc, traj, size, rotation, flags, owner);
}

int ParticleManager::AddBackRefractParticle(int type, Vector2 loc, Vector2 traj, float size, float rotation,
                                            int flags, int owner) {
    return AddParticle(BACK_REFRACT, type, loc, traj, size, rotation, flags, owner);
}

int ParticleManager::AddRefractParticle(int type, Vector2 loc, Vector2 traj, float size, float rotation,
                                        int flags, int owner) {
    return AddParticle(FORE_REFRACT, type, loc, traj, size, rotation, flags, owner);
}

void ParticleManager::UpdateParticles() {
    if (DebugMgr::disableParticleUpdates) return;
    // Pool order matters: a particle spawned into a later pool during this loop gets its first
    // update in the same frame.
    for (ParticleList& l : particleList) l.UpdateParticles();
}

void ParticleManager::Draw(int list) {
    if (list == FORE_REFRACT) return;
    if (ParticleList* l = GetList(list)) l->Draw();
}

void ParticleManager::RemoveCharacterParticles(int ID) {
    // Stops before pool 6, so refraction particles outlive their owner's removal. An ID of -1
    // would match the particles without an owner.
    for (int list = 0; list < BACK_REFRACT; list++) {
        for (Particle& p : particleList[list].particle)
            if (p.exists && p.owner == ID) p.exists = false;
        // Without this a pool marked full would go on refusing plain adds although slots were just
        // freed.
        particleList[list].Freed();
    }
}

Vector2 ParticleManager::GetTrajFromFaceRot(int face, float rotation) {
    // Y grows downward, hence the minus: a quarter turn with face 0 gives about (0, -32), straight
    // up.
    Vector2 v{32 * std::cos(rotation), -32 * std::sin(rotation)};
    return face == 0 ? v : -v;
}

float ParticleManager::GetStep(int owner, float frameTime) {
    const Character* c = CharMgr::Get(owner);
    return c != nullptr && c->exists && c->update.slowTime > 0 ? frameTime * 0.25f : frameTime;
}
