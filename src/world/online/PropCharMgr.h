#pragma once
#include <array>
#include <memory>
#include <string>

#include "platform/Types.h"

class Character;
class Seg;

// One renderer of the fallen bodies: a private "deadprop" character dressed
// in the gear of the body it serves.
class PropCharDraw {
public:
    PropCharDraw();
    ~PropCharDraw();
    PropCharDraw(PropCharDraw&&) noexcept;
    PropCharDraw& operator=(PropCharDraw&&) noexcept;
    bool Init();

    int ID = 0;
    int pcIdx = -1;   // the body it serves, -1 free
    std::unique_ptr<Character> character;
};

// One body of a fallen adventurer placed by the map, in a fixed pose; while
// dressed it shows one author's gear.
class PropChar {
public:
    static constexpr float FRAME_TOTAL = 23.5f;
    static constexpr float FRAME_HOLD = 11.75f;

    // Takes the author and a free renderer (none: stays undressed).
    void Init(const std::string& author, const std::string& equipment);
    void Update(float frameTime);
    void Draw();
    void Undress();
    // Screen position of the body.
    Vector2 ScreenLoc() const;
    bool Dressed() const { return pcdIdx >= 0; }

    int ID = 0;
    Vector2 loc;
    int32_t face = 0;
    int32_t anim = 0;
    float frame = 0;
    int32_t pcdIdx = -1;
    std::string name;
};

struct PropCharDataQueueItem {
    Vector2 loc;
    std::string author;
    std::string equipment;
};

// Fallen-body props: up to 64 bodies placed by the map's "deadprop"
// entities, eight renderers, and a queue of the authors of downloaded
// replays (newest first) waiting to dress a body that comes into view.
class PropCharMgr {
public:
    static constexpr int TOTAL_PROP_CHARS = 64;
    static constexpr int TOTAL_PROP_CHAR_DRAWS = 8;
    static constexpr int TOTAL_PROP_CHAR_DATA_QUEUE_ITEMS = 32;
    // No two bodies of one author closer than this (squared: 100000).
    static constexpr float SAME_AUTHOR_DIST_SQ = 100000;
    // A dressed body out of view is undressed at once while more wait than this.
    static constexpr int LONG_QUEUE = 16;

    // Makes the bodies and renderers (each with its "deadprop"), empties the queue.
    static void Init();
    // Back to the start state.
    static void Reset();
    // The world's monsters are made anew: no body is placed.
    static void ResetBodies();
    // A map entity: "deadprop <pose>" places the next body.
    static void AddPropChar(const Seg& seg);
    // Queues an author's looks (newest first; a full queue drops the new one).
    static void SetPropChar(const std::string& author, Vector2 loc, const std::string& equipment);
    static void Update();
    static void Draw();

    // Within 100 px of the screen.
    static bool NearScreen(Vector2 screen);

    inline static std::array<PropChar, TOTAL_PROP_CHARS> propChar = [] {
        std::array<PropChar, TOTAL_PROP_CHARS> a;
        for (int i = 0; i < TOTAL_PROP_CHARS; i++) a[size_t(i)].ID = i;
        return a;
    }();
    inline static int totalPropChars = 0;
    inline static std::array<PropCharDraw, TOTAL_PROP_CHAR_DRAWS> propCharDraw = [] {
        std::array<PropCharDraw, TOTAL_PROP_CHAR_DRAWS> a;
        for (int i = 0; i < TOTAL_PROP_CHAR_DRAWS; i++) a[size_t(i)].ID = i;
        return a;
    }();
    inline static std::array<PropCharDataQueueItem, TOTAL_PROP_CHAR_DATA_QUEUE_ITEMS> propCharDataQueueItem;
    inline static int totalPropCharDataQueueItems = 0;
};
