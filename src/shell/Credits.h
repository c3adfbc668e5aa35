#pragma once
#include <string>
#include <vector>

class GraphicsDevice;

// One line of the credits: its text and whether it is a heading.
struct CreditLine {
    static constexpr int TYPE_NORMAL = 0, TYPE_HEADING = 1, TYPE_SUB_HEADING = 2;
    std::string name;
    int type = TYPE_NORMAL;
};

// The end-credits state: lines scrolling on black, then the title, with the
// character set up for its next playthrough.
class Credits {
public:
    static constexpr int TOTAL_LINES = 153;
    static constexpr float LINE_HEIGHT = 48, SCROLL_SPEED = 100, SCROLL_DELAY = 3, OUT_SECONDS = 6;

    inline static std::vector<CreditLine> creditLine;
    inline static float frame = 0, outFrame = 0;
    inline static float maxScroll = -1;

    // Builds the lines once: '+' marks a heading, '-' a sub-heading, "" a blank.
    static void BuildLines();
    static void Init();
    static void Reset();
    static void Update();
    static void Draw(GraphicsDevice* device);
    // The scroll of the lines at the clock, before the stop.
    static float Scroll();
};
