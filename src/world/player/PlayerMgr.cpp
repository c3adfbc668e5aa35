/*
 * Holds the fixed array of player records and turns the main and co-op indices kept in
 * GameStateManager into records. Init must run before Get hands out a record; Update then runs the
 * active ones. Input queries answer with an index or -1, so one call tells both whether a key is
 * down and whose it is. An orul left with a character is tied to it by spawn position: the
 * IsOrulCharacter pair notes where the holder stands, and RecoverOrul pays the amount back. The
 * co-op functions at the end place one character on top of the other.
 */
#include "world/player/PlayerMgr.h"

#include <new>

#include "world/character/CharCols.h"
#include "world/character/Character.h"
#include "content/MonsterDef.h"
#include "world/map/MapMgr.h"
#include "platform/Input.h"
#include "world/player/LevelMgr.h"
#include "world/game/GameStateManager.h"
#include "input/InputMgr.h"

namespace {

// Set treats just (0, 0) as no position, while Placed wants both coordinates above zero, so (-5,
// 40) is Set but not Placed.
bool Set(Vector2 v) { return v.X != 0 || v.Y != 0; }
bool Placed(Vector2 v) { return v.X > 0 && v.Y > 0; }

// Tests the one given owner and searches nothing: a negative owner gives -1, unlike in GetAccept.
// The range test comes first, so owner 4 yields -1 without reading past the array.
int FirstWith(int owner, bool Player::*key) {
    if (owner >= 0)
        return owner < PlayerMgr::MAX_PLAYERS && PlayerMgr::player[owner].*key ? owner : -1;
    return -1;
}

}  // namespace

void PlayerMgr::Init() {
    for (int i = 0; i < MAX_PLAYERS; i++) {
        player[i].ID = i;
        // Pads start out matched one to one with the records; GetPlayerFromGamepad may rebind them
        // later.
        player[i].gamepadIdx = i;
        player[i].challenge.InitStrings();
    }
    // A zero in entry 1 counts as a level table not yet filled, so a repeated Init leaves a filled
    // one alone.
    if (LevelMgr::orulToLevel[1] == 0)
        LevelMgr::Init();
    inited = true;
}

void PlayerMgr::Reset() {
    for (int i = 0; i < MAX_PLAYERS; i++) {
        // Rebuilt in place, so each record keeps its address. The destructor has to run before the
        // new object takes over the storage.
        player[i].~Player();
        new (&player[i]) Player(i);
    }
    // Get returns null from here until Init has run again.
    inited = false;
    updateCount = 0;
}

void PlayerMgr::Update() {
    updateCount++;
    for (Player& p : player)
        if (p.active) p.Update();
}

Player* PlayerMgr::GetMainPlayer() {
    int i = GameStateManager::mainPlayerIdx;
    return &player[i >= 0 && i < MAX_PLAYERS ? i : 0];
}

// Without a co-op player this yields record 0, which may be the main player's. Test coopPlayerIdx
// first where that matters, as SetCoopPlayerFlag and AddBeastKill do.
Player* PlayerMgr::GetCoopPlayer() {
    int i = GameStateManager::coopPlayerIdx;
    return &player[i >= 0 && i < MAX_PLAYERS ? i : 0];
}

// Returns a pad number, not a player index. Pads are asked before the keyboard, and the keyboard
// answers 0, the same as the first pad. It reads held buttons, so a long press reports on each
// call.
int PlayerMgr::GetAcceptGamepadIdx(bool allowKeyboard) {
    if (!GameStateManager::activeFocus)
        return -1;
    for (int i = 0; i < GamePad::MaxPads; i++) {
        GamePadState s = GamePad::GetState(i);
        if (s.IsConnected && (s.Buttons.A == ButtonState::Pressed || s.Buttons.Start == ButtonState::Pressed))
            return i;
    }
    KeyboardState k = Keyboard::GetState();
    if (allowKeyboard && (k.IsKeyDown(Keys::Enter) || k.IsKeyDown(Keys::Space)))
        return 0;
    return -1;
}

int PlayerMgr::GetAccept(int owner) {
    // A negative owner means any player; the lowest index wins when several press at once.
    if (owner < 0) {
        for (int i = 0; i < MAX_PLAYERS; i++)
            if (player[i].keyAccept) return i;
        return -1;
    }
    return FirstWith(owner, &Player::keyAccept);
}
int PlayerMgr::GetCancel(int owner) { return FirstWith(owner, &Player::keyBCancel); }
int PlayerMgr::GetLeft(int owner) { return FirstWith(owner, &Player::keyLeft); }
int PlayerMgr::GetRight(int owner) { return FirstWith(owner, &Player::keyRight); }
int PlayerMgr::GetUp(int owner) { return FirstWith(owner, &Player::keyUp); }
int PlayerMgr::GetDown(int owner) { return FirstWith(owner, &Player::keyDown); }

int PlayerMgr::GetProfIdx(int playerIdx) {
    // Without the sign test, index -1 would match a co-op index of -1 and get profile 1.
    return playerIdx >= 0 && playerIdx == GameStateManager::coopPlayerIdx ? 1 : 0;
}

bool PlayerMgr::IsMouseKeyboardActive(int playerIdx) {
    return GetProfIdx(playerIdx) == 0 && InputMgr::inputProfile[0].keyMouseEnable;
}

bool PlayerMgr::OwnsMouse(const Player* p) { return p && p->ID == GameStateManager::mainPlayerIdx; }

bool PlayerMgr::CanEquip(const Player* p, const LootDef* item) {
    return p == nullptr || p->stats.Equippable(item) > 0;
}

Player* PlayerMgr::GetPlayerFromGamepad(int gIdx) {
    int main = GameStateManager::mainPlayerIdx, coop = GameStateManager::coopPlayerIdx;
    // With main and co-op both bound to pad 0 during play, pad 0 goes to the co-op player; the
    // loop below could give it to the main one.
    if (GameStateManager::gameState == GameStateManager::GAME_STATE_PLAYING && coop >= 0 && coop < MAX_PLAYERS &&
        main >= 0 && main < MAX_PLAYERS && player[coop].gamepadIdx == player[main].gamepadIdx &&
        player[main].gamepadIdx == gIdx)
        return &player[coop];
    for (Player& p : player)
        if (p.active && p.gamepadIdx == gIdx) return &p;
    // An unknown pad takes the first inactive record. The record is bound but not activated, so
    // until the caller activates it another unknown pad would be given the same one. Null means
    // all records are active on other pads.
    for (Player& p : player) {
        if (!p.active) {
            p.gamepadIdx = gIdx;
            return &p;
        }
    }
    return nullptr;
}

void PlayerMgr::SetMainPlayerFlag(const std::string& flag) { GetMainPlayer()->SetFlag(flag); }

void PlayerMgr::SetCoopPlayerFlag(const std::string& flag) {
    if (GameStateManager::coopPlayerIdx >= 0)
        GetCoopPlayer()->SetFlag(flag);
}

bool PlayerMgr::GetMainPlayerFlag(const std::string& flag) { return GetMainPlayer()->HasFlag(flag); }

void PlayerMgr::AddBeastKill(const MonsterDef& def, Character* c) {
    auto credit = [&](Player* p) {
        p->playerBeasts.AddKill(def);
        p->AddOrul(def, c);
        p->kills++;
    };
    credit(GetMainPlayer());
    // The second test keeps one record from being credited twice when both indices name it.
    if (GameStateManager::coopPlayerIdx >= 0 && GameStateManager::coopPlayerIdx != GameStateManager::mainPlayerIdx)
        credit(GetCoopPlayer());
}

// More than a query: a match stores the holder's current position in lastOrulLoc and drops the
// reserve. Positions are compared exactly, so orulOwnerVec must equal origVec to the bit, and the
// search ends at the first matching player.
bool PlayerMgr::IsOrulCharacter(Character* c) {
    if (!c || !Placed(c->origVec))
        return false;
    for (Player& p : player) {
        if (p.active && Set(p.orulOwnerVec) && p.orulOwnerVec.X == c->origVec.X && p.orulOwnerVec.Y == c->origVec.Y) {
            p.lastOrulLoc = c->loc;
            p.lastOrulLocReserve = Vector2{};
            return true;
        }
    }
    return false;
}

bool PlayerMgr::IsOrulCharacter(Vector2 v) {
    if (!Placed(v))
        return false;
    for (Player& p : player) {
        // Placed(v) has already ruled out (0, 0), so a player with no owner position cannot match.
        if (p.active && p.orulOwnerVec.X == v.X && p.orulOwnerVec.Y == v.Y) {
            p.lastOrulLoc = v;
            p.lastOrulLocReserve = Vector2{};
            return true;
        }
    }
    return false;
}

void PlayerMgr::RecoverOrul(Character* c) {
    if (!c)
        return;
    // No early exit: each active player whose orul this character holds is paid.
    for (Player& p : player) {
        if (p.active && Set(p.orulOwnerVec) && p.orulOwnerVec.X == c->origVec.X && p.orulOwnerVec.Y == c->origVec.Y) {
            p.AddOrul(p.orulTiedUp, 1.0f);
            // Cleared after the payment, so a second call for the same character pays nothing.
            p.orulTiedUp = 0;
            p.orulOwnerVec = Vector2{};
        }
    }
}

void PlayerMgr::CheckReserveOrulChar(Vector2 loc) {
    for (Player& p : player)
        if (p.active && Set(p.orulOwnerVec) && p.orulOwnerVec.X == loc.X && p.orulOwnerVec.Y == loc.Y)
            p.lastOrulLocReserve = loc;
}

void PlayerMgr::CloseCoopPlayers(Player* closing) {
    if (!closing || GameStateManager::pvpMode || GameStateManager::coopPlayerIdx < 0)
        return;
    Player* partner = closing->ID == GameStateManager::coopPlayerIdx ? GetMainPlayer() : GetCoopPlayer();
    Character* a = closing->GetCharacter();
    // The lookup can fall back to the closing player's own record; b is then null and nothing
    // moves.
    Character* b = partner && partner != closing ? partner->GetCharacter() : nullptr;
    if (!a || !b || !a->exists || !b->exists)
        return;
    // Together already: both inside a shrine, or on one layer within 500 px.
    const int la = CharCols::GetLayer(a->loc - Vector2(0, 10)), lb = CharCols::GetLayer(b->loc - Vector2(0, 10));
    if (la == 2 && lb == 2)
        return;
    // Squared lengths spare a square root: 300 across and 390 down give 242100, under 250000, so
    // nobody moves; 300 and 400 give exactly 250000 and do.
    const Vector2 d = a->loc - b->loc;
    if (la == lb && d.X * d.X + d.Y * d.Y < 500.f * 500.f)
        return;
    if (a->dyingFrame > 0 || b->hp <= 0 || b->dyingFrame > 0)
        return;
    // A closer riding a boat brings the partner aboard instead.
    if (const MapPlatform* pl = MapMgr::entityMgr.GetPlatform(a->platform); pl && pl->IsSkiff()) {
        MoveCoopCharToMainChar(b, a);
        return;
    }
    MoveCoopCharToMainChar(a, b);
}

void PlayerMgr::MoveCoopCharToMainChar(Character* moved, Character* target) {
    if (!moved || !target)
        return;
    moved->loc = target->loc;
    // Copied before the animation is chosen, since the choice reads the new state.
    moved->state = target->state;
    moved->platform = target->platform;
    moved->update.lastGroundedLoc = target->update.lastGroundedLoc;
    moved->anim.SetAnimation(moved->state == Character::STATE_GROUND ? "idle" : "fly");
    const std::string& a = target->anim.animName;
    // Any of the four ladder animations replaces the idle or fly just set with the plain "ladder"
    // one, and traj is zeroed; elsewhere the moved character keeps its own.
    if (a == "ladder" || a == "ladderup" || a == "ladderdown" || a == "ladderslide") {
        moved->anim.SetAnimation("ladder");
        moved->face = target->face;
        moved->traj = {};
    }
    // The upside-down state is matched both ways: given if the target has it, removed if just the
    // moved one does.
    if (target->buffs.HasBuff(CharBuffs::CHAR_BUFF_UPSIDE_DOWN)) moved->buffs.SetBuff(CharBuffs::CHAR_BUFF_UPSIDE_DOWN, 30);
    else if (moved->buffs.HasBuff(CharBuffs::CHAR_BUFF_UPSIDE_DOWN)) moved->buffs.CleanseDebuff(CharBuffs::CHAR_BUFF_UPSIDE_DOWN);
}
