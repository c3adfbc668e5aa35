#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

// The content census: for every numbered family the game selects from content
// (particle ids, trigger ids, AI types, kind types, kind flags, creatures,
// collision codes, map sprite flags, magic types and spell flags, dialogue
// keywords, boss-record pairs), where the built sample content reaches each
// member, and which members nothing reaches.
//
// A member is named "FAMILY ID" ("particle 42", "trigger 77", "ai 11").
// content-src/census-unreached.txt lists the members that stay unreached on
// purpose, one a line: the member, a colon and the reason; '#' starts a comment.
namespace census {

struct Member {
    std::string family;
    int id = 0;
    std::string name;                 // the constant's name, where the game has one
    std::set<std::string> uses;       // where the content reaches it; empty: unreached
    std::string Key() const { return family + " " + std::to_string(id); }
};

struct Result {
    std::vector<Member> members;       // family by family, ids in order
    std::vector<std::string> damaged;  // files that could not be read
    bool Ok() const { return damaged.empty(); }
};

// Reads the built content folder and takes the census.
Result Take(const std::string& contentDir);

// The census as readable lines: every member with its uses, then the unreached ones.
std::string Print(const Result& result);

// The list of members unreached on purpose: key -> reason. Bad lines go to `errors`.
std::map<std::string, std::string> ReadUnreachedList(const std::string& path, std::vector<std::string>& errors);

// What disagrees between the census and the list: unreached members the list
// lacks, and listed members the content now reaches (or that do not exist).
struct Comparison {
    std::vector<std::string> unlisted;
    std::vector<std::string> reachedButListed;
    bool Ok() const { return unlisted.empty() && reachedButListed.empty(); }
};
Comparison Compare(const Result& result, const std::map<std::string, std::string>& list);

}  // namespace census
