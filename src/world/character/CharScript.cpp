/*
 * Applies the script commands of an animation keyframe to the character playing it, and decides
 * when player or AI input may break into that animation. DoScript runs a keyframe's commands in
 * order: some act at once on motion, state, sound or particles, others open a window by storing a
 * keyframe index in gotos. UpdateGotos turns the frame's keys into one buffered class in lastKey
 * and jumps to the stored keyframe once that class has an open window. A press made early
 * therefore waits in lastKey until a later keyframe opens its window, or until ClearGotos drops
 * both together.
 */
#include "world/character/CharScript.h"
#include "menu/NPCDialogCatalog.h"
#include "world/player/PlayerMgr.h"

#include "world/combat/HitManager.h"

#include <algorithm>
#include <cmath>

#include "world/game/WorldSound.h"
#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "world/combat/PlayerLink.h"
#include "content/CharDef.h"
#include "content/KeyFrame.h"
#include "content/LootCatalog.h"
#include "content/LootDef.h"
#include "content/Magic.h"
#include "content/MonsterCatalog.h"
#include "content/ScriptCommandParser.h"
#include "content/Triggers.h"
#include "core/Rand.h"
#include "world/game/QuakeManager.h"
#include "input/MouseMgr.h"
#include "world/map/AldreneMgr.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "world/online/BottleMessageMgr.h"
#include "content/Catalogs.h"
#include "core/Settings.h"

namespace {


int MapCol(Vector2 p) { return CharCols::GetCol(p); }

// The ladder cell next to a climber stands behind the edge it clings to.
bool LadderBeside(const Character& c, float dy) {
    // The probe lies 10 units against the facing. Y grows downwards, so a positive dy looks below
    // the feet.
    return CharCols::IsLadder(MapCol(c.loc + Vector2(-10 * c.FaceSign(), dy)));
}

bool Solid(Vector2 p) { return CharCols::TestCol(p, true, 0); }

// The top of the row of cells that holds y.
float RowTop(float y) { return 32.f * std::floor(y / 32.f); }

// A floor's step across the ladder's column, where a climber stops.
bool StepBeside(const Character& c, float dy) {
    return CharCols::IsLadderStep(c.loc + Vector2(-10 * c.FaceSign(), dy));
}

// Off a ladder's foot the feet rest on the floor under the ladder: rungs
// counted from a top that does not match the foot would leave them a row
// inside that floor, where the hero could neither walk nor climb.
void StandOnFoot(Character& c) {
    const float x = c.loc.X - 10 * c.FaceSign();   // in the ladder's column
    // The probe sits one unit above the feet, so feet exactly on a floor's top read the free cell
    // over it and stay put. Feet at 100 in solid ground probe 99 and rise to 96; if 95 is solid
    // too, the second pass lifts them to 64. Two passes bound the lift to two rows.
    for (int i = 0; i < 2 && Solid(Vector2(x, c.loc.Y - 1)); i++)
        c.loc.Y = 32.f * std::floor((c.loc.Y - 1) / 32.f);
}

// A key index from data: -1 lets the advance land on keyframe 0.
int DataKey(int i) { return std::clamp(i, -1, Animation::MAX_KEYFRAMES - 1); }

// The character that has c in its grip. The link is a stored index, so the slot is checked for
// still being in use; callers get null both for no holder and for one that is gone.
Character* Holder(Character& c) {
    Character* h = CharMgr::Get(c.grabbedBy);
    return h && h->exists ? h : nullptr;
}
// The other direction of a hold: the character c is executing, found through grabbingExe and
// subject to the same check.
Character* Victim(Character& c) {
    Character* v = CharMgr::Get(c.grabbingExe);
    return v && v->exists ? v : nullptr;
}
Character* Target(Character& c) {
    Character* t = CharMgr::Get(c.charAI.targetIdx);
    return t && t->exists ? t : nullptr;
}

// Without a definition the value is 0, so the damage and poison that scale from it come to 0 as
// well.
float AttackValue(const Character& c) {
    const MonsterDef* def = c.GetDef();
    return def ? def->attack : 0;
}

// Does nothing for a character without a player, so shared attack code can call it for monsters
// too.
void ZoomBump(Character& c, float p) {
    if (Player* pl = c.GetPlayer()) pl->camMgr.ZoomBump(p);
}
// Keeps the stronger of the old and new values, so a light knock cannot cut short a heavy one.
void Vibrate(Character& c, float v) {
    if (Player* pl = c.GetPlayer()) pl->hitVibration = std::max(pl->hitVibration, v);
}

// The name is taken by value because the weapon in hand may replace it. A character without a
// definition stays silent, since the height of the sound comes from the definition's box.
void PlaySound(Character& c, std::string name) {
    const MonsterDef* def = c.GetDef();
    if (!def) return;
    // In ship battles the main player's camera decides: a source more than 200 units above or
    // below its scroll position is not heard.
    if (def->flags == MonsterDef::FLAGS_SHIP_BATTLE) {
        Player* main = GameStateManager::GetMainPlayer();
        if (main && std::fabs(main->camMgr.scroll.Y - c.loc.Y) > 200) return;
    }
    const LootDef* weapon = c.equipment.GetMainWeapon();
    if (weapon) {
        // This swap runs before the whip test. Its result, "throw", matches neither whip name, so
        // one sound cannot be renamed twice.
        if ((name == "sword" || name == "dagger" || name == "gsword") && weapon->special == LootDef::WEAP_SPECIAL_WOOD_STAFF)
            name = "throw";
        if ((name == "whipswing" || name == "whipcrack") &&
            (weapon->special == LootDef::WEAP_SPECIAL_CHAIN_WHIP || weapon->type == LootDef::WEAP_TYPE_WHIPSWORD))
            name = name == "whipswing" ? "chainwhipswing" : "chainwhipcrack";
    }
    // loc is at the feet, so half the box height up puts the sound at the middle of the body.
    Vector2 at = c.loc - Vector2(0, def->boxHeight / 2);
    WorldSound::Play3DSound(name, at, WorldSound::RANGE_CLOSE);
    if (c.playerIdx >= 0) {
        c.update.lastSnd = at;
        c.update.lastSndFrame = 10;
    }
}

// Impale and crush: the victim takes the blow of a probe made on the spot.
void Execute(Character& c, const char* victimAnim, const char* sound, int probeFlags) {
    // Without a living link to a victim nothing happens at all, neither shake nor sound.
    Character* v = Victim(c);
    if (!v) return;
    ZoomBump(c, 0.5f);
    Vibrate(c, 1.0f);
    QuakeManager::SetQuake(0.5f, c.ID, v->ID, c.loc);
    v->anim.SetAnimation(victimAnim);
    WorldSound::Play3DSound(sound, v->loc, WorldSound::RANGE_CLOSE);
    // The damage goes through the ordinary hit test instead of being applied directly: a
    // short-lived HIT particle owned by c is placed 40 units above the victim's feet, and
    // probeFlags tells the hit code which kind of blow it is. If no particle slot is free the
    // index is -1 and the effects above play without a blow.
    int probe = ParticleManager::AddAdditiveParticle(ParticleCatalog::HIT, v->loc - Vector2(0, 40),
                                                     Vector2(100 * c.FaceSign(), 0), 1, 0, probeFlags, c.ID);
    if (probe > -1) {
        Particle& hit = ParticleManager::particleList[ParticleManager::FORE_ADD].particle[probe];
        // The probe is tested here and then removed at once, so it does not stay in the list to
        // strike again on a later update.
        HitManager::CheckHit(hit);
        hit.exists = false;
    }
    if (c.equipment.active) c.draw.weaponGore = 10;
}

// Ends an execution by knocking the victim away. The reaction animation found first decides how it
// flies, then the link is cut and a fixed 5 damage is dealt.
void ExeBarge(Character& c) {
    Character* v = Victim(c);
    if (!v) return;
    ZoomBump(c, 0.1f);
    Vibrate(c, 1.0f);
    QuakeManager::SetQuake(0.5f, c.ID, v->ID, c.loc);
    // In order of preference: the first animation the victim owns is used. If it owns none of them
    // it keeps its current one, and the tests below go by that name.
    const char* tries[] = {"bighit", "jspin", "jlift", "jmid", "hit"};
    for (const char* t : tries)
        if (v->anim.CheckAnim(t) >= 0) {
            v->anim.SetAnimation(t);
            break;
        }
    const std::string& a = v->anim.animName;
    float sign = c.FaceSign();
    // The j animations are airborne ones, so they need the air state and a small upward push to
    // match. "bighit" and "hit" get a faster push along the ground and leave the state alone.
    if (a == "jspin" || a == "jlift" || a == "jmid") {
        v->state = Character::STATE_AIR;
        v->traj = Vector2(1000 * sign, -100);
    } else if (a == "bighit" || a == "hit") {
        v->traj.X = 1200 * sign;
    }
    // Slower than the victim's 1000 or 1200, so the attacker follows through without overtaking
    // it.
    c.traj.X = 800 * sign;
    // The link is stored on both characters and has to be cleared on both, or one of them would
    // still count as part of the execution.
    c.grabbingExe = -1;
    v->grabbedByExe = -1;
    v->update.TakeDamage(5, v->loc - Vector2(0, 50));
}

// Turns a press buffered during a roll into an attack, a shot or a jump. It works on the ground
// only and reads lastKey directly, without needing an open window.
void RollAttack(Character& c) {
    if (c.state != Character::STATE_GROUND) return;
    // Set before the key is looked at, so that with nothing buffered yet UpdateGotos goes on
    // checking for an attack in the following frames.
    c.script.rollGotoFrame = true;
    int k = c.script.lastKey;
    if (k == CharScript::GOTOKEY_JUMP) {
        c.anim.SetAnimation("jump", true);
        return;
    }
    // The fast start applies only if the shot really began.
    if (k == CharScript::GOTOKEY_OFF) {
        if (c.update.StartOffhandShot("", false)) c.anim.fastAttack = true;
        return;
    }
    // Leans on the order of the key classes: light attacks run from GOTOKEY_ATTACK to
    // GOTOKEY_LOWER and the strong ones follow up to GOTOKEY_STRONGLOWER. Reordering them would
    // break this range and the light test below.
    if (k < CharScript::GOTOKEY_ATTACK || k > CharScript::GOTOKEY_STRONGLOWER) return;
    const LootDef* weapon = c.equipment.GetMainWeapon();
    bool light = k <= CharScript::GOTOKEY_LOWER;
    if (!weapon) {
        c.anim.SetAnimation("strongpunch", true);
    } else if (weapon->type == LootDef::WEAP_TYPE_BOW || weapon->type == LootDef::WEAP_TYPE_STAFF) {
        // Bows and staffs play the same animation for both strengths; lastAttackIdx is what tells
        // a light press (0) from a strong one (1).
        c.update.lastAttackIdx = light ? 0 : 1;
        c.anim.SetAnimation("attack", true);
    } else if (weapon->type == LootDef::WEAP_TYPE_GUNBLADE) {
        if (light) {
            c.anim.SetAnimation("attack", true);
        } else if (c.update.CanAttackWithHand(1)) {
            // The strong attack depends on hand 1 being able to attack. If it cannot, the press
            // still gives the plain attack below instead of being lost.
            c.update.lastAttackIdx = 0;
            c.anim.SetAnimation("strong", true);
        } else {
            c.anim.SetAnimation("attack", true);
        }
    } else {
        // For the remaining weapon types the strength of the press makes no difference out of a
        // roll.
        c.anim.SetAnimation("strong", true);
    }
    c.anim.fastAttack = true;
}

// The holder lets go of the character it holds and plays `anim`.
Character* Release(Character& c, const std::string& anim) {
    // Returns the former holder so the caller can give it motion and state, or null if nobody
    // holds c. The pointer must be fetched before grabbedBy is cleared, as Holder looks it up
    // through that index.
    Character* h = Holder(c);
    if (!h) return nullptr;
    h->grabbing = -1;
    h->anim.SetAnimation(anim);
    h->ethereal = true;
    c.grabbedBy = -1;
    return h;
}

// Moves a climber by whole rungs of 64 units, two rows of 32, and settles at the end of each rung
// whether he climbs on, hangs or steps off. Way keys are read here as they are at that moment, not
// as they were when the rung began.
void Ladder(Character& c, int cmd) {
    CharAnim& a = c.anim;
    CharKeys& k = c.keys;
    switch (cmd) {
    case ScriptCommandParser::COMMAND_LADDERUP:
        c.loc.Y -= 64;
        // A rung that reaches or passes a floor's step puts him on it.
        if (StepBeside(c, 4) || StepBeside(c, 36)) {
            // The nearer step wins. With the feet at 200 a step seen at +4 gives RowTop(204) =
            // 192, while one seen only at +36 gives RowTop(236) = 224, so he may be set a little
            // up or down to stand exactly on the floor.
            c.loc.Y = RowTop(c.loc.Y + (StepBeside(c, 4) ? 4.f : 36.f));
            a.SetAnimation("ladderoff");
            c.state = Character::STATE_GROUND;
            a.key = -1;
            // 1 marks up as held over from the climb; the ways off at the bottom store -1 for
            // down.
            c.update.stepHold = 1;
        } else if (!k.keyUp) {
            // Up was let go, so he hangs on this rung. With up still held and more ladder 100
            // units above, none of these branches is taken and the climb simply runs on.
            a.SetAnimation("ladder");
        } else if (!CharCols::IsClimbable(c.loc + Vector2(-10 * c.FaceSign(), -100))) {
            // The top: off it onto the floor beside it, or, where rock stands
            // over it, he holds on to its last rung.
            if (CharCols::RoomOffTop(c.loc, c.FaceSign())) {
                a.SetAnimation("ladderupoff");
                c.loc.Y = CharCols::FeetOffTop(c.loc);
            } else {
                a.SetAnimation("ladder");
            }
        }
        break;
    case ScriptCommandParser::COMMAND_LADDERDOWN:
        // Where the ladder's last rung is one row over its foot (a floor, or
        // a step it goes on under), a half rung brings him onto it, down held
        // or let go: the stop is where he comes to rest.
        if (LadderBeside(c, 4) && !LadderBeside(c, 36)) {
            // With the feet at 100, the cell at 104 is ladder and the one at 136 is not, so they
            // move to RowTop(136) = 128. The probe at +4 then reads 132, off the ladder, and the
            // code below takes the way off instead of another rung.
            c.loc.Y = RowTop(c.loc.Y + 36);
        }
        if (a.animName == "slidedstart" || a.animName == "slided") {
            if (LadderBeside(c, 4)) {
                // Up catches the ladder and ends the slide. The key reset and the 64 units below
                // apply in either case.
                if (k.keyUp) a.SetAnimation("ladder");
                else a.SetAnimation("slided", true, true);
                a.key = -1;
                c.loc.Y += 64;
            } else {
                c.update.stepHold = -1;
                a.SetAnimation("slidedoff");
                c.state = Character::STATE_GROUND;
                a.key = -1;
                StandOnFoot(c);
            }
        } else if (LadderBeside(c, 4)) {
            // Down held goes on by one rung; otherwise he comes to rest where he is.
            if (k.keyDown) c.loc.Y += 64;
            else a.SetAnimation("ladder");
        } else {
            // The rung brought him to a stop, a floor's step or the ladder's
            // foot: he stands on it, down held or let go, never hangs on the
            // rungs over it where the way keys cannot walk him off. He climbs
            // down again (from a step, or from another ladder's head he walks
            // over) only with a fresh press: down still held from the climb
            // walks him off along the floor.
            c.update.stepHold = -1;
            a.SetAnimation("ladderoff");
            c.state = Character::STATE_GROUND;
            a.key = -1;
            StandOnFoot(c);
        }
        break;
    case ScriptCommandParser::COMMAND_LADDER_UP_OFF:
        c.state = Character::STATE_GROUND;
        a.SetAnimation("land");
        // Along the facing, and so away from the ladder's column, which lies behind him.
        c.loc.X += 22 * c.FaceSign();
        c.traj.X = 0;
        // Up still held from the climb leaves him on the floor he came to:
        // the rungs of another ladder beside it take him only with a fresh press.
        c.update.stepHold = 1;
        break;
    case ScriptCommandParser::COMMAND_LADDER_DOWN_OFF:
        c.state = Character::STATE_GROUND;
        a.SetAnimation("rearm");
        // The opposite way to the exit at the top: against the facing, to the ladder's side.
        c.loc.X -= 50 * c.FaceSign();
        c.traj.X = 0;
        break;
    case ScriptCommandParser::COMMAND_ONLADDERDOWN:
        // Three rows bring him from the floor onto the rungs. With down held another 64 makes 160
        // in all and the climb carries on from there; without it he hangs on the ladder.
        c.loc.Y += 96;
        if (k.keyDown) {
            c.loc.Y += 64;
            a.SetAnimation("ladderdown");
            a.key = -1;
        } else {
            a.SetAnimation("ladder");
        }
        break;
    default: break;
    }
}

// Compares positions, so a caller that also moves the character must move it first. With equal X
// it faces left.
void FaceToward(Character& c, const Character& t) {
    c.face = t.loc.X > c.loc.X ? Character::FACE_RIGHT : Character::FACE_LEFT;
}

}  // namespace

// Any index above -1 is an open window, including 0, the first keyframe.
bool CharScript::AnyGotoOpen() const {
    for (int g : gotos)
        if (g > -1) return true;
    return false;
}

// Also forgets the buffered press and the mash count, so input gathered for the old windows cannot
// set off new ones. The charge mode and the roll flag are left as they are.
void CharScript::ClearGotos() {
    gotos.fill(-1);
    lastKey = GOTOKEY_NONE;
    mashThreshGoto = -1;
    mashCount = 0;
}

// Returns whether the keyframe held at least one command that was not empty. Commands that jump
// and return leave the rest of the keyframe's script unrun, while those that set only the key or
// the animation let the following commands run.
bool CharScript::DoScript(const KeyFrame& k, Character& c) {
    std::span<const ScriptCommand> cmds = k.GetScriptCommandArray();
    bool any = false;
    CharAnim& a = c.anim;
    // Read once, before the loop: if a command turns the character, slides later in the same
    // keyframe still go by the facing it started with.
    const float sign = c.FaceSign();
    const MonsterDef* def = c.GetDef();
    auto windows = [&](std::initializer_list<int> ids, int i) {
        for (int id : ids) gotos[id] = i;
    };
    // A jump that ends the keyframe's script.
    auto jump = [&](int i) { a.Gotoframe(i); };
    for (const ScriptCommand& cmd : cmds) {
        if (cmd.IsEmpty()) continue;
        any = true;
        const int i = cmd.iParam;
        switch (cmd.command) {
        case ScriptCommandParser::COMMAND_JOYJUMP: break;
        case ScriptCommandParser::COMMAND_SETANIM:
            a.SetAnimation(cmd.sParam);
            // The advance that follows the script adds one, so -1 makes the new animation start at
            // keyframe 0 rather than 1.
            a.key = -1;
            break;
        case ScriptCommandParser::COMMAND_GOTOFRAME: jump(i); return true;
        case ScriptCommandParser::COMMAND_SETJUMP:
            // A fall already counted as too far cannot be broken by a scripted jump; COMMAND_FLOAT
            // has the same guard.
            if (!c.FallingTooFar()) c.SetJump(float(i));
            break;
        case ScriptCommandParser::COMMAND_SLIDE:
        case ScriptCommandParser::COMMAND_GROUND_SLIDE: {
            bool ground = cmd.command == ScriptCommandParser::COMMAND_GROUND_SLIDE;
            // The ground variant is dropped in the air and keeps whatever motion the character
            // has.
            if (ground && c.state != Character::STATE_GROUND) break;
            float v = float(i) * sign;
            // chargeVal is capped at 1 in UpdateGotos, so a full charge slides 16 times as fast. A
            // slide of 100 at a charge of 0.2 becomes 100 * (1 + 3) = 400.
            if (c.update.chargeVal > 0) v *= 1 + 15 * c.update.chargeVal;
            if (!ground) {
                bool roll = a.animName == "roll" || a.animName == "froll" || a.animName == "mroll" ||
                            a.animName == "lroll";
                // Rolling with stamina below zero covers ground at half speed. The ground slide is
                // not slowed this way.
                if (roll && c.stamina < 0) v *= 0.5f;
                if (def && def->hover) c.hoverSlide = true;
            }
            c.traj.X = v;
            break;
        }
        case ScriptCommandParser::COMMAND_BACKUP:
            c.traj.X = -float(i) * sign;
            if (def && def->hover) c.hoverSlide = true;
            break;
        case ScriptCommandParser::COMMAND_SETATKGOTO:
        // Both commands open classes 1 to 6 on one keyframe. The "only" commands further down take
        // 1 to 3 or 4 to 6, and as the last write wins, one placed later in the script can send
        // half of the range elsewhere.
        case ScriptCommandParser::COMMAND_SETSTRONGGOTO: windows({1, 2, 3, 4, 5, 6}, i); break;
        case ScriptCommandParser::COMMAND_SETLOWERGOTO:
        case ScriptCommandParser::COMMAND_SET_LOWER_ONLY_GOTO: gotos[GOTOKEY_LOWER] = i; break;
        case ScriptCommandParser::COMMAND_SETUPPERGOTO:
        case ScriptCommandParser::COMMAND_SET_UPPER_ONLY_GOTO: gotos[GOTOKEY_UPPER] = i; break;
        case ScriptCommandParser::COMMAND_CLEARGOTOS: ClearGotos(); break;
        case ScriptCommandParser::COMMAND_FLOAT:
            if (!c.FallingTooFar()) c.floating = true;
            break;
        case ScriptCommandParser::COMMAND_KILLME:
            // A death already under way keeps its progress when the command comes round again.
            if (c.dyingFrame <= 0) c.dyingFrame = 1;
            break;
        case ScriptCommandParser::COMMAND_ETHEREAL: {
            CharDef* cd = a.GetDef();
            if (!(a.animName == "die" && cd && cd->GetHasAnimation("gibbed"))) c.ethereal = true;
            break;
        }
        case ScriptCommandParser::COMMAND_SOLID: c.ethereal = false; break;
        case ScriptCommandParser::COMMAND_QUAKE: QuakeManager::SetQuake(float(i) / 10, c.loc); break;
        case ScriptCommandParser::COMMAND_RUNJUMP: c.RunJump(); break;
        case ScriptCommandParser::COMMAND_CHARGE:
            // For this window the index only has to be above -1: on release UpdateGotos goes to
            // the keyframe after the current one, not to i.
            gotos[GOTOKEY_CHARGE] = i;
            c.update.chargeVal = 0;
            break;
        case ScriptCommandParser::COMMAND_UNFLOAT: c.floating = false; break;
        case ScriptCommandParser::COMMAND_IFUPGOTO:
            // Sets the key without ending the script, so commands after this one still run and may
            // change the key again.
            if (c.keys.keyUp) a.key = DataKey(i);
            break;
        case ScriptCommandParser::COMMAND_IFDOWNGOTO:
            if (c.keys.keyDown) a.key = DataKey(i);
            break;
        case ScriptCommandParser::COMMAND_ROLLBURN: c.update.BurnStamina(c.stats.HasRingFlag(18) ? 35.0f : 40.0f, 1); break;
        case ScriptCommandParser::COMMAND_DODGEBURN: c.update.BurnStamina(8, 1); break;
        case ScriptCommandParser::COMMAND_JUMPBURN: c.update.BurnStamina(a.animName == "blockjump" ? 15.0f : 5.0f, 1); break;
        case ScriptCommandParser::COMMAND_SHOWGRABBER:
            if (Character* h = Holder(c)) {
                // The hold may have carried the holder to a place without a floor. As he is put
                // into the ground state, he also goes back to where he last stood.
                h->traj = {};
                h->grabbing = -1;
                h->anim.SetAnimation(cmd.sParam);
                h->state = Character::STATE_GROUND;
                h->loc = h->update.lastGroundedLoc;
                h->ethereal = true;
                c.grabbedBy = -1;
            }
            break;
        case ScriptCommandParser::COMMAND_OPENCHEST:
            if (!c.flag.empty()) PlayerMgr::SetMainPlayerFlag(c.flag);
            if (!c.drops.empty()) {
                // The drop gets the chest's flag along with the loot. A negative slot means
                // nothing was dropped, so it is tested before it serves as an index; the co-op
                // player's flag is set only for a shared drop.
                const int slot = MapMgr::pickupMgr.Drop(c.drops, c.loc - Vector2{0, 50}, c.flag);
                if (slot >= 0 && !c.flag.empty() && MapMgr::pickupMgr.pickup[size_t(slot)].isSharedDrop)
                    PlayerMgr::SetCoopPlayerFlag(c.flag);
            }
            break;
        case ScriptCommandParser::COMMAND_LADDERUP:
        case ScriptCommandParser::COMMAND_LADDERDOWN:
        case ScriptCommandParser::COMMAND_LADDER_UP_OFF:
        case ScriptCommandParser::COMMAND_LADDER_DOWN_OFF:
        case ScriptCommandParser::COMMAND_ONLADDERDOWN: Ladder(c, cmd.command); break;
        case ScriptCommandParser::COMMAND_PLAY: PlaySound(c, cmd.sParam); break;
        case ScriptCommandParser::COMMAND_SNDMOVE: c.stats.PlayMoveSound(); break;
        case ScriptCommandParser::COMMAND_SETFALL:
            c.SetJump(-float(i));
            c.floating = false;
            c.update.airJuggleFrame = 0;
            break;
        case ScriptCommandParser::COMMAND_USEITEM:
        case ScriptCommandParser::COMMAND_SET_BUFF: c.UseItem(); break;
        case ScriptCommandParser::COMMAND_START_CHANT: {
            // The incantation in use (its row's slot), not a loadout slot.
            const CharEquipment& e = c.equipment;
            // useIncantation can be outside the table when no incantation is in use, so it is
            // checked before indexing.
            if (e.useIncantation < 0 || e.useIncantation >= CharEquipment::INCANTATION_TOTAL) break;
            const CharEquipment::EquippedLoot& slot = e.incantation[size_t(e.useIncantation)];
            const LootDef* spell = Catalogs::lootCatalog
                                       ? Catalogs::lootCatalog->GetLoot(LootCatalog::CATEGORY_MAGIC, slot.catalogIdx)
                                       : nullptr;
            // Types are compared with Magic constants below, which mean nothing for loot of
            // another category.
            if (!spell || spell->category != LootCatalog::CATEGORY_MAGIC) break;
            if (spell->type == Magic::TYPE_ELEMENTAL_INCANTATION || spell->type == Magic::TYPE_BLOOD_INCANTATION)
                ParticleManager::AddBackAdditiveParticle(ParticleCatalog::MAGIC_AURA, c.loc, {}, 1, 0, spell->flags,
                                                         c.ID);
            else if (spell->type == Magic::TYPE_HOLY_INCANTATION)
                ParticleManager::AddBackAdditiveParticle(ParticleCatalog::HEAL_AURA, c.loc, {}, 1, 0, spell->flags,
                                                         c.ID);
            break;
        }
        case ScriptCommandParser::COMMAND_FIRE_CHANT: break;
        case ScriptCommandParser::COMMAND_ACTIVATE_SWITCH:
            if (!c.flag.empty()) PlayerMgr::SetMainPlayerFlag(c.flag);
            // On a switch the drops field names the sequence to fire; a chest uses the same field
            // for its loot.
            MapMgr::FireSequence(c.drops);
            break;
        case ScriptCommandParser::COMMAND_VOX_JAB: c.vox.Jab(); break;
        case ScriptCommandParser::COMMAND_VOX_FIERCE: c.vox.Fierce(); break;
        case ScriptCommandParser::COMMAND_VOX_HIT: c.vox.Hit(); break;
        case ScriptCommandParser::COMMAND_VOX_DIE: c.vox.Die(); break;
        case ScriptCommandParser::COMMAND_VOX_LAUGH: c.vox.Laugh(); break;
        case ScriptCommandParser::COMMAND_VOX_GROWL: c.vox.Growl(); break;
        case ScriptCommandParser::COMMAND_VOX_SCREAM: c.vox.Scream(); break;
        case ScriptCommandParser::COMMAND_READ_MESSAGE: break;
        case ScriptCommandParser::COMMAND_HIDE_BOTTLE: BottleMessageMgr::Hide(c.update.bottleReadIdx); break;
        case ScriptCommandParser::COMMAND_RESET_SWIPES: c.update.ResetSwipes(); break;
        case ScriptCommandParser::COMMAND_SET_ITEM_GOTO: gotos[GOTOKEY_ITEM] = i; break;
        case ScriptCommandParser::COMMAND_WARP:
            // The second half of a warp: COMMAND_STARTWARP chooses the type and starts the way
            // out, then this moves the character and starts the way in.
            c.update.Warp();
            c.update.warpInFrame = 1;
            break;
        case ScriptCommandParser::COMMAND_STARTWARP:
            c.update.warpType = CharUpdate::WARP_SORCEROR;
            c.update.warpOutFrame = 1;
            break;
        case ScriptCommandParser::COMMAND_SORCER:
            ParticleManager::AddBackAdditiveParticle(ParticleCatalog::SORCERORY, c.loc, {}, 1, 0, 0, c.ID);
            break;
        case ScriptCommandParser::COMMAND_SET_REL_GOTO: gotos[GOTOKEY_RELEASE] = i; break;
        case ScriptCommandParser::COMMAND_LEAP:
            c.state = Character::STATE_AIR;
            // The jump vector was worked out beforehand by the AI and is used as it stands,
            // without the facing.
            c.traj = c.charAI.leapVec;
            c.charAI.attackFrame = -1;
            // For a downward leap the feet start one unit lower, off the level of the floor just
            // left.
            if (c.traj.Y > 0) c.loc.Y += 1;
            break;
        case ScriptCommandParser::COMMAND_AIM_ON: c.aiming = true; break;
        case ScriptCommandParser::COMMAND_AIM_OFF:
            c.aiming = false;
            c.trigs.torsoGoalAngle = 0;
            break;
        case ScriptCommandParser::COMMAND_SET_STRONG_ONLY_GOTO: windows({4, 5, 6}, i); break;
        case ScriptCommandParser::COMMAND_UPSIDE_DOWN: {
            Character* last = CharMgr::Get(c.lastHitBy);
            // Only a player's character can be turned over. If the last hit came from anything
            // else, the command ends here with no animation or glow.
            if (!last || !last->exists || last->playerIdx < 0) break;
            a.SetAnimation("vertigo2");
            ParticleManager::AddBackAdditiveParticle(ParticleCatalog::RUNE_GLOW, c.loc - Vector2(0, 50), {}, 1, 0, 0,
                                                     c.ID);
            last->buffs.SetBuff(CharBuffs::CHAR_BUFF_UPSIDE_DOWN, 30, 0);
            last->loc.Y -= 110;
            // Lifted 110 units and put in the air with no motion, so that the fall starts from
            // rest.
            last->state = Character::STATE_AIR;
            last->anim.SetAnimation("fly");
            last->traj = {};
            QuakeManager::SetQuake(0.5f, c.loc);
            break;
        }
        case ScriptCommandParser::COMMAND_SET_ATK_ONLY_GOTO: windows({1, 2, 3}, i); break;
        case ScriptCommandParser::COMMAND_ROLL_ATK: RollAttack(c); break;
        case ScriptCommandParser::COMMAND_SELF_BUFF:
            ParticleManager::AddBackAdditiveParticle(ParticleCatalog::MAGIC_AURA, c.loc, {}, 1, 0, 7, c.ID);
            break;
        case ScriptCommandParser::COMMAND_IF_BUFFED_GOTO:
            if (c.buffs.AnyActive()) a.key = DataKey(i);
            break;
        case ScriptCommandParser::COMMAND_KICK_RIPOSTE:
            if (Character* v = Victim(c)) {
                v->anim.SetAnimation("riposted");
                // Uses the victim's own facing, so it is driven backwards whichever way it looks,
                // and adds to the motion it already has.
                v->traj.X -= 400 * v->FaceSign();
                QuakeManager::SetQuake(0.5f, c.loc);
                ZoomBump(c, 2);
                Vibrate(c, 0.1f);
            }
            break;
        case ScriptCommandParser::COMMAND_IF_R_25_GOTO:
        case ScriptCommandParser::COMMAND_IF_R_50_GOTO:
        case ScriptCommandParser::COMMAND_IF_R_75_GOTO: {
            float chance = cmd.command == ScriptCommandParser::COMMAND_IF_R_25_GOTO   ? 0.25f
                           : cmd.command == ScriptCommandParser::COMMAND_IF_R_50_GOTO ? 0.5f
                                                                    : 0.75f;
            // A success ends the script, so chances in a row multiply: a 25 command followed by a
            // 50 one jumps to the first target 25% of the time, to the second 37.5%, and runs on
            // in the other 37.5%.
            if (Rand::CoinToss(chance)) {
                jump(i);
                return true;
            }
            break;
        }
        case ScriptCommandParser::COMMAND_SET_OFF_GOTO: gotos[GOTOKEY_OFF] = i; break;
        case ScriptCommandParser::COMMAND_ATK_CHARGE: chargeMode = CHARGE_ATK; break;
        case ScriptCommandParser::COMMAND_STRONG_CHARGE: chargeMode = CHARGE_STRONG; break;
        case ScriptCommandParser::COMMAND_IF_DOWNED_GOTO:
            // Happens once, at less than half health: the jump raises downedCount to 1, and the
            // test then fails until that count is reset.
            if (c.hp < c.stats.GetMaxHealth() / 2 && c.update.downedCount < 1) {
                jump(i);
                c.update.downedCount++;
                return true;
            }
            break;
        case ScriptCommandParser::COMMAND_CAN_STOMP: c.update.canStomp = true; break;
        case ScriptCommandParser::COMMAND_CANT_STOMP: c.update.canStomp = false; break;
        case ScriptCommandParser::COMMAND_SWORD_WARP:
            if (Character* t = Target(c)) {
                // Picks a spot 100 units to one side of the target and 100 to 200 units above it.
                Vector2 p = t->loc + Vector2{Rand::CoinToss(0.5f) ? 100.0f : -100.0f, -Rand::GetRandomFloat(100, 200)};
                // Probes the four corners of a box 60 wide and 80 high standing on the spot. If
                // one is solid the character stays where it is; no second spot is tried.
                if (!Solid(p + Vector2(-30, 0)) && !Solid(p + Vector2(30, 0)) && !Solid(p + Vector2(-30, -80)) &&
                    !Solid(p + Vector2(30, -80))) {
                    c.loc = p;
                    c.state = Character::STATE_AIR;
                    c.traj = {};
                    // Comes after the move, because the direction depends on where the character
                    // now stands.
                    FaceToward(c, *t);
                }
            }
            break;
        case ScriptCommandParser::COMMAND_START_HANG:
            if (Character* t = Target(c)) {
                bool hanging = false;
                // The particle's flags hold the target's ID, so one effect per target is allowed,
                // whoever started it.
                for (const Particle& p : ParticleManager::particleList[ParticleManager::FORE_ADD].particle)
                    if (p.exists && p.type == ParticleCatalog::HANG_IDEA && p.flags == t->ID) hanging = true;
                if (!hanging)
                    ParticleManager::AddAdditiveParticle(ParticleCatalog::HANG_IDEA, t->loc, {}, 1, 0, t->ID, c.ID);
            }
            break;
        case ScriptCommandParser::COMMAND_END_HANG: break;
        case ScriptCommandParser::COMMAND_LIGHT_CANDLE:
            if (Player* pl = c.GetPlayer()) {
                // Outside an Aldrene's area the lookup gives nothing and the candle has no effect.
                if (Aldrene* al = AldreneMgr::Get(AldreneMgr::GetAldreneIn(c))) {
                    // The candle is lit for the last creed the player belongs to, of 1-6 and 8.
                    int creed = -1;
                    // The list is checked against the size of the creed table before indexing. A
                    // player in no creed passes -1 on.
                    for (int k : {1, 2, 3, 4, 5, 6, 8})
                        if (k < Player::TOTAL_CREEDS && pl->creedLevel[k] > 0) creed = k;
                    al->ClaimAndRest(creed, pl);
                }
            }
            break;
        case ScriptCommandParser::COMMAND_IF_NO_TUNNEL:
            // Looks 20 units above the feet, inside the body, so the floor itself is not read.
            if (MapCol(c.loc - Vector2(0, 20)) == Map::COL_NONE) {
                jump(i);
                return true;
            }
            break;
        // Closes the main player's dialog only if it is with this very character; a talk with
        // someone else stays open.
        case ScriptCommandParser::COMMAND_KILL_DIALOG:
            if (Player* mp = PlayerMgr::GetMainPlayer(); mp && mp->dialog.active && mp->dialog.npcIdx == c.ID)
                NPCDialogCatalog::KillDialog(mp);
            break;
        case ScriptCommandParser::COMMAND_GOTO_OFF: {
            // If no shot can start, the script goes on with the next command.
            if (!c.update.StartOffhandShot("x", false)) break;
            // Restarts the timing from the first keyframe with no carried frame time. If both way
            // keys are held, left is tested last and wins.
            a.key = -1;
            a.frame = 0;
            if (c.keys.keyRightRun) c.face = Character::FACE_RIGHT;
            if (c.keys.keyLeftRun) c.face = Character::FACE_LEFT;
            return true;
        }
        case ScriptCommandParser::COMMAND_SWITCH_TO_GHOST:
            // The script ends here even if the change fails, so the definition and commands read
            // before it are not used on the new kind.
            if (c.ChangeKind("ruinghost")) a.SetAnimation("idle");
            return true;
        case ScriptCommandParser::COMMAND_IF_TARG_BELOW_GOTO:
            // The test is on horizontal distance alone: a target less than 300 units to either
            // side passes, whatever its height.
            if (Character* t = Target(c); t && std::fabs(t->loc.X - c.loc.X) < 300) a.key = DataKey(i);
            break;
        case ScriptCommandParser::COMMAND_AIR_COMBO: a.airCombo = true; break;
        case ScriptCommandParser::COMMAND_IF_LIVING_GOTO:
            if (c.hp > 0) {
                jump(i);
                return true;
            }
            break;
        case ScriptCommandParser::COMMAND_DMG_GRABBER:
            // i is a percentage of the attack value: 80 attack with i = 50 takes 40. The poison
            // command below scales its buff the same way.
            if (Character* h = Holder(c)) h->update.TakeDamage(AttackValue(c) / 100 * float(i), h->loc - Vector2(0, 50));
            break;
        case ScriptCommandParser::COMMAND_SET_STRONG_LIGHT_GOTO: gotos[GOTOKEY_STRONGLIGHT] = i; break;
        case ScriptCommandParser::COMMAND_CANT_TURN: a.canComboTurn = false; break;
        case ScriptCommandParser::COMMAND_CAN_TURN: a.canComboTurn = true; break;
        case ScriptCommandParser::COMMAND_FRICTION_OFF: a.friction = false; break;
        case ScriptCommandParser::COMMAND_FRICTION_ON: a.friction = true; break;
        case ScriptCommandParser::COMMAND_CAPE_STEP: c.draw.CapeStep(false); break;
        case ScriptCommandParser::COMMAND_MINI_CAPE_STEP: c.draw.CapeStep(true); break;
        case ScriptCommandParser::COMMAND_POISON_GRABBER:
            if (Character* h = Holder(c))
                h->buffs.SetBuff(CharBuffs::CHAR_DEBUFF_POISON, AttackValue(c) / 100 * float(i), 1);
            break;
        case ScriptCommandParser::COMMAND_BLAST_GRABBER:
            if (Character* h = Release(c, cmd.sParam)) {
                // Flung along c's facing, not the former holder's, and upwards.
                // COMMAND_DROP_GRABBER instead lets the holder fall straight down.
                h->traj = Vector2(1500 * sign, -500);
                h->state = Character::STATE_AIR;
                ZoomBump(*h, 2);
            }
            break;
        case ScriptCommandParser::COMMAND_CLOAK_WARP:
            if (Character* t = Target(c)) {
                float side = Rand::CoinToss(0.5f) ? 100.0f : -100.0f;
                Vector2 p = t->loc + Vector2(side, 0);
                p.Y = CharCols::GetGround(p);
                // Over a pit the ground beside the target can be far below. For a target at 500,
                // ground at 700 is accepted, but ground at 800 is 300 lower, so the warp goes to
                // the target's own place.
                if (p.Y - t->loc.Y > 280) p = t->loc;
                // Tested 4 units above the ground point, as the point itself touches the floor.
                if (!Solid(p - Vector2(0, 4))) {
                    c.loc = p;
                    FaceToward(c, *t);
                }
            }
            // The way in starts even without a target or a free spot, so a character that cloaked
            // appears again where it stands.
            c.update.warpType = CharUpdate::WARP_CLOAK;
            c.update.warpInFrame = 1;
            break;
        case ScriptCommandParser::COMMAND_START_CLOAK_WARP:
            c.update.warpType = CharUpdate::WARP_CLOAK;
            c.update.warpOutFrame = 1;
            break;
        case ScriptCommandParser::COMMAND_PLAY_SPELL_CHARGE: {
            // The hand index is one less than the slot index: hand 0 reads slot 1 and hand 1 reads
            // slot 2.
            const LootDef* spell = c.equipment.GetSlotItem(c.update.lastAttackIdx + 1);
            bool blood = spell && spell->category == LootCatalog::CATEGORY_MAGIC && spell->type == Magic::TYPE_BLOOD_SPELL;
            WorldSound::Play3DSound(blood ? "darkbuild" : "spellcharge", c.loc, WorldSound::RANGE_CLOSE);
            break;
        }
        case ScriptCommandParser::COMMAND_IF_PHASE_GOTO:
        case ScriptCommandParser::COMMAND_IF_CRAZE_GOTO: {
            // Thresholds are percentages of full health: 40 with a maximum of 500 triggers below
            // 200. Without a definition the threshold is 0, which health of 0 or more does not
            // meet.
            float pct = def ? (cmd.command == ScriptCommandParser::COMMAND_IF_PHASE_GOTO ? def->phaseThresh : def->crazeThresh) : 0;
            if (c.hp < c.stats.GetMaxHealth() * pct / 100) {
                jump(i);
                return true;
            }
            break;
        }
        case ScriptCommandParser::COMMAND_FACE_TARG:
            if (Character* t = Target(c)) FaceToward(c, *t);
            break;
        case ScriptCommandParser::COMMAND_SET_MASH_THRESH_GOTO: mashThreshGoto = i; break;
        case ScriptCommandParser::COMMAND_ZOOM_BUMP: ZoomBump(c, float(i)); break;
        case ScriptCommandParser::COMMAND_RESET_HIT_SWIPE:
            c.update.hitSwipeCount = 0;
            c.update.hitSwipeFrame = 0;
            break;
        case ScriptCommandParser::COMMAND_WEAP_SLIDE: {
            const LootDef* w = c.equipment.GetMainWeapon();
            if (w && w->special == LootDef::WEAP_SPECIAL_SLIDE) c.traj.X = float(i) * sign;
            break;
        }
        case ScriptCommandParser::COMMAND_CAN_ROLL:
            // The roll-out in UpdateGotos acts on this flag without testing health, so the dead
            // must not get it.
            if (c.hp > 0) a.canRoll = true;
            break;
        case ScriptCommandParser::COMMAND_SETSTRONGUPPERGOTO: gotos[GOTOKEY_STRONGUPPER] = i; break;
        case ScriptCommandParser::COMMAND_SETSTRONGLOWERGOTO: gotos[GOTOKEY_STRONGLOWER] = i; break;
        case ScriptCommandParser::COMMAND_DROP_GRABBER:
            if (Character* h = Release(c, cmd.sParam)) {
                h->traj = {};
                h->state = Character::STATE_AIR;
                ZoomBump(*h, 2);
            }
            break;
        case ScriptCommandParser::COMMAND_SET_JAMP_GOTO: gotos[GOTOKEY_JUMP] = i; break;
        case ScriptCommandParser::COMMAND_SKELEWARP:
            c.update.Warp();
            c.charAI.attackFrame = -1;
            break;
        case ScriptCommandParser::COMMAND_IMPALE: Execute(c, "impaled", "slash", Triggers::TRIGGER_STRONGBIT_GREATSWORD); break;
        case ScriptCommandParser::COMMAND_EXE_BARGE: ExeBarge(c); break;
        case ScriptCommandParser::COMMAND_CRUSHIN: Execute(c, "crushedin", "crush", Triggers::TRIGGER_STRONGBIT_GREATHAMMER); break;
        // The helm commands and COMMAND_FORCE_NAMELESS share this one value, so the last to run
        // decides the look.
        case ScriptCommandParser::COMMAND_HIDE_HELM: c.draw.specialCosmeticMode = 1; break;
        case ScriptCommandParser::COMMAND_FORCE_HELM_HAIR: c.draw.specialCosmeticMode = 2; break;
        case ScriptCommandParser::COMMAND_FORCE_HELM_BEARD: c.draw.specialCosmeticMode = 3; break;
        case ScriptCommandParser::COMMAND_FORCE_NAMELESS:
            // Monsters that play the same animation skip all of it. The helm is added only if the
            // inventory lacks it, so running this again gives no second one.
            if (c.playerIdx >= 0) {
                if (Player* p = c.GetPlayer()) {
                    p->InitNamelessEndGame();
                    // The nameless one's helm joins the inventory; its armour, gloves and boots are worn.
                    if (!p->playerInv.HasInvItem("nameless_helm")) p->AddInvItem("nameless_helm");
                }
                c.equipment.armor.SetAndAddToInventory(2, "nameless_armor", &c, false);
                c.equipment.gloves.SetAndAddToInventory(2, "nameless_gloves", &c, false);
                c.equipment.boots.SetAndAddToInventory(2, "nameless_boots", &c, false);
                c.draw.specialCosmeticMode = 4;
                // 24 wisps about the body's centre.
                for (int w = 0; w < 24; w++)
                    ParticleManager::AddAdditiveParticle(
                        14, c.loc + Vector2{Rand::GetRandomFloat(-60, 60), Rand::GetRandomFloat(-160, -40)}, Vector2{}, 1,
                        0, 0, -1);
                // The cry of a fallen boss: the body keeps the pose of whoever
                // holds it (the taker of its helm), so no animation starts here.
                WorldSound::Play3DSound("bossdie", c.loc, WorldSound::RANGE_CLOSE);
                QuakeManager::SetQuake(1.0f, c.loc);
            }
            break;
        default: break;
        }
    }
    return any;
}

// Works through the frame in order of priority. A jump in step 4 or a cut-in in step 8 ends the
// call, as do the refusals in step 4, which leave the press buffered to be tried again next frame.
void CharScript::UpdateGotos(Character& c, CharKeys& keys, float frameTime) {
    CharAnim& a = c.anim;
    const bool ground = c.state == Character::STATE_GROUND;

    // 1. Buffer this frame's input class; later lines win.
    if (keys.keyAttack) lastKey = GOTOKEY_ATTACK;
    if (keys.keyItem && c.update.canKeyItem) {
        // The quick slot in use must be filled, selected and, for players, not used up.
        const CharEquipment& e = c.equipment;
        const int u = e.useConsumable;
        bool ok = u >= 0 && u < CharEquipment::CONSUMABLE_TOTAL && u == e.selConsumable &&
                  e.consumable[size_t(u)].catalogIdx >= 0;
        // Players may have run out of the item since selecting it; other characters are not
        // counted.
        if (ok && c.playerIdx >= 0) ok = PlayerLink::InvCount(c, e.consumable[size_t(u)].invIdx) > 0;
        if (ok) lastKey = GOTOKEY_ITEM;
    }
    // Has to come after the plain attack above, which it refines. Down chooses GOTOKEY_UPPER and
    // up GOTOKEY_LOWER; with both held, the up line runs last and wins.
    if (keys.keyAttack && keys.keyDown) lastKey = GOTOKEY_UPPER;
    if (keys.keyAttack && keys.keyUp) lastKey = GOTOKEY_LOWER;
    // Light characters get their own strong class. Where an animation opens no window for it, step
    // 4 falls back to the ordinary strong window.
    if (keys.keyStrong) lastKey = c.stats.GetWeightClass() <= 1 ? GOTOKEY_STRONGLIGHT : GOTOKEY_STRONG;
    if (keys.keyOff) lastKey = GOTOKEY_OFF;
    if (keys.keyJump) lastKey = GOTOKEY_JUMP;
    // With sword and shield the special key is left alone; otherwise it counts as a strong attack.
    if (keys.keySpecial && !c.equipment.HasSwordAndShield()) lastKey = GOTOKEY_STRONG;
    // Here letting go is the input: while the window is open and the button is up, the class is
    // set each frame and overrides a press buffered above.
    if (gotos[GOTOKEY_CHARGE] > -1 && !keys.keyHoldX) lastKey = GOTOKEY_CHARGE;
    if (gotos[GOTOKEY_RELEASE] > -1 && !keys.keyHoldX && !keys.keyHoldB && !keys.keyBlock) lastKey = GOTOKEY_RELEASE;

    // 2. A held charge grows.
    if (gotos[GOTOKEY_CHARGE] > -1) c.update.chargeVal = std::min(1.0f, c.update.chargeVal + frameTime);

    // 3. Rapid spells fire faster while the release window is open.
    if (gotos[GOTOKEY_RELEASE] > -1 && c.playerIdx >= 0 &&
        (a.animName == "wand" || a.animName == "fwand" || a.animName == "sattack" || a.animName == "sfatk")) {
        // Reads the slot of the hand that is casting, so a rapid spell in the other hand does not
        // speed this one up.
        const LootDef* spell = c.equipment.GetSlotItem(c.update.lastAttackIdx + 1);
        if (spell && spell->category == LootCatalog::CATEGORY_MAGIC &&
            (spell->flags == Magic::FLAGS_RAPID || spell->flags == Magic::FLAGS_GREAT_RAPID ||
             spell->flags == Magic::FLAGS_DRAGONFIRE))
            a.frame += 50 * frameTime;
    }

    // 4. A buffered class whose window is open jumps.
    int cls = lastKey;
    // Changes only the local copy, so lastKey keeps the real class in case a light strong window
    // opens later.
    if (cls == GOTOKEY_STRONGLIGHT && gotos[GOTOKEY_STRONG] > -1 && gotos[GOTOKEY_STRONGLIGHT] == -1)
        cls = GOTOKEY_STRONG;
    if (cls > GOTOKEY_NONE && cls < TOTAL_GOTOS && gotos[cls] > -1) {
        // Skipping and returning differ: a skipped class still lets steps 5 to 8 look at the keys,
        // while a return ends the frame.
        bool skip = false;
        const LootDef* weapon = c.equipment.GetMainWeapon();
        bool gunblade = weapon && weapon->type == LootDef::WEAP_TYPE_GUNBLADE;
        bool strongClass = cls == GOTOKEY_STRONG || cls == GOTOKEY_STRONGUPPER || cls == GOTOKEY_STRONGLOWER ||
                           cls == GOTOKEY_STRONGLIGHT;
        bool attackClass = (cls >= GOTOKEY_ATTACK && cls <= GOTOKEY_STRONG) || cls == GOTOKEY_STRONGLIGHT ||
                           cls == GOTOKEY_OFF;
        if (gunblade && c.equipment.IsTwoHanding() && strongClass) {
            // Strong combos need shot in the off hand that may fire, or else come from "dlattack".
            const CharEquipment::EquippedLoot& off = c.equipment.Slot(CharEquipment::LOADOUT_SHIELD);
            if (off.category == LootCatalog::CATEGORY_CONSUMABLE && off.invIdx >= 0) {
                if (!c.equipment.CanAttack(1)) return;
            } else if (a.animName != "dlattack") {
                return;
            }
        }
        // Stamina of exactly 0 still allows an attack; only below zero is it held back.
        if (attackClass && c.stamina < 0) return;
        // Skipped rather than refused, so that the same off-hand press can still raise a block in
        // step 8.
        if (cls == GOTOKEY_OFF && c.playerIdx >= 0 && !c.update.CanOffhandShoot()) skip = true;
        if (!skip) {
            // Tests the hand of the attack last recorded, since the index for the new one is set
            // further down.
            if (cls != GOTOKEY_OFF && attackClass && !c.update.CanAttackWithHand(c.update.lastAttackIdx)) return;
            // Left wins over right if both are held, and with mouse control the pointer overrides
            // both for the main player's character.
            if (a.canComboTurn) {
                if (keys.keyRightRun) c.face = Character::FACE_RIGHT;
                if (keys.keyLeftRun) c.face = Character::FACE_LEFT;
                if (c.playerIdx >= 0 && c.playerIdx == GameStateManager::mainPlayerIdx &&
                    Settings::mouseControl == Settings::MOUSE_CONTROL_ON)
                    c.face = MouseMgr::mLoc.X > c.draw.GetScreenCenter().X ? Character::FACE_RIGHT
                                                                          : Character::FACE_LEFT;
            }
            if (cls == GOTOKEY_CHARGE) {
                a.Gotoframe(a.key + 1);
            } else {
                // Light classes record hand 0 and strong ones hand 1. A gunblade keeps the index
                // it already has.
                if (!gunblade) {
                    if (cls >= GOTOKEY_ATTACK && cls <= GOTOKEY_LOWER) c.update.lastAttackIdx = 0;
                    if (cls >= GOTOKEY_STRONG && cls <= GOTOKEY_STRONGLOWER) c.update.lastAttackIdx = 1;
                }
                a.Gotoframe(gotos[cls]);
            }
            // The new swing starts with no hits counted against it.
            c.update.hitSwipeCount = 0;
            return;
        }
    }

    // 5. Struggling free: the holder's presses count.
    if (mashThreshGoto > -1) {
        if (Character* h = Holder(c)) {
            // A frame adds at most one, even with both buttons pressed. c is the one being mashed
            // against: the count comes from its holder's keys.
            if (h->keys.keyAttack || h->keys.keyStrong) mashCount++;
            if (mashCount >= MASH_PRESSES) a.Gotoframe(mashThreshGoto);
        }
    }

    // 6. The roll attack's cancel window.
    if (rollGotoFrame) {
        // A jump leaves the roll by way of "idle"; without one, attacks are looked for each frame
        // the flag stays set.
        if (keys.keyJump && ground) {
            a.SetAnimation("idle");
            keys.pendingKey = CharKeys::PENDING_KEY_JUMP;
        } else {
            c.update.CheckAttack();
        }
    }

    // 7. Rolling out.
    if (a.canRoll && keys.keyRoll && ground) {
        // The same order as in the cut-ins below: animation first, then the pending key.
        a.SetAnimation("idle");
        keys.pendingKey = CharKeys::PENDING_KEY_ROLL;
    }

    // 8. Any open window (but the light strong's) lets other actions cut in.
    bool open = false;
    for (int g = 0; g < TOTAL_GOTOS; g++)
        if (g != GOTOKEY_STRONGLIGHT && gotos[g] > -1) open = true;
    if (!open) return;
    bool release = gotos[GOTOKEY_RELEASE] > -1;
    // The buffered key is set after "idle", whose start clears the buffer.
    auto cutIn = [&](int pending) {
        a.SetAnimation("idle");
        keys.pendingKey = pending;
    };
    // The order is the priority: roll, block, off-hand shot, jump. Block is tested before the shot
    // because both use keyOff.
    if (ground && keys.keyRoll) return cutIn(CharKeys::PENDING_KEY_ROLL);
    if (keys.keyOff && c.equipment.active && c.equipment.CanBlock()) return cutIn(CharKeys::PENDING_KEY_BLOCK);
    if (keys.keyOff && c.update.CanOffhandShoot()) return cutIn(CharKeys::PENDING_KEY_OFF);
    if (ground && keys.keyJump) return cutIn(CharKeys::PENDING_KEY_JUMP);
    // Moving or blocking hurries the animation through its open window, at 60 frames a second by
    // about 1.7 per frame. An open release window prevents this, so that walking does not run out
    // a held spell.
    if (!release && c.playerIdx >= 0 && ground && (keys.keyLeftRun || keys.keyRightRun || keys.keyBlock))
        a.frame += 100 * frameTime;
}
