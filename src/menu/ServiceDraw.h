#pragma once
#include <string>
#include <vector>

#include "menu/DialogMenuMgr.h"
#include "platform/Types.h"

class Player;

// Drawing shared by the NPC service screens: the 520 x 370 panel, its
// legend bar and the yes/no pair of a confirm.
namespace ServiceDraw {
std::string Loc(int id);
// A glyph followed by a blank and a localised string.
std::string Prompt(int glyph, int id);
// The service panel of a screen, placed for the owner.
Rectangle Panel(const Player* p, float scale, float alpha, int narrowLeft = 0);
// The legend bar 5 below a panel: texts at x + 20, + 190 and + 360 (empty ones skipped).
void Legend(Player* p, Rectangle panel, float scale, float alpha, const std::vector<std::string>& texts);
// A confirm box centred (w x h), its title 40 below the top.
Rectangle ConfirmBox(const Player* p, float scale, float alpha, int w, int h, const std::string& title,
                     Color titleColor = Color{1, 1, 1, 1});
// Grey text lines from y down, 30 apart.
void Lines(const std::vector<std::string>& lines, Vector2 at, float scale, float alpha);
// The yes and no entries of a horizontal confirm, y below the box top.
void YesNo(const DialogMenuLevel& level, Rectangle box, float y, float scale, float alpha);
// The row at `rowTop` (rows `rowH` high) and the row above it are kept
// inside a window `window` high: the scroll eases toward it.
void EaseScroll(float& scroll, float rowTop, float rowH, float window, float frameTime);
}  // namespace ServiceDraw
