/*
 * Builds one of three entry lists from the player's level in the creed of the Aldrene they stand
 * in, then opens the menu behind the chosen entry. Init sets the layout flags together with the
 * list, and Action reads an entry's number through those flags, so the two must stay in step.
 * Select acts on the layout-free result. Each menu opened from here gets its own Init before the
 * transition starts.
 */
#include "menu/IconMain.h"

#include "world/character/Character.h"
#include "content/DialogMgr.h"
#include "content/LocStrings.h"
#include "world/map/AldreneMgr.h"
#include "menu/IconOffer.h"
#include "menu/JoinCreedYouSure.h"
#include "menu/LevelUpYouSure.h"
#include "menu/MenuSkillTree.h"
#include "world/player/Player.h"
#include "world/game/GameStateManager.h"
#include "world/player/HUD.h"
#include "content/Catalogs.h"

namespace {
std::string Loc(int id) { return Catalogs::dialog ? Catalogs::dialog->GetLocStr(id) : std::string(); }
}  // namespace

// Gives null for a missing player or one without a character, so callers need just the one test.
Aldrene* IconMain::AldreneOf(const Player* p) {
    Character* c = p ? p->GetCharacter() : nullptr;
    return c ? AldreneMgr::Get(AldreneMgr::GetAldreneIn(*c)) : nullptr;
}

// Null arguments and a creed index out of range give 0 as well, which Init lays out as the long
// menu.
int IconMain::CreedLevelAt(const Player* p, const Aldrene* a) {
    if (!p || !a || a->creed < 0 || a->creed >= Player::TOTAL_CREEDS) return 0;
    return p->creedLevel[a->creed];
}

void IconMain::Init(Player* p) {
    if (!p) return;
    p->dialog.dialogCatIdx = -1;
    const Aldrene* a = AldreneOf(p);
    // Without an Aldrene the previous entries and layout flags stay as they were.
    if (!a) return;
    const int level = CreedLevelAt(p, a);
    // A level of -1 gets three entries with neither oath nor offering, 0 gets the oath, and a
    // member's level such as 2 gets the offering.
    aposMenu = level == -1;
    longMenu = level == 0;
    item.clear();
    if (aposMenu) {
        item.emplace_back(APOS_LEVEL_UP, Loc(LocStrings::STR_LEVEL_UP_2), p);
        item.emplace_back(APOS_SKILL_TREE, Loc(LocStrings::STR_TREE_OF_SKILL), p);
        item.emplace_back(APOS_DONE, Loc(LocStrings::STR_DONE), p);
    } else if (longMenu) {
        item.emplace_back(LONG_TAKE_OATH, Loc(LocStrings::STR_TAKE_OATH), p);
        item.emplace_back(LONG_LEVEL_UP, Loc(LocStrings::STR_LEVEL_UP_2), p);
        item.emplace_back(LONG_SKILL_TREE, Loc(LocStrings::STR_TREE_OF_SKILL), p);
        item.emplace_back(LONG_DONE, Loc(LocStrings::STR_DONE), p);
    } else {
        item.emplace_back(LEVEL_UP, Loc(LocStrings::STR_LEVEL_UP_2), p);
        item.emplace_back(SKILL_TREE, Loc(LocStrings::STR_TREE_OF_SKILL), p);
        item.emplace_back(STATUE_STUFF, Loc(LocStrings::STR_MAKE_OFFERING), p);
        item.emplace_back(DONE, Loc(LocStrings::STR_DONE), p);
    }
    // No entry is locked; limits such as the level cap are answered by a dialog in Select.
    for (auto& it : item) it.locked = false;
    // The selection survives from the last visit, so an index of 3 has to fall back to 0 when the
    // list has shrunk to three entries.
    if (!ValidSelection()) selected = 0;
}

// The same number differs by layout: entry 1 is the level up in the long menu but the skill tree
// in the other two. Numbers without a case count as done, which closes the dialog.
int IconMain::Action(int entry) const {
    if (aposMenu) {
        switch (entry) {
        case APOS_LEVEL_UP: return ACTION_LEVEL_UP;
        case APOS_SKILL_TREE: return ACTION_SKILL_TREE;
        default: return ACTION_DONE;
        }
    }
    if (longMenu) {
        switch (entry) {
        case LONG_TAKE_OATH: return ACTION_OATH;
        case LONG_LEVEL_UP: return ACTION_LEVEL_UP;
        case LONG_SKILL_TREE: return ACTION_SKILL_TREE;
        default: return ACTION_DONE;
        }
    }
    switch (entry) {
    case LEVEL_UP: return ACTION_LEVEL_UP;
    case SKILL_TREE: return ACTION_SKILL_TREE;
    case STATUE_STUFF: return ACTION_OFFERING;
    default: return ACTION_DONE;
    }
}

void IconMain::Select(Player* p) {
    if (!p || !ValidSelection()) return;
    switch (Action(item[selected].idx)) {
    case ACTION_LEVEL_UP:
        // At the cap only a message appears and this menu stays open.
        if (p->stats.level >= LevelUpYouSure::LEVEL_CAP) {
            HUD::AddModalDialog(p->ID, Loc(LocStrings::STR_MSG_MAX_LEVEL), Loc(LocStrings::STR_MSG_MAX_LEVEL_MSG));
        } else {
            mgr->Get<LevelUpYouSure>(DialogMenuMgr::LEVEL_UP_YOU_SURE)->Init(p);
            mgr->DoLevelTrans(DialogMenuMgr::LEVEL_UP_YOU_SURE);
        }
        break;
    case ACTION_SKILL_TREE:
        mgr->Get<MenuSkillTree>(DialogMenuMgr::LEVEL_SKILL_TREE)->Init(p);
        mgr->DoLevelTrans(DialogMenuMgr::LEVEL_SKILL_TREE);
        break;
    case ACTION_OATH:
        // The creed level is read again here instead of relying on longMenu, so someone already in
        // the creed gets no transition.
        if (const Aldrene* a = AldreneOf(p); a && CreedLevelAt(p, a) <= 0) {
            mgr->Get<JoinCreedYouSure>(DialogMenuMgr::LEVEL_JOIN_CREED_YOU_SURE)->Init(p);
            mgr->DoLevelTrans(DialogMenuMgr::LEVEL_JOIN_CREED_YOU_SURE);
        }
        break;
    case ACTION_OFFERING:
        // The co-op partner is told that a sellsword cannot make offerings; the menu stays where
        // it is.
        if (p->ID == GameStateManager::coopPlayerIdx) {
            HUD::AddModalDialog(p->ID, Loc(LocStrings::STR_CANT_OFFER), Loc(LocStrings::STR_SELLSWORD_CANNOT_ALTER));
        } else if (AldreneOf(p)) {
            // Passing this level as the return level makes the offering menu's Cancel come back
            // here.
            mgr->Get<IconOffer>(DialogMenuMgr::LEVEL_ICON_OFFER)->Init(DialogMenuMgr::LEVEL_ICON_MAIN, p);
            mgr->DoLevelTrans(DialogMenuMgr::LEVEL_ICON_OFFER);
        }
        break;
    default: mgr->DoSpecialTrans(DialogMenuMgr::SPECIAL_DONE); break;
    }
}

void IconMain::Cancel(Player* p) {
    (void)p;
    mgr->DoSpecialTrans(DialogMenuMgr::SPECIAL_DONE);
}
