// One frame of the inventory screen (update and draw) on the null backend:
// the equipment page, and the picker over a page list of a full inventory.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "content/CharDefMgr.h"
#include "content/DialogMgr.h"
#include "content/LootCatalog.h"
#include "content/MonsterCatalog.h"
#include "content/ScriptCommandParser.h"
#include "core/FileMgr.h"
#include "gfx/SpriteTools.h"
#include "gfx/ScrollManager.h"
#include "menu/InvPicker.h"
#include "platform/Content.h"
#include "platform/Platform.h"
#include "world/player/PlayerMgr.h"
#include "world/game/GameStateManager.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "core/GameClock.h"
#include "content/Catalogs.h"

namespace {

// The timed loop sits in the else branch, so a failed load measures nothing but still passes
// through the deletes and resets at the end.
void InventoryFrame(benchmark::State& state, int page) {
    Platform::Init(BackendKind::Null);
    SpriteTools::Init();
    ScrollManager::Init(&Platform::Device(), {1280, 720});
    auto content = std::make_unique<ContentManager>(Platform::ExecutableDir() + "Content");
    FileMgr::content = nullptr;
    // The parser's state is process-wide and outlives a run, so a repeated call finds it ready and
    // skips this.
    if (!ScriptCommandParser::IsReady()) ScriptCommandParser::Init();
    auto* catalog = new LootCatalog();
    auto* kinds = new MonsterCatalog();
    auto* dialog = new DialogMgr();
    // The tests run left to right and stop at the first failure. The comma expression publishes
    // the loot catalog before the monster read starts and discards that value, so only the result
    // of ReadMaster counts.
    if (!Text::Init(content.get()) || !InterfaceRender::Init(content.get()) || !catalog->ReadMaster() ||
        !dialog->ReadLocText() || !CharDefMgr::Init() || !(Catalogs::lootCatalog = catalog, kinds->ReadMaster())) {
        state.SkipWithError("the sample content did not load");
    } else {
        Catalogs::lootCatalog = catalog;
        Catalogs::monsterCatalog = kinds;
        Catalogs::dialog = dialog;
        SpriteTools::nullTex = content->LoadTexture("gfx/1x1");
        // A fixed step of 1/60 s instead of a measured one: inv.Update() takes no time argument,
        // and the work per frame should not depend on how fast the loop runs.
        GameClock::frameTime = GameClock::realTime = 1.0f / 60;
        PlayerMgr::Init();
        CharMgr::Init();
        GameStateManager::gameState = GameStateManager::GAME_STATE_PLAYING;
        GameStateManager::mainPlayerIdx = 0;
        Player& p = PlayerMgr::player[0];
        p.active = true;
        const int hero = CharMgr::AddCharacter("hero", {400, 400}, Character::FACE_RIGHT, 0, Character::TEAM_GOOD_GUYS);
        // If the hero could not be added, the null check skips the binding to player 0 and the run
        // goes on without one.
        if (Character* c = CharMgr::Get(hero)) {
            c->SetPlayerIdx(0);
            c->anim.SetAnimation("idle", true, true);
        }
        // A full inventory of every kind of item.
        for (int i = 0; i < PlayerInv::ITEM_LIMIT; i++) {
            // Slots walk through the categories first and the entries second: with N categories,
            // slots 0 to N-1 take the first entry of each, slots N to 2N-1 the second, wrapping
            // round in short categories.
            const int cat = i % LootCatalog::TOTAL_CATEGORIES;
            const auto& defs = catalog->category[cat].loot;
            // Leaves the slot untouched, and keeps the modulo below from dividing by zero.
            if (defs.empty()) continue;
            InvLoot l;
            l.InitFromName(defs[(i / LootCatalog::TOTAL_CATEGORIES) % defs.size()].name);
            p.playerInv.inventory[i] = l;
        }
        PlayerInv& inv = p.playerInv;
        inv.active = true;
        inv.alpha = 1;
        // InitCategory takes no argument, so the page has to be stored before the call.
        inv.selCategory = page;
        inv.InitCategory();
        int frame = 0;
        for (auto _ : state) {
            // True on frames 8, 16, 24 and so on. Both keys are rewritten every frame, so a press
            // lasts one frame and is followed by seven frames released.
            const bool step = (++frame % 8) == 0;
            p.keyRight = step && page == PlayerInv::CATEGORY_EQUIP;
            p.keyDown = step && page != PlayerInv::CATEGORY_EQUIP;
            inv.Update();
            SpriteTools::BeginAlpha();
            inv.Draw(1);
            SpriteTools::End();
            // Sends the cursor back to the start so that a long run keeps moving over the page.
            // The test comes after the draw, so the change shows from the next frame.
            if (page == PlayerInv::CATEGORY_EQUIP && inv.selItem > 20) inv.selItem = 0;
        }
        benchmark::DoNotOptimize(inv.invPicker.GetItemCount());
        inv.CloseScreen();
        inv.Reset();
        CharMgr::Reset();
        GameStateManager::Reset();
        PlayerMgr::Reset();
        SpriteTools::nullTex = nullptr;
        // The globals only borrow these objects, so they are cleared before the deletes below.
        Catalogs::lootCatalog = nullptr;
        Catalogs::monsterCatalog = nullptr;
        Catalogs::dialog = nullptr;
    }
    delete catalog;
    delete kinds;
    delete dialog;
    Text::Reset();
    InterfaceRender::Reset();
    SpriteTools::Reset();
    ScrollManager::Reset();
    Platform::Shutdown();
}

void BM_InventoryEquipmentPageNull(benchmark::State& state) { InventoryFrame(state, PlayerInv::CATEGORY_EQUIP); }
void BM_InventoryFullListPageNull(benchmark::State& state) { InventoryFrame(state, PlayerInv::CATEGORY_WEAPONS); }

BENCHMARK(BM_InventoryEquipmentPageNull)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InventoryFullListPageNull)->Unit(benchmark::kMicrosecond);

}  // namespace
