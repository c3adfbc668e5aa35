/*
 * Binds a character's parts into one body: it sets a slot up for a new occupant, runs its frame,
 * draws it and answers questions about falls, grabs and attacks. The parts point back to their
 * character and work on its shared location, speed, state and animation. A frame runs the
 * animation first, then the player's keys or the AI, then movement, and last what follows from the
 * new position, such as cloth, torch and buffs. Characters refer to one another by slot index, and
 * slots are reused, so such a link is checked again when it is followed.
 */
#include "world/character/Character.h"

#include <cmath>
#include <numbers>

#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/character/CharTorch.h"
#include "content/LootCatalog.h"
#include "content/MonsterCatalog.h"
#include "core/GameConsole.h"
#include "core/Trig.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "world/map/NPCMgr.h"
#include "gfx/ScrollManager.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "content/Catalogs.h"

// The parts keep this address, so the object must stay where it was built; after a plain
// memberwise copy the copy's parts would still drive the original.
Character::Character(int id) : ID(id) {
    anim.c = this;
    trigs.c = this;
    trigs.effects.c = this;
    draw.c = this;
    keys.c = this;
    update.c = this;
    update.movement.c = this;
    charAI.c = this;
    rects.c = this;
    stats.c = this;
    equipment.c = this;
    buffs.c = this;
    vox.c = this;
}

// Looked up afresh on each call, so a new monsterIdx counts at once. Null while there is no
// catalogue.
const MonsterDef* Character::GetDef() const {
    return Catalogs::monsterCatalog ? Catalogs::monsterCatalog->Get(monsterIdx) : nullptr;
}

// An unknown name returns before anything is written, so the slot keeps its former occupant and
// its former exists flag.
void Character::Init(const std::string& monster, Vector2 newLoc, int newFace, int newPlayerIdx, int newTeam) {
    int idx = Catalogs::monsterCatalog ? Catalogs::monsterCatalog->GetIdxFromString(monster) : -1;
    if (idx < 0) return;
    monsterIdx = idx;
    const MonsterDef& def = *GetDef();

    update.leapGoal = {};
    charAI.leapGoal = {};
    arrowHitCount = boltHitCount = 0;
    bossParentIdx = bossChildIdx = -1;
    bossChildCount = 0;
    spawnedChild = false;
    hpCapDmg = spCapDmg = 0;
    removeIfReserve = false;
    parryFrame = 0;
    loc = newLoc;
    // Falls are measured from this height. The newcomer starts in the air, so a height left by the
    // last occupant would count as a fall.
    update.lastGroundedLoc = newLoc;
    face = newFace;
    update.hpAlpha = 0;
    // A reused slot starts clean of its last occupant's hit pause, held keys,
    // gear and auras.
    update.slowTime = 0;
    keys.Clear();
    playerIdx = newPlayerIdx;
    flagForNPCRemoval = false;
    exists = true;
    traj = {};
    team = newTeam;
    platform = -1;
    aggrod = false;
    aldreneIdx = -1;
    equipment.Reset();
    equipment.active = false;
    lastHitBy = -1;
    // Slot 0 is a real character, so -1 has to mean nobody.
    grabbing = grabbedBy = grabbingExe = grabbedByExe = -1;
    mapIdx = -1;
    boss = false;
    buffs.Clear();
    buffs.light = buffs.torch = buffs.vision = 0;
    spawnin = 0;
    origVec = {};
    hoverAngle = 0;
    hoverSpeed = 0;
    hoverSlide = false;
    reportedNonFinite = false;

    // A reused slot starts from the top, so a kind without the names asked
    // for below never shows the last occupant's animation.
    anim.Reset();
    script.ClearGotos();
    state = STATE_AIR;
    anim.SetAnimation("idle", true, true);
    anim.SetAnimation("fly");
    dyingFrame = 0;
    charAI.Init();
    drops.clear();
    flag.clear();

    npcIdx = -1;
    npcFightMode = false;
    npcStyle = -1;
    // A friendly kind joins the good side whatever newTeam said, and its name gives the NPC index
    // by which Update knows the boatmen.
    if (def.flags == MonsterDef::FLAGS_FRIENDLY) {
        team = TEAM_GOOD_GUYS;
        npcIdx = NPCMgr::GetNPCIdx(def.name);
    }

    draw.Init();

    hp = stats.GetMaxHealth();
    poise = def.poise;
    // Stamina and magic start as in a slot never used: a reused slot's last
    // occupant's (a hero's spent stamina, a caster's magic) would decide
    // whether the newcomer may block or cast, so a monster would fight
    // otherwise in a second game of a session than in the first.
    stamina = staminaHold = mp = 0;
    update.gHP = hp;
    update.hitR = update.hitG = update.hitB = update.hitP = 0;
    update.downedCount = 0;
    update.canStomp = false;

    // Replaces the flying animation for kinds that begin at rest: fixtures go by their type, while
    // blobs, bats and crows go by their AI and sleep until something such as Aggro wakes them.
    switch (def.type) {
    case MonsterDef::TYPE_CHEST:
    case MonsterDef::TYPE_MIMIC: anim.SetAnimation("chest"); break;
    case MonsterDef::TYPE_TRIPWIRE:
    case MonsterDef::TYPE_TRAP:
    case MonsterDef::TYPE_DESTRUCTIBLE_TRAP: anim.SetAnimation("trap"); break;
    case MonsterDef::TYPE_SWITCH: anim.SetAnimation("open"); break;
    default:
        if (def.ai == MonsterDef::AI_BLOB || def.ai == MonsterDef::AI_BAT || def.ai == MonsterDef::AI_CROW)
            anim.SetAnimation("sleep");
        break;
    }

    // With a player index the gear stays as Reset left it, even for an NPC kind.
    if (def.type == MonsterDef::TYPE_NPC && playerIdx < 0) equipment.SetFromKind();

    anim.rope = nullptr;
    rects.ComputeHeight();
}

void Character::Update(float frameTime) {
    // Hit-stop runs animation and movement at a quarter of the speed, so a frame of 0.016 counts
    // as 0.004. AI, cloth, torch and buffs get the full time.
    float slowed = update.slowTime > 0 ? frameTime * 0.25f : frameTime;
    const MonsterDef* def = GetDef();

    anim.Update(slowed, false);
    // Tested after the animation step, so a character that is gone by then gets no more keys, AI
    // or movement.
    if (!exists) return;
    vox.Update();
    if (def && def->giant) rects.Update();

    // The key flags must be settled before update.Update, whose locomotion answers them in the
    // same frame.
    if (playerIdx >= 0) {
        Player* p = GetPlayer();
        if (p) keys.Update(p->gamepadIdx);
    } else {
        charAI.Update(frameTime);
    }

    if (npcIdx == NPCMgr::NPC_BOATMAN || npcIdx == NPCMgr::NPC_RIGHT_BOATMAN) {
        for (int i = 0; i < MapMgr::entityMgr.platformCount; i++) {
            const MapPlatform& pl = MapMgr::entityMgr.platform[size_t(i)];
            const Vector2 d = pl.segLoc - loc;
            // Compares squares: 5000000 is a radius of about 2236 px. A boatman within it is put
            // 100 px left of the skiff and rides it. As loc moves during the loop, a later skiff
            // is measured from the new place and wins if it is near too.
            if (pl.IsSkiff() && d.X * d.X + d.Y * d.Y < 5000000.f) {
                loc.X = pl.segLoc.X - 100;
                platform = i;
            }
        }
    }

    update.Update(slowed);
    // Comes right after movement, so that cloth, buffs and drawing work from finite numbers.
    ClampNonFinite();

    if (draw.HasCloth()) {
        static const char* const LEDGES[] = {"ledge", "ledgeup", "mledge", "mledgeup", "lledge"};
        bool onLedge = false;
        for (const char* n : LEDGES)
            if (anim.animName == n) onLedge = true;
        // In the air, on a ledge or upside down, loc.Y is no floor for the cloth to rest on, so 0
        // is passed instead.
        float ground = state == STATE_GROUND && !UpsideDown() && !onLedge ? loc.Y : 0;
        draw.UpdateCloth(ground, frameTime);
    }

    // A burning torch moves its trail and eats its fuel.
    if (draw.charTorch && draw.charTorch->active) {
        draw.charTorch->Update(frameTime);
        update.BurnTorch(frameTime);
    }
    buffs.Update(frameTime);

    // A boss's child goes as soon as its parent is missing, no longer exists or has begun to die.
    if (bossParentIdx > -1) {
        Character* parent = CharMgr::Get(bossParentIdx);
        if (!parent || !parent->exists || parent->dyingFrame > 0) exists = false;
    }
}

// Each number is tested alone, so a bad X leaves Y as it was. Only the first reset of an occupant
// is reported, since Init clears the flag; later ones are silent.
void Character::ClampNonFinite() {
    bool bad = false;
    for (float* v : {&loc.X, &loc.Y, &traj.X, &traj.Y}) {
        if (!std::isfinite(*v)) {
            *v = 0;
            bad = true;
        }
    }
    if (bad && !reportedNonFinite) {
        reportedNonFinite = true;
        GameConsole::WriteLine("Character " + std::to_string(ID) + ": position or speed was not a number, reset to 0");
    }
}

void Character::Draw(bool dyingBossMode) {
    // A holder skips its own drawing, even in the call that finds the held one gone and returns it
    // to idle; it shows again from the next call.
    if (grabbing > -1) {
        Character* held = CharMgr::Get(grabbing);
        if (!held || !held->exists) {
            grabbing = -1;
            anim.SetAnimation("idle");
        }
        return;
    }
    if (bossParentIdx > -1) return;
    if (platform > -1 && MapMgr::map)
        if (MapPlatform* pl = MapMgr::entityMgr.GetPlatform(platform))
            pl->UpdateCharacter(*this, loc, *MapMgr::map, true);
    // The holder of a player's lost orul glows with it, under and over its body.
    const bool orulHolder = spawnin < 1 && PlayerMgr::IsOrulCharacter(this);
    if (orulHolder) {
        rects.DrawOrulWisps();
        draw.DrawOrulTint(ScrollManager::GetScreenLoc(loc - Vector2(0, 2), ScrollManager::PLAY_DEPTH), ScrollManager::GetSize(ScrollManager::PLAY_DEPTH));
    }
    draw.Draw(ScrollManager::GetScreenLoc(loc, ScrollManager::PLAY_DEPTH), ScrollManager::GetSize(ScrollManager::PLAY_DEPTH), dyingBossMode);
    if (orulHolder) rects.DrawOrulWisps();
    if (aiming) draw.DrawAimReticle();
}

Player* Character::GetPlayer() const { return playerIdx >= 0 ? PlayerMgr::Get(playerIdx) : nullptr; }

// Links both ways, which Init's player index alone does not, and switches on the gear. Init
// switches the gear off, so this has to come after it.
void Character::SetPlayerIdx(int p) {
    playerIdx = p;
    if (Player* pl = GetPlayer()) pl->charIdx = ID;
    equipment.active = true;
}

bool Character::UpsideDown() const { return buffs.HasBuff(CharBuffs::CHAR_BUFF_UPSIDE_DOWN); }

// Here p is a positive speed away from the ground. Y grows downward, so it is negated for an
// upright body. On an active skiff the landing animation plays and the body stays down.
void Character::SetJump(float p) {
    if (MapMgr::entityMgr.OnActiveSkiff(*this)) {
        anim.SetAnimation("land");
        return;
    }
    state = STATE_AIR;
    traj.Y = UpsideDown() ? p : -p;
}

void Character::RunJump() {
    if (MapMgr::entityMgr.OnActiveSkiff(*this))
        return;
    // A run speed of 70 is raised to 380, so a slow runner still leaps forward. For a player with
    // poison 10 px above his position, the leap is weaker and the across speed is capped at 110.
    float speed = std::max(update.GetRunSpeed(), 380.0f);
    traj.Y = -850;
    if (playerIdx >= 0 && CharCols::GetCol(loc - Vector2(0, 10)) == Map::COL_POISON) {
        traj.Y = -700;
        speed = std::min(speed, 110.0f);
    }
    // Right wins when both keys are held; with neither, the across speed from before the jump
    // stays.
    if (keys.keyRightRun) traj.X = speed;
    else if (keys.keyLeftRun) traj.X = -speed;
    state = STATE_AIR;
    if (UpsideDown()) traj.Y = -traj.Y;
    // Without a player, a lob toward an existing target replaces both speeds worked out above.
    if (playerIdx < 0) {
        Character* target = CharMgr::Get(charAI.targetIdx);
        if (target && target->exists)
            traj = Trig::GetLobVec(loc, target->loc, 10, 100, GRAVITY, -850);
    }
    // Leaving the deck also lets one-way floors go for 0.25, or the body could be caught by the
    // same deck at once.
    if (platform > -1) {
        platform = -1;
        update.dropFrame = CharUpdate::DROP_THROUGH;
    }
}

// Wakes the character and passes the alarm to teammates nearby, who pass it on in turn, so it can
// travel farther than one character's reach.
void Character::Aggro(bool aggrodByFriend) {
    if (aggrod) return;
    const MonsterDef* def = GetDef();
    if (!def) return;
    auto wake = [&] {
        anim.SetAnimation("wake");
        charAI.alertMode = 2;
        charAI.alertFrame = 10;
        charAI.findFrame = -1;
        charAI.FindNewTarg();
        charAI.attackFrame = -1;
        charAI.job = 3;
        charAI.jobFrame = -1;
    };
    if (def->ai == MonsterDef::AI_BLOB) {
        // A blob ignores a friend's alarm, and as its branch returns before the loop it raises
        // none itself.
        if (aggrodByFriend) return;
        wake();
        state = STATE_AIR;
        traj = {};
        // It lets go of the ledge it clung to and drops onto its prey below:
        // the target search only looks 100 px up and down, so a blob that
        // stayed on its perch over the one that woke it could never reach it.
        // It falls through one-way ledges long enough not to catch its own
        // perch again at chest height.
        update.dropFrame = 0.6f;
        aggrod = true;
        return;
    }
    if (def->ai == MonsterDef::AI_BAT || def->ai == MonsterDef::AI_CROW) wake();
    // Must be set before the loop: a friend's own call comes back to this character, and the test
    // at the top then ends the recursion.
    aggrod = true;
    charAI.timeSinceAttack = 0;
    for (int i = 0; i < CharMgr::maxChars; i++) {
        Character& o = CharMgr::character[i];
        if (&o == this || !o.exists || o.team != team || o.playerIdx >= 0) continue;
        const MonsterDef* od = o.GetDef();
        // Fixtures are skipped by enum range, so a type added between these two would be skipped
        // as well.
        if (!od || (od->type >= MonsterDef::TYPE_CHEST && od->type <= MonsterDef::TYPE_DESTRUCTIBLE_TRAP)) continue;
        // The reach is a box: a friend 390 px across and 150 px up is alerted, one 390 px across
        // and 210 px up is not.
        if (std::fabs(o.loc.X - loc.X) >= 400 || std::fabs(o.loc.Y - loc.Y) >= 200) continue;
        if (CharCols::GetLayer(o.loc) != CharCols::GetLayer(loc)) continue;
        // Sight runs 60 px above both positions, clear of the floor they stand on.
        if (!CharAI::CheckLineOfSight(o.loc - Vector2(0, 60), loc - Vector2(0, 60))) continue;
        o.Aggro(true);
    }
}

// Changes the kind in place: unlike Init it keeps health, team, gear and position. On false
// nothing has changed.
bool Character::ChangeKind(const std::string& monster) {
    int idx = Catalogs::monsterCatalog ? Catalogs::monsterCatalog->GetIdxFromString(monster) : -1;
    if (idx < 0) return false;
    monsterIdx = idx;
    anim.Reset();
    return true;
}

void Character::UseItem() {
    if (Player* p = GetPlayer()) p->FireUseItem(this);
}

// Capped at the top only; a negative v lowers hp with no floor.
void Character::AddHP(float v) { hp = std::min(hp + v, stats.GetMaxHealth()); }

// Lowers spCapDmg and leaves mp alone: from 30, a v of 50 gives 0 and the other 20 are lost.
void Character::AddMP(float v) { spCapDmg = std::max(0.0f, spCapDmg - v); }

void Character::AddOrul(int n) {
    if (Player* p = GetPlayer()) p->AddOrul(n, 1);
}

// The parry time is 0.2 with no shield or an ordinary one and 0.3 with a buckler. A tower shield
// smashes instead and gets none.
void Character::Parry() {
    anim.SetAnimation("parry");
    parryFrame = 0.2f;
    const LootDef* item = equipment.GetOffhand();
    if (!item || item->category != LootCatalog::CATEGORY_SHIELD) return;
    if (item->type == LootDef::SHIELD_TYPE_BUCKLER) parryFrame = 0.3f;
    else if (item->type == LootDef::SHIELD_TYPE_TOWER) {
        anim.SetAnimation("shieldsmash");
        parryFrame = 0;
    }
}

// Both ends are written together, because GetHolder and GetHeld accept a link only when the two
// agree.
void Character::LinkGrab(Character& holder, Character& held) {
    holder.grabbing = held.ID;
    held.grabbedBy = holder.ID;
}

// A stale index gives null: once the holder's slot is reused, Init has set its grabbing to -1,
// which no longer matches this ID.
Character* Character::GetHolder() const {
    Character* h = CharMgr::Get(grabbedBy);
    return h && h->exists && h->grabbing == ID ? h : nullptr;
}

Character* Character::GetHeld() const {
    Character* v = CharMgr::Get(grabbing);
    return v && v->exists && v->grabbedBy == ID ? v : nullptr;
}

// Compares whole names, so a new attack animation counts only once it is in this list.
bool Character::IsAttacking() const {
    static const char* const NAMES[] = {
        "attack",  "dattack",  "strong",   "dstrong",  "mattack",  "dmattack", "mstrong",  "dmstrong",
        "eattack", "edattack", "estrong",  "destrong", "xattack",  "xdattack", "xstrong",  "dxstrong",
        "gattack", "gdattack", "gstrong",  "dgstrong", "battack",  "fbatk",    "sfatk",    "sattack",
        "pattack", "pdattack", "pstrong",  "dpstrong", "hattack",  "hdattack", "hstrong",  "dhstrong",
        "rattack", "drattack", "rstrong",  "drstrong", "aattack",  "daattack", "astrong",  "dastrong"};
    for (const char* n : NAMES)
        if (anim.animName == n) return true;
    return false;
}

// Positive means fallen: last ground at 1000 and now at 1300 gives 300, or -300 when upside down.
float Character::FallDistance() const {
    float d = loc.Y - update.lastGroundedLoc.Y;
    return UpsideDown() ? -d : d;
}

bool Character::FallingTooFar() const { return playerIdx >= 0 && state != STATE_GROUND && FallDistance() > FALL_TOO_FAR; }
bool Character::FallingPain() const { return playerIdx >= 0 && state != STATE_GROUND && FallDistance() > FALL_PAIN; }
bool Character::FallingMajorPain() const {
    return playerIdx >= 0 && state != STATE_GROUND && FallDistance() > FALL_MAJOR_PAIN;
}
bool Character::FallingDeath() const {
    // Standing on an active platform rules out a deadly fall; the milder tests above have no such
    // exception.
    if (const MapPlatform* pl = MapMgr::entityMgr.GetPlatform(platform); pl && pl->active)
        return false;
    return playerIdx >= 0 && state != STATE_GROUND && FallDistance() >= FALL_DEATH;
}
// A leap is exempt, so a monster may jump down to prey far below. Only STATE_AIR counts here,
// while the player tests take every state but the ground.
bool Character::FallingMonsterDeath() const {
    return state == STATE_AIR && loc.Y - update.lastGroundedLoc.Y > FALL_DEATH && anim.animName != "leap";
}
