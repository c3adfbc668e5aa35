/*
 * Turns the grading records of a camera's current and previous area into shader parameters and
 * into bloom, glow and weather settings, and draws the parchment overlay and border. Layer batches
 * get their colours from SetBloomTint and the whole view from PrepareMainEffect; both bind the
 * parchment to texture slot 1, which Finalize releases before it draws the overlay and border. The
 * values meant for bloom, glows and weather are shared fields that keep their last setting until
 * something writes them again. The slider editor at the end changes one record of the same table,
 * so its clicks reach the next grade, and closing it writes the whole table as text.
 */
#include "world/map/LayerTintCatalog.h"
#include "core/Settings.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "core/DrawTrace.h"
#include "core/GameConsole.h"
#include "gfx/BloomComponent.h"
#include "gfx/SpriteTools.h"
#include "input/MouseMgr.h"
#include "world/map/AldreneMgr.h"
#include "world/map/GlowMgr.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "gfx/ScrollManager.h"
#include "world/map/Seg.h"
#include "platform/Content.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "world/player/Player.h"
#include "world/game/GameStateManager.h"
#include "ui/Text.h"

namespace {

using GSM = GameStateManager;

constexpr float PI_F = 3.14159265f;

// Set every frame: each name is looked up once per effect.
EffectParameterRef pTR("tR"), pTG("tG"), pTB("tB"), pBR("bR"), pBG("bG"), pBB("bB"), pK("k"), pKcube("kcube"),
    pBrite("brite"), pBurnR("burnR"), pBurnG("burnG"), pBurnB("burnB"), pGamma("gamma");
// The layer shader and the parchment overlay below both have parameters called r, g and b; each
// keeps its own set of references.
EffectParameterRef lR("r"), lG("g"), lB("b"), lSat("sat"), lTint("tint"), lDetail("detailAlpha"),
    lScreenX("screenSizeX"), lScreenY("screenSizeY"), lX1("detailX1"), lX2("detailX2"), lY1("detailY1"),
    lY2("detailY2");
EffectParameterRef bBase("baseFac"), bParch("parchFac"), bH("h"), bFrame("frame");
EffectParameterRef oPX("pX"), oPY("pY"), oPA("pA"), oR("r"), oG("g"), oB("b");

// A null effect is skipped here, so the grading code can run its other steps when a shader did not
// load.
void Set(Effect* e, EffectParameterRef& p, float v) {
    if (e) p.In(*e).SetValue(v);
}

// Rounds down rather than toward zero, so a negative scroll still wraps forward: -0.25 gives 0.75.
float Frac(float v) { return v - std::floor(v); }

// The last kind reported as unknown. Get runs many times a frame, so this keeps one bad kind from
// filling the console; a different bad kind is reported again.
int lastBadKind = -1000;

// The Aldrene look of step 10 for one shrine at weight w.
void ApplyAldrene(const Aldrene& a, float w, float& burnR, float& burnG, float& burnB, float& brite, float& sat,
                  float& gamma, float& leaves) {
    // The claim strength runs from 0.25 at claimFrame 0 to 1 at claimFrame 1 and stays there; 0.5
    // gives 0.625.
    float c = std::min(0.25f + 0.75f * a.claimFrame, 1.f);
    if (a.shrine) {
        burnR -= 2 * c * w;
        burnG -= 2 * c * w;
        burnB -= 2 * c * w;
        brite += 0.1f * c * w;
        // Must follow the burn and brite lines, which use the full strength. With c = 1 and w = 1
        // the burns drop by 2 and brite gains 0.1, then c becomes 0.75, so sat is scaled by 0.75
        // and gamma loses 0.075.
        c *= 0.75f;
    }
    // Moves sat toward sat x c by the weight: w = 0 leaves it alone, w = 1 gives the full product.
    sat += (sat * c - sat) * w;
    gamma += 0.3f * (c - 1) * w;
    // Desecration takes away green and blue but leaves red, which pushes the picture toward red.
    if (a.desecrationFrame > 0) {
        burnG -= a.desecrationAlpha * w;
        burnB -= a.desecrationAlpha * w;
    }
    if (a.creed == 4) leaves += (1 + 0.3f * (1 - c)) * w;
}

}  // namespace

// The reference points into the live table, so edits and Reset show through it. Kind -1 also lands
// on record 0, which is why the grading methods test for -1 themselves before they blend.
const LayerTintData& LayerTintCatalog::Get(int kind) {
    if (kind >= 0 && kind < TOTAL_KINDS) return layerTintData[size_t(kind)];
    if (kind != lastBadKind) {
        lastBadKind = kind;
        GameConsole::WriteLine("grading: area kind " + std::to_string(kind) + " is not in the table; graded as 0");
    }
    return layerTintData[0];
}

float LayerTintCatalog::GetIndoorf(int kind) { return Get(kind).indoorf; }
float LayerTintCatalog::GetLightMap(int layer) { return Get(layer).lightMap; }

// With no content manager nothing changes, and GlowMgr is not initialised either.
void LayerTintCatalog::Init(ContentManager* content) {
    if (content == nullptr) return;
    parchmentTex = content->LoadTexture("gfx/parchment");
    parchmentEffect = content->LoadEffect("fx/parchment");
    gameParchEffect = content->LoadEffect("fx/gameparch");
    GlowMgr::Init(content);
}

// The asset pointers are only cleared, nothing is freed here. Until Init runs again the overlay
// and border are skipped. GlowMgr's state is left to its own Reset.
void LayerTintCatalog::Reset() {
    layerTintData = BuildLayerTintTable();
    workingLayerTintData = LayerTintData();
    parchmentTex = nullptr;
    parchmentEffect = gameParchEffect = nullptr;
    dev = false;
    tablePath.clear();
    lastBadKind = -1000;
}

// A fixed grade that reads no area record. The bloom and glow settings are written even without an
// effect, and they stay in force until PrepareMainEffect runs with two valid areas.
void LayerTintCatalog::PrepareMenuEffect(Effect* effect) {
    if (effect != nullptr) {
        for (EffectParameterRef* p : {&pTR, &pTG, &pTB, &pBR, &pBG, &pBB, &pBrite}) p->In(*effect).SetValue(1.0f);
        for (EffectParameterRef* p : {&pBurnR, &pBurnG, &pBurnB, &pK}) p->In(*effect).SetValue(0.0f);
        pGamma.In(*effect).SetValue(0.1f);
        pKcube.In(*effect).SetValue(0.05f);
    }
    BloomComponent::lightFac = 0;
    BloomComponent::floorValue = 0;
    GlowMgr::alpha = 0;
    BloomComponent::bloomBase = 1;
    BloomComponent::bloomThreshhold = 0.1f;
    BloomComponent::bloomIntensity = 1;
    BloomComponent::bloomSat = 0;
    BloomComponent::baseSat = 0;
    BloomComponent::bloomVignette = 2;
}

void LayerTintCatalog::SetBloomTint(Effect* effect, int l, float detailFactor, Player* p) {
    if (effect == nullptr) return;
    // The index is used below for the tint records, the detail strengths and the layer depths, so
    // it has to be in range before any of them is read.
    l = std::clamp(l, 0, LayerTintData::TOTAL_LAYER_TINTS - 1);
    float r = 1, g = 1, b = 1, sat = 1, tint = 0;
    const CamMgr* cam = p ? &p->camMgr : nullptr;
    // While either area is negative the neutral colours above are kept, rather than the look of
    // kind 0 that Get would return.
    if (cam != nullptr && cam->curLayer >= 0 && cam->prevLayer >= 0) {
        const int cur = cam->curLayer, prev = cam->prevLayer;
        const float t = cam->layerTransitionFrame;
        r = Blend(cur, prev, t, [l](const LayerTintData& d) { return d.layerTintLayer[size_t(l)].r; });
        g = Blend(cur, prev, t, [l](const LayerTintData& d) { return d.layerTintLayer[size_t(l)].g; });
        b = Blend(cur, prev, t, [l](const LayerTintData& d) { return d.layerTintLayer[size_t(l)].b; });
        sat = Blend(cur, prev, t, [l](const LayerTintData& d) { return d.layerTintLayer[size_t(l)].sat; });
        tint = Blend(cur, prev, t, [l](const LayerTintData& d) { return d.layerTintLayer[size_t(l)].tint; });
        if (cur == Map::LAYER_SHIP_OUT || cur == Map::LAYER_STORMY) {
            const float flash = MapMgr::LightningFlash(MapMgr::lightningFrame);
            if (flash > 0) {
                static constexpr float K[5] = {0.5f, 0.4f, 0.3f, 0.2f, 0.1f};
                // The first five layers take less of the flash: at full flash layer 0 gains 0.25,
                // layer 4 gains 0.05, and layers from 5 up gain 0.5.
                const float add = flash * 0.5f * (l < 5 ? K[l] : 1.f);
                r += add;
                g += add;
                b += add;
                sat *= add;
            }
        }
        if (cam->scarecrowfreak > 0) {
            // The share of light the fright removes from each layer. At full fright layer 1 keeps
            // 5 percent, layer 4 keeps 30 percent, and layers not listed go black.
            const float k = l == 1 || l == 13 ? 0.95f : l == 2 ? 0.9f : l == 3 || l == 14 ? 0.8f : l == 4 ? 0.7f : 1.f;
            r *= 1 - k * cam->scarecrowfreak;
            g *= 1 - k * cam->scarecrowfreak;
            b *= 1 - k * cam->scarecrowfreak;
        }
    }
    Set(effect, lR, r);
    Set(effect, lG, g);
    Set(effect, lB, b);
    Set(effect, lSat, sat);
    Set(effect, lTint, tint);
    if (!SpriteTools::detailRenderMode) {
        // Zero detail alpha stands in for the rest of the set-up: the detail coordinates and
        // texture slot 1 are left as they were.
        Set(effect, lDetail, 0);
        return;
    }
    static constexpr float DETAIL[LayerTintData::TOTAL_LAYER_TINTS] = {1.4f, 1.35f, 1.25f, 1.2f, 1.2f, 1.0f, 1.1f,
                                                           1.2f, 1.25f, 1.35f, 1.4f, 1.35f, 1.25f, 1.2f,
                                                           1.2f, 1.0f, 1.1f, 1.2f, 1.25f};
    Set(effect, lDetail, detailFactor * DETAIL[l]);
    Set(effect, lScreenX, ScrollManager::screenSize.X);
    Set(effect, lScreenY, ScrollManager::screenSize.Y);
    const float depth = Layer::DEPTHS[l];
    // The corners of the view itself, so the grain stays on the world at any view size.
    const Vector2 tl = ScrollManager::GetRealLoc({0, 0}, depth), br = ScrollManager::GetRealLoc(ScrollManager::screenSize, depth);
    // 1280 units across or 720 down move the detail coordinate by 1. A left edge at 560 gives (560
    // + 2000) / 1280 = 2.
    Set(effect, lX1, (tl.X + 2000) / 1280);
    Set(effect, lX2, (br.X + 2000) / 1280);
    Set(effect, lY1, tl.Y / 720);
    Set(effect, lY2, br.Y / 720);
    Platform::Device().Textures[1] = parchmentTex;
}

// The numbered steps depend on their order. Brite, sat, gamma and the burns are gathered in locals
// and sent only at steps 13 to 15, so each step builds on the ones before it; the bloom values are
// written at once and then adjusted in place. A limit holds only for its own step: respawning
// keeps sat at 0.3 or more, yet the fright can still take it to 0.
void LayerTintCatalog::PrepareMainEffect(Effect* effect, int cur, int prev, float t, Player* p) {
    // Returns before anything is written, so the effect and the shared settings keep their
    // previous values.
    if (cur == -1 || prev == -1) return;
    auto blend = [&](auto field) { return Blend(cur, prev, t, field); };

    // 1-2: the blends.
    Platform::Device().Textures[1] = parchmentTex;
    // Kept in a local as well, because the light buff in step 8 depends on how dark the area is.
    const float lightMap = blend([](const LayerTintData& d) { return d.lightMap; });
    GlowMgr::alpha = lightMap;
    Set(effect, pTR, blend([](const LayerTintData& d) { return d.tR; }));
    Set(effect, pTG, blend([](const LayerTintData& d) { return d.tG; }));
    Set(effect, pTB, blend([](const LayerTintData& d) { return d.tB; }));
    Set(effect, pBR, blend([](const LayerTintData& d) { return d.bR; }));
    Set(effect, pBG, blend([](const LayerTintData& d) { return d.bG; }));
    Set(effect, pBB, blend([](const LayerTintData& d) { return d.bB; }));
    Set(effect, pK, 0);
    Set(effect, pKcube, 0.03f);
    // A record's brite of 1 reaches the later steps as 0.75.
    float brite = 0.75f * blend([](const LayerTintData& d) { return d.brite; });
    float sat = blend([](const LayerTintData& d) { return d.sat; });
    float gamma = blend([](const LayerTintData& d) { return d.gamma; });
    float burnR = blend([](const LayerTintData& d) { return d.burnR; });
    float burnG = blend([](const LayerTintData& d) { return d.burnG; });
    float burnB = blend([](const LayerTintData& d) { return d.burnB; });
    BloomComponent::bloomBase = blend([](const LayerTintData& d) { return d.bloomBase; });
    BloomComponent::bloomIntensity = blend([](const LayerTintData& d) { return d.bloomIntensity; });
    BloomComponent::bloomSat = blend([](const LayerTintData& d) { return d.bloomSat; });
    BloomComponent::bloomThreshhold = blend([](const LayerTintData& d) { return d.bloomThreshhold; });
    BloomComponent::floorValue = blend([](const LayerTintData& d) { return d.floorVal; });

    // 3: the end of a boss fight.
    if (GSM::flashingEndFrame > 2) {
        // Counting from 2 makes the look start at zero without a jump; at 3 it has added 0.3 to
        // gamma and 0.5 to brite.
        gamma += 0.3f * (GSM::flashingEndFrame - 2);
        brite += 0.5f * (GSM::flashingEndFrame - 2);
    }
    // 4: respawning.
    if (p != nullptr && p->respawnFrame > 0) {
        const float r = p->respawnFrame;
        // Replaces the area's bloomBase instead of lowering it: respawnFrame 0.5 gives 0.5, and
        // from 0.8 on it rests at 0.2. The limits on gamma and sat also lift an area that was
        // already below them.
        BloomComponent::bloomBase = std::max(1 - r, 0.2f);
        BloomComponent::bloomThreshhold = std::max(BloomComponent::bloomThreshhold - r, 0.2f);
        gamma = std::max(gamma - 0.2f * r, -0.1f);
        sat = std::max(sat - 0.2f * r, 0.3f);
    }
    // 5: fast travel.
    if (p != nullptr && p->fastTravelFrame > 1 && p->fastTravelFrame < 3) {
        // Rises from 0 to 1 and falls back: 1.5 gives 0.5, 2 gives 1 and 2.75 gives 0.25. Running
        // after the respawn step, it overrides that step's bloomBase when both are active.
        const float ft = p->fastTravelFrame, q = ft < 2 ? ft - 1 : 3 - ft;
        BloomComponent::bloomBase = std::max(1 - q, 0.2f);
        gamma = std::max(gamma - 0.2f * q, -0.1f);
        sat = std::max(sat - 0.2f * q, 0.3f);
    }
    // 6: the light settings.
    GlowMgr::lightFac = blend([](const LayerTintData& d) { return d.lightFac; });
    BloomComponent::lightThresh = blend([](const LayerTintData& d) { return d.lightThresh; });
    BloomComponent::lightBlue = blend([](const LayerTintData& d) { return d.lightBlue; });
    BloomComponent::lightRed = blend([](const LayerTintData& d) { return d.lightRed; });
    // Blends an on/off switch, not the light-map value: going from an area without a light map to
    // one with it, t = 0.25 gives 0.25 however strong that map is. This is separate from
    // GlowMgr::lightFac, which comes from the record.
    BloomComponent::lightFac = blend([](const LayerTintData& d) { return d.lightMap > 0 ? 1.f : 0.f; });
    BloomComponent::lightDesat = blend([](const LayerTintData& d) { return d.lightDesat; });
    BloomComponent::darkBlur = blend([](const LayerTintData& d) { return d.darkBlur; });
    // 7: a level up.
    if (p != nullptr && p->levelupFrame > 0) {
        const float u = p->levelupFrame;
        float e = 0;
        if (u < 2.1f) e = u / 1.5f;
        else if (u > 2 && u < 4) e = (4 - u) / 4;
        BloomComponent::bloomIntensity += e;
        BloomComponent::bloomSat += e;
    }
    Character* c = p ? CharMgr::Get(p->charIdx) : nullptr;
    // A character that no longer exists counts as none, for both the light buff and the shrine
    // lookup.
    if (c != nullptr && !c->exists) c = nullptr;
    // 8: a light buff where the area darkens.
    if (c != nullptr && c->buffs.GetLight() > 0 && lightMap > 0) {
        float l = c->buffs.GetLight();
        // Eases the buff in where the darkening is slight: a light map of 0.1 gives half of it,
        // and at 0.2 the factor reaches 1, so there is no step.
        if (lightMap < 0.2f) l *= 5 * lightMap;
        BloomComponent::bloomIntensity += l;
        BloomComponent::bloomSat = std::max(BloomComponent::bloomSat - 0.5f * l, 0.f);
    }
    // 9: vignette and weather.
    BloomComponent::bloomVignette = GSM::coopPlayerIdx > -1 ? 0 : 0.5f;
    // Held in a local because a shrine in step 10 may add leaves before the weather is set.
    float leaves = blend([](const LayerTintData& d) { return d.leavesAlpha; });
    DotsMgr* dots = p ? &p->camMgr.dotsMgr : nullptr;
    // 10: Aldrenes.
    if (p != nullptr) {
        // During an area change the shrine being entered gains weight with t. If there is none,
        // the one being left fades out with 1 - t. Once the camera has settled, the current shrine
        // has full weight.
        const bool running = p->camMgr.prevLayer != p->camMgr.curLayer;
        const int in = c ? AldreneMgr::GetAldreneIn(*c) : -1;
        if (const Aldrene* a = AldreneMgr::Get(in))
            ApplyAldrene(*a, running ? t : 1, burnR, burnG, burnB, brite, sat, gamma, leaves);
        else if (const Aldrene* was = running ? AldreneMgr::Get(p->pAldrenIn) : nullptr)
            ApplyAldrene(*was, 1 - t, burnR, burnG, burnB, brite, sat, gamma, leaves);
        // Updated only when no change is running, so that through a transition it still names the
        // shrine of the area being left.
        if (!running) p->pAldrenIn = in;
    }
    if (dots != nullptr) {
        dots->dotsAlpha = blend([](const LayerTintData& d) { return d.dotsAlpha; });
        dots->snowAlpha = blend([](const LayerTintData& d) { return d.snowAlpha; });
        dots->rainAlpha = blend([](const LayerTintData& d) { return d.rainAlpha; });
        dots->leavesAlpha = leaves;
    }
    // 11: the scarecrow's fright.
    if (p != nullptr && p->camMgr.scarecrowfreak > 0) {
        const float f = p->camMgr.scarecrowfreak;
        sat *= 1 - f;
        burnR -= 2 * f;
        burnG -= 2 * f;
        burnB -= 2 * f;
    }
    // 12: lightning.
    const float flash = MapMgr::LightningFlash(MapMgr::lightningFrame);
    // Lightning follows the current area alone and is not blended, so it takes full effect as soon
    // as the camera's area changes.
    if (cur == Map::LAYER_SHIP_OUT) {
        brite += 4 * flash;
        sat *= 1 - 0.8f * flash;
        gamma -= 0.2f * flash;
    } else if (cur == Map::LAYER_STORMY) {
        burnR += 2 * flash;
        burnG += 2 * flash;
        burnB += 2 * flash;
        brite += 0.1f * flash;
        const float w = MapMgr::lightningFrame;
        // A short extra spike at the start of the strike: it climbs to 0.5 at 0.05 and is gone at
        // 0.1; at 0.08 it adds 10 x 0.02 = 0.2.
        if (w < 0.1f) brite += 10 * (w > 0.05f ? 0.1f - w : w);
    }
    // 13.
    Set(effect, pBurnR, burnR);
    Set(effect, pBurnG, burnG);
    Set(effect, pBurnB, burnB);
    Set(effect, pBrite, brite);
    // 14: the new game's fade.
    if (GSM::newGameFrame > 0) {
        // Touches only gamma and sat, the two values not sent yet. At newGameFrame 1 gamma gains
        // 1.2 and sat loses 1, stopping at 0.
        gamma += 1.2f * GSM::newGameFrame;
        sat = std::max(sat - GSM::newGameFrame, 0.f);
    }
    // 15.
    Set(effect, pGamma, gamma);
    // Saturation is not a parameter of this effect; it is handed to the bloom component.
    BloomComponent::baseSat = sat;
}

void LayerTintCatalog::DrawBorder() {
    if (parchmentTex == nullptr || SpriteTools::sprite == nullptr) return;
    const Vector2 view = ScrollManager::screenSize;
    // The strip is a thirteenth of the view's width: 98 pixels at 1280. A view narrower than 13
    // pixels gives 0 and no border.
    const int h = int(view.X / 13);
    if (h <= 0) return;
    Effect* e = gameParchEffect;
    Set(e, bBase, 0);
    Set(e, bParch, 0.1f);
    Set(e, bH, float(h) / float(std::max(1, parchmentTex->Height)));
    // Runs from 0 up to 3 and starts over each time Map::delta grows by pi; at pi / 2 it is 1.5.
    Set(e, bFrame, 3 * Frac(2 * Map::delta / (2 * PI_F)));
    SpriteTools::BeginWrappedSubtractive(e);
    // Without the border shader the strip is laid on faintly.
    const Color col = e ? Color::White() : Color{0.1f, 0.1f, 0.1f, 0.1f};
    const int w = int(view.X), ht = int(view.Y);
    // The source areas are as long as the edges they cover, so on a view longer than the texture
    // the strip repeats, which needs the wrapped batch begun above.
    const Rectangle across{0, 0, w, h}, down{0, 0, ht, h};
    SpriteTools::sprite->Draw(parchmentTex, Rectangle{0, 0, w, h}, &across, col, 0);
    // Each strip starts at the next corner clockwise and is turned a further quarter, so that the
    // same side of the texture faces the middle of the view on all four edges.
    SpriteTools::sprite->Draw(parchmentTex, Rectangle{w, 0, ht, h}, &down, col, PI_F / 2);
    SpriteTools::sprite->Draw(parchmentTex, Rectangle{w, ht, w, h}, &across, col, PI_F);
    SpriteTools::sprite->Draw(parchmentTex, Rectangle{0, ht, ht, h}, &down, col, 3 * PI_F / 2);
    SpriteTools::End();
}

void LayerTintCatalog::Finalize(int cur, int prev, float t, Player* p) {
    DrawTrace::Step("LayerTintCatalog.Finalize");
    // Comes before the area test, so the slot is released even when nothing was graded.
    Platform::Device().Textures[1] = nullptr;
    if (cur == -1 || prev == -1) return;
    const float pA = Blend(cur, prev, t, [](const LayerTintData& d) { return d.pA; });
    if (pA > 0 && parchmentTex != nullptr && SpriteTools::sprite != nullptr) {
        const Vector2 view = ScrollManager::screenSize;
        const Vector2 sc = p ? p->camMgr.scroll : ScrollManager::scroll;
        Effect* e = parchmentEffect;
        // The offset completes one cycle per three view widths of scrolling: in a 1280 view a
        // scroll of 960 gives 0.25.
        Set(e, oPX, Frac(sc.X / (3 * view.X)));
        Set(e, oPY, Frac(sc.Y / (3 * view.Y)));
        Set(e, oPA, pA);
        Set(e, oR, Blend(cur, prev, t, [](const LayerTintData& d) { return d.pR; }));
        Set(e, oG, Blend(cur, prev, t, [](const LayerTintData& d) { return d.pG; }));
        Set(e, oB, Blend(cur, prev, t, [](const LayerTintData& d) { return d.pB; }));
        SpriteTools::BeginAlpha(e);
        // With the shader, pA arrives as a parameter and the colour stays opaque; without it, pA
        // goes into the colour's alpha. Using both would apply it twice.
        SpriteTools::sprite->Draw(parchmentTex, Rectangle{0, 0, int(view.X), int(view.Y)},
                                  Color{1, 1, 1, e ? 1.f : pA});
        SpriteTools::End();
    }
    // Drawn last so that it lies over the overlay, and also drawn when the areas have no parchment
    // of their own.
    DrawBorder();
}

void LayerTintCatalog::DrawParchmentOnly() { DrawBorder(); }

// ---- the slider editor -------------------------------------------------

namespace {

// The member pointer lets one entry reach the same field in any record: the working copy in the
// editor and each table record in TableText.
struct Slider {
    const char* name;
    float LayerTintData::*field;
    float lo, hi;
};

// The order here sets both the place on screen and the order in the written text. The limits must
// differ, because the bar divides by hi - lo.
const Slider SLIDERS[] = {
    {"tR", &LayerTintData::tR, 0, 2}, {"tG", &LayerTintData::tG, 0, 2}, {"tB", &LayerTintData::tB, 0, 2}, {"bR", &LayerTintData::bR, 0, 2},
    {"bG", &LayerTintData::bG, 0, 2}, {"bB", &LayerTintData::bB, 0, 2}, {"gamma", &LayerTintData::gamma, -1, 1}, {"brite", &LayerTintData::brite, 0, 3},
    {"bloomThreshhold", &LayerTintData::bloomThreshhold, 0, 1}, {"bloomBase", &LayerTintData::bloomBase, 0, 2},
    {"bloomIntensity", &LayerTintData::bloomIntensity, 0, 3}, {"bloomSat", &LayerTintData::bloomSat, 0, 2},
    {"floorVal", &LayerTintData::floorVal, 0, 1}, {"lightThresh", &LayerTintData::lightThresh, 0, 1}, {"lightBlue", &LayerTintData::lightBlue, 0, 4},
    {"lightRed", &LayerTintData::lightRed, 0, 4}, {"lightDesat", &LayerTintData::lightDesat, 0, 2}, {"darkBlur", &LayerTintData::darkBlur, 0, 1},
    {"bgR", &LayerTintData::bgR, 0, 1}, {"bgG", &LayerTintData::bgG, 0, 1}, {"bgB", &LayerTintData::bgB, 0, 1}, {"burnR", &LayerTintData::burnR, -3, 3},
    {"burnG", &LayerTintData::burnG, -3, 3}, {"burnB", &LayerTintData::burnB, -3, 3}, {"sat", &LayerTintData::sat, 0, 2},
    {"lightMap", &LayerTintData::lightMap, 0, 1}, {"lightFac", &LayerTintData::lightFac, 0, 2}, {"dotsAlpha", &LayerTintData::dotsAlpha, 0, 2},
    {"snowAlpha", &LayerTintData::snowAlpha, 0, 2}, {"rainAlpha", &LayerTintData::rainAlpha, 0, 2},
    {"leavesAlpha", &LayerTintData::leavesAlpha, 0, 2}, {"bloodAlpha", &LayerTintData::bloodAlpha, 0, 1},
    {"bloodSat", &LayerTintData::bloodSat, 0, 1},
};
constexpr int SLIDER_ROWS = 12;

// Fills columns of twelve from the top: slider 14 is in column 1, row 2, at 460, 300.
Rectangle SliderRect(int i) {
    return Rectangle{160 + (i / SLIDER_ROWS) * 300, 240 + (i % SLIDER_ROWS) * 30, 150, 20};
}

// The record that clicks are written back to. It indexes the table directly, so it has to stay in
// range.
int workingKind = 0;

}  // namespace

void LayerTintCatalog::BeginWorkingLayerTint(int kind) {
    workingKind = (kind >= 0 && kind < TOTAL_KINDS) ? kind : 0;
    workingLayerTintData = layerTintData[size_t(workingKind)];
    dev = true;
}

// Opens itself on the main player's area if needed, then stays on that record even when the player
// walks into another area. It begins no sprite batch, so the caller must have one open.
void LayerTintCatalog::DrawWorkingLayerTint() {
    if (!dev) {
        const Player* p = GSM::GetMainPlayer();
        BeginWorkingLayerTint(p ? p->camMgr.curLayer : 0);
    }
    const Vector2 m = MouseMgr::mLoc;
    const bool click = MouseMgr::isClick;
    int i = 0;
    for (const Slider& s : SLIDERS) {
        const Rectangle r = SliderRect(i++);
        float& v = workingLayerTintData.*(s.field);
        // The position within the bar maps straight to the range: 75 pixels into a 150 pixel bar
        // running from 0 to 2 gives 1. The right edge is excluded, so hi is approached but not
        // reached.
        if (click && m.X >= r.X && m.X < r.Right() && m.Y >= r.Y && m.Y < r.Bottom())
            v = s.lo + (s.hi - s.lo) * (m.X - r.X) / float(r.Width);
        if (SpriteTools::nullTex != nullptr && SpriteTools::sprite != nullptr) {
            SpriteTools::sprite->Draw(SpriteTools::nullTex, r, Color{0, 0, 0, 0.6f});
            // Only the bar is limited; a record value outside the range is kept and shown in the
            // label until its slider is clicked.
            const float f = std::clamp((v - s.lo) / (s.hi - s.lo), 0.f, 1.f);
            SpriteTools::sprite->Draw(SpriteTools::nullTex, Rectangle{r.X, r.Y, int(r.Width * f), r.Height},
                                      Color{0.8f, 0.6f, 0.3f, 0.8f});
        }
        if (Text::loaded) {
            std::ostringstream label;
            label << s.name << " " << v;
            std::string txt = label.str();
            Text::DrawText(txt, Vector2{float(r.X), float(r.Y)}, Color::White(), 0.5f, 0);
        }
    }
    // Derived from the flag, which has no slider, so the two agree when the record is copied back.
    workingLayerTintData.indoorf = workingLayerTintData.indoors ? 1.f : 0.f;
    // Copies the whole record on a click anywhere, so the next grade already uses the edit.
    if (click) layerTintData[size_t(workingKind)] = workingLayerTintData;
}

// An explicit path wins, then the configuration directory, then config beside the executable.
std::string LayerTintCatalog::TablePath() {
    if (!tablePath.empty()) return tablePath;
    const std::string dir = Settings::configDir.empty() ? Platform::ExecutableDir() + "config" : Settings::configDir;
    return dir + "/layertints.txt";
}

// Reads the table, not the working copy; clicks have already been copied there. Parts without
// sliders are written too. Numbers have the stream's default six significant digits, so the text
// can be slightly rounded.
std::string LayerTintCatalog::TableText() {
    std::ostringstream o;
    o << "# The grading table as edited: one block per area kind.\n";
    for (int k = 0; k < TOTAL_KINDS; k++) {
        const LayerTintData& d = layerTintData[size_t(k)];
        o << "kind " << k << " \"" << d.name << "\"\n";
        for (const Slider& s : SLIDERS) o << "  " << s.name << " " << d.*(s.field) << "\n";
        o << "  indoors " << (d.indoors ? 1 : 0) << "\n";
        o << "  parchment " << d.pR << " " << d.pG << " " << d.pB << " " << d.pA << "\n";
        for (int l = 0; l < LayerTintData::TOTAL_LAYER_TINTS; l++) {
            const LayerTintLayer& t = d.layerTintLayer[size_t(l)];
            o << "  layer " << l << " " << t.r << " " << t.g << " " << t.b << " " << t.sat << " " << t.tint << "\n";
        }
    }
    return o.str();
}

// The editor closes whether or not the write succeeds, and the edits stay in the table for this
// run. Opening the file empties what it held before.
bool LayerTintCatalog::EndWorkingLayerTint() {
    dev = false;
    const std::string path = TablePath();
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (f) f << TableText();
    // Also true when the file could not be opened, since the stream then stays in its failed
    // state.
    if (!f) {
        GameConsole::WriteLine("grading: cannot write the table to " + path);
        return false;
    }
    return true;
}
