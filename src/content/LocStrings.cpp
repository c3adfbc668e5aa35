/*
 * Finds texts by id through the dialog manager, and converts ids to constant names and back. The
 * name table and the enum expand the same list, which keeps them in step.
 */
#include "content/LocStrings.h"

#include <unordered_map>

#include "content/DialogMgr.h"
#include "content/Catalogs.h"

namespace {
const char* const names[LocStrings::TOTAL_STRINGS] = {
#define X(name) #name,
#include "content/LocStringNames.inc"
#undef X
};
}  // namespace

const std::string& LocStrings::GetLocStr(int id) {
    // Static, so the returned reference stays valid.
    static const std::string empty;
    return Catalogs::dialog ? Catalogs::dialog->GetLocStr(id) : empty;
}

std::string LocStrings::GetLocString(int id) { return GetLocStr(id); }

std::string_view LocStrings::GetName(int id) {
    if (id < 0 || id >= TOTAL_STRINGS)
        return {};
    return names[id];
}

int LocStrings::GetIdFromName(std::string_view name) {
    // Built on the first call; its keys view string literals, which last as long as the program.
    static const std::unordered_map<std::string_view, int> byName = [] {
        std::unordered_map<std::string_view, int> m;
        for (int i = 0; i < TOTAL_STRINGS; ++i)
            m.emplace(names[i], i);
        return m;
    }();
    auto it = byName.find(name);
    return it == byName.end() ? -1 : it->second;
}
