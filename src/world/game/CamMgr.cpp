/*
 * Moves a player's camera each frame by building a goal point, gScroll, and a target zoom, then
 * easing scroll and zoom towards them. Update runs the stages in order: look-ahead, area blend,
 * arena or shrine framing, the current situation, the shared view of two players, and lastly
 * shakes; a later stage may replace what an earlier one set. Only the main player's camera writes
 * the shared projection in ScrollManager, while the other measures its view rectangle and puts the
 * projection back. The boss banner then takes over the projection, and the view rectangle is
 * measured last so that it matches what is shown.
 */
#include "world/game/CamMgr.h"

#include <algorithm>
#include <cmath>

#include "world/character/CharMgr.h"
#include "content/DialogMgr.h"
#include "content/MonsterDef.h"
#include "core/Rand.h"
#include "world/map/AldreneMgr.h"
#include "world/map/LayerTintCatalog.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "gfx/ScrollManager.h"
#include "menu/DialogMenuMgr.h"
#include "world/player/EndGameMgr.h"
#include "world/player/PlayerDraw.h"
#include "world/player/PlayerMgr.h"
#include "core/DebugMgr.h"
#include "world/game/GameStateManager.h"
#include "world/game/BossToast.h"
#include "world/game/LogoRender.h"
#include "world/game/TitleScene.h"
#include "core/GameClock.h"
#include "content/Catalogs.h"
#include "core/Settings.h"

namespace {

using GSM = GameStateManager;
constexpr int HIRE_MENU_LEVEL = 19;

// Stops exactly at the goal instead of passing it: from 9 towards 10 with a step of 3 the result
// is 10. The step must not be negative.
float MoveToward(float v, float goal, float step) {
    if (v < goal) return std::min(goal, v + step);
    return std::max(goal, v - step);
}

Vector2 RandomOffset() { return Vector2{Rand::GetRandomFloat(-1, 1), Rand::GetRandomFloat(-1, 1)}; }

// Clears each bad component by itself, infinities included, so one broken input cannot stay in the
// smoothed values for good.
Vector2 NoNaN(Vector2 v) {
    if (!std::isfinite(v.X)) v.X = 0;
    if (!std::isfinite(v.Y)) v.Y = 0;
    return v;
}

// Gives a character only for an active player whose character exists, so callers need just a null
// test.
Character* PlayerChar(int playerIdx) {
    Player* p = PlayerMgr::Get(playerIdx);
    if (p == nullptr || !p->active) return nullptr;
    Character* c = CharMgr::Get(p->charIdx);
    return c != nullptr && c->exists ? c : nullptr;
}

// A missing character counts as dying, so a false result also proves the pointer is not null.
bool Dying(const Character* c) { return c == nullptr || c->dyingFrame > 1; }

// The index of the active boss arena that contains the point, -1 for none.
int FindArena(Vector2 p) { return MapMgr::map ? MapMgr::map->triggerMgr.GetActiveArenaIdx(p) : -1; }

// The title camera's height over the beach, its widest sweep to either side,
// and, as shares of the half view, how far the sweep may reach and how far
// right of the centre it is laid: the hero keeps clear of the title's menu
// wheel on the left and of the screen's right edge.
constexpr float TITLE_CENTRE_Y = 14757.99f, TITLE_REACH = 700, TITLE_SWEEP_SHARE = 0.45f, TITLE_BIAS_SHARE = 0.15f;

// Where the title camera looks at title clock t: a slow, flat ellipse (a turn
// in 63 s, 10 px up and down) swept across the title hero so that it never
// leaves the view. It starts with the hero right of the centre (at 80 % of the
// view's width), carries it left to 35 % and back, whatever the view's shape.
// The projection's zoom must be the title's.
Vector2 TitleScroll(float t) {
    // With a half view of 1000 the reach is 450 and the bias 150. At t = 0 the camera looks 600 px
    // left of the hero; half a turn later it looks 300 px right of him.
    const float scale = ScrollManager::GetSize(ScrollManager::PLAY_DEPTH);
    const float halfView = scale > 0 ? ScrollManager::halfScreenSize.X / scale : TITLE_REACH;
    const float reach = std::min(TITLE_REACH, halfView * TITLE_SWEEP_SHARE);
    const float bias = halfView * TITLE_BIAS_SHARE;
    return Vector2{TitleScene::HERO_LOC.X - bias - reach * std::cos(0.1f * t),
                   TITLE_CENTRE_Y + 10 * std::sin(0.1f * t)};
}

}  // namespace

float CamMgr::GetIndoorf(int area) { return LayerTintCatalog::GetIndoorf(area); }

// Cells are 64 by 32 px, so (130, 70) lies in cell (2, 2). floor keeps negative places out of cell
// 0, and a missing map or a broken location answers area 0.
int CamMgr::GetAreaAt(Vector2 loc) {
    const Map* map = MapMgr::map;
    if (map == nullptr || !std::isfinite(loc.X) || !std::isfinite(loc.Y)) return 0;
    return map->GetLayer(Map::ToCell(std::floor(loc.X / 64)), Map::ToCell(std::floor(loc.Y / 32)));
}

// Uses the main player's rectangle from its last view update. A positive inset shrinks the
// rectangle, a negative one widens it, and the edges themselves are outside.
bool CamMgr::IsInView(Vector2 loc, Vector2 inset) {
    const Player* main = PlayerMgr::Get(GSM::mainPlayerIdx);
    if (main == nullptr) return false;
    const CamMgr& cam = main->camMgr;
    return loc.X > cam.tL.X + inset.X && loc.X < cam.bR.X - inset.X && loc.Y > cam.tL.Y + inset.Y &&
           loc.Y < cam.bR.Y - inset.Y;
}

// Sets the position and its goal together, and both layers alike, so neither a glide nor an area
// blend follows. The zoom is kept.
void CamMgr::SnapTo(const Character& ch, float feetOffset) {
    scroll = gScroll = ch.loc + Vector2{0, -100};
    curLayer = prevLayer = GetAreaAt(ch.loc - Vector2{0, feetOffset});
    layerTransitionFrame = 0;
    indoors = GetIndoorf(curLayer);
    ocean = curLayer == Map::LAYER_SHIP_IN || curLayer == Map::LAYER_SHIP_OUT;
}

// In a two-player game the shared view gets only a hundredth of the bump: 2 becomes 0.02.
void CamMgr::ZoomBump(float p) { zoom += GSM::coopPlayerIdx > -1 ? p * 0.01f : p; }

// With two players the full bump is kept only when both characters belong to players; a blow
// between a player and a monster gets the hundredth.
void CamMgr::ZoomBump(float p, int meIdx, int otherIdx) {
    if (GSM::coopPlayerIdx < 0) {
        zoom += p;
        return;
    }
    const Character* me = CharMgr::Get(meIdx);
    const Character* other = CharMgr::Get(otherIdx);
    const bool both = me && other && me->exists && other->exists && me->playerIdx > -1 && other->playerIdx > -1;
    zoom += both ? p : p * 0.01f;
}

// Restarts the goal from the character each frame, so it must run before the stages that shift it.
// The reductions multiply: a juggled hero in a two-player game looks a quarter as far ahead. xOut
// moves at a limited rate, so turning round swings the view across instead of jumping.
void CamMgr::UpdateLookAhead(const Character& ch, float frameTime, bool coop) {
    float target = LOOK_AHEAD * ch.FaceSign();
    if (coop) target *= 0.5f;
    if (DebugMgr::vidMode == DebugMgr::VID_MODE_SHELLZOOM) target *= 0.25f;
    if (ch.update.airJuggleFrame > 0) target *= 0.5f;
    if (Player* p = ch.GetPlayer(); p != nullptr && p->IsEndGameCharacter(ch)) target = 0;
    xOut = MoveToward(xOut, target, LOOK_AHEAD_RATE * frameTime);
    gScroll = ch.loc + Vector2{xOut, -GOAL_OVER_FEET};
    if (ch.UpsideDown()) gScroll.Y += 200;
}

void CamMgr::UpdateArea(int area, float frameTime) {
    // A new area is accepted only while no blend runs. A third area entered during a blend waits
    // until that blend has ended.
    if (layerTransitionFrame <= 0 && curLayer == prevLayer) {
        if (area != curLayer) {
            curLayer = area;
            layerTransitionFrame = 0;
        }
    } else if (area == prevLayer && area != curLayer) {
        // Turning back: the blend runs home from where it is.
        std::swap(curLayer, prevLayer);
        // Mirroring the progress keeps the indoor value continuous. Going from 0 to 1 at progress
        // 0.3 gives 0.3; after the swap, going from 1 to 0 at 0.7 gives 0.3 as well.
        layerTransitionFrame = 1 - layerTransitionFrame;
    }
    ocean = curLayer == Map::LAYER_SHIP_IN || curLayer == Map::LAYER_SHIP_OUT;
    const float fromIn = GetIndoorf(prevLayer), toIn = GetIndoorf(curLayer);
    if (prevLayer != curLayer) {
        // An ordinary blend lasts a second. Passing between indoors and outdoors takes a tenth of
        // that, and entering or leaving the stormy area takes four seconds.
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
    indoors = prevLayer == curLayer ? toIn : fromIn + (toIn - fromIn) * layerTransitionFrame;
}

void CamMgr::FrameArena(const Character& ch, const Character* partner, const Character* const* bosses, int bossCount,
                        Vector2 arenaCentre, Vector2 arenaSize, float& z) {
    // Follows the partner while this hero is dying and the partner is not.
    const Character& anchor = Dying(&ch) && partner != nullptr && !Dying(partner) ? *partner : ch;
    float left = anchor.loc.X, right = anchor.loc.X, top = anchor.loc.Y - 80, bottom = anchor.loc.Y + 50;
    Vector2 focus[MAX_FOCUS];
    int focusCount = 0;
    bool framed = true;
    for (int i = 0; i < bossCount && i < MAX_FOCUS; ++i) {
        const Character* b = bosses[i];
        // A dying boss stays framed until its dyingFrame passes 3, so the view does not jump away
        // at the moment it falls.
        if (b == nullptr || !b->exists || !b->boss || b->dyingFrame > 3) continue;
        const MonsterDef* def = b->GetDef();
        const float height = b->rects.height;   // the body height above its feet
        left = std::min(left, b->loc.X);
        right = std::max(right, b->loc.X);
        top = std::min(top, b->loc.Y - height - 100);
        bottom = std::max(bottom, b->loc.Y + 200);
        if (def != nullptr && def->ai == MonsterDef::AI_TORTURE_TREE) {
            // A giant: look up at its crown, a little toward where the camera is.
            Vector2 f = b->loc + Vector2{0, -500};
            // Example: feet at Y 1000 give 500. A goal lying below that makes it 700, and the view
            // settles halfway to the feet, at 850.
            f.Y += gScroll.Y > f.Y ? 200.f : -200.f;
            gScroll = Vector2{b->loc.X, (b->loc.Y + f.Y) / 2};
            z = -12;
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
            // Measures how far half the box around heroes and bosses exceeds 300 px. A half width
            // of 450 gives 150 and a zoom of -12 + 2.5 = -9.5; a box that fits gives -8, and from
            // 400 on it stays -12.
            const float e = std::max({0.f, (right - left) / 2 - 300, (bottom - top) / 2 - 300});
            z = e < 400 ? -12 + (400 - e) * 0.01f : -12;
        } else {
            Vector2 mean;
            for (int i = 0; i < focusCount; ++i) mean += focus[i];
            mean = mean / float(focusCount);
            // Uses the goal before it is replaced below. Within 300 px of the mean on both axes
            // the zoom gains 4, at 500 px it gains 2, and from 700 px nothing, so it changes
            // without a jump.
            const Vector2 d = mean - gScroll;
            const float e = std::max({0.f, std::fabs(d.X) - 300, std::fabs(d.Y) - 300});
            if (e < 400) z += (400 - e) * 0.01f;
            // Weights the hero twice as much as the bosses, which puts the view a third of the way
            // towards them.
            gScroll = (mean + ch.loc * 2) / 3;
        }
    }
    // The goal may move this far either side of the arena's centre. The floor of 0 pins small
    // arenas to the centre and keeps the clamp's lower bound from passing its upper one, which
    // std::clamp does not allow.
    const Vector2 reach{std::max(0.f, arenaSize.X - 500), std::max(0.f, arenaSize.Y - 100)};
    gScroll.X = std::clamp(gScroll.X, arenaCentre.X - reach.X, arenaCentre.X + reach.X);
    gScroll.Y = std::clamp(gScroll.Y, arenaCentre.Y - reach.Y, arenaCentre.Y + reach.Y);
}

void CamMgr::FrameCoop(const Character& ch, const Character& partner, Vector2 partnerGoal, float& z) {
    gScroll = Dying(&ch) ? partnerGoal : (gScroll + partnerGoal) * 0.5f;
    const Vector2 d = ch.loc - partner.loc;
    // Height counts 16/9 as much as width, to suit a wide screen: 225 px of height weighs like 400
    // px of width.
    const float apart = std::max(std::fabs(d.X), 16.f / 9.f * std::fabs(d.Y));
    // Players 600 px apart lower the zoom by 3; COOP_MIN_ZOOM stops it from backing off further.
    if (apart > 300) z = std::max(COOP_MIN_ZOOM, z - (apart - 300) * 0.01f);
}

// Adds the bonuses that apply to the default zoom. It is not a pure query: holding a zombie or a
// ghost also replaces gScroll and stops the holder, so it must run after the look-ahead has set
// the goal.
float CamMgr::ZoomTarget(Character& ch, int area) {
    float z = DEFAULT_ZOOM;
    if (ch.grabbing > -1) z += 1;
    if (ch.script.chargeMode != 0) z += ch.script.chargeVal;
    if (ch.update.airJuggleFrame > 0) z += 2;
    if (area == Map::LAYER_SHIP_IN) z += 3;
    if (const Character* held = CharMgr::Get(ch.grabbing); held != nullptr && held->exists) {
        const MonsterDef* def = held->GetDef();
        if (def != nullptr && (def->creature == MonsterDef::CREATURE_ZOMBIE || def->creature == MonsterDef::CREATURE_GHOST)) {
            // Holding a zombie or a ghost: the view closes in over both and the holder stands still.
            gScroll = ch.loc + Vector2{0, -100};
            z += 1;
            ch.traj.X = 0;
        }
    }
    z -= GSM::endGameMusicFrame;
    if (DebugMgr::vidMode == DebugMgr::VID_MODE_ZOOM || DebugMgr::vidMode == DebugMgr::VID_MODE_SLOW) z += 2;
    if (DebugMgr::vidMode == DebugMgr::VID_MODE_SHELLZOOM) z += 5;
    return z;
}

// True from the moment a creed is set until claimFrame reaches 1.
bool CamMgr::BeingClaimed(const Aldrene& a) { return a.creed != 0 && a.claimFrame < 1; }

// Replaces the goal and zoom for special moments and returns the rate at which scroll follows, 3
// by default. The first matching case wins, so an open inventory hides a dialog. Changes made by
// earlier stages, the arena limits included, no longer hold for a goal set here.
float CamMgr::FrameSituation(const Character& ch, const Character* partner, float& z) {
    if (partner != nullptr && (ch.grabbingExe == partner->ID || partner->grabbingExe == ch.ID) &&
        (ch.grabbingExe > -1 || partner->grabbingExe > -1)) {
        // The two players executing one another: both in view, close.
        gScroll = Vector2{(ch.loc.X + partner->loc.X) / 2, ch.loc.Y - 100};
        z = -6;
        return 2;
    }
    float rate = 3;
    bool scareTest = false;
    const std::string& anim = ch.anim.animName;
    if (player != nullptr && player->playerInv.active) {
        gScroll = ch.loc + Vector2{60, -100};
        z = -4;
        rate = 10;
    } else if (player != nullptr && player->dialog.active) {
        scareTest = FrameDialog(ch, z);
        rate = 10;
    } else if (anim == "icon" || anim == "desec") {
        gScroll = Vector2{ch.loc.X + 60 * ch.FaceSign(), ch.loc.Y - 100};
        z = -5;
        rate = 1;
    } else if ((anim == "stomp" || anim == "shieldstomp" || anim == "iexecute" || anim == "bexecute" ||
                anim == "bgexecute") && ch.grabbingExe > -1) {
        gScroll = Vector2{ch.loc.X + 20 * ch.FaceSign(), ch.loc.Y - 100};
        z = -6;
        rate = 2;
    }
    // Comes after the chain, so it overrides the goal and zoom of any case above while keeping
    // that case's rate.
    if (player != nullptr && player->runeGetFrame > 0) {
        gScroll = ch.loc + Vector2{0, -40};
        z = -8;
    }
    // The scarecrow's talk unsettles the view.
    const float ft = GameClock::frameTime;
    // scareTest is set only by the dialog case, which guarantees the player that ScareHolds reads.
    // The unease takes four seconds to build up and one to fade.
    if (scareTest && ScareHolds()) {
        gScroll.Y -= 60;
        z += Rand::GetRandomFloat(-1, 1);
        scarecrowfreak = std::min(1.f, scarecrowfreak + ft * 0.25f);
    } else {
        scarecrowfreak = std::max(0.f, scarecrowfreak - ft);
    }
    return rate;
}

// The caller must have checked player. Level-up, rune and upgrade moments replace the goal in that
// order, while the zoom stays at -5.
bool CamMgr::FrameDialog(const Character& ch, float& z) {
    const PlayerDialog& d = player->dialog;
    const DialogMenuMgr& menu = player->dialogMenu;
    gScroll = Vector2{ch.loc.X + 30 * ch.FaceSign(), ch.loc.Y - 100};
    z = -5;
    if (menu.active && menu.curLev == DialogMenuMgr::LEVEL_VIEW_MESSAGE) gScroll.Y += 80;
    const bool scareTest = (menu.active && menu.curLev == DialogMenuMgr::LEVEL_NPC_QUESTION) || !d.dialogStr.empty();
    const float upgrade = player->ID >= 0 && player->ID < PlayerDraw::MAX_PLAYERS ? PlayerDraw::All()[size_t(player->ID)].upgradeFrame : 0;
    const Character* npc = CharMgr::Get(d.npcIdx);
    if (player->levelupFrame > 0) {
        gScroll = ch.loc + Vector2{0, -40};
    } else if (player->runeGetFrame > 0) {
        gScroll = ch.loc + Vector2{40 * ch.FaceSign(), -40};
    } else if (upgrade > 0 && npc != nullptr && npc->exists) {
        gScroll = (ch.loc + npc->loc) / 2 + Vector2{0, -140};
    }
    return scareTest;
}

// True during the scarecrow's dialog except on pages that begin with three dots. An index out of
// range leaves the line empty, which counts as holding.
bool CamMgr::ScareHolds() const {
    const PlayerDialog& d = player->dialog;
    const DialogMgr* trees = Catalogs::dialog;
    if (!trees || d.dialogCatIdx < 0 || d.dialogCatIdx >= int(trees->dialogList.size())) return false;
    const NPCDialog& tree = trees->dialogList[size_t(d.dialogCatIdx)];
    if (tree.name != "scarecrow") return false;
    std::string line;
    if (d.dialogCatNodeIdx >= 0 && d.dialogCatNodeIdx < int(tree.nodeList.size())) {
        const auto& pages = tree.nodeList[size_t(d.dialogCatNodeIdx)].text[size_t(TranslationMgr::Clamp(Locale::language))].text;
        if (d.dialogTextIdx >= 0 && d.dialogTextIdx < int(pages.size())) line = pages[size_t(d.dialogTextIdx)];
    }
    return line.empty() || line.rfind("...", 0) != 0;
}

void CamMgr::FrameTakeHead(const Character& ch, float& z) {
    if (ch.anim.animName != "takehead") return;
    if (ch.anim.key >= 6) {
        // From key 6 the view centres a little above the drawn centre, turned from screen to world
        // coordinates at depth 0.
        z = -6;
        gScroll = ScrollManager::GetRealLoc(ch.draw.drawCenter, 0) + Vector2{0, -50};
    } else {
        z = -8;
        gScroll = scroll;   // the camera holds
    }
}

// Turns the screen's corners into world coordinates at depth 1. The main camera shares the result
// through ScrollManager and relies on ApplyProjection having run.
void CamMgr::UpdateViewRect(bool mainCamera) {
    if (mainCamera) {
        ScrollManager::UpdateCannedValues();
        tL = ScrollManager::tL = ScrollManager::GetRealLoc(Vector2{0, 0}, 1);
        bR = ScrollManager::bR = ScrollManager::GetRealLoc(ScrollManager::screenSize, 1);
        return;
    }
    // Another camera's rectangle is measured with its own scroll and zoom,
    // and the projection is put back as the main camera left it.
    const Vector2 keepScroll = ScrollManager::scroll;
    const float keepZoom = ScrollManager::zoom;
    ScrollManager::scroll = scroll;
    ScrollManager::zoom = zoom;
    ScrollManager::UpdateCannedValues();
    tL = ScrollManager::GetRealLoc(Vector2{0, 0}, 1);
    bR = ScrollManager::GetRealLoc(ScrollManager::screenSize, 1);
    ScrollManager::scroll = keepScroll;
    ScrollManager::zoom = keepZoom;
    // The derived values must be computed again after the restore, or later drawing would use the
    // other camera's.
    ScrollManager::UpdateCannedValues();
}

// Starts the banner for the first boss slot that is filled and brings a living partner along. If
// the partner is already inside an arena, nothing happens, so the second arrival does not restart
// the banner.
void CamMgr::EnterArena(Character& ch, int arena, bool mainCamera, Player* mainP) {
    if (MapMgr::map == nullptr) return;
    const TriggerMgr& tm = MapMgr::map->triggerMgr;
    const bool coop = GSM::coopPlayerIdx > -1;
    Character* partner = coop ? PlayerChar(mainCamera ? GSM::coopPlayerIdx : GSM::mainPlayerIdx) : nullptr;
    if (partner != nullptr && tm.GetArenaIdx(*partner) > -1) return;
    int boss = -1;
    for (int s = 0; s < Arena::MAX_BOSSES && boss < 0; s++) boss = tm.GetArenaBossIdx(arena, s);
    CamMgr* cam = mainCamera || mainP == nullptr ? this : &mainP->camMgr;
    BossToast::Set(boss, *cam);
    if (partner != nullptr && partner->hp > 0 && !Dying(partner)) PlayerMgr::MoveCoopCharToMainChar(partner, &ch);
}

void CamMgr::ClampToMap() {
    const Map* map = MapMgr::map;
    if (map == nullptr) return;
    // Loads this camera's place into the projection first, because the map's corners are measured
    // on the screen through it.
    ScrollManager::scroll = scroll;
    ScrollManager::zoom = zoom;
    ScrollManager::UpdateCannedValues();
    const float scale = ScrollManager::GetCannedSize(0);
    if (scale > 0) {
        const Vector2 origin = ScrollManager::GetScreenLoc(Vector2{0, 0}, 0);
        const Vector2 far = ScrollManager::GetScreenLoc(Vector2{map->xUnits * 64.f, map->yUnits * 64.f}, 0);
        const Vector2 view = ScrollManager::screenSize;
        // A gap on screen is divided by the scale to give world pixels: 50 px at scale 0.5 moves
        // the view by 100. When the map is smaller than the view, the left or top edge is the one
        // aligned.
        if (origin.X > 0) scroll.X += origin.X / scale;
        else if (far.X < view.X) scroll.X -= (view.X - far.X) / scale;
        if (origin.Y > 0) scroll.Y += origin.Y / scale;
        else if (far.Y < view.Y) scroll.Y -= (view.Y - far.Y) / scale;
    }
    scroll = NoNaN(scroll);
}

void CamMgr::UpdateTitle() {
    // The zoom must reach the projection before TitleScroll runs, since the sweep's width is
    // worked out from it.
    zoom = TITLE_ZOOM;
    ScrollManager::zoom = zoom;
    ScrollManager::UpdateCannedValues();
    scroll = TitleScroll(LogoRender::frame);
    // The title and its menus keep one look whatever came before: the
    // weather of the last place played does not drift over them.
    dotsMgr.dotsAlpha = dotsMgr.snowAlpha = dotsMgr.rainAlpha = dotsMgr.leavesAlpha = 0;
    ApplyProjection(true);
    UpdateViewRect(true);
}

void CamMgr::ApplyProjection(bool mainCamera) {
    if (!mainCamera) return;
    ScrollManager::candleAlpha = candleAlpha;
    ScrollManager::scroll = scroll;
    ScrollManager::zoom = zoom;
    ScrollManager::UpdateCannedValues();
}

void CamMgr::Update() {
    const float ft = GameClock::frameTime;
    quake.Update(ft);
    if (GSM::InTitleMenus()) {
        UpdateTitle();
        return;
    }
    if (player == nullptr) return;
    const bool coop = GSM::coopPlayerIdx > -1;
    const bool mainCamera = player->ID == GSM::mainPlayerIdx;
    Character* ch = PlayerChar(player->ID);
    if (ch == nullptr) return;
    Character* partner = coop ? PlayerChar(mainCamera ? GSM::coopPlayerIdx : GSM::mainPlayerIdx) : nullptr;
    // With the main hero down the camera follows the partner. After the swap partner is the dying
    // one, so the shared framing below is skipped. If neither is up, the view stays where it is.
    if (coop && mainCamera && Dying(ch)) {
        if (partner == nullptr || Dying(partner)) return;
        std::swap(ch, partner);
    }

    const int arena = FindArena(ch->loc);
    if (arena > -1 && MapMgr::map) MapMgr::map->triggerMgr.CheckArenaFlashingEnd(arena);
    const Aldrene* aldrene = AldreneMgr::Get(AldreneMgr::GetAldreneIn(*ch));

    UpdateLookAhead(*ch, ft, coop);
    Vector2 feet = ch->loc;
    // While someone is held, the area is read at the held character's feet instead of the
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
    const bool nameless = player != nullptr && player->namelessEndFrame > 0 && EndGameMgr::inited;
    Vector2 pathPoint;
    if (nameless) {
        pathPoint = FollowEscapePath(ft);
        area = GetAreaAt(pathPoint);
    }
    UpdateArea(area, ft);

    // Below this depth the look-ahead is dropped and the goal slides under the hero, fully 200 px
    // down by Y 52200; at 52100 it is 100 px down.
    if (ch->loc.Y > 52000) {
        gScroll = ch->loc + Vector2{0, 200 * std::min(1.f, (ch->loc.Y - 52000) / 200)};
    } else {
        lookVec = NoNaN(lookVec);
        lookVec += (NoNaN(ch->keys.lookVec) - lookVec) * (ft * 50);
        gScroll += lookVec * LOOK_REACH;
        // Vertical speed leads the view only in state 1; otherwise only the sideways part does.
        gScroll += ch->state == 1 ? ch->traj * 0.2f : Vector2{ch->traj.X * 0.2f, 0};
    }

    // Takes curLayer rather than area, so the zoom changes only once UpdateArea has accepted the
    // new area.
    float z = ZoomTarget(*ch, curLayer);
    if (arena < 0) bossDarkAlpha = std::max(0.f, bossDarkAlpha - ft);
    if (arena >= 0 && MapMgr::map) {
        const TriggerMgr& tm = MapMgr::map->triggerMgr;
        // Packs the bosses that exist to the front of the list, so n is the count FrameArena may
        // read.
        const Character* bosses[Arena::MAX_BOSSES] = {};
        int n = 0;
        for (int s = 0; s < Arena::MAX_BOSSES; s++)
            if (const Character* b = CharMgr::Get(tm.GetArenaBossIdx(arena, s)); b != nullptr && b->exists)
                bosses[n++] = b;
        FrameArena(*ch, partner, bosses, n, tm.GetArenaLoc(arena), tm.GetArenaScale(arena), z);
    }
    // Inside a shrine the view keeps near its statue; a wayside shrine's
    // candles light up while it is being claimed.
    bool candleLight = false;
    // Shrine framing applies only outside arenas. It keeps the zoom from backing off past -8 and
    // the goal within 400 px of the statue, or exactly on it for a shrine.
    if (arena < 0 && aldrene != nullptr) {
        z = std::max(z, -8.f);
        gScroll.X = std::clamp(gScroll.X, aldrene->loc.X - 400, aldrene->loc.X + 400);
        if (aldrene->shrine) {
            gScroll.X = aldrene->loc.X;
            candleLight = BeingClaimed(*aldrene);
        }
    }
    candleAlpha = candleLight ? std::min(1.f, candleAlpha + ft) : std::max(0.f, candleAlpha - ft);

    const float rate = FrameSituation(*ch, coop ? partner : nullptr, z);

    // Saved before the two goals are merged. The partner's camera reads this value, and reading a
    // merged goal instead would feed each camera's result back into the other.
    ownGoal = gScroll;
    if (hiring) {
        if (const Character* mainCh = PlayerChar(GSM::mainPlayerIdx)) gScroll = mainCh->loc + Vector2{0, -60};
    } else if (coop && partner != nullptr && !Dying(partner)) {
        // The world width of 400 screen pixels at depth 1, used to shift the hero aside from the
        // half that a menu covers.
        const float w = 400 / std::max(0.001f, ScrollManager::GetSize(1));
        // Each camera frames its own hero first; the shared goal is the mean
        // of the two goals (the partner's alone while this hero is down).
        const Vector2 partnerGoal = partnerP ? partnerP->camMgr.ownGoal : partner->loc + Vector2{0, -100};
        if (partnerP && partnerP->IsDarkMenuActive() && !Dying(ch)) {
            gScroll = ch->loc + Vector2{w, -60};
        } else if (player->IsDarkMenuActive()) {
            gScroll = partner->loc + Vector2{-w, -60};
        } else {
            FrameCoop(*ch, *partner, partnerGoal, z);
        }
    }

    // Runs after the shared framing so that this animation overrides it.
    FrameTakeHead(*ch, z);
    if (nameless) {
        const float reach = namelessEndNode == 0 ? 10.f : namelessEndNode == 1 ? 40.f : 400.f;
        gScroll = pathPoint + Vector2{Rand::GetRandomFloat(-1, 1), Rand::GetRandomFloat(-1, 1)} * reach;
        if (namelessEndNode > 0) z = -10;
    }

    // Shakes the goal rather than the position, so the easing below softens it.
    gScroll += RandomOffset() * (std::max(0.f, quake.quake) * SHAKE_REACH);
    if (GSM::flashingEndFrame > 0 && GSM::flashingEndFrame < 2.9f) gScroll += RandomOffset() * (1000000 * ft);

    // Capping the step at 1 stops a long frame from overshooting the goal. At 60 frames a second
    // and a rate of 3, the view covers a twentieth of the gap each frame.
    scroll += (gScroll - scroll) * std::min(1.f, ft * rate);
    zoom += (z - zoom) * ft;
    // This animation skips the easing and places the view at once.
    if (ch->anim.animName == "ashore") {
        scroll = ch->loc + Vector2{200 * ch->FaceSign(), -100};
        zoom = z;
    }
    scroll = NoNaN(scroll);
    if (!std::isfinite(zoom)) zoom = DEFAULT_ZOOM;

    if (mainCamera) ClampToMap();
    ApplyProjection(mainCamera);
    if (BossToast::active) {
        // The banner flies the projection to the boss and back; its flight
        // starts from where the main camera is once the boss has been shown.
        CamMgr* bannerCam = mainCamera ? this : (mainP != nullptr ? &mainP->camMgr : nullptr);
        // Keeps the banner's starting point on the live camera while it flies back, so that there
        // is no jump when it ends.
        if (mainCamera && BossToast::frame <= 1) {
            originVec = scroll;
            origZoom = zoom;
        }
        if (mainCamera && bannerCam != nullptr) BossToast::UpdateScroll(*bannerCam);
        // With two players both cameras take over the projection the banner has set, so they
        // continue from the same place.
        if (coop) {
            scroll = ScrollManager::scroll;
            zoom = ScrollManager::zoom;
        }
    }
    UpdateViewRect(mainCamera);
    // Acts only on the step from outside to inside. It runs after the projection is applied
    // because the banner takes its starting point from there.
    if (arena > -1 && prevArena < 0) EnterArena(*ch, arena, mainCamera, mainP);
    prevArena = arena;
    if (mainCamera) dotsMgr.Update(ft, curLayer);
}

// Advances along the path by distance travelled and returns the point reached. Distance left over
// at the end of a leg carries into the next, and one call may pass several short legs.
Vector2 CamMgr::FollowEscapePath(float ft) {
    const auto& path = EndGameMgr::escapeVec;
    const int last = EndGameMgr::ESCAPE_POINTS - 1;
    namelessEndNode = std::clamp(namelessEndNode, 0, last);
    // 100 px a second along the first leg, 500 along the second, 2500 after.
    const float speed = namelessEndNode == 0 ? 100.f : namelessEndNode == 1 ? 500.f : 2500.f;
    namelessCamFrame += speed * ft;
    while (namelessEndNode < last) {
        const float len = (path[namelessEndNode + 1] - path[namelessEndNode]).Length();
        // A leg of length 0 never passes this test, because the distance is not negative, and is
        // simply stepped over.
        if (namelessCamFrame < len) return path[namelessEndNode] + (path[namelessEndNode + 1] - path[namelessEndNode]) *
                                                                        (len > 0 ? namelessCamFrame / len : 1.f);
        namelessCamFrame -= len;
        namelessEndNode++;
    }
    // At the last point the distance is cleared so that it does not keep growing while the camera
    // waits there.
    namelessCamFrame = 0;
    return path[last];
}
