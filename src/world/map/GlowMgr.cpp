/*
 * Collects glows during a frame in two fixed lists and turns them into light. Add culls and stores
 * them; Draw with a sheet adds the normal list to the picture. Prepare subtracts the light-map
 * list from a white target, and Draw with that target subtracts the result from the picture, so
 * places without glows go dark and glows keep their spot bright. That sets the order: Add, then
 * Prepare, then the target Draw, with Update before the next frame's adds because it empties the
 * light-map list.
 */
#include "world/map/GlowMgr.h"

#include <algorithm>
#include <cmath>

#include "core/DrawTrace.h"
#include "core/Rand.h"
#include "world/map/Seg.h"
#include "platform/Content.h"
#include "gfx/SpriteTools.h"
#include "gfx/XTexture.h"
#include "world/map/Map.h"
#include "gfx/ScrollManager.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "world/online/Stats.h"

namespace {

constexpr Vector2 DRIFT[GlowMgr::TOTAL_ADDS] = {{6, 4}, {-3.5f, -7}, {-6, -2.5f}};

// fmod keeps the sign, so -3.5 stays -3.5 and needs the 512 added to become 508.5.
float Wrap512(float v) {
    v = std::fmod(v, 512.f);
    return v < 0 ? v + 512.f : v;
}

EffectParameterRef lightAlpha("alpha"), lightScroll("scroll"), lightScroll2("scroll2"), lightScroll3("scroll3"),
    lightScrollDif("scrollDif"), lightFacParam("lightFac");

}  // namespace

void GlowMgr::Add(int list, Vector2 loc, float r, float g, float b, float size, int type) {
    if (!std::isfinite(loc.X) || !std::isfinite(loc.Y) || !std::isfinite(size))
        return;
    const float radius = 64 * size;
    const Vector2 view = ScrollManager::screenSize;
    // How far the glow lies beyond each edge.
    const float beyond[4] = {-loc.X, -loc.Y, loc.X - view.X, loc.Y - view.Y};
    for (float d : beyond)
        if (d > radius)
            return;
    // Shrinks a glow past the margin, so it is already smaller by the time it is culled. A size of
    // 2 has radius 128; at 32 units beyond EDGE_MARGIN it becomes 1.5.
    if (radius > 0)
        for (float d : beyond)
            if (d > EDGE_MARGIN)
                size *= 1 - (d - EDGE_MARGIN) / radius;
    GlowList& l = List(list);
    // A full list drops the glow without notice.
    if (l.totalGlows >= GlowList::MAX_GLOWS)
        return;
    l.glow[l.totalGlows++] = Glow{loc, r, g, b, size, type};
}

void GlowMgr::Update(float frameTime) {
    // While the counter runs, the alpha rises to 1 within a second; afterwards it falls back as
    // fast.
    if (greenLanternFrame > 0) {
        greenLanternFrame -= frameTime;
        greenLanternAlpha = std::min(1.f, greenLanternAlpha + frameTime);
    } else {
        greenLanternAlpha = std::max(0.f, greenLanternAlpha - frameTime);
    }
    for (int i = 0; i < TOTAL_ADDS; i++) {
        addVec[i].X = Wrap512(addVec[i].X + DRIFT[i].X * frameTime);
        addVec[i].Y = Wrap512(addVec[i].Y + DRIFT[i].Y * frameTime);
    }
    // The light pass runs only where the area darkens; elsewhere nothing takes
    // the light-map glows, so they go here before the next frame adds its own.
    List(GLOW_LIGHTMAP).totalGlows = 0;
}

void GlowMgr::DrawList(XTexture* sheet, GlowList& list, bool lightMap) {
    const float rot = Map::delta / 10;
    for (int i = 0; i < list.totalGlows; i++) {
        const Glow& g = list.glow[i];
        // Light-map glows ignore their type; a glow of another type than normal takes its whole
        // colour from r.
        if (lightMap || g.type == Glow::TYPE_NORMAL)
            sheet->Draw(g.loc, CELL_NORMAL, Vector2{0.6f, 0.6f} * g.size, rot, g.r, g.g, g.b, 1);
        else
            sheet->Draw(g.loc, CELL_WARM, Vector2{0.8f, 0.8f} * g.size, rot, g.r, 0.9f * g.r, 0.9f * g.r, 1);
    }
}

void GlowMgr::Draw(XTexture* sheet) {
    GlowList& l = List(GLOW_NORMAL);
    if (sheet != nullptr && l.totalGlows > 0 && SpriteTools::sprite != nullptr) {
        SpriteTools::BeginAdditive();
        DrawList(sheet, l, false);
        SpriteTools::End();
    }
    // Emptied even when nothing could be drawn, or the glows would pile up into the next frame.
    l.totalGlows = 0;
}

void GlowMgr::Clear() { List(GLOW_NORMAL).totalGlows = 0; }

void GlowMgr::Prepare(XTexture* sheet, RenderTarget2D* lightTarg) {
    DrawTrace::Step("GlowMgr.Prepare");
    GlowList& l = List(GLOW_LIGHTMAP);
    if (lightTarg != nullptr && SpriteTools::sprite != nullptr) {
        GraphicsDevice& device = Platform::Device();
        device.SetRenderTarget(lightTarg);
        // White stands for full darkness here. The target is still bound on return, so the caller
        // has to set the next one.
        device.Clear(Color::White());
        if (sheet != nullptr && l.totalGlows > 0) {
            SpriteTools::BeginSubtractive();
            DrawList(sheet, l, true);
            SpriteTools::End();
        }
    }
    l.totalGlows = 0;
}

void GlowMgr::Draw(RenderTarget2D* lightTarg) {
    DrawTrace::Step("GlowMgr.Draw");
    if (lightTarg == nullptr || SpriteTools::sprite == nullptr || alpha <= 0)
        return;
    if (lightEffect != nullptr) {
        // The screen corner is taken at three depths, so the three scroll offsets follow the
        // camera at different rates, each with its own drift from addVec.
        const Vector2 tl2 = ScrollManager::GetRealLoc({0, 0}, 2), tl4 = ScrollManager::GetRealLoc({0, 0}, 4),
                      tl8 = ScrollManager::GetRealLoc({0, 0}, 8);
        lightAlpha.In(*lightEffect).SetValue(alpha);
        lightScroll.In(*lightEffect).SetValue(tl2 + addVec[0]);
        lightScroll2.In(*lightEffect).SetValue(tl4 + addVec[1]);
        lightScroll3.In(*lightEffect).SetValue(tl8 + addVec[2]);
        lightScrollDif.In(*lightEffect).SetValue(ScrollManager::GetRealLoc(ScrollManager::screenSize, 2) - tl2);
        lightFacParam.In(*lightEffect).SetValue(lightFac);
    }
    GraphicsDevice& device = Platform::Device();
    device.Textures[1] = cloudsTex;
    device.SamplerStates[1] = SamplerState::LinearWrap;
    SpriteTools::BeginSubtractive(lightEffect);
    SpriteTools::sprite->Draw(lightTarg, Vector2{0, 0}, Color{1, 1, 1, alpha});
    SpriteTools::End();
    // Slot 1 is unbound and its sampler set to clamp, so later draws do not inherit the clouds or
    // the wrapping.
    device.Textures[1] = nullptr;
    device.SamplerStates[1] = SamplerState::LinearClamp;
}

void GlowMgr::Init(ContentManager* content) {
    if (content == nullptr) return;
    lightEffect = content->LoadEffect("fx/lightmap");
    cloudsTex = content->LoadTexture("gfx/waterstain");
}

float GlowMgr::GetBossProgress(const std::string& flag) { return Stats::GetBossProg(flag); }

void GlowMgr::AddBossCandles(const Seg& s, Vector2 p) {
    const float P = std::clamp(GetBossProgress(s.strFlag), 0.f, 1.f);
    const float sz = ScrollManager::GetSize(1);
    for (int k = 0; k < 9; k++) {
        float b = 0;
        // Progress lights the nine candles one after another: at 0.5, k 0 to 3 are full, k 4 gets
        // (0.5 - 4/9) * 9 = 0.5, and the rest are skipped.
        if (P > (k + 1) / 9.f) b = 1;
        else if (P > k / 9.f) b = (P - k / 9.f) * 9;
        if (b <= 0) continue;
        const Vector2 at = p + Vector2{-40 + 10.2f * k, -150 - (k % 2 ? 10.f : 0.f)} * sz;
        // The random sizes change with each call, which makes the flames flicker.
        Add(GLOW_NORMAL, at, b, b, b, Rand::GetRandomFloat(0.1f, 0.15f) * sz);
        Add(GLOW_NORMAL, at, b, 0, 0, Rand::GetRandomFloat(0.2f, 0.25f) * sz);
        Add(GLOW_NORMAL, at, 0.1f * b, 0, 0, Rand::GetRandomFloat(1, 1.05f) * sz);
        if (k % 3 == 0) Add(GLOW_LIGHTMAP, at, 0.5f * b, 0.3f * b, 0.1f * b, 5 * b);
    }
}

void GlowMgr::Reset() {
    for (int i = 0; i < TOTAL_LISTS; i++) {
        glowList[i].totalGlows = 0;
        glowList[i].idx = i;
    }
    alpha = 0;
    lightFac = 1;
    for (Vector2& v : addVec)
        v = {0, 0};
    greenLanternFrame = greenLanternAlpha = 0;
    // Init has to run again after this, as the effect and texture pointers are dropped.
    lightEffect = nullptr;
    cloudsTex = nullptr;
}
