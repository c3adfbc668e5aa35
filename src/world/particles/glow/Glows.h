#pragma once
#include "world/particles/BaseParticle.h"

// Light and ornament that is not fire: pickups, portals, obelisks, jumps and
// the gaze of a monster about to strike; the ring of the upside-down curse
// and the glow of an upgrade; and three monster powers that live in
// particles: the desecration burst, the nightmare scream and the word spell.

// Where a draw says tri(h): the triangle fade of a life of 2h.
inline float Tri(float frame, float h) { return frame <= h ? frame : 2 * h - frame; }

// The sparkle of a pickup: a thin warm streak (or, as smoke, a puff).
class PickupGlow : public BaseParticle {
public:
    explicit constexpr PickupGlow(bool smoke) : smoke(smoke) {}
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
    const bool smoke;
};

// A streak of a doorway's warm light, turned one way indoors and the other
// outdoors. A doorway row sends one into each additive pool every tenth of a
// second and each lives half a second, so a row holds about ten at once, and
// the rows lie a cell (32 px) apart: one streak alone is faint. It fades in
// and out, PEAK_ALPHA at the height of its life, so that the streaks of a
// doorway add up to soft light and never burn it white.
class DoorGlow : public BaseParticle {
public:
    static constexpr float PEAK_ALPHA = 0.2f;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Draw(Particle& p, float brite) override;
};

// The purple mote of an obelisk or a curse.
class ObeliskGlow : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// The twinkle of a coin: a small cross of light.
class GoldGlow : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// The ring of the upside-down curse, with eight rune icons going round.
class RuneGlow : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Draw(Particle& p, float brite) override;
};

// The streak of a jump or a glide; aux picks its colour, rDir is its fade-in.
class JumpGlow : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

class DesecrationGlow : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Draw(Particle& p, float brite) override;
};

// A streak of the desecration burst that shrinks to a dot and hangs there.
class DesecrationBit : public BaseParticle {
public:
    static constexpr float HANG = 0.4f;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// A monster's gaze: a glint wandering along the line to the point it looks at (traj).
class EyeGlow : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// The nightmare scream: it hurts ten times in its second and throws shock streaks.
class NightmareScreamFarm : public BaseParticle {
public:
    static constexpr int KIND_REFRACT = 0, KIND_SUBTRACT = 1, KIND_ADD = 2;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
};

class NightmareScreamBit : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// The word spell: the farm lets out glyphs that gather in a turning ring in
// front of their owner and then fly at its target.
class SpellWordFarm : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
};

class SpellWord : public BaseParticle {
public:
    static constexpr float LAUNCH = 1.25f, SPEED = 1400, RING = 240;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
    static int Glyph(const Particle& p) { return ((p.flags % 16) + 16) % 16; }
};

// The doorway fast travel opens: sparks trace it, a white light fills it, the
// panel swings open on a black doorway, and it is gone with 2 s left.
class GuideDoor : public BaseParticle {
public:
    static constexpr float LIFE = 5, GONE = 2, OPEN = 3, WIDTH = 100, HEIGHT = 170;
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
    // How far the panel has swung (0 shut).
    static float Swing(float life);
};

class GuideDoorBit : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

// The light of an upgrade rising around the character.
class UpgradeAura : public BaseParticle {
public:
    void Init(Particle& p, Vector2 loc, Vector2 traj, float size, float rotation, int flags, int owner) override;
    void Update(Particle& p, float frameTime) override;
    void Draw(Particle& p, float brite) override;
};

namespace glows {
void Register(BaseParticle** byId);
}
