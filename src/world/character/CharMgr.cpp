#include "world/character/CharMgr.h"

#include <new>

#include "core/GameConsole.h"
#include "gfx/CharEffects.h"
#include "world/map/Seg.h"
#include "world/online/CharSequenceMgr.h"
#include "world/online/PropCharMgr.h"
#include "world/player/Player.h"
#include "core/DebugMgr.h"
#include "world/character/CharCapeVertexBufferDraw.h"
#include "world/character/CharRobeVertexBufferDraw.h"
#include "gfx/ScrollManager.h"
#include "world/game/GameStateManager.h"

void CharMgr::Init() {
    for (int i = 0; i < MAX_CHARS; i++) character[i].ID = i;
}

void CharMgr::Reset() {
    // Each slot starts over as a new character: a slot filled by hand (not
    // through Init) would otherwise carry its last occupant's animation,
    // grabs and drawing state.
    for (int i = 0; i < MAX_CHARS; i++) {
        character[i].~Character();
        new (&character[i]) Character(i);
    }
    maxChars = 0;
    areEnemies = false;
}

int CharMgr::AddCharacter(const std::string& monster, Vector2 loc, int face, int keyIdx, int team) {
    // Until a character is bound to the main player, its recorded slot is 0.
    Character* mainChar = GameStateManager::GetMainCharacter();
    int reserved = mainChar ? mainChar->ID : 0;
    for (int i = 0; i < MAX_CHARS; i++) {
        Character& c = character[i];
        if (c.exists || i == reserved) continue;
        c.Init(monster, loc, face, keyIdx, team);
        if (!c.exists) {
            GameConsole::WriteLine("No character kind named \"" + monster + "\"");
            return -1;
        }
        if (maxChars < i + 1) maxChars = i + 1;
        return i;
    }
    return -1;
}

int CharMgr::AddCharacter(const Seg& seg, int mapIdx) {
    int idx = AddCharacter(seg.texture, seg.loc, seg.intFlag, -1, Character::TEAM_BAD_GUYS);
    if (idx > -1) character[idx].mapIdx = mapIdx;
    return idx;
}

Character* CharMgr::GetPlayerCharacter(const Player* player) {
    return player ? Get(player->charIdx) : nullptr;
}

void CharMgr::Update(float frameTime) {
    if (DebugMgr::disableCharUpdates) {
        for (Character& c : character)
            if (c.exists && c.playerIdx >= 0)
                if (Player* p = c.GetPlayer()) c.keys.Update(p->gamepadIdx);
        return;
    }
    // A character added into a higher slot during the pass is updated in
    // this pass; one added into a lower slot waits for the next frame.
    int highest = 0;
    for (int i = 0; i < MAX_CHARS; i++) {
        if (!character[i].exists) continue;
        highest = i + 1;
        character[i].Update(frameTime);
    }
    // Keep every slot that exists now inside the bound, including one
    // spawned below the last visited slot during the pass.
    for (int i = MAX_CHARS - 1; i >= highest; i--)
        if (character[i].exists) {
            highest = i + 1;
            break;
        }
    maxChars = highest;
    PropCharMgr::Update();
    CharSequenceMgr::Update();
}

void CharMgr::Draw() {
    CharEffects::dyingBossMode = false;
    if (DebugMgr::disableCharDraw || !DebugMgr::drawChars) return;
    CharCapeVertexBufferDraw::SetProjection(ScrollManager::screenSize);
    CharRobeVertexBufferDraw::SetProjection(ScrollManager::screenSize);
    PropCharMgr::Draw();
    areEnemies = false;
    for (int i = maxChars - 1; i >= 0; i--) {
        Character& c = character[i];
        if (!c.exists || c.aldreneIdx != -1 || c.grabbedByExe != -1) continue;
        c.Draw(false);
        if (c.grabbingExe > -1) {
            Character* victim = Get(c.grabbingExe);
            if (victim && victim->exists) victim->Draw(false);
        }
    }
    CharSequenceMgr::Draw();
}

void CharMgr::DrawAldreneChars() {
    CharCapeVertexBufferDraw::SetProjection(ScrollManager::screenSize);
    CharRobeVertexBufferDraw::SetProjection(ScrollManager::screenSize);
    for (int i = maxChars - 1; i >= 0; i--) {
        Character& c = character[i];
        if (c.exists && c.aldreneIdx != -1) c.Draw(false);
    }
}

void CharMgr::DrawDyingBosses() {
    for (int i = maxChars - 1; i >= 0; i--) {
        Character& c = character[i];
        if (c.exists && c.boss && c.dyingFrame > 0 && c.dyingFrame < 1.6f) c.Draw(true);
    }
}
