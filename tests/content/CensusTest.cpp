// The content census over the built sample content, against the list of
// members left unreached on purpose; and the list's reading and comparing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

// The tool's sources are not part of the game library: the census is compiled in here.
#include "mkcontent/Census.cpp"

namespace {

std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

TEST(Census, TheSampleContentReachesAllButTheListedMembers) {
    census::Result r = census::Take("Content");
    ASSERT_TRUE(r.Ok()) << Join(r.damaged);
    std::vector<std::string> errors;
    auto list = census::ReadUnreachedList(std::string(ALDRENE_SOURCE_DIR) + "/content-src/census-unreached.txt", errors);
    EXPECT_TRUE(errors.empty()) << Join(errors);
    census::Comparison c = census::Compare(r, list);
    EXPECT_TRUE(c.unlisted.empty()) << "unreached, and not on the list:\n" << Join(c.unlisted);
    EXPECT_TRUE(c.reachedButListed.empty()) << "reached now; take them off the list:\n" << Join(c.reachedButListed);

    // What the sample world is built to show is reached, and says where from.
    auto uses = [&](const std::string& key) {
        for (const census::Member& m : r.members)
            if (m.Key() == key) return m.uses;
        ADD_FAILURE() << "no member " << key;
        return std::set<std::string>{};
    };
    EXPECT_TRUE(uses("trigger 177").count("bouldertrap/fire"));
    EXPECT_TRUE(uses("particle 142").count("trigger TRIGGER_BOULDER"));
    EXPECT_TRUE(uses("bosspair 0").count("dread"));
    EXPECT_TRUE(uses("bosspair 9").count("inquisitor"));
    for (const char* k : {"mapflag 23", "mapflag 24", "mapflag 32", "mapflag 33", "cell 98", "cell 1102"})
        EXPECT_FALSE(uses(k).empty()) << k;
    for (int spell : {8, 9, 19, 20, 28, 29, 31, 38, 41})
        EXPECT_FALSE(uses("spell " + std::to_string(spell)).empty()) << "spell " << spell;
}

TEST(Census, TheListNamesMembersWithReasonsAndDisagreementsAreReported) {
    const std::string path = std::filesystem::temp_directory_path() / ("census-" + std::to_string(getpid()) + ".txt");
    std::ofstream(path) << "# comment\n"
                           "particle 1: reached, so listed wrongly  # FIRE\n"
                           "particle 9\n"            // no reason
                           "ai x: not a number\n"
                           "ai 3: monsters helper\n"
                           "ai 77: past the family\n";
    std::vector<std::string> errors;
    auto list = census::ReadUnreachedList(path, errors);
    std::filesystem::remove(path);
    EXPECT_EQ(errors.size(), 2u) << Join(errors);
    EXPECT_EQ(list.count("particle 1"), 1u);
    EXPECT_EQ(list.at("ai 3"), "monsters helper");

    census::Result r;
    r.members.push_back({"particle", 1, "FIRE", {"map flag TORCH"}});
    r.members.push_back({"particle", 2, "DUST", {}});
    r.members.push_back({"ai", 3, "BULL", {}});
    census::Comparison c = census::Compare(r, list);
    EXPECT_EQ(c.unlisted, std::vector<std::string>{"particle 2 DUST"});
    EXPECT_EQ(c.reachedButListed, (std::vector<std::string>{"particle 1 FIRE", "ai 77 (no such member)"}));
    EXPECT_FALSE(c.Ok());

    std::vector<std::string> none;
    EXPECT_TRUE(census::ReadUnreachedList(path, none).empty());
    EXPECT_EQ(none.size(), 1u) << "a missing list is an error";
}

}  // namespace
