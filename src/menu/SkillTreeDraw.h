#pragma once
#include <vector>

#include "platform/Types.h"

class PlayerStats;
class Texture2D;
class XTexture;

// One player's picture of the skill tree: where it looks (the tree-space
// point at the view centre), how near, and the clock its rings turn by.
class SkillTreeDraw {
public:
    static constexpr float START_ZOOM = 0.3f;
    // Interface-sheet regions the tree draws from.
    static constexpr Rectangle SEL_RING{640, 64, 64, 64}, COUNT_DISC{960, 64, 64, 64}, PIP_LIT{1344, 96, 32, 32},
                               PIP_UNLIT{1344, 64, 32, 32}, LINK_BAR{688, 160, 32, 32};
    static constexpr int RING_CELL = 31, DIM_OFFSET = 32;

    SkillTreeDraw(float width = 590, float height = 520) : size{width, height} {}

    Vector2 scroll;
    float zoom = START_ZOOM;
    Vector2 size;
    float delta = 0;
    // The route of links to the selected node from what the sheet has taken
    // (from the start node while nothing is), in order; its links are drawn
    // gold with a spark running along them. Empty when the node is taken or
    // out of reach.
    std::vector<int> trail;
    float trailFrame = 0;

    void Update(float frameTime) {
        delta += frameTime;
        trailFrame += frameTime;
    }
    void MakeTrail(int node, const PlayerStats& stats);
    // Whether nodes a and b follow each other on the trail.
    bool OnTrail(int a, int b) const;
    Vector2 GetScreenLoc(Vector2 realLoc) const { return (realLoc - scroll) * zoom + size / 2; }
    static Rectangle GetSkillRect(int img) {
        return Rectangle{((img + 1) % 16) * 128, ((img + 1) / 16) * 128 + 1024, 128, 128};
    }
    // Draws the tree into the current render target (inside no pass: it
    // begins and ends its own). nodeCanUnlock holds one entry per node.
    void Draw(Texture2D* interfaceTex, XTexture* logoSegsTex, int selItem, const PlayerStats& playerStats,
              int pearlCount, const std::vector<bool>& nodeCanUnlock);

private:
    bool InView(Vector2 screen, float margin) const {
        return screen.X > -margin && screen.Y > -margin && screen.X < size.X + margin && screen.Y < size.Y + margin;
    }
};
