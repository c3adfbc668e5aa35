#pragma once
#include <memory>
#include <vector>

#include "platform/Types.h"

// The small mass-spring engine behind ropes and cloth. Positions are in
// simulation units (world pixels x 0.002), velocities and forces per second;
// y points down as on the screen.
class Mass {
public:
    float m = 1;
    Vector2 pos, vel, force;

    explicit Mass(float mass = 1) : m(mass) {}
    // Adds f; a force with a NaN component adds nothing.
    void ApplyForce(Vector2 f);
    void Init() { force = {}; }
    // Semi-implicit Euler; NaN velocity components become 0 before and after.
    void Simulate(float dt);
};

class Spring {
public:
    Mass* mass1 = nullptr;
    Mass* mass2 = nullptr;
    float springConstant = 0, springLength = 0, frictionConstant = 0;

    Spring() = default;
    Spring(Mass* m1, Mass* m2, float k, float length, float friction)
        : mass1(m1), mass2(m2), springConstant(k), springLength(length), frictionConstant(friction) {}
    // Pulls only (a compressed spring gives friction alone); the length used
    // is capped at 100.
    void Solve();
};

class Simulation {
public:
    // Sub-steps are at most this long.
    static constexpr float MAX_STEP = 0.008f;

    int numOfMasses = 0;
    std::vector<Mass> masses;

    Simulation(int count, float m);
    virtual ~Simulation() = default;

    virtual void Release();
    virtual void Init();
    virtual void Solve() {}
    virtual void Simulate(float dt);
    virtual void Operate(float dt);
    // Mass i, or null outside the rope.
    Mass* GetMass(int i);

    // How many equal steps a frame of t seconds is cut into: 0 for t <= 0 or
    // a time that is not finite, else floor(t / 0.008) + 1.
    static int SubSteps(float t);
    // Operate over t seconds in SubSteps(t) equal steps.
    void OperateSubStepped(float t);
};

class RopeSimulation : public Simulation {
public:
    // The values every rope and cloth of the game is built with.
    static constexpr float MASS = 0.1f, SPRING_CONSTANT = 1000, SPRING_FRICTION = 0.5f;
    static constexpr float GROUND_REPULSION = 100, GROUND_FRICTION = 0.2f, GROUND_ABSORPTION = 2,
                           GROUND_HEIGHT = -1.5f;
    // World pixels to simulation units.
    static constexpr float SCALAR = 0.002f;

    std::vector<Spring> springs;
    Vector2 gravitation;
    Vector2 ropeConnectionPos, ropeConnectionVel;
    float groundRepulsionConstant = 0, groundFrictionConstant = 0, groundAbsorptionConstant = 0,
          groundHeight = 0, airFrictionConstant = 0;

    RopeSimulation(int count, float m, float springConstant, float springLength, float springFriction,
                   Vector2 gravitation, float airFriction, float groundRepulsion, float groundFriction,
                   float groundAbsorption, float groundHeight);
    RopeSimulation(const RopeSimulation&) = delete;
    RopeSimulation& operator=(const RopeSimulation&) = delete;

    // A rope of the game's shared constants.
    static std::unique_ptr<RopeSimulation> MakeStandard(int count, float springLength, float airFriction);

    void Release() override;
    void Solve() override;
    void Simulate(float dt) override;
};
