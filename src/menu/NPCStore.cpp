/*
 * Carries out a dialogue node's store script. DoStore first applies "returnlevel" directives,
 * which move the player's place in the tree, then goes by the first entry: a service keyword opens
 * its menu level or acts on the world, and anything else makes the script a shop list. GetShopList
 * filters such a list by standing and story flags. DoCaptainStabbing is a separate entry point
 * that stages its scene with the NPC the player is talking to.
 */
#include "menu/NPCStore.h"

#include <algorithm>
#include <charconv>

#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "content/DialogMgr.h"
#include "world/map/AldreneMgr.h"
#include "world/map/MapMgr.h"
#include "world/map/MapPlatform.h"
#include "menu/CleanseCorruption.h"
#include "menu/DialogMenuMgr.h"
#include "menu/ForgiveSin.h"
#include "menu/NPCDialogCatalog.h"
#include "menu/Storefront.h"
#include "menu/Upgrades.h"
#include "menu/FastTravel.h"
#include "menu/HireMenu.h"
#include "menu/WorkMenu.h"
#include "content/LocStrings.h"
#include "world/player/HUD.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "content/Catalogs.h"
#include "content/KindNames.h"

namespace {

// The place is where p stands, but the level is the main player's, so a co-op partner sees the
// main player's stock. Outside an Aldrene creed 0 counts, and negative levels are raised to 0.
int Standing(Player* p) {
    Player* mp = PlayerMgr::GetMainPlayer();
    Character* c = p ? p->GetCharacter() : nullptr;
    const Aldrene* a = c ? AldreneMgr::Get(AldreneMgr::GetAldreneIn(*c)) : nullptr;
    int creed = a ? a->creed : 0;
    int level = mp && creed >= 0 && creed < static_cast<int>(mp->creedLevel.size()) ? mp->creedLevel[creed] : 0;
    return std::max(level, 0);
}

// The whole string must be a number: "3" gives 3, while "3a" and "" give 0. As standing is at
// least 0, such a prefix asks for nothing.
int ToNumber(const std::string& s) {
    int v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() ? v : 0;
}

}  // namespace

// With standing 1, "2:axe" is left out and "1:axe" is offered as "axe"; "met|axe" needs the main
// player's flag "met". The colon is looked for first, so it decides when an entry holds both
// marks.
std::vector<std::string> NPCStore::GetShopList(Player* p, const std::vector<std::string>& store) {
    const int standing = Standing(p);
    std::vector<std::string> list;
    for (const std::string& e : store) {
        if (e.find(' ') != std::string::npos) continue;   // a directive
        std::string name;
        if (size_t colon = e.find(':'); colon != std::string::npos) {
            if (standing < ToNumber(e.substr(0, colon))) continue;
            name = e.substr(colon + 1);
        } else if (size_t bar = e.find('|'); bar != std::string::npos) {
            if (!PlayerMgr::GetMainPlayerFlag(e.substr(0, bar))) continue;
            name = e.substr(bar + 1);
        } else {
            name = e;
        }
        if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
    }
    return list;
}

bool NPCStore::IsKeyword(const std::string& first) {
    // KEYWORD_CAPTAIN_STABBED is an index into KEYWORDS and must move with its entry.
    for (int i = 0; i < TOTAL_KEYWORDS; i++)
        if (i == KEYWORD_CAPTAIN_STABBED ? first.rfind(KEYWORDS[i], 0) == 0 : first == KEYWORDS[i]) return true;
    return false;
}

// "returnlevel  shop x" gives "shop": repeated blanks are skipped and later words ignored.
std::string NPCStore::ReturnLevelTarget(const std::string& entry) {
    size_t blank = entry.find(' ');
    if (blank == std::string::npos || entry.compare(0, blank, "returnlevel") != 0) return "";
    size_t start = entry.find_first_not_of(' ', blank);
    if (start == std::string::npos) return "";
    size_t end = entry.find(' ', start);
    return entry.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void NPCStore::DoStore(Player* p, const std::vector<std::string>& store) {
    if (!p || store.empty()) return;
    // Done before a menu opens, so that a return to the dialogue finds the new node; the last
    // directive wins.
    for (const std::string& e : store) {
        const std::string target = ReturnLevelTarget(e);
        if (target.empty() || !Catalogs::dialog) continue;
        int tree = p->dialog.dialogCatIdx;
        if (tree >= 0 && tree < static_cast<int>(Catalogs::dialog->dialogList.size()))
            p->dialog.dialogCatNodeIdx = Catalogs::dialog->dialogList[tree].GetNodeIdx(target);
    }
    DialogMenuMgr& m = p->dialogMenu;
    // Switched on for the common case; branches that open no level switch it off again.
    m.active = true;
    m.transMode = DialogMenuMgr::TRANS_NONE;
    const std::string& first = store.front();
    const int back = DialogMenuMgr::SPECIAL_RETURN_TO_DIALOG;
    if (first == "sell") {
        m.DoLevelTrans(DialogMenuMgr::LEVEL_STORE);
        m.Get<Storefront>(DialogMenuMgr::LEVEL_STORE)->InitSell(p, back);
    } else if (first == "transmute" || first == "upgrade") {
        m.DoLevelTrans(DialogMenuMgr::LEVEL_UPGRADES);
        m.Get<Upgrades>(DialogMenuMgr::LEVEL_UPGRADES)
            ->Init(p, back, first == "upgrade" ? Upgrades::UPGRADE_UPGRADE : Upgrades::UPGRADE_TRANSMUTE);
    } else if (first == "fasttravel") {
        m.DoLevelTrans(DialogMenuMgr::LEVEL_FAST_TRAVEL);
        m.Get<FastTravel>(DialogMenuMgr::LEVEL_FAST_TRAVEL)->Init(p, false);
    } else if (first == "hire") {
        // Refused silently while a co-op partner is present, and with a message when the player's
        // challenge rules out co-op.
        if (GameStateManager::coopPlayerIdx >= 0) {
            m.active = false;
        } else if (!p->challenge.CanCoop()) {
            HUD::AddModalDialog(-1, Catalogs::dialog ? Catalogs::dialog->GetLocStr(LocStrings::STR_CANT_HIRE) : "",
                                Catalogs::dialog ? Catalogs::dialog->GetLocStr(LocStrings::STR_COOP_PLAY_DISABLED) : "");
            m.active = false;
        } else {
            m.DoLevelTrans(DialogMenuMgr::LEVEL_HIRE);
            m.Get<HireMenu>(DialogMenuMgr::LEVEL_HIRE)->Init(p);
        }
    } else if (first == "workmenu") {
        if (p->ID == GameStateManager::coopPlayerIdx) {
            m.active = false;
        } else {
            std::vector<std::string> work;
            // Entries with a '/' are the work list; the keyword itself has none and is filtered
            // out here.
            for (const std::string& e : store)
                if (e.find('/') != std::string::npos) work.push_back(e);
            m.DoLevelTrans(DialogMenuMgr::LEVEL_WORK);
            m.Get<WorkMenu>(DialogMenuMgr::LEVEL_WORK)->Init(p, work);
        }
    } else if (first == "cleanse") {
        m.DoLevelTrans(DialogMenuMgr::LEVEL_CLEANSE_CORRUPTION);
        m.Get<CleanseCorruption>(DialogMenuMgr::LEVEL_CLEANSE_CORRUPTION)->Init(p, back);
    } else if (first == "forgivesin") {
        m.DoLevelTrans(DialogMenuMgr::LEVEL_FORGIVE_SIN);
        m.Get<ForgiveSin>(DialogMenuMgr::LEVEL_FORGIVE_SIN)->Init(p, back);
    } else if (first == "fightmode") {
        if (Character* npc = CharMgr::Get(p->dialog.npcIdx); npc && npc->exists) npc->npcFightMode = true;
        m.active = false;
    } else if (first.rfind("captainstabbed", 0) == 0) {
        m.active = false;
        NPCDialogCatalog::KillDialog(p);
        return;
    } else if (first == "takehelm") {
        // The other ending starts and the NPC takes the hero.
        p->InitEndGame(false);
        // KillDialog may start "talkidleout" on the hero, so it has to come before "takehead" is
        // set. It leaves dialog.npcIdx as it is, which the lookup below needs.
        NPCDialogCatalog::KillDialog(p);
        Character* npc = CharMgr::Get(p->dialog.npcIdx);
        Character* hero = p->GetCharacter();
        if (npc != nullptr && npc->exists && hero != nullptr) {
            // With face 1 the hero goes about 75.6 units to the NPC's lower-X side, otherwise to
            // the higher-X side.
            hero->loc = npc->loc + Vector2{hero->face == 1 ? -75.56744f : 75.56744f, 0};
            hero->anim.SetAnimation("takehead");
            npc->grabbing = hero->ID;
            hero->grabbedBy = npc->ID;
        }
        return;
    } else if (first == "saileast" || first == "sailwest") {
        // The skiff the hero stands on casts off, when it is the kind that
        // sails that way; the talk ends either way.
        const int type = first == "saileast" ? MapPlatform::TYPE_SKIFF_LEFT : MapPlatform::TYPE_SKIFF_RIGHT;
        if (Character* c = p->GetCharacter())
            if (MapPlatform* boat = MapMgr::entityMgr.GetPlatform(c->platform); boat && boat->type == type)
                boat->active = true;
        NPCDialogCatalog::KillDialog(p);
        return;
    } else {
        m.DoLevelTrans(DialogMenuMgr::LEVEL_STORE);
        m.Get<Storefront>(DialogMenuMgr::LEVEL_STORE)->InitBuy(GetShopList(p, store), back, p);
    }
    m.transFrame = 1;
}

// An NPC already held is left alone, so a second call adds no second marauder. The two characters
// refer to each other by ID, so both links are set, and the NPC is changed only once the new
// character exists.
void NPCStore::DoCaptainStabbing(Player* p) {
    if (!p) return;
    Character* npc = CharMgr::Get(p->dialog.npcIdx);
    if (!npc || !npc->exists || npc->grabbedBy > -1) return;
    int idx = CharMgr::AddCharacter(KindNames::MARAUDER, npc->loc, npc->face, -1, 1);
    Character* m = CharMgr::Get(idx);
    if (!m) return;
    m->grabbing = npc->ID;
    npc->grabbedBy = m->ID;
    npc->anim.SetAnimation("captainstabbed");
    npc->aggrod = true;
    npc->ethereal = true;
}
