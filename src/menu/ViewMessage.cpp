/*
 * Splits a bottle's text into words, maps each one into a RuneMessage and draws the result until
 * the player closes it or the character stops reading. Init must run before the screen is shown,
 * since updating and drawing rely on the word count it stores. SelectedUpdate ends the screen
 * through the menu manager, and SelectedDraw only reads state.
 */
#include "menu/ViewMessage.h"

#include <sstream>

#include "audio/Sound.h"
#include "world/character/Character.h"
#include "gfx/ScrollManager.h"
#include "world/online/BottleMessageMgr.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "ui/Utf8.h"

void ViewMessage::Init(const BottleMessage& bottle) {
    message.Clear();
    message.replaceIcons = bottle.demoBottle;
    title = VIEW_TITLE;
    std::istringstream in(bottle.message);
    int n = 0;
    // At most 8 words are shown, whatever the text holds.
    for (std::string piece; n < RuneMessage::MAX_WORDS && std::getline(in, piece, ' ');) {
        // Doubled spaces give empty pieces; skipping them before n advances keeps the stored words
        // contiguous.
        if (piece.empty()) continue;
        message.MapEnglishMessageToDictionary(n, piece, RuneMessage::Lower(piece));
        ++n;
    }
    // From here on this field serves as the word count, which drawing uses to choose its layout.
    message.messageCurrentWord = n;
}

void ViewMessage::SelectedUpdate(Player* p) {
    if (!p || !mgr || !mgr->active || mgr->curLev != DialogMenuMgr::LEVEL_VIEW_MESSAGE) return;
    Character* c = p->GetCharacter();
    // A press counts only once the screen is more than half faded in, so the key press that opened
    // it cannot close it at once.
    const bool pressed = alpha > 0.5f && (p->keyAccept || p->keyBCancel);
    const bool stopped = mgr->transMode == DialogMenuMgr::TRANS_NONE && (!c || c->anim.animName != "bottleread");
    if (!pressed && !stopped) return;
    if (mgr->transMode != DialogMenuMgr::TRANS_NONE && !pressed) return;
    if (c && c->anim.animName == "bottleread") c->anim.SetAnimation("bottlereadend");
    mgr->DoSpecialTrans(DialogMenuMgr::SPECIAL_DONE);
    Sound::PlayCancel();
}

void ViewMessage::SelectedDraw(float scale, float a, int xOffset, Player* p) {
    (void)xOffset;
    if (a <= 0) return;
    const Vector2 s = ScrollManager::screenSize;
    const bool coop = GameStateManager::coopPlayerIdx >= 0;
    float y = s.Y / 2 + 175 * scale - 106 * scale;
    // In co-op the player whose ID matches coopPlayerIdx gets the box 100 units lower, which
    // separates the two views.
    if (p && coop && p->ID == GameStateManager::coopPlayerIdx) y += 100 * scale;
    Rectangle box{static_cast<int>(s.X / 2 - 500 * scale), static_cast<int>(y), static_cast<int>(1000 * scale),
                  static_cast<int>(212 * scale)};
    if (coop) {
        InterfaceRender::DrawBar(Rectangle{0, box.Y, static_cast<int>(s.X), box.Height}, Color{0, 0, 0, 0.6f * a});
    } else {
        InterfaceRender::DrawRect(box, a, 0);
    }
    // With no words to show, the title fills the box instead.
    if (message.messageCurrentWord == 0) {
        std::string t = title;
        Text::DrawText(t, Vector2{box.X + box.Width / 2.0f, box.Y + 100 * scale}, Color{1, 1, 1, a}, 0.7f * scale,
                       Text::ALIGN_CENTER);
    }
    Rectangle band{box.X, box.Y - static_cast<int>(20 * scale), box.Width, box.Height};
    message.Draw(p, band, message.messageCurrentWord > 4 ? 2 : 1, a, 1, scale);
    std::string glyph = Utf8::Encode(Text::CHAR_A);
    Text::DrawText(glyph, Vector2{box.X + box.Width - 40 * scale, box.Y + box.Height - 30 * scale}, Color{1, 1, 1, a},
                   0.6f * scale, Text::ALIGN_CENTER, PlayerMgr::ProfileOf(p), Text::REPLACE_ICONS_MENU);
}
