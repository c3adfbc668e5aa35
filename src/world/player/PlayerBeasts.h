#pragma once
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Character;
class MonsterDef;
class Player;
class RecordReader;
class RecordWriter;

// What the player knows of one monster kind.
struct PlayerBeast {
    static constexpr int TOTAL_DROPS = 6;
    int kills = 0;
    int killedBy = 0;
    std::array<int, TOTAL_DROPS> drops{};
    bool operator==(const PlayerBeast&) const = default;
};

// The bestiary: per monster kind, kills, deaths by it and drops seen, kept in
// the order the kinds were first met.
class PlayerBeasts {
public:
    // Each entry takes at least this many bytes in a save: a one-byte name
    // length and eight int32.
    static constexpr size_t MIN_ENTRY_BYTES = 33;

    explicit PlayerBeasts(Player* owner = nullptr) : player(owner) {}

    Player* player = nullptr;
    std::vector<std::pair<std::string, PlayerBeast>> playerBeast;

    void AddKill(const MonsterDef& def);
    void AddKilledBy(const Character& c);
    void AddKilledBy(std::string_view name);
    void AddDrop(const MonsterDef& def, int drop);
    bool HasBeast(const MonsterDef& def) const;
    bool HasBeastDrop(const MonsterDef& def, int i) const;

    PlayerBeast* Find(std::string_view name);
    const PlayerBeast* Find(std::string_view name) const;
    // The entry of a kind, made (at the end) when absent.
    PlayerBeast& Get(std::string_view name);

    void Write(RecordWriter& w) const;
    // Replaces the entries with those read; false (entries untouched) on damage.
    bool Read(RecordReader& r);
    void CopyFrom(const PlayerBeasts& other) { playerBeast = other.playerBeast; }
    void Reset() { playerBeast.clear(); }
};
