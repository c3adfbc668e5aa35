/*
 * Runs the skill tree page: moving between nodes, previewing the selected one, and asking to buy
 * or remove it with pearls. Init picks the start node, SelectedUpdate handles animation and input,
 * Prepare renders the tree into an off-screen target, and SelectedDraw puts that picture on screen
 * with the panels around it. selItem links them all; whenever it changes, the texts must be
 * wrapped again, the trail rebuilt and descScroll reset. Buying and removing only open the accept
 * screen with a cost. The pointer is handled while drawing, where it moves the selection directly
 * but passes clicks on as queued keys.
 */
#include "menu/MenuSkillTree.h"

#include <algorithm>
#include <cmath>

#include "audio/Sound.h"
#include "content/DialogMgr.h"
#include "content/LocStrings.h"
#include "content/LootCatalog.h"
#include "content/SkillTree.h"
#include "core/Trig.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "input/MouseMgr.h"
#include "gfx/ScrollManager.h"
#include "menu/AcceptLevel.h"
#include "platform/Graphics.h"
#include "world/player/Player.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "ui/Utf8.h"
#include "ui/WordWrap.h"
#include "core/GameClock.h"
#include "content/Catalogs.h"
#include "core/Settings.h"

namespace {
constexpr float PI = 3.14159265f;
std::string Loc(int id) { return Catalogs::dialog ? Catalogs::dialog->GetLocStr(id) : std::string(); }
// A negative node never counts as a class unlock, even if a classUnlocks slot holds the same
// negative value.
bool IsClassUnlock(const Player* p, int node) {
    return node >= 0 && (node == p->stats.classUnlocks[0] || node == p->stats.classUnlocks[1]);
}
// Nodes past the end of treeUnlocks read as 0 instead of indexing outside it, since the tree's
// node count isn't tied to MAX_TREE_UNLOCKS here.
int Unlocks(const Player* p, int node) {
    return node >= 0 && node < PlayerStats::MAX_TREE_UNLOCKS ? p->stats.treeUnlocks[node] : 0;
}
}  // namespace

MenuSkillTree::MenuSkillTree() {
    hijackDraw = hijackUpdate = true;
}

MenuSkillTree::~MenuSkillTree() = default;

bool MenuSkillTree::AnyUnlock(const Player* p) {
    if (!p) return false;
    for (int v : p->stats.treeUnlocks)
        if (v > 0) return true;
    return false;
}

// Zoom and its goal start equal, so the page opens without a zoom movement. A negative start node
// falls back to node 0. The unlock flags are left to the next SelectedUpdate through
// needsUnlockRefresh.
void MenuSkillTree::Init(Player* p) {
    if (!p) return;
    p->compareStats.CopyFrom(p->stats);
    p->skillTreeDraw.zoom = goalZoom = 0.3f;
    zoomMode = 0;
    selItem = std::max(0, SkillTree::StartNode());
    WrapTexts(selItem);
    p->skillTreeDraw.MakeTrail(selItem, p->stats);
    needsUnlockRefresh = true;
    descScroll = 0;
}

// Rebuilds one flag per node. Without a player the flags are still sized to the tree but all stay
// false. AnyUnlock is evaluated once, since its answer is the same for every node.
void MenuSkillTree::UpdateCanUnlocks(Player* p) {
    const int total = static_cast<int>(SkillTree::nodes.size());
    nodeCanUnlock.assign(static_cast<size_t>(total), false);
    if (!p) return;
    const bool any = AnyUnlock(p);
    for (int i = 0; i < total; ++i) nodeCanUnlock[i] = PlayerStats::GetCanUnlock(i, p->stats, any);
}

// Stores the wrapped lines in the shared SkillTree::nodes entry, not in this menu. They are made
// for the language set at the time of the call, with index 0 standing in for a language out of
// range.
void MenuSkillTree::WrapTexts(int node) {
    if (node < 0 || node >= static_cast<int>(SkillTree::nodes.size())) return;
    SkillNode& n = SkillTree::nodes[node];
    const int lang = Locale::language >= 0 && Locale::language < SkillNode::LANGUAGES ? Locale::language : 0;
    n.baseDescStr = WordWrap::Wrap(n.baseDesc[lang], DESC_WRAP);
    n.descStr = WordWrap::Wrap(n.desc[lang], DESC_WRAP);
}

// Scroll range in unscaled pixels: 28 per wrapped line less a window of 250, and never negative.
// Twelve lines give 336 - 250 = 86; eight give 0, which also hides the scroll bar.
float MenuSkillTree::DescLimit() const {
    const SkillNode* n = SkillTree::GetNode(selItem);
    if (!n) return 0;
    return std::max(0.0f, 28.0f * (n->baseDescStr.size() + n->descStr.size()) - 250);
}

// Picks the best node in the pushed direction, or returns from when there is no direction, no
// valid start or no candidate. Callers compare the result with from to see whether anything moved.
int MenuSkillTree::FindNeighbour(int from, float x, float y) {
    const SkillNode* sel = SkillTree::GetNode(from);
    if (!sel || (x == 0 && y == 0)) return from;
    // Both angles are taken backwards, from the node towards the selection, so x is negated here.
    // y keeps its sign because up is +1 on the stick but means a smaller loc.Y in the tree.
    const float a = Trig::GetAngle(Vector2{0, 0}, Vector2{-x, y});
    int best = from;
    float bestScore = 0;
    for (int i = 0; i < static_cast<int>(SkillTree::nodes.size()); ++i) {
        const SkillNode& n = SkillTree::nodes[i];
        if (i == from || n.img <= -1) continue;
        float b = Trig::GetAngle(n.loc, sel->loc);
        float d = b - a;
        while (d > PI) d -= 2 * PI;
        while (d < -PI) d += 2 * PI;
        // d was first brought into -PI to PI, so directions on either side of the wrap compare as
        // close: 3.0 and -3.0 differ by about 0.28, not 6.
        if (std::fabs(d) >= MOVE_WINDOW) continue;
        Vector2 v = n.loc - sel->loc;
        // Being off-axis costs 400 per radian on top of the distance. A node 100 away at 0.3 rad
        // scores 220 and loses to one straight ahead at 200, provided both are inside MOVE_WINDOW.
        float score = std::fabs(d) * 400 + std::sqrt(v.X * v.X + v.Y * v.Y);
        // best == from means nothing has been found yet, so the first candidate is taken whatever
        // its score. On a tie the lower index stays.
        if (best == from || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

void MenuSkillTree::FollowSelection(Player* p) {
    if (!p) return;
    const float ft = GameClock::frameTime;
    p->skillTreeDraw.Update(ft);
    if (const SkillNode* n = SkillTree::GetNode(selItem)) {
        Vector2& s = p->skillTreeDraw.scroll;
        // Moves the view by the fraction ft of the remaining gap, so it slows as it nears the
        // node. The cap of 1 stops a long frame from overshooting.
        s = s + (n->loc - s) * std::min(1.0f, ft);
    }
    p->stats.alpha = 1;
}

// Takes no pearls itself; it hands the cost to the accept screen. Too few pearls or a node at its
// maximum plays the cancel sound, while a class unlock or a node that can't be unlocked yet is
// refused silently.
void MenuSkillTree::TryUnlock(Player* p) {
    const SkillNode* n = SkillTree::GetNode(selItem);
    if (!p || !n) return;
    if (p->playerInv.GetBlackPearlCount() < n->cost || Unlocks(p, selItem) >= n->max) {
        Sound::PlayCancel();
        return;
    }
    if (IsClassUnlock(p, selItem)) return;
    // The size test guards against flags that haven't been built for this node yet.
    if (selItem < static_cast<int>(nodeCanUnlock.size()) && nodeCanUnlock[selItem] &&
        selItem < PlayerStats::MAX_TREE_UNLOCKS) {
        // Init comes before the transition so that the accept screen already holds this type and
        // cost when it comes up.
        mgr->Get<AcceptLevel>(DialogMenuMgr::LEVEL_ACCEPT_LEVEL_UP)->Init(AcceptLevel::TYPE_BLACK_PEARL, n->cost, p);
        mgr->DoLevelTrans(DialogMenuMgr::LEVEL_ACCEPT_LEVEL_UP);
        Sound::PlayAccept();
    }
}

// Needs at least one rank in the node and enough gray pearls, and otherwise does nothing, without
// a sound.
void MenuSkillTree::TryRemove(Player* p) {
    const SkillNode* n = SkillTree::GetNode(selItem);
    if (!p || !n) return;
    if (Unlocks(p, selItem) < 1 || p->playerInv.GetGrayPearlCount() < n->cost) return;
    // A class node stays while the player's level in that class is above the node's value. With
    // itemClass at 3, the node of value 2 is refused and the one of value 3 can go, so levels come
    // off from the top.
    if (SkillNode::IsClassType(n->type) && n->type < PlayerStats::TOTAL_ITEM_CLASSES &&
        p->stats.itemClass[n->type] > n->value) {
        Sound::PlayCancel();
        return;
    }
    mgr->Get<AcceptLevel>(DialogMenuMgr::LEVEL_ACCEPT_LEVEL_UP)->Init(AcceptLevel::TYPE_GRAY_PEARL, n->cost, p);
    mgr->DoLevelTrans(DialogMenuMgr::LEVEL_ACCEPT_LEVEL_UP);
    Sound::PlayAccept();
}

void MenuSkillTree::Cancel(Player* p) {
    (void)p;
    Sound::PlayCancel();
    mgr->DoLevelTrans(DialogMenuMgr::LEVEL_ICON_MAIN);
}

void MenuSkillTree::SelectedUpdate(Player* p) {
    if (!p) return;
    const float ft = GameClock::frameTime;
    // Done before anything reads the flags this frame, because TryUnlock below relies on them.
    if (needsUnlockRefresh) {
        UpdateCanUnlocks(p);
        p->skillTreeDraw.MakeTrail(selItem, p->stats);
        needsUnlockRefresh = false;
    }
    FollowSelection(p);
    rotation += ft;
    // Preview: the selected node taken once more.
    p->compareStats.InitFrom(p->stats);
    // The copy just above wipes last frame's extra rank; without it the preview would grow by one
    // every frame. A node at its maximum gets no extra rank, so its preview equals the current
    // stats.
    if (const SkillNode* n = SkillTree::GetNode(selItem);
        n && selItem < PlayerStats::MAX_TREE_UNLOCKS && p->stats.treeUnlocks[selItem] < n->max)
        p->compareStats.treeUnlocks[selItem]++;
    // Must follow the added rank so that the derived values include it.
    p->compareStats.UpdateStats();
    const bool coop = GameStateManager::coopPlayerIdx > -1;
    if (coop) {
        // The view can't be toggled during a transition, but the fade below still runs.
        if (p->keyCatRight && mgr->transMode == DialogMenuMgr::TRANS_NONE) coopInfoMode = !coopInfoMode;
        const float goal = coopInfoMode ? 1.0f : 0.0f;
        const float step = 10 * ft;
        // Moves by a fixed step and lands exactly on the goal once within one step, so it can't
        // swing around it. With ft = 0.02 the step is 0.2 and a full change takes about five
        // frames.
        coopInfoAlpha = std::fabs(goal - coopInfoAlpha) <= step ? goal : coopInfoAlpha + (goal > coopInfoAlpha ? step : -step);
    } else {
        coopInfoAlpha = alpha;
    }
    // Pushing the stick up lowers descScroll, which brings earlier lines back. The clamp uses the
    // current node's limit.
    if (p->keyRAnalog.Y != 0) descScroll = std::clamp(descScroll - p->keyRAnalog.Y * ft * 100, 0.0f, DescLimit());
    const float goal = zoomMode == 0 ? 0.3f : 0.15f;
    goalZoom = goal;
    // Closes a tenfold ft share of the gap each frame, 20% at ft = 0.02, capped so a slow frame
    // lands on the goal.
    p->skillTreeDraw.zoom += (goalZoom - p->skillTreeDraw.zoom) * std::min(1.0f, 10 * ft);
    // Everything above is animation and also runs during transitions; the input below counts only
    // when this page is current and at rest.
    if (mgr->transMode != DialogMenuMgr::TRANS_NONE || mgr->curLev != DialogMenuMgr::LEVEL_SKILL_TREE) return;
    // Moving.
    float x = 0, y = 0;
    const Vector2 stick = p->keyLAnalog;
    // The stick takes priority over the direction keys. With opposite keys held, right beats left
    // and down beats up, as the later assignment wins.
    if (stick.X != 0 || stick.Y != 0) {
        x = stick.X;
        y = stick.Y;
    } else {
        if (p->keyLeft) x = -1;
        if (p->keyRight) x = 1;
        if (p->keyUp) y = 1;
        if (p->keyDown) y = -1;
    }
    if (x != 0 || y != 0) {
        int next = FindNeighbour(selItem, x, y);
        if (next != selItem) {
            selItem = next;
            WrapTexts(selItem);
            p->skillTreeDraw.MakeTrail(selItem, p->stats);
            descScroll = 0;
            Sound::PlaySelect();
        }
    }
    if (p->keyXInfo) {
        zoomMode = 1 - zoomMode;
        Sound::PlaySelect();
    }
    // One action at most per frame, with accept first, then remove, then cancel.
    if (p->keyAccept) TryUnlock(p);
    else if (p->keyYToggle) TryRemove(p);
    else if (p->keyBCancel) Cancel(p);
}

// Renders the tree at its fixed target size; SelectedDraw only scales the result, so this has to
// run first. The target is created on the first call and reused.
void MenuSkillTree::Prepare(GraphicsDevice* device, Player* p) {
    if (!device || !p) return;
    if (!rTarg) rTarg = std::make_unique<RenderTarget2D>(TARGET_WIDTH, TARGET_HEIGHT);
    device->SetRenderTarget(rTarg.get());
    device->Clear(Color::Black());
    XTexture* logo = Textures::HasTexture("logosegs") ? Textures::Get(Textures::GetTextureIdx("logosegs")) : nullptr;
    // Covers a draw that comes before the first SelectedUpdate, when the flags don't match the
    // node count.
    if (nodeCanUnlock.size() != SkillTree::nodes.size()) UpdateCanUnlocks(p);
    p->skillTreeDraw.Draw(InterfaceRender::interfaceTex, logo, selItem, p->stats, p->playerInv.GetBlackPearlCount(),
                          nodeCanUnlock);
    // Releases the target so that later drawing doesn't end up in it.
    device->SetRenderTarget(nullptr);
}

Rectangle MenuSkillTree::PanelRect(const Player* p, float scale) const {
    const Vector2 s = ScrollManager::screenSize;
    Rectangle r{static_cast<int>(s.X / 2 - TARGET_WIDTH / 2.0f * scale), static_cast<int>(s.Y / 2 - TARGET_HEIGHT / 2.0f * scale),
                static_cast<int>(TARGET_WIDTH * scale), static_cast<int>(TARGET_HEIGHT * scale)};
    r = CoopAdjustRect(r, p, 0);
    if (GameStateManager::coopPlayerIdx > -1 && p) {
        const float w = ScrollManager::totalScreenSize.X;
        // In co-op the two players' panels are pushed in opposite directions. For a total width of
        // 1280 and scale 0.7 the main part is 130 - 153.6 = -23.6; the first player ends at +21
        // and the co-op player at -8 after truncation.
        float shift = 130 - 0.4f * w * (1 - scale) + (p->ID == GameStateManager::coopPlayerIdx ? -30.0f : 30.0f);
        if (p->ID == GameStateManager::coopPlayerIdx && w < 1920) shift += 30;
        if (w < 1366) shift += 15;
        r.X += static_cast<int>(shift);
    }
    return r;
}

void MenuSkillTree::SelectedDraw(float scale, float a, int xOffset, Player* p) {
    (void)xOffset;
    if (!p) return;
    // Overrides the caller's scale before the panel is computed, because every position below
    // derives from it.
    if (GameStateManager::coopPlayerIdx > -1 && ScrollManager::totalScreenSize.X < 1366) scale = 0.7f;
    const Rectangle panel = PanelRect(p, scale);
    // The tree picture in its panel, and the sheet previewing the node beside it.
    p->stats.DrawLevelUp(a, selItem, rotation, rTarg.get(), coopInfoAlpha, panel, scale);
    const SkillNode* n = SkillTree::GetNode(selItem);
    // Legend bar.
    Rectangle bar{panel.X, panel.Y + panel.Height + static_cast<int>(5 * scale), panel.Width, static_cast<int>(50 * scale)};
    InterfaceRender::DrawRect(bar, 0.8f * a, 0);
    const std::pair<int, int> legend[3] = {{Text::CHAR_A, LocStrings::STR_PEARL_UPGRADE},
                                           {Text::CHAR_Y, LocStrings::STR_REMOVE},
                                           {Text::CHAR_B, LocStrings::STR_CLOSE}};
    // Entries start 200 units apart and each text is limited to 190, so neighbours can't touch.
    for (int i = 0; i < 3; ++i) {
        std::string t = Utf8::Encode(legend[i].first) + " " + Loc(legend[i].second);
        Text::DrawText(t, Vector2{bar.X + (20 + 200.0f * i) * scale, bar.Y + 25 * scale}, Color{1, 1, 1, a},
                       0.5f * scale, Text::ALIGN_LEFT, 190 * scale, PlayerMgr::ProfileOf(p), Text::REPLACE_ICONS_MENU);
    }
    // Side panel: the node's title, cost and texts.
    const float sa = a * (GameStateManager::coopPlayerIdx > -1 ? 1 - coopInfoAlpha : 1);
    // In co-op this panel fades out as coopInfoAlpha rises; alone, it simply follows the page's
    // alpha.
    Rectangle side{static_cast<int>(panel.X - 270 * scale), static_cast<int>(panel.Y + 100 * scale),
                   static_cast<int>(260 * scale), static_cast<int>(424 * scale)};
    InterfaceRender::DrawRect(side, sa, 4);
    if (n) {
        std::string t = n->titleStr;
        Text::DrawText(t, Vector2{side.X + 130 * scale, side.Y + 28 * scale}, Color{1, 1, 1, sa}, 0.5f * scale,
                       Text::ALIGN_CENTER, 240 * scale);
        const bool owned = (selItem < PlayerStats::MAX_TREE_UNLOCKS && p->stats.treeUnlocks[selItem] >= n->max) ||
                           IsClassUnlock(p, selItem);
        Vector2 costAt{side.X + 100 * scale, side.Y + 60 * scale};
        if (owned) {
            InterfaceRender::DrawIcon(InterfaceRender::ICON_CREED, costAt, 0.4f * scale, sa);
            std::string o = Loc(LocStrings::STR_OWNED);
            Text::DrawText(o, costAt + Vector2{24 * scale, 0}, Color{1, 1, 1, sa}, 0.45f * scale, Text::ALIGN_LEFT);
        } else {
            InterfaceRender::DrawItem(costAt, BLACK_PEARL_IMG, 1, sa, 0.35f * scale);
            // The same comparison as in TryUnlock, so a cost shown in red is one that accept would
            // refuse.
            const bool enough = p->playerInv.GetBlackPearlCount() >= n->cost;
            Text::DrawScore(n->cost, costAt + Vector2{24 * scale, 0},
                            enough ? Color{1, 1, 1, sa} : Color{1, 0.2f, 0.2f, sa}, 0.45f * scale, Text::ALIGN_LEFT);
        }
        std::vector<std::pair<std::string, Color>> lines;
        for (const auto& l : n->baseDescStr) lines.push_back({l, Color{1, 1, 1, sa}});
        // The blank entry separates the base text from the green one. It is never drawn but still
        // takes up a 28-unit row.
        lines.push_back({"", Color{}});
        for (const auto& l : n->descStr) lines.push_back({l, Color{0.6f, 1, 0.6f, sa}});
        const float top = 90, bottom = 90 + 250;
        for (size_t i = 0; i < lines.size(); ++i) {
            float y = top + 28.0f * i - descScroll;
            if (y < top - 28 || y > bottom) continue;
            // Lines fade over 18 units at both edges instead of being cut off. Near the top, y =
            // 90 is fully visible, 81 is half and 72 is gone. These values are unscaled offsets
            // from side.Y, and scale is applied when drawing.
            float fade = std::clamp(std::min(y - (top - 18), bottom - y) / 18.0f, 0.0f, 1.0f);
            Color c = lines[i].second;
            c.A *= fade;
            std::string l = lines[i].first;
            if (!l.empty())
                Text::DrawText(l, Vector2{side.X + 16 * scale, side.Y + y * scale}, c, 0.4f * scale, Text::ALIGN_LEFT);
        }
        const float limit = DescLimit();
        // Testing limit > 0 also protects the division below.
        if (limit > 0 && SpriteTools::nullTex) {
            Rectangle track{side.X + static_cast<int>(252 * scale), side.Y + static_cast<int>(72 * scale),
                            static_cast<int>(4 * scale), static_cast<int>(340 * scale)};
            SpriteTools::sprite->Draw(SpriteTools::nullTex, track, Color{0.3f, 0.3f, 0.3f, sa});
            float frac = descScroll / limit;
            // The thumb is 40 tall on a 340 track, which leaves 300 of travel for frac from 0 to
            // 1. Its 12 width is centred on the 4-wide track by the shift of 4.
            Rectangle thumb{track.X - static_cast<int>(4 * scale), track.Y + static_cast<int>(frac * 300 * scale),
                            static_cast<int>(12 * scale), static_cast<int>(40 * scale)};
            SpriteTools::sprite->Draw(SpriteTools::nullTex, thumb, Color{0.8f, 0.8f, 0.8f, sa});
        }
    }
    if (GameStateManager::coopPlayerIdx > -1) {
        std::string info = InterfaceRender::CHAR_RB + " " + Loc(coopInfoMode ? LocStrings::STR_R1_STATS : LocStrings::STR_R1_INFO);
        Text::DrawText(info, Vector2{side.X + 10 * scale, side.Y - 20 * scale}, Color{1, 1, 1, a}, 0.45f * scale,
                       Text::ALIGN_LEFT, PlayerMgr::ProfileOf(p), Text::REPLACE_ICONS_MENU);
    }
    // Pearl counts and the zoom button.
    Rectangle counts{panel.X + panel.Width - static_cast<int>(190 * scale), panel.Y + static_cast<int>(10 * scale),
                     static_cast<int>(180 * scale), static_cast<int>(44 * scale)};
    InterfaceRender::DrawRect(counts, 0.8f * a, 1);
    const int pearls[2] = {p->playerInv.GetGrayPearlCount(), p->playerInv.GetBlackPearlCount()};
    // Must stay in the same order as pearls: gray first, black second.
    const int imgs[2] = {GRAY_PEARL_IMG, BLACK_PEARL_IMG};
    for (int i = 0; i < 2; ++i) {
        Vector2 at{counts.X + (24 + 90.0f * i) * scale, counts.Y + 22 * scale};
        InterfaceRender::DrawItem(at, imgs[i], 1, a, 0.3f * scale);
        Text::DrawScore(pearls[i], at + Vector2{22 * scale, 0}, Color{1, 1, 1, a}, 0.45f * scale, Text::ALIGN_LEFT);
    }
    Rectangle zoomBtn{panel.X + static_cast<int>(10 * scale), panel.Y + static_cast<int>(10 * scale),
                      static_cast<int>(70 * scale), static_cast<int>(44 * scale)};
    InterfaceRender::DrawRect(zoomBtn, 0.8f * a, 1);
    std::string x = Utf8::Encode(Text::CHAR_X);
    Text::DrawText(x, Vector2{zoomBtn.X + 35 * scale, zoomBtn.Y + 22 * scale}, Color{1, 1, 1, a}, 0.5f * scale,
                   Text::ALIGN_CENTER, PlayerMgr::ProfileOf(p), Text::REPLACE_ICONS_MENU);
    // The pointer.
    const bool mouse = MouseMgr::isActive && p->ID == GameStateManager::mainPlayerIdx &&
                       mgr->curLev == DialogMenuMgr::LEVEL_SKILL_TREE;
    if (mouse) {
        const Vector2 m = MouseMgr::mLoc;
        // Clicks only set queue flags on the player; the page's actions themselves are run from
        // SelectedUpdate.
        if (zoomBtn.Contains(static_cast<int>(m.X), static_cast<int>(m.Y)) && MouseMgr::isClick) p->keyQueueXOption = true;
        // Converts from target pixels to screen pixels using the final panel, after truncation and
        // co-op adjustment, so the hit areas line up with it.
        const float sx = panel.Width / static_cast<float>(TARGET_WIDTH), sy = panel.Height / static_cast<float>(TARGET_HEIGHT);
        for (int i = 0; i < static_cast<int>(SkillTree::nodes.size()); ++i) {
            const SkillNode& node = SkillTree::nodes[i];
            if (node.img <= -1) continue;
            Vector2 at = p->skillTreeDraw.GetScreenLoc(node.loc);
            Vector2 screen{panel.X + at.X * sx, panel.Y + at.Y * sy};
            // The hit box reaches 20 screen pixels each way and doesn't shrink with scale. Where
            // boxes overlap, the break below gives the node to the lowest index.
            if (std::fabs(m.X - screen.X) < 20 && std::fabs(m.Y - screen.Y) < 20) {
                // Hovering alone selects. The test avoids wrapping the texts and resetting the
                // scroll on every draw while the pointer rests on the same node.
                if (selItem != i) {
                    selItem = i;
                    WrapTexts(i);
                    p->skillTreeDraw.MakeTrail(i, p->stats);
                    descScroll = 0;
                }
                if (MouseMgr::isClick) p->keyQueueAccept = true;
                if (MouseMgr::isRightClick) p->keyQueueYOption = true;
                break;
            }
        }
    }
}
