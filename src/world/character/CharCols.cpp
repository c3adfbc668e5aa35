/*
 * Answers questions about the installed map's collision grid and turns a player's use key into an
 * action. Point queries turn world pixels into cells 64 wide and 32 high and leave solidity and
 * surfaces to CellRules, which sees the map through LiveCells with the blink, rune and rot wood
 * state of that moment. The ladder, patrol and falloff tests are built from those queries.
 * CheckInteraction tries its sources in a fixed order and stops at the first that returns true; a
 * helper may change characters and still return false, which lets the later sources run.
 */
#include "world/character/CharCols.h"

#include "menu/IconMain.h"
#include "menu/NPCDialogCatalog.h"
#include "world/player/Player.h"
#include "audio/Sound.h"

#include <algorithm>
#include <cmath>

#include "world/character/CellRules.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "content/LootDef.h"
#include "content/MonsterDef.h"
#include "world/player/PlayerMgr.h"
#include "world/map/BlinkPlatMgr.h"
#include "world/map/AldreneMgr.h"
#include "world/map/Map.h"
#include "world/game/GameStateManager.h"
#include "world/map/MapMgr.h"
#include "menu/ViewMessage.h"
#include "world/online/BottleMessageMgr.h"

const Map* CharCols::TheMap() { return MapMgr::map; }

int CharCols::GetCol(Vector2 point) {
    return GetCol(Map::CellX(point.X), Map::CellY(point.Y));
}

int CharCols::GetCol(int tX, int tY) {
    const Map* m = TheMap();
    return m ? m->GetCol(tX, tY) : 0;
}

bool CharCols::IsLadder(int code) { return code == Map::COL_LADDER_RIGHT || code == Map::COL_LADDER_LEFT; }

// The cells one row (32 px) above and below must both be ladder cells, of either facing, so a
// one-way floor that merely ends a ladder at its top is no step.
bool CharCols::IsLadderStep(Vector2 point) {
    return GetCol(point) == Map::COL_LEDGE && IsLadder(GetCol(point - Vector2{0, CELL_H})) &&
           IsLadder(GetCol(point + Vector2{0, CELL_H}));
}

bool CharCols::IsClimbable(Vector2 point) { return IsLadder(GetCol(point)) || IsLadderStep(point); }

// Starts from three rows of 32 px up and corrects that to a nearby floor. Feet at 320 give y = 224
// and a search down from 192: ground at 230 is taken, ground at 300 is too far off and 224 stays.
float CharCols::FeetOffTop(Vector2 feet) {
    const float y = feet.Y - 96;
    // Feet a px or so under the rungs' rows (he came on standing on a slope)
    // come up onto the floor they would end in.
    const float ground = GetGround({feet.X, y - CELL_H});
    return ground >= y - CELL_H && ground <= y + CELL_H ? ground : y;
}

bool CharCols::RoomOffTop(Vector2 feet, float faceSign) {
    // Where the climb off ends: the floor beside the top, 22 px on.
    const Vector2 off{feet.X + 22 * faceSign, FeetOffTop(feet)};
    // The probes are at most one row apart, so no solid row between the lowest and the highest can
    // slip through. They test as a walking body, which slopes and one-way floors do not stop.
    for (float up : {16.f, 48.f, 72.f})
        if (TestCol(off - Vector2{0, up}, false, 0)) return false;
    return true;
}

int CharCols::GetLayer(Vector2 point) {
    const Map* m = TheMap();
    return m ? m->GetLayer(Map::CellX(point.X), Map::CellY(point.Y)) : 0;
}

// W, H and Code use m without testing it, so a LiveCells may be asked only when a map is
// installed.
int CharCols::LiveCells::W() const { return m->xUnits; }
int CharCols::LiveCells::H() const { return m->yUnits; }
int CharCols::LiveCells::Code(int x, int y) const { return m->At(x, y).col; }

// Tells whether a cell that can come and go holds at this moment. The phase tables are indexed by
// the distance from the family's first code, so the codes of a family must stay consecutive. True
// for any other code means only that none of these states has removed the cell, not that the code
// is solid.
bool CharCols::LiveCells::Bears(int code) const {
    if (code == Map::COL_BLUE_ETHER) return BlinkPlatMgr::blueEtherRune;
    if (code == Map::COL_RED_EMPTY) return !BlinkPlatMgr::redBlockRune;
    if (code == Map::COL_BLINK_MAIN_1 || code == Map::COL_BLINK_MAIN_2)
        return BlinkPlatMgr::mainBlinkPhase[code - Map::COL_BLINK_MAIN_1] != BlinkPlatMgr::BLINK_OFF;
    if (code >= Map::COL_BLINK_QUICK_1 && code <= Map::COL_BLINK_QUICK_6)
        return BlinkPlatMgr::quickBlinkPhase[code - Map::COL_BLINK_QUICK_1] != BlinkPlatMgr::BLINK_OFF;
    if (IsRotWood(code))
        return MapMgr::entityMgr.GetRotWoodPhase(code - Map::COL_ROT_WOOD_START_IDX) < MapEntityMgr::ROT_WOOD_DESTROYED;
    return true;
}

bool CharCols::TestCol(Vector2 point, bool falling, float dropFrame) {
    const Map* m = TheMap();
    return m && CellRules::TestCol(LiveCells{m}, point, falling, dropFrame);
}

int CharCols::GetGroundCol(Vector2 feet) {
    const Map* m = TheMap();
    return m ? CellRules::GetGroundCol(LiveCells{m}, feet) : 0;
}

// Steps down one row at a time in the point's column until a cell holds a falling body, then takes
// the surface height inside that cell. Without a map the bottom is 0, and so is the result.
float CharCols::GetGround(Vector2 point) {
    const Map* m = TheMap();
    if (std::isnan(point.X) || std::isnan(point.Y)) return 0;
    const float bottom = m ? float(m->yUnits) * 64.f : 0.f;
    // Written as a negated comparison, this also sends a height of plus infinity to the bottom
    // instead of into the loop.
    if (!(point.Y <= bottom)) return bottom;
    if (point.Y < 0) {
        // Nothing above the grid is ground: the search starts in the top row,
        // at the same height inside its row as the point (an infinite height
        // at the row's top), so it takes at most one step per row.
        float inRow = std::isfinite(point.Y) ? std::fmod(point.Y, CELL_H) : 0.f;
        // A height of -70 leaves a remainder of -6 and starts at 26 in the top row.
        point.Y = inRow < 0 ? inRow + CELL_H : inRow;
        // A tiny negative remainder plus 32 can round to exactly 32, which already belongs to the
        // second row.
        if (point.Y >= CELL_H) point.Y = 0;
    }
    while (point.Y <= bottom) {
        int code = GetCol(point);
        // The two sloped ledge codes count as ground wherever in their cell the point lies,
        // without TestCol's consent.
        if (TestCol(point, true, 0) || code == Map::COL_LEDGE_RISE || code == Map::COL_LEDGE_FALL)
            return GetMinY(point);
        point.Y += CELL_H;
    }
    return bottom;
}

float CharCols::GetMinY(Vector2 point) {
    const Map* m = TheMap();
    return m ? CellRules::GetMinY(LiveCells{m}, point) : point.Y;
}

// Picks the row in which the walked surface goes on, judging by the slope being left, then reads
// the height at v's place in that cell. Where no surface is found v.Y comes back unchanged.
// Walking right from a code 2 cell in row 5 into another code 2 cell reads row 4; a quarter of the
// way across, the height is 128 + 32 - 8 = 152.
float CharCols::GetLedgeY(Vector2 p, Vector2 v) {
    const Map* m = TheMap();
    if (!m) return v.Y;
    int x1 = Map::CellX(p.X), y1 = Map::CellY(p.Y);
    int x2 = std::clamp(Map::CellX(v.X), 0, m->xUnits - 1), y2 = Map::CellY(v.Y);
    if (p.X < 0 || p.Y < 0 || v.Y < 0 || !m->InBounds(x1, y1) || !m->InBounds(x2, y2)) return v.Y;
    float fx = (v.X - CELL_W * x2) / CELL_W;
    const int from = m->At(x1, y1).col;
    // The cell just above v's feet: empty above the grid.
    const int rowAbove = Map::CellY(v.Y - 1);
    const int aboveV = (v.Y - 1 < 0 || rowAbove < 0) ? 0 : m->GetCol(x2, rowAbove);
    const bool aboveTopRow = v.Y - 1 < 0;
    if (x2 > x1) {
        // Going right, a rise continues one row up and a fall one row down. Code 9 steps down only
        // when the cell above v is neither empty nor code 6, or when v lies at the grid's very
        // top.
        if (from == 2 || from == 6 || from == 8) y2 = y1 - 1;
        else if (from == 3 || from == 7) y2 = y1 + 1;
        else if (from == 9 && (aboveTopRow || (aboveV != 0 && aboveV != 6))) y2 = y1 + 1;
    } else if (x2 < x1) {
        // The mirror case: going left, rises lead down and falls lead up. Here code 8 is the one
        // that depends on the cell above v.
        if (from == 2 || from == 6) y2 = y1 + 1;
        else if (from == 3 || from == 7 || from == 9) y2 = y1 - 1;
        else if (from == 8 && !(aboveV == 0 || aboveV == 7)) y2 = y1 + 1;
    }
    const int first = m->At(x2, Map::CellY(v.Y)).col;
    if ((first == 8 || first == 9) && aboveV == 0) return CELL_H * y2;
    // The bounds are tested again because y2 may have moved: a rise left in row 0 gives row -1.
    if (!m->InBounds(x2, y2)) return v.Y;
    const int code = m->At(x2, y2).col;
    if (code == 1 || code == 4 || code == 5) return CELL_H * y2;
    if (IsRise(code)) return CELL_H * y2 + CELL_H - CELL_H * fx;
    if (IsFall(code)) return CELL_H * y2 + CELL_H * fx;
    return v.Y;
}

int CharCols::GetGroundCol(const Character& c) { return GetGroundCol(c.loc); }

// A moving platform goes before a one-way floor. This code sets just c.platform or c.loc.Y;
// stopping the fall is left to the caller.
bool CharCols::TestLedge(Vector2 pLoc, Vector2 v, Character& c) {
    int plat = MapMgr::entityMgr.CheckPlatform(c, pLoc, v);
    if (plat > -1) {
        c.platform = plat;
        return true;
    }
    const Map* m = TheMap();
    float top = 0;
    if (!m || !CellRules::EntersOneWay(LiveCells{m}, pLoc, v, top)) return false;
    c.loc.Y = top;
    return true;
}

// The wall is probed 30 px above the feet as for a walking body, the floor 30 px below as for a
// falling one, so that slopes and one-way floors count as floor.
bool CharCols::TestEnd(const Character& c) {
    const float ahead = 40 * c.FaceSign();
    return TestCol(c.loc + Vector2{ahead, -30}, false, 0) || !TestCol(c.loc + Vector2{ahead, 30}, true, 0);
}

bool CharCols::TestFalloff(const Character& c) { return !TestCol(c.loc + Vector2{40 * c.FaceSign(), 24}, true, 0); }

bool CharCols::CheckAldreneInteraction(Character& c) {
    Player* p = c.GetPlayer();
    Aldrene* a = p ? AldreneMgr::Get(AldreneMgr::GetAldreneIn(c)) : nullptr;
    if (!a || a->desecrationFrame > 0) return false;
    const int buy = AldreneMgr::GetAldreneBuy(p, a->ID);
    if (buy >= 0) {
        c.traj.X = 0;
        if (buy < Aldrene::BASE_CHARS) {
            // He is set STATUE_STAND away on the side he looks from: facing right puts him to the
            // left of the character he deals with.
            if (const Character* r = CharMgr::Get(a->aldreneChar[size_t(buy)].charIdx))
                c.loc.X = r->loc.X + (c.face == Character::FACE_RIGHT ? -CharUpdate::STATUE_STAND : CharUpdate::STATUE_STAND);
            NPCDialogCatalog::Activate(p, a->aldreneChar[size_t(buy)].charIdx);
        } else if (buy == AldreneMgr::CHAR_ICON) {
            p->dialog.Activate(DialogMenuMgr::LEVEL_ICON_MAIN, -1);
            if (p->dialog.active) p->dialogMenu.Get<IconMain>(DialogMenuMgr::LEVEL_ICON_MAIN)->Init(p);
        } else {
            NPCDialogCatalog::Activate(p, -1);
        }
        return true;
    }
    // Every Aldrene's marker is its statue: a candle lit below it is a rest.
    const bool coop = p->ID == GameStateManager::coopPlayerIdx;
    // For a statue at height 1000 the feet must be from just below 1000 down to 1128, and less
    // than 120 px to either side. The co-op player lights no candle.
    if (!coop && std::fabs(c.loc.X - a->loc.X) < 120 && c.loc.Y > a->loc.Y && c.loc.Y <= a->loc.Y + 128) {
        c.anim.SetAnimation("candle");
        c.update.StandBesideStatue(*a);
    }
    return false;
}

// The order decides what wins where several things overlap: an Aldrene's services, talkers,
// triggers, pickups, the prompts' character, and bottles last.
bool CharCols::CheckInteraction(Character& c) {
    if (c.playerIdx < 0) return false;
    if (CheckAldreneInteraction(c)) return true;
    if (Player* p = c.GetPlayer(); p) {
        Point at = p->prompts.GetCharacterInteraction();
        if (at.X == PlayerPrompts::PROMPT_TYPE_NPC && !p->dialog.active) {
            NPCDialogCatalog::Activate(p, at.Y);
            return true;
        }
    }
    if (Player* p = c.GetPlayer(); p && MapMgr::map) {
        TriggerMgr& tm = MapMgr::map->triggerMgr;
        int d = tm.GetDoorIntersect(*p);
        if (d >= 0) {
            int type = tm.GetTriggerType(d);
            // The player acts it out: opening, kicking the ladder down, lighting the tree's candle.
            c.anim.SetAnimation(type == Trigger::TYPE_LADDER_KICK   ? "ladderkick"
                                : type == Trigger::TYPE_CANDLE_TREE ? "candle"
                                                                    : "door");
            // A candle tree gets just the animation here; the other triggers fire at once.
            if (type != Trigger::TYPE_CANDLE_TREE)
                tm.Fire(*MapMgr::map, d, *p);
            return true;
        }
    }
    if (Player* p = c.GetPlayer()) {
        const int pk = MapMgr::pickupMgr.GetPickup(*p);
        if (pk >= 0) {
            MapMgr::pickupMgr.Take(pk, *p);
            c.anim.SetAnimation("land");
            return true;
        }
        if (Interact(c, *p)) return true;
    }
    if (Player* p = c.GetPlayer()) {
        const int b = BottleMessageMgr::GetBottle(c);
        const BottleMessage* bottle = BottleMessageMgr::Get(b);
        auto* view = p->dialogMenu.Get<ViewMessage>(DialogMenuMgr::LEVEL_VIEW_MESSAGE);
        if (bottle && view) {
            c.anim.SetAnimation("bottleread");
            c.update.bottleReadIdx = b;
            c.draw.heldConsumableImage = BottleMessageMgr::READ_IMAGE;
            view->Init(*bottle);
            p->dialog.Activate(DialogMenuMgr::LEVEL_VIEW_MESSAGE, -1);
            return true;
        }
    }
    return false;
}

// The prompt is a pair: X is its kind and Y the index of the character it is about. False means
// that the search goes on, even where an execution or a stomp has just begun.
bool CharCols::Interact(Character& c, Player& p) {
    const Point it = p.prompts.GetUseInteraction();
    Character* t = CharMgr::Get(it.Y);
    const MonsterDef* td = t ? t->GetDef() : nullptr;
    if (!td) return false;
    // A hold is recorded on both sides. CharDraw compares the two when it lets go, so they must be
    // set together.
    auto hold = [&]() {
        c.grabbing = t->ID;
        t->grabbedBy = c.ID;
    };
    switch (it.X) {
    case PlayerPrompts::PROMPT_TYPE_CHEST:
        CharAI::NoteActs(t->monsterIdx);
        t->anim.SetAnimation("open");
        if (td->flags == MonsterDef::FLAGS_SACK) {
            c.anim.SetAnimation("land");
            // Stays true when the sack is empty or the drop finds no slot, so the co-op player
            // then gets the flag as well.
            bool shared = true;
            if (!t->drops.empty()) {
                const int slot = MapMgr::pickupMgr.Drop(t->drops, t->loc - Vector2{0, 40}, t->flag);
                if (slot >= 0) {
                    shared = MapMgr::pickupMgr.pickup[size_t(slot)].isSharedDrop;
                    MapMgr::pickupMgr.Take(slot, p);
                }
            }
            if (!t->flag.empty()) {
                PlayerMgr::SetMainPlayerFlag(t->flag);
                if (shared) PlayerMgr::SetCoopPlayerFlag(t->flag);
            }
        } else {
            hold();
        }
        return true;
    case PlayerPrompts::PROMPT_TYPE_SWITCH:
        CharAI::NoteActs(t->monsterIdx);
        if (td->flags == MonsterDef::FLAGS_OBELISK) {
            c.equipment.useIncantation = -1;
            c.anim.SetAnimation("chant");
            t->anim.SetAnimation("activate");
            t->lastHitBy = c.ID;
        } else {
            t->anim.SetAnimation("switch");
            hold();
        }
        return true;
    case PlayerPrompts::PROMPT_TYPE_EXE: {
        // The finishing blow fits the weapon and what the victim's body can show.
        const LootDef* w = c.equipment.active ? c.equipment.GetMainWeapon() : nullptr;
        const int type = w ? w->type : -1;
        // The plain blow is the fallback: a type 2 weapon gives "bexecute" only if the victim has
        // a "crushedin" animation, else "execute".
        const char* anim = "execute";
        if ((type >= 0 && type <= 1) || type == 4 || type == 6 || type == 10 || type == 13 || (type >= 17 && type <= 20)) {
            if (t->anim.CheckAnim("impaled") > -1) anim = "iexecute";
        } else if (type == 2 || type == 3) {
            if (t->anim.CheckAnim("crushedin") > -1) anim = "bexecute";
        } else if (type == 7 || type == 12) {
            if (t->anim.CheckAnim("crushedin") > -1) anim = "bgexecute";
        }
        c.anim.SetAnimation(anim);
        c.grabbingExe = t->ID;
        t->grabbedByExe = c.ID;
        return false;   // a bottle at hand is still read
    }
    case PlayerPrompts::PROMPT_TYPE_STOMP: {
        // A victim already in an execution or a stomp is not taken by a second one.
        if (t->grabbedByExe > -1) return false;
        const LootDef* off = c.equipment.active ? c.equipment.GetShield() : nullptr;
        c.anim.SetAnimation(off && off->type == LootDef::SHIELD_TYPE_TOWER ? "shieldstomp" : "stomp");
        c.grabbingExe = t->ID;
        t->grabbedByExe = c.ID;
        return false;
    }
    default:
        return false;
    }
}
