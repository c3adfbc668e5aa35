/*
 * Holds one active challenge index per category and carries it through saves as text in the
 * player's flag list. WriteFlags turns the indices into flags, and ReadFlags clears them and
 * parses the flags back. The names start as string ids, so InitStrings has to run after the texts
 * are loaded and before the names are shown.
 */
#include "world/player/PlayerChallenges.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "content/LocStrings.h"
#include "world/player/Player.h"

namespace {

// The names are looked up when the strings are loaded (InitStrings).
std::vector<std::string> Names(std::initializer_list<int> ids) {
    // Each id is stored as its digits, 427 as "427", which is the form InitStrings looks for.
    std::vector<std::string> out;
    for (int id : ids) out.push_back(std::to_string(id));
    return out;
}

}  // namespace

void ChallengeCatHardcoreMode::Init(Player* owner) {
    itemStr = Names({425});
    ChallengeCategory::Init(owner);
}
void ChallengeCatLoadout::Init(Player* owner) {
    itemStr = Names({427, 428, 429});
    ChallengeCategory::Init(owner);
}
void ChallengeCatArmor::Init(Player* owner) {
    itemStr = Names({424});
    ChallengeCategory::Init(owner);
}
void ChallengeCatShield::Init(Player* owner) {
    itemStr = Names({430});
    ChallengeCategory::Init(owner);
}
void ChallengeCatHealing::Init(Player* owner) {
    itemStr = Names({426});
    ChallengeCategory::Init(owner);
}

// The slots must follow the CATEGORY_ constants, because those numbers are written into the flags
// and index this array. Init only stores the owner and sets its challenge to -1, so the owner may
// still be under construction.
PlayerChallenges::PlayerChallenges(Player* owner) : p(owner) {
    category[CATEGORY_HARDCORE] = std::make_unique<ChallengeCatHardcoreMode>();
    category[CATEGORY_LOADOUT] = std::make_unique<ChallengeCatLoadout>();
    category[CATEGORY_ARMOR] = std::make_unique<ChallengeCatArmor>();
    category[CATEGORY_SHIELDS] = std::make_unique<ChallengeCatShield>();
    category[CATEGORY_HEALING] = std::make_unique<ChallengeCatHealing>();
    for (auto& c : category) c->Init(owner);
}

// Only entries that begin with a digit are taken as ids, so a name already replaced by ordinary
// text is left alone.
void PlayerChallenges::InitStrings() {
    for (auto& c : category)
        for (std::string& s : c->itemStr)
            if (!s.empty() && std::isdigit(static_cast<unsigned char>(s[0])))
                s = LocStrings::GetLocString(std::stoi(s));
}

void PlayerChallenges::Reset() {
    for (auto& c : category) c->activeChallenge = -1;
}

// Copies the choices only; the owner, the names and the owner's flag list stay as they are.
void PlayerChallenges::CopyFrom(const PlayerChallenges& other) {
    for (int i = 0; i < TOTAL_CATEGORIES; i++)
        category[i]->activeChallenge = other.category[i]->activeChallenge;
}

bool PlayerChallenges::CanCoop() const {
    return std::none_of(category.begin(), category.end(), [](const auto& c) { return c->activeChallenge > -1; });
}

std::string PlayerChallenges::FlagFor(int cat, int challenge) {
    return std::string(CHALLENGE_STR) + std::to_string(cat) + "_" + std::to_string(challenge);
}

// Use cat and challenge only after a true result: "ch@n_7_0" stores 7 in cat before the range test
// rejects it.
bool PlayerChallenges::ParseFlag(const std::string& flag, int& cat, int& challenge) {
    if (flag.rfind(CHALLENGE_STR, 0) != 0)
        return false;
    // Split at '_': "ch@n", category, challenge, anything further.
    std::vector<std::string_view> parts;
    std::string_view s(flag);
    size_t start = 0;
    // "ch@n_1_2" yields "ch@n", "1" and "2". "ch@n_1" yields two parts and is refused below, while
    // parts after the third are ignored.
    while (true) {
        size_t u = s.find('_', start);
        parts.push_back(s.substr(start, u == std::string_view::npos ? std::string_view::npos : u - start));
        if (u == std::string_view::npos) break;
        start = u + 1;
    }
    if (parts.size() <= 2)
        return false;
    auto number = [](std::string_view v, int& out) {
        if (v.empty()) return false;
        auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
        // The whole part must be a number, so "2x" fails although from_chars would read the 2.
        return ec == std::errc() && ptr == v.data() + v.size();
    };
    if (!number(parts[1], cat) || !number(parts[2], challenge))
        return false;
    return cat >= 0 && cat < TOTAL_CATEGORIES;
}

// Only appends: flags of challenges that are no longer active stay in the list.
void PlayerChallenges::WriteFlags() {
    if (!p)
        return;
    for (int i = 0; i < TOTAL_CATEGORIES; i++) {
        int a = category[i]->activeChallenge;
        if (a < 0)
            continue;
        std::string f = FlagFor(i, a);
        if (std::find(p->flags.begin(), p->flags.end(), f) == p->flags.end())
            p->flags.push_back(f);
    }
}

void PlayerChallenges::ReadFlags() {
    Reset();
    if (!p)
        return;
    // Later flags win within a category: "ch@n_1_0" followed by "ch@n_1_2" leaves challenge 2
    // active.
    for (const std::string& f : p->flags) {
        int cat, challenge;
        if (ParseFlag(f, cat, challenge))
            category[cat]->activeChallenge = challenge;
    }
}
