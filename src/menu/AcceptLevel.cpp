/*
 * Runs the yes/no box that confirms buying a skill node for black pearls, or removing one for gray
 * pearls with the black ones refunded. Init must come first, as it sets the mode, the cost and the
 * texts. Select then leads to Complete or Cancel. The node isn't stored here: both Complete and
 * the drawing read it from the skill tree menu's selItem, so that menu has to keep its selection
 * while the box is up.
 */
#include "menu/AcceptLevel.h"

#include "audio/Sound.h"
#include "world/character/Character.h"
#include "content/DialogMgr.h"
#include "content/LocStrings.h"
#include "content/LootCatalog.h"
#include "content/LootDef.h"
#include "content/SkillTree.h"
#include "gfx/SpriteTools.h"
#include "gfx/ScrollManager.h"
#include "menu/MenuSkillTree.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "content/Catalogs.h"
#include "core/Settings.h"

namespace {
// Gives an empty text while no dialog catalog is loaded.
std::string Loc(int id) { return Catalogs::dialog ? Catalogs::dialog->GetLocStr(id) : std::string(); }
// The order must match the TYPE_ values, because drawing uses them to index pearlDef and pearlStr.
const char* const PEARL_NAMES[2] = {"black_pearl", "gray_pearl"};
}  // namespace

void AcceptLevel::Init(int t, int c, Player* p) {
    // Any type other than gray counts as a purchase.
    type = t == TYPE_GRAY_PEARL ? TYPE_GRAY_PEARL : TYPE_BLACK_PEARL;
    cost = c;
    for (int i = 0; i < 2; ++i) {
        pearlDef[i] = nullptr;
        if (Catalogs::lootCatalog) {
            int idx = Catalogs::lootCatalog->GetLootIdx(LootCatalog::CATEGORY_MATERIALS, PEARL_NAMES[i]);
            pearlDef[i] = Catalogs::lootCatalog->GetLoot(LootCatalog::CATEGORY_MATERIALS, idx);
        }
        // Without a loot entry the internal name stands in, so the cost line still has text.
        std::string name = pearlDef[i] ? pearlDef[i]->Title(Locale::language) : std::string(PEARL_NAMES[i]);
        pearlStr[i] = name + " x " + std::to_string(cost);
    }
    title = Loc(type == TYPE_BLACK_PEARL ? LocStrings::STR_PURCHASE_SKILL : LocStrings::STR_REMOVE) + "?";
    item.clear();
    // Drawing compares selected with the position in this list and puts the first entry on the
    // left, so YES has to go in before NO.
    item.emplace_back(YES, Loc(LocStrings::STR_YES), p);
    item.emplace_back(NO, Loc(LocStrings::STR_NO), p);
    for (auto& it : item) it.locked = false;
    selected = YES;
}

bool AcceptLevel::Complete(Player* p) {
    auto* tree = mgr->Get<MenuSkillTree>(DialogMenuMgr::LEVEL_SKILL_TREE);
    const int node = tree->selItem;
    // The index must fit the unlock array and name a real node before it is used below. This exit
    // changes no level, so the box stays open.
    if (!p || node < 0 || node >= PlayerStats::MAX_TREE_UNLOCKS || !SkillTree::GetNode(node)) return false;
    // A reference, so the changes below land directly in the player's stats.
    int& count = p->stats.treeUnlocks[node];
    bool done = false;
    if (type == TYPE_BLACK_PEARL) {
        // The count is tested first, so UseBlackPearl isn't called when the bag holds too few:
        // with cost 3 and 2 pearls nothing is taken.
        if (p->playerInv.GetBlackPearlCount() >= cost && p->playerInv.UseBlackPearl(cost)) {
            count++;
            done = true;
        }
    } else if (count > 0 && p->playerInv.GetGrayPearlCount() >= cost && p->playerInv.UseGrayPearl(cost)) {
        // The refund goes to the bag, or to the ground at the hero's feet. With
        // no room in either the removal is refused: the gray pearls go back to
        // their stack (it is still there, or the bag would have had a free
        // slot for the refund) and the node stays.
        if (p->AddInvItemOrDrop(PEARL_NAMES[0], cost)) {
            // Reached only after the gray pearls are spent and the black refund has found a place.
            count--;
            done = true;
        } else {
            InvLoot gray;
            gray.InitFromName(PEARL_NAMES[1]);
            p->playerInv.Add(gray, false, cost);
            Sound::PlayCancel();
        }
    }
    // Recomputed after the unlock count has settled, and on a refusal too.
    p->stats.UpdateStats();
    // A bought or removed node refills the body; a refused one gives nothing.
    if (Character* c = done ? p->GetCharacter() : nullptr) {
        c->hp = c->stats.GetMaxHP();
        c->mp = c->stats.GetMaxMP();
        c->stamina = c->stats.GetMaxSP();
    }
    // Paid or refused, the tree is told to refresh and takes over again; only the return value
    // tells the two apart.
    tree->needsUnlockRefresh = true;
    mgr->DoLevelTrans(DialogMenuMgr::LEVEL_SKILL_TREE);
    return done;
}

void AcceptLevel::Select(Player* p) {
    if (selected == YES) Complete(p);
    else Cancel(p);
}

void AcceptLevel::Cancel(Player* p) {
    (void)p;
    mgr->DoLevelTrans(DialogMenuMgr::LEVEL_SKILL_TREE);
}

void AcceptLevel::SelectedUpdate(Player* p) {
    if (auto* tree = mgr->Get<MenuSkillTree>(DialogMenuMgr::LEVEL_SKILL_TREE)) tree->FollowSelection(p);
}

void AcceptLevel::SelectedDraw(float scale, float a, int xOffset, Player* p) {
    (void)xOffset;
    const bool remove = type == TYPE_GRAY_PEARL;
    const Vector2 s = ScrollManager::screenSize;
    // A removal shows three rows instead of two, hence the taller box. At scale 1 on a 1280 x 720
    // screen it is 380 x 330 with its corner at (450, 195).
    const float h = (remove ? 330 : 280) * scale;
    Rectangle box{static_cast<int>(s.X / 2 - 190 * scale), static_cast<int>(s.Y / 2 - h / 2), static_cast<int>(380 * scale),
                  static_cast<int>(h)};
    // Everything below is placed from the adjusted box, so the contents move along with it in
    // co-op.
    box = CoopAdjustRect(box, p, 0);
    InterfaceRender::DrawRect(box, a, 0);
    const float cx = box.X + box.Width / 2.0f;
    std::string t = title;
    Text::DrawText(t, Vector2{cx, box.Y + 30 * scale}, Color{1, 1, 1, a}, 0.55f * scale, Text::ALIGN_CENTER);
    // Here y is an unscaled distance from the top of the box. With no loot entry the icon is left
    // out and the text still drawn.
    auto pearlLine = [&](int which, float y) {
        if (pearlDef[which])
            InterfaceRender::DrawItem(Vector2{cx - 120 * scale, box.Y + y * scale}, pearlDef[which], a, 0.4f * scale,
                                      PlayerMgr::CanEquip(p, pearlDef[which]), false, 1);
        std::string str = pearlStr[which];
        Text::DrawText(str, Vector2{cx - 90 * scale, box.Y + y * scale}, Color{1, 1, 1, a}, 0.5f * scale, Text::ALIGN_LEFT);
    };
    auto nodeLine = [&](float y) {
        auto* tree = mgr->Get<MenuSkillTree>(DialogMenuMgr::LEVEL_SKILL_TREE);
        const SkillNode* n = SkillTree::GetNode(tree->selItem);
        if (!n) return;
        // An img of -1 means no picture; the node's name is drawn either way.
        if (InterfaceRender::interfaceTex && n->img > -1) {
            Rectangle src = SkillTreeDraw::GetSkillRect(n->img);
            SpriteTools::sprite->Draw(InterfaceRender::interfaceTex, Vector2{cx - 120 * scale, box.Y + y * scale}, &src,
                                      Color{1, 1, 1, a}, 0, Vector2{64, 64}, 0.35f * scale);
        }
        std::string name = n->titleStr;
        Text::DrawText(name, Vector2{cx - 90 * scale, box.Y + y * scale}, Color{1, 1, 1, a}, 0.5f * scale, Text::ALIGN_LEFT);
    };
    // The arrow points from what is given to what is received: pearls to node for a purchase, node
    // and gray pearls to black pearls for a removal.
    if (!remove) {
        pearlLine(TYPE_BLACK_PEARL, 100);
        InterfaceRender::DrawArrow(Vector2{cx, box.Y + 140 * scale}, InterfaceRender::ARROW_DOWN, a, 0.5f * scale);
        nodeLine(180);
    } else {
        nodeLine(100);
        pearlLine(TYPE_GRAY_PEARL, 145);
        InterfaceRender::DrawArrow(Vector2{cx, box.Y + 188 * scale}, InterfaceRender::ARROW_DOWN, a, 0.5f * scale);
        pearlLine(TYPE_BLACK_PEARL, 230);
    }
    for (size_t i = 0; i < item.size(); ++i) {
        std::string str = item[i].Shown();
        float g = static_cast<int>(i) == selected ? 1.0f : 0.5f;
        // The first choice sits 80 left of the middle and the other 80 right, 32 above the bottom
        // edge, all times scale: with cx at 640 and scale 1 that is 560 and 720.
        Text::DrawText(str, Vector2{cx + (i == 0 ? -80.0f : 80.0f) * scale, box.Y + box.Height - 32 * scale},
                       Color{g, g, g, a}, 0.6f * scale, Text::ALIGN_CENTER);
    }
}
