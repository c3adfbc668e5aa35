#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

class Player;

// One category of optional restrictions chosen at character creation; at
// most one of its challenges is active.
class ChallengeCategory {
public:
    virtual ~ChallengeCategory() = default;
    virtual void Init(Player* owner) {
        p = owner;
        activeChallenge = -1;
    }
    Player* p = nullptr;
    std::vector<std::string> itemStr;   // the challenges' names
    int activeChallenge = -1;           // -1 none
};

class ChallengeCatHardcoreMode : public ChallengeCategory {
public:
    static constexpr int HARDCORE = 0;
    static constexpr const char* HARDCORE_STR = "_#_DED4EVAR_#_";
    void Init(Player* owner) override;
};

class ChallengeCatLoadout : public ChallengeCategory {
public:
    static constexpr int MAGIC_ONLY = 0, IRON_POT_ONLY = 1, OAR_ONLY = 2;
    void Init(Player* owner) override;
};

class ChallengeCatArmor : public ChallengeCategory {
public:
    static constexpr int NAKED = 0;
    void Init(Player* owner) override;
};

class ChallengeCatShield : public ChallengeCategory {
public:
    static constexpr int NO_BLOCKING = 0;
    void Init(Player* owner) override;
};

class ChallengeCatHealing : public ChallengeCategory {
public:
    static constexpr int NO_HEALING = 0;
    void Init(Player* owner) override;
};

// The player's challenges, kept in its flag list as "ch@n_<category>_<index>".
class PlayerChallenges {
public:
    static constexpr int CATEGORY_HARDCORE = 0, CATEGORY_LOADOUT = 1, CATEGORY_ARMOR = 2, CATEGORY_SHIELDS = 3,
                         CATEGORY_HEALING = 4, TOTAL_CATEGORIES = 5;
    static constexpr const char* CHALLENGE_STR = "ch@n_";

    explicit PlayerChallenges(Player* owner = nullptr);

    Player* p = nullptr;
    std::array<std::unique_ptr<ChallengeCategory>, TOTAL_CATEGORIES> category;

    // Appends the active challenges to the flags, each once.
    void WriteFlags();
    // Rebuilds the active challenges from the flags.
    void ReadFlags();
    bool CanCoop() const;
    void Reset();
    // Replaces the challenges' string ids by their texts (after the strings load).
    void InitStrings();
    int Active(int cat) const {
        return cat >= 0 && cat < TOTAL_CATEGORIES ? category[cat]->activeChallenge : -1;
    }
    void CopyFrom(const PlayerChallenges& other);

    // "ch@n_1_2" for category 1, challenge 2.
    static std::string FlagFor(int cat, int challenge);
    // Parses a challenge flag; false for anything that is not one.
    static bool ParseFlag(const std::string& flag, int& cat, int& challenge);
};
