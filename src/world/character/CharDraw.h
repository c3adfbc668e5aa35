#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "world/character/CharCloth.h"
#include "world/character/CharDrawCosmetics.h"
#include "world/character/CharGib.h"
#include "world/character/CharRope.h"
#include "world/character/CharDrawEffects.h"
#include "world/character/CharTorch.h"
#include "platform/Types.h"

class Character;
class CharDef;
class Frame;
class Animation;
class LootDef;
class CharEquipment;
class XTexture;

// Poses and draws one character from its animation definition: body cells
// from its sheet (human skins with their armour pieces over them), the weapon
// and its swing trail, the shield or off-hand weapon, trigger points that
// show something, and the pose of a character it holds.
//
// Drawing changes game state: it places and releases held characters, removes
// NPCs flagged for removal once they are off screen, clears the one-frame hit
// flash, moves the torch trail and keeps the torch light lit. All of that is
// decided here, never in the sprite calls, so it runs the same whether the
// sprites reach a GPU or the null back end (which also culls nothing).
class CharDraw {
public:
    static constexpr int HEAD_IDX = 15;
    static constexpr int SPECIAL_COSMETIC_MODE_NONE = 0, SPECIAL_COSMETIC_MODE_HIDE_HELM = 1,
                         SPECIAL_COSMETIC_MODE_HELM_HAIR = 2, SPECIAL_COSMETIC_MODE_HELM_BEARD = 3,
                         SPECIAL_COSMETIC_MODE_NAMELESS = 4;
    // Players below this height tumble into the abyss.
    static constexpr float ABYSS_Y = 49900;

    explicit CharDraw(Character* owner = nullptr);

    Character* c = nullptr;

    std::unique_ptr<CharTorch> charTorch;   // made on the first burning torch
    // Cloth pieces: the main one, and a second while a surcoat is worn; the
    // array only grows.
    std::vector<std::unique_ptr<CharCloth>> charCloth;
    std::unique_ptr<CharGib> charGib;       // made by the first strong killing blow
    std::unique_ptr<CharRope> hangRope;     // owns the animation's rope (anim.rope)
    CharDrawEffects charDraweffects;
    CharDrawCosmetics charDrawCosmetics;

    // The cape and charm follow the new pose on the next draw.
    bool updateCape = false;
    bool updateCharm = false;
    int texIdx = 0;
    int heldConsumableImage = -1;   // the consumable shown in hand, -1 none
    bool swooshDraw = false;
    float swooshSize = 0;
    bool swooshFlip = false;
    Vector2 swooshLoc;
    float swooshRotation = 0;
    int swooshIdx = 0;              // the swoosh cell drawn (0-3 for the four shapes)
    Vector2 lanternLoc;
    float angle = 0;
    int partCount = 0;
    float nooseFrame = 0;
    float weaponGore = 0;
    Vector2 drawCenter;
    float weaponElem = 0;
    int weaponElemType = 0;
    int specialCosmeticMode = SPECIAL_COSMETIC_MODE_NONE;

    // Resets the drawing state of a new occupant of the slot.
    void Init();

    // Draws the character with its feet at screen position loc.
    void Draw(Vector2 loc, float scale, bool dyingBossMode);
    void Draw(Vector2 loc, float scale, float gore, bool dyingBossMode);
    // The tinted under-pass of a monster that holds a player's lost orul.
    void DrawOrulTint(Vector2 loc, float scale);
    // The part loop of one pose of cDef: also draws held characters (actorDraw).
    void Draw(CharDef& cDef, Vector2 loc, int face, float scale, int frameIdx, int nextIdx, bool actorDraw,
              float gore, bool tint, bool orulTint, bool dyingBossMode);
    // The interpolated pose of `frame` toward pose `next` (-1: none) into the
    // parts' draw fields; face 0 mirrors it.
    void UpdateLerpedSkeleton(const Animation& animation, int keyframe, float cFrame, Frame& frame, CharDef& cDef,
                              int next, int face);
    // The small health bar over a monster.
    void DrawHP();
    // Five dots along the aimed direction while the character aims.
    void DrawAimReticle();
    // The aimed angle (0 right, clockwise on screen) kept out of the near-vertical
    // bands; false when neither stick is pushed far enough.
    static bool AimAngle(Vector2 look, Vector2 move, float& angle);

    // Bar lengths of DrawHP in pixels (out of 100): health, trailing health,
    // stamina (-1 when not shown) and the attack countdown (-1 when none).
    struct HPBars {
        float hp = 0, trail = 0, stamina = -1, attack = -1;
        int damage = 0;
    };
    HPBars GetHPBars() const;

    // Cloth pieces (capes, robes) the character owns.
    bool HasCloth() const;
    // Cloth piece idx (0 main, 1 surcoat), made with the ones before it when missing.
    CharCloth& GetCloth(int idx);
    // Advances every cloth piece; groundY 0 means no ground line.
    void UpdateCloth(float groundY, float frameTime);
    void CapeStep(bool mini);
    // The middle of the body on screen at the last draw (the mouse aims from here).
    Vector2 GetScreenCenter() const { return drawCenter; }

    // The interpolation factor of a keyframe: whole ticks, two-tick steps
    // for keyframes above 8 ticks, twelve steps while a charge is held;
    // `stepped` false (traps, slides) keeps it smooth.
    static float SteppedProgress(float cFrame, int duration, bool stepped, bool charging);

private:
    struct Placed {
        Vector2 pos;      // from the feet, unscaled pixels, after mirroring
        float rot = 0;
        Vector2 scl{1, 1};
        bool mirror = false;
    };
    // Everything the part loop decides once per pose.
    struct Pass {
        CharDef* def = nullptr;
        Frame* frame = nullptr;
        Vector2 loc;
        int face = 1;
        float scale = 1;
        float alpha = 1;
        float gore = -1;
        bool tint = false, orulTint = false, dyingBossMode = false, actorDraw = false;
        bool humanSkin = false;
        XTexture* body = nullptr;
        bool backWeap = false, backShield = false;
        int backAnchor = -1;      // slot of the back anchor part, -1 none
        int shieldSlot = -1;      // slot of the frame's shield part
        bool offhandAtAnchor = false;
        int offhandAnchorIdx = -1;  // body cell that carries the off-hand weapon
        Vector2 centerSum;
        int centerCount = 0;
        bool heldByPose = false;   // a 2000+ part placed the character this one holds
        // Cloth of the worn armour: pieces (0 none, 1, or 2 with a surcoat),
        // the cape anchor slot and where the capes draw; the robe and the
        // slot whose boots layer draws it.
        const LootDef* armorDef = nullptr;
        const LootDef* bootsDef = nullptr;
        int clothPieces = 0;
        int capeSlot = -1;
        bool capeBehind = false, capeFront = false, capeFrontOnly = false;
        bool robe = false;
        int robeSlot = -1;
        bool usedHooks = false;
        int hookIdx = 0;
    };

    Placed PlacePart(const Pass& p, const Part& part) const;
    void DrawBodyPart(Pass& p, const Part& part, const Placed& pl);
    void DrawOverlays(Pass& p, const Part& part, const Placed& pl, float b, float a);
    // Hands the beard then the hair sheet (by index), tint and stretch to `draw`;
    // bald, clean-shaven and unknown choices draw nothing.
    void DrawBeardAndHair(const CharEquipment& eq, const LootDef* helm, Color col,
                          const std::function<void(int, Color, Vector2)>& draw) const;
    void DrawWeaponPart(Pass& p, const Part& part, const Placed& pl, float b, float a);
    void DrawShieldPart(Pass& p, const Part& part, const Placed& pl, float b, float a);
    void DrawTriggerPart(Pass& p, const Part& part, const Placed& pl, float a);
    void DrawHeldCharacter(Pass& p, const Part& part, const Placed& pl, bool lerps);
    void DrawOffhandAtAnchor(Pass& p, const Part& part, const Placed& pl, float b, float a);
    void DrawLoadingWisps(Vector2 loc, float scale);
    // The cloth and robe of the worn armour: anchors, simulation and where
    // they draw, decided once per pose.
    void ClothPass(Pass& p);
    void SetLegLine(Pass& p, CharCloth& main, const Part& anchor, Vector2 anchorWorld);
    void DrawCapes(Pass& p, bool fore, bool foreOnly);
    void DrawRobeMesh(Pass& p);
    bool KitLoaded(XTexture* body) const;
    void DrawShadow(Vector2 loc, float scale);
    Vector2 Screen(const Pass& p, Vector2 pos) const { return p.loc + pos * p.scale; }
};
