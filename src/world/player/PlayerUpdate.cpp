// Player: the per-frame update, the currency counters and the interface key layer.
#include "menu/PlayerDebug.h"
#include <algorithm>
#include <cmath>

#include "audio/Sound.h"
#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "content/MonsterDef.h"
#include "content/Rings.h"
#include "core/Rand.h"
#include "input/InputMgr.h"
#include "input/MouseMgr.h"
#include "world/player/LevelMgr.h"
#include "world/player/Player.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "world/player/PlayerDraw.h"
#include "world/player/PlayerMgr.h"
#include "world/game/BossToast.h"
#include "world/game/QuakeManager.h"
#include "world/game/GameStateManager.h"
#include "core/GameClock.h"
#include "core/Settings.h"

namespace {

// Moves a shown counter toward the true value: every 0.025 s by a quarter of
// the gap, cut to an integer, but at least one unit.
void CountToward(int truth, int& shown, float& timer, float frameTime) {
    if (truth == shown)
        return;
    timer += frameTime;
    // A long frame runs several steps, so the counter's pace does not depend on the frame rate.
    // Time left over stays in the timer for the next call.
    while (timer > 0.025f && shown != truth) {
        timer -= 0.025f;
        // Widened before subtracting, since the gap between two far apart ints can exceed the int
        // range.
        int64_t gap = static_cast<int64_t>(truth) - shown;
        int64_t step = gap / 4;
        // Integer division gives 0 for gaps below 4, which would leave the counter stuck. A gap of
        // 100 moves by 25, then 75 by 18, and the last few units go one at a time.
        if (gap > 0) step = std::max<int64_t>(step, 1);
        else step = std::min<int64_t>(step, -1);
        shown = static_cast<int>(shown + step);
    }
}

// For clocks that count down: true in the one frame that passes the mark, even if a long frame
// jumps well past it. With mark 2.9, going from 3.0 to 2.88 fires, and from 2.88 to 2.86 does not.
bool Crossed(float before, float after, float mark) { return before > mark && after <= mark; }

bool Down(ButtonState b) { return b == ButtonState::Pressed; }

}  // namespace

void Player::OrulAdd::Update(Player& p, float frameTime) {
    // A frame at or below 0 marks a free slot, which is also how AddOrul finds room.
    if (frame <= 0)
        return;
    frame -= frameTime;
    if (frame > 0)
        return;
    Sound::PlaySnd("orul");
    // Summed in 64 bits and then clamped, so a large gain stops at the int maximum instead of
    // wrapping, and a negative count cannot take the purse below 0.
    p.orul = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(p.orul) + count, 0, INT32_MAX));
    // While the last gain is still on show the new one joins it: 50 followed by 30 within three
    // seconds reads 80. Afterwards the shown sum starts afresh.
    if (p.drawOrulAddFrame > 0)
        p.drawOrulAdd += count;
    else
        p.drawOrulAdd = count;
    p.drawOrulAddFrame = 3;
    count = 0;
}

void Player::OrulBit::Init(Vector2 at, Vector2 centre) {
    frame = 1;
    // Negative, so the path leads from the start toward the centre and covers 0.6375 to 0.85 of
    // the way. A bit 100 to the right of the centre gets an X of -63.75 to -85.
    float k = -Rand::GetRandomFloat(0.75f, 1.0f) * 0.85f;
    traj = Vector2{(at.X - centre.X) * k, (at.Y - centre.Y) * k};
    scale = Rand::GetRandomFloat(0, 0.1f);
    float part = Rand::GetRandomFloat(0, 0.5f);
    // Starts up to half way along the path, so bits created together do not form a ring. The
    // jitter below comes after this and bends the flight without shifting the start.
    loc = Vector2{at.X + traj.X * part, at.Y + traj.Y * part};
    Vector2 r = Rand::GetRandomVec2(-1, 1, -1, 1);
    traj.X += r.X * 50;
    traj.Y += r.Y * 50;
    idx = 0;
    brite = Rand::GetRandomFloat(0, 1);
    // About half of the bits swap index 0 for a random one and are drawn 1.5 to 2 times as large.
    if (Rand::CoinToss(0.5f)) {
        idx = Rand::GetRandomInt(41, 49);
        scale *= Rand::GetRandomFloat(1.5f, 2.0f);
    }
}

void Player::OrulBit::Update(float frameTime) {
    if (frame <= 0)
        return;
    // A quarter of real time drives both clock and movement, so a bit starting at 1 lives for four
    // seconds.
    float s = frameTime * 0.25f;
    loc.X += traj.X * s;
    loc.Y += traj.Y * s;
    // Slows the bit each time the clock enters another tenth, not per frame, so the braking hardly
    // depends on the frame rate. Ten such steps leave about 0.8^10, or 11%, of the starting speed.
    int before = static_cast<int>(frame * 10);
    frame -= s;
    if (static_cast<int>(frame * 10) != before) {
        traj.X *= 0.8f;
        traj.Y *= 0.8f;
    }
}

// Books a gain that OrulAdd::Update pays into the purse once the delay has run out. The delay must
// be above 0, because a slot with a frame of 0 counts as free and is never paid.
void Player::AddOrul(int amount, float delay) {
    for (OrulAdd& a : orulAdd) {
        if (a.frame <= 0) {
            a.frame = delay;
            a.count = amount;
            return;
        }
    }
    // All eight busy: the gain rides with the first.
    orulAdd[0].count += amount;
}

void Player::AddOrul(const MonsterDef& mDef, Character* c) {
    float m = 1;
    if (c && PlayerMgr::IsOrulCharacter(c))
        m = 2;
    if (stats.WearsRing(Rings::RING_ORUL_FIND))
        m = 1.1f;
    Player* main = PlayerMgr::GetMainPlayer();
    // Read from the main player, so a partner's reward also gets it. It multiplies what the
    // character and ring have set.
    if (main && main->aldreneBonus[MERCHANT_LEADER])
        m *= 1.1f;
    float b = static_cast<float>(mDef.orul);
    int n = GameStateManager::playthroughCount;
    // Later playthroughs raise both base and factor. For a record of 100 orul, factor 1 and n = 1,
    // the base becomes 600 and the factor 1.2, which gives 720; a boss adds another 60000 to the
    // base.
    if (n > 0) {
        b += 400.0f + 100.0f * n;
        if (c && c->boss)
            b += 50000.0f + 10000.0f * n;
        m += 0.2f * n * m;
    }
    // Kept in float: the product is the record's own arithmetic.
    float reward = b * m;
    // Clamped while still a float, because converting a value beyond the int range is undefined.
    // The limit of 2.0e9 lies below the int maximum.
    AddOrul(static_cast<int>(std::clamp(reward, 0.0f, 2.0e9f)), 1.0f);
}

void Player::LoseOrulAtDeath(Vector2 holderVec, bool safeLayer) {
    // Leaves before anything is counted, so a death there costs no gold or orul and does not raise
    // the death count.
    if (safeLayer)
        return;
    deaths++;
    // The loss is cut to a whole number: 105 gold loses 10, and fewer than 10 gold loses nothing.
    gold -= static_cast<int>(static_cast<float>(gold) * 0.1f);
    SetOrulHolder(holderVec);
    if (IsHardcoreChallenge())
        SetFlag(ChallengeCatHardcoreMode::HARDCORE_STR);
}

void Player::SetOrulHolder(Vector2 holderVec) {
    orulOwnerVec = holderVec;
    // Copied before the purse is emptied. The amount replaces whatever was tied up before rather
    // than adding to it, so a second call without recovery gives up the first sum.
    orulTiedUp = orul;
    orul = 0;
    createOrulStatueFrame = -1;
    statue.exists = false;
}

// Just the displayed numbers move here. The real amounts change at once elsewhere, and prices must
// be checked against orul and gold, not the drawn values.
void Player::UpdateCounters(float frameTime) {
    CountToward(orul, drawOrul, orulAddFrame, frameTime);
    CountToward(gold, drawGold, goldAddFrame, frameTime);
}

void Player::PayLevels() {
    // Only the levels still affordable now are bought: the orul may have
    // been spent since the purchase was chosen.
    for (int i = 0; i < levelupCount; i++) {
        // The highest level that can be reached is MAX_LEVEL - 1; a negative level also stops the
        // purchase before a cost is asked for.
        if (stats.level < 0 || stats.level + 1 >= LevelMgr::MAX_LEVEL)
            break;
        // Asked anew for each level, since the cost depends on the level just gained.
        int cost = LevelMgr::GetLevelOrulDifference(stats.level, stats.level + 1);
        if (orul < cost)
            break;
        // The level's skill point: with no room in the inventory it waits on
        // the ground; with no room there either the level is not bought.
        if (!AddInvItemOrDrop("black_pearl"))
            break;
        // Paid after the skill point has found a place, so a failed hand-over takes no orul.
        orul -= cost;
        stats.level++;
    }
    // Levels that could not be bought are dropped, not kept for the next flourish.
    levelupCount = 0;
}

void Player::Update() {
    float ft = GameClock::frameTime;

    // Pad rumble: the camera shake x 0.1 is the base.
    float v = std::max(0.0f, camMgr.quake.quake) * 0.1f;
    // One value serves as both clock and strength: 0.5 starts at half force and fades over half a
    // second. Values above 1 hold full force until they have run down to 1. The stronger of hit
    // and quake wins.
    if (hitVibration > 0) {
        hitVibration -= ft;
        v = std::max(v, std::min(hitVibration, 1.0f));
    }
    // Sets the strength to 0 but still lets the pad call run, so a rumble already under way stops
    // when the setting is turned off.
    if (Settings::vibration == 0)
        v = 0;
    if (gamepadIdx >= 0 && gamepadIdx < GamePad::MaxPads)
        GamePad::SetVibration(gamepadIdx, v, v);

    PlayerDraw::Get(ID).Update();

    bool playing = GameStateManager::gameState == GameStateManager::GAME_STATE_PLAYING;
    // Stays null without a character, so the world-bound parts below test it, while the camera,
    // input and menus run regardless.
    Character* c = GetCharacter();
    if (playing && c) {
        if (namelessEndFrame > 0) UpdateNamelessEndGameCharacter(*c);
        if (c->loc.Y > END_GAME_START) UpdateEndGameCharacter(*c);
        if (respawnFrame > 0) {
            float before = respawnFrame;
            respawnFrame -= ft;
            // The drag ends when the clock passes 2.9, and just for a hero who is still held.
            if (Crossed(before, respawnFrame, 2.9f) && c->grabbedBy > -1) {
                // Whatever held the hero is gone when it rises again.
                if (Character* holder = CharMgr::Get(c->grabbedBy))
                    holder->update.KillMe();
                c->grabbedBy = -1;
                c->anim.SetAnimation("rescuedgetup");
            }
        }
        // A hero still lying in the rescued pose once its drag is due to end
        // (its rescuer let go, or the drag began late) rises all the same.
        if (respawnFrame <= 2.9f && c->anim.animName == "rescued") {
            // The holder may already be gone or never have been recorded, so it is looked up only
            // for a valid index and the hero gets up either way.
            if (Character* holder = c->grabbedBy > -1 ? CharMgr::Get(c->grabbedBy) : nullptr)
                holder->update.KillMe();
            c->grabbedBy = -1;
            c->anim.SetAnimation("rescuedgetup");
        }
        // A boss's banner, once its clock runs, names the room itself: the
        // area's title gives way to it rather than lying across its emblem,
        // and does not come back when it ends.
        if (BossToast::active && BossToast::confirmedOkay) zoneEnterFrame = 0;
        if (zoneEnterFrame > 0) {
            float before = zoneEnterFrame;
            // On a first visit the clock runs at half speed, so the title stays twice as long, and
            // the sound below plays then alone.
            zoneEnterFrame -= zoneEnterFirstTime ? ft * 0.5f : ft;
            if (zoneEnterFirstTime && Crossed(before, zoneEnterFrame, 2.8f))
                Sound::PlaySnd("zone");
        }
        if (fastTravelFrame > 0) {
            float before = fastTravelFrame;
            fastTravelFrame -= ft;
            // The journey happens once, in the middle of the clock: the time before 2.0 covers
            // leaving and the time after it the arrival.
            if (Crossed(before, fastTravelFrame, 2.0f)) {
                // Must come before Respawn moves the hero, or the way back would lead to the
                // destination.
                aldreneRespawnLoc = c->loc;
                GameStateManager::uberDeadFrame = 0;
                // The main player holds the respawn point for both. A travelling partner therefore
                // writes it there instead of into its own fields.
                Player* owner = this;
                if (ID == GameStateManager::coopPlayerIdx)
                    owner = PlayerMgr::GetMainPlayer();
                owner->respawnLoc = fastTravelDest;
                // The destination's height is replaced by the ground found there, so the hero does
                // not arrive above or below the floor.
                owner->respawnLoc.Y = CharCols::GetGround(fastTravelDest);
                c->update.CheckDropTorch(this);
                c->update.Respawn(this);
                MapMgr::AldreneRefresh();
                c->anim.SetAnimation("prayout");
                // With two players the other one is brought along. Its own travel clock is
                // cleared, so it does not pass 2.0 as well and repeat the move.
                if (GameStateManager::coopPlayerIdx >= 0 && GameStateManager::coopPlayerIdx != GameStateManager::mainPlayerIdx) {
                    Player* partner = ID == GameStateManager::coopPlayerIdx ? PlayerMgr::GetMainPlayer()
                                                                            : PlayerMgr::GetCoopPlayer();
                    if (Character* pc = partner->GetCharacter(); pc && partner != this) {
                        pc->anim.SetAnimation("prayout");
                        pc->update.Respawn(partner);
                        partner->fastTravelFrame = 0;
                    }
                }
                camMgr.SnapTo(*c, 16);
            }
        }
        if (runeGetFrame > 0) {
            float before = runeGetFrame;
            runeGetFrame -= 1.5f * ft;
            if (Crossed(before, runeGetFrame, 2.1f))
                Sound::PlaySnd("levelhit");
            if (Crossed(before, runeGetFrame, 2.1f)) {
                QuakeManager::SetQuake(0.25f, c->loc);
                camMgr.ZoomBump(2);
            }
            // The pose is left only if the hero is still praying; an animation started in the
            // meantime is not cut off.
            if (runeGetFrame <= 0 && c->anim.animName == "pray")
                c->anim.SetAnimation("prayout");
        }
        if (levelupFrame > 0) {
            float before = levelupFrame;
            levelupFrame -= 1.5f * ft;
            // The blow lands at 2.1 and the payment follows at 2.0. At 1.5 times real speed that
            // is about 0.07 seconds, so the sound comes just before the new level.
            if (Crossed(before, levelupFrame, 2.1f)) {
                Sound::PlaySnd("levelhit");
                QuakeManager::SetQuake(0.25f, c->loc);
                camMgr.ZoomBump(2);
            }
            if (Crossed(before, levelupFrame, 2.0f))
                PayLevels();
            // Before the payment, wisps circle out from the hero, three at a time
            // on every sixtieth of the flourish's clock.
            const float t = levelupFrame - 2;
            // Compares whole sixtieths of the clock, which limits it to one batch per frame
            // however many were passed. It ends at 2, when the levels are paid.
            if (t > 0 && int(before * 60) != int(levelupFrame * 60)) {
                const Vector2 centre = c->loc - Vector2(0, 40);
                for (int i = 0; i < 3; i++) {
                    // Doubling the angle still leaves the three wisps a third of a circle apart:
                    // 0, 240 and 480 degrees, the last being the same as 120.
                    const float a = (i / 3.0f * 2 * 3.14159265f + t) * 2;
                    // The radius shrinks with the time left, from 100 at t = 0.5 to 0 at the
                    // moment of payment, so the circle closes on the hero.
                    const Vector2 at = centre + Vector2(std::cos(a), std::sin(a)) * (200 * t);
                    ParticleManager::AddAdditiveParticle(ParticleCatalog::WISP, at, {0, 0},
                                                         Rand::GetRandomFloat(0.5f, 1), 0, 0, -1);
                    ParticleManager::AddBackAdditiveParticle(ParticleCatalog::WISP, at, {0, 0},
                                                             Rand::GetRandomFloat(0.5f, 1), 0, 0, -1);
                }
            }
        }
        switchFrame = std::max(0.0f, switchFrame - 10 * ft);
        // The scroll may lie on either side of 0. Each branch stops at 0, so a long frame cannot
        // carry it past and make it swing back.
        if (consumableScroll > 0)
            consumableScroll = std::max(0.0f, consumableScroll - 20 * ft);
        else if (consumableScroll < 0)
            consumableScroll = std::min(0.0f, consumableScroll + 20 * ft);
    }

    camMgr.Update();
    // Refreshes the interface keys before UpdateInventoryKey and the dialogue, prompt and
    // inventory updates below, so those act on this frame's presses.
    UpdateGamepad();
    for (OrulBit& b : orulBit) b.Update(ft);
    if (drawOrulAddFrame > 0) drawOrulAddFrame -= ft;
    if (drawGoldAddFrame > 0) drawGoldAddFrame -= ft;

    if (playing && c) {
        // The item keys step through the quick row's twelve positions while
        // no inventory or dialogue is open.
        if (!CheckingInv()) {
            // One step per frame at most; with both keys down, left wins.
            if (c->keys.keyDpadLeft)
                playerInv.StepQuickRow(-1);
            else if (c->keys.keyDpadRight)
                playerInv.StepQuickRow(1);
        }
        // Ends the display time of both pickers at once. Their alpha is left alone, so they fade
        // out below instead of vanishing.
        if (c->keys.keyToggleWeapon)
            auxPickerFrame.fill(0);
        for (int i = 0; i < 2; i++) {
            if (auxPickerFrame[i] > 0) {
                // Fades take a tenth of a second. The display clock runs at double speed, so a
                // value of 1 keeps the picker up for half a second.
                auxPickerAlpha[i] = std::min(1.0f, auxPickerAlpha[i] + 10 * ft);
                auxPickerFrame[i] -= 2 * ft;
            } else {
                auxPickerAlpha[i] = std::max(0.0f, auxPickerAlpha[i] - 10 * ft);
            }
        }
        if (usablePickerFrame > 0) {
            usablePickerAlpha = std::min(1.0f, usablePickerAlpha + 10 * ft);
            usablePickerFrame -= 2 * ft;
        } else {
            usablePickerAlpha = std::max(0.0f, usablePickerAlpha - 10 * ft);
        }
        // Runs ahead of UpdateCounters, so a gain paid now starts moving the shown number in the
        // same frame. Outside play the pending gains wait.
        for (OrulAdd& a : orulAdd) a.Update(*this, ft);
        // Without equipment this counts as the ordinary row, so the row slides back to 0.
        bool spellRow = GetEquipment() && GetEquipment()->selectedUseRow == CharEquipment::SELECTED_USE_INCANTATION;
        useRowFrame = spellRow ? std::min(1.0f, useRowFrame + 10 * ft) : std::max(0.0f, useRowFrame - 10 * ft);
        UpdateCounters(ft);
        if (MapMgr::map)
            MapMgr::map->triggerMgr.Update(*MapMgr::map, *this);
        // The pickup list waits while a full-screen overlay runs.
        if (levelupFrame <= 0 && runeGetFrame <= 0 && respawnFrame <= 0 && GameStateManager::vanquishedFrame <= 0 &&
            GameStateManager::wordsFrame <= 0)
            PlayerDrawPickups::Age(pickup, hasPickup, pickupFrame, ft);
        UpdateInventoryKey(*c);
    }
    if (playing) PlayerDebug::Get(ID).Update();
    dialog.Update();
    prompts.Update(ft);
    playerInv.Update();
}

void Player::UpdateInventoryKey(Character& c) {
    // An open dialogue keeps the inventory as it is and leaves the character's key untouched.
    if (dialog.active) return;
    // Once dying is well under way the inventory is shut without the closing sound, and health is
    // held at 0 so that nothing can revive the hero half way.
    if (c.dyingFrame > 1) {
        playerInv.active = false;
        c.hp = 0;
    }
    // With the inventory open, cancel removes the toggle, so one press does not both step back in
    // the inventory and shut it here. With it closed, Escape acts as the inventory key. Escape
    // sets keyBCancel too, so it falls under both rules.
    if (playerInv.active && keyBCancel)
        c.keys.keyInv = false;
    else if (!playerInv.active && keyEscape)
        c.keys.keyInv = true;
    bool endingFall = c.loc.Y > END_GAME_START;
    // The key prompt of the binding list takes every key, the inventory's too.
    bool remapping = (playerInv.selCategory == 9 || menuMgr.pauseOpen) && menuMgr.curLev == MenuMgr::LEVEL_REMAP_KEY;
    // The respawn clock counts down past 0 and stops a little below it: only
    // a clock still running holds the inventory shut.
    if (!c.keys.keyInv || c.dyingFrame > 0 || respawnFrame > 0 || endingFall || namelessEndFrame > 0 || remapping)
        return;
    playerInv.active = !playerInv.active;
    if (playerInv.active) {
        c.update.CheckDropTorch(this);
        Sound::PlayAccept();
        // The inventory updates later in this frame; a leftover accept would choose an entry at
        // the moment of opening.
        keyAccept = false;
        // Each opening starts on the equipment page with no picker showing, wherever it was left
        // before.
        playerInv.selCategory = PlayerInv::CATEGORY_EQUIP;
        playerInv.pickMode = PlayerInv::PICK_NONE;
        playerInv.invPicker.active = false;
        playerInv.invPicker.alpha = 0;
        playerInv.catAlpha.fill(0);
    } else {
        PlayerMgr::CloseCoopPlayers(this);
        Sound::PlayCancel();
    }
}

void Player::UpdateGamepad() {
    // These flags last one frame. They are cleared before the focus test, so a press does not stay
    // set while the window is in the background.
    keyLeft = keyRight = keyUp = keyDown = keyAccept = keyBCancel = keyEscape = false;
    keyXInfo = keyYToggle = keyR3Toggle = keyL3Toggle = false;
    keyCatRight = keyCatLeft = keyStatsRight = keyStatsLeft = false;
    // Queued presses are not consumed on this path and wait until the window has focus again.
    if (!GameStateManager::activeFocus)
        return;

    float ft = GameClock::frameTime;
    bool isMain = ID == GameStateManager::mainPlayerIdx;
    // A player without a pad has a negative index, which would be out of range for the query; it
    // reads pad 0 instead.
    int pad = std::clamp(gamepadIdx, 0, GamePad::MaxPads - 1);
    GamePadState gs = GamePad::GetState(pad);

    // The main player's stick or face buttons hide the mouse pointer.
    if (isMain && (gs.ThumbSticks.Left != Vector2() || gs.ThumbSticks.Right != Vector2() ||
                   gs.Buttons.A == ButtonState::Pressed || gs.Buttons.B == ButtonState::Pressed ||
                   gs.Buttons.X == ButtonState::Pressed || gs.Buttons.Y == ButtonState::Pressed))
        MouseMgr::activeFrame = 0;

    // A pad in use by a co-op player is ignored for this one, so one press does not steer both
    // players' menus.
    if (!GameStateManager::IsGamepadUsedByCoopPlayer(ID, gamepadIdx)) {
        // Adds up time while held and falls to 0 on release, so the repeats below need an unbroken
        // hold.
        auto hold = [ft](bool held, float& timer) { timer = held ? timer + ft : 0; };
        bool upHeld = gs.ThumbSticks.Left.Y > 0.3f || Down(gs.DPad.Up);
        bool downHeld = gs.ThumbSticks.Left.Y < -0.3f || Down(gs.DPad.Down);
        hold(Down(gs.Buttons.X), keyXHoldFrame);
        hold(Down(gs.Buttons.Y), keyYHoldFrame);
        hold(upHeld, keyUpHoldFrame);
        hold(downHeld, keyDownHoldFrame);
        // The first repeat comes after half a second. Setting the clock back to 0.49 then lets it
        // fire about every frame, while the 0.4 of up and down gives a step every tenth of a
        // second.
        if (keyXHoldFrame > 0.5f) { keyXInfo = true; keyXHoldFrame = 0.49f; }
        if (keyYHoldFrame > 0.5f) { keyYToggle = true; keyYHoldFrame = 0.49f; }
        if (keyUpHoldFrame > 0.5f) { keyUp = true; keyUpHoldFrame = 0.4f; }
        if (keyDownHoldFrame > 0.5f) { keyDown = true; keyDownHoldFrame = 0.4f; }

        keyScroll = gs.ThumbSticks.Left.Y;
        Vector2 l = gs.ThumbSticks.Left, pl = pgs.ThumbSticks.Left, r = gs.ThumbSticks.Right;
        keyHoldLAnalog = l;
        float len = l.X * l.X + l.Y * l.Y, plen = pl.X * pl.X + pl.Y * pl.Y;
        // Squared lengths are compared, so 0.09 means a deflection of 0.3. This value is set just
        // in the frame the stick leaves the dead zone, for single steps; keyHoldLAnalog carries
        // the raw stick for as long as it is held.
        keyLAnalog = len > 0.09f && plen <= 0.09f ? l : Vector2{};
        keyRAnalog = r.X * r.X + r.Y * r.Y > 0.09f ? r : Vector2{};

        auto press = [](ButtonState now, ButtonState before) { return Down(now) && !Down(before); };
        const GamePadButtons& b = gs.Buttons;
        const GamePadButtons& pb = pgs.Buttons;
        // Added to the flags with or, so a hold repeat set above is not wiped when there is no
        // fresh press.
        keyAccept |= press(b.A, pb.A);
        keyBCancel |= press(b.B, pb.B);
        keyXInfo |= press(b.X, pb.X);
        keyYToggle |= press(b.Y, pb.Y);
        keyR3Toggle |= press(b.RightStick, pb.RightStick);
        keyL3Toggle |= press(b.LeftStick, pb.LeftStick);
        // The stick counts as pressed when it passes 0.3, and must drop back to that mark before
        // it can count again. Staying tilted is left to the hold clock.
        keyUp |= press(gs.DPad.Up, pgs.DPad.Up) || (l.Y > 0.3f && pl.Y <= 0.3f);
        keyDown |= press(gs.DPad.Down, pgs.DPad.Down) || (l.Y < -0.3f && pl.Y >= -0.3f);
        keyLeft |= press(gs.DPad.Left, pgs.DPad.Left) || (l.X < -0.3f && pl.X >= -0.3f);
        keyRight |= press(gs.DPad.Right, pgs.DPad.Right) || (l.X > 0.3f && pl.X <= 0.3f);
        keyCatLeft |= press(b.LeftShoulder, pb.LeftShoulder);
        keyCatRight |= press(b.RightShoulder, pb.RightShoulder);
        keyStatsLeft |= gs.Triggers.Left > 0.3f && pgs.Triggers.Left <= 0.3f;
        keyStatsRight |= gs.Triggers.Right > 0.3f && pgs.Triggers.Right <= 0.3f;
    }

    // Hands a press noted earlier to this frame's flag and clears the note, so it acts once. It
    // runs even when the pad belongs to the other player.
    auto queued = [](bool& q, bool& flag) {
        if (q) {
            flag = true;
            q = false;
        }
    };
    queued(keyQueueAccept, keyAccept);
    queued(keyQueueCancel, keyBCancel);
    queued(keyQueueXOption, keyXInfo);
    queued(keyQueueYOption, keyYToggle);
    queued(keyQueueLeft, keyLeft);
    queued(keyQueueRight, keyRight);

    // A mouse wheel step scrolls like the right stick.
    if (isMain && MouseMgr::scrollStep != 0) keyRAnalog.Y = keyScroll = float(MouseMgr::scrollStep);

    KeyboardState ks = Keyboard::GetState();
    if (isMain) {
        // True in the frame a key goes down, judged against pks, which is stored at the end of
        // this method.
        auto press = [&](Keys k) { return ks.IsKeyDown(k) && pks.IsKeyUp(k); };
        keyLeft |= press(Keys::Left);
        keyRight |= press(Keys::Right);
        keyUp |= press(Keys::Up);
        keyDown |= press(Keys::Down);
        // Letters go into the name while the name prompt's field or the name line shows.
        bool typingName = GameStateManager::InTitleMenus() &&
                          ((menuMgr.curLev == MenuMgr::LEVEL_NAME_CHARACTER &&
                            menuMgr.Level(MenuMgr::LEVEL_NAME_CHARACTER)->selected == 0) ||
                           menuMgr.curLev == MenuMgr::LEVEL_SELECT_NAME);
        // Keys that stand for commands, Space and Backspace among them, are held back while a name
        // is typed. The arrows, Enter and Escape stay outside this test and go on working.
        if (!typingName) {
            // Becomes -1 with no dialogue menu open, so a level left over from the last one does
            // not affect the Tab rules.
            int dl = dialogMenu.active ? dialogMenu.curLev : -1;
            keyAccept |= press(Keys::Space);
            if (press(Keys::Tab) && dl != 6 && dl != 9 && dl != 1 && dl != 16)
                keyXInfo = true;
            keyYToggle |= press(Keys::Tab);
            keyXInfo |= press(Keys::Back);
            // On these two levels the keys trade places. Tab has set just keyYToggle of the pair,
            // so after the swap it acts as keyXInfo, while Backspace acts as keyYToggle.
            if ((dl == 1 || dl == 16) && PlayerMgr::IsMouseKeyboardActive(ID))
                std::swap(keyXInfo, keyYToggle);
            keyBCancel |= press(Keys::C);
            keyCatRight |= press(Keys::Tab);
            // The stat sheet's pages and its percent switch (the pad's triggers and left-stick click).
            if (menuMgr.curLev != MenuMgr::LEVEL_REMAP_KEY) {
                // Held back in the key binding list, where these letters may be the ones being
                // assigned.
                keyStatsLeft |= press(Keys::Z);
                keyStatsRight |= press(Keys::X);
                keyL3Toggle |= press(Keys::V);
            }
        }
        keyAccept |= press(Keys::Enter);
        // Two flags are set because C and the pad's B also cancel, but Escape alone may open the
        // inventory in UpdateInventoryKey.
        if (press(Keys::Escape)) {
            keyBCancel = true;
            keyEscape = true;
        }
    }

    // Stored last, after the comparisons above. Any earlier and the old and new states would be
    // equal, and no press would be noticed.
    pgs = gs;
    pks = ks;
}
