#pragma once
#include "platform/Input.h"
#include "platform/Types.h"

class Texture2D;

// The main player's mouse for menus, dialogs and the HUD: clicks, scrolls,
// whether the cursor is awake, and the cursor itself.
class MouseMgr {
public:
    // Seconds the cursor stays awake after the mouse moves or a key is held.
    static constexpr float ACTIVE_TIME = 10;
    static constexpr float SCROLL_TIME = 0.3f;

    inline static float isScrollUp = 0, isScrollDown = 0;
    // The wheel's step this frame: -1 up, +1 down, 0 none.
    inline static int scrollStep = 0;
    inline static float activeFrame = 0;
    // A press that began this update; while the loop catches up with several
    // updates before one draw, a press is held back to the last of them, so
    // that menus reading it as they draw see it, and once.
    inline static bool isClick = false, isRightClick = false;
    inline static Vector2 mLoc;
    inline static bool isActive = false;
    inline static MouseState pms;
    // Whether pms holds a reading yet.
    inline static bool hasPrevious = false;
    inline static bool heldClick = false, heldRightClick = false;

    // Every frame, on real time. Presses and the wheel count only while the
    // window has the focus; on the title screens (titleScreens) no profile is
    // polled, so the mouse names the device the prompts show.
    static void Update(bool windowActive, bool titleScreens);
    // The cursor from the interface sheet while the mouse is awake: an arrow,
    // or with aimCursor a pointer turned from aimCentre toward the mouse.
    static void Draw(Texture2D* sheet, bool aimCursor, Vector2 aimCentre);
    static void Reset();

    // mouseOwner: the asking player is the main player, who alone has the
    // mouse. Their left press began this frame while the mouse is awake.
    static bool IsClick(bool mouseOwner);
    // The main player's awake mouse lies strictly inside the rectangle.
    static bool IsMouseInRect(bool mouseOwner, const Rectangle& rect);
};
