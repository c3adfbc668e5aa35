/*
 * Moves chains of point masses joined by springs. OperateSubStepped cuts a frame into short steps,
 * and each Operate clears the forces, lets Solve add them up and has Simulate turn them into
 * motion. RopeSimulation fills Solve with springs, gravity, air drag and a ground limit, and after
 * each step pins its first mass to the connection point, which the rest of the rope follows.
 */
#include "world/character/Simulation.h"

#include <cmath>

#include "world/game/GameStateManager.h"

namespace {
bool Nan(Vector2 v) { return std::isnan(v.X) || std::isnan(v.Y); }
void ZeroNanVel(Vector2& v) {
    if (std::isnan(v.X)) v.X = 0;
    if (std::isnan(v.Y)) v.Y = 0;
}
}  // namespace

void Mass::ApplyForce(Vector2 f) {
    if (Nan(f))
        return;
    force += f;
}

void Mass::Simulate(float dt) {
    ZeroNanVel(vel);
    // Speed changes first and the position then uses the new speed; the other order would feed
    // energy into a stiff spring. With m = 0.1 a force of 1 adds 10 units of speed per second.
    vel += force * (dt / m);
    pos += vel * dt;
    ZeroNanVel(vel);
}

void Spring::Solve() {
    if (!mass1 || !mass2)
        return;
    // A rope solves its springs from the first mass outward, so a lost position is replaced by its
    // neighbour's before the next spring reads it.
    if (std::isnan(mass2->pos.X)) mass2->pos.X = mass1->pos.X;
    if (std::isnan(mass2->pos.Y)) mass2->pos.Y = mass1->pos.Y;
    ZeroNanVel(mass1->vel);
    ZeroNanVel(mass2->vel);
    Vector2 d = mass1->pos - mass2->pos;
    float l = std::min(d.Length(), 100.0f);
    Vector2 f;
    if (l > springLength && l != 0)
        f += (d / l) * (l - springLength) * -springConstant;
    f += -(mass1->vel - mass2->vel) * frictionConstant;
    mass1->ApplyForce(f);
    mass2->ApplyForce(-f);
    // y grows downward: a second mass above the first and still driven up gets a small downward
    // force instead.
    if (mass2->pos.Y < mass1->pos.Y && mass2->force.Y < 0)
        mass2->force.Y = 1;
}

// numOfMasses is declared before masses, so it already holds the clamped count when the vector is
// sized from it.
Simulation::Simulation(int count, float m) : numOfMasses(count > 0 ? count : 0), masses(numOfMasses, Mass(m)) {}

void Simulation::Release() {
    masses.clear();
    numOfMasses = 0;
}

void Simulation::Init() {
    for (Mass& m : masses) m.Init();
}

void Simulation::Simulate(float dt) {
    for (Mass& m : masses) m.Simulate(dt);
}

void Simulation::Operate(float dt) {
    Init();
    Solve();
    Simulate(dt);
}

Mass* Simulation::GetMass(int i) { return i >= 0 && i < numOfMasses ? &masses[i] : nullptr; }

int Simulation::SubSteps(float t) {
    if (!std::isfinite(t) || t <= 0)
        return 0;
    // A frame of many seconds (a stall) still runs a bounded number of steps.
    return int(std::floor(std::min(t, 1.0f) / MAX_STEP)) + 1;
}

void Simulation::OperateSubStepped(float t) {
    int n = SubSteps(t);
    if (n <= 0)
        return;
    // The same one-second cap as in SubSteps: a 60 Hz frame gives 3 steps of about 0.0056 s, and a
    // 5 s stall advances the rope by one second.
    float dt = std::min(t, 1.0f) / n;
    for (int i = 0; i < n; ++i) Operate(dt);
}

RopeSimulation::RopeSimulation(int count, float m, float springConstant, float springLength, float springFriction,
                               Vector2 grav, float airFriction, float groundRepulsion, float groundFriction,
                               float groundAbsorption, float groundH)
    : Simulation(count, m),
      gravitation(grav),
      groundRepulsionConstant(groundRepulsion),
      groundFrictionConstant(groundFriction),
      groundAbsorptionConstant(groundAbsorption),
      groundHeight(groundH),
      airFrictionConstant(airFriction) {
    for (int i = 0; i < numOfMasses; ++i) masses[i].pos = {i * springLength, 0};
    // The springs keep pointers into masses, so that vector must not grow or move once they exist.
    for (int i = 0; i + 1 < numOfMasses; ++i)
        springs.emplace_back(&masses[i], &masses[i + 1], springConstant, springLength, springFriction);
}

std::unique_ptr<RopeSimulation> RopeSimulation::MakeStandard(int count, float springLength, float airFriction) {
    return std::make_unique<RopeSimulation>(count, MASS, SPRING_CONSTANT, springLength, SPRING_FRICTION, Vector2(0, 10), airFriction,
                              GROUND_REPULSION, GROUND_FRICTION, GROUND_ABSORPTION, GROUND_HEIGHT);
}

void RopeSimulation::Release() {
    springs.clear();
    Simulation::Release();
}

void RopeSimulation::Solve() {
    for (Spring& s : springs) s.Solve();
    for (Mass& m : masses) {
        m.ApplyForce(GameStateManager::simulationGravity * m.m);
        m.ApplyForce(-m.vel * airFrictionConstant);
        if (m.pos.Y < groundHeight) {
            m.ApplyForce({-m.vel.X * groundFrictionConstant, 0});
            if (m.vel.Y < 0)
                m.ApplyForce({0, -m.vel.Y * groundAbsorptionConstant});
            m.ApplyForce({0, groundRepulsionConstant * (groundHeight - m.pos.Y)});
        }
    }
}

void RopeSimulation::Simulate(float dt) {
    Simulation::Simulate(dt);
    ropeConnectionPos += ropeConnectionVel * dt;
    if (ropeConnectionPos.Y < groundHeight) {
        ropeConnectionPos.Y = groundHeight;
        ropeConnectionVel.Y = 0;
    }
    // Overwriting the first mass after the step cancels what the springs did to it; a released
    // rope has none to pin.
    if (numOfMasses > 0) {
        masses[0].pos = ropeConnectionPos;
        masses[0].vel = ropeConnectionVel;
    }
}
