#pragma once
#include <array>

#include "world/map/Smashable.h"
#include "platform/Types.h"

class Particle;
class SmashCatalog;

// Breakable props: the catalog of their kinds and the 256 live slots.
class SmashMgr {
public:
    static constexpr int TOTAL_SMASHABLES = 256;

    // Reads the prop kinds from "smash/data/master.zsx"; false when the file
    // is missing or damaged (the reader has logged which field).
    static bool Init();
    // Empties every slot (the world reset).
    static void Clear();
    // Drops the catalog too (back to the start state).
    static void Reset();
    static void Draw();

    // A prop of definition `def` standing at `at`: its slot, or -1 when all are used.
    static int AddSmashable(Vector2 at, int def);
    // A hit particle: the melee probe pushes ±100 by the attacker's facing, others a tenth of their speed.
    static void DoHit(const Particle& p);
    // The first fully visible prop (slot order) whose box holds the point breaks; one per hit.
    static bool DoHit(Vector2 point, Vector2 push);
    // The definition whose image is the cell, definition 0 when none is.
    static int DefForImage(int image);

    inline static SmashCatalog* smashCatalog = nullptr;
    inline static std::array<Smashable, TOTAL_SMASHABLES> smashable = [] {
        std::array<Smashable, TOTAL_SMASHABLES> a;
        for (int i = 0; i < TOTAL_SMASHABLES; i++) a[size_t(i)].ID = i;
        return a;
    }();
    inline static int smashIdx = -1, smashBitIdx = -1;
};
