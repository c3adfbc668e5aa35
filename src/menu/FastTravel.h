#pragma once
#include <array>
#include <string>
#include <vector>

#include "menu/DialogMenuMgr.h"

// The guide's journeys between Aldrenes (also the guide horn's), and the
// bells that send players back to the respawn Aldrene.
class FastTravel : public DialogMenuLevel {
public:
    static constexpr float ROW_HEIGHT = 80, WINDOW = 260;
    static constexpr const char* UNKNOWN_ALDRENE = "Unknown Aldrene";

    struct AldreneDestination {
        std::string title;
        int aldrenIdx = 0;
        float alpha = 0;
        int imgIdx = 0;
        int creed = 0;
        std::array<int, 4> merchant{};
        int visitCount = 0;
    };

    FastTravel() { hijackDraw = hijackUpdate = true; }

    std::vector<AldreneDestination> dest;
    float scroll = 0;
    int selItem = 0;
    bool hornMode = false;

    // The area name index of an Aldrene, -1 for the fixed unknown text.
    static int AreaIndexOf(int aldreneIdx);
    static std::string TitleOf(int aldreneIdx);

    void Init(Player* p, bool hornMode);
    // Starts the journey to the selected destination.
    void Travel(Player* p);

    void Cancel(Player* p) override;
    void SelectedUpdate(Player* p) override;
    void SelectedDraw(float scale, float alpha, int xOffset, Player* p) override;
};

// The bell's confirm: ring it and go back to the respawn Aldrene.
class BellTravelYouSure : public DialogMenuLevel {
public:
    static constexpr int TYPE_NORMAL_BELL = 0, TYPE_COOP_BELL = 1, TYPE_COOP_END_BELL = 2;
    static constexpr int YES = 0, NO = 1, WORD_WRAP = 40;
    BellTravelYouSure() {
        horizontalButtons = true;
        hijackDraw = true;
    }
    int type = TYPE_NORMAL_BELL;
    int icon = 0;
    std::vector<std::string> lines;

    void Init(Player* p, int icon, int type);
    // Opens the confirm through the player's dialog box.
    static void Open(Player* p, int icon, int type);
    void Select(Player* p) override;
    void Cancel(Player* p) override;
    void SelectedDraw(float scale, float alpha, int xOffset, Player* p) override;
};
