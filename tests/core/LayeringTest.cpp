// The source folders stand in floors: a file may include its own floor and
// the floors below it, never one above. The few edges that still run upwards
// are listed here by name, each with its reason, so that none is added
// unseen and none outlives its cause.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Lowest first; folders on one floor may include each other.
const std::map<std::string, int> FLOORS = {
    {"platform", 0}, {"core", 1},    {"gfx", 2},  {"onlineclient", 2}, {"content", 3}, {"input", 3},
    {"audio", 4},    {"ui", 5},      {"world", 6}, {"menu", 7},         {"shell", 8},   {"main.cpp", 9},
};

// Upward edges that remain: including file (under src/) and included header.
const std::set<std::pair<std::string, std::string>> ALLOWED_UPWARD = {
    // A player holds its menus (dialogue, inventory picker, skill tree, fast travel,
    // messages) and the world opens them.
    {"world/character/CharActions.cpp", "menu/FastTravel.h"},
    {"world/character/CharActions.cpp", "menu/WriteMessage.h"},
    {"world/character/CharCloth.cpp", "menu/MenuLevel.h"},
    {"world/character/CharCloth.cpp", "menu/MenuMgr.h"},
    {"world/character/CharCols.cpp", "menu/IconMain.h"},
    {"world/character/CharCols.cpp", "menu/NPCDialogCatalog.h"},
    {"world/character/CharCols.cpp", "menu/ViewMessage.h"},
    {"world/character/CharScript.cpp", "menu/NPCDialogCatalog.h"},
    {"world/character/CharTrigs.cpp", "menu/WriteMessage.h"},
    {"world/game/CamMgr.cpp", "menu/DialogMenuMgr.h"},
    {"world/game/GameStateManager.cpp", "menu/CharSaveList.h"},
    {"world/player/CoopRules.cpp", "menu/FastTravel.h"},
    {"world/player/HUD.cpp", "menu/PlayerDebug.h"},
    {"world/player/Player.h", "menu/DialogMenuMgr.h"},
    {"world/player/Player.h", "menu/MenuMgr.h"},
    {"world/player/Player.h", "menu/SkillTreeDraw.h"},
    {"world/player/PlayerDialog.cpp", "menu/DialogMenuMgr.h"},
    {"world/player/PlayerDialog.cpp", "menu/NPCDialogCatalog.h"},
    {"world/player/PlayerDialog.cpp", "menu/NPCStore.h"},
    {"world/player/PlayerInv.h", "menu/InvPicker.h"},
    {"world/player/PlayerInvEquip.cpp", "menu/InvPicker.h"},
    {"world/player/PlayerInvScreen.cpp", "menu/Bestiary.h"},
    {"world/player/PlayerInvUse.cpp", "menu/FastTravel.h"},
    {"world/player/PlayerStatsDraw.cpp", "menu/InvPicker.h"},
    {"world/player/PlayerUpdate.cpp", "menu/PlayerDebug.h"},
    // The save queue: the world and the menus ask the application to read and
    // write saves on its storage thread.
    {"menu/CharListLevel.cpp", "shell/StorageJobMgr.h"},
    {"menu/CharSaveList.cpp", "shell/StorageJobMgr.h"},
    {"menu/HireMenu.cpp", "shell/StorageJobMgr.h"},
    {"menu/TitleScreens.cpp", "shell/StorageJobMgr.h"},
    {"world/game/GameStateManager.cpp", "shell/StorageJobMgr.h"},
    {"world/player/Player.cpp", "shell/StorageJobMgr.h"},
    // The title flow: the menus start a new game, the ending hands over to the
    // credits.
    {"menu/CreateCharacter.h", "shell/NewGameManager.h"},
    {"menu/HireMenu.cpp", "shell/NewGameManager.h"},
    {"menu/MenuMgr.cpp", "shell/NewGameManager.h"},
    {"world/player/PlayerEnding.cpp", "shell/Credits.h"},
    // The options write the settings file and change the window through the
    // application.
    {"menu/KeyMapping.cpp", "shell/ConfigMgr.h"},
    {"menu/OptionsScreens.cpp", "shell/ConfigMgr.h"},
    {"menu/OptionsScreens.cpp", "shell/Game1.h"},
};

std::string FolderOf(const std::string& rel) {
    const auto slash = rel.find('/');
    return slash == std::string::npos ? rel : rel.substr(0, slash);
}

struct Edge {
    std::string file, header;
    int line;
};

std::vector<Edge> UpwardEdges(const fs::path& src) {
    static const std::regex include(R"(^\s*#\s*include\s+"([^"]+)\")");
    std::vector<Edge> out;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const std::string rel = fs::relative(entry.path(), src).generic_string();
        const auto from = FLOORS.find(FolderOf(rel));
        if (from == FLOORS.end()) continue;
        std::ifstream in(entry.path());
        std::string text;
        for (int n = 1; std::getline(in, text); ++n) {
            std::smatch m;
            if (!std::regex_search(text, m, include)) continue;
            const auto to = FLOORS.find(FolderOf(m[1].str()));
            if (to != FLOORS.end() && to->second > from->second) out.push_back({rel, m[1].str(), n});
        }
    }
    return out;
}

}  // namespace

TEST(Layering, NoIncludeReachesAHigherFloorUnlessListed) {
    const fs::path src = fs::path(ALDRENE_SOURCE_DIR) / "src";
    ASSERT_TRUE(fs::is_directory(src));
    std::set<std::pair<std::string, std::string>> seen;
    for (const Edge& e : UpwardEdges(src)) {
        seen.insert({e.file, e.header});
        EXPECT_TRUE(ALLOWED_UPWARD.count({e.file, e.header}))
            << "src/" << e.file << ":" << e.line << " includes \"" << e.header << "\" from a higher floor";
    }
    for (const auto& [file, header] : ALLOWED_UPWARD)
        EXPECT_TRUE(seen.count({file, header})) << "src/" << file << " no longer includes \"" << header
                                                << "\": take it off the list of upward edges";
}

TEST(Layering, EveryFolderHasAFloor) {
    const fs::path src = fs::path(ALDRENE_SOURCE_DIR) / "src";
    for (const auto& entry : fs::directory_iterator(src))
        EXPECT_TRUE(FLOORS.count(entry.path().filename().string()))
            << entry.path().filename() << " has no floor in the layering table";
}
