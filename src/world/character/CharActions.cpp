// Ground actions, health and stamina, dying, drops and respawn: the part of
// the character update that answers presses and ends lives.
#include <algorithm>
#include <cmath>
#include <string>

#include "audio/Sound.h"
#include "world/game/WorldSound.h"
#include "world/character/CharCols.h"
#include "world/combat/PlayerLink.h"
#include "world/character/CharMgr.h"
#include "world/character/CharTorch.h"
#include "world/character/CharUpdate.h"
#include "world/character/Character.h"
#include "content/LootCatalog.h"
#include "content/Consumables.h"
#include "content/LootDef.h"
#include "content/MonsterCatalog.h"
#include "content/MonsterDef.h"
#include "content/Rings.h"
#include "core/Rand.h"
#include "world/game/QuakeManager.h"
#include "world/map/AldreneMgr.h"
#include "world/map/Creeds.h"
#include "world/map/Map.h"
#include "world/map/AldreneMgr.h"
#include "world/map/MapMgr.h"
#include "menu/FastTravel.h"
#include "world/online/CharSequenceMgr.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "content/Magic.h"
#include "world/player/Player.h"
#include "world/player/InvLoot.h"
#include "world/player/PlayerInv.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "menu/WriteMessage.h"
#include "world/online/Stats.h"
#include "content/Catalogs.h"
#include "content/KindNames.h"

namespace {

// Exact, case-sensitive comparison: a name that merely begins with one of the list does not match.
bool Is(const std::string& s, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (s == n) return true;
    return false;
}

// Builds twenty full names, such as "h" + "blockadv" = "hblockadv", because the current animation
// may carry a stance prefix. The match is exact, so an animation that only starts with a guard's
// name does not count as guarding.
bool InBlockPose(const std::string& a) {
    for (const char* base : {"block", "blockadv", "blockret", "blockin"})
        for (const char* pre : {"", "h", "d", "n", "r"})
            if (a == std::string(pre) + base) return true;
    return false;
}

// Both ship layers are treated alike. Below, a death there costs a player nothing, dead monsters
// stay until they leave the view, and a respawn there plays "ashore".
bool ShipLayer(int layer) { return layer == Map::LAYER_SHIP_IN || layer == Map::LAYER_SHIP_OUT; }

}  // namespace

// ---- ground actions ----

bool CharUpdate::CanAttackWithHand(int hand) const {
    // Without equipment in use there is no hand and no spell to check, so such characters may
    // attack whatever their magic.
    if (!c->equipment.active)
        return true;
    if (!c->equipment.CanAttack(hand))
        return false;
    // A spell that costs something also needs enough magic to cast.
    return c->equipment.GetSpellCost(c, hand) <= 0 || c->stats.GetCanCast();
}

// Answers a refused attack with the gesture of the weapon type held. Types -1 and 10 have none, so
// for them the animation already running carries on. It reads the member mainWeaponType, not the
// type handed to CheckAttack.
void CharUpdate::SetFailAnimation() {
    switch (mainWeaponType) {
    case -1: return;
    case 0: case 1: case 3: case 4: case 20: c->anim.SetAnimation("flub"); return;
    case 8: c->anim.SetAnimation("bfail"); return;
    case 11: c->anim.SetAnimation("wfail"); return;
    case 10: return;
    default: c->anim.SetAnimation("fail"); return;
    }
}

// Empty stamina does not refuse a player's attack, it only marks the swing as slow; exactly zero
// already counts as empty. Callers run this after they have set the attack's animation. Characters
// without a player are not slowed here.
void CharUpdate::TryStaminaSlowed() {
    if (c->playerIdx >= 0 && c->stamina <= 0) c->anim.slowAttack = true;
}

void CharUpdate::CheckAttack() { CheckAttack(mainWeaponType); }

// The numbered steps run top to bottom with no early return, so several keys can act in one call
// and a later step's animation is requested after an earlier one's. Some steps feed later ones:
// step 1 presses the key that step 2 reads, and step 11 presses the use key for step 12. Keep the
// order when adding a step.
void CharUpdate::CheckAttack(int wType) {
    CharKeys& k = c->keys;
    CharAnim& an = c->anim;
    const bool player = c->playerIdx >= 0;
    // 1-2: the torch. A torch in hand with no torch item left is put away.
    if (c->equipment.active && HoldsTorch() && !HasTorch()) k.keyDpadDown = true;
    // One key both puts the torch away and takes it out. Putting away is tried first and succeeds
    // only when a torch is in hand, so the press forced above, with no torch item left, can only
    // put it away.
    if (player && c->equipment.active && k.keyDpadDown) {
        if (CheckDropTorch(c->GetPlayer())) an.SetAnimation("land");
        else if (HasTorch()) TakeOutTorch(c->GetPlayer());
    }
    // 3: attack, or a parry from a guard.
    if (k.keyAttack) {
        // The guard test comes before the hand check: a press made while guarding is a parry even
        // if the weapon could not attack, and it does not go through the slowing for empty
        // stamina.
        if (InBlockPose(an.animName)) {
            c->Parry();
        } else if (CanAttackWithHand(0)) {
            // lastAttackIdx remembers which hand the attack belongs to: 0 for the main weapon, 1
            // for the off hand. It is set before the animation starts, so the two always agree.
            lastAttackIdx = 0;
            an.SetAnimation("attack", true);
            TryStaminaSlowed();
        } else {
            SetFailAnimation();
        }
    }
    // 4: strong.
    if (k.keyStrong) {
        if (CanAttackWithHand(0)) {
            lastAttackIdx = 0;
            an.SetAnimation("strong", true);
            TryStaminaSlowed();
        } else {
            SetFailAnimation();
        }
        // For these two types the strong press is also tried with hand 1, after the main hand.
        // When both can attack, "strong" is requested twice and lastAttackIdx ends at 1. When hand
        // 1 cannot, the fail gesture of the weapon, if it has one, is requested last.
        if (c->equipment.active && (wType == 8 || wType == 10)) {
            if (wType >= 0 && CanAttackWithHand(1)) {
                lastAttackIdx = 1;
                an.SetAnimation("strong", true);
                TryStaminaSlowed();
            } else {
                SetFailAnimation();
            }
        } else if (c->equipment.active && wType == 18) {
            // Type 18 attacks whatever the check above decided: "strong" when hand 1 can attack,
            // plain "attack" when it cannot. Either way it counts as the main hand's, and it is
            // requested after any fail gesture.
            lastAttackIdx = 0;
            an.SetAnimation(CanAttackWithHand(1) ? "strong" : "attack", true);
        }
    }
    // 5: the AI's special.
    if (k.keySpecial && (c->stamina > 0 || !player)) {
        // Stamina can be below zero after a costly action. A player in that state gets no special,
        // while the AI is lifted to zero and goes on: -12 becomes 0, and 30 stays 30.
        if (!player) c->stamina = std::max(c->stamina, 0.f);
        if (k.HeldRight()) c->face = Character::FACE_RIGHT;
        else if (k.HeldLeft()) c->face = Character::FACE_LEFT;
        an.SetAnimation("special", true);
    }
    // 6.
    if (k.keyItem && player) StartUseItem();
    // 7: an off-hand ranged weapon shoots, or a torch there is put away.
    if ((k.keyOff || k.pendingKey == CharKeys::PENDING_KEY_OFF) && HasOffhandRanged()) {
        // The stored press is cleared before it is known whether a shot follows, so one press is
        // answered once and does not fire later by itself.
        k.pendingKey = CharKeys::PENDING_KEY_NONE;
        // A shot has precedence over putting a torch away. In the air the prefix "f" picks the
        // airborne form, for example "fcrossbow" in place of "crossbow".
        if (CanOffhandShoot()) StartOffhandShot(c->state == Character::STATE_AIR ? "f" : "", true);
        else if (CheckDropTorch(c->GetPlayer())) an.SetAnimation("land");
    }
    // 8: the AI's own ranged attack.
    if (!player && k.keyOff) an.SetAnimation("rangeatk");
    // 9: the special toggles the grip.
    if (k.keySpecial && c->equipment.active && wType != 8 && wType != 10) {
        c->stats.PlayMoveSound();
        // Each loadout keeps its own grip, and the mask holds the index to 0 or 1. The reference
        // makes the flip below write straight into the loadout in use, so the other loadout's grip
        // is untouched.
        bool& grip = c->equipment.twoHanded[c->equipment.loadoutIdx & 1];
        grip = !grip;
        an.SetAnimation("land");
    }
    // 10: switch loadouts.
    if (k.keyToggleWeapon && player) {
        // The torch must go before the index changes: CheckDropTorch restores the off hand and the
        // grip of the loadout that is current when it runs, and after the switch it would set the
        // grip of the other one.
        CheckDropTorch(c->GetPlayer());
        c->equipment.loadoutIdx = 1 - (c->equipment.loadoutIdx & 1);
        an.SetAnimation("land");
        c->draw.weaponGore = 0;
        if (Player* p = c->GetPlayer()) p->switchFrame = 1;
    }
    // 11: facing the ship's captain is as good as pressing use: he always has a word.
    if (Player* p = player ? c->GetPlayer() : nullptr) {
        // For a prompt about a character, X holds the prompt's type and Y the index of that
        // character, so Y is only looked up once X says so.
        const Point it = p->prompts.GetCharacterInteraction();
        const Character* t = it.X == PlayerPrompts::PROMPT_TYPE_NPC ? CharMgr::Get(it.Y) : nullptr;
        // The use key is pressed on the player's behalf, and step 12 then handles it like a real
        // press. The dialog test keeps the talk from being started again while it runs; a captain
        // who is ethereal or held by someone is left alone.
        if (t && !p->dialog.active && t->npcIdx == SHIP_CAPTAIN_NPC && !t->ethereal && t->grabbedBy < 0) k.keyUse = true;
    }
    // 12.
    if (k.keyUse) CharCols::CheckInteraction(*c);
    // The same press has already gone through StartUseItem in step 6. A valid claim is handled
    // after it and overwrites the position in use and the animation, so offering the icon wins
    // over using the selected item.
    if (k.keyItem && player) CheckAldreneClaim();
    // 13: roll.
    if (k.keyRoll || k.pendingKey == CharKeys::PENDING_KEY_ROLL) {
        k.pendingKey = CharKeys::PENDING_KEY_NONE;
        // From weight class 4 up an equipped character cannot roll, and neither can one with no
        // stamina left. The stored press is already cleared, so a refused roll is not tried again
        // later.
        const bool tooHeavy = c->equipment.active && c->stats.GetWeightClass() >= 4;
        if (!tooHeavy && c->stamina > 0) {
            // CheckAnim above -1 means the rig has an animation of that name. NPC kinds ask for
            // "roll" even without one, since their names are mapped by stance; other kinds that
            // lack it use "dodge".
            an.SetAnimation(an.CheckAnim("roll") > -1 || c->GetDef()->type == MonsterDef::TYPE_NPC ? "roll" : "dodge");
            if (k.HeldRight()) c->face = Character::FACE_RIGHT;
            if (k.HeldLeft()) c->face = Character::FACE_LEFT;
        }
    }
    // 14: jump.
    if (k.keyJump || k.pendingKey == CharKeys::PENDING_KEY_JUMP) {
        // The jump is handled after the roll, so with both pressed in one update the jump comes
        // last.
        k.pendingKey = CharKeys::PENDING_KEY_NONE;
        DoJump();
    }
}

// The test covers more than crossbows: OffhandShotAnim picks wands and flintlocks out of what
// passes here, and turns torches away.
bool CharUpdate::HasOffhandRanged() const { return c->equipment.Crossbow(); }

bool CharUpdate::CanOffhandShoot() const { return HasOffhandRanged() && c->equipment.CanOffhandAttack(); }

// An empty result means there is nothing to shoot, and StartOffhandShot relies on that. Otherwise
// the prefix goes before the weapon's word, as in "f" + "wand" = "fwand". A type that is neither
// wand nor flintlock is shot as a crossbow.
std::string CharUpdate::OffhandShotAnim(std::string_view prefix) const {
    const LootDef* off = HasOffhandRanged() ? c->equipment.GetOffhandWeapon() : nullptr;
    if (!off || off->type == LootDef::WEAP_TYPE_TORCH) return {};
    const char* name = off->type == LootDef::WEAP_TYPE_WAND        ? "wand"
                       : off->type == LootDef::WEAP_TYPE_FLINTLOCK ? "flintlock"
                                                                   : "crossbow";
    return std::string(prefix) + name;
}

// Returns false before touching the character when there is no shot to make. On success the attack
// is recorded as the off hand's.
bool CharUpdate::StartOffhandShot(std::string_view prefix, bool talk) {
    const std::string name = OffhandShotAnim(prefix);
    if (name.empty()) return false;
    c->anim.SetAnimation(name);
    // Matching the end of the name covers prefixed forms such as "fwand" too: wands are spoken to,
    // the other weapons are not.
    if (talk && name.ends_with("wand")) {
        c->anim.mouthFrame = 0.5f;
        c->anim.mouthMode = Rand::GetRandomInt(CharAnim::MOUTHMODE_TALK1, CharAnim::MOUTHMODE_TALK5 + 1);
    }
    lastAttackIdx = 1;
    return true;
}

// Finds a filled quick position, moves the selection to it, then checks whether the thing there
// can be used and starts its animation. The selection moves even when the use is then refused.
// Nothing is taken from the inventory or the magic here; the use fields only record what the
// animation is for.
void CharUpdate::StartUseItem() {
    Player* p = c->GetPlayer();
    CharEquipment* e = p ? p->GetEquipment() : nullptr;
    if (!e) return;
    // From the selection, the twelve quick positions (six consumables, then
    // six incantations, wrapping) are scanned for the first filled one.
    constexpr int N = CharEquipment::CONSUMABLE_TOTAL, TOTAL = N + CharEquipment::INCANTATION_TOTAL;
    const bool incRow = e->selectedUseRow == CharEquipment::SELECTED_USE_INCANTATION;
    // Both rows share one numbering, consumables 0 to 5 and incantations 6 to 11. With incantation
    // 2 selected the scan starts at 6 + 2 = 8, runs to 11 and goes on from 0 to 7. The clamps keep
    // an unset selection from giving a start outside the ring.
    const int start = incRow ? N + std::clamp(e->selIncantation, 0, N - 1) : std::clamp(e->selConsumable, 0, N - 1);
    int pos = -1;
    for (int i = 0; i < TOTAL && pos < 0; i++) {
        const int q = (start + i) % TOTAL;
        const CharEquipment::EquippedLoot& s = q < N ? e->consumable[size_t(q)] : e->incantation[size_t(q - N)];
        // A position is filled only when both indices are set. The loop's own condition ends the
        // scan at the first hit, so the position nearest after the selection wins.
        if (s.catalogIdx >= 0 && s.invIdx >= 0) pos = q;
    }
    if (pos < 0) return;
    const bool air = c->state == Character::STATE_AIR;
    if (pos < N) {
        e->selectedUseRow = CharEquipment::SELECTED_USE_CONSUMABLE;
        e->selConsumable = pos;
        const int inv = e->consumable[size_t(pos)].invIdx;
        const LootDef* def = p->playerInv.GetLootFromIdx(inv);
        // The index is checked before the inventory is read. Because one branch is nullopt, this
        // reference binds to a temporary copy of the item: fine for reading, but a change made
        // through it would not reach the inventory.
        const auto& item = inv >= 0 && inv < PlayerInv::TOTAL_SLOTS ? p->playerInv.inventory[size_t(inv)] : std::nullopt;
        if (!def || !item || item->count <= 0 || def->category != LootCatalog::CATEGORY_CONSUMABLE) return;
        e->useConsumable = pos;
        e->useUseRow = CharEquipment::SELECTED_USE_CONSUMABLE;
        // At an Aldrene that can be desecrated only the item matching the equipped creed's own
        // usable makes the dark offering. Any other item is used in the ordinary way, with this
        // Aldrene passed on as the place.
        if (const Aldrene* a = p->playerInv.DesecrableAldrene(c)) {
            if (def->flags != p->playerInv.GetEquippedCreedusable()) {
                StartUseConsumableItem(def, air, p, a->ID);
                return;
            }
            // The dark offering is made at the statue.
            c->anim.SetAnimation("desec");
            StandBesideStatue(*a);
            // This path does not go through StartUseConsumableItem, so the image held in the hand
            // has to be set here.
            c->draw.heldConsumableImage = int(def->Value(0));
            return;
        }
        // With no Aldrene around, the index passed on is negative, which the item rules below read
        // as being out in the world.
        StartUseConsumableItem(def, air, p, AldreneMgr::GetAldreneIn(*c));
        return;
    }
    e->selectedUseRow = CharEquipment::SELECTED_USE_INCANTATION;
    e->selIncantation = pos - N;
    const int inv = e->incantation[size_t(pos - N)].invIdx;
    const LootDef* def = p->playerInv.GetLootFromIdx(inv);
    if (!def || def->category != LootCatalog::CATEGORY_MAGIC) return;
    // The general rule comes first, and the two special kinds below replace its answer instead of
    // adding to it: a weapon buff asks only whether the weapon can be buffed, a revival only
    // whether the partner is dying.
    bool usable = !c->equipment.active || PlayerLink::Equippable(*c, *def) == LootDef::EQUIPPABLE_TRUE;
    if (def->flags == Magic::FLAGS_BUFF_WEAPON || def->flags == Magic::FLAGS_GREAT_BUFF_WEAPON)
        usable = c->equipment.CanBuff();
    if (def->flags == Magic::FLAGS_REVIVE) {
        // Picks the other one of the two players: the main player when the caster is the co-op
        // player, otherwise the co-op player. Outside co-op there is no partner, so a revival
        // cannot be used.
        Player* partner = GameStateManager::coopPlayerIdx >= 0
                              ? PlayerMgr::Get(p->ID == GameStateManager::coopPlayerIdx ? GameStateManager::mainPlayerIdx
                                                                                       : GameStateManager::coopPlayerIdx)
                              : nullptr;
        Character* pc = partner ? CharMgr::Get(partner->charIdx) : nullptr;
        usable = pc && pc->exists && pc->dyingFrame > 0;
    }
    // Checked after the special cases so that every incantation also needs enough magic. Leaving
    // here keeps the earlier use fields, so no half-made cast is recorded.
    if (!usable || !c->stats.GetCanCast()) return;
    e->useIncantation = pos - N;
    e->useUseRow = CharEquipment::SELECTED_USE_INCANTATION;
    if (def->type == 1) WorldSound::Play3DSound("magic", c->loc, WorldSound::RANGE_CLOSE);
    else if (def->type == 5) WorldSound::Play3DSound("holy", c->loc, WorldSound::RANGE_CLOSE);
    c->anim.SetAnimation(air ? "fchant" : "chant");
    c->anim.mouthFrame = 0.5f;
    c->anim.mouthMode = Rand::GetRandomInt(CharAnim::MOUTHMODE_TALK1, CharAnim::MOUTHMODE_TALK5 + 1);
}

// Chooses how an item is used from its flags and where the player is, then starts that animation
// or opens that menu. aldrenIn is negative out in the world. The item's effect is not applied
// here.
void CharUpdate::StartUseConsumableItem(const LootDef* def, bool air, Player* p, int aldrenIn) {
    if (!def) return;
    const int f = def->flags;
    auto in = [f](std::initializer_list<int> set) { return std::find(set.begin(), set.end(), f) != set.end(); };
    // Null means that no animation starts. It stays null for flags not listed below, and for most
    // groups while in the air; of the numbered groups only the two kinds of throw have an airborne
    // form.
    const char* anim = nullptr;
    if (in({0, 40, 46, 48, 49, 50, 65, 67, 70, 71, 72, 73, 79, 88, 92})) anim = air ? nullptr : "potion";
    else if (f >= 29 && f <= 38) anim = air ? nullptr : "orul";
    else if (in({39, 44, 45})) anim = air ? nullptr : "eat";
    else if (in({41, 90})) anim = air ? nullptr : "rub";
    else if (in({43, 47, 77})) anim = air ? nullptr : "crystal";
    else if ((f >= 53 && f <= 58) || (f >= 80 && f <= 85)) anim = air ? nullptr : "buff";
    else if (in({74, 75, 86})) anim = air ? nullptr : "horn";
    else if (in({59, 60, 64, 89})) anim = air ? "fthrow" : "throw";
    else if (in({61, 62, 63, 69, 94, 95})) anim = air ? "dfthrow" : "dthrow";
    else if (f == Consumables::FLAGS_EGG_WRATH) {
        // The egg calls a partner's wrath: only out in the world, in co-op, with the partner alive.
        Character* partner = nullptr;
        // Outside co-op the partner stays null, so the egg finds nobody to call and no animation
        // is chosen.
        if (p && GameStateManager::coopPlayerIdx >= 0) {
            Player* other = PlayerMgr::Get(p->ID == GameStateManager::coopPlayerIdx ? GameStateManager::mainPlayerIdx
                                                                                     : GameStateManager::coopPlayerIdx);
            partner = other && other != p ? other->GetCharacter() : nullptr;
        }
        if (!air && aldrenIn < 0 && !GameStateManager::pvpMode && partner && partner->exists && partner->hp > 0 &&
            partner->dyingFrame <= 0)
            anim = "crystal";
    } else if (f == Consumables::FLAGS_CRYSTAL_SPHERE) {
        // The sphere works in another creed's Aldrene that the main player has no rank in.
        const Aldrene* a = AldreneMgr::Get(aldrenIn);
        // The creed is checked against both bounds before it indexes creedLevel, so the order of
        // these conditions matters. A shrine, or an Aldrene with a desecration under way, does not
        // count.
        if (p && p == PlayerMgr::GetMainPlayer() && a && !a->shrine && a->creed > 0 && a->creed < Player::TOTAL_CREEDS &&
            a->desecrationWave <= 0 && p->creedLevel[size_t(a->creed)] <= 0)
            anim = "crystal";
    }
    // The return bell, and the co-op bell in the partner's hands, ask first.
    if (p && !air && f == Consumables::FLAGS_RETURN_BELL)
        BellTravelYouSure::Open(p, int(def->Value(0)), BellTravelYouSure::TYPE_NORMAL_BELL);
    else if (p && !air && f == Consumables::FLAGS_COOP_BELL && p->ID == GameStateManager::coopPlayerIdx)
        BellTravelYouSure::Open(p, int(def->Value(0)), BellTravelYouSure::TYPE_COOP_BELL);
    if (f == Consumables::FLAGS_MSG_BOTTLE || f == Consumables::FLAGS_MSG_BOTTLE_GREEN) {
        // A message is written out in the world, by the main or a lone player.
        if (!p || p->ID == GameStateManager::coopPlayerIdx || aldrenIn >= 0) {
            Sound::PlayCancel();
            // Say why nothing opens: messages are left out in the world.
            if (p && aldrenIn >= 0) p->prompts.MakeMessage(WriteMessage::NOT_IN_ALDRENE);
        } else if (!air) {
            // The icon is set before Init and the menu is activated last, so it opens already
            // prepared. If the menu level is not there, the press has no effect.
            if (auto* w = p->dialogMenu.Get<WriteMessage>(DialogMenuMgr::LEVEL_WRITE_MESSAGE)) {
                w->icon = int(def->Value(0));
                w->Init();
                p->dialog.Activate(DialogMenuMgr::LEVEL_WRITE_MESSAGE, -1);
            }
        }
        // Bottles leave here in every case, so they never reach the animation below.
        return;
    }
    // The held image changes together with the animation only, so a refused item does not replace
    // the picture of an earlier one.
    if (anim) {
        c->anim.SetAnimation(anim);
        c->draw.heldConsumableImage = int(def->Value(0));
    }
}

// Runs on every item press of a player and does nothing unless the Aldrene around can be claimed
// and a creed is equipped. It only starts the offering: the record of the position in use and the
// "icon" animation carry the rest.
void CharUpdate::CheckAldreneClaim() {
    Player* p = c->GetPlayer();
    CharEquipment* e = p ? p->GetEquipment() : nullptr;
    const int in = AldreneMgr::GetAldreneIn(*c);
    const int claim = e && in > -1 ? AldreneMgr::GetAldreneClaim(p, in) : -1;
    // The result serves as an Aldrene's index only below ALDRENE_OTHER_CREED. Values from there
    // up, like negative ones, are answers other than a claim and must not reach Get.
    if (claim < 0 || claim >= AldreneMgr::ALDRENE_OTHER_CREED) return;
    const Aldrene* a = AldreneMgr::Get(claim);
    if (!a || a->shrine || p->playerInv.GetEquippedCreed() < 0) return;
    const int sel = e->selConsumable;
    if (sel < 0 || sel >= CharEquipment::CONSUMABLE_TOTAL) return;
    // The creed's icon is offered at the statue; the animation uses it.
    e->useConsumable = sel;
    e->useUseRow = CharEquipment::SELECTED_USE_CONSUMABLE;
    c->anim.SetAnimation("icon");
    StandBesideStatue(*a);
    const LootDef* def = p->playerInv.GetLootFromIdx(e->consumable[size_t(sel)].invIdx);
    c->draw.heldConsumableImage = def ? int(def->Value(0)) : -1;
}

// The body is placed on the side it has its back to, so it looks at the statue: facing right it
// stands left of it. The facing must therefore be settled before the call. Clearing the motion
// keeps it from drifting off the spot during the animation.
void CharUpdate::StandBesideStatue(const Aldrene& a) {
    c->loc.X = a.loc.X + (c->face == Character::FACE_RIGHT ? -STATUE_STAND : STATUE_STAND);
    c->traj = {};
}

// Looks at the off-hand weapon, while HasTorch looks for a torch among the consumables. The two
// can differ, for example when the last torch burns out in the hand.
bool CharUpdate::HoldsTorch() const {
    const LootDef* w = c->equipment.GetOffhandWeapon();
    return w && w->type == LootDef::WEAP_TYPE_TORCH;
}

// Puts the inventory's "torch" weapon into the off hand and remembers what was there. That weapon
// is a separate entry from the consumable torches that HasTorch finds and BurnTorch uses up.
// CheckDropTorch is the way back.
void CharUpdate::TakeOutTorch(Player* p) {
    if (!p) return;
    CharEquipment& e = c->equipment;
    auto bowOrStaff = [&](int set) {
        const LootDef* w = e.GetMainWeapon(set);
        return w && (w->type == LootDef::WEAP_TYPE_BOW || w->type == LootDef::WEAP_TYPE_STAFF);
    };
    // Bows and staves need both hands: the torch goes with the other loadout.
    const int set = e.loadoutIdx == 1 ? 1 : 0;
    if (bowOrStaff(set) && bowOrStaff(1 - set)) return;
    // The loadout changes before the off-hand slot is fetched below, so the torch and the grip are
    // set on the loadout that can hold them. When both loadouts need two hands, the line above has
    // already given up.
    if (bowOrStaff(set)) {
        e.loadoutIdx = 1 - set;
        p->switchFrame = 1;
    }
    int torchIdx = -1;
    for (int i = 0; i < PlayerInv::TOTAL_SLOTS && torchIdx < 0; i++) {
        const auto& item = p->playerInv.inventory[size_t(i)];
        if (item && item->name == "torch" && item->category == LootCatalog::CATEGORY_WEAPON && item->catalogIdx >= 0)
            torchIdx = i;
    }
    if (torchIdx < 0) return;
    CharEquipment::EquippedLoot& off = e.Slot(CharEquipment::LOADOUT_SHIELD);
    // Despite its name the field holds an inventory index, or -1 when the off hand was empty. It
    // has to be saved before the slot is overwritten, since CheckDropTorch has no other record of
    // the old item.
    offhandTorchCatalogIdx = off.catalogIdx >= 0 ? off.invIdx : -1;
    off.invIdx = torchIdx;
    off.category = LootCatalog::CATEGORY_WEAPON;
    // A weapon in the off hand has its catalog index shifted by a fixed offset, which tells it
    // apart from other things in that slot. CheckDropTorch adds the same offset when it gives a
    // weapon back.
    off.catalogIdx = p->playerInv.inventory[size_t(torchIdx)]->catalogIdx + CharEquipment::LOADOUT_OFFHAND_WEAP_IDX;
    // The torch fills the off hand, so the main weapon must be held in one hand.
    e.twoHanded[size_t(e.loadoutIdx == 1 ? 1 : 0)] = false;
    c->anim.SetAnimation("torch");
    // The trail starts afresh from the flame.
    if (c->draw.charTorch) c->draw.charTorch->inited = false;
    p->playerInv.RefreshEquipped();
}

// Returns true only when a torch was really in hand, and callers use that to choose the "land"
// animation. It also works without a player: the slot is then simply emptied.
bool CharUpdate::CheckDropTorch(Player* p) {
    if (!HoldsTorch()) return false;
    CharEquipment& e = c->equipment;
    CharEquipment::EquippedLoot& off = e.Slot(CharEquipment::LOADOUT_SHIELD);
    bool& twoHanded = e.twoHanded[size_t(e.loadoutIdx == 1 ? 1 : 0)];
    // Read and cleared at once, so the remembered item can return only one time and a later call
    // cannot bring it back again.
    const int back = offhandTorchCatalogIdx;
    offhandTorchCatalogIdx = -1;
    // The remembered item returns when the player still owns it.
    const InvLoot* item = p && back >= 0 && back < PlayerInv::TOTAL_SLOTS && p->playerInv.inventory[size_t(back)]
                              ? &*p->playerInv.inventory[size_t(back)]
                              : nullptr;
    if (item && item->catalogIdx >= 0) {
        off.invIdx = back;
        off.category = item->category;
        off.catalogIdx = item->category == LootCatalog::CATEGORY_WEAPON
                             ? item->catalogIdx + CharEquipment::LOADOUT_OFFHAND_WEAP_IDX
                             : item->catalogIdx;
        // A consumable in that slot leaves the hand free, as an empty slot does, so the weapon
        // goes back to both hands. For anything else the one-handed grip set by TakeOutTorch
        // stays.
        if (item->category == LootCatalog::CATEGORY_CONSUMABLE) twoHanded = true;
    } else {
        off.Clear();
        twoHanded = true;
    }
    if (p) p->playerInv.RefreshEquipped();
    return true;
}

// Gives the first torch in inventory order as an index, so that BurnTorch can change that very
// item. A character without a player gets -1, as does an inventory where only the torch weapon is
// left.
int CharUpdate::TorchItemIdx() const {
    const Player* p = c->GetPlayer();
    if (!p) return -1;
    for (int i = 0; i < PlayerInv::TOTAL_SLOTS; i++) {
        const auto& item = p->playerInv.inventory[size_t(i)];
        if (!item || item->count <= 0 || item->category != LootCatalog::CATEGORY_CONSUMABLE) continue;
        const LootDef* def = item->GetDef();
        if (def && def->flags == Consumables::FLAGS_TORCH_CONSUMABLE) return i;
    }
    return -1;
}

bool CharUpdate::HasTorch() const { return TorchItemIdx() >= 0; }

void CharUpdate::BurnTorch(float frameTime) {
    Player* p = c->GetPlayer();
    const int idx = TorchItemIdx();
    if (!p || idx < 0) return;
    InvLoot& torch = *p->playerInv.inventory[size_t(idx)];
    torch.durability -= frameTime;
    if (torch.durability > 0) return;
    const LootDef* def = torch.GetDef();
    // The full burning time is read before the removal, because the inventory entry may be gone
    // afterwards. For the same reason the torch is written to only when RemoveConsumable returns
    // false. Time burnt past zero is not carried over: a torch at -0.006 is followed by one at its
    // full value.
    const float fresh = def ? def->durability : 0;
    // One torch burns out; the next of the stack starts whole.
    if (!p->playerInv.RemoveConsumable(idx, c, true)) torch.durability = fresh;
}

// ---- health and stamina ----

void CharUpdate::BurnStamina(float cost, float hold) {
    const float maxSp = MaxStamina();
    gSP = std::max(gSP, c->stamina);
    c->stamina = std::min(c->stamina, maxSp);
    // Stamina may go below zero, but no deeper than the cost of the action. With 5 left, a cost of
    // 20 gives -15; a second one gives -20, not -35. If it is already below minus the cost, it is
    // left as it is, so a cheap action cannot raise it.
    if (c->stamina >= -cost) c->stamina = std::max(c->stamina - cost, -cost);
    // Each cost also adds a little lasting wear for players: 20 adds 0.05, or 0.02 with ring flag
    // 29. The limit of half the maximum is tested before adding, so the last step may pass it
    // slightly.
    if (c->playerIdx >= 0 && c->spCapDmg < maxSp / 2) {
        const float rate = c->equipment.active && c->stats.HasRingFlag(29) ? 0.001f : 0.0025f;
        c->spCapDmg += cost * rate;
    }
    c->staminaHold = hold;
}

// Only lowers the number; dying itself is started by UpdateDeath once it sees no health left. For
// players a tenth of the loss also becomes lasting damage, so 30 adds 3, or 1.5 with ring flag 28.
void CharUpdate::ReduceHealth(float v) {
    const bool alive = c->hp > 0;
    c->hp -= v;
    if (alive && c->hp <= 0 && c->grabbedByExe > -1) c->hp = 1;   // the execution itself finishes it
    if (c->playerIdx >= 0) {
        const float rate = c->equipment.active && c->stats.HasRingFlag(28) ? 0.05f : 0.1f;
        c->hpCapDmg += v * rate;
    }
}

void CharUpdate::Damage(Vector2 loc, float amount, int attackType) {
    (void)loc;
    (void)attackType;
    if (amount > 0) {
        ReduceHealth(amount);
        // The shown total starts again only after the bar has faded completely. Hits of 10 and 15
        // while it is visible add up to 25.
        if (showHP <= 0 && hpAlpha <= 0) dmgVal = 0;
        dmgVal += amount;
        showHP = 1;
        // No hit flash while the character holds someone or is held.
        if (c->grabbing < 0 && c->grabbedBy < 0) {
            hitR = hitG = hitB = 2;
            hitP = 3;
        }
    }
    // Outside the test above, so a hit that does no damage still shows its number.
    ParticleManager::AddNormalParticle(ParticleCatalog::HIT_NUMBER, loc, {}, amount, 0, attackType, c->ID);
}

// ---- dying ----

void CharUpdate::UpdateDeath() {
    // The second test makes the whole of this happen once per death, since the method ends by
    // setting dyingFrame above zero.
    if (c->hp > 0 || c->dyingFrame > 0) return;
    const std::string a = c->anim.animName;
    // A body in the air only falls for now. Rewards, losses and the dying clock wait until it has
    // landed, and the listed fall animations are left to play on instead of being restarted.
    if (c->state == Character::STATE_AIR) {
        if (!Is(a, {"noose", "jhit", "jmid", "jfall"})) c->anim.SetAnimation("jhit");
        return;
    }
    c->vox.Die();
    // A monster's death is a kill for the players; a holder gives their lost orul back.
    if (c->playerIdx < 0)
        if (const MonsterDef* kind = c->GetDef()) PlayerMgr::AddBeastKill(*kind, c);
    // Asked once before RecoverOrul runs, and the answer is used again for the burst further down.
    const bool orulHolder = PlayerMgr::IsOrulCharacter(c);
    if (orulHolder) PlayerMgr::RecoverOrul(c);
    if (c->playerIdx >= 0) {
        c->buffs.Clear();
        // Measured on the dying clock, which starts at 1: a draw of 1.5 means the loss comes half
        // a second after the death began.
        orulStatueTime = Rand::GetRandomFloat(1.1f, 1.75f);
        orulTaken = false;
        GameStateManager::pvpMode = false;
        Stats::OnPlayerDeath(*c);
    } else {
        Stats::OnBossDeath(*c);
    }
    c->rects.MakeOrulBomb();
    if (orulHolder) c->rects.MakeRealOrulBomb();
    // These poses already show the end of the body, so they keep playing. The choice is made on
    // the name copied at the top of the method.
    if (Is(a, {"stomped", "gibbed", "devouredend", "slimed", "eatenend", "hitlanddie"})) {
    } else if (a == "hitland" && c->anim.CheckAnim("hitlanddie") > -1) {
        c->anim.SetAnimation("hitlanddie");
    } else {
        c->anim.SetAnimation("die");
    }
    // The clock starts at 1, not 0, because a positive value is what marks a dying character.
    // Every time in UpdateDying is therefore one second more than the time since death: 5 is
    // reached after four.
    c->dyingFrame = 1;
}

void CharUpdate::UpdateDying(float frameTime) {
    const float before = c->dyingFrame;
    c->dyingFrame += frameTime;
    const float now = c->dyingFrame;
    // True in exactly one update for each moment, however long the frame: going from 1.49 to 1.51
    // crosses 1.5, and the next update starts beyond it.
    auto crossing = [&](float t) { return before <= t && now > t; };
    const int layer = CharCols::GetLayer(c->loc);
    const MonsterDef* def = c->GetDef();
    if (now > 2) c->ethereal = true;
    if (crossing(1.6f) && c->boss) {
        QuakeManager::SetQuake(1.0f, c->loc);
        c->rects.MakeRealOrulBomb();
    }
    if (crossing(1.5f)) {
        // The ruin knight and its axe fall together, ghost and all.
        if (def && (def->ai == MonsterDef::AI_RUIN_KNIGHT || def->ai == MonsterDef::AI_RUIN_AXE)) {
            for (int i = 0; i < CharMgr::maxChars; i++) {
                Character& o = CharMgr::character[size_t(i)];
                const MonsterDef* od = o.exists && &o != c ? o.GetDef() : nullptr;
                // Only the health is taken. Each of them then goes through its own UpdateDeath,
                // with its own animation and clock.
                if (od && o.hp > 0 && od->ai >= MonsterDef::AI_RUIN_GHOST && od->ai <= MonsterDef::AI_RUIN_AXE) o.hp = 0;
            }
        }
        if (c->boss && ShipLayer(layer) && GameStateManager::wordsFrame <= 0)
            GameStateManager::SetWordsMode(GameStateManager::WORDS_INTRO_2);
        // A body that was burst or caught in that way gives no gold and no items.
        if (!Is(c->anim.animName, {"gibbed", "gibcap"})) TryDrop(c->lastHitBy);
    }
    Player* p = c->GetPlayer();
    if (p) {
        if (crossing(2)) CharSequenceMgr::SetDying(*c);
        // The flag makes this happen once per death; unlike the other moments it has a random
        // time, and UpdateDeath resets both together.
        if (!orulTaken && now >= orulStatueTime && orulStatueTime > 0) {
            orulTaken = true;
            if (ShipLayer(CharCols::GetLayer(c->loc - Vector2{0, 10}))) {
                GameStateManager::SetWordsMode(GameStateManager::WORDS_INTRO_2);   // nothing is lost there
            } else {
                p->deaths++;
                p->gold -= p->gold / 10;
                Character* killer = CharMgr::Get(c->lastHitBy);
                const MonsterDef* kd = killer ? killer->GetDef() : nullptr;
                // The killer keeps the lost orul if it is still alive and has a valid place of
                // origin, as that place is what gets stored. Otherwise, as after a fall or a kill
                // by an orul bat, the last safe ground is used.
                if (killer && killer != c && killer->exists && killer->origVec.X > 0 && killer->origVec.Y > 0 &&
                    killer->hp > 0 && !(kd && kd->ai == MonsterDef::AI_ORUL_BAT))
                    SetOrulTaker(killer->ID);
                else
                    SetOrulTaker(lastSafeGroundedLoc);
                if (p->IsHardcoreChallenge())
                    p->SetFlag(ChallengeCatHardcoreMode::HARDCORE_STR);
            }
        }
    }
    if (now > 5) {
        if (p) {
            // The clock runs on past 5, so this is reached again in each update until the partner
            // has revived the body.
            if (GameStateManager::coopPlayerIdx >= 0) return;   // the partner revives
            const bool mainChar = GameStateManager::GetMainCharacter() == c;
            if (!mainChar) {
                Respawn(p);
            } else if (GameStateManager::uberDeadFrame >= RESPAWN_DEAD_TIME) {
                GameStateManager::uberDeadFrame = 0;
                // The torch is put away before Respawn, because Respawn writes the save: the saved
                // loadout then has the player's own off-hand item again.
                CheckDropTorch(p);
                Respawn(p);
                p->camMgr.SnapTo(*c, 10);
                MapMgr::AldreneRefresh();
            } else {
                return;
            }
            // Respawn ends with "ashore" in place of "prayout" in the ship areas, so this test
            // keeps the dragging out of them.
            if (c->anim.animName == "prayout") DraggingRevive(p);
        } else if (!ShipLayer(layer)) {
            KillMe();
        } else {
            // In the ship areas a dead monster stays until it is off screen.
            if (!CamMgr::IsInView(c->loc, Vector2{})) KillMe();
        }
    }
    (void)def;
}

// Entries read "name/count", and a bare name means one. The gold falls for bosses too, but they
// leave no items here. The list is returned as well as dropped.
std::vector<std::string> CharUpdate::TryDrop(int lastHitBy) {
    std::vector<std::string> list;
    DropGold();
    if (c->boss) return list;
    // Only what is really stuck in the body comes out of it.
    if (c->arrowHitCount > 0) list.push_back("arrow/" + std::to_string(c->arrowHitCount / 2 + 1));
    // Half of what is stuck, rounded down, plus one: a single bolt gives 1 back, five give 3.
    if (c->boltHitCount > 0) list.push_back("bolt/" + std::to_string(c->boltHitCount / 2 + 1));
    const MonsterDef* def = c->GetDef();
    Character* killer = CharMgr::Get(lastHitBy);
    // The chances are rolled with the killer's stats, so without a killer there is no roll. What
    // was stuck in the body and the character's own fixed drops still fall.
    if (def && killer && killer->exists) {
        for (const MonsterDrop& d : def->monsterDrop) {
            if (d.dropLoot.empty()) continue;
            if (!killer->stats.GetDropSuccess(d.dropRate)) continue;
            list.push_back(d.dropCount > 1 ? d.dropLoot + "/" + std::to_string(d.dropCount) : d.dropLoot);
            if (Player* kp = killer->GetPlayer())
                kp->playerBeasts.AddDrop(*def, static_cast<int>(&d - def->monsterDrop.data()));
        }
    }
    for (const std::string& s : c->drops) list.push_back(s);
    if (!list.empty()) MapMgr::pickupMgr.Drop(list, c->loc - Vector2{0, 50}, c->flag);
    return list;
}

// Returns how many pieces were thrown, 0 for a player or an unlucky roll. The bonuses multiply:
// 1.1 for the ring, 2 for the buff and 1.1 for the main player's Aldrene bonus make 2.42 together.
int CharUpdate::DropGold() {
    if (c->playerIdx >= 0) return 0;
    const MonsterDef* def = c->GetDef();
    if (!def) return 0;
    float m = 1;
    if (Character* k = CharMgr::Get(c->lastHitBy); k && k->exists) {
        if (k->stats.GetRingFlag(Rings::RING_GOLD_FIND)) m *= 1.1f;
        if (k->buffs.GetGoldenBuff()) m *= 2;
    }
    const Character* killer = CharMgr::Get(c->lastHitBy);
    const bool playerKill = killer && killer->exists && killer->playerIdx >= 0;
    if (Player* mp = GameStateManager::GetMainPlayer(); playerKill && mp && mp->aldreneBonus[2]) m *= 1.1f;
    float a = float(def->orul) * m;
    // A boss pays its full value, any other monster a random part of it.
    if (!c->boss) a = Rand::GetRandomFloat(0, a);
    const int n = c->boss ? 10 : Rand::GetRandomInt(0, 4);
    if (n <= 0) return 0;   // no pieces: nothing to share the gold between
    // The extra 1 keeps every piece worth something even when the sum is smaller than the number
    // of pieces. A boss at 500 throws ten pieces of 500 / 10 + 1 = 51.
    const int worth = int(std::floor(a)) / n + 1;
    for (int i = 0; i < n; i++) {
        Vector2 at = c->loc + Vector2{Rand::GetRandomFloat(-40, 40), -Rand::GetRandomFloat(40, 50)};
        float size = Rand::GetRandomFloat(0, c->boss ? 5.f : 1.f);
        ParticleManager::AddAdditiveParticle(ParticleCatalog::GOLD, at, {}, size, 0, worth, c->ID);
    }
    return n;
}

// Stores the place the taker comes from, not where it stands now. That is why UpdateDying asks for
// a positive origin before choosing the killer.
void CharUpdate::SetOrulTaker(int charIdx) {
    Player* p = c->GetPlayer();
    Character* taker = CharMgr::Get(charIdx);
    if (!p || !taker) return;
    p->SetOrulHolder(taker->origVec);
}

void CharUpdate::SetOrulTaker(Vector2 loc) {
    Player* p = c->GetPlayer();
    if (!p) return;
    // The world spawns an "orulbat" there when it makes its monsters.
    p->SetOrulHolder(loc);
}

// Removes the character for good and settles what its end triggers. Everything that needs it, such
// as its flag, its boss group and its place among an Aldrene's residents, is handled before exists
// is cleared, since that gives up its slot.
void CharUpdate::KillMe() {
    if (c->boss && MapMgr::map) {
        TriggerMgr& tm = MapMgr::map->triggerMgr;
        // The distance from the start of the character array is the slot number. The boss is still
        // marked as existing here, so it has to be named to be left out of the search for others
        // alive.
        int self = int(c - CharMgr::character.data());
        if (!tm.OtherArenaBossAlive(c->mapIdx, self)) {
            tm.VanquishBoss(c->mapIdx);
            // A running expunge banner keeps the screen; the bosses' flags are set all the same.
            const bool expungeShown = GameStateManager::vanquishedFrame > 0 &&
                                      GameStateManager::vanquishedMode != GameStateManager::VANQUISHED_MODE_VANQUISHED;
            if (!expungeShown) GameStateManager::Vanquish();
        }
    }
    const MonsterDef* def = c->GetDef();
    if (!c->flag.empty() && !(def && def->type == MonsterDef::TYPE_DESTRUCTIBLE_TRAP)) {
        if (MapMgr::map)
            MapMgr::map->sequenceMgr.Fire(c->flag);
        // A boss's flag is not set here, as VanquishBoss takes care of the bosses' flags. For
        // other monsters it goes to the main player, whoever made the kill.
        if (!c->boss)
            if (Player* main = GameStateManager::GetMainPlayer()) main->SetFlag(c->flag);
    }
    if (Aldrene* a = AldreneMgr::GetResidentsAldrene(*c)) a->FreeResident(c->ID);
    c->exists = false;
}

// Puts the player back at the respawn point as a living character and saves. Health is restored
// and the dying clock stopped together: with only one of them done, UpdateDeath or UpdateDying
// would act on the character again.
void CharUpdate::Respawn(Player* p) {
    if (!p) return;
    c->platform = -1;
    c->hpCapDmg = c->spCapDmg = 0;
    c->hp = c->stats.GetMaxHealth();
    c->stamina = MaxStamina();
    c->mp = c->stats.GetMaxMP();
    c->buffs.Clear();
    Player* main = GameStateManager::GetMainPlayer();
    const bool coop = GameStateManager::coopPlayerIdx >= 0 && p->ID == GameStateManager::coopPlayerIdx;
    // The co-op partner returns where the main player does, not at a point of its own.
    c->loc = coop && main ? main->respawnLoc : p->respawnLoc;
    MapMgr::CheckSafeAldrene(*c, p);
    c->traj = {};
    c->state = Character::STATE_GROUND;
    c->anim.SetAnimation("prayout", true, true);
    c->dyingFrame = 0;
    c->ethereal = false;
    // A body burst by the killing blow is whole again: its pieces stay behind
    // no longer, and the parts they stood for are drawn on the hero once more.
    if (c->draw.charGib) c->draw.charGib->active = false;
    // All three remembered places move along, so a death soon after cannot leave the orul at a
    // spot from the previous life.
    lastGroundedLoc = lastSafeGroundedLoc = lastSafeLoc = c->loc;
    if (Aldrene* a = AldreneMgr::Get(AldreneMgr::GetAldreneIn(*c))) a->SetCreedLoadout(p);
    p->camMgr.SnapTo(*c, 16);
    // Written after the place and the creed's loadout are settled, so that the save holds the
    // final state.
    p->WriteCharSave(c);
    if (p->IsHardcoreChallenge() && !ShipLayer(CharCols::GetLayer(c->loc))) GameStateManager::quitGameFrame = 0.1f;
    if (ShipLayer(CharCols::GetLayer(c->loc))) {
        c->face = Character::FACE_RIGHT;
        // Replaces "prayout" from above. UpdateDying looks at this name to decide whether a
        // rescuer comes.
        c->anim.SetAnimation("ashore");
    }
}

void CharUpdate::DraggingRevive(Player* p) {
    if (!p) return;
    p->respawnFrame = 7;
    const Aldrene* in = AldreneMgr::Get(AldreneMgr::GetAldreneIn(*c));
    int creed = in ? in->creed : -1;
    // Away from any Aldrene the player's own creeds decide. The loop does not stop at the first
    // hit, so with several the one with the highest index wins; with none it is 3.
    if (creed < 0) {
        for (int i = 0; i < Player::TOTAL_CREEDS; i++)
            if (p->creedLevel[i] > 0) creed = i;
        if (creed < 0) creed = 3;
    }
    // The creed's priest comes for the fallen; one who fled a creed it wronged
    // is found by the priest of the dark instead.
    std::string rescuer = Aldrene::MerchantKind(Aldrene::MERCHANT_PRIEST);
    const Aldrene* before = AldreneMgr::Get(pAldren);
    if (!in && before && before->creed > 0 && before->creed < Player::TOTAL_CREEDS &&
        p->creedStanding[before->creed] < 0) {
        rescuer = KindNames::PRIEST_DARK;
    } else if (Catalogs::monsterCatalog) {
        const std::string withCreed = rescuer + Creeds::Suffix(creed);
        // The creed's own kind is used only when the catalog knows it; otherwise the plain priest
        // comes.
        if (creed > 0 && Catalogs::monsterCatalog->GetIdxFromString(withCreed) > -1) rescuer = withCreed;
    }
    if (in) {
        bool right = Rand::CoinToss(0.5f);
        // In co-op the sides are fixed, the main player to the right and the partner to the left,
        // so the two do not end up on one spot. Alone it is a coin toss.
        if (GameStateManager::coopPlayerIdx >= 0) right = p->ID != GameStateManager::coopPlayerIdx;
        c->loc.X = in->loc.X + (right ? 160.f : -160.f);
        c->face = right ? Character::FACE_RIGHT : Character::FACE_LEFT;
    } else {
        // Only the direction of the nearest Aldrene is wanted, so comparing squared distances is
        // enough.
        const Aldrene* nearest = nullptr;
        float best = 0;
        for (int i = 0; i < AldreneMgr::count; i++) {
            const Vector2 d = AldreneMgr::aldrenes[i].loc - c->loc;
            const float d2 = d.X * d.X + d.Y * d.Y;
            if (!nearest || d2 < best) {
                nearest = &AldreneMgr::aldrenes[i];
                best = d2;
            }
        }
        if (nearest) c->face = nearest->loc.X < c->loc.X ? Character::FACE_LEFT : Character::FACE_RIGHT;
    }
    // The fallen one's "rescued" frames pose the rescuer who drags it (it is
    // held); a body whose rig lacks the pose is not dragged.
    if (c->anim.CheckAnim("rescued") < 0) return;
    Character* r = CharMgr::Get(CharMgr::AddCharacter(rescuer, c->loc, c->face, -1, Character::TEAM_GOOD_GUYS));
    if (!r) return;
    // The pair is linked before "rescued" starts, since that animation needs the rescuer as
    // holder.
    Character::LinkGrab(*r, *c);
    c->anim.SetAnimation("rescued");
    r->traj = c->traj = {};
}

// Picks a random column near the target and searches it for floor on the caster's own layer, with
// up to ten tries. {-1, -1} means that no place was found, and callers must test for it. The AI's
// attackFrame is reset even then.
Vector2 CharUpdate::GetWarpVec(bool lineOfSight) {
    c->charAI.attackFrame = 0;
    Character* target = CharMgr::Get(c->charAI.targetIdx);
    const Map* m = MapMgr::map;
    if (!target || !target->exists || !m) return {-1, -1};
    const int tx = Map::CellX(target->loc.X), ty = Map::CellY(target->loc.Y);
    const int ownLayer = CharCols::GetLayer(c->loc);
    // A caster inside a boss arena warps only to spots inside it: from outside
    // it would go on casting into a fight that nobody can leave to answer it.
    const int arenaIdx = m->triggerMgr.GetArenaIdx(c->loc);
    const TriggerRect* arena = arenaIdx >= 0 ? &m->triggerMgr.arena[size_t(arenaIdx)] : nullptr;
    for (int tries = 0; tries < 10; tries++) {
        const int col = tx + Rand::GetRandomInt(-8, 8);
        if (col < 0 || col >= m->xUnits) continue;
        const bool up = Rand::CoinToss(0.5f);
        for (int i = 0; i <= 31; i++) {
            // Both directions cover the same 32 rows, from 15 above the target to 16 below. Going
            // up finds the lowest floor of the column first, going down the highest, so the coin
            // toss varies the storey.
            const int r = up ? ty + 16 - i : ty - 15 + i;
            if (r <= 0 || r >= m->yUnits) continue;
            // A standing place is a cell with something in it and nothing in the one over it.
            // Skipping row 0 above keeps r - 1 inside the map.
            if (m->GetCol(col, r) != 0 && m->GetCol(col, r - 1) == 0 && m->GetLayer(col, r - 1) == ownLayer) {
                // The middle of the column, one row over the floor cell: column 5 and row 20 give
                // (352, 608). GetGround then finds the exact height.
                Vector2 pt{64.f * col + 32.f, 32.f * r - 32.f};
                pt.Y = CharCols::GetGround(pt);
                // The first floor found settles the column. If it is refused here or by the sight
                // test, the rest of the column is skipped and the next try draws another.
                if (arena && !arena->Contains(pt)) break;
                if (lineOfSight && !CharAI::CheckLineOfSight(c->loc - Vector2{0, 16}, pt - Vector2{0, 16})) break;
                return pt;
            }
        }
    }
    return {-1, -1};
}

void CharUpdate::Warp() {
    Vector2 v = GetWarpVec(false);
    // Without a place the caster stays where it is.
    if (v.X < 0 && v.Y < 0) return;
    c->loc = v;
    c->charAI.attackFrame = 0;
}

// The element a swing carries: the player's weapon's own, the weapon kind's,
// then a magic buff, each replacing the one before; 0 for none.
int CharUpdate::GetSwooshElement() const {
    int e = 0;
    const LootDef* w = c->equipment.GetMainWeapon();
    if (const Player* p = c->GetPlayer()) {
        const int idx = c->equipment.Slot(CharEquipment::LOADOUT_WEAPON).invIdx;
        if (idx >= 0 && idx < PlayerInv::TOTAL_SLOTS && p->playerInv.inventory[idx])
            e = p->playerInv.inventory[idx]->elemental;
    }
    // Flags 1 to 6 are used directly as the element's number, so the two numberings must stay in
    // step.
    if (w && w->flags >= 1 && w->flags <= 6)
        e = w->flags;
    switch (c->buffs.GetMagicBuff()) {
    case CharBuffs::CHAR_BUFF_FLAME: e = InvLoot::ELEMENTAL_FIRE; break;
    case CharBuffs::CHAR_BUFF_LIT: e = InvLoot::ELEMENTAL_LIGHTNING; break;
    case CharBuffs::CHAR_BUFF_FROST: e = InvLoot::ELEMENTAL_FROST; break;
    case CharBuffs::CHAR_BUFF_POISON: e = InvLoot::ELEMENTAL_POISON; break;
    case CharBuffs::CHAR_BUFF_HOLY: e = InvLoot::ELEMENTAL_HOLY; break;
    case CharBuffs::CHAR_BUFF_DARK: e = InvLoot::ELEMENTAL_DARK; break;
    default: break;
    }
    return e;
}

void CharUpdate::MakeSwooshDraws() {
    CharDraw& d = c->draw;
    if (!d.swooshDraw)
        return;
    // Cleared before the checks below, so a request is used up even when the swing has no element
    // or the shape is missing.
    d.swooshDraw = false;
    const int e = GetSwooshElement();
    const std::vector<Vector3>* shape = ParticleManager::GetSwoosh(ParticleManager::SWOOSH_FIRST_KIND + d.swooshIdx);
    if (e <= 0 || !shape || shape->empty())
        return;
    const int list = e == InvLoot::ELEMENTAL_POISON ? ParticleManager::FORE_NORMAL
                     : e == InvLoot::ELEMENTAL_DARK ? ParticleManager::FORE_SUB
                                                    : ParticleManager::FORE_ADD;
    const bool swing = d.swooshIdx <= 1;   // the two arcs; the thrusts have no direction of travel
    const float cr = std::cos(d.swooshRotation), sr = std::sin(d.swooshRotation);
    auto place = [&](const Vector3& q) {
        // Mirror and scale first, then turn, then move. A mirrored point (10, 0) at size 2 becomes
        // (-20, 0), and a quarter turn makes it (0, -20) from the swing's centre. Turning first
        // would mirror the rotation too.
        Vector2 v{(d.swooshFlip ? -q.X : q.X) * d.swooshSize, q.Y * d.swooshSize};
        return d.swooshLoc + Vector2{v.X * cr - v.Y * sr, v.X * sr + v.Y * cr};
    };
    const int n = int(shape->size());
    // An arc starts at its second point, because the motion is taken from the step between a point
    // and the one before it.
    for (int i = swing ? 1 : 0; i < n; i++) {
        const Vector3& q = (*shape)[i];
        const Vector2 at = place(q);
        const float along = n > 1 ? float(i) / float(n - 1) : 0;
        // Rises from 0 at one end to 0.5 in the middle and falls back, so the bits measure 0.025
        // at the ends and 0.075 at the centre.
        const float t = along < 0.5f ? along : 1 - along;
        // The bits drift back along the arc (their behaviour turns the step around).
        const Vector2 traj = swing ? (at - place((*shape)[i - 1])) * 0.1f : Vector2{0, 0};
        // The point's own angle is negated with the mirroring, so the bits keep lying along the
        // arc.
        const float rot = (d.swooshFlip ? -q.Z : q.Z) + d.swooshRotation;
        ParticleManager::AddParticle(list, ParticleCatalog::ELEMENTAL_BIT, at, traj, 0.025f + 0.1f * t, rot, e, c->ID);
        if (Rand::CoinToss(0.4f))
            ParticleManager::AddParticle(list, ParticleCatalog::ELEMENTAL_DECAY, at, traj, 0.025f + 0.1f * t, rot, e,
                                         c->ID);
    }
}
