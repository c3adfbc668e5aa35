/*
 * Runs the boss banner as a countdown that steers both the camera and the title text. Set starts
 * it at START_FRAME and records where the camera was; Update then waits for a player to stand
 * ready before counting down. UpdateScroll maps the same clock to the camera: towards the boss
 * above 4, held on it down to 1, and back to the start below that. The state is static, so there
 * is one banner at a time.
 */
#include "shell/BossToast.h"

#include <algorithm>

#include "audio/Sound.h"
#include "character/CharMgr.h"
#include "character/Character.h"
#include "content/MonsterDef.h"
#include "core/DrawTrace.h"
#include "core/Rand.h"
#include "core/Trig.h"
#include "gfx/CamMgr.h"
#include "gfx/SpriteTools.h"
#include "map/Map.h"
#include "map/MapMgr.h"
#include "map/ScrollManager.h"
#include "player/Player.h"
#include "player/PlayerMgr.h"
#include "shell/Game1.h"
#include "shell/GameStateManager.h"
#include "ui/Text.h"

namespace {

using GSM = GameStateManager;

// A player's character standing on the ground with health left.
bool StandsReady(const Player* p) {
    const Character* c = p != nullptr ? p->GetCharacter() : nullptr;
    return c != nullptr && c->exists && c->state == Character::STATE_GROUND && c->hp > 0;
}

bool InActiveArena(const Character* c) {
    return c != nullptr && c->exists && MapMgr::map != nullptr && MapMgr::map->triggerMgr.GetActiveArenaIdx(*c) > -1;
}

}  // namespace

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

float BossToast::FramedHeight(const std::string& defName, float boxHeight, bool giant, float bodyHeight) {
    if (defName == "dragon") return 400;
    if (defName == "torturetree") return 1200;
    return giant ? bodyHeight : boxHeight;
}

// Does nothing when the slot holds no existing character or its definition is missing, so a
// running banner stays as it was.
void BossToast::Set(int setBossIdx, CamMgr& camMgr) {
    Character* boss = CharMgr::Get(setBossIdx);
    if (boss == nullptr || !boss->exists) return;
    const MonsterDef* def = boss->GetDef();
    if (def == nullptr) return;

    for (Vector2& w : wisp) w = Vector2{Rand::GetRandomFloat(0, 640), Rand::GetRandomFloat(0, 360)};
    // Game1::DrawGame fills the snapshot once the clock is under 4 and then clears this flag; the
    // banner is not drawn before that.
    needsTarg = true;
    frame = START_FRAME;
    active = true;
    confirmedOkay = false;
    bossIdx = setBossIdx;
    camMgr.originVec = ScrollManager::scroll;
    camMgr.origZoom = ScrollManager::zoom;

    const float h = FramedHeight(def->def, def->boxHeight, def->giant, boss->rects.height);
    destVec = boss->loc - Vector2{0, h / 2};
    // A height of 400 gives zoom -8 and 1200 gives -16; destVec sits half the height above the
    // boss's loc.
    destZoom = -4 - h * 0.01f;
    boss->charAI.timeSinceAttack = -30;
    boss->anim.SetAnimation("activate");
    title = def->Title(0);
    locTitle = "(" + def->Title(Game1::language) + ")";
    if (Player* main = GSM::GetMainPlayer()) main->latestBossStr = def->name;
    if (GSM::coopPlayerIdx > -1)
        if (Player* coop = PlayerMgr::Get(GSM::coopPlayerIdx)) coop->latestBossStr = def->name;
}

void BossToast::Update() {
    if (!active) return;
    const Player* main = GSM::GetMainPlayer();
    const Player* coop = GSM::coopPlayerIdx > -1 ? PlayerMgr::Get(GSM::coopPlayerIdx) : nullptr;
    if (!confirmedOkay) {
        // Either player standing ready will do, but the arena test below looks at the main player
        // alone and can still cancel in this same update.
        if (StandsReady(coop) || StandsReady(main)) confirmedOkay = true;
        if (!InActiveArena(main != nullptr ? main->GetCharacter() : nullptr)) {
            // Left the arena before anyone stood ready: the banner is called off.
            active = false;
            confirmedOkay = false;
            return;
        }
        if (!confirmedOkay) return;
    }
    const float before = frame;
    const float ft = Game1::frameTime;
    // The rates stretch the phases: going from 4 to 1 takes about 4.9 seconds at 0.615, and the
    // last unit takes one second.
    if (frame >= 4) frame -= ft * 0.9f;
    else if (frame >= 1) frame -= ft * 0.615f;
    else frame -= ft;
    // Comparing with the value before the step plays the sound once, on the update that crosses 4.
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
    if (frame > 4) {
        Vector2 target;
        float targetZoom = 0;
        blend(Trig::GetCosProg(std::clamp(START_FRAME - frame, 0.f, 1.f)), target, targetZoom);
        // For the first half unit the camera is pulled towards the moving target by a growing
        // share, so it does not jump if it has left originVec since Set.
        const float share = std::clamp((START_FRAME - frame) / 0.5f, 0.f, 1.f);
        ScrollManager::scroll += (target - ScrollManager::scroll) * share;
        ScrollManager::zoom += (targetZoom - ScrollManager::zoom) * share;
    } else if (frame > 1) {
        ScrollManager::scroll = destVec;
        ScrollManager::zoom = destZoom;
    } else {
        blend(Trig::GetCosProg(std::clamp(frame, 0.f, 1.f)), ScrollManager::scroll, ScrollManager::zoom);
    }
}

void BossToast::Draw() {
    DrawTrace::Step("BossToast.Draw");
    if (SpriteTools::sprite == nullptr || frame <= 1 || frame >= 4) return;
    // AWAITS(banner art): the snapshot through the grading shader, the parchment, the logo pieces and the wisps
    const Vector2 c = ScrollManager::screenSize * 0.5f;
    Vector2 t = c + Vector2{0, 200};
    // Falls from 1 at clock 4 to its floor of 0.3 at 3.65; the alpha below is 1.2 times that,
    // capped at 1.
    const float g = std::max(0.3f, (frame - 3.5f) * 2);
    SpriteTools::BeginAlpha();
    if (Game1::language != 0) {
        t.Y -= 32;
        Text::DrawText(locTitle, t + Vector2{0, 55}, Color{1, 1, 1, std::min(1.f, 1.2f * g)}, 0.7f, Text::ALIGN_CENTER);
    }
    Text::DrawText(title, t + Vector2{-8, -6}, Color{1, 1, 1, Rand::GetRandomFloat(0.3f, 0.4f)}, 2,
                   Text::ALIGN_CENTER);
    SpriteTools::End();
}
