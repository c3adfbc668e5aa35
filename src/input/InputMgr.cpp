#include "input/InputMgr.h"

#include "world/game/GameStateManager.h"

void InputMgr::Init() {
    for (int i = 0; i < TOTAL_PROFILES; ++i) {
        inputProfile[i].ID = i;
        inputProfile[i].SetDefaults();
    }
}

bool InputMgr::ReadConfigLine(std::string_view name, std::string_view value) {
    bool taken = false;
    for (InputProfile& p : inputProfile)
        taken = p.ReadConfig(name, value) || taken;
    return taken;
}

void InputMgr::WriteConfig(std::vector<std::string>& lines) {
    for (const InputProfile& p : inputProfile)
        p.WriteConfig(lines);
}

int InputMgr::GetProfIdx(int playerIdx) {
    return playerIdx >= 0 && playerIdx == GameStateManager::coopPlayerIdx ? 1 : 0;
}

bool InputMgr::IsMouseKeyboardActive(int playerIdx) {
    return GetProfIdx(playerIdx) == 0 && inputProfile[0].keyMouseEnable;
}
