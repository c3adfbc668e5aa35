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

    // The accepting player: owner when that player pressed accept this frame,
    // for -1 the first player who did; -1 for none.
    static int GetAccept(int owner);

    void Update();
    void Draw(float scale);
    bool SameAs(const ModalDialog& o) const { return title == o.title && infos == o.infos; }
};
