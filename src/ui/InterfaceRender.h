#pragma once
#include <atomic>
#include <string>

#include "platform/Types.h"

class ContentManager;
class LootDef;
class Texture2D;

// The interface art and the drawing primitives every screen uses: framed
// boxes, bars, status bars, icons, item pictures and arrows. All draw through
// the shared sprite batch inside the caller's pass (an alpha pass).
class InterfaceRender {
public:
    static constexpr int ICON_HELM = 0, ICON_ARMOR = 1, ICON_GLOVES = 2, ICON_BOOTS = 3, ICON_SWORD = 4,
                         ICON_SHIELD = 5, ICON_MAGIC = 6, ICON_CONSUMABLE = 7, ICON_PLAYER = 8, ICON_KEY = 9,
                         ICON_BLACKSMITH = 10, ICON_SETTINGS = 11, ICON_EQUIP = 12, ICON_ATTACK = 13,
                         ICON_DEFEND = 14, ICON_DURABILITY = 15, ICON_RING = 16, ICON_ARROW = 17,
                         ICON_STATS_MAIN = 18, ICON_STATS_DEF = 19, ICON_BESTIARY = 21, ICON_STATS_CREED = 24,
                         ICON_CIRCLE = 25, ICON_CREED = 51, ICON_ONE_HANDED = 64, ICON_TWO_HANDED = 77;
    static constexpr int ARROW_LEFT = 0, ARROW_RIGHT = 1, ARROW_UP = 2, ARROW_DOWN = 3;
    static constexpr int STAT_SPEEDUP = 0, STAT_POISON_FORE = 1, STAT_POISON_BG = 2, STAT_ITEM_FIND = 3,
                         STAT_HEALING = 4, STAT_DAMAGE = 5, STAT_DEFENSE = 6, STAT_GOLD_UP = 7, STAT_ORUL_UP = 8,
                         STAT_MAGIC_DEF = 9, STAT_PRIEST = 10, STAT_MAGE = 11, STAT_DRUNK_FORE = 12,
                         STAT_DRUNK_BG = 13, STAT_1H = 14, STAT_2H = 15, STAT_MAG_FORE = 16, STAT_MAG_BG = 17;
    // Frame styles of DrawRect.
    static constexpr int RECT_PARCHMENT = 0, RECT_PLAIN = 1, RECT_SOLID = 4;
    static constexpr int ICONS_PER_ROW = 13, STATS_PER_ROW = 7;
    // Regions of the HUD's own art.
    static constexpr Rectangle EMBLEM_DISC{1408, 192, 64, 64}, EMBLEM_FRAME{1472, 192, 64, 64};
    static constexpr Rectangle COOP_FRAME{0, 1024, 128, 128}, TRIM_CORNER{128, 128, 448, 384};
    static constexpr Rectangle CURSOR{1344, 192, 64, 64};

    inline static Texture2D* interfaceTex = nullptr;
    inline static Texture2D* itemsTex = nullptr;       // optional sheets: their drawings skip without them
    inline static Texture2D* fastTravelTex = nullptr;
    inline static Texture2D* controlsTex = nullptr;
    inline static Texture2D* parchmentTex = nullptr;   // the grading's parchment, behind framed boxes

    // Button strings: the glyph between two blanks.
    inline static std::string CHAR_LB, CHAR_RB, CHAR_LT, CHAR_RT, CHAR_B, CHAR_A, CHAR_X, CHAR_Y,
        CHAR_DPAD_LEFT_RIGHT, CHAR_DPAD_UP, CHAR_DPAD_DOWN;
    inline static const std::string CHAR_TIMES = "x", CHAR_PLUS = " + ", CHAR_GREATER_THAN = " > ",
                                    CHAR_LESS_THAN = " < ";
    // Set by the content thread when the art is ready.
    inline static std::atomic<bool> loaded{false};

    static bool Init(ContentManager* content);
    static void Reset();

    static void DrawIcon(int icon, Vector2 loc, float scale, float alpha);
    static void DrawCreed(int creed, Vector2 loc, float scale, float alpha);
    static void DrawOrulIcon(Vector2 loc, float size, float alpha);
    static void DrawGoldIcon(Vector2 loc, float size, float alpha);
    static void DrawArrow(Vector2 loc, int arrow, float alpha, float scale = 1);

    // A framed box in style idx; the box never inverts, however small.
    static void DrawRect(Rectangle rect, float alpha, int idx = 0, float brite = 1);
    static void DrawRect(Vector2 loc, Vector2 size, float alpha, int idx);
    // A style-4 box on a dark fill that hides what lies behind it (a list or
    // prompt opened over another screen).
    static void DrawPanel(Rectangle rect, float alpha);
    // A three-piece bar; nothing below 2 px of width.
    static void DrawBar(Rectangle rect, Color color);
    static void DrawBar(Vector2 loc, Vector2 size, Color color);
    // value and goal are the filled lengths in pixels along the bar.
    static void DrawStatusBar(Vector2 loc, Vector2 size, float value, float goal, float r, float g, float b, float a,
                              float alpha, bool showIncreasing);
    // The player HUD's bar: reduct > -1 is the width lost to cap damage.
    static void DrawStatusBar(float x, float y, float width, float height, float value, float goal, float r, float g,
                              float b, float a, float alpha, bool showIncreasing, float reduct, bool flip);
    static void DrawTinyBar(Vector2 loc, Vector2 size, float value, float goal, float r, float g, float b, float a,
                            float alpha);
    // The bar fill alone, value and goal in pixels along the bar from x.
    static void DrawBarFill(float x, float y, float height, float v, float goal, Color color, float alpha,
                            bool showIncreasing, bool flip);

    static Rectangle GetFlipAdjustedRect(Rectangle rect, bool flip);
    static Vector2 GetFlipAdjustedVec(Vector2 v, bool flip);

    static void DrawItem(Vector2 loc, int img, float brite, float alpha, float scale);
    // An item the player cannot equip is drawn dark (and crossed with drawX);
    // a count above 1 is shown beside it.
    static void DrawItem(Vector2 loc, const LootDef* item, float alpha, float scale, bool canEquip, bool drawX,
                         int count);
    // The count of an item drawn at loc with the item's scale, as DrawItem shows it.
    static void DrawCount(Vector2 loc, int count, float alpha, float scale);
    // The count's text size for an item scale of 1.
    static constexpr float COUNT_SIZE = 1.0f;
    static void DrawX(Vector2 loc, float alpha, bool x, float scale);
    // mouseOwner: the box's player holds the mouse and plays on keyboard and
    // mouse, so the box answers to the pointer. True when it was clicked.
    static bool DrawQuantityBox(bool mouseOwner, bool up, Vector2 loc, float scale, float alpha);
    // The sheet index of the particle sprites (counts, status sprites); the
    // particle manager finds the sheet and sets it.
    inline static int particleTexIdx = 0;

    static int DrawStatusIcon(Vector2 loc, int slot, int icon, float r, float g, float b, float scale, bool flip);
    // With a particle-sheet sprite over the icon, in its tint and size.
    static int DrawStatusIcon(Vector2 loc, int slot, int icon, float r, float g, float b, float scale, bool flip,
                              int sprite, Color spriteColor, float spriteSize);
    static int DrawStatueIcon(Vector2 loc, int slot, int img, float scale, bool flip);
    static int DrawStatueStatusIcon(Vector2 loc, int slot, int icon, float r, float g, float b, float scale,
                                    bool flip);
    static int GetMerchantImgIdx(int kind);

    static Rectangle IconRect(int icon);
    static Rectangle StatRect(int icon);
    static Rectangle ItemRect(int img);
};
