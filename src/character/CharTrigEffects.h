#pragma once

class Character;

// The effects a character's trigger points make besides the trigger table:
// helm breath, glows, smoke, weapon magic and footsteps.
class CharTrigEffects {
public:
    Character* c = nullptr;
};
