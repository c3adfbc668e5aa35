#pragma once
#include <array>
#include <cstdint>
#include <string_view>

class Player;

// The boss record sent to "BOSS_ALL": 23 pairs of a win (0 or 1) and the
// deaths by that boss (at most 250), filled from a player's bestiary.
class GlobalFlagsMgr {
public:
    static constexpr int TOTAL_BOSS_FLAGS = 46;
    static constexpr int MAX_LOSSES = 250;
    static constexpr int LOCK_MS = 1000;
    static constexpr int FLAGS_SODDEN_KNIGHT_WIN = 0, FLAGS_QUEEN_OF_SMILES_WIN = 2, FLAGS_KRAEKAN_CYCLOPS_WIN = 4,
                         FLAGS_MAD_ALCHEMIST_WIN = 6, FLAGS_FALSE_JESTER_WIN = 8, FLAGS_KRAEKAN_WYRM_WIN = 10,
                         FLAGS_TREE_OF_MEN_WIN = 12, FLAGS_DISEMBOWELED_HUSK_WIN = 14,
                         FLAGS_THAT_STENCH_MOST_FOUL_WIN = 16, FLAGS_UNTOUCHED_INQUISITOR_WIN = 18,
                         FLAGS_THIRD_LAMB_WIN = 20, FLAGS_DRIED_KING_WIN = 22, FLAGS_BLOODLESS_PRINCE_WIN = 24,
                         FLAGS_THE_COVETED_WIN = 26, FLAGS_SLIMJAW_THE_CRUEL_WIN = 28,
                         FLAGS_WITCH_OF_THE_LAKE_WIN = 30, FLAGS_ARCHITECT_WIN = 32, FLAGS_KRAEKAN_DRAGON_WIN = 34,
                         FLAGS_THE_NAMELESS_GOD_WIN = 36, FLAGS_FORGOTTEN_GODS_WIN = 38, FLAGS_MURDIELLA_MAL_WIN = 40,
                         FLAGS_UNSPEAKABLE_DEEP_WIN = 42, FLAGS_RONIN_CRAN_WIN = 44;

    // The win entry of the pair a bestiary key counts in, or -1.
    static int PairOf(std::string_view kind);
    // Fills the record from the player's bestiary (every entry zeroed first).
    static void FillBossFlags(const Player& player, std::array<int32_t, TOTAL_BOSS_FLAGS>& flags);
    // The same into the online layer's buffer under its lock (1000 ms; skipped
    // when not had). False when skipped.
    static bool SetBossFlagsFromPlayer(const Player* player);
};
