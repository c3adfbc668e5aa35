#include "player/PlayerPrompts.h"

#include <algorithm>

#include "map/ScrollManager.h"
#include "player/Player.h"
#include "shell/GameStateManager.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"

void PlayerPrompts::MakeMessage(const std::string& text) {
    if (messageFrame >= 0.25f)
        return;
    message = text;
    messageFrame = MESSAGE_TIME;
}

void PlayerPrompts::Update(float frameTime) {
    // AWAITS(prompts): the context prompt choice (open, pick up, door, claim, buy or talk) over the world
    if (messageFrame > 0)
        messageFrame = std::max(0.f, messageFrame - frameTime);
}

Rectangle PlayerPrompts::GetTextRect(const Player* player, const std::string& text) {
    const Vector2 view = ScrollManager::screenSize;
    const float w = Text::GetStringSpace(text, TEXT_SIZE, const_cast<Player*>(player), 0) + 50;
    float cx = view.X / 2;
    if (player && GameStateManager::coopPlayerIdx >= 0)
        cx += player->ID == GameStateManager::coopPlayerIdx ? view.X / 4 : -view.X / 4;
    return Rectangle{int(cx - w / 2), int(view.Y - 180), int(w), int(BOX_HEIGHT)};
}

float PlayerPrompts::MessageAlpha(float frame) {
    if (frame <= 0)
        return 0;
    return std::clamp(std::min((MESSAGE_TIME - frame) / 0.5f, frame / 0.5f), 0.f, 1.f);
}

void PlayerPrompts::Draw() {
    // AWAITS(prompts): the context prompts' glyphs and text boxes, each at its own fade
    const float a = MessageAlpha(messageFrame);
    if (a <= 0 || message.empty())
        return;
    Rectangle r = GetTextRect(p, message);
    r.Y -= 100;
    InterfaceRender::DrawRect(r, 0.7f * a);
    Text::DrawText(message, Vector2{r.X + r.Width / 2.f, r.Y + r.Height / 2.f - 14}, Color{1, 1, 1, a}, TEXT_SIZE,
                   Text::ALIGN_CENTER, p, 0);
}
