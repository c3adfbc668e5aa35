#pragma once
#include <array>
#include <limits>
#include <memory>

#include "world/character/CharRope.h"
#include "platform/Types.h"

class Character;
class LootDef;
class XTexture;

// What a human character carries that its poses do not: eyes and mouth,
// cape and coat cloth, shields and long weapons on the back, the shield on
// the arm, the selected consumable at the belt and the charm that dangles
// from the weapon.
class CharDrawCosmetics {
public:
    Character* c = nullptr;
    std::unique_ptr<CharRope> weaponRope;  // the charm's rope, made on first use
    Vector2 weaponRopeVec;                 // world point where the charm hangs
    std::array<Vector2, 5> charmVec{};     // the charm rope's points at the last pose refresh

    // Draws cell idx of a sheet with its pivot moved by originShift (texture
    // pixels, before mirroring), mirrored horizontally when `mirror`. Skips a
    // missing sheet or cell; a non-finite position or angle draws at 0.
    // cutY: a screen line below which nothing of the cell is drawn (NO_CUT: none).
    static constexpr float NO_CUT = std::numeric_limits<float>::infinity();
    static void DrawCell(XTexture* sheet, int idx, Vector2 loc, Vector2 scale, float rotation, Color color,
                         bool mirror, Vector2 originShift = {}, float cutY = NO_CUT);

    // The shield shown on the body: the current set's shield when the set can
    // hold one, else the other set's; never the one-handed hack shield.
    const LootDef* ShownShield() const;

    // Where the mouth cell of face part 0, 1 or 2 has its pivot moved (texture
    // pixels, before mirroring); zero for other parts.
    static Vector2 MouthShift(int partIdx);
    // Face parts 0 to 4 of a human skin: the mouth (parts 0 to 2), the eye in
    // the eye colour with its lid while blinking, and the brow in the hair
    // colour, from the skin's eye sheet and the eyebrow sheet. `scaling` is
    // the part's scale on screen; a stored choice outside its table draws none.
    void DrawEyesAndMouth(int partIdx, Vector2 location, bool flip, Color color, float rotation, Vector2 scaling);
    void DrawCape(float alpha, float gore, bool tint, bool fore, bool foreOnly, bool surcoat);
    // The shield on the arm (part 17) or on the back (parts 12 to 15).
    void DrawFrontShield(int partIdx, Vector2 location, bool flip, float rotation, float scaling, Color color);
    void DrawBackShield(int partIdx, Vector2 location, bool flip, float rotation, float scaling, Color color);
    // A long main weapon on the back. feetY: the screen line of the feet, below which a standing character's back weapon is cut.
    void DrawBackWeap(int partIdx, Vector2 location, bool flip, float rotation, float scaling, Color color,
                      float feetY, float gore = -1);
    void DrawConsumable(int partIdx, int consumableIdx, bool flip, Vector2 location, float scaling, float rotation,
                        float b, float alpha);

    // Where a charm hangs on weapon cell `cell`, in unscaled pixels from the
    // cell's pivot before the part's pose; false when this weapon shows no charm.
    static bool CharmPoint(int weapType, int cell, int weapSpecial, int weapFlags, Vector2& out);
    void CheckWeaponCharm(int wType, int wIdx, int wSpecial, int wFlags, float scale, float rotation, Vector2 location,
                          bool flip, float alpha, float partScaling, bool backWeap);
    void DrawCharm(Vector2 location, float scale, float alpha);
    // The charm's glow kind: its own flags while attacking, the dying-overkill
    // charm at a quarter health or less, the lantern always; -1 for none.
    int CharmGlowKind(int flags) const;
    void DrawCharmGlow(int flags, Vector2 at, float scale, float alpha);
    void MakeCharmParticles(int kind, Vector2 at);
    void UpdateRope(float frameTime);
    void SetWeaponRopeVec(Vector2 v) { weaponRopeVec = v; }
};
