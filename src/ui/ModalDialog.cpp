/*
 * Takes one message box through fading in, waiting and fading out, and draws it. Update moves the
 * two fade values by real time; Draw only reads them and reports a click, which has no effect
 * until it is passed to Update as accepted. A finished dialog is merely marked inactive, so its
 * holder has to remove it.
 */
#include "ui/ModalDialog.h"

#include <algorithm>

#include "audio/Sound.h"
#include "input/MouseMgr.h"
#include "gfx/ScrollManager.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "ui/Utf8.h"
#include "ui/WordWrap.h"
#include "core/GameClock.h"

ModalDialog::ModalDialog(int owner, const std::string& title, const std::string& text)
    : title(title), infos(WordWrap::Wrap(text, WRAP_WIDTH)), owner(owner) {}

void ModalDialog::Update(bool accepted) {
    const float rt = GameClock::realTime;
    if (alpha < 1) {
        // At 10 per second the fade takes a tenth of a second, and an accept during it is ignored.
        alpha = std::min(1.f, alpha + 10 * rt);
        return;
    }
    // outAlpha is state and progress in one: below 0 the dialog waits, from 0 on it fades, so a
    // second accept cannot restart the fade.
    if (outAlpha >= 0) {
        outAlpha += 10 * rt;
        if (outAlpha > 1)
            active = false;
    } else if (accepted) {
        Sound::PlaySnd("accept");
        outAlpha = 0;
    }
}

bool ModalDialog::Draw(float scale, int half, int profileIdx, bool mouseOwner) {
    const float a = outAlpha >= 0 ? alpha * std::max(0.f, 1 - outAlpha) : alpha;
    const Vector2 view = ScrollManager::screenSize;
    float cx = view.X / 2;
    if (half == HALF_LEFT)
        cx -= view.X / 4;
    else if (half == HALF_RIGHT)
        cx += view.X / 4;
    // Three lines of text at scale 1 give a height of 124 + 72 = 196.
    const float w = 350 * scale, h = (124 + 24 * float(infos.size())) * scale;
    const float top = view.Y / 2 - h / 2;
    const Rectangle box{int(cx - w / 2), int(top), int(w), int(h)};
    // A click inside the box accepts for its owner (the main player for a dialog of anyone).
    const bool clicked = MouseMgr::IsClick(mouseOwner) && MouseMgr::IsMouseInRect(mouseOwner, box);
    InterfaceRender::DrawRect(box, a, InterfaceRender::RECT_SOLID);
    const Color col{1, 0.8f, 0.8f, a};
    // DrawText replaces tokens inside the string it is given, so the title goes in as a copy.
    std::string t = title;
    Text::DrawText(t, Vector2{cx, top + 30 * scale}, col, 0.55f * scale, Text::ALIGN_CENTER);
    for (size_t i = 0; i < infos.size(); ++i)
        Text::DrawText(infos[i], Vector2{cx, top + (70 + 24 * float(i)) * scale}, col, 0.55f * scale,
                       Text::ALIGN_CENTER);
    // The accept legend: a blank, the accept glyph and a blank, shown for the owner.
    std::string prompt = " " + Utf8::Encode(Text::CHAR_A) + " ";
    Text::DrawText(prompt, Vector2{cx, top + h - 32 * scale}, Color{1, 1, 1, a}, 0.55f * scale, Text::ALIGN_CENTER,
                   profileIdx, Text::REPLACE_ICONS_MENU_NOSHOW);
    return clicked;
}
