#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleList.h"
#include "platform/Types.h"
#include "ui/InterfaceRender.h"

// The eight fixed particle pools. The pool a particle lives in decides where
// the scene draws it and with which blend; the add operations answer the slot
// index or -1 when the pool is full (or the pool or type is not one of ours).
class ParticleManager {
public:
    static constexpr int BACK_SUB = 0;       // behind the characters, subtractive
    static constexpr int BACK_NORMAL = 1;    // behind the characters, alpha
    static constexpr int BACK_ADD = 2;       // behind the characters, additive
    static constexpr int FORE_SUB = 3;       // in front of the characters, subtractive
    static constexpr int FORE_NORMAL = 4;    // in front of the characters, alpha
    static constexpr int FORE_ADD = 5;       // in front of the characters, additive
    static constexpr int BACK_REFRACT = 6;   // into the refraction map
    static constexpr int FORE_REFRACT = 7;   // updated, never drawn
    static constexpr int TOTAL_LISTS = 8;
    static constexpr int POOL_SIZE[TOTAL_LISTS] = {1024, 512, 1024, 1024, 512, 1024, 512, 512};

    // The four weapon-swing shapes, by swoosh kind minus 32: points (x, y, rotation).
    static constexpr int SWOOSH_FIRST_KIND = 32;
    static constexpr int TOTAL_SWOOSHES = 4;

    inline static std::array<ParticleList, TOTAL_LISTS> particleList{
        ParticleList(0, POOL_SIZE[0]), ParticleList(1, POOL_SIZE[1]), ParticleList(2, POOL_SIZE[2]),
        ParticleList(3, POOL_SIZE[3]), ParticleList(4, POOL_SIZE[4]), ParticleList(5, POOL_SIZE[5]),
        ParticleList(6, POOL_SIZE[6]), ParticleList(7, POOL_SIZE[7])};
    inline static std::array<std::vector<Vector3>, TOTAL_SWOOSHES> swooshData{};
    // The particle sprites' sheet: the interface draws counts and status
    // sprites from it too, so its one home is there.
    inline static int& spritesTexIdx = InterfaceRender::particleTexIdx;
    inline static int swooshesTexIdx = 0;
    // The drawing camera is indoors (its indoor blend is above 0.9).
    inline static bool indoors = false;
    // How many particles of each type the pools took since the tally was last
    // cleared: a plain count the content census reads after a play run. Pool
    // resets leave it alone.
    inline static std::array<uint32_t, ParticleCatalog::TOTAL_PARTICLES> spawnTally{};
    static void ClearSpawnTally() { spawnTally.fill(0); }

    // Empties the pools, fills the swing shapes and finds the two sheets.
    static void Init();
    // Clears every slot of every pool; the marks fall at the next update.
    static void Reset();
    // Back to the start state: every record as built, marks 0, sheets unknown.
    static void ClearAll();

    static int AddParticle(int list, int type, Vector2 loc, Vector2 traj, float size, float rotation, int flags,
                           int owner);
    static int AddBackSubtractiveParticle(int type, Vector2 loc, Vector2 traj, float size, float rotation,
                                          int flags, int owner);
    static int AddBackNormalParticle(int type, Vector2 loc, Vector2 traj, float size, float rotation, int flags,
                                     int owner);
    // The auras (MAGIC_AURA, HEAL_AURA) may take the slot of a fire or spell smoke.
    static int AddBackAdditiveParticle(int type, Vector2 loc, Vector2 traj, float size, float rotation, int flags,
                                       int owner);
    static int AddSubtractiveParticle(int type, Vector2 loc, Vector2 traj, float size, float rotation, int flags,
                                      int owner);
    static int AddNormalParticle(int type, Vector2 loc, Vector2 traj, float size, float rotation, int flags,
                                 int owner);
    static int AddAdditiveParticle(int type, Vector2 loc, Vector2 traj, float size, float rotation, int flags,
                                   int owner);
    static int AddBackRefractParticle(int type, Vector2 loc, Vector2 traj, float size, float rotation, int flags,
                                      int owner);
    static int AddRefractParticle(int type, Vector2 loc, Vector2 traj, float size, float rotation, int flags,
                                  int owner);

    // Pools 0 to 7 in order, unless the debug switch holds them.
    static void UpdateParticles();
    // One pool; the caller has begun the batch in the pool's blend. Pool 7 draws nothing.
    static void Draw(int list);
    // Frees every particle of that owner in pools 0 to 5.
    static void RemoveCharacterParticles(int ID);
    // (32 cos r, -32 sin r) for face 0, its negation for any other face.
    static Vector2 GetTrajFromFaceRot(int face, float rotation);

    // The step a particle of that owner takes: a quarter of the frame while
    // the owner is in hit-stop.
    static float GetStep(int owner, float frameTime);
    // Checked accessors: nullptr for a pool, slot or swoosh kind out of range.
    static ParticleList* GetList(int list) {
        return list >= 0 && list < TOTAL_LISTS ? &particleList[list] : nullptr;
    }
    static Particle* GetParticle(int list, int idx) {
        ParticleList* l = GetList(list);
        return l != nullptr ? l->Get(idx) : nullptr;
    }
    static const std::vector<Vector3>* GetSwoosh(int swooshKind) {
        int s = swooshKind - SWOOSH_FIRST_KIND;
        return s >= 0 && s < TOTAL_SWOOSHES ? &swooshData[s] : nullptr;
    }
};
