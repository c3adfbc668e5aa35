#pragma once
#include <array>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "world/online/CharSequence.h"
#include "platform/Types.h"

class Character;
class ContentManager;
class Effect;
class GraphicsDevice;
class RenderTarget2D;

// Ghost replays. The last seconds of each player character are recorded all
// the time; at death a sample of them and the character's looks go to the
// area's replay board. Replays of other players arrive as marker props;
// breaking one plays the ghost in slow motion, drawn into a small target of
// its own and composited translucent into the scene.
class CharSequenceMgr {
public:
    static constexpr int TOTAL_CHAR_SEQUENCES = 8;
    static constexpr int TOTAL_RENDER_TARGS = 4;
    static constexpr int TARG_SIZE = 256;

    // Loads the shader and makes the slots, each with its private "hero".
    static void Init(ContentManager* content);
    // Back to the start state (slots freed, targets and seen positions dropped).
    static void Reset();

    // Every update of a player character: binds it a slot and keeps it recording.
    static void UpdatePlayerCharacterSequence(const Character& c);
    // Once, when a dying player character's death timer passes 2 s.
    static void SetDying(Character& c);
    // A downloaded replay, the record in OnlineServiceMgr::sequenceBuffer.
    static void AddSequence(const std::string& author, Vector2 loc);

    static void Update();
    // Renders the playing ghosts into their targets before the scene passes.
    static void Prepare(GraphicsDevice* device);
    // Composites the ghosts; the caller's alpha pass is open and stays open.
    static void Draw();
    // Fewer than four replays are playing.
    static bool GetAvailableRenderer();

    // The marker of slot `seqIdx` was broken: the replay may play.
    static void ReleaseMarker(int seqIdx, int smashIdx);
    // The marker of slot `seqIdx` left the world (reset or streamed out): a
    // replay still waiting for it goes off.
    static void DropMarker(int seqIdx, int smashIdx);

    // The slot of a character: its own, else a free one bound to it; null when none.
    static CharSequence* FindSlot(const Character& c);

    inline static std::array<CharSequence, TOTAL_CHAR_SEQUENCES> charSequence = [] {
        std::array<CharSequence, TOTAL_CHAR_SEQUENCES> a;
        for (int i = 0; i < TOTAL_CHAR_SEQUENCES; i++) a[size_t(i)].ID = i;
        return a;
    }();
    inline static std::array<std::unique_ptr<RenderTarget2D>, TOTAL_RENDER_TARGS> charTarg;
    inline static Effect* charDrawEffect = nullptr;
    inline static std::set<std::pair<int, int>> seenSequences;

private:
    // The first four playing slots in slot order; -1 past the last.
    static std::array<int, TOTAL_RENDER_TARGS> PlayingSlots();
};
