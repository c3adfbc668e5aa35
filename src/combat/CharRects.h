#pragma once

class Character;

// Body hit rectangles of one character.
class CharRects {
public:
    Character* c = nullptr;
    float height = 0;

    // Rebuilds the body rectangles from the current pose (giant kinds, every frame).
    void Update();
    // Works out the body height from the definition.
    void ComputeHeight();
};
