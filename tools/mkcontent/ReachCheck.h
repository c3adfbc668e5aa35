#pragma once
// What a walker reaches of the world, from where a new game starts, moved by
// the game's own rules and numbers: he walks and runs along floors and
// slopes, jumps (flying as the game flies him, and pulling himself up onto a
// wall's top or a one-way ledge in his reach), drops off edges short of his
// death and down through one-way floors, climbs ladders, steps onto a lift's
// deck from a floor level with it where it stops, rides the spinning hub, the
// waterwheel and the skiffs, and goes through gates and doors once what
// opens them (a plate, a door's latch, a lever's sequences, a boss's fall)
// lies on his way. Everything a player is meant to find (each named place,
// resident, chest, lever, Aldrene and boss arena) must be reached, or named
// with its reason in the list of what is reached by design only another way,
// beside the world's sources.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "gfx/Textures.h"
#include "world/character/CharUpdate.h"
#include "world/map/MapFile.h"

namespace reach {

// A marker of the play layers: its cell's kind flag, where it stands, its
// cell's size and its scaling, and its data.
struct Marker {
    int flag = 0;
    float x = 0, y = 0;
    float w = 0, h = 0, sx = 1, sy = 1;
    int intFlag = 0;
    std::string str;
};

// A named block of cells of the world's sources ("place NAME X Y W H").
struct Place {
    std::string name;
    int x = 0, y = 0, w = 1, h = 1;
};

// How a walker moves, from the game's own definitions: he runs as a player
// under a full load (the slowest run short of overloading), and his jump
// crouches and launches him as the hero's definition makes it (the "setjump"
// of its jump, after the keys before it).
struct Moves {
    float run = CharUpdate::LoadedRunSpeed(1);
    float launch = 0;
    float crouch = 0;   // seconds
    // A runner's speed as he leaves the ground: the crouch brakes him as the
    // ground does a body that stops.
    float TakeOff() const { return std::max(0.f, run - CharMovement::ACCEL * crouch); }
};

// The hero's moves from a content folder the tool built: his kind in the
// monster catalog, its definition's jump. False, with `error` set, when
// either cannot be read or the jump launches nothing.
bool ReadHeroMoves(const std::string& contentDir, Moves& moves, std::string& error);

// The world as the check reads it.
struct World {
    const MapFile* grid = nullptr;   // cells, characters (the entity layer) and sequences
    std::vector<Marker> markers;     // the play layers' markers
    std::vector<Place> places;
    // Each character kind's type as the monster sources give it (npc, chest,
    // switch, monster ...): residents are of type npc, chests of type chest,
    // levers of type switch.
    std::map<std::string, std::string> kindTypes;
    float startX = 0, startY = 0;    // where a new game starts
    Moves moves;
};

// Something a player is meant to find, and the block of cells it covers.
struct Target {
    std::string name, kind;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;   // columns x0-x1, rows y0-y1
    std::string What() const;
};

// The places of a world source's text ("place NAME X Y [W H]" lines).
std::vector<Place> ReadPlaces(const std::string& text);
// Each kind's type from a monster source's text ("kind NAME" then "type TYPE").
std::map<std::string, std::string> ReadKindTypes(const std::string& text);
// The markers of a map's play layers, their cells' flags and sizes from the texture catalog.
std::vector<Marker> Markers(const MapFile& map, const std::vector<Textures::SheetRecord>& catalog);

// Every target of the world, and whether a walker reaches it.
struct Finding {
    Target target;
    bool reached = false;
};
std::vector<Finding> Find(const World& world);

// One line of the list: a name kept out of a walker's reach by design, and why.
struct Kept {
    std::string name, reason;
    int line = 0;
};

// Reads the list: "NAME: reason", one a line; "#" starts a comment. Lines
// it cannot read are named in `errors`.
std::vector<Kept> ReadList(const std::string& text, std::vector<std::string>& errors);

// The faults of the world against the list, one line each: a target no
// walker reaches that the list does not name (its name, kind and cells), and
// a listed name that is reached or names nothing in the world.
std::vector<std::string> Check(const World& world, const std::vector<Kept>& list);

}  // namespace reach
