/*
 * Draws the interface's boxes, bars, icons and item pictures as regions cut from a few sheets,
 * through the one shared sprite batch. Init loads the sheets first; the common blit step skips a
 * null texture, so a picture whose sheet is absent is left out. Boxes pass through an inset step
 * and then a nine-piece frame. Bars share one fill routine, which leaves the caller's alpha pass
 * for an additive glow and then opens an alpha pass again. Mirrored layouts come from reflecting
 * positions about the screen width just before drawing.
 */
#include "ui/InterfaceRender.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>

#include "content/LootDef.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "gfx/XTexture.h"
#include "input/MouseMgr.h"
#include "gfx/ScrollManager.h"
#include "platform/Content.h"
#include "ui/Text.h"
#include "ui/Utf8.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// Tests for the picture file first, so an absent sheet gives null without a load attempt, and Blit
// then skips what would be drawn from it.
Texture2D* LoadOptional(ContentManager* content, const std::string& name) {
    if (!std::filesystem::exists(content->RootDirectory + "/" + name + ".png"))
        return nullptr;
    return content->LoadTexture(name);
}

// The pivot is given in source pixels and lands on loc: for a 64 px cell a pivot of (32, 32) keeps
// the picture centred on loc at any scale.
void Blit(Texture2D* tex, Vector2 loc, Rectangle src, Color c, float rot, Vector2 pivot, Vector2 scale,
          SpriteEffects fx = SpriteEffects::None) {
    if (tex == nullptr || SpriteTools::sprite == nullptr)
        return;
    SpriteTools::sprite->Draw(tex, loc, &src, c, rot, pivot, scale, fx);
}

// A region of the interface sheet stretched over a screen box.
void Stretch(Rectangle src, float x, float y, float w, float h, Color c) {
    // A box inset to nothing reaches this with empty edge and middle pieces; only its fixed-size
    // corners are left to draw.
    if (w <= 0 || h <= 0)
        return;
    // The scale is target size over source size: a 64 px wide piece laid over 320 px gets 5.
    Blit(InterfaceRender::interfaceTex, Vector2{x, y}, src, c, 0, Vector2{},
         Vector2{w / float(src.Width), h / float(src.Height)});
}

void Fill(float x, float y, float w, float h, Color c) {
    if (SpriteTools::nullTex == nullptr || SpriteTools::sprite == nullptr || w <= 0 || h <= 0)
        return;
    // The box size itself serves as the scale, which counts on nullTex being a single pixel.
    SpriteTools::sprite->Draw(SpriteTools::nullTex, Vector2{x, y}, nullptr, c, 0, Vector2{}, Vector2{w, h});
}

// Looked up at each call, so an index set after Init takes effect. The result can be null and
// callers test for it.
XTexture* ParticleSheet() { return Textures::Get(InterfaceRender::particleTexIdx); }

// Nine pieces of one 128 x 128 frame block around a box; corners 32 px in
// the sheet, 16 on screen, outside the box.
void DrawFrame(float x, float y, float w, float h, int blockY, Color c) {
    const int bx = 0, by = blockY;
    // The frame reaches 16 px past the box on each side, so a box of 100 x 40 covers 132 x 72 on
    // screen.
    const float k = 16;
    Stretch({bx, by, 32, 32}, x - k, y - k, k, k, c);
    Stretch({bx + 32, by, 64, 32}, x, y - k, w, k, c);
    Stretch({bx + 96, by, 32, 32}, x + w, y - k, k, k, c);
    Stretch({bx, by + 32, 32, 64}, x - k, y, k, h, c);
    Stretch({bx + 32, by + 32, 64, 64}, x, y, w, h, c);
    Stretch({bx + 96, by + 32, 32, 64}, x + w, y, k, h, c);
    Stretch({bx, by + 96, 32, 32}, x - k, y + h, k, k, c);
    Stretch({bx + 32, by + 96, 64, 32}, x, y + h, w, k, c);
    Stretch({bx + 96, by + 96, 32, 32}, x + w, y + h, k, k, c);
}

// Frame blocks are stacked 128 px apart, so style 1 starts at y 128. The solid style is the
// exception and starts at 4 * 128 + 1024 = 1536.
int FrameBlockY(int style) { return style == InterfaceRender::RECT_SOLID ? 4 * 128 + 1024 : style * 128; }

// A box that never inverts: the inset is at most half of either side.
void InsetBox(Rectangle rect, float& x, float& y, float& w, float& h) {
    // Negative sides count as zero, which keeps the inset from going negative. A box of 100 x 8
    // gets an inset of min(6, 50, 4) = 4 and becomes 92 x 0.
    const int width = std::max(0, rect.Width), height = std::max(0, rect.Height);
    const int inset = std::min({6, width / 2, height / 2});
    x = float(rect.X + inset);
    y = float(rect.Y + inset);
    w = float(width - 2 * inset);
    h = float(height - 2 * inset);
}

std::string ButtonString(int glyph) { return " " + Utf8::Encode(glyph) + " "; }

}  // namespace

bool InterfaceRender::Init(ContentManager* content) {
    interfaceTex = content->LoadTexture("gfx/interface");
    itemsTex = LoadOptional(content, "gfx/items");
    fastTravelTex = LoadOptional(content, "gfx/fasttravel");
    parchmentTex = LoadOptional(content, "gfx/parchment");
    CHAR_LB = ButtonString(Text::CHAR_LB);
    CHAR_RB = ButtonString(Text::CHAR_RB);
    CHAR_LT = ButtonString(Text::CHAR_LT);
    CHAR_RT = ButtonString(Text::CHAR_RT);
    CHAR_B = ButtonString(Text::CHAR_B);
    CHAR_A = ButtonString(Text::CHAR_A);
    CHAR_X = ButtonString(Text::CHAR_X);
    CHAR_Y = ButtonString(Text::CHAR_Y);
    CHAR_DPAD_LEFT_RIGHT = ButtonString(Text::CHAR_DPAD_LEFT_RIGHT);
    CHAR_DPAD_UP = ButtonString(Text::CHAR_DPAD_UP);
    CHAR_DPAD_DOWN = ButtonString(Text::CHAR_DPAD_DOWN);
    // Has to stay last: a thread that sees this flag set also sees the textures and button strings
    // written before it.
    loaded = true;
    return true;
}

// Only lets go of the pointers; no texture is freed here. The button strings stay as they are and
// Init builds them again.
void InterfaceRender::Reset() {
    interfaceTex = itemsTex = fastTravelTex = controlsTex = parchmentTex = nullptr;
    loaded = false;
}

// Cells run in rows of 13 from x 192. Icon 21 is column 8 of row 1, so its cell starts at (8 * 64
// + 192, 64) = (704, 64). A negative index gives icon 0.
Rectangle InterfaceRender::IconRect(int icon) {
    icon = std::max(0, icon);
    return {(icon % ICONS_PER_ROW) * 64 + 192, (icon / ICONS_PER_ROW) * 64, 64, 64};
}

// Rows of seven cells starting at (960, 512): icon 9 is column 2 of row 1, at (1088, 576).
Rectangle InterfaceRender::StatRect(int icon) {
    icon = std::max(0, icon);
    return {960 + (icon % STATS_PER_ROW) * 64, 512 + (icon / STATS_PER_ROW) * 64, 64, 64};
}

// The item sheet is made of blocks of 512 cells, 16 across and 32 down, set side by side 2048 px
// apart. Picture 530 is cell 18 of the second block, column 2 and row 1, at (2 * 128 + 2048, 128)
// = (2304, 128).
Rectangle InterfaceRender::ItemRect(int img) {
    img = std::max(0, img);
    const int inColumn = img % 512;
    return {(inColumn % 16) * 128 + (img / 512) * 2048, (inColumn / 16) * 128, 128, 128};
}

void InterfaceRender::DrawIcon(int icon, Vector2 loc, float scale, float alpha) {
    Blit(interfaceTex, loc, IconRect(icon), Color{1, 1, 1, alpha}, 0, Vector2{32, 32}, Vector2{scale, scale});
}

void InterfaceRender::DrawCreed(int creed, Vector2 loc, float scale, float alpha) {
    // Ten cells in a row from x 1280: creed 3 starts at 1472, and a value outside 0 to 9 takes the
    // nearest end.
    Blit(interfaceTex, loc, Rectangle{1280 + std::clamp(creed, 0, 9) * 64, 0, 64, 64}, Color{1, 1, 1, alpha}, 0,
         Vector2{32, 32}, Vector2{scale, scale});
}

void InterfaceRender::DrawOrulIcon(Vector2 loc, float size, float alpha) {
    Blit(interfaceTex, loc, Rectangle{960, 128, 64, 64}, Color{1, 1, 1, alpha}, 0, Vector2{32, 32},
         Vector2{size, size});
}

void InterfaceRender::DrawGoldIcon(Vector2 loc, float size, float alpha) {
    Blit(interfaceTex, loc, Rectangle{896, 128, 64, 64}, Color{1, 1, 1, alpha}, 0, Vector2{32, 32},
         Vector2{size, size});
}

// The turns are in the order of the ARROW_ constants. Screen y grows downwards, so three quarters
// of a turn makes the right-pointing arrow point up. At scale 1 the 64 px cell is drawn about 45
// px wide.
void InterfaceRender::DrawArrow(Vector2 loc, int arrow, float alpha, float scale) {
    // The sheet's arrow points right.
    static constexpr float TURN[4] = {PI, 0, 3 * PI / 2, PI / 2};
    Blit(interfaceTex, loc, Rectangle{576, 128, 64, 64}, Color{1, 1, 1, alpha}, TURN[std::clamp(arrow, 0, 3)],
         Vector2{32, 32}, Vector2{scale * 0.7f, scale * 0.7f});
}

// Lays the parchment first, for styles other than plain and solid, and the frame over it. Both use
// the same inset box and so line up. brite affects the frame alone, with green and blue held at
// 0.9 and 0.8 of it for a warm tone.
void InterfaceRender::DrawRect(Rectangle rect, float alpha, int idx, float brite) {
    float x, y, w, h;
    InsetBox(rect, x, y, w, h);
    if (parchmentTex != nullptr && idx != RECT_PLAIN && idx != RECT_SOLID) {
        const int pw = parchmentTex->Width, ph = parchmentTex->Height;
        if (idx == RECT_PARCHMENT) {
            // In this style the parchment reaches 8 px past the inset box on each side, half way
            // under the 16 px border, so some of it shows even for a box inset to nothing.
            const float dw = w + 16, dh = h + 16;
            // Samples as many sheet pixels as the box has on screen, so the grain is stretched
            // only when the sheet is too small. With a sheet 512 px wide, a dw of 300 is drawn at
            // scale 1, while 600 takes 496 px at about 1.2. The lower bound of 1 keeps the
            // divisions below from dividing by zero.
            const Rectangle src{0, 0, std::max(1, std::min(int(dw), pw - 16)), std::max(1, std::min(int(dh), ph - 16))};
            Blit(parchmentTex, Vector2{x - 8, y - 8}, src, Color{0.25f, 0.2f, 0.15f, alpha}, 0, Vector2{},
                 Vector2{dw / src.Width, dh / src.Height});
        } else if (w > 0 && h > 0) {
            const Rectangle src{0, 0, std::max(1, std::min(int(w), pw)), std::max(1, std::min(int(h), ph))};
            Blit(parchmentTex, Vector2{x, y}, src, Color{1, 1, 1, alpha}, 0, Vector2{},
                 Vector2{w / src.Width, h / src.Height});
        }
    }
    DrawFrame(x, y, w, h, FrameBlockY(idx), Color{brite, 0.9f * brite, 0.8f * brite, alpha});
}

// rect is handed on without the inset, since DrawRect applies it again and arrives at the box
// filled here. The fill has to come first, and the solid style lays no parchment that would cover
// it.
void InterfaceRender::DrawPanel(Rectangle rect, float alpha) {
    float x, y, w, h;
    InsetBox(rect, x, y, w, h);
    Fill(x, y, w, h, Color{0.1f, 0.09f, 0.08f, alpha});
    DrawRect(rect, alpha, RECT_SOLID);
}

// Draws the frame alone, with no parchment in any style. Fractions of position and size are cut
// off.
void InterfaceRender::DrawRect(Vector2 loc, Vector2 size, float alpha, int idx) {
    float x, y, w, h;
    InsetBox(Rectangle{int(loc.X), int(loc.Y), int(size.X), int(size.Y)}, x, y, w, h);
    DrawFrame(x, y, w, h, FrameBlockY(idx), Color{1, 1, 1, alpha});
}

void InterfaceRender::DrawBar(Rectangle rect, Color color) {
    DrawBar(Vector2{float(rect.X), float(rect.Y)}, Vector2{float(rect.Width), float(rect.Height)}, color);
}

void InterfaceRender::DrawBar(Vector2 loc, Vector2 size, Color color) {
    if (size.X < 2 || size.Y <= 0)
        return;
    // The bar begins 2 px left of loc and is 2 px longer, so its right end stays at loc.X +
    // size.X.
    const float x = loc.X - 2, w = size.X + 2;
    // Half the width at most, so the two caps never overlap. A size.X of 2 gives w = 4 with caps
    // of 2 and an empty middle; 100 gives caps of 4 around a middle of 94.
    const float cap = std::min(4.f, w / 2);
    Stretch({128, 64, 4, 32}, x, loc.Y, cap, size.Y, color);
    Stretch({132, 64, 24, 32}, x + cap, loc.Y, w - 2 * cap, size.Y, color);
    Stretch({156, 64, 4, 32}, x + w - cap, loc.Y, cap, size.Y, color);
}

// Layers the goal in yellow, the value over it and, when asked, the rising part on top. With v 40
// and goal 60 the yellow shows from 40 to 56; with v 60 and goal 40 the stretch from 40 to 60
// turns yellow if showIncreasing is set.
void InterfaceRender::DrawBarFill(float x, float y, float height, float v, float goal, Color c, float alpha,
                                  bool showIncreasing, bool flip) {
    // Rounds to whole pixels before mirroring, so a flipped bar is as long as an unflipped one.
    // Widths of zero or less, such as goal - 4 for an empty goal, end here.
    auto bar = [&](float bx, float w, Color col) {
        if (w <= 0)
            return;
        Rectangle r = GetFlipAdjustedRect(Rectangle{int(std::lround(bx)), int(std::lround(y)), int(std::lround(w)),
                                                    int(std::lround(height))},
                                          flip);
        DrawBar(r, col);
    };
    const Color yellow{0.8f, 0.8f, 0.3f, alpha};
    bar(x, goal - 4, yellow);
    bar(x, v, Color{c.R, c.G, c.B, c.A * alpha});
    if (showIncreasing && v - goal >= 2)
        bar(x + goal, v - goal, yellow);
    XTexture* sheet = ParticleSheet();
    // The glow has to close and reopen the shared batch, so it is drawn only while a pass is open;
    // without one the bar goes without glow.
    if (sheet == nullptr || SpriteTools::sprite == nullptr || !SpriteTools::sprite->IsBegun() || v <= 0)
        return;
    SpriteTools::End();
    SpriteTools::BeginAdditive();
    Vector2 centre = GetFlipAdjustedVec(Vector2{x + v / 2, y + height / 2}, flip);
    sheet->Draw(centre, 0, Vector2{v / 70, 0.3f}, 0, c.R, c.G, c.B, c.A * 0.25f * alpha);
    SpriteTools::End();
    // What the caller draws next expects an alpha pass, so one is opened again.
    SpriteTools::BeginAlpha();
}

// The rectangle is grown by 4 px a side and DrawRect insets it by up to 6, so for a bar at least 4
// px high the frame's inner box lies 2 px inside the bar. size.X must not be negative, because
// std::clamp needs its lower bound not above its upper one.
void InterfaceRender::DrawStatusBar(Vector2 loc, Vector2 size, float value, float goal, float r, float g, float b,
                                    float a, float alpha, bool showIncreasing) {
    DrawRect(Rectangle{int(loc.X) - 4, int(loc.Y) - 4, int(size.X) + 8, int(size.Y) + 8}, 0.9f * alpha, RECT_PLAIN);
    DrawBarFill(loc.X, loc.Y, size.Y, std::clamp(value, 0.f, size.X), std::clamp(goal, 0.f, size.X), Color{r, g, b, a},
                alpha, showIncreasing, false);
}

void InterfaceRender::DrawStatusBar(float x, float y, float width, float height, float value, float goal, float r,
                                    float g, float b, float a, float alpha, bool showIncreasing, float reduct,
                                    bool flip) {
    auto frame = [&](float w, float fa, int style) {
        DrawRect(GetFlipAdjustedRect(Rectangle{int(x) - 4, int(y) - 4, int(w) + 8, int(height) + 8}, flip), fa,
                 style);
    };
    // With width 300 and reduct 100, a faint plain frame marks the full 300 px and a solid one the
    // 200 px that are left. A reduct of 0 also comes this way, with both frames at full width.
    if (reduct > -1) {
        frame(width, 0.5f * alpha, RECT_PLAIN);
        frame(std::max(0.f, width - reduct), alpha, RECT_SOLID);
    } else {
        frame(width, 0.9f * alpha, RECT_PLAIN);
    }
    DrawBarFill(x, y, height, std::clamp(value, 0.f, width), std::clamp(goal, 0.f, width), Color{r, g, b, a}, alpha,
                showIncreasing, flip);
    // The arrows grow with the bar's height: at 16 px s is 1 and they stand 10 px off the ends.
    // Flipping swaps the two positions, so their directions are swapped as well to keep both
    // pointing outwards.
    const float s = height / 16;
    const Vector2 left = GetFlipAdjustedVec(Vector2{x - 10 * s, y + height / 2}, flip);
    const Vector2 right = GetFlipAdjustedVec(Vector2{x + width + 10 * s, y + height / 2}, flip);
    DrawArrow(left, flip ? ARROW_RIGHT : ARROW_LEFT, 0.5f * alpha, s);
    DrawArrow(right, flip ? ARROW_LEFT : ARROW_RIGHT, 0.5f * alpha, s);
}

// The same fill as the other status bars, in a much fainter frame grown by 5 px, with the rising
// part shown in every case.
void InterfaceRender::DrawTinyBar(Vector2 loc, Vector2 size, float value, float goal, float r, float g, float b,
                                  float a, float alpha) {
    DrawRect(Rectangle{int(loc.X) - 5, int(loc.Y) - 5, int(size.X) + 10, int(size.Y) + 10}, 0.25f * alpha,
             RECT_PLAIN);
    DrawBarFill(loc.X, loc.Y, size.Y, std::clamp(value, 0.f, size.X), std::clamp(goal, 0.f, size.X), Color{r, g, b, a},
                alpha, true, false);
}

// The new left edge is the screen width less the old right edge: on a 1280 px screen a box at x
// 100, 200 wide, moves to 1280 - 300 = 980.
Rectangle InterfaceRender::GetFlipAdjustedRect(Rectangle rect, bool flip) {
    if (flip)
        rect.X = int(ScrollManager::screenSize.X) - rect.Right();
    return rect;
}

// Reflects the point alone, with no width taken off, so it suits pictures whose pivot is their
// horizontal middle.
Vector2 InterfaceRender::GetFlipAdjustedVec(Vector2 v, bool flip) {
    if (flip)
        v.X = ScrollManager::screenSize.X - v.X;
    return v;
}

void InterfaceRender::DrawItem(Vector2 loc, int img, float brite, float alpha, float scale) {
    // Needed ahead of ItemRect, which would turn a negative index into cell 0.
    if (img < 0)
        return;
    Blit(itemsTex, loc, ItemRect(img), Color{brite, brite, brite, alpha}, 0, Vector2{64, 64}, Vector2{scale, scale});
}

void InterfaceRender::DrawItem(Vector2 loc, const LootDef* item, float alpha, float scale, bool canEquip, bool drawX,
                               int count) {
    if (item == nullptr)
        return;
    float brite = 1;
    if (!canEquip)
        brite = 0.25f;
    // A negative scale asks for the standard size of 0.45 at full brightness, even for an item
    // that cannot be equipped; drawX still crosses that one out. It is settled here because the
    // picture, cross and count below all use scale.
    if (scale < 0) {
        scale = 0.45f;
        brite = 1;
    }
    // Item pictures live on their category's sheet, in the cell the item names;
    // the cell is fitted to the 128 px of an item-sheet cell.
    XTexture* sheet = Textures::Get(item->texIdx);
    // The cell is checked before its rectangle is asked for. If the category's sheet is absent,
    // lacks the cell or is not loaded yet, the common item sheet is tried with the same index.
    if (sheet != nullptr && sheet->HasCell(item->img) && sheet->IsLoaded()) {
        const Rectangle src = sheet->GetSpriteRect(item->img);
        // Fits the longer side, so the shape is kept: a cell of 64 x 32 gets 128 / 64 = 2. The
        // bound of 1 guards against dividing by zero for an empty cell.
        const float fit = 128.f / float(std::max(1, std::max(src.Width, src.Height)));
        Blit(sheet->GetTexture(), loc, src, Color{brite, brite, brite, alpha}, 0,
             Vector2{src.Width / 2.f, src.Height / 2.f}, Vector2{scale * fit, scale * fit});
    } else {
        DrawItem(loc, item->img, brite, alpha, scale);
    }
    if (drawX)
        DrawX(loc, alpha, !canEquip, scale);
    if (count > 1)
        DrawCount(loc, count, alpha, scale);
}

void InterfaceRender::DrawCount(Vector2 loc, int count, float alpha, float scale) {
    // The digits stand right-aligned in the picture's lower right, at the size
    // of the panels' small texts: at half of it (an item scale of 0.4 gives
    // text of 0.16) a digit is some 6 px high and its strokes fall between
    // the font sheet's texels, so it shows as broken marks.
    const float size = COUNT_SIZE * scale;
    // The right end of the digits: for a scale of 0.45 it lies 17.1 px right of loc and 9.9 px
    // below it.
    const Vector2 at = loc + Vector2{38, 22} * scale;
    // Measured at 0.8 of the size because DrawScore shrinks its size by that factor; otherwise the
    // measured width would be a quarter too large.
    const float width = Text::GetStringSpace(std::to_string(count), 0.8f * size, 0, 0);
    // A dark bar behind them, a little wider than the digits.
    if (XTexture* particles = ParticleSheet(); particles != nullptr)
        particles->Draw(at - Vector2{width / 2, 0}, 0, Vector2{(width + 16 * scale) / 64, 0.5f * scale}, 0, 0, 0, 0,
                        0.5f * alpha);
    Text::DrawScore(count, at, Color{1, 1, 1, alpha}, size, Text::ALIGN_RIGHT);
}

void InterfaceRender::DrawX(Vector2 loc, float alpha, bool x, float scale) {
    if (!x || SpriteTools::nullTex == nullptr || SpriteTools::sprite == nullptr)
        return;
    // Each stroke is the null texture stretched to len by 3 and turned 45 degrees about its
    // middle. At scale 1 the 160 px stroke spans about 113 px across and down, which stays within
    // a 128 px item cell.
    const float len = 160 * scale;
    for (float turn : {PI / 4, -PI / 4})
        SpriteTools::sprite->Draw(SpriteTools::nullTex, loc, nullptr, Color{1, 0, 0, alpha / 2}, turn, Vector2{0.5f, 0.5f},
                                  Vector2{len, 3});
}

// The hit box is 32 px square at scale 1, centred on loc, and does not grow with the pulse: at
// (100, 100) it spans 84 to 116. A click counts only with the pointer inside. The arrow is drawn
// for players without the mouse too.
bool InterfaceRender::DrawQuantityBox(bool mouseOwner, bool up, Vector2 loc, float scale, float alpha) {
    float pulse = 1;
    bool clicked = false;
    if (mouseOwner) {
        const Rectangle box{int(loc.X - 16 * scale), int(loc.Y - 16 * scale), int(32 * scale), int(32 * scale)};
        if (MouseMgr::IsMouseInRect(true, box)) {
            pulse = 1.2f;
            clicked = MouseMgr::IsClick(true);
        }
    }
    DrawArrow(loc, up ? ARROW_UP : ARROW_DOWN, alpha, scale * pulse);
    return clicked;
}

// Slots are 30 px apart at scale 1, so slot 2 lies 60 px from loc. The next free slot is returned,
// which lets a caller chain calls to build a row. The pivot is the middle of the cell's top edge,
// so the icon hangs below loc and mirrors evenly.
int InterfaceRender::DrawStatusIcon(Vector2 loc, int slot, int icon, float r, float g, float b, float scale,
                                    bool flip) {
    const Vector2 at = GetFlipAdjustedVec(loc + Vector2{slot * 30 * scale, 0}, flip);
    Blit(interfaceTex, at, StatRect(icon), Color{r, g, b, 0.75f}, 0, Vector2{32, 0},
         Vector2{scale / 2, scale / 2});
    return slot + 1;
}

// The plain icon goes first so that the sprite lies over it. The sprite's offset is added before
// the flip and is mirrored with the row. The slot counts as used even when there is no particle
// sheet.
int InterfaceRender::DrawStatusIcon(Vector2 loc, int slot, int icon, float r, float g, float b, float scale,
                                    bool flip, int sprite, Color spriteColor, float spriteSize) {
    DrawStatusIcon(loc, slot, icon, r, g, b, scale, flip);
    XTexture* sheet = ParticleSheet();
    if (sheet != nullptr) {
        const Vector2 at = GetFlipAdjustedVec(loc + Vector2{slot * 30 * scale, 0} + Vector2{12, 24} * scale, flip);
        const float s = scale * 0.25f * spriteSize;
        sheet->Draw(at, sprite, Vector2{s, s}, 0, spriteColor.R, spriteColor.G, spriteColor.B, spriteColor.A);
    }
    return slot + 1;
}

// Uses the slot spacing of DrawStatusIcon, but the picture is centred on the row's line. The
// factor 0.325 brings a 128 px item cell to about 42 px.
int InterfaceRender::DrawStatueIcon(Vector2 loc, int slot, int img, float scale, bool flip) {
    const Vector2 at = GetFlipAdjustedVec(loc + Vector2{slot * 30 * scale, 0}, flip);
    DrawItem(at, img, 1, 1, 0.325f * scale);
    return slot + 1;
}

// Centred on the row's line as DrawStatueIcon does it, where DrawStatusIcon hangs its icon below.
// At scale 1 the icon is about 22 px wide.
int InterfaceRender::DrawStatueStatusIcon(Vector2 loc, int slot, int icon, float r, float g, float b, float scale,
                                          bool flip) {
    const Vector2 at = GetFlipAdjustedVec(loc + Vector2{slot * 30 * scale, 0}, flip);
    Blit(interfaceTex, at, StatRect(icon), Color{r, g, b, 0.75f}, 0, Vector2{32, 32},
         Vector2{0.35f * scale, 0.35f * scale});
    return slot + 1;
}

// The indices follow no formula, hence the table. Any kind outside 1 to 8 shares the picture of
// kind 2.
int InterfaceRender::GetMerchantImgIdx(int kind) {
    switch (kind) {
        case 1: return 213;
        case 2: return 212;
        case 3: return 215;
        case 4: return 214;
        case 5: return 433;
        case 6: return 432;
        case 7: return 434;
        case 8: return 441;
        default: return 212;
    }
}
