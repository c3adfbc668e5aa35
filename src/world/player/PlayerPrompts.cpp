/*
 * Chooses the context prompt a player sees, fades it and draws it along with the short centre
 * message. Update clears the active flags, has UpdatePrompts ask the Aldrene, character, trigger,
 * pickup and bottle managers in order of priority, then moves each alpha toward its flag. Draw
 * goes by alpha, so a prompt stays visible while it fades out. InteractionWith is the shared test
 * of what a character offers: GetCharacterInteraction uses it for the prompt, and
 * GetUseInteraction for the use key, helped by the lever or chest remembered in shownPoint and
 * shownAge.
 */
#include "world/player/PlayerPrompts.h"

#include <algorithm>
#include <cmath>

#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "world/combat/HitManager.h"
#include "content/LocStrings.h"
#include "content/LootDef.h"
#include "content/MonsterDef.h"
#include "world/map/AldreneMgr.h"
#include "world/map/MapMgr.h"
#include "world/map/Map.h"
#include "world/map/TriggerMgr.h"
#include "world/online/BottleMessageMgr.h"
#include "gfx/ScrollManager.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "ui/Utf8.h"

namespace {

// The texts of each prompt: a glyph (0 none), then the string id.
struct PromptText {
    int glyph, str;
};
// Rows follow the PROMPT_* numbers and entries the MSG_* numbers, so neither may be reordered
// alone. The door row is indexed by trigger type instead, and its size is the upper bound
// UpdatePrompts checks types against. Only string ids are stored, so the language can change
// later.
const std::vector<PromptText> TEXTS[PlayerPrompts::TOTAL_PROMPTS] = {
    {{Text::CHAR_B, LocStrings::STR_OPEN_CHEST},
     {0, LocStrings::STR_PULL_LEVER},
     {0, LocStrings::STR_READ_MESSAGE},
     {0, LocStrings::STR_TOUCH_OBELISK}},
    {{Text::CHAR_B, LocStrings::STR_PICK_UP}},
    {{Text::CHAR_B, LocStrings::STR_OPEN_DOOR},
     {Text::CHAR_B, LocStrings::STR_OPEN_DOOR},
     {0, LocStrings::STR_KICK_LADDER},
     {0, LocStrings::STR_SECRET_DOOR},
     {0, LocStrings::STR_SECRET_SLASH},
     {0, LocStrings::STR_AREA},
     {0, LocStrings::STR_LIGHT_CANDLE}},
    {{Text::CHAR_RB, LocStrings::STR_CLAIM_ALDRENE},
     {Text::CHAR_START, LocStrings::STR_EQUIP_ICON},
     {Text::CHAR_DPAD_LEFT_RIGHT, LocStrings::STR_SELECT_ICON},
     {Text::CHAR_DPAD_UP, LocStrings::STR_SELECT_CONSUMABLES},
     {Text::CHAR_RB, LocStrings::STR_DESECRATE_ALDRENE},
     {Text::CHAR_RB, LocStrings::STR_LIGHT_CANDLE}},
    {{Text::CHAR_B, LocStrings::STR_TALK_TO_PRIEST},
     {0, LocStrings::STR_TALK_TO_MERCHANT},
     {0, LocStrings::STR_TALK_TO_BLACKSMITH},
     {0, LocStrings::STR_TALK_TO_MAGE},
     {0, LocStrings::STR_PRAY_AT_ALTAR},
     {0, LocStrings::STR_TALK}},
};

std::string BuildText(const PromptText& t) {
    std::string s;
    if (t.glyph) s = Utf8::Encode(t.glyph) + " ";
    return s + LocStrings::GetLocString(t.str);
}

bool Plays(const Character& c, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (c.anim.animName == n) return true;
    return false;
}

}  // namespace

PlayerPrompts::PlayerPrompts(Player* owner) : p(owner) {
    // The number picks the row of TEXTS and decides IsGlyph; Reset leaves it and the owner alone.
    for (int i = 0; i < TOTAL_PROMPTS; i++) prompt[size_t(i)].prompt = i;
}

void PlayerPrompts::Reset() {
    message.clear();
    messageFrame = 0;
    promptPoint = shownPoint = {-1, -1};
    shownAge = 0;
    for (Prompt& pr : prompt) {
        pr.active = false;
        pr.alpha = 0;
        pr.msgIdx = 0;
        pr.loc = {};
        pr.msg.clear();
    }
}

void PlayerPrompts::MakeMessage(const std::string& text) {
    // A message that comes too early is dropped, not queued.
    if (messageFrame >= 0.25f)
        return;
    message = text;
    // At full time MessageAlpha gives 0, so the new text fades in from nothing; an old one with
    // 0.2 s left vanishes from an alpha of 0.4.
    messageFrame = MESSAGE_TIME;
}

void PlayerPrompts::Update(float frameTime) {
    // Aged before UpdatePrompts, which sets it back to 0 while the lever or chest prompt is still
    // being chosen.
    shownAge += frameTime;
    for (Prompt& pr : prompt) pr.active = false;
    const Character* c = p ? p->GetCharacter() : nullptr;
    // An open inventory or dialog leaves the flags cleared, so prompts fade out behind it.
    if (c && c->exists && !p->playerInv.active && !p->dialog.active) UpdatePrompts();
    if (messageFrame > 0) {
        messageFrame = std::max(0.f, messageFrame - frameTime);
        // A message hides the prompts only after UpdatePrompts has run, so promptPoint and
        // shownPoint stay current for the use key.
        for (Prompt& pr : prompt) pr.active = false;
    }
    // Ten per second makes a full fade last 0.1 s, about six updates at 60 per second.
    for (Prompt& pr : prompt)
        pr.alpha = pr.active ? std::min(1.f, pr.alpha + 10 * frameTime) : std::max(0.f, pr.alpha - 10 * frameTime);
}

void PlayerPrompts::Show(int which, int msgIdx, Vector2 loc) {
    // A later Show for the same prompt overwrites the earlier one. The location outlives the
    // active flag, so a fading glyph stays where it stood.
    Prompt& pr = prompt[size_t(which)];
    pr.active = true;
    pr.msgIdx = msgIdx;
    pr.loc = loc;
}

void PlayerPrompts::UpdatePrompts() {
    const Character* c = p->GetCharacter();
    // 1. In an Aldrene: claiming it, desecrating it, or what its residents offer.
    if (const Aldrene* in = AldreneMgr::Get(AldreneMgr::GetAldreneIn(*c))) {
        // One number carries two cases: below ALDRENE_OTHER_CREED it is an Aldrene index, from
        // there on it is that offset plus an index, so offset + 3 means Aldrene 3 under another
        // creed. Negative means neither.
        const int k = AldreneMgr::GetAldreneClaim(p, in->ID);
        if (k >= 0 && k < AldreneMgr::ALDRENE_OTHER_CREED) {
            const Aldrene* a = AldreneMgr::Get(k);
            // The fallback text, replaced below by the shrine, claim or select one. If none of
            // them applies it stays on and the function goes on, so a prompt of another kind can
            // show beside it.
            Show(PROMPT_ALDRENE_CLAIM, MSG_ALDRENE_EQUIP, in->loc);
            if (a && a->shrine) {
                Show(PROMPT_ALDRENE_CLAIM, MSG_ALDRENE_SHRINE, in->loc - Vector2{0, 30});
                return;
            }
            if (p->playerInv.GetEquippedCreed() >= 0) {
                Show(PROMPT_ALDRENE_CLAIM, MSG_ALDRENE_CLAIM, in->loc);
                return;
            }
            if (p->playerInv.GetSlottedCreed() >= 0) {
                Show(PROMPT_ALDRENE_CLAIM, MSG_ALDRENE_SELECT, in->loc);
                return;
            }
        } else if (k >= AldreneMgr::ALDRENE_OTHER_CREED) {
            const Aldrene* a = AldreneMgr::Get(k - AldreneMgr::ALDRENE_OTHER_CREED);
            // The range tests guard the creedLevel index. A creed of 0 or one past the end leaves
            // noRank false, and no desecration is offered.
            const bool noRank = a && a->creed > 0 && a->creed < Player::TOTAL_CREEDS && p->creedLevel[size_t(a->creed)] <= 0;
            if (a && !a->shrine && noRank && a->desecrationFrame <= 0 && p->playerInv.GetEquippedCreedusable() >= 0) {
                Show(PROMPT_ALDRENE_CLAIM, MSG_ALDRENE_DESECRATE, a->loc);
                return;
            }
        }
        const int b = AldreneMgr::GetAldreneBuy(p, in->ID);
        if (b >= 0) {
            prompt[PROMPT_ALDRENE_BUY].active = true;
            // Values below BASE_CHARS are resident slots and double as the message index;
            // CHAR_ICON stands apart from them.
            if (b < Aldrene::BASE_CHARS) {
                const Character* r = CharMgr::Get(in->aldreneChar[size_t(b)].charIdx);
                const float up = r && r->anim.animName == "sit" ? 100.f : 140.f;
                Show(PROMPT_ALDRENE_BUY, b, (r ? r->loc : in->loc) - Vector2{0, up});
                return;
            }
            if (b == AldreneMgr::CHAR_ICON) {
                Show(PROMPT_ALDRENE_BUY, MSG_BUY_LEVEL, in->loc - Vector2{0, 60});
                return;
            }
        }
    }
    // 2-5: what the character faces, a door, a pickup.
    promptPoint = GetCharacterInteraction();
    const Character* o = CharMgr::Get(promptPoint.Y);
    const MonsterDef* od = o ? o->GetDef() : nullptr;
    // Talking comes before doors and pickups, while chests, levers and staggered foes wait until
    // after both.
    if (promptPoint.X == PROMPT_TYPE_NPC && o) {
        // Height of the glyph above the feet, and the adjustments add up: a sitting scarecrow gets
        // 140 - 40 + 60 = 160. Y grows downward, hence the subtraction.
        float up = 140;
        if (Plays(*o, {"sit", "sadledge"})) up -= 40;
        if (o->anim.animName == "jest") up += 50;
        if (od && od->def == "scarecrow") up += 60;
        Show(PROMPT_ALDRENE_BUY, MSG_TALK, o->loc - Vector2{0, up});
        return;
    }
    if (MapMgr::map) {
        const TriggerMgr& tm = MapMgr::map->triggerMgr;
        const int d = tm.GetDoorIntersect(*p);
        const int type = tm.GetTriggerType(d);
        // The trigger type is also the text index, so it must lie inside the row. Secret doors get
        // no prompt here, and the search goes on to pickups.
        if (d >= 0 && type != Trigger::TYPE_SECRET_DOOR && type >= 0 && type < int(TEXTS[PROMPT_DOOR].size())) {
            Show(PROMPT_DOOR, type, c->loc);
            return;
        }
    }
    const int pk = MapMgr::pickupMgr.GetPickup(*p);
    if (pk >= 0) {
        Show(PROMPT_PICK_UP, 0, MapMgr::pickupMgr.pickup[size_t(pk)].loc - Vector2{0, 60});
        return;
    }
    if (o && od) {
        switch (promptPoint.X) {
        case PROMPT_TYPE_CHEST:
            // Remembered only when this prompt is really chosen: a chest passed over for a door or
            // a pickup earns no grace for the use key.
            shownPoint = promptPoint;
            shownAge = 0;
            if (od->flags == MonsterDef::FLAGS_SACK) Show(PROMPT_PICK_UP, 0, o->loc - Vector2{0, 85});
            else Show(PROMPT_OPEN, MSG_OPEN_CHEST, o->loc - Vector2{0, 100});
            return;
        case PROMPT_TYPE_SWITCH:
            shownPoint = promptPoint;
            shownAge = 0;
            if (od->flags == MonsterDef::FLAGS_OBELISK) Show(PROMPT_OPEN, MSG_OPEN_OBELISK, o->loc - Vector2{0, 120});
            else Show(PROMPT_OPEN, MSG_OPEN_SWITCH, o->loc - Vector2{0, 100});
            return;
        // Not remembered in shownPoint, so executions and stomps get no grace.
        case PROMPT_TYPE_EXE:
        case PROMPT_TYPE_STOMP: Show(PROMPT_OPEN, MSG_OPEN_SWITCH, o->loc - Vector2{0, 140}); return;
        default: break;
        }
    }
    // A bottle message at hand, unless a boss fight has closed the arena.
    if (MapMgr::map && MapMgr::map->triggerMgr.GetActiveArenaIdx(*c) > -1)
        return;
    if (const BottleMessage* bottle = BottleMessageMgr::Get(BottleMessageMgr::GetBottle(*c)))
        Show(PROMPT_OPEN, MSG_OPEN_BOTTLE, bottle->loc - Vector2{0, 70});
}

namespace {

// Facing value 1 looks right: it faces another standing to its right.
bool Faces(const Character& a, const Character& b) {
    // The comparisons are strict: two characters at the same X face each other in neither
    // direction.
    return (a.face == Character::FACE_RIGHT && a.loc.X < b.loc.X) || (a.face == Character::FACE_LEFT && a.loc.X > b.loc.X);
}

}  // namespace

int PlayerPrompts::InteractionWith(const Character& me, int i, bool grace) const {
    const Character& o = CharMgr::character[size_t(i)];
    // An empty slot and the asking character itself end up with no definition and so offer
    // nothing.
    const MonsterDef* d = o.exists && &o != &me ? o.GetDef() : nullptr;
    if (!d)
        return -1;
    const float dx = std::fabs(o.loc.X - me.loc.X);
    // With the other at Y 500, the asking character must stand between 436 and 532, both ends
    // excluded.
    const bool window = me.loc.Y > o.loc.Y - 64 && me.loc.Y < o.loc.Y + 32;
    const bool meLeft = me.loc.X < o.loc.X;
    const bool chestPose = o.anim.animName == "chest";
    const float reach = grace ? USE_GRACE_REACH : REACH;
    // A mimic out of its chest pose skips this block and is turned away with the traps below.
    if (d->type == MonsterDef::TYPE_CHEST || (d->type == MonsterDef::TYPE_MIMIC && chestPose)) {
        // A chest opens from its front (a mimic's front is its back); a sack from anywhere.
        const int front = (d->type == MonsterDef::TYPE_MIMIC) == meLeft ? Character::FACE_LEFT : Character::FACE_RIGHT;
        // Seen from its left, a chest must have FACE_RIGHT and a mimic FACE_LEFT. Grace waives the
        // side for chests but refuses mimics, unless they carry the sack flag.
        const bool side = grace ? d->type == MonsterDef::TYPE_CHEST : o.face == front;
        // The pose is required even for a sack, so one that has left the "chest" animation offers
        // nothing.
        if (window && (d->flags == MonsterDef::FLAGS_SACK || side) && dx < reach && chestPose)
            return PROMPT_TYPE_CHEST;
        return -1;
    }
    if (d->type == MonsterDef::TYPE_SWITCH) {
        if (!window || dx >= reach)
            return -1;
        const bool obelisk = d->flags == MonsterDef::FLAGS_OBELISK;
        // Grace is for levers still in the "open" pose, whichever way they face; an obelisk must
        // be faced now.
        if (grace)
            return !obelisk && o.anim.animName == "open" ? PROMPT_TYPE_SWITCH : -1;
        // An obelisk needs the first rune and the player turned toward it, in any pose. A lever
        // goes by its own facing instead: FACE_RIGHT when approached from the left.
        const bool reached = obelisk ? p->runes[0] && Faces(me, o)
                                     : o.face == (meLeft ? Character::FACE_RIGHT : Character::FACE_LEFT);
        return reached && (obelisk || o.anim.animName == "open") ? PROMPT_TYPE_SWITCH : -1;
    }
    if (grace)
        return -1;
    if (d->type == MonsterDef::TYPE_TRIPWIRE || d->type == MonsterDef::TYPE_TRAP ||
        d->type == MonsterDef::TYPE_DESTRUCTIBLE_TRAP || d->type == MonsterDef::TYPE_MIMIC)
        return -1;
    // Aboard an active skiff there is no talking, execution or stomp; chests and levers were
    // settled above.
    if (MapMgr::entityMgr.OnActiveSkiff(me)) return -1;
    // The npcIdx bounds come before npcStanding is read and must stay there. Talking wants nearly
    // level ground, less than 10 apart in Y, which is tighter than the window used for the rest.
    if (o.npcIdx > -1 && !o.ethereal && o.npcIdx < Player::TOTAL_NPCS && p->npcStanding[size_t(o.npcIdx)] >= 0 &&
        std::fabs(o.loc.Y - me.loc.Y) < 10 && Faces(me, o) && dx < REACH)
        return PROMPT_TYPE_NPC;
    const bool staggered = o.anim.animName == "stagger" || (o.anim.animName == "downed" && o.update.canStomp);
    if (window && staggered && !HitManager::GetSameTeam(o, me) && Faces(me, o) && dx < STAGGER_REACH) {
        // A stomp comes first and needs no weapon. An execution needs active equipment with a main
        // weapon that is neither bow nor whip.
        if (o.update.canStomp)
            return PROMPT_TYPE_STOMP;
        const LootDef* w = me.equipment.active ? me.equipment.GetMainWeapon() : nullptr;
        if (w && w->type != LootDef::WEAP_TYPE_BOW && w->type != LootDef::WEAP_TYPE_WHIP)
            return PROMPT_TYPE_EXE;
    }
    return -1;
}

Point PlayerPrompts::GetCharacterInteraction() const {
    const Point none{-1, -1};
    const Character* me = p ? p->GetCharacter() : nullptr;
    if (!me || !me->exists || me->state != Character::STATE_GROUND)
        return none;
    // The lowest slot wins, not the nearest character.
    for (int i = 0; i < CharMgr::maxChars; i++)
        if (const int kind = InteractionWith(*me, i, false); kind >= 0)
            return {kind, i};
    return none;
}

Point PlayerPrompts::GetUseInteraction() const {
    const Point now = GetCharacterInteraction();
    // An interaction at hand beats the remembered one. The slot is also checked against maxChars
    // before it is used as an index.
    if (now.X >= 0 || shownPoint.X < 0 || shownAge > USE_GRACE || shownPoint.Y < 0 || shownPoint.Y >= CharMgr::maxChars)
        return now;
    const Character* me = p->GetCharacter();
    if (!me || !me->exists || me->state != Character::STATE_GROUND)
        return now;
    // The remembered slot is tested afresh, since its character may have moved, changed pose or
    // gone. A lever 200 away whose prompt showed 0.3 s ago still answers, as the grace reach is
    // 240; after 0.6 s it does not.
    return InteractionWith(*me, shownPoint.Y, true) == shownPoint.X ? shownPoint : now;
}

Rectangle Prompt::GetTextRect(const Player* player, const std::string& text) {
    const Vector2 view = ScrollManager::screenSize;
    const float w =
        Text::GetStringSpace(text, PlayerPrompts::TEXT_SIZE, PlayerMgr::ProfileOf(player), Text::REPLACE_ICONS_GAME) +
        50;
    float cx = view.X / 2;
    // On a 1280 wide screen the centre is 640 alone; with two players it is 960 for the co-op
    // player and 320 for the main one. A text 200 wide then gives the co-op player a box from 835
    // to 1085.
    if (player && GameStateManager::coopPlayerIdx >= 0)
        cx += player->ID == GameStateManager::coopPlayerIdx ? view.X / 4 : -view.X / 4;
    return Rectangle{int(cx - w / 2), int(view.Y - 180), int(w), int(PlayerPrompts::BOX_HEIGHT)};
}

float PlayerPrompts::MessageAlpha(float frame) {
    if (frame <= 0)
        return 0;
    // The frame counts down from 3: at 2.75 the rising side gives 0.5, at 1.5 both exceed 1 and
    // are clamped, at 0.25 the falling side gives 0.5.
    return std::clamp(std::min((MESSAGE_TIME - frame) / 0.5f, frame / 0.5f), 0.f, 1.f);
}

// For these prompts the texts in TEXTS are built but not drawn; the box is left to doors and the
// Aldrene claim texts other than the shrine's.
bool Prompt::IsGlyph() const {
    return prompt == PlayerPrompts::PROMPT_OPEN || prompt == PlayerPrompts::PROMPT_PICK_UP ||
           prompt == PlayerPrompts::PROMPT_ALDRENE_BUY ||
           (prompt == PlayerPrompts::PROMPT_ALDRENE_CLAIM && msgIdx == PlayerPrompts::MSG_ALDRENE_SHRINE);
}

void Prompt::Draw(Player* player) const {
    if (alpha <= 0) return;
    if (IsGlyph()) {
        // The use key's glyph over the world point (the bound key's name on a keyboard).
        std::string glyph = Utf8::Encode(Text::CHAR_B);
        // Converted on each draw, so the glyph keeps to its world point as the view scrolls.
        const Vector2 at = ScrollManager::GetScreenLoc(loc, ScrollManager::PLAY_DEPTH);
        Text::DrawText(glyph, at, Color{1, 1, 1, alpha}, PlayerPrompts::GLYPH_SIZE, Text::ALIGN_CENTER,
                       PlayerMgr::ProfileOf(player), Text::REPLACE_ICONS_GAME);
        return;
    }
    // PlayerPrompts::Draw fills msg just before calling this; an index outside the row draws
    // nothing.
    if (msgIdx < 0 || msgIdx >= int(msg.size())) return;
    std::string text = msg[size_t(msgIdx)];
    const Rectangle r = GetTextRect(player, text);
    InterfaceRender::DrawRect(r, PlayerPrompts::BOX_ALPHA * alpha);
    Text::DrawText(text, Vector2{r.X + r.Width / 2.f, r.Y + r.Height / 2.f - 14}, Color{1, 1, 1, alpha},
                   PlayerPrompts::TEXT_SIZE, Text::ALIGN_CENTER, PlayerMgr::ProfileOf(player),
                   Text::REPLACE_ICONS_GAME);
}

void PlayerPrompts::Draw() {
    for (Prompt& pr : prompt) {
        if (pr.alpha <= 0) continue;
        // The texts in the language of the moment.
        pr.msg.clear();
        for (const PromptText& t : TEXTS[pr.prompt]) pr.msg.push_back(BuildText(t));
        pr.Draw(p);
    }
    const float a = MessageAlpha(messageFrame);
    if (a <= 0 || message.empty())
        return;
    Rectangle r = GetTextRect(p, message);
    // The message box spans 280 to 210 above the bottom and a prompt box 180 to 110, so a prompt
    // still fading out is not covered.
    r.Y -= 100;
    InterfaceRender::DrawRect(r, 0.7f * a);
    Text::DrawText(message, Vector2{r.X + r.Width / 2.f, r.Y + r.Height / 2.f - 14}, Color{1, 1, 1, a}, TEXT_SIZE,
                   Text::ALIGN_CENTER, PlayerMgr::ProfileOf(p), 0);
}
