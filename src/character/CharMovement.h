#pragma once

class Character;

// Moves a character by its velocity through the map and lands it.
class CharMovement {
public:
    Character* c = nullptr;
};
