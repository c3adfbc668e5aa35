#pragma once
#include "platform/Types.h"

class Character;
class Player;

// The scene behind the title: a hero standing on the beach in the kit the
// title shows, bound to a player, with the title camera sweeping slowly
// around it. The content thread sets the hero up before the first title; the
// return to the title (End game, the end of the credits) sets it up again,
// so every title shows the same hero at the same spot.
class TitleScene {
public:
    // The hero is dropped in here, onto the ground below.
    static constexpr Vector2 HERO_LOC{700, -700};

    // Makes player p's character the title hero: its slot in the pool when it
    // has one (a hero just played becomes the title hero again), else a new
    // one. The kit joins p's inventory, and p takes the hero's looks and its
    // respawn point. Null when the pool is full or the kind is unknown.
    static Character* SetUpHero(Player* p);
};
