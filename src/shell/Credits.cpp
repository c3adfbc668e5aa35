/*
 * Rolls the end credits and, at their start, prepares the main player's next playthrough. Init
 * switches the game state, resets the clocks and writes the changed character save right then, not
 * when the credits end. Update advances frame; Scroll derives the position from it until the last
 * line reaches the middle, and then outFrame times the fade and the return to the title. Draw
 * reads those clocks and changes none of them.
 */
#include "shell/Credits.h"

#include "world/map/MapMgr.h"

#include "world/character/CharCols.h"

#include <algorithm>

#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "content/LootCatalog.h"
#include "core/DrawTrace.h"
#include "gfx/SpriteTools.h"
#include "world/map/AldreneMgr.h"
#include "world/map/MapMgr.h"
#include "gfx/ScrollManager.h"
#include "menu/CharSaveList.h"
#include "menu/MenuMgr.h"
#include "platform/Graphics.h"
#include "world/player/Player.h"
#include "core/DebugMgr.h"
#include "world/game/GameStateManager.h"
#include "world/game/TitleScene.h"
#include "ui/Text.h"
#include "core/GameClock.h"
#include "content/Catalogs.h"

using GSM = GameStateManager;

namespace {

// The credits as written: '+' a heading, '-' a sub-heading, "" a blank line.
const char* const LINES[Credits::TOTAL_LINES] = {
    "+Aldrene", "", "", "-A game of the salt and the deep", "", "", "",
    "+Design", "", "-Game design", "The Aldrene company", "", "-World design", "The shoreline workshop", "",
    "-Creeds and lore", "The quiet archive", "", "", "",
    "+Programming", "", "-Engine", "The lantern foundry", "", "-Gameplay", "The lantern foundry", "",
    "-Characters and combat", "The gull-wing guild", "", "-Particles and effects", "The ember kiln", "",
    "-Menus and services", "The harbour clerks", "", "-Online world", "The tide-mark post", "", "", "",
    "+Art", "", "-Characters", "The driftwood studio", "", "-World art", "The driftwood studio", "",
    "-Interface", "The parchment press", "", "-Creatures", "The barnacle bestiary", "", "", "",
    "+Sound", "", "-Music", "The low bell choir", "", "-Sound effects", "The wave-room", "", "", "",
    "+Writing", "", "-Story and poems", "The lighthouse keepers", "", "-Item texts", "The quiet archive", "", "", "",
    "+Quality", "", "-Testing", "The night-watch testers", "", "-Tools", "The content forge", "", "", "",
    "+Production", "", "-Producer", "The harbour master", "", "-Builds", "The dry-dock crew", "", "", "",
    "+With thanks", "", "Every shrine keeper", "Every sellsword", "Every wanderer who fell and rose again",
    "Every writer of bottled messages", "The players of the first shore", "Friends and families", "",
    "", "", "+Special guests", "", "The warden of the hall", "The beasts of the deep", "The nameless one", "",
    "", "", "+Made with", "", "Open tools and patient hands", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "Thanks for playing!", "A new adventure awaits...",
};

}  // namespace

void Credits::BuildLines() {
    // The lines are static and outlive a run, so a second Init keeps them instead of adding them
    // twice.
    if (!creditLine.empty()) return;
    creditLine.reserve(TOTAL_LINES);
    // LINES must hold TOTAL_LINES strings; a shorter list would leave null pointers, from which
    // std::string cannot be built.
    for (const char* raw : LINES) {
        CreditLine l;
        std::string s = raw;
        if (!s.empty() && s[0] == '+') {
            l.type = CreditLine::TYPE_HEADING;
            s.erase(0, 1);
        } else if (!s.empty() && s[0] == '-') {
            l.type = CreditLine::TYPE_SUB_HEADING;
            s.erase(0, 1);
        }
        l.name = s;
        creditLine.push_back(l);
    }
}

void Credits::Init() {
    frame = 0;
    BuildLines();
    GSM::gameState = GSM::GAME_STATE_CREDITS;
    maxScroll = -1;
    outFrame = 0;
    Player* p = GSM::GetMainPlayer();
    // Without a main player the credits still roll, but nothing is advanced or saved.
    if (p == nullptr) return;
    // The beach's respawn point, set on the ground there.
    const Vector2 beach{900, 14800};
    p->respawnLoc = p->aldreneRespawnLoc = Vector2{beach.X, MapMgr::map ? CharCols::GetGround(beach) : beach.Y};
    if (p->playthroughNumber < GSM::MAX_PLAYTHROUGHS) p->playthroughNumber++;
    // The flags start again; only the challenges under way are kept.
    p->flags.clear();
    p->challenge.WriteFlags();
    // Rings of type 2 stay behind in this playthrough.
    if (const LootCatalog* loot = Catalogs::lootCatalog) {
        // Without a loot catalog the inventory is left untouched. Resetting a slot empties it in
        // place, so the other items keep their positions.
        for (auto& slot : p->playerInv.inventory) {
            if (!slot || slot->category != 3) continue;
            const LootDef* def = loot->GetLoot(3, slot->catalogIdx);
            if (def != nullptr && def->type == 2) slot.reset();
        }
    }
    // The runes left behind no longer count.
    p->playerInv.UpdateRunes(nullptr);
    // Added after flags.clear(), which would otherwise wipe it.
    p->flags.push_back("chose_creed");
    p->playerInv.RemoveKeys();
    AldreneMgr::Reset();
    AldreneMgr::InitFromMap();
    AldreneMgr::InitToPlayer(p);
    // Saved last, so that the new playthrough, respawn point, flags and inventory are all in place
    // by then.
    p->WriteCharSave(p->GetCharacter());
}

void Credits::Reset() {
    frame = outFrame = 0;
    maxScroll = -1;
}

float Credits::Scroll() {
    // Zero for the first 3 seconds, then 100 units a second: at frame 5 the scroll is 200.
    float s = std::max(0.f, (frame - SCROLL_DELAY) * SCROLL_SPEED);
    if (maxScroll > -1) s = std::min(s, maxScroll);
    return s;
}

void Credits::Update() {
    const float ft = GameClock::frameTime;
    frame += ft;
    // Counts from the update after the one that stops the scroll. Quick mode counts from the
    // start, so the credits end after about 6 seconds without reaching the last line.
    if (maxScroll > -1 || DebugMgr::quickCreditsMode) outFrame += ft;
    // The scroll stops once the last line has reached the middle of the view.
    if (maxScroll < 0 && !creditLine.empty()) {
        const float s = Scroll();
        // With 153 lines the last sits 152 x 48 = 7296 units down, so the stop comes about 76
        // seconds in and the exit about 6 seconds later.
        const float lastY = (int(creditLine.size()) - 1) * LINE_HEIGHT - s + ScrollManager::screenSize.Y / 2;
        if (lastY <= ScrollManager::screenSize.Y / 2) maxScroll = s;
    }
    if (outFrame <= OUT_SECONDS) return;
    // The saved character rises on the beach at its next playthrough; until
    // then the title shows its own hero at its spot.
    Player* p = GSM::GetMainPlayer();
    // Called with a null player too; the state change below does not depend on there being one.
    TitleScene::SetUpHero(p);
    GSM::gameState = GSM::GAME_STATE_MENU_INTRO;
    GSM::uberDeadFrame = GSM::vanquishedFrame = 0;
    GSM::upsideDown = false;
    GSM::endGameMusicFrame = 0;
    if (p != nullptr) {
        if (CharSaveList::instance != nullptr) CharSaveList::instance->Init(p);
        p->menuMgr.SetLevel(MenuMgr::LEVEL_PRESSSTART, MenuMgr::TRANS_ALL_IN, 0);
    }
}

void Credits::Draw(GraphicsDevice* device) {
    DrawTrace::Step("Credits.Draw");
    device->SetRenderTarget(nullptr);
    device->Clear(Color::Black());
    if (SpriteTools::sprite == nullptr) return;
    const Vector2 view = ScrollManager::screenSize;
    const float s = Scroll();
    // Text keeps full strength until outFrame 3 and is gone at 6: 4.5 gives 0.5.
    const float fade = outFrame > 3 ? std::max(0.f, (OUT_SECONDS - outFrame) / 3) : 1.f;
    SpriteTools::BeginAdditive();
    if (Text::loaded) {
        for (size_t i = 0; i < creditLine.size(); i++) {
            const CreditLine& l = creditLine[i];
            if (l.name.empty()) continue;
            const float y = i * LINE_HEIGHT - s + view.Y / 2;
            if (y <= 100 || y >= view.Y - 100) continue;
            float a = 1;
            // Lines fade over the 100 units next to each margin: y 150 gives 0.5.
            if (y < 200) a = (y - 100) / 100;
            else if (y > view.Y - 200) a = (view.Y - 100 - y) / 100;
            a *= fade;
            Color col{1, 1, 1, a};
            if (l.type == CreditLine::TYPE_HEADING) col = Color{0.7f, 0.7f, 0.7f, a};
            else if (l.type == CreditLine::TYPE_SUB_HEADING) col = Color{1, 1, 0.7f, a};
            std::string text = l.name;
            Text::DrawText(text, Vector2{view.X / 2, y}, col, 0.55f, Text::ALIGN_CENTER);
        }
    }
    SpriteTools::End();
    if (SpriteTools::nullTex != nullptr) {
        SpriteTools::BeginAlpha();
        const Rectangle all{0, 0, int(view.X), int(view.Y)};
        // Covers the text with nullTex, at full strength at frame 0 and gone after one second; the
        // draw below brings the cover back between outFrame 3 and 6.
        if (frame < 1) SpriteTools::sprite->Draw(SpriteTools::nullTex, all, Color{1, 1, 1, 1 - frame});
        if (outFrame > 3) SpriteTools::sprite->Draw(SpriteTools::nullTex, all, Color{1, 1, 1, std::min(1.f, (outFrame - 3) / 3)});
        SpriteTools::End();
    }
}
