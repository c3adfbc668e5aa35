#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "input/InputProfile.h"


// The two input profiles of the players on this machine, indexed by profile ID.
class InputMgr {
public:
    static constexpr int TOTAL_PROFILES = 2;

    // Makes both profiles with their default bindings.
    static void Init();
    static void Reset() { Init(); }

    // Offers a configuration line to both profiles; each takes it only when
    // the key is one of its binding keys. True when one took it.
    static bool ReadConfigLine(std::string_view name, std::string_view value);
    // Appends both profiles' binding lines, profile 0 first.
    static void WriteConfig(std::vector<std::string>& lines);

    inline static std::array<InputProfile, TOTAL_PROFILES> inputProfile{InputProfile(0), InputProfile(1)};
};
