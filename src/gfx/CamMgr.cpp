/*
 * Steers a player's camera. Update gathers a goal position in gScroll and a goal zoom in z from
 * the character's movement, boss arenas, shrines, animations, menus and the co-op partner, then
 * eases scroll and zoom toward them. The blocks run from general to special, and a later one may
 * replace what an earlier one set, so their order is their priority. UpdateArea separately blends
 * between indoor and outdoor areas. Only the main player's camera is clamped to the map and
 * published to ScrollManager, whose state is shared; the title camera publishes whichever player
 * it belongs to.
 */
#include "gfx/CamMgr.h"

#include <algorithm>
#include <cmath>

#include "character/CharMgr.h"
#include "content/MonsterDef.h"
#include "core/Rand.h"
#include "map/AldreneMgr.h"
#include "map/Map.h"
#include "map/MapMgr.h"
#include "map/ScrollManager.h"
#include "player/PlayerMgr.h"
#include "shell/DebugMgr.h"
#include "shell/Game1.h"
#include "shell/GameStateManager.h"
#include "shell/LogoRender.h"

namespace {

using GSM = GameStateManager;
constexpr int HIRE_MENU_LEVEL = 19;

// Stops at the goal instead of overshooting: 10 toward 12 with a step of 5 gives 12. The step must
// not be negative.
float MoveToward(float v, float goal, float step) {
    if (v < goal) return std::min(goal, v + step);
    return std::max(goal, v - step);
}

Vector2 RandomOffset() { return Vector2{Rand::GetRandomFloat(-1, 1), Rand::GetRandomFloat(-1, 1)}; }

// Infinities are zeroed too, and each axis on its own, so one bad component does not discard the
// other.
Vector2 NoNaN(Vector2 v) {
    if (!std::isfinite(v.X)) v.X = 0;
    if (!std::isfinite(v.Y)) v.Y = 0;
    return v;
}

Character* PlayerChar(int playerIdx) {
    Player* p = PlayerMgr::Get(playerIdx);
    if (p == nullptr || !p->active) return nullptr;
    Character* c = CharMgr::Get(p->charIdx);
    return c != nullptr && c->exists ? c : nullptr;
}

// A missing character counts as dying, so one test covers both cases.
bool Dying(const Character* c) { return c == nullptr || c->dyingFrame > 1; }

// The index of the active boss arena that contains the point, -1 for none.
int FindArena(Vector2 p) { return MapMgr::map ? MapMgr::map->triggerMgr.GetActiveArenaIdx(p) : -1; }

}  // namespace

// Returned as a float because UpdateArea blends between the values of two areas.
float CamMgr::GetIndoorf(int area) {
    // AWAITS(grading): the indoor flag of the area's grading record; until the grading table lands, the roofed
    // kinds (the sample world builds its fortress halls on the indoor layers, so the fortress is roofed too)
    switch (area) {
        case Map::LAYER_DUNGEON: case Map::LAYER_FORTRESS: case Map::LAYER_ALDRENE: case Map::LAYER_SHIP_IN: case Map::LAYER_DARK_CAVE:
        case Map::LAYER_RED_DUNGEON: case Map::LAYER_BLUE_CAVE: case Map::LAYER_PYRAMID: case Map::LAYER_MINE:
        case Map::LAYER_LAB: case Map::LAYER_TOMB: case Map::LAYER_INNER_PALACE: case Map::LAYER_WELL:
        case Map::LAYER_INNER_DUNGEON:
            return 1;
        default:
            return 0;
    }
}

// Rounding down keeps points just outside the map out of cell 0: X -1 gives column -1. Non-finite
// positions are turned away first, as converting them to int is undefined.
int CamMgr::GetAreaAt(Vector2 loc) {
    const Map* map = MapMgr::map;
    if (map == nullptr || !std::isfinite(loc.X) || !std::isfinite(loc.Y)) return 0;
    return map->GetLayer(int(std::floor(loc.X / 64)), int(std::floor(loc.Y / 32)));
}

// Tests against the corners the main camera stored at its last ApplyProjection. A positive inset
// shrinks the accepted area and a negative one widens it.
bool CamMgr::IsInView(Vector2 loc, Vector2 inset) {
    const Player* main = PlayerMgr::Get(GSM::mainPlayerIdx);
    if (main == nullptr) return false;
    const CamMgr& cam = main->camMgr;
    return loc.X > cam.tL.X + inset.X && loc.X < cam.bR.X - inset.X && loc.Y > cam.tL.Y + inset.Y &&
           loc.Y < cam.bR.Y - inset.Y;
}

// Position and goal are set together, and so are both layers, so neither a glide nor an area blend
// follows a jump.
void CamMgr::SnapTo(const Character& ch, float feetOffset) {
    scroll = gScroll = ch.loc + Vector2{0, -100};
    curLayer = prevLayer = GetAreaAt(ch.loc - Vector2{0, feetOffset});
    layerTransitionFrame = 0;
    indoors = GetIndoorf(curLayer);
    ocean = curLayer == Map::LAYER_SHIP_IN || curLayer == Map::LAYER_SHIP_OUT;
}

void CamMgr::ZoomBump(float p) { zoom += GSM::coopPlayerIdx > -1 ? p * 0.01f : p; }

void CamMgr::ZoomBump(float p, int meIdx, int otherIdx) {
    if (GSM::coopPlayerIdx < 0) {
        zoom += p;
        return;
    }
    const Character* me = CharMgr::Get(meIdx);
    const Character* other = CharMgr::Get(otherIdx);
    // Full strength in co-op is kept for bumps between two player characters.
    const bool both = me && other && me->exists && other->exists && me->playerIdx > -1 && other->playerIdx > -1;
    zoom += both ? p : p * 0.01f;
}

// Sets the frame's first goal, which the rest of Update adjusts or replaces. The reductions
// multiply, so a juggled character in co-op gets a quarter of the look-ahead. xOut moves at a
// limited rate, so turning round sweeps the view across instead of flipping it.
void CamMgr::UpdateLookAhead(const Character& ch, float frameTime, bool coop) {
    float target = LOOK_AHEAD * ch.FaceSign();
    if (coop) target *= 0.5f;
    if (DebugMgr::vidMode == DebugMgr::VID_MODE_SHELLZOOM) target *= 0.25f;
    if (ch.update.airJuggleFrame > 0) target *= 0.5f;
    // AWAITS(ending): 0 for the ending character
    xOut = MoveToward(xOut, target, LOOK_AHEAD_RATE * frameTime);
    gScroll = ch.loc + Vector2{xOut, -100};
    // The goal was 100 above the character; adding 200 puts it 100 below when upside down.
    if (ch.UpsideDown()) gScroll.Y += 200;
}

void CamMgr::UpdateArea(int area, float frameTime) {
    // At rest the two layers are equal. A new area changes curLayer alone, and that difference is
    // what marks a blend as running. A third area met during a blend waits until the blend has
    // ended.
    if (layerTransitionFrame <= 0 && curLayer == prevLayer) {
        if (area != curLayer) {
            curLayer = area;
            layerTransitionFrame = 0;
        }
    } else if (area == prevLayer && area != curLayer) {
        // Turning back: the blend runs home from where it is.
        std::swap(curLayer, prevLayer);
        // Keeps the indoor value continuous: a blend from 0 to 1 turned back at 0.3 becomes one
        // from 1 to 0 at 0.7, and both give 0.3.
        layerTransitionFrame = 1 - layerTransitionFrame;
    }
    ocean = curLayer == Map::LAYER_SHIP_IN || curLayer == Map::LAYER_SHIP_OUT;
    const float fromIn = GetIndoorf(prevLayer), toIn = GetIndoorf(curLayer);
    if (prevLayer != curLayer) {
        // Crossing between indoors and outdoors blends ten times as fast as usual, while entering
        // or leaving the stormy area takes four times as long.
        float rate = 1;
        if ((fromIn > 0.5f) != (toIn > 0.5f))
            rate = 10;
        else if (prevLayer == Map::LAYER_STORMY || curLayer == Map::LAYER_STORMY)
            rate = 0.25f;
        layerTransitionFrame += frameTime * rate;
        if (layerTransitionFrame >= 1) {
            prevLayer = curLayer;
            layerTransitionFrame = 0;
        }
    }
    // Once the blend has ended, fromIn still belongs to the old area, so the new area's value is
    // used directly.
    indoors = prevLayer == curLayer ? toIn : fromIn + (toIn - fromIn) * layerTransitionFrame;
}

void CamMgr::FrameArena(const Character& ch, const Character* partner, const Character* const* bosses, int bossCount,
                        Vector2 arenaCentre, Vector2 arenaSize, float& z) {
    // The box starts from the partner when this character is dying and the partner is not, so the
    // view stays with whoever can still fight.
    const Character& anchor = Dying(&ch) && partner != nullptr && !Dying(partner) ? *partner : ch;
    float left = anchor.loc.X, right = anchor.loc.X, top = anchor.loc.Y - 80, bottom = anchor.loc.Y + 50;
    Vector2 focus[MAX_FOCUS];
    int focusCount = 0;
    bool framed = true;
    for (int i = 0; i < bossCount && i < MAX_FOCUS; ++i) {
        const Character* b = bosses[i];
        // A dying boss stays framed until its dyingFrame passes 3, so the view does not drop it at
        // once.
        if (b == nullptr || !b->exists || !b->boss || b->dyingFrame > 3) continue;
        const MonsterDef* def = b->GetDef();
        const float height = def ? def->boxHeight : 0;
        left = std::min(left, b->loc.X);
        right = std::max(right, b->loc.X);
        top = std::min(top, b->loc.Y - height - 100);
        bottom = std::max(bottom, b->loc.Y + 200);
        if (def != nullptr && def->ai == MonsterDef::AI_TORTURE_TREE) {
            // A giant: look up at its crown, a little toward where the camera is.
            Vector2 f = b->loc + Vector2{0, -500};
            // With the crown 500 up and the shift of 200, the midpoint below comes out 150 or 350
            // above the giant's base.
            f.Y += gScroll.Y > f.Y ? 200.f : -200.f;
            gScroll = Vector2{b->loc.X, (b->loc.Y + f.Y) / 2};
            z = -12;
            // Skips the ordinary framing below, though the clamp to the arena still applies.
            framed = false;
            focusCount = 0;
            break;
        }
        focus[focusCount++] = b->loc - Vector2{0, height};
    }
    if (framed && focusCount > 0) {
        if (partner != nullptr && GSM::coopPlayerIdx > -1) {
            if (!Dying(partner)) {
                left = std::min(left, partner->loc.X);
                right = std::max(right, partner->loc.X);
                top = std::min(top, partner->loc.Y - 80);
                bottom = std::max(bottom, partner->loc.Y + 50);
            }
            gScroll = Vector2{(left + right) / 2, (top + bottom) / 2};
            // e is how far half the box exceeds 300 on its worse axis. A box 800 wide gives e =
            // 100 and z = -12 + 3 = -9; z runs from -8 for a tight group down to -12.
            const float e = std::max({0.f, (right - left) / 2 - 300, (bottom - top) / 2 - 300});
            z = e < 400 ? -12 + (400 - e) * 0.01f : -12;
        } else {
            Vector2 mean;
            for (int i = 0; i < focusCount; ++i) mean += focus[i];
            mean = mean / float(focusCount);
            const Vector2 d = mean - gScroll;
            // Here the zoom is added to, not replaced: by 4 when the bosses are within 300 of the
            // goal, by 3 at 400, and by nothing from 700 on.
            const float e = std::max({0.f, std::fabs(d.X) - 300, std::fabs(d.Y) - 300});
            if (e < 400) z += (400 - e) * 0.01f;
            // Two parts character to one part bosses: with the character at X 0 and the bosses'
            // mean at 900, the view aims at 300.
            gScroll = (mean + ch.loc * 2) / 3;
        }
    }
    // The floor of 0 keeps the lower bound from passing the upper one, which std::clamp requires.
    // A size of 800 across leaves 300 either way; 500 or less pins the view to the centre.
    const Vector2 reach{std::max(0.f, arenaSize.X - 500), std::max(0.f, arenaSize.Y - 100)};
    gScroll.X = std::clamp(gScroll.X, arenaCentre.X - reach.X, arenaCentre.X + reach.X);
    gScroll.Y = std::clamp(gScroll.Y, arenaCentre.Y - reach.Y, arenaCentre.Y + reach.Y);
}

void CamMgr::FrameCoop(const Character& ch, const Character& partner, float& z) {
    gScroll = Dying(&ch) ? partner.loc + Vector2{0, -100} : (ch.loc + partner.loc) * 0.5f + Vector2{0, -100};
    const Vector2 d = ch.loc - partner.loc;
    // Vertical distance weighs 16/9 as much, as a wide screen shows less height: 270 px apart
    // vertically counts as 480. At 500 the zoom drops by 2, with COOP_MIN_ZOOM as the floor.
    const float apart = std::max(std::fabs(d.X), 16.f / 9.f * std::fabs(d.Y));
    if (apart > 300) z = std::max(COOP_MIN_ZOOM, z - (apart - 300) * 0.01f);
}

void CamMgr::ClampToMap() {
    const Map* map = MapMgr::map;
    if (map == nullptr) return;
    // A trial projection: the shared camera is set so that the map's corners can be measured on
    // screen. The corrected scroll is not written back here, so ApplyProjection has to follow.
    ScrollManager::scroll = scroll;
    ScrollManager::zoom = zoom;
    ScrollManager::UpdateCannedValues();
    const float scale = ScrollManager::GetCannedSize(0);
    if (scale > 0) {
        const Vector2 origin = ScrollManager::GetScreenLoc(Vector2{0, 0}, 0);
        const Vector2 far = ScrollManager::GetScreenLoc(Vector2{map->xUnits * 64.f, map->yUnits * 64.f}, 0);
        const Vector2 view = ScrollManager::screenSize;
        // Dividing by the scale turns screen pixels into world units: a map edge 40 px inside the
        // view at scale 2 moves the camera by 20.
        if (origin.X > 0) scroll.X += origin.X / scale;
        else if (far.X < view.X) scroll.X -= (view.X - far.X) / scale;
        if (origin.Y > 0) scroll.Y += origin.Y / scale;
        else if (far.Y < view.Y) scroll.Y -= (view.Y - far.Y) / scale;
    }
    scroll = NoNaN(scroll);
}

void CamMgr::UpdateTitle() {
    // Behind the title and menus the camera drifts along a slow, flat ellipse
    // over the sea west of the beach, on the title clock.
    const float t = LogoRender::frame;
    // One lap takes 2 pi / 0.1, about 63 units of the title clock, on an ellipse 1400 wide and 20
    // high.
    scroll = Vector2{-691, 14857.99f - 100} + Vector2{700 * std::cos(0.1f * t), 10 * std::sin(0.1f * t)};
    zoom = TITLE_ZOOM;
    ApplyProjection(true);
}

void CamMgr::ApplyProjection(bool mainCamera) {
    if (!mainCamera) return;
    ScrollManager::candleAlpha = candleAlpha;
    ScrollManager::scroll = scroll;
    ScrollManager::zoom = zoom;
    ScrollManager::UpdateCannedValues();
    // The corners come last because they depend on the scroll and zoom just published; IsInView
    // reads the copies kept here.
    tL = ScrollManager::tL = ScrollManager::GetRealLoc(Vector2{0, 0}, 1);
    bR = ScrollManager::bR = ScrollManager::GetRealLoc(ScrollManager::screenSize, 1);
}

void CamMgr::Update() {
    const float ft = Game1::frameTime;
    // Stepped before the early returns, so a quake also runs on while the title or menus show or
    // no character can be followed.
    quake.Update(ft);
    if (GSM::gameState == GSM::GAME_STATE_MENU || GSM::gameState == GSM::GAME_STATE_MENU_INTRO) {
        UpdateTitle();
        return;
    }
    if (player == nullptr) return;
    const bool coop = GSM::coopPlayerIdx > -1;
    const bool mainCamera = player->ID == GSM::mainPlayerIdx;
    Character* ch = PlayerChar(player->ID);
    if (ch == nullptr) return;
    Character* partner = coop ? PlayerChar(mainCamera ? GSM::coopPlayerIdx : GSM::mainPlayerIdx) : nullptr;
    // The main camera goes over to a living partner. After the swap partner is the dying one, so
    // the co-op branches below that need a living partner are passed over. With nobody left alive
    // the camera stays where it is.
    if (coop && mainCamera && Dying(ch)) {
        if (partner == nullptr || Dying(partner)) return;
        std::swap(ch, partner);
    }

    const int arena = FindArena(ch->loc);
    const Aldrene* aldrene = AldreneMgr::Get(AldreneMgr::GetAldreneIn(*ch));

    UpdateLookAhead(*ch, ft, coop);
    Vector2 feet = ch->loc;
    // While something is held, the area is read at the held character's position instead of the
    // holder's.
    if (const Character* held = CharMgr::Get(ch->grabbing); held != nullptr && held->exists) feet = held->loc;
    int area = GetAreaAt(feet + Vector2{0, -10});
    Player* partnerP = coop ? PlayerMgr::Get(mainCamera ? GSM::coopPlayerIdx : GSM::mainPlayerIdx) : nullptr;
    Player* mainP = PlayerMgr::Get(GSM::mainPlayerIdx);
    // The main player's hire menu (in-world screen 19) keeps both cameras on the main character.
    const bool hiring = coop && mainP != nullptr && mainP->dialogMenu.active && mainP->dialogMenu.curLev == HIRE_MENU_LEVEL;
    if (coop && mainCamera && !hiring && player->IsDarkMenuActive() && partner != nullptr && !Dying(partner) &&
        partnerP) {
        // The main player's menu darkens its half: the view follows the partner's area and zoom.
        area = GetAreaAt(partner->loc + Vector2{0, -10});
        zoom = partnerP->camMgr.zoom;
    }
    if (boatInFrame > 0) boatInFrame = std::max(0.f, boatInFrame - ft / 2);
    // AWAITS(ending): during the nameless ending the camera follows the ending's path of points
    UpdateArea(area, ft);

    // Below this depth the goal sinks from the character to 200 beneath it over 200 px, so Y 52100
    // aims 100 below. Look-ahead and aiming are left out.
    if (ch->loc.Y > 52000) {
        gScroll = ch->loc + Vector2{0, 200 * std::min(1.f, (ch->loc.Y - 52000) / 200)};
    } else {
        lookVec = NoNaN(lookVec);
        // At 60 frames a second this closes about 83% of the gap each frame. Both inputs are
        // cleaned first, as a NaN would otherwise stay in lookVec for good.
        lookVec += (NoNaN(ch->keys.lookVec) - lookVec) * (ft * 50);
        gScroll += lookVec * 150;
        // Vertical travel leads the view only in state 1; otherwise the view leads sideways alone.
        gScroll += ch->state == 1 ? ch->traj * 0.2f : Vector2{ch->traj.X * 0.2f, 0};
    }

    float z = DEFAULT_ZOOM;
    if (ch->grabbing > -1) z += 1;
    if (ch->script.chargeMode != 0) z += ch->script.chargeVal;
    if (curLayer == Map::LAYER_SHIP_IN) z += 3;
    if (DebugMgr::vidMode == DebugMgr::VID_MODE_ZOOM || DebugMgr::vidMode == DebugMgr::VID_MODE_SLOW) z += 2;
    if (DebugMgr::vidMode == DebugMgr::VID_MODE_SHELLZOOM) z += 5;

    if (arena < 0) bossDarkAlpha = std::max(0.f, bossDarkAlpha - ft);
    if (arena >= 0 && MapMgr::map) {
        const TriggerMgr& tm = MapMgr::map->triggerMgr;
        const Character* bosses[Arena::MAX_BOSSES] = {};
        int n = 0;
        // Empty slots are squeezed out, so FrameArena receives n living entries in a row.
        for (int s = 0; s < Arena::MAX_BOSSES; s++)
            if (const Character* b = CharMgr::Get(tm.GetArenaBossIdx(arena, s)); b != nullptr && b->exists)
                bosses[n++] = b;
        FrameArena(*ch, partner, bosses, n, tm.GetArenaLoc(arena), tm.GetArenaScale(arena), z);
    }
    // Inside a shrine the view keeps near its statue; a wayside shrine's
    // candles burn once it is lit for a creed.
    bool candleLight = false;
    if (arena < 0 && aldrene != nullptr) {
        z = std::max(z, -8.f);
        gScroll.X = std::clamp(gScroll.X, aldrene->loc.X - 400, aldrene->loc.X + 400);
        if (aldrene->shrine) {
            // Overrides the clamp above: in a shrine the view is fixed on the statue sideways.
            gScroll.X = aldrene->loc.X;
            candleLight = aldrene->creed != 0;
        }
    }
    candleAlpha = candleLight ? std::min(1.f, candleAlpha + ft) : std::max(0.f, candleAlpha - ft);

    // How quickly scroll closes on its goal; the special cases below slow it or speed it up.
    float rate = 3;
    const std::string& anim = ch->anim.animName;
    if (anim == "icon" || anim == "desec") {
        gScroll = Vector2{ch->loc.X + 60 * ch->FaceSign(), ch->loc.Y - 100};
        z = -5;
        rate = 1;
    } else if ((anim == "stomp" || anim == "shieldstomp" || anim == "iexecute" || anim == "bexecute" ||
                anim == "bgexecute") && ch->grabbingExe > -1) {
        gScroll = Vector2{ch->loc.X + 20 * ch->FaceSign(), ch->loc.Y - 100};
        z = -6;
        rate = 2;
    }
    if (player->playerInv.active) {
        gScroll = ch->loc + Vector2{60, -100};
        z = -4;
        rate = 10;
    }
    // AWAITS(dialog): the dialog box's framing (level-up, rune, upgrade with an NPC) and the scare test
    if (player->runeGetFrame > 0) {
        gScroll = ch->loc + Vector2{0, -40};
        z = -8;
    }

    if (hiring) {
        if (const Character* mainCh = PlayerChar(GSM::mainPlayerIdx)) gScroll = mainCh->loc + Vector2{0, -60};
    } else if (coop && partner != nullptr && !Dying(partner)) {
        // 400 screen pixels in world units: at size 2 that is 200. The open menu covers one side,
        // so the followed character is placed on the other. The floor avoids dividing by 0.
        const float w = 400 / std::max(0.001f, ScrollManager::GetSize(1));
        if (partnerP && partnerP->IsDarkMenuActive() && !Dying(ch))
            gScroll = ch->loc + Vector2{w, -60};
        else if (player->IsDarkMenuActive())
            gScroll = partner->loc + Vector2{-w, -60};
        else
            FrameCoop(*ch, *partner, z);
    }

    if (anim == "takehead") {
        z = -8;
        // Placed after the co-op framing to override it, and before the shake, which still
        // applies.
        gScroll = scroll;   // the camera holds
    }

    gScroll += RandomOffset() * (std::max(0.f, quake.quake) * SHAKE_REACH);
    if (GSM::flashingEndFrame > 0 && GSM::flashingEndFrame < 2.9f) gScroll += RandomOffset() * (1000000 * ft);

    // At 60 frames a second, rate 3 closes 5% of the gap per frame and rate 10 about 17%. The cap
    // at 1 stops a long frame from overshooting the goal.
    scroll += (gScroll - scroll) * std::min(1.f, ft * rate);
    zoom += (z - zoom) * ft;
    // Skips the easing, so the view is in place from the first frame of this animation.
    if (anim == "ashore") {
        scroll = ch->loc + Vector2{200 * ch->FaceSign(), -100};
        zoom = z;
    }
    scroll = NoNaN(scroll);
    if (!std::isfinite(zoom)) zoom = DEFAULT_ZOOM;

    // Clamping comes before publishing, so the projection and view corners use the corrected
    // scroll. Other cameras skip it because it writes to the shared ScrollManager.
    if (mainCamera) ClampToMap();
    // AWAITS(banner): while the boss banner runs it records the camera and moves the projection
    ApplyProjection(mainCamera);
    if (arena > -1 && prevArena < 0) {
        // AWAITS(banner): the boss banner starts for the arena's first boss and a living partner joins ch
    }
    prevArena = arena;
    if (mainCamera) dotsMgr.Update();
}
