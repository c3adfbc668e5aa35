#pragma once
#include "platform/Types.h"

// One pool slot. The record carries no behaviour: its type picks a shared
// behaviour object of the catalog, whose Init, Update and Draw act on it.
// Fields a behaviour's Init does not set keep what the slot's previous
// occupant left in them.
class Particle {
public:
    int ID = 0;              // slot index in its pool, fixed
    Vector2 loc;             // world position, y down
    Vector2 traj;            // velocity in px/s (or a direction or size vector)
    float size = 0;
    float frame = 0;         // life left in seconds
    float rotation = 0;
    int owner = -1;          // owning character slot, -1 none
    int flags = 0;
    int face = 0;
    int type = 0;            // catalog id 0..180
    bool exists = false;
    bool grounded = false;
    float rDir = 0;
    int aux = 0;
    int particleType = 0;    // index of the owning pool, fixed

    Particle() = default;
    Particle(int id, int pool) : ID(id), particleType(pool) {}

    // Clears owner and grounded, sets the type and runs the behaviour's Init,
    // which makes the record live. A type outside the catalog leaves it dead.
    void Init(int type, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner);
    void Update(float frameTime);
    void Draw(float brite);
};
