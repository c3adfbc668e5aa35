#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "world/character/CharMovement.h"
#include "platform/Types.h"

class Aldrene;
class Character;
class LootDef;
class Player;

// A character's per-frame logic beyond animation: timers, regeneration,
// environment, the movement step by state, the locomotion state machine
// that answers the key flags, ground actions, and the life cycle of dying.
class CharUpdate {
public:
    static constexpr int WARP_SORCEROR = 0, WARP_CLOAK = 1;
    static constexpr int MAX_AIR_GLIDES = 2;
    static constexpr int MAX_HIT_SWIPES = 8;

    // Stamina regeneration per second (block held / otherwise) before factors.
    static constexpr float STAMINA_REGEN = 80, STAMINA_REGEN_BLOCKING = 15;
    // Calm animations only: elsewhere regeneration is held at least this long.
    static constexpr float STAMINA_REST_HOLD = 0.1f;
    static constexpr float WADE_SPEED = 180;
    // A player's run: RUN_SPEED, less LOAD_SLOWS_RUN for a full load (as a
    // share of what he can bear); an overloaded one trudges at OVERLOADED_RUN.
    static constexpr float RUN_SPEED = 500, LOAD_SLOWS_RUN = 150, OVERLOADED_RUN = 70;
    static float LoadedRunSpeed(float weightShare);
    // A walk is this share of the run.
    static constexpr float WALK_SHARE = 0.24f;
    // Dropping through a one-way floor (down and jump, or off a deck) lets
    // one-way floors go for this long.
    static constexpr float DROP_THROUGH = 0.25f;
    // In the air the keys steer a body at CharMovement::ACCEL up to its run
    // speed in a flying animation, up to AIR_SLOW_SHARE of it in another; with
    // no key held an armed body brakes as fast.
    static constexpr float AIR_SLOW_SHARE = 0.5f;
    static float AirSpeedLimit(float speed, bool flying) { return flying ? speed : speed * AIR_SLOW_SHARE; }
    // The new across speed of a body in the air after one frame with the key
    // toward `held` down (-1 west, 1 east, 0 none).
    static float AirSteer(float trajX, int held, bool brakes, float limit, float frameTime);
    // A tunnel pulls a body toward TUNNEL_SPEED along it, closing TUNNEL_GRIP
    // of the difference a second; a walker standing in its mouth hops in at
    // TUNNEL_HOP. The speed after one frame in a tunnel cell of `pipeCode`
    // (gravity, which the air step adds, taken off again).
    static constexpr float TUNNEL_SPEED = 1800, TUNNEL_GRIP = 10, TUNNEL_HOP = 300;
    static Vector2 TunnelPull(Vector2 traj, int pipeCode, float frameTime);
    static constexpr float RESPAWN_DEAD_TIME = 5;
    // The NPC table's ship captain, who speaks to whoever faces him.
    static constexpr int SHIP_CAPTAIN_NPC = 13;
    // How far from an Aldrene's statue a player stands to offer at it.
    static constexpr float STATUE_STAND = 69;

    Character* c = nullptr;
    CharMovement movement;

    float dropFrame = 0, noladderFrame = 0;
    // A climber who stopped on a floor's step across a ladder, or came down
    // to a ladder's foot, climbs on only with a fresh press of the key that
    // brought him there: 1 up, -1 down.
    int stepHold = 0;
    float chargeVal = 0;
    int bottleReadIdx = -1;
    Vector2 airJuggleVec;
    float airJuggleFrame = 0;
    float slowTime = 0;
    float gHP = 0, gMP = 0, gSP = 0;
    float showHP = 0, hpAlpha = 0, dmgVal = 0;
    float hitR = 0, hitG = 0, hitB = 0, hitP = 0;
    Vector2 lastGroundedLoc, lastSafeGroundedLoc, lastSafeLoc;
    std::array<int, MAX_HIT_SWIPES> hitSwipeIdx{};
    int hitSwipeCount = 0;
    float hitSwipeFrame = 0;
    bool canKeyItem = true;
    bool foreCape = false;
    float foreCapeTime = 0;
    int warpType = WARP_SORCEROR;
    float warpInFrame = 0, warpOutFrame = 0;
    int lastAttackIdx = 0;
    int offhandTorchCatalogIdx = -1;
    Vector2 leapGoal;
    int canAirGlide = MAX_AIR_GLIDES;
    bool canDoubleJump = true;
    int downedCount = 0;
    bool canStomp = false;
    Vector2 lastSnd;
    float lastSndFrame = 0;
    int pAldren = -1;
    // The main weapon's type this frame (-1 none), noted by the update.
    int mainWeaponType = -1;
    // Weapon gore (0 to 10) lost per second.
    static constexpr float WEAPON_GORE_FADE = 1.0f;
    // The animation counted as calm this frame (stamina may regenerate).
    bool calm = false;
    // The orul statue time of a dying player and whether the orul went to a taker.
    float orulStatueTime = 0;
    bool orulTaken = false;

    // The stages of one frame; frameTime is already slowed by hit-stop.
    void Update(float frameTime);
    float GetRunSpeed() const;
    float MaxStamina() const;
    void ResetSwipes() { hitSwipeCount = 0; }
    void UpdateBars(float frameTime);
    void CheckCharCols(float frameTime);

    // Movement steps by state.
    void UpdateGroundedCharacter(Vector2 pLoc, float frameTime);
    void UpdateAirborneCharacter(Vector2 pLoc, float frameTime, float speed);
    void UpdateHoverCharacter(Vector2 pLoc, float frameTime);
    void DoJump();
    bool JumpDrop() const;
    void ApplyFriction();
    void CheckFalloff(Vector2 pLoc);
    bool IsUpsideDown() const;
    bool PlayerHasRune(int rune) const;
    bool InventoryOpen() const;

    // Ground actions.
    void CheckAttack();
    void CheckAttack(int wType);
    void SetFailAnimation();
    void TryStaminaSlowed();
    // Whether the attacking hand may attack now (permission and magic).
    bool CanAttackWithHand(int hand) const;
    void StartUseItem();
    void StartUseConsumableItem(const LootDef* def, bool air, Player* p, int aldrenIn);
    void CheckAldreneClaim();
    // Stands 69 px from the statue on the side the character faces it from, still.
    void StandBesideStatue(const Aldrene& a);
    // A player's frame in and around the Aldrenes: no way out of a running
    // desecration, a wronged creed's shrine turns on it, the way in is kept.
    void UpdateAldrene(Vector2 pLoc);
    // Off-hand shots. The off hand holds a stowed ranged weapon in the current
    // set (the equipment's crossbow test); a torch is stowed there too.
    bool HasOffhandRanged() const;
    // ... and that weapon may shoot now.
    bool CanOffhandShoot() const;
    // The shot's animation: "wand", "flintlock" or "crossbow" with the prefix
    // ("" on the ground, "f" in the air, "x" from a script), empty without a
    // stowed weapon or for a torch.
    std::string OffhandShotAnim(std::string_view prefix) const;
    // Plays the shot with the prefix and the attacking hand becomes the off
    // hand; a wand talks when asked. False (nothing played) without a shot.
    bool StartOffhandShot(std::string_view prefix, bool talk);
    bool CheckDropTorch(Player* p);
    // The off hand holds a torch (a stowed weapon entry of the torch type).
    bool HoldsTorch() const;
    // The torch key with a torch item owned: the first "torch" goes into the
    // off hand and the item it replaces is remembered.
    void TakeOutTorch(Player* p);
    bool HasTorch() const;
    // The inventory slot of the first torch consumable, -1 none.
    int TorchItemIdx() const;
    void BurnTorch(float frameTime);

    // Health and stamina entry points.
    void BurnStamina(float cost, float hold);
    void ReduceHealth(float v);
    void Damage(Vector2 loc, float amount, int attackType);
    void TakeDamage(float dmg, Vector2 at) { Damage(at, dmg, 0); }

    // Dying, drops and respawn.
    void UpdateDeath();
    void UpdateDying(float frameTime);
    // The drop strings of the body (also handed to the pickups).
    std::vector<std::string> TryDrop(int lastHitBy);
    // The number of gold pieces thrown.
    int DropGold();
    void SetOrulTaker(int charIdx);
    void SetOrulTaker(Vector2 loc);
    void KillMe();
    void Respawn(Player* p);
    void DraggingRevive(Player* p);
    void Warp();
    Vector2 GetWarpVec(bool lineOfSight);
    void MakeSwooshDraws();
    int GetSwooshElement() const;

private:
    void UpdateLocomotion(float frameTime, float speed);
    void LocomoteIdleOrRunning(float frameTime, float speed);
    void LocomoteAir();
    void LocomoteLadder();
    bool Dormant();
    bool SpawnIn(float frameTime);
    void RegenerateStamina(float frameTime);
    void CheckTripwire();
    float GroundSpeedFraction() const;
};
