#pragma once
#include <memory>
#include <vector>

#include "menu/DialogMenuMgr.h"

class GraphicsDevice;
class RenderTarget2D;

// The skill-tree browser of the statue menu: the cursor moves from node to
// node, accept buys the node with black pearls and Y removes it with gray ones.
class MenuSkillTree : public DialogMenuLevel {
public:
    static constexpr int BLACK_PEARL_IMG = 294, GRAY_PEARL_IMG = 819;
    static constexpr int TARGET_WIDTH = 590, TARGET_HEIGHT = 520;
    static constexpr float MOVE_WINDOW = 1.0f;   // radians either side of the wanted direction
    static constexpr int DESC_WRAP = 26;

    MenuSkillTree();
    ~MenuSkillTree() override;

    int selItem = 16;
    float rotation = 0;
    bool coopInfoMode = false;
    float coopInfoAlpha = 0;
    std::unique_ptr<RenderTarget2D> rTarg;
    bool needsUnlockRefresh = true;
    std::vector<bool> nodeCanUnlock;
    float descScroll = 0;
    float goalZoom = 0.3f;
    int zoomMode = 0;

    void Init(Player* p);
    void Prepare(GraphicsDevice* device, Player* p);
    void UpdateCanUnlocks(Player* p);
    // The node a move in direction (x, y) (x right, y up) selects from
    // `from`, or `from` when none lies within the window.
    static int FindNeighbour(int from, float x, float y);
    // Whether any tree node is unlocked.
    static bool AnyUnlock(const Player* p);
    // The drawer follows the selected node (also while the confirm is open).
    void FollowSelection(Player* p);
    // Accept and Y on the selected node (the keys, a click, a right click).
    void TryUnlock(Player* p);
    void TryRemove(Player* p);

    void Cancel(Player* p) override;
    void SelectedUpdate(Player* p) override;
    void SelectedDraw(float scale, float alpha, int xOffset, Player* p) override;
    Rectangle PanelRect(const Player* p, float scale) const;

private:
    void WrapTexts(int node);
    float DescLimit() const;
};
