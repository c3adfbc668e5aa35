// Panels of the front end drawn where they belong at 1280 x 720, read back
// from the null back end's recorded sprites: a list or a prompt opened over
// another screen hides it, and the version lines keep off the creation panel.
#include "FrontEndFixture.h"

#include <algorithm>

#include "input/InputProfile.h"
#include "menu/CreateCharacter.h"
#include "menu/InvPicker.h"
#include "menu/KeyMapping.h"
#include "gfx/ScrollManager.h"
#include "platform/NullVideo.h"
#include "ui/Text.h"
#include "gfx/SpriteTools.h"
#include "core/GameClock.h"
#include "core/Settings.h"

namespace {

struct Box {
    uint32_t texture = 0;
    float left = 0, top = 0, right = 0, bottom = 0;
    Color color;
};

struct Panels : FrontEnd {
    void SetUp() override {
        FrontEnd::SetUp();
        Game1::SetResolution(1280, 720, 0);
    }
    // The sprites of one frame, as screen boxes.
    std::vector<Box> RecordFrame() {
        h.video->record.clear();
        h.video->recording = true;
        Frames(1);
        h.video->recording = false;
        std::vector<Box> out;
        for (const auto& d : h.video->record) {
            if (d.kind != NullVideo::RecordedDraw::Sprites) continue;
            for (size_t q = 0; q + 3 < d.vertices.size(); q += 4) {
                Box b{d.texture, 1e9f, 1e9f, -1e9f, -1e9f, {}};
                for (int k = 0; k < 4; ++k) {
                    const auto& v = d.vertices[q + k];
                    b.left = std::min(b.left, v.x), b.right = std::max(b.right, v.x);
                    b.top = std::min(b.top, v.y), b.bottom = std::max(b.bottom, v.y);
                    b.color = Color{v.r, v.g, v.b, v.a};
                }
                out.push_back(b);
            }
        }
        return out;
    }
    // An opaque plain fill (the white texture at full alpha) covering the area.
    static bool OpaqueOver(const std::vector<Box>& boxes, Rectangle area) {
        for (const Box& b : boxes)
            if (b.texture == SpriteTools::nullTex->Handle() && b.color.A > 0.99f && b.left <= area.X + 8 &&
                b.top <= area.Y + 8 && b.right >= area.X + area.Width - 8 && b.bottom >= area.Y + area.Height - 8)
                return true;
        return false;
    }
    // From the title, past its first screen, the key-binding list of the
    // keyboard made the current screen.
    KeyMapping* OpenBindingList() {
        Frames(60 * 6);
        Key(Keys::Enter);
        Settle();
        auto* list = Menu().Get<KeyMapping>(MenuMgr::LEVEL_KEY_MAPPING);
        list->Init(0);
        Menu().SetLevel(MenuMgr::LEVEL_KEY_MAPPING, MenuMgr::TRANS_NONE, 0);
        return list;
    }
};

}  // namespace

// The class list covers the creation lines behind it, and the version lines
// stand clear of the creation panel's frame.
TEST_F(Panels, TheClassListHidesTheCreationLinesAndTheVersionKeepsOffThePanel) {
    ASSERT_NO_FATAL_FAILURE(ToCreation("Ann"));
    Frames(30);
    const Rectangle panel = CreateCharacter::PanelRect();
    const Rectangle frame{panel.X - 16, panel.Y - 16, panel.Width + 32, panel.Height + 32};
    int version = 0;
    for (const Box& b : RecordFrame()) {
        // The version lines: text in white at half alpha.
        if (b.texture != Text::texture->Handle() || std::abs(b.color.A - 0.5f) > 1e-3f || b.color.R < 0.99f) continue;
        ++version;
        const bool clear = b.left >= frame.X + frame.Width || b.top >= frame.Y + frame.Height;
        EXPECT_TRUE(clear) << "a version glyph at " << b.left << "," << b.top << " lies on the panel's frame";
    }
    EXPECT_GT(version, 4);
    const Vector2 c = ScrollManager::screenSize * 0.5f;
    const Rectangle list{int(c.X - 288), int(c.Y - 35), 200, 36 * 8};
    ASSERT_FALSE(OpaqueOver(RecordFrame(), list)) << "nothing covers the lines before the list opens";

    for (int i = 0; i < CreateCharacter::CLASS; i++) Key(Keys::Down);
    Key(Keys::Enter);
    Settle();
    ASSERT_EQ(Menu().curLev, MenuMgr::LEVEL_SELECT_CLASS);
    Frames(30);
    EXPECT_TRUE(OpaqueOver(RecordFrame(), list)) << "the class list is see-through";
}

// The remap prompt hides the binding list it opens over.
TEST_F(Panels, TheRemapPromptHidesTheListBehindIt) {
    Frames(60 * 6);
    Key(Keys::Enter);
    Settle();
    Menu().Get<KeyMapping>(MenuMgr::LEVEL_KEY_MAPPING)->Init(0);
    Menu().Get<RemapKey>(MenuMgr::LEVEL_REMAP_KEY)->Init(0, InputProfile::KEY_JUMP, 0, "Jump");
    Menu().SetLevel(MenuMgr::LEVEL_REMAP_KEY, MenuMgr::TRANS_NONE, 0);
    Frames(30);
    const Vector2 c = ScrollManager::screenSize * 0.5f;
    // The prompt is 200 x 180 at the menus' scale, centred: at least its middle is covered.
    EXPECT_TRUE(OpaqueOver(RecordFrame(), Rectangle{int(c.X - 60), int(c.Y - 50), 120, 100}))
        << "the remap prompt is see-through";
}

// The binding list keeps the row the keyboard selects in view, also with mouse
// aiming on: every key press keeps the mouse awake for a while, which is not
// the mouse being used to point at a row.
TEST_F(Panels, TheBindingListScrollsToTheRowTheKeysSelect) {
    KeyMapping* list = OpenBindingList();
    const int aiming = Settings::mouseControl;
    for (int control : {0, 1}) {
        SCOPED_TRACE(control ? "mouse aiming on" : "mouse aiming off");
        Settings::mouseControl = control;
        list->selected = 0;
        Frames(60);
        for (int i = 0; i < 15; i++) Key(Keys::Down);
        Frames(30);
        ASSERT_EQ(list->selected, 15);
        EXPECT_GE(list->RowTop(15), list->curRect.Top());
        EXPECT_LE(list->RowTop(15), list->curRect.Bottom() + 1.f) << "the scroll closes on the band's edge";
    }
    Settings::mouseControl = aiming;
}

// The scroll follows the row as it stands, step by step: several updates
// before one draw (a loop catching up) or one long frame never carry the row
// past the band it must lie in.
TEST_F(Panels, NeitherCatchUpNorALongFrameThrowsTheBindingListPastTheRow) {
    KeyMapping* list = OpenBindingList();
    const float realTime = GameClock::realTime;
    struct Case {
        float frame;
        int updates;
    } cases[] = {{1 / 60.f, 12}, {0.25f, 1}, {0.5f, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.updates << " updates of " << c.frame << " s");
        list->selected = list->lastSelected = 0;
        list->keyScroll = 0;
        Frames(2);   // drawn at the top
        list->selected = list->lastSelected = 19;
        GameClock::realTime = c.frame;
        for (int i = 0; i < c.updates; i++) list->SelectedUpdate(&Main());
        GameClock::realTime = realTime;
        EXPECT_GE(list->RowTop(19), list->curRect.Top() - 1.f);
        EXPECT_LE(list->RowTop(19), list->curRect.Bottom() + 40.f) << "on its way down, never above";
        list->keyScroll = 0;
    }
}

// The item information pane beside the picker's list stays inside the
// inventory window while the list slides in, at every HUD scale.
TEST(InventoryPanes, TheInfoPaneStaysInsideTheWindow) {
    for (float s : {0.75f, 0.85f, 1.1f, 1.32f})
        for (float fade : {0.f, 0.5f, 1.f}) {
            const Rectangle window{int(640 - 10 * fade * s), int(360 - 200 * s), int(520 * s), int(400 * s)};
            const Rectangle list{window.X + int(20 * fade * s), window.Y, int(250 * s), window.Height};
            const Rectangle info = InvPicker::InfoRect(window, list, list, s);
            EXPECT_LE(info.X + info.Width, window.X + window.Width) << s << " " << fade;
            EXPECT_GE(info.X, list.X + list.Width) << s << " " << fade;
            EXPECT_GT(info.Width, 200 * s) << "room for the figures";
        }
}

// The yes-or-no boxes of character creation stand over the creation panel
// and its preview: they hide them.
TEST_F(Panels, TheCreationQuestionsHideThePanelBehindThem) {
    ASSERT_NO_FATAL_FAILURE(ToCreation("Ann"));
    Frames(30);
    const Vector2 c = ScrollManager::screenSize * 0.5f;
    const Rectangle box{int(c.X - 175), int(c.Y - 70), 350, 140};
    for (int level : {MenuMgr::LEVEL_VENTURE_FORTH, MenuMgr::LEVEL_CANCEL_CREATE}) {
        SCOPED_TRACE(testing::Message() << "screen " << level);
        Menu().SetLevel(level, MenuMgr::TRANS_NONE, 0);
        Frames(30);
        EXPECT_TRUE(OpaqueOver(RecordFrame(), box)) << "the question's box is see-through";
    }
}
