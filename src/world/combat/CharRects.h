#pragma once
#include <array>

#include "platform/Types.h"

class Character;
class CharDef;

// One axis-aligned square per body sprite of a character's current pose.
// Giants are hit through these squares instead of their kind's box and push
// other characters out of their body; every kind uses them as emitters of
// body-wide effects (burning, shock, poison, auras, ashes, orul bursts).
class CharRects {
public:
    static constexpr int MAX_RECTS = 32;

    // Sprite flags of body cells that never count as body.
    static constexpr int CHAR_FLAGS_WEAPON = 7;
    static constexpr int CHAR_FLAGS_SWORDRING = 12;
    static constexpr int CHAR_FLAGS_NO_HIT = 15;
    static constexpr int CHAR_FLAGS_NORECT = 24;
    static constexpr int CHAR_FLAGS_TORTURE_HEAD = 43;

    Character* c = nullptr;
    std::array<Rectangle, MAX_RECTS> rect{};
    int total = 0;
    float height = 0;
    Vector2 elementalHitRelative;

    // Rebuilds the squares from the current keyframe, blended toward the next
    // when the keyframe lerps (giant kinds, every tick).
    void Update();
    // Rebuilds the squares from one pose (and its next pose, -1 for none).
    // face 0 mirrors the pose (poses are authored facing left).
    void Update(CharDef& cDef, int face, float scale, int frameIdx, int nextIdx);
    void GetHeight();
    // Where another character stands across this giant's body: -1 to 1, 0 when not inside.
    float CheckCol(const Character& other) const;

    void MakeElemental(int elem);
    void MakeAshes();
    void MakeOrulBomb();
    void MakeRealOrulBomb();
    void DrawOrulWisps();
    void Draw();

    // Names the character code calls them by.
    void ComputeHeight() { GetHeight(); }

private:
    // Rebuilds from the current keyframe; lerp blends toward the next one.
    void Rebuild(bool lerp);
};
