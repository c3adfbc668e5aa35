#include "world/map/NPCMgr.h"

#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "world/map/AldreneMgr.h"

void NPCMgr::Init() {
    static const char* const KINDS[TOTAL_NPCS] = {
        "masterless", "nomad",       "wisewoman",  "jester",     "despondent",   "oldman",
        "oldgreg",    "memories",    "zenfern",    "choppy",     "shellshop",    "catmerch",
        "scarecrow",  "shipcaptain", "boatman",    "rightboatman", "domefriend", "swampfriend",
        "treelady",   "dark_gatekeeper", "princess", "princess_maid"};
    for (int i = 0; i < TOTAL_NPCS; i++) {
        npc[size_t(i)].monsterName = KINDS[i];
        npc[size_t(i)].brandFire = 0;
    }
}

int NPCMgr::GetNPCIdx(const std::string& kind) {
    if (npc[0].monsterName.empty())
        Init();
    for (int i = 0; i < TOTAL_NPCS; i++)
        if (npc[size_t(i)].monsterName == kind)
            return i;
    return -1;
}

void NPCMgr::SetBrandFire(const std::string& kind, int side) {
    if (npc[0].monsterName.empty())
        Init();
    for (NPC& n : npc)
        if (n.monsterName == kind)
            n.brandFire = side;
}

void NPCMgr::SetAldreneNPCAnimation(int charIdx, const std::string& anim) {
    Character* c = CharMgr::Get(charIdx);
    if (!c || !c->exists)
        return;
    Aldrene* a = AldreneMgr::Get(c->aldreneIdx);
    const int stall = a ? a->GetResidentStall(charIdx) : -1;
    if (stall < 0)
        return;
    c->anim.SetAnimation(anim, true, true);
    c->face = c->loc.X > a->GetPilgrimLoc(stall).X ? Character::FACE_LEFT : Character::FACE_RIGHT;
}
