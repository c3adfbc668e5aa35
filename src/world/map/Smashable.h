#pragma once
#include "platform/Types.h"

class SmashDef;

// One breakable prop (or a ghost replay's marker) standing in the world.
class Smashable {
public:
    static constexpr int MIN_HEIGHT = 90;
    static constexpr int SMASH_SND_NONE = -1, SMASH_SND_WOOD = 0, SMASH_SND_METAL = 1, SMASH_SND_POTTERY = 2,
                         SMASH_SND_ROCK = 3;

    int ID = 0;
    bool exists = false;
    Vector2 loc;
    int defIdx = 0;
    Rectangle rect;
    int seqIdx = -1;
    float drawAlpha = 1;

    explicit Smashable(int id = 0) : ID(id) {}
    void Init(Vector2 at, int def);
    // Breaks it: quake, sounds, perhaps gold, debris, smoke and dust.
    void Destroy(Vector2 push);
    void Draw();
    // The hit box of a definition at a foot point.
    static Rectangle BoxOf(const SmashDef& def, Vector2 at);
};
