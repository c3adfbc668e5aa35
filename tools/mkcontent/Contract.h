#pragma once
#include <set>
#include <string>
#include <vector>

// The content contract: every name the game looks up in the content folder
// (files, texture sheets and their cells, character definitions and their
// animations, character kinds, item keys, string ids), listed one per line in
// content-src/contract/*.txt. The build's last step reads the built folder
// back through the game's own readers and fails when a name is missing.
//
// A contract line is a kind word and its name:
//   file PATH                  a file under the content folder ("gfx/1x1.png")
//   sheet NAME                 a catalog sheet whose picture "gfx/NAME.png" exists
//   cell SHEET INDEX           a present cell of a sheet
//   worn SHEET BODYCELL        a present cell of an armour sheet worn over that body cell (its flags)
//   chardef NAME | chardef *   a character definition; "*" is every name the game's table holds
//   anim DEF NAME              an animation of a character definition
//   kind NAME | kind *         a character kind of the monster catalog; "*" is every kind the
//                              game adds by name in play (KindNames::ADDED_IN_PLAY)
//   item CATEGORY NAME         an item key (weapon shield armor ring consumable magic keys materials)
//   string STR_NAME | string * a string id with English text; "*" is every id
//   cue BANK NAME              a cue of the sound bank "sfx" or "vox" whose every wave is present
//   music NAME                 a music cue of "sfx/music.txt" whose file is present
//   each sheet                 every catalog sheet has its picture, its cells inside it
//   each item-art              every item's sheet and icon cell (and the second sheet of female armour)
//   each item-path             every item an upgrade path consumes or makes
//   each kind-def              every kind's character definition
//   each kind-anim             every animation a kind (not an NPC) names, in its definition
//   each kind-drop             every item key a kind drops
//   each kind-sound            every kind's step sound (in "sfx") and voices (in "vox")
//   each map-cell MAP          every placed sprite's sheet cell of "map/data/MAP.zax"
//   each map-kind MAP          every entity's character kind of that map ("deadprop" apart)
// '#' starts a comment. waived.txt in the same folder holds missing names
// (written as the check prints them) that are reported but do not fail.
namespace contract {

struct Entry {
    std::vector<std::string> words;   // the kind word first
    std::string where;                // "file.txt:12"
};

struct Report {
    std::vector<std::string> missing;   // "sheet consumables", "item weapon sword" ...
    std::vector<std::string> waived;    // missing but listed in waived.txt
    std::vector<std::string> errors;    // contract lines that cannot be understood
    std::vector<std::string> stale;     // waived names that are not missing (only a note)
    bool Ok() const { return missing.empty() && errors.empty(); }
    // One line per problem, the names as they were checked.
    std::string Message() const;
};

// Reads every *.txt of the folder (waived.txt apart) into entries, and
// waived.txt into `waived`. Bad lines go to `errors`.
void ReadContract(const std::string& contractDir, std::vector<Entry>& entries, std::set<std::string>& waived,
                  std::vector<std::string>& errors);

// Checks a built content folder against the entries.
Report Check(const std::string& contentDir, const std::vector<Entry>& entries, const std::set<std::string>& waived);

// Both of the above.
Report CheckFolder(const std::string& contractDir, const std::string& contentDir);

}  // namespace contract
