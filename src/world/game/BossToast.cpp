/*
 * Runs the boss banner on one falling clock, frame, that goes from 5 to 0. Set picks the boss, the
 * camera's destination and the titles; Update waits for a player to stand ready and then counts
 * the clock down. UpdateScroll turns the clock into a camera position: flight out above 4, hold
 * down to 1, flight back below. Draw shows the snapshot, logo and title only between 4 and 0.5, so
 * Set must have run first, and the snapshot target must be filled for its picture to appear.
 */
#include "world/game/BossToast.h"

#include <algorithm>

#include "audio/Sound.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "content/MonsterDef.h"
#include "core/DrawTrace.h"
#include "core/Rand.h"
#include "core/Trig.h"
#include "world/game/CamMgr.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "gfx/XTexture.h"
#include "world/map/LayerTintCatalog.h"
#include "world/particles/ParticleManager.h"
#include "platform/Platform.h"
#include "world/game/LogoRender.h"
#include "ui/InterfaceRender.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "gfx/ScrollManager.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "ui/Text.h"
#include "core/GameClock.h"
#include "core/Settings.h"

namespace {

using GSM = GameStateManager;
constexpr float PI_F = 3.14159265f;

// A player's character standing on the ground with health left.
bool StandsReady(const Player* p) {
    const Character* c = p != nullptr ? p->GetCharacter() : nullptr;
    return c != nullptr && c->exists && c->state == Character::STATE_GROUND && c->hp > 0;
}

bool InActiveArena(const Character* c) {
    return c != nullptr && c->exists && MapMgr::map != nullptr && MapMgr::map->triggerMgr.GetActiveArenaIdx(*c) > -1;
}

}  // namespace

// toastTarg is left alone, since it is a drawing surface and not part of one banner's state.
void BossToast::Reset() {
    active = false;
    frame = 0;
    confirmedOkay = false;
    needsTarg = false;
    destVec = {};
    destZoom = 0;
    for (Vector2& w : wisp) w = {};
    title.clear();
    locTitle.clear();
    bossIdx = -1;
}

// The two names are tested first, so their fixed heights win over the giant flag.
float BossToast::FramedHeight(const std::string& defName, float boxHeight, bool giant, float bodyHeight) {
    if (defName == "dragon") return 400;
    if (defName == "torturetree") return 1200;
    return giant ? bodyHeight : boxHeight;
}

// All the checks come before the first write, so a refused call leaves a running banner as it was.
void BossToast::Set(int setBossIdx, CamMgr& camMgr) {
    Character* boss = CharMgr::Get(setBossIdx);
    if (boss == nullptr || !boss->exists) return;
    const MonsterDef* def = boss->GetDef();
    if (def == nullptr) return;

    // Offsets within one quarter of a 1280 by 720 area; DrawWisps mirrors them into the other
    // three.
    for (Vector2& w : wisp) w = Vector2{Rand::GetRandomFloat(0, 640), Rand::GetRandomFloat(0, 360)};
    needsTarg = true;
    frame = START_FRAME;
    active = true;
    confirmedOkay = false;
    bossIdx = setBossIdx;
    camMgr.originVec = ScrollManager::scroll;
    camMgr.origZoom = ScrollManager::zoom;

    // The camera aims at half the framed height above the boss's location and backs off with size.
    // A height of 400 gives a point 200 px up and a zoom of -4 - 4 = -8.
    const float h = FramedHeight(def->def, def->boxHeight, def->giant, boss->rects.height);
    destVec = boss->loc - Vector2{0, h / 2};
    destZoom = -4 - h * 0.01f;
    boss->charAI.timeSinceAttack = -30;
    boss->anim.SetAnimation("activate");
    title = def->Title(0);
    locTitle = "(" + def->Title(Locale::language) + ")";
    if (Player* main = GSM::GetMainPlayer()) main->latestBossStr = def->name;
    if (GSM::coopPlayerIdx > -1)
        if (Player* coop = PlayerMgr::Get(GSM::coopPlayerIdx)) coop->latestBossStr = def->name;
}

// Works in two stages: until confirmedOkay is set the clock stands at 5, and afterwards it only
// runs down. The arena test belongs to the first stage, so leaving the arena later does not stop
// the banner.
void BossToast::Update() {
    if (!active) return;
    const Player* main = GSM::GetMainPlayer();
    const Player* coop = GSM::coopPlayerIdx > -1 ? PlayerMgr::Get(GSM::coopPlayerIdx) : nullptr;
    if (!confirmedOkay) {
        if (StandsReady(coop) || StandsReady(main)) confirmedOkay = true;
        // Only the main player's character is tested here. If it is outside an active arena the
        // banner ends, even when the partner stood ready in this same call.
        if (!InActiveArena(main != nullptr ? main->GetCharacter() : nullptr)) {
            // Left the arena before anyone stood ready: the banner is called off.
            active = false;
            confirmedOkay = false;
            return;
        }
        if (!confirmedOkay) return;
    }
    const float before = frame;
    const float ft = GameClock::frameTime;
    // The rates set the length of each phase: about 1.1 s from 5 to 4, about 4.9 s from 4 to 1,
    // and 1 s for the rest.
    if (frame >= 4) frame -= ft * 0.9f;
    else if (frame >= 1) frame -= ft * 0.615f;
    else frame -= ft;
    // Compares the clock before and after the step, so the sound plays once, on the update that
    // crosses 4.
    if (before >= 4 && frame < 4) Sound::PlaySnd("jail");
    if (frame <= 0) {
        frame = 0;
        active = false;
    }
}

void BossToast::UpdateScroll(CamMgr& camMgr) {
    const Vector2 start = camMgr.originVec;
    const float startZoom = camMgr.origZoom;
    auto blend = [&](float k, Vector2& at, float& zoom) {
        at = start + (destVec - start) * k;
        zoom = startZoom + (destZoom - startZoom) * k;
    };
    // The clock falls from 5 to 4, so START_FRAME - frame rises from 0 to 1. The share reaches 1
    // at 4.5, which lets the projection join the path gradually from wherever it is, then follow
    // it exactly.
    if (frame > 4) {
        Vector2 target;
        float targetZoom = 0;
        blend(Trig::GetCosProg(std::clamp(START_FRAME - frame, 0.f, 1.f)), target, targetZoom);
        const float share = std::clamp((START_FRAME - frame) / 0.5f, 0.f, 1.f);
        ScrollManager::scroll += (target - ScrollManager::scroll) * share;
        ScrollManager::zoom += (targetZoom - ScrollManager::zoom) * share;
    } else if (frame > 1) {
        ScrollManager::scroll = destVec;
        ScrollManager::zoom = destZoom;
    } else {
        // The factor now falls from 1 to 0, which runs the same path backwards to the start held
        // in camMgr. CamMgr refreshes that start during this phase, so the flight lands on the
        // live camera.
        blend(Trig::GetCosProg(std::clamp(frame, 0.f, 1.f)), ScrollManager::scroll, ScrollManager::zoom);
    }
}

namespace {

EffectParameterRef gTR("tR"), gTG("tG"), gTB("tB"), gBR("bR"), gBG("bG"), gBB("bB"), gBrite("brite"),
    gBurnR("burnR"), gBurnG("burnG"), gBurnB("burnB"), gGamma("gamma");

// The banner's fixed grade of its snapshot on "fx/main".
void PrepareGrade(Effect* e) {
    if (e == nullptr) return;
    const std::pair<EffectParameterRef*, float> values[] = {
        {&gTR, 1},      {&gTG, 0.95f},   {&gTB, 0.9f},    {&gBR, 0.8f},   {&gBG, 0.75f}, {&gBB, 0.7f},
        {&gBrite, 1.4f}, {&gBurnR, -1.4f}, {&gBurnG, -1.2f}, {&gBurnB, -1.0f}, {&gGamma, -0.1f}};
    for (const auto& [ref, v] : values) ref->In(*e).SetValue(v);
    // Slot 1 keeps the parchment until Draw clears it after the graded batch has ended.
    if (Platform::IsInitialised()) Platform::Device().Textures[1] = LayerTintCatalog::parchmentTex;
}

// Alpha is capped at 1 because the callers pass multiples of a glow that can exceed it; zero or
// less draws nothing.
void DrawLogo(XTexture* logo, int img, Vector2 at, float rotation, float scale, float a) {
    if (logo != nullptr && a > 0) logo->Draw(at, img, Vector2{scale, scale}, rotation, 1, 1, 1, std::min(1.f, a));
}

}  // namespace

// The picture creeps while held: from clock 4 to 1 the scale grows from 1.13 to 1.22 and the turn
// from 0 to 0.03 radians.
void BossToast::DrawSnapshot(Vector2 c, float alpha, float s) {
    if (toastTarg == nullptr || alpha <= 0) return;
    const float scale = (1.1f + (START_FRAME - frame) * 0.03f) * s;
    const Vector2 origin{toastTarg->Width / 2.f, toastTarg->Height / 2.f};
    SpriteTools::sprite->Draw(toastTarg, c, nullptr, Color{1, 1, 1, std::min(1.f, alpha)}, (4 - frame) * 0.01f, origin,
                              scale);
}

void BossToast::DrawWisps(XTexture* sprites, Vector2 c) {
    if (sprites == nullptr) return;
    // The factor grows from about 1.17 at clock 4 to 1.42 at clock 1, so the wisps drift outwards.
    const float f = (18 - frame) / 12;
    for (int i = 0; i < WISP_COUNT; i++) {
        const Vector2 w = wisp[i] * f;
        // A wisp fades in with distance: nothing up to 200 px from the centre, 0.15 at 500 px.
        const float a = w.Length() / 2000 - 0.1f;
        if (a <= 0) continue;
        const float spin = (i % 2 == 0 ? 1.f : -1.f) * frame;
        for (int sx = -1; sx <= 1; sx += 2)
            for (int sy = -1; sy <= 1; sy += 2)
                sprites->Draw(c + Vector2{w.X * sx, w.Y * sy}, 41 + i % 9, Vector2{1.5f, 1.5f}, spin, 1, 0.9f, 0.8f,
                              std::min(1.f, a));
    }
}

void BossToast::Draw(Effect* grade) {
    DrawTrace::Step("BossToast.Draw");
    if (SpriteTools::sprite == nullptr || frame <= 0.5f || frame >= 4) return;
    const Vector2 c = ScrollManager::screenSize * 0.5f;
    if (frame <= 1) {
        // Flying back: the held picture fades out over the returning view.
        SpriteTools::BeginAdditive();
        // Alpha runs from 1 at clock 1 to 0 at 0.5, where the early return above takes over.
        DrawSnapshot(c, (frame - 0.5f) * 2, 1);
        SpriteTools::End();
        return;
    }
    Vector2 t = c + Vector2{0, 200};
    float s = 1;
    // The last half unit of the hold shakes the size, by up to 5 % as the clock nears 1.
    if (frame < 1.5f) s += Rand::GetRandomFloat(0, 1.5f - frame) * 0.1f;
    XTexture* logo = LogoRender::logoTexIdx >= 0 ? Textures::Get(LogoRender::logoTexIdx) : nullptr;
    XTexture* sprites = Textures::Get(ParticleManager::spritesTexIdx);

    // The snapshot through the fixed grade.
    PrepareGrade(grade);
    SpriteTools::BeginAlpha(grade);
    DrawSnapshot(c, 1, s);
    SpriteTools::End();
    // Unbinds the parchment only after End, because the batch may not reach the device before
    // then.
    if (Platform::IsInitialised()) Platform::Device().Textures[1] = nullptr;

    SpriteTools::BeginSubtractive();
    if (sprites != nullptr) sprites->Draw(t, 0, Vector2{16, 2}, 0, 1, 1, 1, 0.5f);
    SpriteTools::End();

    // The glow starts near 1 at clock 4 and sinks to its floor of 0.3 by 3.65, with a little
    // flicker. Below 1.5 it swells again, adding up to 1 just before the flight back.
    float g = std::max(0.3f, (frame - 3.5f) * 2) + Rand::GetRandomFloat(0, 0.05f);
    if (frame < 1.5f) g += (1.5f - frame) * 2;
    LayerTintCatalog::DrawParchmentOnly();

    // Raises the title by 32 px to leave room for the localised line below it.
    if (Locale::language != 0) t.Y -= 32;
    SpriteTools::BeginSubtractive();
    DrawLogo(logo, LogoRender::IMG_ROOTS, t, PI_F, 1.4f * s, 0.4f * g);
    DrawLogo(logo, LogoRender::IMG_LAND, t, 0, s, 0.4f * g);
    DrawWisps(sprites, c);
    if (Text::loaded) Text::DrawBigText(title, t, Color{1, 1, 1, 0.4f}, 1, Text::ALIGN_CENTER);
    SpriteTools::End();

    SpriteTools::BeginAdditive();
    DrawSnapshot(c, g, s);
    const float ringScale = 1 + (4 - frame) * 0.01f;
    DrawLogo(logo, LogoRender::IMG_RING, c, frame, ringScale, 0.4f * g);
    DrawLogo(logo, LogoRender::IMG_O_RING_1, c, -frame, ringScale, 0.8f * g);
    DrawLogo(logo, LogoRender::IMG_O_RING_2, c, frame / 2, ringScale, 0.5f * g);
    DrawLogo(logo, LogoRender::IMG_TRIS, c, PI_F, ringScale, 0.4f * g);
    DrawLogo(logo, LogoRender::IMG_TRIS, c, PI_F + 0.1f * frame, ringScale, 0.4f * g);
    // Doubled glow, so this layer is already at full alpha when g reaches 0.5.
    DrawLogo(logo, LogoRender::IMG_LAND, t, 0, s, 2 * g);
    SpriteTools::End();

    SpriteTools::BeginAlpha();
    if (Locale::language != 0) {
        // The localised title on a grey plate below the title.
        if (InterfaceRender::interfaceTex != nullptr) {
            const Rectangle plate{640, 160, 128, 32};
            SpriteTools::sprite->Draw(InterfaceRender::interfaceTex, t + Vector2{0, 35}, &plate,
                                      Color{0.6f, 0.6f, 0.6f, std::min(1.f, g)}, 0, Vector2{60, 16}, Vector2{4, 0.7f});
        }
        if (Text::loaded)
            Text::DrawText(locTitle, t + Vector2{0, 55}, Color{1, 1, 1, std::min(1.f, 1.2f * g)}, 0.7f,
                           Text::ALIGN_CENTER);
    }
    if (Text::loaded) {
        // A larger faint copy lies behind the title; both draw a new random alpha on each call,
        // which makes the text flicker.
        Text::DrawText(title, t + Vector2{-8, -6}, Color{1, 1, 1, Rand::GetRandomFloat(0.3f, 0.4f)}, 2,
                       Text::ALIGN_CENTER);
        Text::DrawBigText(title, t, Color{1, 1, 1, Rand::GetRandomFloat(0.3f, 0.4f)}, 1, Text::ALIGN_CENTER);
    }
    SpriteTools::End();
}
