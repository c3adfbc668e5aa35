#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "content/MonsterDef.h"

class RecordReader;
class RecordWriter;

// Every character kind, read once at start-up from "monsters/data/monsters.zox"
// and bound to its character animation definition. A kind's index in
// `catalog` is its monster index.
//
// File: an int32 kind count, then per kind: name; the seven titles, then the
// seven descriptions; boxWidth, boxHeight (int32); phaseThresh, crazeThresh;
// def, texture; helm, armor, gloves, boots, weapon, shield; stepSnd, jabSnd,
// fierceSnd, hitSnd, growlSnd, laughSnd, dieSnd, screamSnd; hair, hairColor,
// beard, beardColor, skinIdx, skinClass, eyes (int32); hp, attack, defense,
// poise, stamina, poiseAttack, blockReduce, blockDeflect, blockDmgReduce,
// blockMagReduce, runSpeed; fireDef, litDef, bladedDef, poisonDef, holyDef,
// darkDef; orul, ai, type, flags (int32); giant, hover (byte); creature
// (int32); slowBack, bestiary, fadeLayer (byte); attackAnim, strongAnim,
// specialAnim; attackReach, strongReach, specialReach (int32); idleAnim,
// runAnim, runStartAnim, runEndAnim, blockAnim, blockInAnim, blockOutAnim,
// blockAdvAnim, blockRetAnim, blockAbsAnim; six drops of dropRate (float32),
// dropLoot, dropCount (int32).
class MonsterCatalog {
public:
    static constexpr const char* MONSTERS_PATH = "monsters/data/monsters.zox";

    MonsterCatalog() = default;

    // Reads the file through the shared file reader, replacing the catalog,
    // and binds each kind to its definition (run after the character
    // definitions are read). False, with one console line naming the file,
    // kind and field, when the file is missing or damaged.
    bool ReadMaster();
    // Reads kinds from a reader; on failure `loadError` holds the message
    // and the catalog is left empty. Binding is separate.
    bool Read(RecordReader& reader);
    void Write(RecordWriter& writer) const;

    // Sets each kind's defIdx and canJump from the loaded character
    // definitions: the last definition whose key name equals the kind's
    // `def` wins; a kind matching none keeps definition 0 and no jump.
    void Bind();
    // The same over given definition names and "has a jump animation"
    // answers (index = definition index).
    void Bind(const std::vector<std::string>& defPaths, const std::vector<bool>& defHasJump);

    // The lowest index whose name equals `name` exactly; -1 when none.
    int GetIdxFromString(std::string_view name) const;
    // The kind at an index, or nullptr outside the catalog.
    const MonsterDef* Get(int idx) const {
        return idx >= 0 && idx < static_cast<int>(catalog.size()) ? &catalog[idx] : nullptr;
    }

    std::vector<MonsterDef> catalog;
    std::string loadError;

private:
    void BuildIndex();
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, int, KeyHash, std::equal_to<>> byName;
};
