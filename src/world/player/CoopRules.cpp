/*
 * Applies the two-player rules to a hero's step that has already been taken, by comparing the map
 * layer at the old spot with the layer at the new one. ApplyMove works in a fixed order: the well,
 * the indoor and outdoor border, the screen edge, then the shrine. An earlier rule may put the
 * hero back, so later ones judge the corrected position. Revive is shared by the well and the
 * shrine and writes straight into the fallen character and its camera.
 */
#include "world/player/CoopRules.h"

#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "world/game/CamMgr.h"
#include "world/map/AldreneMgr.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "gfx/ScrollManager.h"
#include "menu/FastTravel.h"
#include "content/Consumables.h"
#include "content/LootCatalog.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "content/Catalogs.h"

namespace {

using GSM = GameStateManager;

bool Alive(const Character* c) { return c != nullptr && c->exists && c->hp > 0 && c->dyingFrame <= 0; }
bool Indoor(int layer) { return CamMgr::GetIndoorf(layer) > 0.5f; }
int LayerAt(Vector2 feet) { return CharCols::GetLayer(feet - Vector2{0, 10}); }

}  // namespace

bool CoopRules::LeavesSharedScreen(float worldX, float stepX) {
    const float x = ScrollManager::GetScreenLoc(Vector2{worldX, 0}, 1).X;
    const float w = ScrollManager::screenSize.X;
    return (stepX > 0 && x > w * 0.99f) || (stepX < 0 && x < w * 0.01f);
}

void CoopRules::Revive(Character& fallen, Vector2 at) {
    Player* p = fallen.GetPlayer();
    fallen.hp = fallen.stats.GetMaxHealth();
    fallen.stamina = fallen.update.MaxStamina();
    fallen.mp = fallen.stats.GetMaxMP();
    fallen.hpCapDmg = fallen.spCapDmg = 0;
    fallen.buffs.Clear();
    fallen.platform = -1;
    fallen.loc = at;
    fallen.traj = {};
    fallen.state = Character::STATE_GROUND;
    fallen.dyingFrame = 0;
    fallen.ethereal = false;
    fallen.grabbedBy = -1;
    // All three remembered positions move along with the hero, so none of them still points at
    // where it fell.
    fallen.update.lastGroundedLoc = fallen.update.lastSafeGroundedLoc = fallen.update.lastSafeLoc = at;
    fallen.anim.SetAnimation("rescuedgetup", true, true);
    const Player* main = GSM::GetMainPlayer();
    const Player* coop = PlayerMgr::Get(GSM::coopPlayerIdx);
    // The rescuer is whichever of the two players does not own the fallen character.
    const Player* rescuer = p == coop ? main : coop;
    if (p != nullptr && rescuer != nullptr) {
        p->camMgr.scroll = rescuer->camMgr.scroll;
        p->camMgr.zoom = rescuer->camMgr.zoom;
    }
    MapMgr::AldreneRefresh();
}

void CoopRules::ApplyMove(Character& c, Vector2 pLoc, Vector2 move) {
    if (c.playerIdx < 0 || GSM::coopPlayerIdx < 0 || MapMgr::map == nullptr) return;
    Player* mainP = GSM::GetMainPlayer();
    Player* coopP = PlayerMgr::Get(GSM::coopPlayerIdx);
    if (mainP == nullptr || coopP == nullptr || mainP == coopP) return;
    Character* mainCh = mainP->GetCharacter();
    Character* coopCh = coopP->GetCharacter();
    const bool isMain = &c == mainCh;
    Character* other = isMain ? coopCh : mainCh;
    // Having a player index is not enough: the character must be the current one of either player.
    if (!isMain && &c != coopCh) return;

    const int from = LayerAt(pLoc);
    int to = LayerAt(c.loc);

    // The well is the co-op player's way down alone: the main hero stays out
    // and its partner is offered the bell's way there.
    if (isMain && to == Map::LAYER_WELL && from != Map::LAYER_WELL) {
        // The whole position goes back, height included, and the layer with it, so the border rule
        // below sees no crossing.
        c.loc = pLoc;
        to = from;
        // While the partner has a dialog open nothing is opened again, however often the main hero
        // pushes at the well.
        if (!coopP->dialogMenu.active) {
            if (coopCh != nullptr && coopCh->exists && coopCh->dyingFrame > 0) Revive(*coopCh, c.loc);
            int icon = 0;
            if (Catalogs::lootCatalog)
                for (const LootDef& d : Catalogs::lootCatalog->category[LootCatalog::CATEGORY_CONSUMABLE].loot)
                    if (d.flags == Consumables::FLAGS_COOP_BELL) {
                        icon = int(d.Value(0));
                        break;
                    }
            BellTravelYouSure::Open(coopP, icon, BellTravelYouSure::TYPE_COOP_END_BELL);
            coopP->playerInv.active = false;
        }
    }

    // Between indoors and outdoors the two heroes cross together.
    if (!mainP->IsDarkMenuActive() && !coopP->IsDarkMenuActive() && Indoor(from) != Indoor(to)) {
        if (GSM::pvpMode) {
            c.loc = pLoc;
        } else if (isMain) {
            // A living partner caught in a grab, on either end of it, is not moved, so the main
            // hero has to wait. A dead partner holds nobody back.
            const bool holding = coopCh != nullptr && coopCh->exists && coopCh->hp > 0 &&
                                 (coopCh->grabbing > -1 || coopCh->grabbedBy > -1);
            if (holding)
                c.loc = pLoc;
            else if (Alive(coopCh))
                PlayerMgr::MoveCoopCharToMainChar(coopCh, &c);
        } else if (Alive(mainCh) && Indoor(LayerAt(mainCh->loc)) == Indoor(from)) {
            // The partner is stopped only when it would leave a living main hero behind. If the
            // main hero is already indoors and the partner outdoors, the partner may walk in.
            c.loc = pLoc;
        }
        to = LayerAt(c.loc);
    }

    // Only X is restored here, so a fall or a climb goes on at the screen's edge.
    if (move.X != 0 && LeavesSharedScreen(c.loc.X, move.X)) c.loc.X = pLoc.X;

    // Stepping into a shrine while the partner has lain dying for over a second raises it here.
    to = LayerAt(c.loc);
    // Testing the old layer as well makes this happen on entering, not on each step inside.
    // Without a shrine object the hero's own position serves, and in both cases Y is set to the
    // ground there.
    if (to == Map::LAYER_ALDRENE && from != Map::LAYER_ALDRENE && other != nullptr && other->exists &&
        other->dyingFrame > 1) {
        Vector2 at = c.loc;
        if (const Aldrene* a = AldreneMgr::Get(AldreneMgr::GetAldreneIn(c))) at = a->loc;
        at.Y = CharCols::GetGround(at);
        Revive(*other, at);
    }
}
