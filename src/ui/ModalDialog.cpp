#include "ui/ModalDialog.h"

#include <algorithm>

#include "audio/Sound.h"
#include "input/MouseMgr.h"
#include "gfx/ScrollManager.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "ui/Utf8.h"
#include "ui/WordWrap.h"
#include "core/GameClock.h"

ModalDialog::ModalDialog(int owner, const std::string& title, const std::string& text)
    : title(title), infos(WordWrap::Wrap(text, WRAP_WIDTH)), owner(owner) {}

int ModalDialog::GetAccept(int owner) {
    if (!PlayerMgr::inited)
        return -1;
    if (owner >= 0) {
        Player* p = PlayerMgr::Get(owner);
        return p != nullptr && p->keyAccept ? owner : -1;
    }
    for (int i = 0; i < PlayerMgr::MAX_PLAYERS; ++i)
        if (PlayerMgr::player[i].keyAccept)
            return i;
    return -1;
}

void ModalDialog::Update() {
    const float rt = GameClock::realTime;
    if (alpha < 1) {
        alpha = std::min(1.f, alpha + 10 * rt);
        return;
    }
    if (outAlpha >= 0) {
        outAlpha += 10 * rt;
        if (outAlpha > 1)
            active = false;
    } else if (GetAccept(owner) > -1) {
        Sound::PlaySnd("accept");
        outAlpha = 0;
    }
}

void ModalDialog::Draw(float scale) {
    const float a = outAlpha >= 0 ? alpha * std::max(0.f, 1 - outAlpha) : alpha;
    const Vector2 view = ScrollManager::screenSize;
    float cx = view.X / 2;
    if (GameStateManager::coopPlayerIdx > -1) {
        if (owner == GameStateManager::mainPlayerIdx)
            cx -= view.X / 4;
        else if (owner == GameStateManager::coopPlayerIdx)
            cx += view.X / 4;
    }
    const float w = 350 * scale, h = (124 + 24 * float(infos.size())) * scale;
    const float top = view.Y / 2 - h / 2;
    const Rectangle box{int(cx - w / 2), int(top), int(w), int(h)};
    // A click inside the box accepts for its owner (the main player for a dialog of anyone).
    if (Player* clicker = PlayerMgr::Get(owner >= 0 ? owner : GameStateManager::mainPlayerIdx))
        if (MouseMgr::IsClick(clicker) && MouseMgr::IsMouseInRect(clicker, box)) clicker->keyQueueAccept = true;
    InterfaceRender::DrawRect(box, a, InterfaceRender::RECT_SOLID);
    const Color col{1, 0.8f, 0.8f, a};
    std::string t = title;
    Text::DrawText(t, Vector2{cx, top + 30 * scale}, col, 0.55f * scale, Text::ALIGN_CENTER);
    for (size_t i = 0; i < infos.size(); ++i)
        Text::DrawText(infos[i], Vector2{cx, top + (70 + 24 * float(i)) * scale}, col, 0.55f * scale,
                       Text::ALIGN_CENTER);
    // The accept legend: a blank, the accept glyph and a blank, shown for the owner.
    std::string prompt = " " + Utf8::Encode(Text::CHAR_A) + " ";
    Player* p = PlayerMgr::Get(owner < 0 ? GameStateManager::mainPlayerIdx : owner);
    Text::DrawText(prompt, Vector2{cx, top + h - 32 * scale}, Color{1, 1, 1, a}, 0.55f * scale, Text::ALIGN_CENTER, p,
                   Text::REPLACE_ICONS_MENU_NOSHOW);
}
