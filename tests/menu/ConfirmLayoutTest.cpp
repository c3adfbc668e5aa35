// The buying and dropping confirms laid out as a keyboard player sees them,
// read back from the null back end's recorded sprites: the key names that
// stand for the quantity arrows keep clear of the yes and no answers.
#include <gtest/gtest.h>

#include <memory>

#include "content/Catalogs.h"
#include "content/DialogMgr.h"
#include "input/InputMgr.h"
#include "menu/BuyYouSure.h"
#include "menu/DialogMenuMgr.h"
#include "menu/DropYouSure.h"
#include "menu/Storefront.h"
#include "support/SimHarness.h"
#include "ui/UiFixture.h"
#include "world/player/PlayerMgr.h"

namespace {

struct ConfirmLayout : uitest::UiTest {
    void SetUp() override {
        uitest::UiTest::SetUp();
        sim::SimHarness::LoadContent();
        previous = Catalogs::dialog;
        ASSERT_TRUE(strings.ReadLocText());
        Catalogs::dialog = &strings;
        // The keyboard in use: the arrows' keys show as their names.
        InputMgr::inputProfile[0].keyMouseEnable = true;
    }
    void TearDown() override {
        Catalogs::dialog = previous;
        PlayerMgr::player[0].dialogMenu.Reset();
        uitest::UiTest::TearDown();
    }
    static bool Overlap(const uitest::Quad& a, const uitest::Quad& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    }
    DialogMgr strings;
    DialogMgr* previous = nullptr;
};

// "[Tab]" and "[Back]" (the key names of the two option keys) stand over the
// count's arrows, not down against "Yes" and "No".
TEST_F(ConfirmLayout, TheArrowsKeyNamesStandClearOfTheAnswers) {
    Player& p = PlayerMgr::player[0];
    InvLoot potion;
    potion.InitFromName("potion");
    ASSERT_NE(potion.GetDef(), nullptr);
    auto* buy = p.dialogMenu.Get<BuyYouSure>(DialogMenuMgr::LEVEL_BUY_YOU_SURE);
    buy->InitBuy(&p, *potion.GetDef(), potion, 80, Storefront::STORE_MODE_BUY);
    auto* drop = p.dialogMenu.Get<DropYouSure>(DialogMenuMgr::LEVEL_DROP_YOU_SURE);
    drop->Init(&p, *potion.GetDef(), potion, 0);
    for (DialogMenuLevel* box : {static_cast<DialogMenuLevel*>(buy), static_cast<DialogMenuLevel*>(drop)}) {
        SCOPED_TRACE(box == buy ? "buying" : "dropping");
        const auto quads = Capture([&] { box->SelectedDraw(1, 1, 0, &p); });
        // The key names: their glyphs at 0.8 of the text's alpha and the dark
        // bar under each; the answers: the lowest line of full-alpha text.
        std::vector<uitest::Quad> keys, answers;
        float lowest = 0;
        for (const auto& q : quads)
            if (q.texture == TextHandle() && q.color.A > 0.99f) lowest = std::max(lowest, q.top);
        for (const auto& q : quads) {
            if (q.texture == TextHandle() && std::abs(q.color.A - 0.8f) < 0.01f) keys.push_back(q);
            if (q.texture == NullHandle() && std::abs(q.color.A - 0.51f * 0.8f) < 0.01f) keys.push_back(q);
            if (q.texture == TextHandle() && q.color.A > 0.99f && q.top > lowest - 4) answers.push_back(q);
        }
        ASSERT_GE(keys.size(), 8u) << "both key names with their bars";
        ASSERT_GE(answers.size(), 4u) << "the answers";
        for (const auto& k : keys)
            for (const auto& a : answers)
                EXPECT_FALSE(Overlap(k, a)) << "a key name's box at " << k.left << "," << k.top
                                            << " runs into an answer's at " << a.left << "," << a.top;
    }
}

}  // namespace
