#pragma once
#include <array>
#include <memory>

#include "world/character/Simulation.h"
#include "platform/Types.h"

class Character;
class LootDef;

// One simulated cloth piece of a character (a cape, scarf or coat, or the
// surcoat over it): three parallel ropes of six masses whose 18 nodes become
// the cloth mesh. Node n is mass n mod 6 of rope n / 6; mass 0 is the top.
class CharCloth {
public:
    static constexpr int BODY_COUNT = 18, SEGS_PER_LINE = 6, LINES = 3;
    static constexpr int CAPE_CAPE = 0, CAPE_SCARF = 1, CAPE_COAT = 2;

    std::array<std::unique_ptr<RopeSimulation>, LINES> rope;
    Vector2 spineConnector;
    float scalar = RopeSimulation::SCALAR;
    std::array<Vector2, BODY_COUNT> clothVec{}, clothGoalVec{}, clothDrawVec{};
    Vector2 lastDrawLoc;
    bool hasDrawLoc = false;   // lastDrawLoc holds a draw's location
    Vector2 forceVec;
    int capeType = CAPE_CAPE;
    float groundY = 0;
    float legSlope = 0;
    int legFace = -1;
    float updateTime = 0;
    // The most frame time the cloth catches up on in one draw.
    static constexpr float MAX_PENDING_TIME = 0.25f;
    float capeImpetusFrame = 0;
    int idx = 0;
    Character* c = nullptr;

    CharCloth(Character* owner, int index);

    // Builds the ropes (and nodes) around loc when they are missing.
    void Init(Vector2 loc);
    // The frame time waits for the next DrawUpdate; the impetus runs down.
    void Update();
    void Update(float frameTime);
    // Anchors the edges at the anchor part (world position, rotation,
    // mirroring) and takes the cloth kind from the armour.
    void Set(Vector2 characterLoc, Vector2 location, float rotation, bool flip, int partIdx, const LootDef* armor);
    void DrawUpdate();
    void PrepareForDraw(Vector2 drawLoc, bool updateCape);
    // Hands the nodes to the cloth mesh as screen positions.
    void SetNodes(float alpha, float gore);
    void AddForce(Vector2 location) { forceVec = location; }
    void CapeStep(Character* ch);
    void MiniCapeStep(Character* ch);

    // The kind an armour's flags choose; -1 for flags that choose none.
    static int KindOfFlags(int flags);
    // The longest a segment may hang, in pixels.
    float MaxSegment() const { return capeType == CAPE_COAT ? 20.0f : 30.0f; }
    bool HasRopes() const { return rope[0] != nullptr; }
    // The anchor (mass 0's connection) of rope r in world pixels.
    Vector2 Anchor(int r) const { return rope[r]->ropeConnectionPos / scalar; }

private:
    void Build(Vector2 loc);
    void LegLine();
};
