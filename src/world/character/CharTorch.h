#pragma once
#include <array>

#include "platform/Types.h"

class Character;

// The flame trail of a carried torch: a chain of 16 nodes whose head follows
// the flame; every 0.05 s the chain shifts back one node and the head starts
// afresh, so a swung torch leaves a tail of fire.
class CharTorch {
public:
    static constexpr int MAX_NODES = 16;
    static constexpr float MAX_FRAME = 0.05f;

    struct TorchNode {
        Vector2 loc;    // world
        Vector2 traj;   // px/s
        int idx = 5;    // particle-sheet cell 5 to 8
        float frame = 0;   // life in seconds
        bool active = false;
    };

    explicit CharTorch(Character* owner) : c(owner) {}

    std::array<TorchNode, MAX_NODES> node{};
    bool inited = false;
    float frame = 0;
    bool active = false;
    float uberFrame = 0;
    bool addParticle = false;
    Character* c = nullptr;

    // The flame is at world position loc this drawn frame.
    void Set(Vector2 loc);
    // Draws the trail (after Set).
    void Draw();
    // Ages and moves the nodes; each character update.
    void Update(float frameTime);
};
