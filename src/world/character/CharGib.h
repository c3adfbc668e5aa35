#pragma once
#include <array>

#include "platform/Types.h"

class Character;
class CharGib;
class Frame;
struct Part;
class XTexture;

// One piece of a burst body: a pose part that flies, spins and settles,
// either free (a root) or jointed to its parent piece within limits.
class CharGibPart {
public:
    static constexpr int STATE_GROUND = 0, STATE_AIR = 1, STATE_LANDING = 2;

    int state = STATE_AIR;
    int face = 0;
    bool exists = false;
    int idx = -1;
    Vector2 loc;
    float rotation = 0;
    Vector2 scaling{1, 1};
    int parentIdx = -1, originParentIdx = -1;
    Vector2 parentLocOffset;
    float parentRotationOffset = 0;
    Vector2 traj;
    float rDir = 0;
    float baseRotation = 0, minRotation = 0, maxRotation = 0;
    bool trailer = false;
    float gibTrailFrame = 0;
    int lastParticleIdx = -1;

    void Init(int face, Vector2 location, const Part& part, Vector2 traj, int partIdx, const Frame& minPose,
              const Frame& restPose, const Frame& maxPose);
    // The joint swings toward its limits and pushes its parent back.
    void Update(CharGibPart& parent, float frameTime);
    // Walks up the parents to the free piece at the top; a piece whose walk
    // loops or leaves the 32 pieces becomes a root.
    void SetOriginParentIdx(CharGib& gib);
    void Draw(XTexture* sheet, const CharGib& gib) const;
    void MakeParticles(float frame, float prevFrame, int kind, Character* c, Vector2 goreDir);
};

// The ragdoll of one character's body after a strong killing blow.
class CharGib {
public:
    static constexpr int TYPE_GIBBED = 0, TYPE_DECAPPED = 1, TYPE_GROUND_GIBBED = 2, TYPE_GROUND_DECAPPED = 3;
    static constexpr int MAX_PARTS = 32;
    static constexpr float GRAVITY = 2500;
    // Speeds (|x| + |y|) at which a root still bleeds and bounces, and thuds.
    static constexpr float REST_SPEED = 150, CHUNK_SPEED = 300;

    std::array<CharGibPart, MAX_PARTS> part{};
    int face = 0;
    bool active = false;
    int texIdx = 0;
    Character* c = nullptr;
    float frame = 0;
    int owner = -1;
    int type = TYPE_GIBBED;

    CharGib() = default;

    void Init(Character* ch, int type, Vector2 traj, int owner);
    void Update();
    void UpdateChildren(int parentIdx);
    void Draw();

    // The rotation a lying piece of cell idx turns to, from its rotation.
    float RestTurn(int idx, float rotation) const;
    // Whether pose part i has a piece while the gib is active.
    bool Covers(int i) const { return active && i >= 0 && i < MAX_PARTS && part[i].exists; }
    XTexture* Sheet() const;

private:
    void UpdateRoot(int i, float dt, float prevFrame);
    void PlaceChildren(int parentIdx, uint32_t& placed);
};
