#pragma once
#include "world/map/DotsMgr.h"
#include "platform/Types.h"
#include "world/player/PlayerQuake.h"

class Aldrene;
class Character;
class Player;

// One player's camera: eases a goal point and zoom toward the character with
// a look-ahead, frames boss arenas, shares the screen of two players, tracks
// the area under the character for the grading and the indoor blend, and
// hands its result to the projection.
class CamMgr {
public:
    static constexpr float DEFAULT_ZOOM = -11, TITLE_ZOOM = -10, COOP_MIN_ZOOM = -15;
    static constexpr float LOOK_AHEAD = 200, LOOK_AHEAD_RATE = 200;
    // The goal stands this far over the character's feet, and the look keys
    // (or the right stick) carry it this far further in their direction.
    static constexpr float GOAL_OVER_FEET = 100, LOOK_REACH = 150;
    static constexpr float SHAKE_REACH = 550;
    static constexpr int MAX_FOCUS = 8;

    Player* player = nullptr;
    Vector2 scroll;
    float zoom = TITLE_ZOOM;
    Vector2 gScroll;
    // This camera's goal before the shared screen blends it with the partner's.
    Vector2 ownGoal;
    Vector2 lookVec;
    float xOut = 0;
    int curLayer = 0, prevLayer = 0;
    float layerTransitionFrame = 0;
    float indoors = 0;
    bool ocean = false;
    int prevArena = -1;
    float bossDarkAlpha = 0;
    float candleAlpha = 0;
    float scarecrowfreak = 0;
    float boatInFrame = 0;
    // The nameless ending's flight: the distance gone along the current leg and the leg's first point.
    float namelessCamFrame = 0;
    int namelessEndNode = 0;
    // Moves along the nameless ending's path; the point reached.
    Vector2 FollowEscapePath(float frameTime);
    Vector2 originVec;
    float origZoom = 0;
    Vector2 tL, bR;
    DotsMgr dotsMgr;
    PlayerQuake quake;

    void Update();
    void ZoomBump(float p);
    void ZoomBump(float p, int meIdx, int otherIdx);
    // This camera's shake, weakened by the distance of loc from its centre.
    void SetQuake(float v, Vector2 loc) { quake.SetQuake(v, loc, tL, bR); }

    // The steps of Update that tests and the shared-screen code reach alone.
    // The look-ahead eases toward 200 px in front of ch.
    void UpdateLookAhead(const Character& ch, float frameTime, bool coop);
    // Starts, reverses or advances the blend toward the area kind under the character.
    void UpdateArea(int area, float frameTime);
    // Frames an arena around ch and its bosses (the co-op partner, when given
    // and alive, widens the box); z is the zoom target to adjust.
    void FrameArena(const Character& ch, const Character* partner, const Character* const* bosses, int bossCount,
                    Vector2 arenaCentre, Vector2 arenaSize, float& z);
    // Shared screen: the goal becomes the mean of this camera's goal and the
    // partner camera's (the partner's alone while ch is down), and the zoom
    // opens as the two separate beyond 300 px, to no less than -15.
    void FrameCoop(const Character& ch, const Character& partner, Vector2 partnerGoal, float& z);
    // The zoom target for ch: grabbing, charging, juggled, ship holds; holding
    // a zombie or a ghost also closes the goal in on ch and stops it.
    float ZoomTarget(Character& ch, int area);
    // Situations that frame the character (a mutual execution with the
    // partner, the inventory, set-piece animations, a rune); returns the follow rate.
    float FrameSituation(const Character& ch, const Character* partner, float& z);
    // The dialog box open: the speaker in view beside the hero, closer on a
    // level-up, a rune or an upgrade; true when the scare test runs.
    bool FrameDialog(const Character& ch, float& z);
    // The scarecrow's scare: its talk, unless the line begins with "...".
    bool ScareHolds() const;
    // "takehead": the camera holds, then from key frame 6 closes on the head.
    void FrameTakeHead(const Character& ch, float& z);
    // Whether a wayside shrine's candles burn: while its claim is under way.
    static bool BeingClaimed(const Aldrene& a);
    // The map edges hold the view inside the world.
    void ClampToMap();

    // Whether a world point lies inside the shared view (the main player's
    // camera), at least inset px in from its edges.
    static bool IsInView(Vector2 loc, Vector2 inset);
    // Puts the camera on the character at once and takes the area above its
    // feet as the current one, with no blend (respawns).
    void SnapTo(const Character& ch, float feetOffset);

    // The indoor weight of an area kind.
    static float GetIndoorf(int area);
    // The area kind under a world point, 0 without a map.
    static int GetAreaAt(Vector2 loc);

private:
    void UpdateTitle();
    void ApplyProjection(bool mainCamera);
    // tL and bR: the world under the screen corners at depth 1, by this camera's own view.
    void UpdateViewRect(bool mainCamera);
    // The arena's boss banner starts and a living partner outside joins ch.
    void EnterArena(Character& ch, int arena, bool mainCamera, Player* mainP);
};
