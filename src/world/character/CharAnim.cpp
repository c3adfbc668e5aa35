/*
 * Plays keyframe animations for one character and turns their progress into scripts, trigger
 * points, cape and charm refreshes, and chained follow-up animations. SetAnimation picks a clip by
 * name and may run its first keyframe's script; Update then advances the clip each tick at a rate
 * built from weight, stamina, weapon and charge. The clip data sits in the shared CharDefMgr list,
 * while the playing position (anim, animName, key and frame) is kept per character. Scripts run
 * from here can change that position or even the character's kind, so Update saves what it needs
 * beforehand and looks the animation up again afterwards.
 */
#include "world/character/CharAnim.h"

#include "world/player/PlayerMgr.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <unordered_set>

#include "world/character/AnimNameMap.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "world/character/RopeBunch.h"
#include "world/game/GameStateManager.h"
#include "content/CharDefMgr.h"
#include "content/LootCatalog.h"
#include "content/LootDef.h"
#include "content/Magic.h"
#include "content/MonsterDef.h"
#include "content/ScriptCommandParser.h"
#include "core/GameConsole.h"
#include "core/Rand.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"

namespace {

using NameSet = std::unordered_set<std::string_view>;

bool In(const NameSet& set, std::string_view name) { return set.contains(name); }

const NameSet& AttackNames() {
    static const NameSet names = {
        "dattack",  "dstrong",  "dfstrong",  "dfatk",    "attack",   "strong",   "fatk",      "fstrong",
        "rdattack", "drstrong", "drfstrong", "rstrong",  "rattack",  "rfatk",    "frstrong",  "gdattack",
        "gattack",  "gstrong",  "gfatk",     "dwhip",    "dwstrong", "dfwhip",   "dfwstrong", "whip",
        "fwhip",    "wstrong",  "fwstrong",  "dmattack", "dfmatk",   "dmstrong", "dfmstrong", "mstrong",
        "mattack",  "mfatk",    "fmstrong",  "daattack", "dfaatk",   "dastrong", "dfastrong", "astrong",
        "aattack",  "afatk",    "fastrong",  "hdattack", "dhstrong", "dhfstrong", "fhdatk",   "hattack",
        "hstrong",  "hfatk",    "fhstrong",  "edattack", "destrong", "defstrong", "fedatk",   "eattack",
        "estrong",  "festrong", "efatk",     "xdattack", "dxstrong", "dxfstrong", "fxdatk",   "xattack",
        "xstrong",  "fxstrong", "xfatk",     "pdattack", "fdpatk",   "fdpstrong", "dpstrong", "pattack",
        "fpatk",    "fpstrong", "pstrong",   "hpdstrong"};
    return names;
}

const NameSet CLIMBS = {"ladderup", "ladderdown", "slided"};
const NameSet BLOCK_STEPS = {"blockadv", "blockret", "dblockadv", "dblockret", "nblockadv", "nblockret",
                             "hblockadv", "hblockret", "rblockadv", "rblockret", "ledge", "ledgeup",
                             "mledge", "lledge", "mledgeup"};
const NameSet ROLLS = {"roll", "froll", "mroll", "lroll"};
const NameSet SPELL_CASTS = {"wand", "fwand", "sattack", "sfatk"};
const NameSet DEATHS = {"gibbed", "die", "stomped", "hitlanddie", "die2", "gibcap"};
const NameSet EATEN = {"devouredend", "eatenend", "slimed"};

// Ten full turns, so a sine of the trigger clock runs on without a jump when the clock wraps.
constexpr float TRIG_WRAP = 62.831856f;   // 20 pi
constexpr int MAX_AUTO_REPEATS = 11;

// The keyframe's stepped progress, by which the cape and charm follow poses.
float Stepped(float f, int d) {
    if (d <= 0) return 0;
    // Whole ticks only: at d = 4, f = 3.7 gives 3 / 4 = 0.75.
    float s = std::floor(f) / float(d);
    // Long keyframes step every second tick, which halves the pose refreshes. At d = 10, f = 3.7:
    // 0.3 * 5 = 1.5, floored to 1, gives 0.2.
    if (d > 8) s = std::floor(s * (d / 2.0f)) / (d / 2.0f);
    return s;
}

bool InPoison(Vector2 p) {
    const Map* map = MapMgr::map;
    // The finite test comes before the cell lookup because a NaN or infinite position has no
    // meaningful cell index.
    if (!map || !std::isfinite(p.X) || !std::isfinite(p.Y)) return false;
    return map->GetCol(Map::CellX(p.X), Map::CellY(p.Y)) == Map::COL_POISON;
}

int MapLayerAt(Vector2 p) {
    const Map* map = MapMgr::map;
    if (!map || !std::isfinite(p.X) || !std::isfinite(p.Y)) return 0;
    return map->GetLayer(Map::CellX(p.X), Map::CellY(p.Y));
}

// Attack families of trigger points, for the time until a blow lands.
bool IsAttackTrigger(int id) {
    // Ids count from CharDef::TRIGGER_IDX, so callers subtract that base first. Both ends of each
    // range are included.
    return (id >= 0 && id <= 5) || (id >= 19 && id <= 34) || (id >= 40 && id <= 55) || (id >= 67 && id <= 76) ||
           id == 90 || id == 91 || (id >= 123 && id <= 142) || id == 146 || id == 147 || id == 153 || id == 155 ||
           id == 180 || id == 184;
}

bool HasRapidSpell(Character& c) {
    const LootDef* spell = c.equipment.GetSlotItem(c.update.lastAttackIdx + 1);
    return spell && spell->category == LootCatalog::CATEGORY_MAGIC &&
           (spell->flags == Magic::FLAGS_RAPID || spell->flags == Magic::FLAGS_GREAT_RAPID ||
            spell->flags == Magic::FLAGS_DRAGONFIRE);
}

}  // namespace

// Clearing animName matters as much as clearing the position: with an old name left in place,
// SetAnimation would take a request for the same clip as already playing and return early.
void CharAnim::Reset() {
    anim = 0;
    animName.clear();
    key = 0;
    frame = 0;
    nextKey = -1;
    slowAttack = fastAttack = fastDrawAttack = false;
    airCombo = false;
    startDepth = 0;
    // The face's timers too: a slot's last occupant must not decide when
    // the new one first looks about or blinks.
    eyePos = 0;
    eyeFrame = blinkFrame = 0;
    mouth = MOUTH_FLAT;
    mouthMode = MOUTHMODE_FLAT;
    mouthFrame = 0;
    mouthShape = MOUTHSHAPE_NORMAL;
    mouthAngle = 0;
}

// Returns a pointer into the shared definition list, or null when there is no character, no
// monster definition or an index outside the list. The other lookups here build on it, so null or
// -1 from them can mean a missing definition.
CharDef* CharAnim::GetDef() const {
    const MonsterDef* def = c ? c->GetDef() : nullptr;
    if (!def || def->defIdx < 0 || def->defIdx >= CharDefMgr::TOTAL_DEFS) return nullptr;
    return &CharDefMgr::charDefList[def->defIdx];
}

Animation* CharAnim::GetAnimation() const {
    CharDef* def = GetDef();
    return def ? def->GetAnimation(anim) : nullptr;
}

const KeyFrame* CharAnim::GetKeyFrame(int k) const {
    Animation* a = GetAnimation();
    return a ? &a->GetKeyFrame(k) : nullptr;
}

bool CharAnim::GetAttackingAnim() const { return In(AttackNames(), animName); }

int CharAnim::CheckAnim(std::string_view name) const {
    CharDef* def = GetDef();
    return def ? def->FindAnimation(std::string(name)) : -1;
}

// An index outside the keyframe array is clamped rather than refused. Pending gotos are dropped
// with the jump, so none set on the old keyframe can fire on the new one.
void CharAnim::Gotoframe(int i) {
    key = std::clamp(i, 0, Animation::MAX_KEYFRAMES - 1);
    frame = 0;
    c->ethereal = false;
    c->script.ClearGotos();
}

// Switches clips by name. Without overRide, a request for the clip already playing leaves its
// position alone but still performs the resets at the top. An unknown name does the same, and the
// old clip plays on.
void CharAnim::SetAnimation(std::string_view newAnim, bool overRide, bool doStartingScript, bool autoTurn) {
    std::string name(newAnim);
    // A roll that ends in mid-air asks for "idle"; the standing pose is swapped for "fly" while
    // the character is airborne.
    if (c->state == Character::STATE_AIR && In(ROLLS, animName) && name == "idle") name = "fly";

    // The per-animation state resets whatever happens next.
    c->trigs.torsoAngle = c->trigs.torsoGoalAngle = 0;
    c->script.magicAutoCount = 0;
    c->script.chargeMode = CharScript::CHARGE_NONE;
    c->script.chargeVal = 0;
    const MonsterDef* def = c->GetDef();
    // Traps keep their flames across a change of clip; any other kind, or a character without a
    // definition, forgets them.
    if (!def || (def->type != MonsterDef::TYPE_TRAP && def->type != MonsterDef::TYPE_DESTRUCTIBLE_TRAP))
        c->trigs.ForgetFlames();
    friction = true;
    airCombo = false;
    canComboTurn = true;
    canRoll = false;
    c->keys.pendingKey = CharKeys::PENDING_KEY_NONE;
    c->script.rollGotoFrame = false;
    c->update.canStomp = false;
    c->script.ClearGotos();
    c->draw.specialCosmeticMode = 0;
    c->draw.heldConsumableImage = -1;
    c->update.canKeyItem = true;
    c->draw.updateCape = c->draw.updateCharm = true;

    // Mapping comes before the comparison because animName holds the mapped name, not the
    // requested one.
    name = AnimNameMap::Map(*c, name);
    if (name == animName && !overRide) return;

    CharDef* charDef = GetDef();
    if (!charDef || name.empty()) return;
    int found = -1;
    // The loop runs to the end without a break, so with duplicate names the last one wins.
    for (int i = 0; i < CharDef::ANIM_MAX; i++) {
        Animation* a = charDef->GetAnimation(i);
        if (a && a->name == name) found = i;
    }
    if (found < 0) return;

    c->update.hitSwipeCount = 0;
    c->update.hitSwipeFrame = 0;
    fastAttack = fastDrawAttack = slowAttack = false;
    c->floating = false;
    c->aiming = false;
    c->ethereal = false;
    // The new position must be complete before the start script runs, since that script may call
    // SetAnimation again and its result has to stand.
    anim = found;
    animName = name;
    key = 0;
    frame = 0;
    if (doStartingScript) {
        // Start scripts may start animations whose start scripts start more;
        // data that loops this way stops at a fixed depth.
        if (startDepth >= MAX_START_DEPTH) {
            GameConsole::WriteLine("Character " + std::to_string(c->ID) + ": start scripts nest too deep at \"" +
                                   name + "\"");
        } else {
            startDepth++;
            c->script.DoScript(*GetKeyFrame(0), *c);
            startDepth--;
        }
    }
    // Turning comes after the start script. With both directions held, left wins because it is
    // tested last.
    if (autoTurn) {
        if (c->keys.HeldRight()) c->face = Character::FACE_RIGHT;
        if (c->keys.HeldLeft()) c->face = Character::FACE_LEFT;
    }
}

// npcStyle indexes the table: 0 gives "sit" and 10 gives "hidle". A value outside it leaves the
// current animation untouched.
void CharAnim::SetNPCIdle() {
    static const char* const IDLES[] = {"sit",     "nobles",   "jest",     "sadledge",     "oldman", "hunchledge",
                                        "captain", "boatman",  "princess", "princessmaid", "hidle"};
    if (c->npcStyle >= 0 && c->npcStyle < int(std::size(IDLES))) SetAnimation(IDLES[c->npcStyle]);
}

// Advances the clip by frameTime seconds. The order is: work out the rate, move frame, finish the
// keyframe or fire mid-key triggers, loop or chain at the end of the clip, then try the air combo.
void CharAnim::Update(float frameTime, bool sequenceChar) {
    // A character that is grabbing has its whole update skipped, including face, rope and trigger
    // clock.
    if (c->grabbing > -1) return;
    Animation* a = GetAnimation();
    if (!a) {
        anim = 0;
        return;
    }
    // A "setanim" from a start script leaves the key at -1: keyframe 0's data
    // plays once as that key (its script running as it ends), then again as 0.
    if (key < -1 || key >= Animation::MAX_KEYFRAMES) key = 0;
    const MonsterDef* def = c->GetDef();
    // K, F0 and S0 hold the state before this tick. Later steps compare against them, and scripts
    // may move key and frame in the meantime.
    const int K = key;
    const KeyFrame& kf = a->GetKeyFrame(K);
    const int d = kf.duration;
    const float F0 = frame;
    const float S0 = Stepped(F0, d);
    const bool player = c->playerIdx >= 0;

    // R is in keyframe ticks per second. Some rules below assign it and others scale or add to it,
    // so their order decides the result.
    float R = TICKS_PER_SECOND;
    if (def && def->type == MonsterDef::TYPE_NPC) UpdateEyesAndMouth(frameTime);
    if (rope) rope->Update(c->loc, frameTime);
    c->draw.charDrawCosmetics.UpdateRope(frameTime);

    bool isRun = false;
    const LootDef* weapon = c->equipment.GetMainWeapon();
    int special = weapon ? weapon->special : -1;
    if (player) {
        if (c->aiming) {
            c->trigs.GetSteeredSTraj();
            if (animName == "throw" || animName == "dthrow") {
                // The angle is folded into -pi to pi before halving, so the throw leans the short
                // way: 270 degrees becomes -90 and then -45, where plain halving would give 135.
                float g = std::remainder(c->trigs.torsoGoalAngle, 2 * std::numbers::pi_v<float>);
                c->trigs.torsoGoalAngle = g / 2;
            }
        } else {
            c->trigs.torsoGoalAngle = 0;
        }
        bool attacking = GetAttackingAnim();
        if (attacking && c->stats.HasCharmFlag(2)) R += 3;
        if (attacking && special == LootDef::WEAP_SPECIAL_SLOW_HITTER) R -= 3;
        if (attacking && special == LootDef::WEAP_SPECIAL_FAST_HITTER) R += 3;
        bool wading = InPoison(c->loc - Vector2(0, 10));
        if (wading && animName == "land") R = 10;
        float wRaw = c->stats.GetEquippedWeightFraction();
        float w = std::min(wRaw, 1.0f);
        if (def && def->GetRun(animName)) {
            // Runs slow from 40 with no load to 20 at full load. At half load R is 30, exhaustion
            // makes it 18, and wading then caps it at 10.
            R = 40 - 20 * w;
            if (c->stamina < 0) R *= 0.6f;
            if (wading) R = std::min(R, 10.0f);
            isRun = true;
        } else if (In(CLIMBS, animName)) {
            // The unclamped fraction decides here: climbing falls from 50 to 30 as the load
            // reaches 1, then drops straight to 15 beyond it. Block steps follow the same pattern,
            // with 40 to 30 and then 10.
            R = wRaw <= 1 ? 50 - 20 * w : 15;
        } else if (In(BLOCK_STEPS, animName)) {
            R = wRaw <= 1 ? 40 - 10 * w : 10;
        }
        if (c->stats.HasRingFlag(18) && c->equipment.active && In(ROLLS, animName) && !c->ethereal) R = 40;
        if (c->script.chargeMode != CharScript::CHARGE_NONE) {
            bool held = (c->script.chargeMode == CharScript::CHARGE_ATK && c->keys.keyHoldX) ||
                        (c->script.chargeMode == CharScript::CHARGE_STRONG && c->keys.keyHoldY);
            if (held && d > 0) {
                // Makes a held charge last half a second whatever the keyframe's duration: d = 30
                // gives R = 60. The weapon factors below then stretch or shorten that time.
                // chargeVal is the progress before this tick's advance.
                R = 2.0f * float(d);
                c->script.chargeVal = F0 / float(d);
            }
            if (special == LootDef::WEAP_SPECIAL_SLOW_HITTER) R *= 0.6f;
            if (special == LootDef::WEAP_SPECIAL_FAST_HITTER) R *= 1.5f;
            if (special == LootDef::WEAP_SPECIAL_SLIDE) R *= 1.1f;
        }
    }
    if (sequenceChar && def && def->GetIdleOrRunning(animName)) R = 20;
    if (player) {
        if (In(ROLLS, animName) && c->stamina < 0 && !c->ethereal && kf.lerp) R *= 0.75f;
        if (animName == "land" && c->stamina < 0) R /= 4;
    }
    // Fast and slow attacks change only the blended keyframes; keyframes without lerp keep their
    // timing.
    if (kf.lerp) {
        if (fastAttack) R *= 2;
        if (slowAttack) R *= 0.5f;
    }
    if (def && def->ai == MonsterDef::AI_CROW && c->charAI.attackType == 40) {
        // The crow speeds up over the last 3 units before attackFrame reaches 30: at 29, e is 1
        // and R gains 40.
        float e = 30 - c->charAI.attackFrame;
        if (e < 3) R += (3 - e) * 20;
    }

    frame += frameTime * R;
    const float T0 = c->trigs.trigDelta;
    c->trigs.trigDelta += frameTime;
    if (c->trigs.trigDelta > TRIG_WRAP) c->trigs.trigDelta -= TRIG_WRAP;

    bool chargeHeld = c->script.chargeMode != CharScript::CHARGE_NONE &&
                      ((c->script.chargeMode == CharScript::CHARGE_ATK && c->keys.keyHoldX) ||
                       (c->script.chargeMode == CharScript::CHARGE_STRONG && c->keys.keyHoldY));
    if (chargeHeld) c->draw.updateCape = c->draw.updateCharm = true;
    if (c->grabbedByExe > -1 && animName == "downed") frame = 0;
    // Pushing frame just past the duration makes the keyframe finish in this same tick. The flag
    // stays set after that, so later keyframes are skipped too until a successful SetAnimation
    // clears it.
    if (fastDrawAttack) frame = float(d) + 0.1f;
    // Rapid spells skip the wait while a release goto is pending and the character is aiming. The
    // counter limits this to 11 skips, and any SetAnimation call starts it again from 0.
    if (c->aiming && c->script.gotos[CharScript::GOTOKEY_RELEASE] > -1 && In(SPELL_CASTS, animName) &&
        c->script.magicAutoCount < MAX_AUTO_REPEATS && HasRapidSpell(*c)) {
        frame = float(d) + 0.1f;
        c->script.magicAutoCount++;
    }

    // At most one keyframe ends per call, and the excess carries over: frame 4.5 on a duration of
    // 4 starts the next keyframe at 0.5.
    if (frame > float(d)) {
        c->draw.updateCape = c->draw.updateCharm = true;
        if (Character* holder = CharMgr::Get(c->grabbedBy)) holder->draw.updateCape = holder->draw.updateCharm = true;
        if (def && def->ai == MonsterDef::AI_TORTURE_TREE && GameStateManager::globalRopeBunch)
            GameStateManager::globalRopeBunch->canTrig = true;
        // Must come before the script, because a script that jumps sets its own frame and the
        // duration must not be taken off that.
        frame -= float(d);
        c->hoverSlide = false;
        c->script.chargeMode = CharScript::CHARGE_NONE;
        const int frameRef = kf.frameRef;
        const int kind = c->monsterIdx;
        // Keyframe 0 is skipped because its script already ran as the start script. Player runs
        // are the exception: they are chained below without a start script, so theirs runs here.
        if (!sequenceChar && (K != 0 || (player && isRun))) c->script.DoScript(kf, *c);
        // If the script changed the character's kind, def, a and kf still belong to the old one,
        // so nothing further may use them.
        if (c->monsterIdx != kind) return;
        // Uses the pose of the keyframe just finished and the clock from before the advance, not
        // the keyframe the script may have jumped to.
        if (!sequenceChar) c->trigs.UpdateTrigs(frameRef, T0);
        if (PlayerMgr::IsOrulCharacter(c)) c->rects.MakeElemental(9);
        // The step also applies after a script has moved the key, which is how a key of -1 arrives
        // at 0.
        key++;
        if (key >= Animation::MAX_KEYFRAMES) key = 0;
        Animation* now = GetAnimation();
        // A dying character stays on its last keyframe instead of looping. Frame is set to the
        // full duration, so the final pose is held and the keyframe finishes again on the next
        // advance.
        if (now && key > 0 && now->GetKeyFrame(key).duration == 0 && c->dyingFrame > 0) {
            key--;
            frame = float(now->GetKeyFrame(key).duration);
        }
    } else {
        if (Stepped(frame, d) != S0) c->draw.updateCape = c->draw.updateCharm = true;
        // Mid-key triggers fire only when frame crosses a whole tick: going from 2.9 to 3.2 fires
        // them, going from 2.3 to 2.9 does not.
        if (std::floor(F0) != std::floor(frame) && !sequenceChar) {
            int next = -1;
            if (kf.lerp) {
                const KeyFrame& kn = a->GetKeyFrame(K + 1);
                // A following keyframe with no duration marks the end of the clip, so the blend
                // aims at the first pose. Without lerp, next stays -1.
                next = kn.duration <= 0 ? a->GetKeyFrame(0).frameRef : kn.frameRef;
            }
            c->trigs.UpdateTrigs(kf.frameRef, next, d > 0 ? F0 / float(d) : 0, T0);
            if (GetGore() > 0 && (!c->boss || c->dyingFrame >= 1.6f)) {
                c->rects.MakeAshes();
            }
        }
    }

    // End of the animation: chain or loop.
    Animation* cur = GetAnimation();
    if (!cur) return;
    if (cur->GetKeyFrame(key).frameRef < 0) {
        key = 0;
        // A copy is needed, since SetAnimation overwrites animName. Clips with no successor below
        // simply loop from key 0, while transition clips such as "walkstart" lead into their
        // steady one.
        const std::string finished = animName;
        if (def && def->GetRunStart(finished)) SetAnimation("run", true, false);
        else if (finished == "walkstart") SetAnimation("walk", true, false);
        else if (finished == "walkend") SetAnimation("idle");
        else if (finished == "walkrun") SetAnimation("run", true, false);
        else if (finished == "runwalk") SetAnimation("walk", true, false);
        else if (def && def->GetRunEnd(finished)) SetAnimation("idle");
        else if (finished == "backupstart") SetAnimation("backup");
        else if (finished == "backupend") SetAnimation("idle");
        else if (finished == "jmid") SetAnimation("jfall");
        else if (finished == "slidedstart") SetAnimation("slided");
        else if (finished == "wake") SetAnimation("idle");
        cur = GetAnimation();
        if (!cur) return;
    }
    const KeyFrame& at = cur->GetKeyFrame(key);
    nextKey = -1;
    if (at.lerp) nextKey = cur->GetKeyFrame(key + 1).duration <= 0 ? 0 : key + 1;

    // Air combo from the buffered input class.
    if (airCombo && c->traj.Y > -100 && c->stamina > 0) {
        bool started = false;
        switch (c->script.lastKey) {
        case CharScript::GOTOKEY_ATTACK:
        case CharScript::GOTOKEY_UPPER:
        case CharScript::GOTOKEY_LOWER:
            SetAnimation("fatk");
            started = true;
            break;
        case CharScript::GOTOKEY_STRONG:
        case CharScript::GOTOKEY_STRONGUPPER:
        case CharScript::GOTOKEY_STRONGLOWER:
        case CharScript::GOTOKEY_STRONGLIGHT:
            SetAnimation("fstrong");
            started = true;
            break;
        case CharScript::GOTOKEY_OFF:
            if (c->update.CanOffhandShoot() && c->update.StartOffhandShot("f", false)) {
                // Set after the shot has started, because a successful SetAnimation clears this
                // flag.
                fastDrawAttack = true;
                started = true;
            }
            break;
        default: break;
        }
        if (started) {
            airCombo = false;
            // Looks for lifted characters around a point 100 units ahead, which covers distances
            // between 40 and 160 in the facing direction and less than 40 up or down.
            Vector2 front = c->loc + Vector2(100 * c->FaceSign(), 0);
            for (int i = 0; i < CharMgr::maxChars; i++) {
                Character& o = CharMgr::character[i];
                if (&o == c || !o.exists || o.anim.animName != "jlift") continue;
                if (std::fabs(o.loc.X - front.X) >= 60 || std::fabs(o.loc.Y - front.Y) >= 40) continue;
                // Both are given spots 40 units either side of their midpoint. With the attacker
                // at 0 and the target at 100, facing right, mid is 50, so the target gets 90 and
                // the attacker 10. If several targets match, the last one decides the attacker's
                // spot.
                Vector2 mid = (o.loc + c->loc) * 0.5f;
                Vector2 along(40 * c->FaceSign(), 0);
                o.update.airJuggleVec = mid + along;
                o.update.airJuggleFrame = 0.5f;
                c->update.airJuggleVec = mid - along;
                c->update.airJuggleFrame = 0.5f;
            }
        }
    }
}

// Returns ticks, not seconds, until the end of the first keyframe from here on that holds an
// attack trigger, or -1 if none can be foreseen. With 3 ticks left on this keyframe and the
// trigger on the next one of 5, the result is 8.
float CharAnim::GetTimeTilAttack() const {
    Animation* a = GetAnimation();
    CharDef* def = GetDef();
    if (!a || !def) return -1;
    float t = 0;
    for (int k = std::max(key, 0); k < Animation::MAX_KEYFRAMES; k++) {
        const KeyFrame& kf = a->GetKeyFrame(k);
        if (kf.duration == 0) return -1;
        // A script that changes clip or jumps makes the later keyframes unreliable as a forecast,
        // so the search gives up, even if this keyframe holds a trigger itself.
        for (const ScriptCommand& cmd : kf.GetScriptCommandArray())
            if (cmd.command == ScriptCommandParser::COMMAND_SETANIM ||
                cmd.command == ScriptCommandParser::COMMAND_GOTOFRAME)
                return -1;
        t += k == key ? float(kf.duration) - frame : float(kf.duration);
        const Frame& pose = def->GetFrame(kf.frameRef);
        for (const Part& p : pose.part)
            if (p.idx >= CharDef::TRIGGER_IDX && p.idx < CharDef::ACTOR_IDX && IsAttackTrigger(p.idx - CharDef::TRIGGER_IDX))
                return t;
    }
    return -1;
}

// Returns how far a death clip has progressed on a scale up to 9.5, or -1 when no gore applies.
// With keyframes of 4 and 6 ticks, being 3 ticks into the second gives 10 * 7 / 10 = 7, less 0.5,
// so 6.5.
float CharAnim::GetGore() const {
    // The swallowing clips count only once health is gone; the death clips count regardless of it.
    bool death = In(DEATHS, animName) || (In(EATEN, animName) && c->hp <= 0);
    if (!death) return -1;
    int layer = MapLayerAt(c->loc);
    if (layer == 6 || layer == 7) return -1;
    Animation* a = GetAnimation();
    if (!a) return -1;
    float played = 0, total = 0;
    for (int k = 0; k < Animation::MAX_KEYFRAMES; k++) {
        const KeyFrame& kf = a->GetKeyFrame(k);
        if (kf.frameRef < 0) break;
        total += float(kf.duration);
        if (k < key) played += float(kf.duration);
    }
    played += frame;
    if (total <= 0) return -1;
    float g = 10 * played / total;
    const MonsterDef* def = c->GetDef();
    // Delays the start to 60 percent of the clip and doubles the pace from there: 7 becomes 2. The
    // "gibcap" rule does the same from 20 percent.
    if (def && def->flags == MonsterDef::FLAGS_HORSEHEAD) g = (g - 6) * 2;
    if (animName == "gibcap") g = (g - 2) * 2;
    if (!std::isfinite(g)) return -1;
    return g > 0.5f ? g - 0.5f : -1;
}

// Runs the face timers in seconds. The eyes alternate between a short glance of 0.5 to 1 second
// and a rest at 0 of 1 to 5 seconds; the mouth follows mouthFrame as it counts down to 0.
void CharAnim::UpdateEyesAndMouth(float frameTime) {
    eyeFrame -= frameTime;
    if (eyeFrame <= 0) {
        if (eyePos == 0) {
            eyePos = Rand::GetRandomInt(1, 3);
            eyeFrame = Rand::GetRandomFloat(0.5f, 1);
        } else {
            eyePos = 0;
            eyeFrame = Rand::GetRandomFloat(1, 5);
        }
    }
    blinkFrame -= frameTime;
    if (blinkFrame <= 0) blinkFrame = Rand::GetRandomFloat(1, 5);

    if (mouthFrame <= 0) {
        mouth = MOUTH_FLAT;
        mouthShape = MOUTHSHAPE_NORMAL;
        return;
    }
    mouthFrame -= frameTime;
    float t = mouthFrame;
    if (t < 0) {
        mouth = MOUTH_FLAT;
        mouthShape = MOUTHSHAPE_NORMAL;
        return;
    }
    // Picks a shape by remaining time in steps of 0.1 second, so a, b, c2 and d2 play in that
    // order: t = 0.25 gives b.
    auto talkShape = [&](int a, int b, int c2, int d2) {
        mouthShape = t > 0.3f ? a : t > 0.2f ? b : t > 0.1f ? c2 : d2;
    };
    switch (mouthMode) {
    case MOUTHMODE_FLAT:
    case MOUTHMODE_SAY:
    case MOUTHMODE_SMILE:
    // The mode is stored directly as the mouth, so these four modes must keep the same values as
    // their mouth constants. The last 0.1 second closes the mouth.
    case MOUTHMODE_OVAL: mouth = t > 0.1f ? mouthMode : MOUTH_FLAT; break;
    // Opens and closes through the oval: the yell itself shows only between 0.4 and 0.1 seconds
    // remaining.
    case MOUTHMODE_YELL: mouth = t > 0.1f && t < 0.4f ? MOUTH_YELL : MOUTH_OVAL; break;
    case MOUTHMODE_TALK1:
    case MOUTHMODE_TALK2:
        mouth = t > 0.2f ? MOUTH_SAY : MOUTH_OVAL;
        talkShape(MOUTHSHAPE_NORMAL, MOUTHSHAPE_SMALL, MOUTHSHAPE_NORMAL, MOUTHSHAPE_WIDE);
        break;
    case MOUTHMODE_TALK3:
        mouth = MOUTH_YELL;
        talkShape(MOUTHSHAPE_MEDIUM, MOUTHSHAPE_SMALL, MOUTHSHAPE_MEDIUM, MOUTHSHAPE_WIDE);
        break;
    case MOUTHMODE_TALK4:
        mouth = t > 0.2f ? MOUTH_OVAL : MOUTH_SAY;
        talkShape(MOUTHSHAPE_NORMAL, MOUTHSHAPE_SMALL, MOUTHSHAPE_NORMAL, MOUTHSHAPE_WIDE);
        break;
    case MOUTHMODE_TALK5:
        mouth = MOUTH_SAY;
        talkShape(MOUTHSHAPE_NORMAL, MOUTHSHAPE_SMALL, MOUTHSHAPE_NORMAL, MOUTHSHAPE_WIDE);
        break;
    case MOUTHMODE_ATTACK:
        mouth = MOUTH_YELL;
        mouthShape = t > 0.3f ? MOUTHSHAPE_SMALL : t > 0.06f ? MOUTHSHAPE_NORMAL : MOUTHSHAPE_SMALL;
        break;
    default: break;
    }
}
