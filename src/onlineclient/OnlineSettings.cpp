/*
 * Settles the player's id, name and store switch from the configuration text, with the login name
 * as the fallback. Read loads the file whole, lets ReadText apply the keys it knows, then has
 * FillDefaults fill the gaps; TakeSeat can afterwards change the identity for a later seat. The
 * idGiven and nameGiven flags carry between these steps what came from the file, so that TakeSeat
 * leaves it alone.
 */
#include "onlineclient/OnlineSettings.h"

#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/GameConsole.h"

namespace {
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}
}

void OnlineSettings::ReadText(std::string_view text) {
    size_t start = 0;
    // The test is <= so that empty text, or a last line without a newline, still gets its pass;
    // the break on npos ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        size_t eq = line.find('=');
        if (eq != std::string_view::npos) {
            std::string_view key = Trim(line.substr(0, eq));
            std::string_view value = Trim(line.substr(eq + 1));
            if (key == "online_store") {
                store = value == "1";
            } else if (key == "online_id") {
                uint64_t v = 0;
                auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
                // The whole value must parse: "12x" stops early, "-5" has no unsigned reading and
                // an oversized number sets ec, so each leaves the id as it was.
                if (ec == std::errc() && p == value.data() + value.size() && v != 0) {
                    id = v;
                    idGiven = true;
                } else
                    GameConsole::WriteLine("Config: skipped online_id: not a positive number");
            } else if (key == "online_name") {
                // Kept to printable characters and a length a name box shows.
                std::string n;
                for (char c : value)
                    if (static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) < 127 && n.size() < 32)
                        n.push_back(c);
                name = n;
                nameGiven = !n.empty();
            }
        }
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
}

OnlineSettings OnlineSettings::Read(const std::string& path) {
    OnlineSettings s;
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::ostringstream text;
        text << in.rdbuf();
        s.ReadText(text.str());
    }
    s.FillDefaults();
    return s;
}

std::string OnlineSettings::LoginName() {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name && *pw->pw_name)
        return pw->pw_name;
    if (const char* u = std::getenv("USER"); u && *u)
        return u;
    return "player";
}

uint64_t OnlineSettings::StableId(std::string_view name) {
    uint64_t h = 1469598103934665603ull;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    // FillDefaults reads 0 as an id not yet set, so a hash of 0 becomes 1.
    return h ? h : 1;
}

void OnlineSettings::FillDefaults() {
    std::string login;
    if (name.empty() || id == 0)
        login = LoginName();
    if (name.empty())
        name = login.substr(0, 32);
    // Hashes the full login name, not the copy cut to 32 characters, so long names that differ
    // only near the end still hash differently.
    if (id == 0)
        id = StableId(login);
}

void OnlineSettings::TakeSeat(int seat) {
    if (seat <= 0)
        return;
    const std::string number = std::to_string(seat + 1);
    if (!idGiven)
        id = StableId(LoginName() + "#" + number);
    // Leaves room for the space and the number: seat 1 gives "2", so 30 characters of the name are
    // kept and the total stays within 32.
    if (!nameGiven)
        name = name.substr(0, 32 - number.size() - 1) + " " + number;
}
