/*
 * Draws the shared parts of the NPC service screens in pixels derived from the screen size and a
 * scale. A screen first asks for a panel or confirm box, which is already shifted for the owner in
 * co-op, then passes that rectangle on so that the legend bar and the yes/no pair land relative to
 * it. No state is kept here: the scroll position belongs to the caller and is changed through a
 * reference.
 */
#include "menu/ServiceDraw.h"

#include <algorithm>

#include "content/DialogMgr.h"
#include "gfx/ScrollManager.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "ui/Utf8.h"
#include "content/Catalogs.h"

namespace ServiceDraw {

std::string Loc(int id) { return Catalogs::dialog ? Catalogs::dialog->GetLocStr(id) : std::string(); }

std::string Prompt(int glyph, int id) { return Utf8::Encode(glyph) + " " + Loc(id); }

// narrowLeft moves the left edge in and takes the same amount off the width, so the right edge
// stays put: 100 at scale 1 starts 100 further right and is 420 wide.
Rectangle Panel(const Player* p, float scale, float alpha, int narrowLeft) {
    const Vector2 s = ScrollManager::screenSize;
    Rectangle r{static_cast<int>(s.X / 2 + 10 * alpha + narrowLeft * scale), static_cast<int>(s.Y / 2 - 200 * scale),
                static_cast<int>((520 - narrowLeft) * scale), static_cast<int>(370 * scale)};
    return DialogMenuLevel::CoopAdjustRect(r, p, 0);
}

void Legend(Player* p, Rectangle panel, float scale, float alpha, const std::vector<std::string>& texts) {
    Rectangle bar{panel.X, panel.Y + panel.Height + static_cast<int>(5 * scale), panel.Width, static_cast<int>(50 * scale)};
    InterfaceRender::DrawRect(bar, 0.8f * alpha, 0);
    static const float xs[] = {20, 190, 360};
    // Only three positions exist, so further texts are ignored; an empty text leaves its place
    // blank and the others do not move up.
    for (size_t i = 0; i < texts.size() && i < 3; i++) {
        if (texts[i].empty()) continue;
        std::string t = texts[i];
        Text::DrawText(t, Vector2{bar.X + xs[i] * scale, bar.Y + 25 * scale}, Color{1, 1, 1, alpha}, 0.5f * scale,
                       Text::ALIGN_LEFT, PlayerMgr::ProfileOf(p), Text::REPLACE_ICONS_MENU);
    }
}

Rectangle ConfirmBox(const Player* p, float scale, float alpha, int w, int h, const std::string& title, Color tc) {
    const Vector2 s = ScrollManager::screenSize;
    Rectangle box{static_cast<int>(s.X / 2 - w / 2.0f * scale), static_cast<int>(s.Y / 2 - h / 2.0f * scale),
                  static_cast<int>(w * scale), static_cast<int>(h * scale)};
    box = DialogMenuLevel::CoopAdjustRect(box, p, 0);
    InterfaceRender::DrawRect(box, alpha, 0);
    // Corner ornaments.
    const int o = static_cast<int>(10 * scale);
    // Placed from the adjusted box, so the ornaments follow it when co-op moves it.
    for (int cx : {box.X, box.Right() - o})
        for (int cy : {box.Y, box.Bottom() - o}) InterfaceRender::DrawRect(Rectangle{cx, cy, o, o}, 0.6f * alpha, 1);
    std::string t = title;
    Text::DrawText(t, Vector2{box.X + box.Width / 2.0f, box.Y + 40 * scale}, Color{tc.R, tc.G, tc.B, alpha},
                   0.6f * scale, Text::ALIGN_CENTER);
    return box;
}

void Lines(const std::vector<std::string>& lines, Vector2 at, float scale, float alpha) {
    for (size_t i = 0; i < lines.size(); i++) {
        std::string l = lines[i];
        Text::DrawText(l, Vector2{at.X, at.Y + 30.0f * i * scale}, Color{0.7f, 0.7f, 0.7f, alpha}, 0.5f * scale,
                       Text::ALIGN_CENTER);
    }
}

void YesNo(const DialogMenuLevel& level, Rectangle box, float y, float scale, float alpha) {
    const float cx = box.X + box.Width / 2.0f;
    // Entry 0 goes 80 left of the centre and later ones 80 right, so a third entry would cover the
    // second.
    for (size_t i = 0; i < level.item.size(); ++i) {
        std::string t = level.item[i].Shown();
        float g = static_cast<int>(i) == level.selected ? 1.0f : 0.5f;
        Text::DrawText(t, Vector2{cx + (i == 0 ? -80.0f : 80.0f) * scale, box.Y + y * scale}, Color{g, g, g, alpha},
                       0.6f * scale, Text::ALIGN_CENTER);
    }
}

void EaseScroll(float& scroll, float rowTop, float rowH, float window, float ft) {
    float goal = scroll;
    const float top = std::max(0.0f, rowTop - rowH);
    if (goal > top) goal = top;
    // Tested last, so the selected row wins over the one above when the window is too low for
    // both. With rows of 100, a window of 300 and rowTop 400, a scroll of 0 gets the goal 200.
    if (goal < rowTop + rowH - window) goal = rowTop + rowH - window;
    scroll += (goal - scroll) * std::min(1.0f, 10 * ft);
}

}  // namespace ServiceDraw
