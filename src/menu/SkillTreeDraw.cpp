/*
 * Draws one player's skill tree and finds the route to the selected node. MakeTrail runs a search
 * over the parent links and stores the route, which Draw later reads to colour links and move a
 * spark. Draw works in layers, each in its own sprite pass: backdrop, decorative images, nodes
 * with their links, then the spark. Positions go through GetScreenLoc, so they depend on the
 * current scroll and zoom. MakeTrail has to run again when the selection or the unlocks change,
 * because Draw does not refresh the trail.
 */
#include "menu/SkillTreeDraw.h"

#include <algorithm>
#include <cmath>

#include "content/SkillTree.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "gfx/XTexture.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "world/particles/ParticleManager.h"
#include "world/player/PlayerStats.h"
#include "ui/Text.h"

namespace {

constexpr float PI = 3.14159265f;

// Uses floor, so negative input also lands in 0 to 1: -0.25 gives 0.75.
float Frac(float v) { return v - std::floor(v); }
// The fraction folded to 0..0.5 and back.
float Fold(float v) {
    float t = Frac(v);
    return t > 0.5f ? 1 - t : t;
}

// Draws an interface region, or nothing when it lies outside the sheet.
void Region(Texture2D* tex, Vector2 at, Rectangle src, Color c, float rotation, Vector2 origin, Vector2 scale) {
    // A source that overruns the sheet is skipped as a whole, not clipped. This also covers a
    // skill image index whose computed cell lies below the sheet.
    if (!tex || src.X < 0 || src.Y < 0 || src.X + src.Width > tex->Width || src.Y + src.Height > tex->Height) return;
    SpriteTools::sprite->Draw(tex, at, &src, c, rotation, origin, scale);
}
void Region(Texture2D* tex, Vector2 at, Rectangle src, Color c, float rotation, Vector2 origin, float scale) {
    Region(tex, at, src, c, rotation, origin, Vector2{scale, scale});
}

}  // namespace

// Clears the old route and restarts the spark before the early returns, so a taken or invalid node
// leaves an empty trail.
void SkillTreeDraw::MakeTrail(int node, const PlayerStats& stats) {
    trail.clear();
    trailFrame = 0;
    const auto& nodes = SkillTree::nodes;
    const int total = static_cast<int>(nodes.size());
    if (node < 0 || node >= total || stats.HasUnlock(node)) return;
    // Links run both ways: a node's parents and the nodes naming it as one.
    std::vector<std::vector<int>> links(static_cast<size_t>(total));
    // Parents outside the node list and self links are dropped here, so the search can index
    // without further checks. A link named from both sides is entered twice, which does no harm
    // because a node is reached only once.
    for (int i = 0; i < total; ++i)
        for (int par : nodes[i].parent)
            if (par >= 0 && par < total && par != i) {
                links[i].push_back(par);
                links[par].push_back(i);
            }
    // Breadth first from every taken node at once: the nearest one wins.
    std::vector<int> from(static_cast<size_t>(total), -2);
    // In `from`, -2 means not reached, -1 a starting point, and 0 or more the node it was reached
    // from.
    std::vector<int> queue;
    for (int i = 0; i < total; ++i)
        if (stats.HasUnlock(i) && nodes[i].img > -1) {
            from[i] = -1;
            queue.push_back(i);
        }
    // With nothing taken the route begins at the start node. If that is the selected node itself
    // there is no link to show and the trail stays empty.
    if (queue.empty()) {
        const int start = SkillTree::StartNode();
        if (start < 0 || start == node) return;
        from[start] = -1;
        queue.push_back(start);
    }
    // The queue grows while it is walked, so it is indexed rather than iterated. The search stops
    // once the node is reached, since the first arrival uses the fewest links.
    for (size_t head = 0; head < queue.size() && from[node] == -2; ++head)
        for (int next : links[queue[head]])
            if (from[next] == -2) {
                from[next] = queue[head];
                queue.push_back(next);
            }
    // The search ran dry without touching the node, so no route exists.
    if (from[node] == -2) return;
    // Walks back until the -1 of a starting point, then reverses. With from[7] = 4, from[4] = 2
    // and from[2] = -1 the walk gives 7, 4, 2 and the trail becomes 2, 4, 7.
    for (int at = node; at >= 0; at = from[at]) trail.push_back(at);
    std::reverse(trail.begin(), trail.end());
}

bool SkillTreeDraw::OnTrail(int a, int b) const {
    // Written as k + 1 < size because size() - 1 would wrap around on an empty trail. Both
    // directions count, as the route may cross a link from parent to child or back.
    for (size_t k = 0; k + 1 < trail.size(); ++k)
        if ((trail[k] == a && trail[k + 1] == b) || (trail[k] == b && trail[k + 1] == a)) return true;
    return false;
}

void SkillTreeDraw::Draw(Texture2D* interfaceTex, XTexture* logoSegsTex, int selItem, const PlayerStats& stats,
                         int pearlCount, const std::vector<bool>& nodeCanUnlock) {
    // Pulses and rings follow the map's clock, while the decorative images turn by this object's
    // own delta.
    const float clock = Map::delta;
    const auto& nodes = SkillTree::nodes;
    const int total = static_cast<int>(nodes.size());
    // A list shorter than the tree reads as "cannot unlock" for the rest.
    auto canUnlock = [&](int i) { return i >= 0 && i < static_cast<int>(nodeCanUnlock.size()) && nodeCanUnlock[i]; };
    auto taken = [&](int i) { return i >= 0 && i < PlayerStats::MAX_TREE_UNLOCKS && stats.treeUnlocks[i] > 0; };
    auto classUnlocked = [&](int i) { return i >= 0 && (i == stats.classUnlocks[0] || i == stats.classUnlocks[1]); };

    // 1. Backdrop.
    SpriteTools::BeginAlpha();
    if (Texture2D* back = MapMgr::mapBack[2]) {
        Vector2 origin{back->Width / 2.0f, back->Height / 2.0f};
        // Scrolls at a tenth of the tree's unzoomed movement and the other way round from
        // `scroll`, which makes the backdrop look far off.
        SpriteTools::sprite->Draw(back, scroll * -0.1f, nullptr, Color{0.5f, 0.5f, 0.5f, 1}, 0, origin, 1.09f);
    }
    SpriteTools::End();

    // 2. Decorative images.
    SpriteTools::BeginAdditive();
    if (logoSegsTex && logoSegsTex->IsLoaded()) {
        const float baseZoom = zoom;
        for (int i = 0; i < static_cast<int>(SkillTree::imgs.size()); ++i) {
            const SkillImg& m = SkillTree::imgs[i];
            // Changes the member itself because GetScreenLoc reads it. Five depths result, from
            // 0.9 to 0.98 of the real zoom; image 7 gets 0.94.
            zoom = baseZoom * (0.9f + (i % 5) * 0.02f);
            float rotation = m.rotation;
            Vector2 scale = m.scale;
            if (m.img == 10 || m.img == 11 || m.img == 18) {
                // The turning speed comes from the image's height in the tree. The next line
                // pushes it 0.05 away from zero, so none stands still: Y = 37 gives 0.05, then 0.1
                // radians per unit of delta.
                float s = (Frac(std::fabs(m.loc.Y / 10)) - 0.5f) * 0.25f;
                s += s > 0 ? 0.05f : -0.05f;
                rotation += delta * s;
                float mean = (scale.X + scale.Y) / 2;
                scale = Vector2{mean, mean};
            }
            if (logoSegsTex->HasCell(m.img))
                logoSegsTex->Draw(GetScreenLoc(m.loc), m.img, scale * zoom, rotation, 1, 0.8f, 0.75f, 0.35f);
        }
        // Nodes, links and the spark need the true zoom again.
        zoom = baseZoom;
    }
    SpriteTools::End();

    // 3. Nodes, each followed by its links.
    SpriteTools::BeginAlpha();
    XTexture* sprites = Textures::Get(ParticleManager::spritesTexIdx);
    // From here a null pointer stands for "not loaded", the one check the effects below make
    // before asking for cells.
    if (sprites && !sprites->IsLoaded()) sprites = nullptr;
    for (int i = 0; i < total; ++i) {
        const SkillNode& n = nodes[i];
        const Vector2 at = GetScreenLoc(n.loc);
        if (n.img > -1 && InView(at, zoom * 128)) {
            const bool isTaken = taken(i), isClass = classUnlocked(i);
            // Needs both the pearls and the permission. With no pearls it can hold only for a node
            // that costs nothing.
            const bool affordable = pearlCount >= n.cost && canUnlock(i);
            Color tint{1, 1, 1, 1};
            bool dim = false;
            if (isTaken) {
            } else if (isClass) {
                tint = Color{1, 1, 0.5f, 1};
            } else if (affordable && pearlCount > 0) {
                // The node's position shifts the phase, so neighbours do not pulse together. t
                // runs from 0 to 0.5, taking red and blue up to 1 but green only to 0.75.
                float t = Fold(clock + std::fabs(n.loc.X) + std::fabs(n.loc.Y));
                tint = Color{0.5f + t, 0.5f + t * 0.5f, 0.5f + t, 1};
                if (sprites) {
                    for (int k = 0; k < 2; ++k) {
                        // Cycles through cells 41 to 49: node 8 uses 49 and then 41. The two
                        // layers turn in opposite directions, at -0.5 and 0.5 times the clock.
                        int cell = ((i + k) % 9) + 41;
                        if (!sprites->HasCell(cell)) continue;
                        Vector2 sc = Vector2{0.75f + std::cos(k + clock + i) * 0.25f, 1} * (zoom * 1.4f);
                        sprites->Draw(at, cell, sc, clock * (k - 0.5f), 1, k * 0.5f, 1, 1);
                    }
                    if (sprites->HasCell(0)) sprites->Draw(at, 0, Vector2{zoom * 1.7f, zoom * 1.7f}, 0, 1, 0, 1, 1);
                }
            } else if (affordable) {
                tint = Color{1, 1, 0.5f, 1};
            } else {
                dim = true;
            }
            if (i == selItem) {
                // The two rings breathe against each other: as p rises to 0.5 the outer one
                // shrinks from 2.65 to 2.6 and the inner one grows from 2.3 to 2.35.
                float p = Fold(clock);
                Vector2 o{32, 32};
                Region(interfaceTex, at, SEL_RING, Color{p + 0.5f, p + 0.5f, p + 0.5f, 0.5f}, clock / 2, o,
                       zoom * (2.6f + (0.5f - p) * 0.1f));
                Region(interfaceTex, at, SEL_RING, Color{1, 1, 1, 1}, clock, o, zoom * (2.3f + p * 0.1f));
            }
            if (!SkillNode::IsStatType(n.type) && pearlCount > 0) {
                // r runs from 0 to 1 and starts over: the ring widens to 1.3 times its size while
                // it fades out.
                float r = Frac(clock / (2 * PI) * 10 + n.loc.X + 3000);
                Region(interfaceTex, at, GetSkillRect(RING_CELL), Color{1, 1, 1, 1 - r}, 0, Vector2{64, 64},
                       zoom * (1 + r * 0.3f));
            }
            // Drawn after the rings to lie on top of them. The dim picture sits two rows lower in
            // the sheet, which has 16 cells to a row: image 4 is at (640, 1024), its dim one, 36,
            // at (640, 1280).
            Region(interfaceTex, at, GetSkillRect(dim ? n.img + DIM_OFFSET : n.img), tint, 0, Vector2{64, 64}, zoom);
            if ((isTaken || isClass) && n.max > 1) {
                int count = i < PlayerStats::MAX_TREE_UNLOCKS ? stats.treeUnlocks[i] : 0;
                // Three pips show counts up to 3; above that a number on a disc takes their place.
                if (count > 3) {
                    Region(interfaceTex, GetScreenLoc(n.loc + Vector2{32, 32}), COUNT_DISC, Color{0, 0, 0, 1}, 0,
                           Vector2{32, 32}, zoom * 0.85f);
                    Text::DrawScore(count, GetScreenLoc(n.loc + Vector2{26, 32}), Color{1, 1, 1, 1}, zoom * 1.1f,
                                    Text::ALIGN_CENTER);
                } else {
                    static const Vector2 dirs[3] = {{1, 0}, {0.76f, 0.64f}, {0.16f, 0.98f}};
                    for (int k = 0; k < 3; ++k) {
                        const bool lit = count > k;
                        Region(interfaceTex, GetScreenLoc(n.loc + dirs[k] * 42), lit ? PIP_LIT : PIP_UNLIT,
                               lit ? Color{1, 1, 1, 1} : Color{0, 0, 0, 0.8f}, 0, Vector2{16, 16}, zoom * 0.8f);
                    }
                }
            }
        }
        // 4. Links to the parents.
        for (int par : n.parent) {
            const SkillNode* pn = SkillTree::GetNode(par);
            if (!pn) continue;
            const Vector2 pAt = GetScreenLoc(pn->loc);
            // Tested apart from the node's own visibility, so a link still shows when only the
            // parent is in view.
            if (!InView(pAt, 0) && !InView(at, 0)) continue;
            const bool a = stats.HasUnlock(par), b = stats.HasUnlock(i);
            Color c{0.5f, 0.5f, 0.5f, 1};
            if (OnTrail(i, par)) {
                const float glow = 0.8f + 0.2f * std::sin(clock * 4);
                c = Color{glow, 0.75f * glow, 0.3f * glow, 1};
            } else if (a && b) {
                c = Color{1, 1, 1, 1};
            } else if (a != b) {
                // Exactly one end is taken here, so this picks the open one. The link turns
                // magenta when that node can be bought now.
                const int other = a ? i : par;
                const SkillNode* on = SkillTree::GetNode(other);
                if (on && canUnlock(other) && pearlCount >= on->cost) c = Color{1, 0, 1, 1};
            }
            Vector2 d = n.loc - pn->loc;
            float dist = std::sqrt(d.X * d.X + d.Y * d.Y);
            float angle = std::atan2(d.Y, d.X);
            // The bar is centred between the nodes and 132 shorter than their distance, leaving 66
            // free at either end for the pictures. The region is 32 wide, hence the division: a
            // distance of 260 gives 128 / 32 = 4 times zoom. Nodes closer than 132 get no length
            // instead of a negative one.
            Region(interfaceTex, GetScreenLoc((n.loc + pn->loc) / 2), LINK_BAR, c, angle, Vector2{16, 16},
                   Vector2{std::max(0.0f, dist - 132) * zoom / 32, zoom * 2});
        }
    }
    SpriteTools::End();

    // 5. The spark running along the trail, one link every half second.
    if (sprites && sprites->HasCell(0) && trail.size() > 1) {
        const float steps = static_cast<float>(trail.size() - 1);
        // The cycle is one step longer than the trail, and the spark is hidden in that step. With
        // 4 nodes, trailFrame 1.25 gives t = 2.5, halfway along the last link; from t = 3 to 4
        // nothing is drawn.
        const float t = std::fmod(trailFrame * 2, steps + 1);
        // Held to the last link so that k + 1 stays a valid index during the pause as well.
        const int k = std::min(static_cast<int>(t), static_cast<int>(trail.size()) - 2);
        const SkillNode* a = SkillTree::GetNode(trail[k]);
        const SkillNode* b = SkillTree::GetNode(trail[k + 1]);
        if (a && b && t < steps) {
            const float f = t - k;
            const Vector2 at = GetScreenLoc(a->loc + (b->loc - a->loc) * f);
            SpriteTools::BeginAdditive();
            sprites->Draw(at, 0, Vector2{zoom * 1.2f, zoom * 1.2f}, 0, 1, 0.8f, 0.4f, 0.9f);
            SpriteTools::End();
        }
    }
}
