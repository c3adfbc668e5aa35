/*
 * Runs one timed message per player and works out which nearby character the player can interact
 * with. MakeMessage starts the clock in messageFrame, Update counts it down to zero, and Draw
 * turns what is left into an opacity. GetCharacterInteraction is separate from that clock: it
 * reads the character slots and changes nothing.
 */
#include "player/PlayerPrompts.h"

#include <algorithm>
#include <cmath>

#include "character/CharMgr.h"
#include "character/Character.h"
#include "combat/HitManager.h"
#include "content/LootDef.h"
#include "content/MonsterDef.h"

#include "map/MapMgr.h"
#include "map/ScrollManager.h"
#include "player/Player.h"
#include "shell/GameStateManager.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"

// A message that arrives too early is dropped, not queued, so a caller that repeats itself each
// frame cannot restart the fade-in.
void PlayerPrompts::MakeMessage(const std::string& text) {
    if (messageFrame >= 0.25f)
        return;
    message = text;
    messageFrame = MESSAGE_TIME;
}

void PlayerPrompts::Update(float frameTime) {
    // AWAITS(prompts): the context prompt choice (open, pick up, door, claim, buy or talk) over the world
    if (messageFrame > 0)
        messageFrame = std::max(0.f, messageFrame - frameTime);
}

namespace {

// Facing value 1 looks right: it faces another standing to its right.
bool Faces(const Character& a, const Character& b) {
    return (a.face == Character::FACE_RIGHT && a.loc.X < b.loc.X) || (a.face == Character::FACE_LEFT && a.loc.X > b.loc.X);
}

}  // namespace

// Walks the slots in order and returns the first match, not the nearest one. Chests, switches and
// traps each end in a return or continue, so they never reach the NPC and stagger tests further
// down.
Point PlayerPrompts::GetCharacterInteraction() const {
    const Point none{-1, -1};
    const Character* me = p ? p->GetCharacter() : nullptr;
    if (!me || !me->exists || me->state != Character::STATE_GROUND)
        return none;
    for (int i = 0; i < CharMgr::maxChars; i++) {
        const Character& o = CharMgr::character[size_t(i)];
        const MonsterDef* d = o.exists && &o != me ? o.GetDef() : nullptr;
        if (!d)
            continue;
        const float dx = std::fabs(o.loc.X - me->loc.X);
        // The heights allowed are lopsided and exclude their ends: with the other character at Y
        // 1000 the player must be between 936 and 1032.
        const bool window = me->loc.Y > o.loc.Y - 64 && me->loc.Y < o.loc.Y + 32;
        const bool meLeft = me->loc.X < o.loc.X;
        const bool chestPose = o.anim.animName == "chest";
        if (d->type == MonsterDef::TYPE_CHEST || (d->type == MonsterDef::TYPE_MIMIC && chestPose)) {
            // A chest opens from its front (a mimic's front is its back); a sack from anywhere.
            const int front = (d->type == MonsterDef::TYPE_MIMIC) == meLeft ? Character::FACE_LEFT : Character::FACE_RIGHT;
            // With the player at X 100 and the object at 180, front is FACE_RIGHT for a chest and
            // FACE_LEFT for a mimic. A sack skips the facing test but still needs the chest pose.
            if (window && (d->flags == MonsterDef::FLAGS_SACK || o.face == front) && dx < REACH && chestPose)
                return {PROMPT_TYPE_CHEST, i};
            continue;
        }
        if (d->type == MonsterDef::TYPE_SWITCH) {
            if (!window || dx >= REACH)
                continue;
            const bool obelisk = d->flags == MonsterDef::FLAGS_OBELISK;
            const bool reached = obelisk ? p->runes[0] && Faces(*me, o)
                                         : o.face == (meLeft ? Character::FACE_RIGHT : Character::FACE_LEFT);
            if (reached && (obelisk || o.anim.animName == "open"))
                return {PROMPT_TYPE_SWITCH, i};
            continue;
        }
        if (d->type == MonsterDef::TYPE_TRIPWIRE || d->type == MonsterDef::TYPE_TRAP ||
            d->type == MonsterDef::TYPE_DESTRUCTIBLE_TRAP || d->type == MonsterDef::TYPE_MIMIC)
            continue;
        if (MapMgr::entityMgr.OnActiveSkiff(*me)) continue;
        if (o.npcIdx > -1 && !o.ethereal && o.npcIdx < Player::TOTAL_NPCS && p->npcStanding[size_t(o.npcIdx)] >= 0 &&
            std::fabs(o.loc.Y - me->loc.Y) < 10 && Faces(*me, o) && dx < REACH)
            return {PROMPT_TYPE_NPC, i};
        const bool staggered = o.anim.animName == "stagger" || (o.anim.animName == "downed" && o.update.canStomp);
        if (window && staggered && !HitManager::GetSameTeam(o, *me) && Faces(*me, o) && dx < STAGGER_REACH) {
            // A target that can be stomped offers that first, with no weapon needed; the other
            // prompt needs active equipment and a main weapon that is neither bow nor whip.
            if (o.update.canStomp)
                return {PROMPT_TYPE_STOMP, i};
            const LootDef* w = me->equipment.active ? me->equipment.GetMainWeapon() : nullptr;
            if (w && w->type != LootDef::WEAP_TYPE_BOW && w->type != LootDef::WEAP_TYPE_WHIP)
                return {PROMPT_TYPE_EXE, i};
        }
    }
    return none;
}

// On a 1920 x 1080 view, a text 350 wide gives a box at X 760, Y 900, 400 wide. With co-op on, the
// centre moves from 960 to 1440 for the co-op player and to 480 for the other.
Rectangle PlayerPrompts::GetTextRect(const Player* player, const std::string& text) {
    const Vector2 view = ScrollManager::screenSize;
    const float w = Text::GetStringSpace(text, TEXT_SIZE, const_cast<Player*>(player), 0) + 50;
    float cx = view.X / 2;
    if (player && GameStateManager::coopPlayerIdx >= 0)
        cx += player->ID == GameStateManager::coopPlayerIdx ? view.X / 4 : -view.X / 4;
    return Rectangle{int(cx - w / 2), int(view.Y - 180), int(w), int(BOX_HEIGHT)};
}

float PlayerPrompts::MessageAlpha(float frame) {
    if (frame <= 0)
        return 0;
    // With 3 seconds in all, 2.75 left gives 0.5, 2.5 gives 1, and 0.25 gives 0.5 again.
    return std::clamp(std::min((MESSAGE_TIME - frame) / 0.5f, frame / 0.5f), 0.f, 1.f);
}

void PlayerPrompts::Draw() {
    // AWAITS(prompts): the context prompts' glyphs and text boxes, each at its own fade
    const float a = MessageAlpha(messageFrame);
    if (a <= 0 || message.empty())
        return;
    Rectangle r = GetTextRect(p, message);
    r.Y -= 100;
    InterfaceRender::DrawRect(r, 0.7f * a);
    Text::DrawText(message, Vector2{r.X + r.Width / 2.f, r.Y + r.Height / 2.f - 14}, Color{1, 1, 1, a}, TEXT_SIZE,
                   Text::ALIGN_CENTER, p, 0);
}
