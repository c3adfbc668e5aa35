#pragma once
// A small content folder and a game object on the null backend, for tests
// that run the real start-up and loop.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/DialogMgr.h"
#include "core/Settings.h"
#include "content/LocStrings.h"
#include "platform/NullVideo.h"
#include "platform/Platform.h"
#include "shell/ConfigMgr.h"
#include "core/FileMgr.h"
#include "core/Rand.h"
#include "shell/Game1.h"
#include "world/game/BossToast.h"
#include "world/game/GameStateManager.h"
#include "shell/Loader.h"
#include "core/RecordWriter.h"
#include "audio/Music.h"
#include "gfx/Textures.h"
#include "world/map/BlinkPlatMgr.h"
#include "world/map/Map.h"
#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "content/MonsterDef.h"
#include "world/map/MapMgr.h"
#include "platform/Input.h"
#include "world/player/PlayerMgr.h"
#include "shell/NewGameManager.h"
#include "world/player/SaveSlotFile.h"
#include "shell/StorageJobMgr.h"
#include "support/SteadyStorage.h"
#include "support/TitleNewGame.h"

namespace fixture {

namespace fs = std::filesystem;

inline void WritePng(const fs::path& path, int w, int h) {
    fs::create_directories(path.parent_path());
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4, 255);
    ASSERT_NE(stbi_write_png(path.string().c_str(), w, h, 4, px.data(), w * 4), 0) << path;
}

inline void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// The pictures, effects, sheet catalog and strings that the start-up frame
// needs. Catalog, character and world files are left out: their loading steps
// are skipped by the harness.
inline void BuildContent(const fs::path& root, bool withWhiteTexture = true) {
    for (const char* name : {"tenviklogo", "tenviklogoblur", "circles", "wexlogo", "interface", "text"})
        WritePng(root / "gfx" / (std::string(name) + ".png"), 8, 8);
    if (withWhiteTexture) WritePng(root / "gfx" / "1x1.png", 1, 1);
    const std::string plain = "void main() { fragColor = texture(Texture, vTexCoord) * vColor; }\n";
    for (const char* fx : {"main", "coopcircle", "bloomtintgrain", "pma", "pmagrain"})
        WriteText(root / "fx" / (std::string(fx) + ".glsl"), plain);
    WriteText(root / "fx" / "invert.glsl", "uniform float val;\nuniform float alpha;\n" + plain);
    // The bloom chain's effects are required.
    for (const char* fx : {"BloomExtract", "GaussianBlur", "BloomCombine", "RedBloomCombine"})
        WriteText(root / "fx" / "bloom" / (std::string(fx) + ".glsl"), plain);

    RecordWriter sheets;
    Textures::WriteCatalog(sheets, {});
    ASSERT_TRUE(sheets.SaveAtomically((root / "texturesheet" / "data" / "master.zcm").string()));

    std::vector<LocPair> strings(LocStrings::TOTAL_STRINGS);
    for (int i = 0; i < LocStrings::TOTAL_STRINGS; i++) {
        strings[i].orig = std::string(LocStrings::GetName(i));
        strings[i].locStr[0] = strings[i].orig + " [n]";
    }
    RecordWriter text;
    DialogMgr::WriteLocText(text, strings);
    ASSERT_TRUE(text.SaveAtomically((root / "dialog" / "data" / "strings.ztx").string()));

    RecordWriter trees;
    DialogMgr::WriteDialog(trees, {});
    ASSERT_TRUE(trees.SaveAtomically((root / "dialog" / "data" / "dialog.zdx").string()));
    RecordWriter skills;   // a skill tree without nodes or images
    skills.WriteInt32(0);
    skills.WriteInt32(0);
    ASSERT_TRUE(skills.SaveAtomically((root / "skilltree" / "data" / "skilltree.zsx").string()));
}

// The loading steps whose data the fixture does not carry.
inline const char* const SKIPPED_STEPS[] = {"bitmap text",  "character definitions", "breakable props", "item catalog",
                                            "monster catalog", "sky textures",  "world map"};

// Owns the platform, a fixture content folder and the game object.
class Harness {
public:
    enum ContentKind { FIXTURE, FIXTURE_WITHOUT_WHITE_TEXTURE, SAMPLE };

    // SAMPLE runs on the content folder the content tool built beside the
    // tests, with every loading step; the fixtures skip the catalog steps.
    explicit Harness(ContentKind kind = FIXTURE) {
        Game1::Reset();
        ConfigMgr::Reset();
        EXPECT_TRUE(Platform::Init(BackendKind::Null));
        video = GetNullVideo();
        static std::atomic<int> serial{0};
        dir = fs::temp_directory_path() /
              ("aldrene-scenario-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        fs::remove_all(dir);
        fs::create_directories(dir);
        Settings::configDir = (dir / "config").string();
        game = std::make_unique<Game1>();
        if (kind == SAMPLE) return;
        BuildContent(dir / "Content", kind == FIXTURE);
        for (const char* step : SKIPPED_STEPS) Loader::SkipStep(step);
        game->Content.RootDirectory = (dir / "Content").string();
    }

    ~Harness() {
        game.reset();
        Game1::Reset();
        ConfigMgr::Reset();
        Platform::Shutdown();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Runs frames until the title state is reached; false when it is not
    // reached within maxFrames.
    bool RunToTitle(int maxFrames = 60 * 40) {
        // Frames on the null backend outrun the content thread: let it finish
        // first so the screens' timing is that of a fast machine.
        game->RunFrames(1);
        WaitForLoad();
        for (int i = 1; i < maxFrames && !game->ExitRequested(); i++) {
            game->RunFrames(1);
            if (GameStateManager::gameState == GameStateManager::GAME_STATE_MENU_INTRO) return true;
        }
        return false;
    }

    // Waits (serving the content thread's uploads) until loading has ended.
    void WaitForLoad() {
        while (!Loader::threadDone) {
            Platform::DrainMainThreadQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    fs::path dir;
    NullVideo* video = nullptr;
    std::unique_ptr<Game1> game;
};


// The sample game run to its title once for a suite; each test starts a new
// game for player 0 with the hero standing past the opening words.
class SampleGameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        h = new Harness(Harness::SAMPLE);
        UseSteadyStorage((h->dir / "savedata").string());
        ASSERT_TRUE(h->RunToTitle()) << Loader::failMessage;
    }
    static void TearDownTestSuite() {
        InputState::Reset();
        delete h;
        h = nullptr;
        RestoreStorage();
    }
    // A new game named "Wren"; `hero` is its character.
    void StartNewGame() {
        ASSERT_NE(h, nullptr);
        InputState::Reset();
        // The same draws every run: fights and drops play out alike each time.
        Rand::Reset();
        // The world's clocks run on through the title and from game to game,
        // as they should; their rolls draw from the same sequence, so they
        // start where a fresh program starts them, and a test plays out alike
        // whatever ran before it. (What a game must not inherit, the game's
        // own new game resets.)
        Map::delta = Map::pDelta = 0;
        BlinkPlatMgr::blinkPhase = 0;
        Music::ambientFrame = 0;
        Player& p = PlayerMgr::player[0];
        NewGameManager::Choices choices;
        choices.name = "Wren";
        TitleNewGame(choices);
        ASSERT_EQ(GameStateManager::gameState, GameStateManager::GAME_STATE_PLAYING);
        GameStateManager::wordsFrame = 0;   // past the opening words, which hold the keys
        h->game->RunFrames(5);
        hero = p.GetCharacter();
        ASSERT_NE(hero, nullptr);
    }
    static void Frames(int n) { h->game->RunFrames(n); }
    // Stands the hero at `at`, at rest and off any platform, with his camera
    // on him; `face` turns him too (-1 keeps his facing). No frame runs.
    void StandHero(Vector2 at, int face = -1) {
        hero->loc = at;
        hero->traj = {};
        hero->platform = -1;
        hero->state = Character::STATE_GROUND;
        if (face >= 0) hero->face = face;
        hero->anim.SetAnimation("idle", true, true);
        hero->update.lastGroundedLoc = hero->update.lastSafeGroundedLoc = hero->loc;
        PlayerMgr::player[0].camMgr.SnapTo(*hero, 16);
    }
    // Runs the hero toward x (A or D held) until it is reached or passed,
    // then lets go and lets him come to rest.
    void RunTo(float x) {
        const bool right = hero->loc.X < x;
        const Keys k = right ? Keys::D : Keys::A;
        InputState::keyboard.SetKey(k, true);
        for (int i = 0; i < 600 && (right ? hero->loc.X < x : hero->loc.X > x); i++) Frames(1);
        InputState::keyboard.SetKey(k, false);
        Frames(40);
    }
    // Walks toward x as a player does: the key held until he is there (a
    // hero who lets go at a dock's edge stops on it: he runs off the edge
    // onto a skiff), then, once he has slid to a stop, short presses until he
    // stands within `reach` of it, facing it.
    void WalkTo(float x, float reach) {
        const Keys k = hero->loc.X < x ? Keys::D : Keys::A;
        InputState::keyboard.SetKey(k, true);
        for (int i = 0; i < 60 * 20 && std::fabs(hero->loc.X - x) > reach; i++) Frames(1);
        InputState::keyboard.SetKey(k, false);
        Frames(30);
        for (int i = 0; i < 30; i++) {
            const bool right = hero->loc.X < x;
            if (std::fabs(hero->loc.X - x) <= reach && (hero->face == Character::FACE_RIGHT) == right) break;
            Tap(right ? Keys::D : Keys::A, 10);
        }
    }
    // A jump with the way `dir` held (east when positive) until he stands on
    // ground again, or falls dead; then he lets go.
    void JumpHolding(int dir) {
        const Keys k = dir > 0 ? Keys::D : Keys::A;
        InputState::keyboard.SetKey(k, true);
        InputState::KeyEvent(Keys::Space, true);
        InputState::KeyEvent(Keys::Space, false);
        bool flew = false;
        for (int i = 0; i < 120 && hero->hp > 0 && hero->dyingFrame <= 0 &&
                        !(flew && hero->state == Character::STATE_GROUND);
             i++) {
            Frames(1);
            flew = flew || hero->state == Character::STATE_AIR;
        }
        InputState::keyboard.SetKey(k, false);
    }
    // The first live character of the kind so named, or nullptr.
    static Character* Kind(const std::string& name) {
        for (Character& c : CharMgr::character)
            if (c.exists && c.GetDef() && c.GetDef()->name == name) return &c;
        return nullptr;
    }
    // Sends away the foes within a screen or two of `at`: a test of a deck or
    // a writer is then not shoved or struck off its walk by the yard's
    // fighters, the shore's dogs or the beach's bat, wherever earlier frames
    // left them.
    void SendFoesAway(Vector2 at) const {
        for (Character& c : CharMgr::character)
            if (c.exists && &c != hero && c.team != hero->team && c.GetDef() &&
                c.GetDef()->type == MonsterDef::TYPE_MONSTER && std::fabs(c.loc.X - at.X) < 2000 &&
                std::fabs(c.loc.Y - at.Y) < 1000)
                c.exists = false;
    }
    // The live boss whose flag is `flag`, or nullptr.
    static Character* LiveBoss(const std::string& flag) {
        for (Character& c : CharMgr::character)
            if (c.exists && c.boss && c.flag == flag) return &c;
        return nullptr;
    }
    // The nearest living foe of the hero in `boss`'s arena (the boss itself
    // when no other is nearer).
    Character* NearestFoe(Character& boss) {
        const TriggerMgr& tm = MapMgr::map->triggerMgr;
        const int arena = tm.GetArenaIdx(boss);
        Character* best = &boss;
        float bestD = std::fabs(boss.loc.X - hero->loc.X) + std::fabs(boss.loc.Y - hero->loc.Y);
        for (Character& c : CharMgr::character) {
            if (!c.exists || &c == hero || c.playerIdx >= 0 || c.hp <= 0 || c.dyingFrame > 0 ||
                c.team == hero->team || !c.GetDef() || c.GetDef()->type != MonsterDef::TYPE_MONSTER ||
                arena < 0 || tm.GetArenaIdx(c) != arena)
                continue;
            const float d = std::fabs(c.loc.X - hero->loc.X) + std::fabs(c.loc.Y - hero->loc.Y);
            if (d < bestD) best = &c, bestD = d;
        }
        return best;
    }
    // The hero fights as a player does, with the room's other guests about:
    // when `strike`, he goes at the nearest foe and slashes at it (the mouse
    // button pressed and let go in turn) until the boss or he falls or the
    // time runs out; otherwise he stands up to the boss and never strikes.
    // He jumps only over what stands in his way (a wall or a drop ahead) and
    // up to a foe above him, and drops through the floor to a foe below.
    void Fight(Character& boss, int frames, bool strike) {
        for (int i = 0; i < frames && boss.hp > 0 && hero->hp > 0; i++) {
            const Character& foe = strike ? *NearestFoe(boss) : boss;
            const bool right = foe.loc.X > hero->loc.X;
            const float d = std::fabs(foe.loc.X - hero->loc.X), dy = foe.loc.Y - hero->loc.Y;
            const bool ground = hero->state == Character::STATE_GROUND;
            const bool facing = right == (hero->face == Character::FACE_RIGHT);
            const bool go = d > 90 || !facing;
            const bool inTheWay = go && facing && CharCols::TestEnd(*hero);
            const bool above = dy < -100 && d < 250, below = dy > 100;
            InputState::keyboard.SetKey(right ? Keys::D : Keys::A, go);
            InputState::keyboard.SetKey(right ? Keys::A : Keys::D, false);
            InputState::keyboard.SetKey(Keys::S, ground && below);
            InputState::keyboard.SetKey(Keys::Space, ground && (inTheWay || above || below) && (i / 6) % 2 == 0);
            InputState::mouse.LeftButton =
                strike && d < 140 && std::fabs(dy) < 100 && (i / 10) % 2 ? ButtonState::Pressed : ButtonState::Released;
            Frames(1);
        }
        InputState::Reset();
        Frames(1);
    }
    // A key held for six frames, then `after` frames more.
    static void Tap(Keys k, int after = 20) {
        InputState::keyboard.SetKey(k, true);
        Frames(6);
        InputState::keyboard.SetKey(k, false);
        Frames(after);
    }
    // Runs frames (up to 40 s) until a dead hero of player 0 has been carried
    // back to his respawn point, then two seconds more for him to stand;
    // false when he was never carried.
    static bool AwaitCarriedBack() {
        const Player& p = PlayerMgr::player[0];
        bool carried = false;
        for (int i = 0; i < 60 * 40 && !(carried && p.respawnFrame <= 0); i++) {
            Frames(1);
            carried = carried || p.respawnFrame > 0;
        }
        if (carried) Frames(120);
        return carried;
    }
    // Runs frames until the file jobs queued so far (a new game's first save,
    // say) have been written on the storage thread.
    static void WaitForStorage() {
        for (int i = 0; i < 100 && !StorageJobMgr::storageJob.empty(); i++) Frames(1);
        ASSERT_TRUE(StorageJobMgr::storageJob.empty()) << "the file jobs never finished";
    }
    // A new hero rises from his prayer at the statue before he moves: runs
    // frames until he has (10 s at most), and a few more.
    void RiseFromPrayer() {
        for (int i = 0; i < 60 * 10 && hero->anim.animName == "prayout"; i++) Frames(1);
        Frames(10);
    }
    bool Dead() const { return hero->hp <= 0 || hero->dyingFrame > 0; }
    static bool Climbing(const Character& c) {
        return c.anim.animName.rfind("ladder", 0) == 0 || c.anim.animName.rfind("slided", 0) == 0;
    }
    // Runs frames until `done` holds (at most `frames`); false if it never did.
    template <class F>
    static bool Until(F done, int frames) {
        for (int i = 0; i < frames; i++) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    // Holds a key until `done` or the frames run out; false when they ran out.
    template <class Done>
    static bool Hold(Keys k, int frames, Done done) {
        InputState::keyboard.SetKey(k, true);
        int i = 0;
        for (; i < frames && !done(); i++) Frames(1);
        InputState::keyboard.SetKey(k, false);
        return i < frames;
    }
    // The hero comes from the hall (x 4600 on its floor, y 4960, west of the
    // gate's plate) through the gate into the warden's room, waits out the
    // banner and fights the room's guests with the real keys until the warden
    // falls.
    void FightTheWardenDown() {
        StandHero({4600, 4960}, Character::FACE_RIGHT);
        ASSERT_TRUE(Hold(Keys::D, 60 * 10, [] { return PlayerMgr::player[0].camMgr.prevArena >= 0; }))
            << "into the room";
        for (int i = 0; i < 60 * 20 && BossToast::active; i++) Frames(1);
        ASSERT_FALSE(BossToast::active);
        Character* warden = LiveBoss("dread");
        ASSERT_NE(warden, nullptr);
        Fight(*warden, 60 * 60, true);
        ASSERT_LE(warden->hp, 0) << "the hero's blows ended it; he has " << hero->hp;
        for (int i = 0; i < 60 * 20 && (LiveBoss("dread") || GameStateManager::flashingEndFrame > 0 ||
                                         GameStateManager::vanquishedFrame > 0 || BossToast::active);
             i++)
            Frames(1);
        ASSERT_TRUE(PlayerMgr::player[0].HasFlag("dread")) << "the warden fell";
    }
    inline static Harness* h = nullptr;
    Character* hero = nullptr;
};

// The sample game with each test's new hero risen from his prayer at the
// statue, ready to move; the keys are let go after each test.
class RisenHeroTest : public SampleGameTest {
protected:
    void SetUp() override {
        StartNewGame();
        RiseFromPrayer();
    }
    void TearDown() override { InputState::Reset(); }
};

}  // namespace fixture
