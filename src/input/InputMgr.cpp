/*
 * Sets up, loads and saves the profiles held in the shared inputProfile array.
 */
#include "input/InputMgr.h"

void InputMgr::Init() {
    for (int i = 0; i < TOTAL_PROFILES; ++i) {
        // The ID comes first, because SetDefaults builds the configuration names from it.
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
