#pragma once
#include <array>
#include <string>

class Character;
class DialogMgr;

// One named NPC of the world: its character kind and its brand-fire side.
class NPC {
public:
    static constexpr int STYLE_NONE = -1, STYLE_SITS = 0, STYLE_NOBLES = 1, STYLE_JESTER = 2, STYLE_LEDGE = 3,
                         STYLE_OLDMAN = 4, STYLE_HUNCH_LEDGE = 5, STYLE_CAPTAIN = 6, STYLE_BOATMAN = 7,
                         STYLE_PRINCESS = 8, STYLE_PRINCESS_MAID = 9, STYLE_SCARECROW_HEAD = 10;
    std::string monsterName;
    int brandFire = 0;
};

// The table of the world's named NPCs.
class NPCMgr {
public:
    static constexpr int NPC_MASTERLESS = 0, NPC_NOMAD = 1, NPC_WISE_WOMAN = 2, NPC_JESTER = 3, NPC_DESPONDENT = 4,
                         NPC_OLDMAN = 5, NPC_OLDGREG = 6, NPC_TAMSEL = 7, NPC_ZEN_FERN = 8, NPC_CHOPPY = 9,
                         NPC_SHELLSHOP = 10, NPC_CATMERCH = 11, NPC_SCARECROW = 12, NPC_SHIPCAPTAIN = 13,
                         NPC_BOATMAN = 14, NPC_RIGHT_BOATMAN = 15, NPC_DOME_FRIEND = 16, NPC_SWAMP_FRIEND = 17,
                         NPC_TREELADY = 18, NPC_DARK_GATEKEEPER = 19, NPC_PRINCESS = 20, NPC_PRINCESS_MAID = 21;
    static constexpr int TOTAL_NPCS = 22;

    inline static std::array<NPC, TOTAL_NPCS> npc{};

    static void Init();
    // The index of the NPC of that character kind, -1 when none.
    static int GetNPCIdx(const std::string& kind);
    // The dialogue tree a character speaks, or -1.
    static int GetNPCDialogIdx(const DialogMgr& dialog, const Character& c);
    static void SetBrandFire(const std::string& kind, int side);
    // An Aldrene resident plays the animation and turns toward its stall.
    static void SetAldreneNPCAnimation(int charIdx, const std::string& anim);
};
