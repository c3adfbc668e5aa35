#pragma once
#include <string>

#include "platform/Types.h"

class Player;
struct PortableClass;
class CharEquipment;
class Character;
struct CharSaveChar;

// Turns the title into play: a new character from the creation screens, a
// character from a save slot, or a second player joining with a saved
// character. Each resets the world to its freshly loaded state first.
class NewGameManager {
public:
    // Where a new character appears, and where it respawns until it rests.
    static constexpr Vector2 NEW_GAME_LOC{3377, 4951};
    static constexpr Vector2 NEW_GAME_RESPAWN{900, 14800.0f};
    // Where a loaded or joining hero is made before it is placed.
    static constexpr Vector2 LOAD_LOC{700, -700};

    // What a new game is made of: the creation screen's choices.
    struct Choices {
        int startingClass = 0, startingSupplies = 0, startingSkin = 0, startingSkinClass = 0, startingHair = 0,
            startingHairColor = 0, startingBeard = 0, startingBeardColor = 0, startingEyes = 0;
        std::string name;
    };

    static void ResetWorld();
    // Starts a new game for p with the choices of p's creation screen.
    static void NewGame(Player* p);
    static void NewGame(Player* p, const Choices& choices);
    // Loads save slot `slot` of the title roster into p and starts play.
    static bool LoadGame(Player* p, int slot);
    // A second player joins with a roster character.
    static bool AddCoopCharacter(Player* p, const CharSaveChar& slot);

    // Dresses equipment in a class kit with the supplies added, as a new
    // character starts; used by the new game and by the creation preview.
    // `challengeLoadout` 1 iron pot, 2 oar, else the class weapons;
    // `naked` leaves the armour slots empty.
    static void EquipClass(CharEquipment& e, Character* c, const PortableClass& cls, int supplies, bool naked,
                           int challengeLoadout);

    // Puts a hero's feet on the ground below a point.
    static Vector2 GroundBelow(Vector2 at);

    // How far outside the world's pixels a saved position may lie.
    static constexpr float SAVED_POSITION_MARGIN = 2048;
    // Saved positions (respawn points, the orul holder, the statue) outside
    // the world by more than the margin, or not finite, become the new-game
    // respawn point on the ground; one console line names them.
    static void KeepSavedPositionsInWorld(Player* p);
};
