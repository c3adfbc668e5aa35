/*
 * Translates achievement ids into the names the online service knows, and sets, queries and resets
 * them there. Awards pass a range and connection check before Unlock indexes the name table, while
 * queries do their own range check. No unlock state is kept here: each query goes to the service.
 */
#include "world/online/Achievements.h"

#include "core/GameConsole.h"
#include "world/online/OnlineServiceMgr.h"
#include "onlineclient/OnlineUserStats.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"

// The position in this table is the id, so the order must match the ACHIEVEMENT_ constants; a
// swapped pair would unlock the wrong achievement.
const char* const Achievements::achievementName[TOTAL_ACHIEVEMENTS] = {
    "SODDEN_KNIGHT", "QUEEN_OF_SMILES", "KRAEKAN_CYCLOPS", "MAD_ALCHEMIST", "FALSE_JESTER", "KRAEKAN_WYRM",
    "TREE_OF_MEN", "DISEMBOWELED_HUSK", "THAT_STENCH_MOST_FOUL", "UNTOUCHED_INQUISITOR", "THIRD_LAMB", "DRIED_KING",
    "BLOODLESS_PRINCE", "THE_COVETED", "SLIMJAW_THE_CRUEL", "WITCH_OF_THE_LAKE", "ARCHITECT", "KRAEKAN_DRAGON",
    "THE_NAMELESS_GOD", "ALDRENE", "SALVATION", "UNSPEAKABLE_DEEP", "DESPONDENT", "MASTERLESS", "CHOPPY",
    "ONE_BRAND", "ALL_BRANDS", "CREED_THREE", "CREED_CLERIC", "CREED_IRON", "CREED_WOODS", "CREED_FIRE_SKY",
    "CREED_FOOL", "CREED_DARK", "DEVOTION_MAX", "MAXED_WEAPON", "DOMINION"};

namespace {
void Unlock(int id) {
    // The service keeps one set per user: an error changes nothing and is ignored.
    if (OnlineUserStats::SetAchievement(Achievements::achievementName[id])) OnlineUserStats::StoreStats();
}
}  // namespace

void Achievements::AwardAchievement(int id) {
    if (id < 0 || id >= TOTAL_ACHIEVEMENTS || !OnlineServiceMgr::onlineInited) return;
    if (GameStateManager::coopPlayerIdx >= 0 && PlayerMgr::GetCoopPlayer()) Unlock(id);
    Unlock(id);
}

void Achievements::AwardAchievement(int id, Player* player) {
    (void)player;   // the unlock is the user's, whichever player earned it
    AwardAchievement(id);
}

// The ids do not follow creed order (creed 1 gives 29, creed 3 gives 27), hence the explicit
// table. Creeds without a case, such as 7, give -1, which AwardAchievement ignores.
int Achievements::CreedAchievement(int creed) {
    switch (creed) {
    case 1: return ACHIEVEMENT_CREED_IRON;
    case 2: return ACHIEVEMENT_CREED_CLERIC;
    case 3: return ACHIEVEMENT_CREED_THREE;
    case 4: return ACHIEVEMENT_CREED_WOODS;
    case 5: return ACHIEVEMENT_CREED_DARK;
    case 6: return ACHIEVEMENT_CREED_FOOL;
    case 8: return ACHIEVEMENT_CREED_FIRE_SKY;
    default: return -1;
    }
}

bool Achievements::GetHasAchievement(int id) {
    bool achieved = false;
    // The range test must come first, as it guards the table index. A failed query reads as false,
    // so the caller cannot tell it from a locked achievement.
    return id >= 0 && id < TOTAL_ACHIEVEMENTS && OnlineUserStats::GetAchievement(achievementName[id], &achieved) &&
           achieved;
}

void Achievements::CheckAchievements() {
    for (int i = 0; i < TOTAL_ACHIEVEMENTS; ++i)
        GameConsole::WriteLine(std::string(achievementName[i]) + ": " + (GetHasAchievement(i) ? "True" : "False"));
}

void Achievements::ResetAchievements() {
    if (!OnlineServiceMgr::onlineInited) return;
    OnlineUserStats::ResetAllStats(true);
    OnlineUserStats::StoreStats();
}
