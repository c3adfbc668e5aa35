// The content census: its list of members left unreached (with their class
// and reason), the census run's record it reads, and how the two meet the
// built sample content. The census over the real run is a test of its own
// (Census.TheCensusAgreesWithItsRunAndList, after test_census).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

// The tool's sources are not part of the game library: the census is compiled in here.
#include "mkcontent/Census.cpp"

namespace {

namespace fs = std::filesystem;

std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// A scratch folder of this test's own.
struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("census-" + std::to_string(getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Scratch() {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Scratch() { fs::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
};

TEST(CensusList, LinesNameMembersOrRangesWithAClassAndAReason) {
    Scratch s;
    const std::string path = s.Write("list.txt",
                                     "# comment\n"
                                     "particle 39 130: by design: no spawner uses them  # TENDENCY_BIT\n"
                                     "bosspair 1-3 5: not in the sample content: their bosses are not built\n"
                                     "particle 170: game path: the guide's horn\n"
                                     "particle 9\n"                                  // no class, no reason
                                     "particle 8: forgotten: a class the list lacks\n"
                                     "particle 7: by design:\n"                      // no reason
                                     "ai x: by design: not a number\n"
                                     "ai 5-3: by design: a range backwards\n"
                                     "particle 39: by design: listed twice\n");
    std::vector<std::string> errors;
    auto list = census::ReadList(path, errors);
    EXPECT_EQ(errors.size(), 6u) << Join(errors);
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list.at("particle 130").cls, census::BY_DESIGN);
    EXPECT_EQ(list.at("particle 130").reason, "no spawner uses them");
    for (const char* k : {"bosspair 1", "bosspair 2", "bosspair 3", "bosspair 5"})
        EXPECT_EQ(list.at(k).cls, census::NOT_IN_CONTENT) << k;
    EXPECT_EQ(list.count("bosspair 4"), 0u);
    EXPECT_EQ(list.at("particle 170").cls, census::GAME_PATH);

    std::vector<std::string> none;
    EXPECT_TRUE(census::ReadList((s.dir / "missing.txt").string(), none).empty());
    EXPECT_EQ(none.size(), 1u) << "a missing list is an error";
}

// The list against a census: each way they can disagree, one row a way.
TEST(CensusList, TheComparisonNamesEveryDisagreement) {
    census::Result r;
    r.members.push_back({"particle", 1, "FIRE", {"a torch"}, {}});
    r.members.push_back({"particle", 2, "DUST", {}, {"skin/run"}});   // the content holds it; the run never showed it
    r.members.push_back({"particle", 3, "BLOOD_ARC", {}, {}});
    r.members.push_back({"particle", 4, "SPURT_SUB", {"a slash"}, {}});
    r.members.push_back({"mapflag", 5, "SWAY", {}, {}});
    const std::map<std::string, census::Listed> list = {
        {"particle 1", {census::NOT_IN_CONTENT, "wrongly listed"}},
        {"particle 3", {census::GAME_PATH, "the ending"}},              // a path the run does not take: fine
        {"particle 4", {census::GAME_PATH, "the run shows it anyway"}},
        {"mapflag 5", {census::GAME_PATH, "the content decides map flags"}},
        {"ai 77", {census::BY_DESIGN, "past the family"}},
    };
    census::Comparison c = census::Compare(r, list);
    EXPECT_EQ(c.unlisted, std::vector<std::string>{"particle 2 DUST (the content holds it: skin/run)"});
    EXPECT_EQ(c.reachedButListed,
              (std::vector<std::string>{
                  "particle 1 FIRE", "particle 4 SPURT_SUB (the run shows it)",
                  "mapflag 5 SWAY (a game path is for what the run shows; the content decides this one)",
                  "ai 77 (no such member)"}));
    EXPECT_EQ(census::Reached(r, list), std::make_pair(3, 5)) << "the game path counts as reached";
    const std::string text = census::Print(r, list);
    EXPECT_NE(text.find("particle 3 BLOOD_ARC: game path: the ending"), std::string::npos) << text;
    EXPECT_NE(text.find("particle 2 DUST\n"), std::string::npos) << "listed among the unreached";
}

TEST(CensusRecord, RegionsReadBackAndAMissingStaleOrDamagedOneIsAnError) {
    Scratch s;
    s.Write("00-a.txt", census::RecordText("a", 0, 2, "42",
                                           {{"particle 167", "a: soldier at (1, 2)"},
                                            {"tree merchant", "a: the merchant"},
                                            {"item spell_bolt", "a: a chest"}}));
    census::Record one = census::ReadRecord(s.dir.string(), "42");
    EXPECT_EQ(one.errors, std::vector<std::string>{"no record of region 1 of the census run"});
    EXPECT_EQ(one.seen.at("particle 167"), std::set<std::string>{"a: soldier at (1, 2)"});
    EXPECT_EQ(one.trees.count("merchant"), 1u);
    EXPECT_EQ(one.items.count("spell_bolt"), 1u);

    s.Write("01-b.txt", census::RecordText("b", 1, 2, "42", {{"particle 167", "b: a knight"}}));
    census::Record both = census::ReadRecord(s.dir.string(), "42");
    EXPECT_TRUE(both.Ok()) << Join(both.errors);
    EXPECT_EQ(both.seen.at("particle 167").size(), 2u) << "each region says where";

    EXPECT_FALSE(census::ReadRecord(s.dir.string(), "43").Ok()) << "written for other content: stale";
    s.Write("02-c.txt", census::RecordText("c", 0, 3, "42", {}));
    EXPECT_FALSE(census::ReadRecord(s.dir.string(), "42").Ok()) << "a run of another size, and region 0 twice";
    fs::remove(s.dir / "02-c.txt");
    s.Write("01-b.txt", "run b 1 2 42\nparticle 167 no colon\n");
    EXPECT_FALSE(census::ReadRecord(s.dir.string(), "42").Ok()) << "a line that is no \"KEY: where\"";
    EXPECT_FALSE(census::ReadRecord((s.dir / "none").string(), "42").Ok()) << "no record at all";
}

// The census of the built sample content over a run's record: what moves in
// play counts only as the record shows it. A run that shows the arc's spray
// (167) and not the metal spurt (86) makes 167 reached and 86 unreached, and
// the list must say so: listing 167 fails, leaving 86 off it fails.
TEST(Census, WhatMovesInPlayCountsAsTheRunShowsIt) {
    census::Record run;
    run.seen["particle 167"] = {"a: a bloody slash on a soldier"};
    run.seen["trigger 19"] = {"a: a soldier's slash"};
    run.trees["merchant_three"] = {"a: the hall's merchant"};
    run.trees["priest_three"] = {"a: the hall's priest"};
    run.nodes["merchant_three/sell"] = {"a: the hall's merchant"};
    census::Result r = census::Take("Content", run);
    ASSERT_TRUE(r.Ok()) << Join(r.damaged);
    auto member = [&](const std::string& key) -> const census::Member& {
        for (const census::Member& m : r.members)
            if (m.Key() == key) return m;
        ADD_FAILURE() << "no member " << key;
        return r.members.front();
    };
    EXPECT_EQ(member("particle 167").uses, run.seen["particle 167"]);
    EXPECT_TRUE(member("particle 86").uses.empty()) << "no table of the code's spawners stands in for the run";
    EXPECT_TRUE(member("trigger 177").uses.empty());
    EXPECT_TRUE(member("trigger 177").held.count("bouldertrap/fire")) << "the content holds the boulder's trigger";
    EXPECT_FALSE(member("keyword 2").uses.empty()) << "the merchant's node that sells, which the run reached";
    EXPECT_TRUE(member("keyword 5").uses.empty()) << "the priest's tree was opened, but not the node that forgives";
    EXPECT_TRUE(member("keyword 6").uses.empty()) << "a tree the run never opened counts for nothing";
    for (const char* k : {"mapflag 23", "cell 98", "cell 1102"})
        EXPECT_FALSE(member(k).uses.empty()) << k << ": the content alone decides";

    auto only = [&](std::map<std::string, census::Listed> list, const std::string& key) {
        census::Comparison c = census::Compare(r, list);
        std::vector<std::string> about;
        for (const auto& v : {c.unlisted, c.reachedButListed})
            for (const std::string& line : v)
                if (line.rfind(key + " ", 0) == 0) about.push_back(line);
        return about;
    };
    EXPECT_TRUE(only({}, "particle 167").empty()) << "shown by the run, so off the list";
    EXPECT_EQ(only({{"particle 167", {census::NOT_IN_CONTENT, "x"}}}, "particle 167").size(), 1u);
    EXPECT_EQ(only({}, "particle 86").size(), 1u) << "unreached, and the list lacks it";
    EXPECT_TRUE(only({{"particle 86", {census::BY_DESIGN, "no hit makes arc kind 7"}}}, "particle 86").empty());
}

// Every class is strict: a record with a listed member planted in it fails
// the census, whatever the class the list gives it.
TEST(Census, AListedMemberTheRunShowsFailsInEveryClass) {
    const std::pair<const char*, const char*> rows[] = {
        {"particle 39", census::BY_DESIGN},         {"bosspair 1", census::NOT_IN_CONTENT},
        {"particle 168", census::GAME_PATH},        {"trigger 186", census::BY_DESIGN},
        {"attack 46", census::NOT_IN_CONTENT},      {"bosspair 0", census::BY_DESIGN},
        {"keyword 3", census::GAME_PATH},           {"spell 42", census::GAME_PATH},
        {"kindflag 1", census::BY_DESIGN},          {"magictype 4", census::BY_DESIGN},
    };
    for (const auto& row : rows) {
        const auto& key = row.first;   // a name of its own, for the lambdas below to capture
        const auto& cls = row.second;
        const std::map<std::string, census::Listed> list = {{key, {cls, "a reason"}}};
        census::Record quiet;
        census::Comparison before = census::Compare(census::Take("Content", quiet), list);
        EXPECT_TRUE(std::none_of(before.reachedButListed.begin(), before.reachedButListed.end(),
                                 [&](const std::string& l) { return l.rfind(std::string(key) + " ", 0) == 0; }))
            << key << ": unshown, it may be listed";
        census::Record planted;
        planted.seen[key] = {"a: planted"};
        if (std::string(key).rfind("keyword", 0) == 0) {   // a keyword counts at a node the run reached
            planted.trees["guide"] = {"a: planted"};
            planted.nodes["guide/travel"] = {"a: planted"};
        }
        census::Comparison after = census::Compare(census::Take("Content", planted), list);
        EXPECT_TRUE(std::any_of(after.reachedButListed.begin(), after.reachedButListed.end(),
                                [&](const std::string& l) { return l.rfind(std::string(key) + " ", 0) == 0; }))
            << key << " (" << cls << "): shown by the run, it fails the census";
    }
}

}  // namespace
