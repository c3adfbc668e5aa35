#pragma once
#include <array>

#include "platform/Types.h"
#include "world/player/PlayerDrawOverlays.h"
#include "world/player/PlayerDrawPickups.h"

class Character;
class LootDef;
class Player;

// One player's heads-up display over the world: health, stamina and casting
// bars, the level emblem, passive effects and shrine bonuses, currency, the
// torch slot, the loadout and quick-use boxes, recent pickups and the timed
// overlays. Kept per player ID for the whole run, like the player records.
class CharKeys;

class PlayerDraw {
public:
    static constexpr int UPGRADE_BLACK = 0, UPGRADE_ALCHEMY = 1;
    static constexpr float CORNER = 60;   // the status group's offset from the screen corner
    // The emblem's level text sits above its centre and the balance bars
    // below the text (offsets from the centre, before the HUD scale).
    static constexpr float EMBLEM_TEXT_Y = -5, EMBLEM_BAR_BOTTOM = 22, EMBLEM_BAR_HEIGHT = 8;
    static constexpr int MAX_PLAYERS = 4;

    Player* p = nullptr;
    PlayerDrawPickups playerDrawPickups;
    PlayerDrawOverlays playerDrawOverlays;
    bool showDark = false;
    float darkAlpha = 0;
    Vector2 centerDraw;
    // The quick-use row's fade; its slide is the record's consumableScroll, eased once by the player update.
    float consumableAlpha = 0;
    float gStart = 334;
    float scale = 1;
    const LootDef* prevLoot = nullptr;   // the upgrade presentation's items, from the catalog
    const LootDef* nextLoot = nullptr;
    float upgradeFrame = 0;
    int upgradeType = UPGRADE_BLACK;
    std::array<float, 2> quantityArrowFrame{};

    // Bar lengths before the HUD scale: 300 (health) or 250 (stamina) plus or
    // minus a tenth of the natural length's distance from it.
    // The desecration countdown for a desecration t seconds old: the number
    // shown and its fade; false once the 6 s in which walking out calls it
    // off are over.
    static bool GetDesecrationCount(float t, int& count, float& fade);
    static int GetHealthBarLength(float maxHealth);
    // The quick-use fade one frame on: falls by the frame time, and is held at
    // 0.5 at most while the character runs, attacks, blocks or jumps, or the inventory is open.
    static float QuickUseAlpha(float alpha, float frameTime, bool busy);
    static bool Busy(const CharKeys& keys);
    static int GetStaminaBarLength(float maxStamina);
    // The HUD scale a player's display eases toward.
    static float GetTargetScale(float screenWidth, bool coop, bool ownMenuOpen, int hudSize);
    // Eases toward the target by 15 x the gap a second, never past it.
    void EaseScale(float target, float frameTime);

    // The status group: bars and emblem at the top-left corner (the top-right
    // one mirrored for the co-op player). stats: STR+END, DEX+WILL, MAG+WIS.
    void DrawStatusBars(const Character& c, float s, bool flip, int level, const float (&stats)[3], float alpha);

    // The passive-effect icons of the worn rings and charms, then the shrine
    // bonuses of the main player, in rows above the bottom-left corner.
    void DrawMods(const Character& c, float s, bool flip);
    // The rows of poison and drunkenness build-up and the magic balance, at the
    // top of the view.
    void DrawBuffRows(const Character& c, float s, bool flip);
    void DrawTorches(const Character& c, float s, bool flip, float alpha);
    void DrawSpellsAndUsables(const Character& c, float s, bool flip, float alpha);
    void DrawUpgrade(float s);
    // Shared-screen co-op with the dialog box open: the player's character
    // and the one it talks to, drawn again facing each other on its half.
    void DrawCoopPortraits(Character& c, float s, bool flip);
    // The items of a loadout's boxes: how many boxes it shows.
    int LoadoutBoxCount(int loadout) const;

    // Starts the upgrade presentation of an item turning into another (the
    // upgrade and transmutation menus): a glow at the NPC when npcIdx > -1.
    void InitUpgradeGlow(int npcIdx, const LootDef* prev, const LootDef* next, int type);

    void ClickQuantity(int i) {
        if (i >= 0 && i < 2 && quantityArrowFrame[i] <= 0)
            quantityArrowFrame[i] = 0.25f;
    }

    void Update();
    void Draw();

    // The displays of the four player records, one per player ID.
    static std::array<PlayerDraw, MAX_PLAYERS>& All();
    static PlayerDraw& Get(int playerID);
    static void Reset();
};
