/*
 * Publishes a player's rest at a shrine as a record of twelve integers, and turns another user's
 * downloaded record into a character standing at the same shrine. BuildRecord sets the layout that
 * ProcessAldreneDownload reads back: shrine, creed, level, creed level, then eight integers of
 * equipment text. Downloads arrive in a buffer shared through OnlineServiceMgr, which also holds
 * the set of visitors already placed.
 */
#include "world/online/AldreneVisitor.h"

#include <cmath>
#include <string>

#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "world/combat/CharAI.h"
#include "world/combat/CharEquipment.h"
#include "content/LootDef.h"
#include "core/GameConsole.h"
#include "core/Rand.h"
#include "world/map/AldreneMgr.h"
#include "gfx/ScrollManager.h"
#include "onlineclient/DataConversion.h"
#include "world/online/OnlineServiceMgr.h"
#include "world/player/Player.h"
#include "world/game/GameStateManager.h"
#include "content/KindNames.h"

namespace {
void Log(const std::string& s) { GameConsole::WriteLine(s); }

std::string ToBytes(const std::u16string& s) {
    std::string out;
    for (char16_t ch : s) out.push_back(static_cast<char>(static_cast<uint8_t>(ch)));
    return out;
}

// The step through uint8_t prevents sign extension where char is signed: byte 0xE9 must become
// 0x00E9, not 0xFFE9.
std::u16string ToUnits(std::string_view s) {
    std::u16string out;
    for (char ch : s) out.push_back(static_cast<char16_t>(static_cast<uint8_t>(ch)));
    return out;
}
}  // namespace

std::array<int32_t, AldreneVisitor::RECORD_LEN> AldreneVisitor::BuildRecord(const Aldrene& a, const Player& p,
                                                                          const Character& c) {
    std::array<int32_t, RECORD_LEN> r{};
    r[0] = a.ID;
    r[1] = a.creed;
    r[2] = p.stats.level;
    // A creed outside the table gives level 0 instead of an out-of-range index.
    r[3] = a.creed >= 0 && a.creed < Player::TOTAL_CREEDS ? p.creedLevel[size_t(a.creed)] : 0;
    DataConversion::StringToIntArray(ToBytes(c.equipment.SerializeToString()), r, 4, 8);
    return r;
}

void AldreneVisitor::Publish(const Aldrene& a, const Player& p, const Character* c) {
    if (a.shrine || !c || !OnlineServiceMgr::onlineInited) return;
    const std::array<int32_t, RECORD_LEN> r = BuildRecord(a, p, *c);
    OnlineServiceMgr::GetLeaderboard("ALDRENE", OnlineServiceMgr::LEADER_STATE_FINDING_ALDRENE_FOR_WRITE, r.data(),
                                     RECORD_LEN);
}

bool AldreneVisitor::ProcessAldreneDownload(uint64_t author) {
    const std::array<int32_t, RECORD_LEN>& r = OnlineServiceMgr::aldreneBuffer;
    if (author == OnlineServiceMgr::onlineID) {
        Log("It's me!");
        return false;
    }
    const int shrine = r[0];
    // The separator keeps pairs distinct: author 4 at shrine 23 and author 42 at shrine 3 would
    // both read "423" without it.
    const std::string key = std::to_string(author) + "_" + std::to_string(shrine);
    if (OnlineServiceMgr::aldrenSeen.count(key)) {
        Log("Already seen!");
        return false;
    }
    // The record comes from another player: a shrine this world has not placed is skipped.
    Aldrene* a = AldreneMgr::Get(shrine);
    if (!a) {
        Log("No such Aldrene: " + std::to_string(shrine) + ".");
        return false;
    }
    const Player* main = GameStateManager::GetMainPlayer();
    // The shrine number is compared with the table size before it indexes aldreneCreed; an entry
    // of 0 means the main player has not claimed this shrine.
    if (!main || shrine >= Player::TOTAL_ALDRENES || main->aldreneCreed[size_t(shrine)] == 0) {
        Log("Vacant!");
        return false;
    }
    const Vector2 cam = ScrollManager::scroll;
    // The two distances are summed, so offsets of 600 and 500 give 1100 and are refused. The
    // visitor is not marked as seen, so the same record can still succeed later.
    if (std::fabs(a->loc.X - cam.X) + std::fabs(a->loc.Y - cam.Y) >= NEAR_CAMERA) return false;
    const bool right = Rand::CoinToss(0.5f);
    // The visitor stands at one side of the shrine, facing it. With left 8, right 10 and bottom
    // 20, the spots are (704, 576) and (512, 576); the height is replaced by the ground's below.
    const Vector2 at{right ? 64.0f * a->right + 64 : 64.0f * a->left, 32.0f * a->bottom - 64};
    Character* v = CharMgr::Get(CharMgr::AddCharacter(KindNames::HERO, at, right ? Character::FACE_LEFT : Character::FACE_RIGHT,
                                                      -1, Character::TEAM_GOOD_GUYS));
    if (!v) return false;
    // Marked only once the character exists, so a failed spawn does not use up the visit.
    OnlineServiceMgr::aldrenSeen.insert(key);
    CharEquipment& eq = v->equipment;
    eq.Reset();
    eq.InitFromString(ToUnits(DataConversion::IntArrayToString(r, 4, 8).substr(0, CharEquipment::APPEARANCE_LENGTH)));
    eq.SetTwoHandeds();
    eq.active = true;
    Log("Aldrene: " + std::to_string(shrine));
    Log("Creed: " + std::to_string(r[1]));
    Log("Level: " + std::to_string(r[2]));
    Log("Devotion: " + std::to_string(r[3]));
    for (int t = 0; t < 4; t++)
        if (const LootDef* d = eq.GetArmorDef(t)) Log(d->Title(0));
    // The height is set to the ground's before the state becomes STATE_GROUND, so that the two
    // agree.
    v->loc.Y = CharCols::GetGround(v->loc);
    v->aldreneIdx = shrine;
    v->state = Character::STATE_GROUND;
    v->anim.SetAnimation("idle");
    v->charAI.job = CharAI::JOB_ALDRENE_SPOT;
    v->charAI.attackType = CharAI::ATTACK_ALDREN_FIND_ALTAR;
    v->charAI.attackFrame = 10;
    v->charAI.alertMode = CharAI::ALERT_MODE_ACTIVE;
    v->charAI.alertFrame = 10;
    return true;
}
