// One frame of the store open on 200 entries (update and draw) on the null
// backend.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "content/DialogMgr.h"
#include "content/LootCatalog.h"
#include "core/FileMgr.h"
#include "gfx/SpriteTools.h"
#include "gfx/ScrollManager.h"
#include "menu/Storefront.h"
#include "platform/Content.h"
#include "platform/Platform.h"
#include "world/player/PlayerMgr.h"
#include "ui/InterfaceRender.h"
#include "ui/Text.h"
#include "content/Catalogs.h"

namespace {

// Sets up the text, interface, catalogs and first player, opens the store straight on its level,
// and times one menu update plus one draw per iteration. The set-up before the load check is
// undone on both the normal and the failed path.
void BM_StoreFrame200EntriesNull(benchmark::State& state) {
    Platform::Init(BackendKind::Null);
    SpriteTools::Init();
    ScrollManager::Init(&Platform::Device(), {1280, 720});
    auto content = std::make_unique<ContentManager>(Platform::ExecutableDir() + "Content");
    FileMgr::content = nullptr;
    auto* catalog = new LootCatalog();
    auto* dialog = new DialogMgr();
    // The first load that fails skips the remaining ones and goes straight to the clean-up below.
    if (!Text::Init(content.get()) || !InterfaceRender::Init(content.get()) || !catalog->ReadMaster() ||
        !dialog->ReadLocText()) {
        state.SkipWithError("the sample content did not load");
    } else {
        Catalogs::lootCatalog = catalog;
        Catalogs::dialog = dialog;
        SpriteTools::nullTex = content->LoadTexture("gfx/1x1");
        PlayerMgr::Init();
        Player& p = PlayerMgr::player[0];
        DialogMenuMgr& m = p.dialogMenu;
        auto* store = m.Get<Storefront>(DialogMenuMgr::LEVEL_STORE);
        std::vector<std::string> names;
        for (const LootDef& d : catalog->category[LootCatalog::CATEGORY_CONSUMABLE].loot) names.push_back(d.name);
        store->InitBuy(names, DialogMenuMgr::SPECIAL_DONE, &p);
        // 200 entries in one tab.
        while (store->lootDef.size() < 200) {
            // Repeats the opening entries in turn: with 12 names and 12 entries to begin with,
            // entry 12 copies entry 0 and entry 13 copies entry 1. Both lists use the same rule,
            // so an index means the same item in each.
            store->lootDef.push_back(store->lootDef[store->lootDef.size() % names.size()]);
            store->invLoot.push_back(store->invLoot[store->invLoot.size() % names.size()]);
        }
        // Sized after the padding, so that each added entry has an alpha too.
        store->itemAlpha.assign(store->lootDef.size(), 0);
        m.active = true;
        // The level and transition are set by hand, so the timing starts on the open store and not
        // on a menu change.
        m.curLev = DialogMenuMgr::LEVEL_STORE;
        m.transMode = DialogMenuMgr::TRANS_NONE;
        int frame = 0;
        for (auto _ : state) {
            // True on frames 8, 16, 24 and so on, and false for the seven between, so the key is
            // seen as separate presses.
            p.keyDown = (++frame % 8) == 0;
            m.Update();
            SpriteTools::BeginAlpha();
            m.Draw(1);
            SpriteTools::End();
        }
        m.Reset();
        PlayerMgr::Reset();
        SpriteTools::nullTex = nullptr;
        // The globals let go of the catalogs before these are deleted below.
        Catalogs::lootCatalog = nullptr;
        Catalogs::dialog = nullptr;
    }
    delete catalog;
    delete dialog;
    Text::Reset();
    InterfaceRender::Reset();
    SpriteTools::Reset();
    ScrollManager::Reset();
    Platform::Shutdown();
}

BENCHMARK(BM_StoreFrame200EntriesNull)->Unit(benchmark::kMicrosecond);

}  // namespace
