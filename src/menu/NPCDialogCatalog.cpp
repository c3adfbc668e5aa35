/*
 * Moves a player through an NPC's dialogue tree, keeping the current tree and node in p->dialog.
 * Activate poses the two characters and picks a start node; DoDialog settles on a node and shows
 * its text, question or store. FinishDialog then hands out the node's gifts and follows what comes
 * next, while QuestionSelect records where an answer leads. A node with nothing more to offer ends
 * in KillDialog. Later calls read the position back from p->dialog, so DoDialog stores it before
 * it opens anything.
 */
#include "menu/NPCDialogCatalog.h"

#include <cmath>

#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "content/DialogMgr.h"
#include "content/LootCatalog.h"
#include "content/LootDef.h"
#include "content/Rings.h"
#include "core/GameConsole.h"
#include "world/map/AldreneMgr.h"
#include "world/map/MapMgr.h"
#include "world/map/NPCMgr.h"
#include "menu/NPCQuestion.h"
#include "menu/NPCStore.h"
#include "world/player/InvLoot.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "world/online/Achievements.h"
#include "content/Catalogs.h"
#include "core/Settings.h"

namespace {

const NPCDialog* Tree(int idx) {
    if (!Catalogs::dialog || idx < 0 || idx >= static_cast<int>(Catalogs::dialog->dialogList.size())) return nullptr;
    return &Catalogs::dialog->dialogList[idx];
}

// Null for a bad tree or node index, so callers can pass a stored position or a failed lookup (-1)
// without testing it first.
const DialogNode* Node(int tree, int node) {
    const NPCDialog* t = Tree(tree);
    if (!t || node < 0 || node >= static_cast<int>(t->nodeList.size())) return nullptr;
    return &t->nodeList[node];
}

// The last node of that name, -1 when none (several start nodes: the last counts).
int LastNodeIdx(const NPCDialog& t, const std::string& name) {
    for (int i = static_cast<int>(t.nodeList.size()) - 1; i >= 0; --i)
        if (t.nodeList[i].name == name) return i;
    return -1;
}

bool IsCoopPlayer(const Player* p) { return p && GameStateManager::coopPlayerIdx > -1 && p->ID == GameStateManager::coopPlayerIdx; }

void OpenQuestion(Player* p, const DialogNode& node) {
    p->dialogMenu.Activate(DialogMenuMgr::LEVEL_NPC_QUESTION);
    p->dialogMenu.Get<NPCQuestion>(DialogMenuMgr::LEVEL_NPC_QUESTION)->Init(node.name, node.option, p);
}

}  // namespace

// Later tests override earlier ones, so their order is the priority. With a creed level of -2 both
// creed tests pass and "apostate_talk" replaces "strange_talk"; a co-op start node then replaces
// either. A tree without "talk" starts at node 0, and -1 comes back only when the tree does not
// exist.
int NPCDialogCatalog::GetStartNode(int dialogIdx, Player* p) {
    const NPCDialog* t = Tree(dialogIdx);
    if (!t) return -1;
    int start = LastNodeIdx(*t, "talk");
    if (start < 0) start = 0;
    Character* c = p ? p->GetCharacter() : nullptr;
    int in = c ? AldreneMgr::GetAldreneIn(*c) : -1;
    if (const Aldrene* a = AldreneMgr::Get(in); a && p) {
        int level = a->creed >= 0 && a->creed < static_cast<int>(p->creedLevel.size()) ? p->creedLevel[a->creed] : 0;
        if (int n = LastNodeIdx(*t, "strange_talk"); n >= 0 && level <= 0) start = n;
        if (int n = LastNodeIdx(*t, "apostate_talk"); n >= 0 && level <= -1) start = n;
    }
    if (int n = LastNodeIdx(*t, "coop2talk"); n >= 0 && IsCoopPlayer(p)) start = n;
    if (int n = LastNodeIdx(*t, "cooptalk"); n >= 0 && GameStateManager::coopPlayerIdx > -1 && p &&
                                              p->ID == GameStateManager::mainPlayerIdx)
        start = n;
    return start;
}

void NPCDialogCatalog::Activate(Player* p, int npcIdx) {
    if (!p) return;
    Character* npc = CharMgr::Get(npcIdx);
    if (Character* c = p->GetCharacter(); c && npc && npc->exists) {
        c->traj.X = 0;
        c->keys.keyLeftRun = c->keys.keyRightRun = false;
        if (npc->npcStyle != NPC::STYLE_JESTER && npc->npcStyle != NPC::STYLE_LEDGE &&
            npc->npcStyle != NPC::STYLE_HUNCH_LEDGE)
            npc->face = npc->loc.X > c->loc.X ? Character::FACE_LEFT : Character::FACE_RIGHT;
        // The player is moved out to 100 units on the side they already stand, or to 60 if that
        // spot is blocked. With the NPC at X 500 and the player at 470, the spot is 400, or 440
        // when the collision test hits.
        float side = c->loc.X < npc->loc.X ? -1.0f : 1.0f;
        if (std::fabs(c->loc.X - npc->loc.X) < 100) {
            Vector2 spot{npc->loc.X + side * 100, c->loc.Y};
            if (CharCols::TestCol(spot + Vector2{0, -30}, false, 0)) spot.X = npc->loc.X + side * 60;
            c->loc.X = spot.X;
        }
        c->update.CheckDropTorch(p);
        c->anim.SetAnimation("talkidle");
    }
    // An NPC without a tree still gets the posing above; only the talk is left out.
    if (!npc || !Catalogs::dialog) return;
    int tree = NPCMgr::GetNPCDialogIdx(*Catalogs::dialog, *npc);
    if (tree < 0) return;
    DoDialog(tree, GetStartNode(tree, p), p, npcIdx);
}

void NPCDialogCatalog::DoDialog(int dialogIdx, int nodeIdx, Player* p, int npcIdx) {
    const NPCDialog* t = Tree(dialogIdx);
    if (!p || !Node(dialogIdx, nodeIdx)) return;
    // Flag redirects, each hop restarting on the new node's tests. A chain
    // that comes back on itself stops after MAX_REDIRECTS hops.
    for (int hops = 0;; ++hops) {
        // The first precheck whose flag is set and whose target is found wins; a target that gives
        // a negative index lets the next precheck try.
        const DialogNode& node = t->nodeList[nodeIdx];
        int next = -1;
        for (int k = 0; k < DialogNode::TOTAL_PRECHECKS && next < 0; ++k) {
            if (node.precheckFlagStr[k].empty() || !PlayerMgr::GetMainPlayerFlag(node.precheckFlagStr[k])) continue;
            next = t->GetNodeIdx(node.precheckFlagGoto[k]);
        }
        if (next < 0) break;
        if (hops >= MAX_REDIRECTS) {
            GameConsole::WriteLine("Dialogue \"" + t->name + "\": redirects loop at node \"" + node.name +
                                   "\"; it speaks as it stands.");
            break;
        }
        nodeIdx = next;
    }
    const DialogNode& node = t->nodeList[nodeIdx];
    // Only the node reached after the redirects is stored, recorded and has its flag set. The flag
    // is set after the prechecks, so a node that redirects on its own flag speaks once and
    // redirects from the next visit on.
    p->dialog.dialogCatIdx = dialogIdx;
    p->dialog.dialogCatNodeIdx = nodeIdx;
    nodesReached.insert({dialogIdx, nodeIdx});
    if (!node.postSetFlagStr.empty()) PlayerMgr::SetMainPlayerFlag(node.postSetFlagStr);
    const TextSeries& text = node.text[TranslationMgr::Clamp(Locale::language)];
    // Text comes first: a question or store on the same node waits for FinishDialog.
    if (!text.text.empty()) {
        p->dialog.Activate(text.text, npcIdx);
    } else if (!node.option.empty()) {
        // No text box opens here to take npcIdx, so it is stored directly; NPCStore and GiveItem
        // look the NPC up through it.
        p->dialog.npcIdx = npcIdx;
        OpenQuestion(p, node);
    } else if (!node.storeScript.empty()) {
        p->dialog.npcIdx = npcIdx;
        NPCStore::DoStore(p, node.storeScript);
    } else {
        KillDialog(p);
    }
}

void NPCDialogCatalog::FinishDialog(Player* p) {
    if (!p) return;
    const DialogNode* node = Node(p->dialog.dialogCatIdx, p->dialog.dialogCatNodeIdx);
    if (!node) {
        KillDialog(p);
        return;
    }
    // Gifts are given whichever way the talk goes on. After them postGoto wins over a question,
    // and a question over a store.
    for (const std::string& g : node->giveScript) GiveItem(p, g);
    if (!node->postGoto.empty()) {
        const NPCDialog* t = Tree(p->dialog.dialogCatIdx);
        DoDialog(p->dialog.dialogCatIdx, t->GetNodeIdx(node->postGoto), p, p->dialog.npcIdx);
    } else if (!node->option.empty()) {
        OpenQuestion(p, *node);
    } else if (!node->storeScript.empty()) {
        NPCStore::DoStore(p, node->storeScript);
    } else {
        KillDialog(p);
    }
}

void NPCDialogCatalog::KillDialog(Player* p) {
    if (!p) return;
    p->dialogMenu.active = false;
    p->dialog.active = false;
    PlayerMgr::CloseCoopPlayers(p);
    Character* c = p->GetCharacter();
    // While a rune is being received, the branding animation set by GiveItem must keep running, so
    // no exit animation replaces it.
    if (!c || p->runeGetFrame > 0) return;
    if (c->anim.animName == "pray") c->anim.SetAnimation("prayout");
    else if (c->anim.animName == "talkidle") c->anim.SetAnimation("talkidleout");
}

// Answers are matched by their English text, whatever language is shown. An option whose text
// holds '|' costs an item: the parts before the bar must agree, and one piece is taken from the
// inventory. If it cannot be paid the loop goes on, and with no match the position is left as it
// is.
void NPCDialogCatalog::QuestionSelect(Player* p, const std::string& item) {
    if (!p) return;
    const DialogNode* node = Node(p->dialog.dialogCatIdx, p->dialog.dialogCatNodeIdx);
    if (!node) return;
    auto* q = p->dialogMenu.Get<NPCQuestion>(DialogMenuMgr::LEVEL_NPC_QUESTION);
    for (size_t i = 0; i < node->option.size(); ++i) {
        const NodeOption& o = node->option[i];
        const std::string& en = o.text[TranslationMgr::LANGUAGE_ENGLISH];
        bool taken = false;
        size_t bar = en.find('|');
        if (bar != std::string::npos) {
            size_t itemBar = item.find('|');
            if (itemBar != std::string::npos && item.substr(0, itemBar) == en.substr(0, bar)) {
                // Entry i of the open question must belong to option i, so NPCQuestion::Init has
                // to have run with this node's options.
                const LootDef* want = i < q->item.size() ? q->item[i].lDef : nullptr;
                for (int k = 0; k < PlayerInv::TOTAL_SLOTS; ++k) {
                    const auto& slot = p->playerInv.inventory[k];
                    if (!want || !slot || slot->name != want->name) continue;
                    if (slot->count > 0) {
                        taken = true;
                        p->playerInv.TakeFromSlot(k, 1);
                    }
                    break;
                }
            }
        } else {
            taken = en == item;
        }
        if (!taken) continue;
        const std::string& next = IsCoopPlayer(p) && !o.coopAction.empty() ? o.coopAction : o.action;
        const NPCDialog* t = Tree(p->dialog.dialogCatIdx);
        p->dialog.dialogCatNodeIdx = t->GetNodeIdx(next);
        p->dialogMenu.DoSpecialTrans(DialogMenuMgr::SPECIAL_RETURN_TO_DIALOG);
        return;
    }
}

void NPCDialogCatalog::GiveItem(Player* p, const std::string& name) {
    if (!p) return;
    static const char* const icons[] = {"icon_iron", "icon_cleric", "icon_three", "icon_wood", "icon_dark",
                                        "icon_splendor", "icon_fool", "icon_fire", "icon_bones"};
    for (int i = 0; i < 9; ++i)
        if (name == icons[i]) {
            // Taking a creed wipes the levels of all the others. The slot is one past the icon's
            // place: "icon_cleric" is at 1, so creedLevel[2] becomes 1.
            p->creedLevel.fill(0);
            if (i + 1 < static_cast<int>(p->creedLevel.size())) p->creedLevel[i + 1] = 1;
            Achievements::AwardAchievement(Achievements::CreedAchievement(i + 1));
        }
    InvLoot loot;
    loot.InitFromName(name);
    const LootDef* def = loot.GetDef();
    Character* c = p->GetCharacter();
    if (def && def->category == LootCatalog::CATEGORY_RING && def->type == Rings::TYPE_RUNE) {
        p->runeGetFrame = 8;
        Character* npc = CharMgr::Get(p->dialog.npcIdx);
        if (c && npc && npc->exists) {
            int brand = npc->npcIdx >= 0 && npc->npcIdx < NPCMgr::TOTAL_NPCS ? NPCMgr::npc[npc->npcIdx].brandFire : 0;
            // The two faces are opposites: with brand 0 the player gets 0 and the NPC 1.
            c->face = brand;
            npc->face = 1 - brand;
            c->anim.SetAnimation("branded");
            npc->anim.SetAnimation(npc->npcStyle == NPC::STYLE_JESTER  ? "jesterbrand"
                                   : npc->npcStyle == NPC::STYLE_LEDGE ? "ledgebrand"
                                                                       : "noblesbrand");
        }
        p->runeImgIdx = def->flags;
    }
    // A negative result means the item was not added, so it is dropped at the character instead; a
    // name without a definition drops nothing.
    if (p->AddInvItem(name) < 0 && c && def)
        MapMgr::pickupMgr.Drop({name}, c->loc + Vector2{0, -50}, "");
}
