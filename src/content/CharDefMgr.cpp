/*
 * Loads the fixed list of character definitions and finds them by stored key.
 */
#include "content/CharDefMgr.h"

std::string CharDefMgr::FileName(int idx) {
    if (idx < 0 || idx >= TOTAL_DEFS)
        return {};
    return "character/data/" + std::string(defName[idx]) + ".zsx";
}

bool CharDefMgr::Init() {
    // The flag goes up only once every definition has loaded; the first failure stops the loop,
    // and definitions loaded before it stay filled.
    loaded = false;
    for (int i = 0; i < TOTAL_DEFS; ++i) {
        if (!charDefList[i].Load(FileName(i)))
            return false;
    }
    loaded = true;
    return true;
}

void CharDefMgr::Reset() {
    for (auto& d : charDefList)
        d.Clear();
    loaded = false;
}

int CharDefMgr::GetDefIdx(std::string_view path) {
    // Cleared definitions have an empty path, so an empty key would otherwise match one of them.
    if (path.empty())
        return -1;
    for (int i = 0; i < TOTAL_DEFS; ++i)
        if (charDefList[i].path == path)
            return i;
    return -1;
}

std::vector<std::string> CharDefMgr::GetPaths() {
    std::vector<std::string> paths;
    paths.reserve(TOTAL_DEFS);
    for (const auto& d : charDefList)
        paths.push_back(d.path);
    return paths;
}
