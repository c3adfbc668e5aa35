/*
 * Builds the title logo from a table of sprite cells and lays it over the screen. Update moves the
 * clocks and the menu fade, Prepare renders the pieces into an off-screen target from those
 * values, and Draw puts that target on screen through the invert effect. Init has to run first,
 * and again after Reset, since Reset drops the effect. Nothing here advances the frame clock that
 * drives the endless rotations; it is only read and reset.
 */
#include "world/game/LogoRender.h"
#include "core/DrawTrace.h"

#include <algorithm>
#include <cmath>

#include "world/map/LayerTintCatalog.h"
#include "gfx/ScrollManager.h"
#include "platform/Content.h"
#include "world/player/Player.h"
#include "core/Rand.h"
#include "audio/Sound.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "core/GameClock.h"

namespace {

EffectParameterRef invertVal("val"), invertAlpha("alpha");

constexpr float PI = 3.14159265358979f;

// A ramp: 0 before drawFrame = t - r, rising to 1 at t (with a flicker while
// rising), then 1.
float Ramp(float t, float r) {
    // drawFrame starts at -1, so a ramp beginning at 0 stays dark for the first second.
    float d = LogoRender::drawFrame;
    if (d < t - r) return 0;
    if (d >= t) return 1;
    // With t = 3 and r = 2.8 the ramp starts at 0.2, and drawFrame 1.6 gives 1.4 / 2.8 = 0.5 plus
    // the flicker. Each call rolls its own flicker, and just before t the sum can slightly pass 1.
    return (d - (t - r)) / r + Rand::GetRandomFloat(0, 0.01f);
}

// A turn that winds down to 0 at drawFrame = t.
float Turn(float t) {
    float d = LogoRender::drawFrame;
    // The cosine is flat at zero, so the turn eases to a stop instead of halting abruptly.
    // Turn(2.5) is about 0.36 at drawFrame 0 and 0 from 2.5 on.
    return d <= t ? 1 - std::cos((t - d) * 0.35f) : 0;
}

// Where a piece sits: the centre, the point on the alignment circle, or an
// offset from the centre scaled with the logo.
enum Anchor { AT_C, AT_C2, AT_OFFSET };

// One row of the logo: cell, anchor (offset), scale source and factor,
// rotation, ramps for colour and alpha, alpha factor.
struct Piece {
    int cell;
    Anchor anchor;
    Vector2 offset;
    bool baseScale;     // s0 instead of s
    float scaleFac;
    float scaleGrowDiv; // scale x (1 + drawFrame / div) when above 0
    int rotKind;        // 0 fixed, 1 frame x k + c, 2 turn(t) x k, 3 alignment r
    // For rotKind 2, rotK is the time handed to Turn and rotC the factor on its result; for kind 1
    // they are the speed and the starting angle.
    float rotK, rotC;
    // Each pair is the end time and the length of a Ramp: colT 2.25 with colR 2.1 runs from 0.15
    // to 2.25.
    float colT, colR, alphaT, alphaR;
    float alphaFac;
};

// Rows are drawn in this order, so later ones lie over earlier ones. By drawFrame 4.2 every ramp
// is full and every Turn at rest, inside the cap of 5; only the rows of rotKind 1 keep rotating
// after that.
constexpr Piece PIECES[] = {
    {LogoRender::IMG_O_RING_1, AT_C, {}, false, 1, 0, 1, 1.f / 6, 0, 1.0f, 1.0f, 1.0f, 1.0f, 1},
    {LogoRender::IMG_O_RING_2, AT_C, {}, true, 1, 0, 1, -1.f / 8, 0, 1.2f, 1.1f, 1.2f, 1.1f, 1},
    {LogoRender::IMG_O_RING_1, AT_C, {}, false, 0.95f, 0, 1, -1.f / 16, 0, 1.2f, 1.1f, 1.2f, 1.1f, 0.5f},
    {LogoRender::IMG_STARS, AT_C, {}, true, 1, 0, 0, 0, 0, 3.0f, 2.8f, 3.0f, 2.8f, 1},
    {LogoRender::IMG_STARS, AT_C, {}, false, 1, 200, 0, 0, PI, 3.0f, 2.8f, 3.0f, 2.8f, 0.35f},
    {LogoRender::IMG_TRIS, AT_C, {}, false, 1, 0, 0, 0, 0, 3.0f, 2.9f, 3.0f, 2.9f, 1},
    {LogoRender::IMG_TRIS, AT_C, {}, false, 1, 0, 0, 0, 2.62f, 3.0f, 2.9f, 3.0f, 2.9f, 0.2f},
    {LogoRender::IMG_ROOTS, AT_C, {}, false, 1, 300, 0, 0, 0, 3.25f, 3.2f, 3.25f, 3.2f, 1},
    {LogoRender::IMG_LAND, AT_C, {}, false, 1, 0, 0, 0, 0, 2.25f, 2.1f, 2.25f, 2.1f, 1},
    {LogoRender::IMG_EARTH, AT_C, {}, false, 1, 0, 0, 0, 0, 3.5f, 2.0f, 3.5f, 2.0f, 1},
    {LogoRender::IMG_O_BODY_1, AT_C, {}, false, 1, 0, 2, 2.8f, 1, 1.8f, 1.5f, 1.8f, 1.5f, 0.5f},
    {LogoRender::IMG_O_BODY_2, AT_C, {}, false, 1, 0, 2, 3.5f, 1, 1.9f, 1.5f, 1.9f, 1.5f, 0.5f},
    {LogoRender::IMG_ALIGNMENT, AT_C, {}, false, 1, 0, 3, 0, 0, 3.0f, 1.0f, 3.0f, 1.0f, 1},
    {LogoRender::IMG_REL_BODY_1, AT_C2, {}, false, 1, 0, 2, 3.0f, 3, 2.0f, 1.5f, 2.0f, 1.5f, 0.5f},
    {LogoRender::IMG_REL_BODY_2, AT_C2, {}, false, 1, 0, 2, 3.5f, 1.8f, 2.2f, 1.5f, 2.2f, 1.5f, 0.5f},
    {LogoRender::IMG_REL_BODY_3, AT_C2, {}, false, 1, 0, 2, 3.7f, 1.2f, 2.4f, 1.6f, 2.4f, 1.6f, 0.5f},
    {LogoRender::IMG_REL_BODY_4, AT_C2, {}, false, 1, 0, 2, 4.0f, 1, 2.6f, 1.5f, 2.6f, 1.5f, 0.5f},
    {LogoRender::IMG_REL_BODY_5, AT_C2, {}, false, 1, 0, 2, 4.2f, 1, 2.8f, 1.5f, 2.8f, 1.5f, 0.5f},
    {LogoRender::IMG_RING, AT_C, {}, false, 1.14f, 0, 1, -0.5f, 0, 1.8f, 1.5f, 1.8f, 1.5f, 0.5f},
    {LogoRender::IMG_RING, AT_C, {}, false, 0.85f, 0, 1, -0.6f, 1, 1.9f, 1.5f, 1.9f, 1.5f, 0.5f},
    {LogoRender::IMG_RING, AT_C2, {}, false, 2.3f, 0, 1, -0.5f, 0, 2.0f, 1.5f, 2.0f, 1.5f, 0.5f},
    {LogoRender::IMG_RING, AT_C2, {}, false, 1.8f, 0, 1, -0.6f, 1, 2.2f, 1.5f, 2.2f, 1.5f, 0.5f},
    {LogoRender::IMG_RING, AT_C2, {}, false, 1.34f, 0, 1, -0.8f, 2, 2.4f, 1.6f, 2.4f, 1.6f, 0.5f},
    {LogoRender::IMG_RING, AT_C2, {}, false, 0.71f, 0, 1, -0.7f, 3, 2.8f, 1.5f, 2.6f, 1.5f, 0.5f},
    {LogoRender::IMG_RING, AT_C2, {}, false, 1, 0, 1, -0.9f, 4, 2.8f, 1.5f, 2.8f, 1.5f, 0.5f},
    {LogoRender::IMG_ORUL, AT_OFFSET, {320, -64}, false, 1, 0, 0, 0, 0, 2.1f, 1.7f, 2.1f, 1.7f, 1},
    {LogoRender::IMG_AND, AT_OFFSET, {397, 40}, false, 1, 0, 0, 0, 0, 2.3f, 1.7f, 2.3f, 1.7f, 1},
    {LogoRender::IMG_ALDRENE, AT_OFFSET, {324, 99}, false, 1, 0, 0, 0, 0, 2.5f, 1.7f, 2.5f, 1.7f, 1},
};

bool MovingToward(const MenuMgr& m, int a, int b) {
    return m.transMode == 1 && (m.transLevel == a || m.transLevel == b);
}

}  // namespace

bool LogoRender::Init(ContentManager* content) {
    // Without the sheet the logo draws nothing rather than cells of another sheet.
    logoTexIdx = Textures::HasTexture("logosegs") ? Textures::GetTextureIdx("logosegs") : -1;
    // Only a missing effect makes Init fail; a missing sheet is tolerated.
    invertEffect = content->LoadEffect("fx/invert");
    return invertEffect != nullptr;
}

void LogoRender::Reset() {
    logoTexIdx = 0;
    frame = 0;
    drawFrame = -1;
    drawAlpha = 0;
    scale = 1;
    logoAlpha = 0;
    invertEffect = nullptr;
}

bool LogoRender::ShowsLogo(int screen) {
    switch (screen) {
        case 0: case 1: case 2: case 19: case 20: case 21: case 28: case 30: case 31: case 32: case 34: case 37:
            return true;
        default:
            return false;
    }
}

void LogoRender::Update(Player* mainPlayer) {
    float ft = GameClock::frameTime;
    // drawAlpha starts at 0 and drawFrame at -1, so this clock runs one second ahead until it
    // reaches its cap.
    if (drawAlpha < 5) drawAlpha = std::min(5.f, drawAlpha + ft);
    float prev = drawFrame;
    drawFrame = std::min(5.f, drawFrame + ft);
    // The crossing test plays the sound once per run, because drawFrame never falls back except
    // through Reset.
    if (prev <= 0.2f && drawFrame > 0.2f) Sound::PlaySnd("omistart");

    float target = 0;
    if (mainPlayer != nullptr) {
        const MenuMgr& m = mainPlayer->menuMgr;
        target = ShowsLogo(m.curLev) ? 1.f : 0.f;
        // During a transition the destination overrides the current screen, so the fade starts
        // before the new screen is reached. Other destinations keep the target of the current one.
        if (m.transMode == 1) {
            if (m.transLevel == 1) target = 1;
            else if (m.transLevel == 3 || m.transLevel == 15) target = 0;
        }
    }
    // The fade moves by one per second, and the clamp to the target stops it from overshooting and
    // oscillating.
    if (logoAlpha < target) logoAlpha = std::min(target, logoAlpha + ft);
    else if (logoAlpha > target) logoAlpha = std::max(target, logoAlpha - ft);
}

// Leaves auxTarg bound, so the caller has to set another render target before Draw uses it as a
// texture.
void LogoRender::Prepare(Player* p, GraphicsDevice* device, RenderTarget2D* auxTarg) {
    device->SetRenderTarget(auxTarg);
    device->Clear(Color::Black());
    Vector2 view = ScrollManager::screenSize;
    Vector2 c = view / 2;
    float s0 = view.Y / 1180.f * (1 - drawFrame / 100);
    // s0 is the steady scale and s adds a slow pulse. At a view height of 1180 and drawFrame 5, s0
    // is 0.95 and s swings between 0.945 and 0.955.
    float s = view.Y / 1180.f * (1 - drawFrame / 100 + 0.005f * std::cos(frame));
    if (p != nullptr && MovingToward(p->menuMgr, 3, 15)) {
        s0 += 0.05f * p->menuMgr.transFrame;
        s += 0.05f * p->menuMgr.transFrame;
    }
    scale = s;

    XTexture* sheet = Textures::Get(logoTexIdx);
    SpriteTools::BeginAlpha();
    if (sheet != nullptr) {
        // The alignment angle settles at -2.62 radians, which puts c2 about 140 px left of and 81
        // px above the centre at scale 1. The piece with rotKind 3 uses the same angle, so it
        // stays in line with the pieces anchored there.
        float r = -2.62f + Turn(2.5f);
        Vector2 c2 = c + Vector2{std::cos(r), std::sin(r)} * 162 * s;
        for (const Piece& pc : PIECES) {
            float sc = (pc.baseScale ? s0 : s) * pc.scaleFac;
            if (pc.scaleGrowDiv > 0) sc *= 1 + drawFrame / pc.scaleGrowDiv;
            float rot = 0;
            switch (pc.rotKind) {
                case 0: rot = pc.rotC; break;
                case 1: rot = frame * pc.rotK + pc.rotC; break;
                case 2: rot = pc.rotC * Turn(pc.rotK); break;
                case 3: rot = r; break;
            }
            Vector2 at = pc.anchor == AT_C ? c : (pc.anchor == AT_C2 ? c2 : c + pc.offset * s);
            float colA = Ramp(pc.colT, pc.colR);
            // Equal ramps share one value, so colour and alpha flicker together; a second call
            // would roll a different flicker.
            float alphaA = (pc.colT == pc.alphaT && pc.colR == pc.alphaR) ? colA : Ramp(pc.alphaT, pc.alphaR);
            sheet->Draw(at, pc.cell, Vector2{sc, sc}, rot, colA, colA, colA, alphaA * pc.alphaFac);
        }
    }
    SpriteTools::End();
    // Runs even without a sheet, and after the sprite batch has ended, so it comes on top of the
    // pieces.
    LayerTintCatalog::DrawParchmentOnly();
}

void LogoRender::Draw(RenderTarget2D* auxTarg) {
    DrawTrace::Step("LogoRender.Draw");
    if (auxTarg == nullptr) return;
    // The inversion starts at drawAlpha 3, is half done at 4 and complete at 5.
    float val = drawAlpha <= 3 ? 0 : std::min(1.f, (drawAlpha - 3) / 2);
    // Past drawFrame 3 the logo dims from 1 through 0.8 at 4 to 0.6 at 5, where it stays, all
    // scaled by the menu fade.
    float alpha = logoAlpha * (drawFrame <= 3 ? 1 : 0.6f + 0.4f * (5 - drawFrame) / 2);
    if (invertEffect != nullptr) {
        invertVal.In(*invertEffect).SetValue(val);
        invertAlpha.In(*invertEffect).SetValue(alpha);
    }
    Vector2 c = ScrollManager::screenSize / 2;
    // Pivoting on the target's own centre keeps it centred on screen even if the two sizes differ.
    Vector2 pivot{auxTarg->Width / 2.f, auxTarg->Height / 2.f};
    SpriteTools::BeginAlpha(invertEffect);
    SpriteTools::sprite->Draw(auxTarg, c, nullptr, Color::White(), 0, pivot, 1.f);
    SpriteTools::End();
}
