#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

// The content census: for every numbered family the game selects from content
// (particle ids, trigger ids, AI types and the attacks they choose, kind types,
// kind flags, creatures, collision codes, map sprite flags, magic types and
// spell flags, dialogue keywords, boss-record pairs), where the sample content
// reaches each member, and which members nothing reaches.
//
// What moves in play (particles, triggers, attacks, the kinds that act, the
// spells cast, the dialogue nodes reached, the boss record) counts only as far
// as the census run shows it, each recorded where the game makes it: the
// run (test_census) plays the sample world region by region and writes one
// record a region into a folder beside the content folder. What the content
// alone decides (collision codes, map flags) is read from the built files;
// dialogue keywords count at the nodes the run's talks reached.
//
// A member is named "FAMILY ID" ("particle 42", "trigger 77", "ai 11").
// content-src/census-unreached.txt lists, one a line, the members the census
// does not count reached, and the game paths that reach members the run does
// not show; each with its class and reason.
namespace census {

// The families whose members count only when the census run shows them.
bool RunFamily(const std::string& family);

struct Member {
    std::string family;
    int id = 0;
    std::string name;                 // the constant's name, where the game has one
    std::set<std::string> uses;       // where it is reached: the run's record, or the content; empty: unreached
    std::set<std::string> held;       // run families: where the content holds it (told when the run does not)
    std::string Key() const { return family + " " + std::to_string(id); }
};

// The census run's record, read from its folder.
struct Record {
    std::map<std::string, std::set<std::string>> seen;   // "particle 42" -> where the run showed it
    std::map<std::string, std::set<std::string>> trees;  // dialogue trees the run opened -> where
    std::map<std::string, std::set<std::string>> nodes;  // dialogue nodes play reached ("TREE/NODE") -> where
    std::map<std::string, std::set<std::string>> items;  // items the hero took -> where
    std::vector<std::string> errors;                     // missing, stale or damaged region records
    bool Ok() const { return errors.empty(); }
};

// The folder of the run's record beside a content folder: CONTENT/../census-run.
std::string RunDir(const std::string& contentDir);
// The stamp of a built content folder (its build's stamp file); the run writes
// it into each region's record, and a record with another stamp is stale.
std::string ContentStamp(const std::string& contentDir);
// One region's record as the run writes it: a header naming the region, its
// place among `count` regions and the stamp, then one "KEY: where" line a
// member ("tree NAME", "node TREE/NODE" and "item KEY" lines for dialogue
// trees, the nodes play reached and items).
std::string RecordText(const std::string& region, int index, int count, const std::string& stamp,
                       const std::map<std::string, std::string>& lines);
// Reads every region's record in `dir`; a missing region, a record of another
// stamp or count, or a bad line is an error.
Record ReadRecord(const std::string& dir, const std::string& stamp);

struct Result {
    std::vector<Member> members;       // family by family, ids in order
    std::vector<std::string> damaged;  // files that could not be read
    bool Ok() const { return damaged.empty(); }
};

// Reads the built content folder and takes the census with the run's record.
Result Take(const std::string& contentDir, const Record& run);

// A line of the list: the class and the reason.
struct Listed {
    std::string cls;
    std::string reason;
};
// The classes of the list.
inline const char* const BY_DESIGN = "by design";                      // a rule of the game: nothing makes it
inline const char* const NOT_IN_CONTENT = "not in the sample content";  // the game would; the sample has nothing that does
inline const char* const GAME_PATH = "game path";                      // reached in play, by a way the run does not take

// The list: "FAMILY IDS: CLASS: reason", IDS one id or several ids and ranges
// ("1-8 10-22"); '#' starts a comment. Bad lines go to `errors`.
std::map<std::string, Listed> ReadList(const std::string& path, std::vector<std::string>& errors);

// The census as readable lines: every member with its uses (a game path with
// its reason), then the unreached ones with their class.
std::string Print(const Result& result, const std::map<std::string, Listed>& list = {});
// How many members are reached, the list's game paths counted; and how many there are.
std::pair<int, int> Reached(const Result& result, const std::map<std::string, Listed>& list);

// What disagrees between the census and the list: unreached members the list
// lacks (with where the content holds them, for a run family), and listed
// members the census reaches (or that do not exist, or a game path named for a
// family the run does not show).
struct Comparison {
    std::vector<std::string> unlisted;
    std::vector<std::string> reachedButListed;
    bool Ok() const { return unlisted.empty() && reachedButListed.empty(); }
};
Comparison Compare(const Result& result, const std::map<std::string, Listed>& list);

}  // namespace census
