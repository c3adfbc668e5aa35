#pragma once

class ContentManager;
class Effect;
class GraphicsDevice;
class Player;
class RenderTarget2D;

// The animated title logo drawn over the world map on the title screen.
class LogoRender {
public:
    // Cells of the "logosegs" sheet.
    static constexpr int IMG_ORUL = 0, IMG_AND = 1, IMG_ALDRENE = 2, IMG_REL_BODY_1 = 3, IMG_REL_BODY_2 = 4,
                         IMG_REL_BODY_3 = 5, IMG_REL_BODY_4 = 6, IMG_REL_BODY_5 = 7, IMG_O_BODY_1 = 8,
                         IMG_O_BODY_2 = 9, IMG_O_RING_1 = 10, IMG_O_RING_2 = 11, IMG_TRIS = 12, IMG_LAND = 13,
                         IMG_ROOTS = 14, IMG_STARS = 15, IMG_EARTH = 16, IMG_ALIGNMENT = 17, IMG_RING = 18;

    inline static int logoTexIdx = 0;
    inline static float frame = 0;         // the title clock
    inline static float drawFrame = -1;    // the logo timeline, capped at 5
    inline static float drawAlpha = 0;     // 0 to 5 s
    inline static float scale = 1;
    inline static float logoAlpha = 0;     // how much of the logo shows over the menus
    inline static Effect* invertEffect = nullptr;

    static bool Init(ContentManager* content);
    static void Reset();
    static void Update(Player* mainPlayer);
    static void Prepare(Player* p, GraphicsDevice* device, RenderTarget2D* auxTarg);
    static void Draw(RenderTarget2D* auxTarg);

    // The logo shows over this front-end screen.
    static bool ShowsLogo(int screen);
};
