/*
 * Keeps a fixed table of character kinds and picks the dialog a character speaks. The table fills
 * itself on the first lookup by kind, and a kind's position in it is the index that characters
 * carry as npcIdx.
 */
#include "world/map/NPCMgr.h"

#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "world/map/AldreneMgr.h"
#include "world/map/Creeds.h"
#include "content/DialogMgr.h"

void NPCMgr::Init() {
    // Reordering this list changes the index of each kind that moves.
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
    // An empty first name means the table is not filled yet. Running Init again later would reset
    // the brandFire sides to 0.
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
    // This return also covers a missing Aldrene, so a is valid below.
    if (stall < 0)
        return;
    c->anim.SetAnimation(anim, true, true);
    c->face = c->loc.X > a->GetPilgrimLoc(stall).X ? Character::FACE_LEFT : Character::FACE_RIGHT;
}

int NPCMgr::GetNPCDialogIdx(const DialogMgr& dialog, const Character& c) {
    // A character's own kind takes precedence over its place in an Aldrene.
    if (c.npcIdx > -1) {
        if (c.npcIdx >= TOTAL_NPCS) return -1;
        return dialog.GetDialogIdx(npc[c.npcIdx].monsterName);
    }
    if (c.aldreneIdx > -1) {
        const Aldrene* a = AldreneMgr::Get(c.aldreneIdx);
        if (a == nullptr) return -1;
        // The index comes from the address, so c must be an element of CharMgr::character, not a
        // copy.
        int self = static_cast<int>(&c - CharMgr::character.data());
        int merchant = 0;
        for (int i = 0; i < Aldrene::TOTAL_CHARS; ++i)
            if (a->aldreneChar[i].charIdx == self) {
                // Places from BASE_CHARS on have no merchant entry and use role 0.
                merchant = i < Aldrene::BASE_CHARS ? a->merchant[i] : 0;
                break;
            }
        std::string role = DialogMgr::RoleName(merchant);
        // Dialog for the role with the creed's suffix is tried first, then the plain role.
        int idx = dialog.GetDialogIdx(role + Creeds::Suffix(a->creed));
        return idx > -1 ? idx : dialog.GetDialogIdx(role);
    }
    return -1;
}
