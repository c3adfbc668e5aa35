#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The settings the online start-up reads from the configuration file itself
// (it runs before the game object and its settings exist):
//   online_store=1      turns the shared local store on (off by default)
//   online_id=<number>  the user's id (default: a stable id from the login name)
//   online_name=<text>  the user's name (default: the login name)
// Several games may run at once on one machine and share the store: each holds
// a seat (OnlineServiceMgr), and a game on a seat other than the first is
// another player, with an id and a name of its own unless the file gives them.
struct OnlineSettings {
    static constexpr int MAX_SEATS = 8;

    bool store = false;
    uint64_t id = 0;
    std::string name;
    bool idGiven = false;
    bool nameGiven = false;

    // Applies the text of a configuration file; other keys are left alone.
    void ReadText(std::string_view text);
    // Reads the file; a missing file leaves the defaults.
    static OnlineSettings Read(const std::string& path);
    // Fills an id or name not given from the login name.
    void FillDefaults();
    // Makes the identity that of seat `seat` (0 keeps the login name's): an
    // id and name the file did not give are derived from the login name and
    // the seat. Call after FillDefaults.
    void TakeSeat(int seat);

    // The login name of the user running the game, or "player".
    static std::string LoginName();
    // A stable non-zero id for a name (64-bit FNV-1a).
    static uint64_t StableId(std::string_view name);
};
