#pragma once
#include <string>
#include <vector>

// A message that blocks its owner's input until accepted: it fades in, waits
// for an accept press by its owner (anybody for owner -1) and fades out.
class ModalDialog {
public:
    static constexpr int WRAP_WIDTH = 32;

    ModalDialog() = default;
    ModalDialog(int owner, const std::string& title, const std::string& text);

    std::string title;
    std::vector<std::string> infos;   // the text wrapped at 32 characters
    float alpha = 0;
    float outAlpha = -1;   // -1 until accepted
    bool active = true;
    int owner = -1;        // player ID, -1 for anybody

    static constexpr int HALF_NONE = 0, HALF_LEFT = -1, HALF_RIGHT = 1;

    // accepted: the owner (anybody for -1) pressed accept this frame.
    void Update(bool accepted);
    // Centred on the screen, or on one half of a split screen. The accept
    // legend shows the bindings of input profile profileIdx; mouseOwner: the
    // owner (the main player for -1) holds the mouse. True when that player
    // clicked inside the box, which accepts for them.
    bool Draw(float scale, int half, int profileIdx, bool mouseOwner);
    bool SameAs(const ModalDialog& o) const { return title == o.title && infos == o.infos; }
};
