#include "input/MouseMgr.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "core/Trig.h"
#include "gfx/SpriteTools.h"
#include "input/InputMgr.h"
#include "platform/Game.h"
#include "core/GameClock.h"

namespace {
bool Down(ButtonState b) { return b == ButtonState::Pressed; }
}  // namespace

void MouseMgr::Reset() {
    isScrollUp = isScrollDown = activeFrame = 0;
    scrollStep = 0;
    isClick = isRightClick = false;
    heldClick = heldRightClick = false;
    mLoc = {};
    isActive = false;
    pms = MouseState{};
    hasPrevious = false;
}

void MouseMgr::Update(bool windowActive, bool titleScreens) {
    float dt = GameClock::realTime;
    if (isScrollUp > 0) isScrollUp -= dt;
    if (isScrollDown > 0) isScrollDown -= dt;
    if (activeFrame > 0) activeFrame -= dt;

    isClick = isRightClick = false;
    scrollStep = 0;
    MouseState ms = Mouse::GetState();
    mLoc = Vector2(float(ms.X), float(ms.Y));
    // The first reading is where the pointer already stood, not a move; its
    // buttons still count against the empty state before it.
    if (!std::exchange(hasPrevious, true)) {
        pms.X = ms.X;
        pms.Y = ms.Y;
    }
    InputProfile& prof = InputMgr::inputProfile[0];
    // A move wakes the cursor only when it changes both x and y, so a nudge
    // along one axis (a pad-driven warp, a trembling hand) leaves it asleep.
    if (ms.X != pms.X && ms.Y != pms.Y) {
        prof.mouseEnable = true;
        activeFrame = ACTIVE_TIME;
    }
    if (windowActive) {
        if (Down(ms.LeftButton) && !Down(pms.LeftButton)) heldClick = true;
        if (Down(ms.RightButton) && !Down(pms.RightButton)) heldRightClick = true;
        if (Game::drawFollows) {
            isClick = std::exchange(heldClick, false);
            isRightClick = std::exchange(heldRightClick, false);
        }
        if (ms.ScrollWheelValue > pms.ScrollWheelValue) {
            isScrollDown = SCROLL_TIME;
            scrollStep = 1;
        }
        if (ms.ScrollWheelValue < pms.ScrollWheelValue) {
            isScrollUp = SCROLL_TIME;
            scrollStep = -1;
        }
    }
    bool anyPad = false, padUsed = false;
    for (int i = 0; i < GamePad::MaxPads; i++) {
        GamePadState g = GamePad::GetState(i, GamePadDeadZone::None);
        if (!g.IsConnected) continue;
        anyPad = true;
        const GamePadThumbSticks& t = g.ThumbSticks;
        const GamePadButtons& b = g.Buttons;
        if (t.Left.X != 0 || t.Left.Y != 0 || t.Right.X != 0 || t.Right.Y != 0 || Down(b.Start) || Down(b.Back) ||
            Down(b.A) || Down(b.B) || Down(b.X) || Down(b.Y)) {
            activeFrame = 0;
            padUsed = true;
        }
    }
    if (!Keyboard::GetState().GetPressedKeys().empty()) {
        prof.mouseEnable = false;
        activeFrame = ACTIVE_TIME;
    }
    // The device the prompts name. On the title screens no profile is polled:
    // keyboard or mouse activity in the previous frame names keys, a pad in use
    // names its glyphs, and an idle moment keeps the last choice (an idle
    // keyboard player never turns into a pad player). Without any pad there is
    // only the keyboard.
    if (titleScreens) {
        if (isActive) prof.keyMouseEnable = true;
        if (padUsed) prof.keyMouseEnable = false;
    }
    if (!anyPad) prof.keyMouseEnable = true;
    pms = ms;
    isActive = activeFrame > 0;
}

bool MouseMgr::IsClick(bool mouseOwner) { return mouseOwner && isActive && isClick; }

bool MouseMgr::IsMouseInRect(bool mouseOwner, const Rectangle& r) {
    return mouseOwner && isActive && mLoc.X > r.X && mLoc.X < r.X + r.Width && mLoc.Y > r.Y && mLoc.Y < r.Y + r.Height;
}

void MouseMgr::Draw(Texture2D* sheet, bool aimCursor, Vector2 aimCentre) {
    if (!isActive || !sheet) return;
    float alpha = std::min(activeFrame, 1.0f);
    Rectangle src{1344, 192, 64, 64};
    float rot = std::numbers::pi_v<float> / 4;
    Vector2 pivot(0, 32);
    if (aimCursor) {
        rot = Trig::GetAngle(Vector2(), mLoc - aimCentre);
        pivot = Vector2(32, 32);
    }
    SpriteTools::BeginAlpha();
    SpriteTools::sprite->Draw(sheet, mLoc, &src, Color(1, 1, 1, alpha), rot, pivot, 1.0f, SpriteEffects::None, 0);
    SpriteTools::End();
}
