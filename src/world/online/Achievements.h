#pragma once
#include <string>

class Player;

// The 37 achievements of the online service, unlocked by name.
class Achievements {
public:
    static constexpr int ACHIEVEMENT_SODDEN_KNIGHT = 0, ACHIEVEMENT_QUEEN_OF_SMILES = 1,
                         ACHIEVEMENT_KRAEKAN_CYCLOPS = 2, ACHIEVEMENT_MAD_ALCHEMIST = 3,
                         ACHIEVEMENT_FALSE_JESTER = 4, ACHIEVEMENT_KRAEKAN_WYRM = 5, ACHIEVEMENT_TREE_OF_MEN = 6,
                         ACHIEVEMENT_DISEMBOWELED_HUSK = 7, ACHIEVEMENT_THAT_STENCH_MOST_FOUL = 8,
                         ACHIEVEMENT_UNTOUCHED_INQUISITOR = 9, ACHIEVEMENT_THIRD_LAMB = 10,
                         ACHIEVEMENT_DRIED_KING = 11, ACHIEVEMENT_BLOODLESS_PRINCE = 12, ACHIEVEMENT_THE_COVETED = 13,
                         ACHIEVEMENT_SLIMJAW_THE_CRUEL = 14, ACHIEVEMENT_WITCH_OF_THE_LAKE = 15,
                         ACHIEVEMENT_ARCHITECT = 16, ACHIEVEMENT_KRAEKAN_DRAGON = 17,
                         ACHIEVEMENT_THE_NAMELESS_GOD = 18, ACHIEVEMENT_ALDRENE = 19, ACHIEVEMENT_SALVATION = 20,
                         ACHIEVEMENT_UNSPEAKABLE_DEEP = 21, ACHIEVEMENT_DESPONDENT = 22, ACHIEVEMENT_MASTERLESS = 23,
                         ACHIEVEMENT_CHOPPY = 24, ACHIEVEMENT_ONE_BRAND = 25, ACHIEVEMENT_ALL_BRANDS = 26,
                         ACHIEVEMENT_CREED_THREE = 27, ACHIEVEMENT_CREED_CLERIC = 28, ACHIEVEMENT_CREED_IRON = 29,
                         ACHIEVEMENT_CREED_WOODS = 30, ACHIEVEMENT_CREED_FIRE_SKY = 31, ACHIEVEMENT_CREED_FOOL = 32,
                         ACHIEVEMENT_CREED_DARK = 33, ACHIEVEMENT_DEVOTION_MAX = 34, ACHIEVEMENT_MAXED_WEAPON = 35,
                         ACHIEVEMENT_DOMINION = 36, TOTAL_ACHIEVEMENTS = 37;
    static const char* const achievementName[TOTAL_ACHIEVEMENTS];

    // Unlocks an achievement (for the co-op player too when one plays); an
    // error is ignored, nothing happens offline.
    static void AwardAchievement(int id);
    static void AwardAchievement(int id, Player* player);
    static bool GetHasAchievement(int id);
    // The achievement of joining a creed (1 to 9), or -1.
    static int CreedAchievement(int creed);
    // Debug: one console line per achievement; reset of every stat and achievement.
    static void CheckAchievements();
    static void ResetAchievements();
};
