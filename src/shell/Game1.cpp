/*
 * Runs the game's start-up, frame loop and shutdown. Initialize reads the settings and sizes the
 * view, LoadContent makes the render targets and starts a thread that loads content, and from then
 * on Update and Draw choose their work by GSM::gameState. Update first settles the frame's time
 * step, which later work reads from GameClock. Drawing goes through full-view targets in stages:
 * background, scene with water, tinting, then bloom and the HUD on top. The main thread must keep
 * serving uploads until the content thread has ended, which shapes the shutdown order.
 */
#include "shell/Game1.h"
#include "content/Catalogs.h"
#include "core/GameClock.h"
#include "core/Settings.h"
#include "core/DrawTrace.h"

#include "content/MonsterCatalog.h"
#include "world/online/BottleMessageMgr.h"
#include "world/online/CharSequenceMgr.h"
#include "world/online/PropCharMgr.h"
#include "world/online/GameServicesMgr.h"
#include "world/online/OnlineServiceMgr.h"

#include <chrono>
#include <cmath>
#include <memory>

#include "world/character/CharCapeVertexBufferDraw.h"
#include "world/character/CharMgr.h"
#include "world/character/CharRobeVertexBufferDraw.h"
#include "content/CharDefMgr.h"
#include "content/Consumables.h"
#include "content/DialogMgr.h"
#include "content/LootCatalog.h"
#include "content/ScriptCommandParser.h"
#include "content/SkillTree.h"
#include "world/map/AldreneMgr.h"
#include "world/map/GlowMgr.h"
#include "world/map/LayerTintCatalog.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "world/map/OrulStatueMgr.h"
#include "gfx/ScrollManager.h"
#include "world/map/SmashMgr.h"
#include "content/BeardCatalog.h"
#include "content/ClassCatalog.h"
#include "content/EyeCatalog.h"
#include "content/HairCatalog.h"
#include "content/SkinCatalog.h"
#include "content/SuppliesCatalog.h"
#include "menu/CharSaveList.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "world/player/PlayerMgr.h"
#include "gfx/BloomComponent.h"
#include "menu/PlayerDebug.h"
#include "world/player/EndGameMgr.h"
#include "world/game/BossToast.h"
#include "gfx/CharEffects.h"
#include "shell/ConfigMgr.h"
#include "shell/Credits.h"
#include "core/DebugMgr.h"
#include "core/FileMgr.h"
#include "core/GameConsole.h"
#include "core/TimedLock.h"
#include "world/game/GameStateManager.h"
#include "world/player/HUD.h"
#include "ui/ReleaseNotes.h"
#include "world/player/PlayerDraw.h"
#include "ui/InterfaceRender.h"
#include "shell/Loader.h"
#include "world/game/LogoRender.h"
#include "world/map/MapBlood.h"
#include "input/InputMgr.h"
#include "input/MouseMgr.h"
#include "shell/PerfMgr.h"
#include "core/Rand.h"
#include "gfx/RefractDraw.h"
#include "audio/Sound.h"
#include "world/game/WorldSound.h"
#include "gfx/SpriteTools.h"
#include "shell/StorageJobMgr.h"
#include "ui/Text.h"
#include "gfx/Textures.h"
#include "gfx/Water.h"
#include "world/map/WaterLine.h"
#include "content/Catalogs.h"
#include "core/Settings.h"

namespace {

using GSM = GameStateManager;

constexpr float TWO_PI = 6.2831855f;

// The scene targets, owned here and replaced on every resolution change.
std::unique_ptr<RenderTarget2D> ownedTargs[6];

// Steady time in units of 100 nanoseconds: 16 ms is 160,000 ticks. UpdateGame divides by 1e7 to
// turn such counts into seconds.
int64_t NowTicks() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count() / 100;
}

GraphicsDevice* Device() { return &Platform::Device(); }

// Draws a full-view target over the current destination in the running pass.
void DrawTarg(RenderTarget2D* t) {
    // Needs a sprite pass already begun by the caller; a missing target is skipped.
    if (t != nullptr) SpriteTools::sprite->Draw(t, Vector2{0, 0}, Color::White());
}

void DrawParticleList(int list) { ParticleManager::Draw(list); }

// Particle lists in their blend passes: subtractive 0, additive 2, and so on.
void SubtractivePass(int list) {
    SpriteTools::BeginSubtractive();
    DrawParticleList(list);
    SpriteTools::End();
}

void AdditivePass(int list) {
    SpriteTools::BeginAdditive();
    DrawParticleList(list);
    SpriteTools::End();
}

// Ends the open alpha pass, then draws a particle layer's subtractive and additive lists.
void EndWithBlendPasses(int subtractList, int additiveList) {
    // Needs a pass to be open on entry and leaves none open, so the caller must begin a new one
    // before drawing sprites again.
    SpriteTools::End();
    SubtractivePass(subtractList);
    AdditivePass(additiveList);
}

// The end of the playing scene's character pass, shared by the full and the
// simple path: foreground particles in their three blends, portals, and the
// water taken from the scene so far.
void FinishForePasses(Player* p, Map* map) {
    // Uses the alpha pass the caller left open; EndWithBlendPasses closes it before the portals
    // and water. The scene must be in auxTarg by now, since Water::Prepare takes it from there.
    DrawParticleList(ParticleManager::FORE_NORMAL);
    EndWithBlendPasses(ParticleManager::FORE_SUB, ParticleManager::FORE_ADD);
    MapMgr::DrawPortals(p);
    WaterLine::Update(5, 5, map, p);
    Water::Prepare(Game1::auxTarg);
}

Player* CoopPlayer() { return GSM::coopPlayerIdx >= 0 ? PlayerMgr::Get(GSM::coopPlayerIdx) : nullptr; }

}  // namespace

Game1::Game1() {
    instance = this;
    // Installed early so that log lines from the rest of start-up reach the console.
    Platform::SetLogSink(GameConsole::WriteLine);
    // The game runs from its own folder: content, config and saves lie beside the executable.
    Content.RootDirectory = Platform::ExecutableDir() + "Content";
    FileMgr::content = &Content;
}

Game1::~Game1() {
    // Returns at once if OnExiting has already joined the thread.
    StopContentThread();
    // The sheet loader reads through this object's content manager and may
    // wait for a main-thread upload while a storage job waits for it: stop
    // it (serving its upload) before joining the storage worker.
    Textures::WaitForLoaders();
    StorageJobMgr::Shutdown();
    // The raw pointers below are views into ownedTargs, so they are cleared along with it; other
    // static holders of targets are released here too.
    for (auto& t : ownedTargs) t.reset();
    lightTarg = mainTarg = backTarg = auxTarg = sceneTarg = nullptr;
    BossToast::toastTarg = nullptr;
    MapBlood::ReleaseTargs();
    BloomComponent::ReleaseTargs();
    Water::ReleaseTarg();
    RefractDraw::ReleaseTarg();
    // Assets belong to this object's content manager and go with it.
    SpriteTools::nullTex = nullptr;
    mainEffect = detailBloomTintEffect = pmaEffect = pmaDetailEffect = coopCircleEffect = nullptr;
    PerfMgr::barTex = nullptr;
    // Deleted after both workers have stopped, so neither can be reading them. The pointers are
    // nulled because they are static and outlive this object.
    delete Catalogs::lootCatalog;
    Catalogs::lootCatalog = nullptr;
    delete Catalogs::monsterCatalog;
    Catalogs::monsterCatalog = nullptr;
    delete Catalogs::dialog;
    Catalogs::dialog = nullptr;
    delete CharSaveList::instance;
    CharSaveList::instance = nullptr;
    // Cleared only if they still point here: a later Game1 may have put its own in place.
    if (FileMgr::content == &Content) FileMgr::content = nullptr;
    if (instance == this) instance = nullptr;
}

void Game1::StopContentThread() {
    if (!contentThread.joinable()) return;
    // The content thread may be waiting for the main thread to upload a
    // texture: keep serving it until the thread has stopped.
    Loader::abortRequested = true;
    // Joining straight away could hang, with the thread waiting on an upload and this one waiting
    // on the thread. The loop ends only when threadDone is set, so each way out of the thread's
    // work has to set it.
    while (!Loader::threadDone) {
        Platform::DrainMainThreadQueue();
        TimedLock::SleepMs(1);
    }
    contentThread.join();
}

GraphicsDeviceManager* Game1::Graphics() { return instance ? &instance->graphics : nullptr; }

// False until the dialog object exists and its strings are in, so it can be asked before
// LoadContent has run.
bool Game1::StringsLoaded() { return Catalogs::dialog != nullptr && Catalogs::dialog->locStringsLoaded; }

void Game1::Fail() {
    // Set even with no instance, so the exit code still reports the failure.
    exitCode = 1;
    if (instance) instance->Exit();
}

// Puts static state back to its start values, since statics outlive a Game1 and would carry over
// from one run into the next. A new class with static state belongs in this list.
void Game1::Reset() {
    // Pointers into a game object's content and targets (gone with it).
    lightTarg = mainTarg = backTarg = auxTarg = sceneTarg = nullptr;
    mainEffect = detailBloomTintEffect = pmaEffect = pmaDetailEffect = coopCircleEffect = nullptr;
    SpriteTools::nullTex = nullptr;
    SpriteTools::detailRenderMode = false;
    GameClock::Reset();
    // Updates stepped with no draw after them leave it down.
    Game::drawFollows = true;
    Locale::language = 0;
    needsBorderChange = 0;
    exitCode = 0;
    GSM::Reset();
    Loader::Reset();
    LogoRender::Reset();
    SkinCatalog::Reset();
    HairCatalog::Reset();
    BeardCatalog::Reset();
    EyeCatalog::Reset();
    ClassCatalog::Reset();
    SuppliesCatalog::Reset();
    // The loader reads the skill tree; left behind, its nodes would hold a
    // later game's (or a fixture's) hero to their item-class ranks.
    SkillTree::Reset();
    BossToast::Reset();
    Credits::Reset();
    EndGameMgr::Reset();
    PlayerDebug::Reset();
    CharEffects::Reset();
    CharCapeVertexBufferDraw::Reset();
    CharRobeVertexBufferDraw::Reset();
    CharMgr::Reset();
    MouseMgr::Reset();
    PlayerMgr::Reset();
    ParticleManager::ClearAll();
    Water::Reset();
    Water::ReleaseTarg();
    MapBlood::Reset();
    MapBlood::ReleaseTargs();
    BloomComponent::Reset();
    BloomComponent::ReleaseTargs();
    RefractDraw::Reset();
    RefractDraw::ReleaseTarg();
    LayerTintCatalog::Reset();
    OrulStatueMgr::Reset();
    Sound::Reset();
    Text::Reset();
    InterfaceRender::Reset();
    HUD::Reset();
    ReleaseNotes::Reset();
    PlayerDraw::Reset();
    ScrollManager::Reset();
    MapMgr::Reset();
    SmashMgr::Reset();
    CharSequenceMgr::Reset();
    PropCharMgr::Reset();
    CharDefMgr::Reset();
    Consumables::Reset();
    DebugMgr::Reset();
    PerfMgr::Reset();
    Textures::Reset();
    StorageJobMgr::Reset();
    // What Initialize and LoadContent set up.
    ScriptCommandParser::Reset();
    Rand::Reset();
    ConfigMgr::Reset();
    InputMgr::Reset();
    SpriteTools::Reset();
    FileMgr::Reset();
    DrawTrace::Remove();
}

void Game1::Initialize() {
    ScriptCommandParser::Init();
    Rand::Init();
    IsFixedTimeStep = true;

    // Fallbacks: Read overwrites them with what the file holds, and a key missing from the file
    // keeps the value set here.
    Settings::displayWidth = 1920;
    Settings::displayHeight = 1080;
    Settings::fullScreen = Settings::FULLSCREEN_FULL;
    Locale::language = 0;
    ConfigMgr::Read(graphics);

    Vector2 size{static_cast<float>(Settings::displayWidth), static_cast<float>(Settings::displayHeight)};
    // Set before the device is configured and before LoadContent, where CreateTargs takes the
    // target size from screenSize.
    ScrollManager::screenSize = ScrollManager::totalScreenSize = size;
    graphics.PreferredBackBufferWidth = Settings::displayWidth;
    graphics.PreferredBackBufferHeight = Settings::displayHeight;
    // Only noted here; the next Update calls SetBorder with it.
    if (Settings::fullScreen == Settings::FULLSCREEN_BORDERLESS_WINDOWED) needsBorderChange = -1;
    if (Settings::fullScreen == Settings::FULLSCREEN_FULL) graphics.IsFullScreen = true;
    graphics.ApplyChanges();
    ScrollManager::Init(Device(), ScrollManager::totalScreenSize);

    ParticleCatalog::Init();
    GSM::Init();
    GameServicesMgr::Init();
    PerfMgr::Init();

    // Comes after GSM::Init so that call cannot overwrite it; Update then runs Loader::Update
    // until the state changes.
    GSM::gameState = GSM::GAME_STATE_LOADING;
}

void Game1::LoadContent() {
    SpriteTools::Init();
    CreateTargs();
    // Made before the content thread starts so that the loading screen can
    // poll its loaded flag without a race on the pointer.
    Catalogs::dialog = new DialogMgr();
    if (!Loader::Init(Device(), &Content)) return;   // the first update ends start-up
    contentThread = std::thread(ThreadedContentLoad);
}

void Game1::ThreadedContentLoad() { Loader::Run(); }

void Game1::OnExiting() {
    // Nothing is saved at exit: saves and settings are written when they change.
    OnlineServiceMgr::Close();
    StopContentThread();
}

// A positive p gives border 2 and other values give 0; -1 also moves the window to the top left
// corner, so that a borderless window covers the screen from there.
void Game1::SetBorder(int p) {
    window.SetBorder(p > 0 ? 2 : 0);
    if (p == -1) window.SetPosition(0, 0);
}

// fullScreen 0 is a window with its border, 1 is full screen, and 2 is a borderless window at the
// screen's corner. The border change waits in needsBorderChange for the next Update. Called
// without a game instance, it still sizes the view and the targets.
void Game1::SetResolution(int width, int height, int fullScreen) {
    GraphicsDeviceManager* g = Graphics();
    Vector2 size{static_cast<float>(width), static_cast<float>(height)};
    // Comes first because CreateTargs below reads screenSize.
    ScrollManager::totalScreenSize = ScrollManager::screenSize = size;
    if (g != nullptr) {
        g->PreferredBackBufferWidth = width;
        g->PreferredBackBufferHeight = height;
        if (fullScreen == 0) {
            g->IsFullScreen = false;
            needsBorderChange = 1;
        } else if (fullScreen == 1) {
            g->IsFullScreen = true;
        } else if (fullScreen == 2) {
            g->IsFullScreen = false;
            needsBorderChange = -1;
        }
    }
    CreateTargs();
    if (g != nullptr) g->ApplyChanges();
    ScrollManager::Init(Device(), ScrollManager::screenSize);
}

void Game1::CreateTargs() {
    // A zero or negative view size still gives targets of at least 1 x 1.
    int w = std::max(1, static_cast<int>(ScrollManager::screenSize.X));
    int h = std::max(1, static_cast<int>(ScrollManager::screenSize.Y));
    // Assigning frees the old targets, which leaves the raw pointers dangling until the lines
    // below refill them; code elsewhere must not keep its own copy across a resize.
    for (auto& t : ownedTargs) t = std::make_unique<RenderTarget2D>(w, h);
    lightTarg = ownedTargs[0].get();
    mainTarg = ownedTargs[1].get();
    backTarg = ownedTargs[2].get();
    auxTarg = ownedTargs[3].get();
    sceneTarg = ownedTargs[4].get();
    BossToast::toastTarg = ownedTargs[5].get();
    BloomComponent::CreateTargs();
    Water::CreateTarg();
    RefractDraw::CreateTarg();
    MapBlood::CreateTarg();
}

void Game1::Update(const GameTime& gameTime) {
    OnlineServiceMgr::Update();
    GSM::activeFocus = IsActive();
    if (Loader::loaded) WorldSound::Update();
    if (needsBorderChange != 0) {
        SetBorder(needsBorderChange);
        needsBorderChange = 0;
    }

    GameClock::fastForwardMode = false;
    GameClock::frameTime = static_cast<float>(gameTime.ElapsedGameTime);
    // realTime keeps the unscaled step for work that must not slow down, such as DebugMgr and
    // StorageJobMgr. The slowdowns on frameTime multiply: a 0.02 step with the flash and slowmo
    // both on becomes 0.0002.
    GameClock::realTime = GameClock::frameTime;
    if (GSM::flashingEndFrame > 0) GameClock::frameTime *= 0.1f;

    // The saving icon and the storage spinner count before the debug scalings.
    if (GSM::savingFrame > 0) GSM::savingFrame -= GameClock::frameTime;
    if (StorageState::busy) {
        GSM::storageFrame += GameClock::frameTime;
        // Wraps after a full turn so the angle stays small; the overshoot is kept, so the motion
        // does not jerk.
        if (GSM::storageFrame > TWO_PI) GSM::storageFrame -= TWO_PI;
    }

    DebugMgr::Update(GameClock::realTime);
    if (DebugMgr::slowmo) {
        for (int i = 0; i < GamePad::MaxPads; i++)
            if (GamePad::GetState(i).Buttons.LeftStick == ButtonState::Pressed) {
                GameClock::frameTime *= 0.1f;
                // Stops at the first pad, so two sticks held down do not slow the game twice.
                break;
            }
    }
    if (DebugMgr::vidMode == DebugMgr::VID_MODE_SLOW) GameClock::frameTime *= 0.5f;

    switch (GSM::gameState) {
        case GSM::GAME_STATE_LOADING:
            Loader::Update();
            break;
        case GSM::GAME_STATE_MENU_INTRO:
            UpdateMenu();
            LogoRender::Update(GSM::GetMainPlayer());
            break;
        case GSM::GAME_STATE_PLAYING:
            UpdateGame();
            break;
        case GSM::GAME_STATE_MENU:
            UpdateMenu();
            break;
        case GSM::GAME_STATE_CREDITS:
            Credits::Update();
            break;
        default:
            break;
    }

    // Sits outside the switch, so storage goes on in menus, play and credits alike, and at real
    // speed during slow motion.
    StorageJobMgr::Update(GameClock::realTime);
    MouseMgr::Update(GSM::activeFocus, GSM::InTitleMenus());
    HUD::UpdateModalDialog();
}

void Game1::UpdateMenu() {
    if (GSM::quitFrame > 0) {
        GSM::quitFrame -= GameClock::frameTime;
        if (GSM::quitFrame <= 0) {
            // The rest of the menu update is skipped once the quit fade is over. A quitFrame of 0
            // means no quit is under way, so one is started by making it positive.
            Exit();
            return;
        }
    }
    GSM::simulationGravity = {0, 10};
    ScrollManager::zoom = -10;
    ScrollManager::UpdateCannedValues();
    if (GSM::gameState == GSM::GAME_STATE_MENU) Sound::PlaySpre(0);
    Water::Update();
    if (MapMgr::map != nullptr) Map::UpdateDelta();
    PlayerMgr::Update();
    for (Player& p : PlayerMgr::player)
        if (p.active) p.menuMgr.Update();
}

void Game1::UpdateGame() {
    int64_t start = NowTicks();
    // Comes first so that the hold test below sees this frame's clock.
    if (BossToast::active) BossToast::Update();
    // While the banner holds the world, characters, map and game state are not updated; particles,
    // water, blood and the players' own update go on.
    if (!BossToast::GetNoUpdate()) {
        GSM::Update();
        GameServicesMgr::Update();
        CharMgr::Update(GameClock::frameTime);
        MapMgr::Update();
        OrulStatueMgr::Update();
    }
    ParticleManager::UpdateParticles();
    Water::Update();
    MapBlood::Update(nullptr);
    PlayerMgr::Update();
    if (Player* main = GSM::GetMainPlayer()) main->menuMgr.UpdateInPlay();
    // Shows the timing of the previous update, since updateTicks is stored only on the last line.
    if (DebugMgr::perfMode) PerfMgr::Update(updateTicks / 1e7f, drawTicks / 1e7f);
    updateTicks = NowTicks() - start;
}

void Game1::Draw(const GameTime&) {
    // Lives to the end of Draw, so random rolls made by anything drawn below fall inside its
    // scope.
    Rand::DrawScope drawRolls;
    DebugMgr::Draw();
    GraphicsDevice* device = Device();
    switch (GSM::gameState) {
        case GSM::GAME_STATE_LOADING:
            Loader::Draw();
            break;
        case GSM::GAME_STATE_CREDITS:
            Credits::Draw(device);
            break;
        case GSM::GAME_STATE_MENU_INTRO:
            DrawMenu(GSM::GetMainPlayer(), true);
            break;
        case GSM::GAME_STATE_MENU:
            DrawMenu(GSM::GetMainPlayer(), false);
            break;
        case GSM::GAME_STATE_PLAYING: {
            Player* main = GSM::GetMainPlayer();
            if (GSM::coopPlayerIdx < 0) {
                DrawGame(main, nullptr);
            } else {
                // Both players share the one view, seen from the main player's camera.
                if (main != nullptr) {
                    ScrollManager::scroll = main->camMgr.scroll;
                    ScrollManager::zoom = main->camMgr.zoom;
                }
                ScrollManager::UpdateCannedValues();
                // The view's corners depend on the scroll and zoom set above, so they are worked
                // out again after them.
                ScrollManager::tL = ScrollManager::GetRealLoc(Vector2{0, 0}, 1);
                ScrollManager::bR = ScrollManager::GetRealLoc(ScrollManager::screenSize, 1);
                DrawGame(main, nullptr);
                SpriteTools::BeginAlpha();
                HUD::DrawPostHUD();
                SpriteTools::End();
            }
            if (main != nullptr) {
                SpriteTools::BeginAlpha();
                main->menuMgr.DrawInPlay();
                SpriteTools::End();
            }
            break;
        }
        default:
            break;
    }

    HUD::DrawModalDialog();
    if (Loader::loaded) {
        HUD::DrawCursor();
        // Both icons share the spot 100 in from the top right corner: X 1820 on a view 1920 wide.
        Vector2 iconLoc{ScrollManager::screenSize.X - 100, 100};
        if (GSM::savingFrame > 0) HUD::DrawSaving(GSM::savingFrame, iconLoc, 1);
        if (StorageState::busy) HUD::DrawStorage(GSM::storageFrame, iconLoc);
    }
}

// Builds the menu frame in stages: backTarg for the background, mainTarg for water, characters and
// foreground, sceneTarg for tinting, then bloom and the menu itself. logo is true for the title
// screen, whose logo is prepared in auxTarg before any of these. p may be null; the world is then
// drawn without a menu.
void Game1::DrawMenu(Player* p, bool logo) {
    GraphicsDevice* device = Device();
    Vector2 view = ScrollManager::screenSize;
    Rectangle viewRect{0, 0, static_cast<int>(view.X), static_cast<int>(view.Y)};
    Map* map = MapMgr::map;
    DotsMgr* dots = p ? &p->camMgr.dotsMgr : nullptr;

    if (p != nullptr) {
        // The preview is prepared before the first SetRenderTarget below, both for the create
        // level and for levels whose parent it is.
        int level = p->menuMgr.curLev;
        if (level == MenuMgr::LEVEL_CREATE_CHARACTER || p->menuMgr.GetParent(level) == MenuMgr::LEVEL_CREATE_CHARACTER)
            MenuMgr::PrepareCreateCharacter(p, device);
    }
    if (logo) {
        DrawTrace::Step("LogoRender.Prepare");
        LogoRender::Prepare(p, device, auxTarg);
    }

    DrawTrace::Step("backTarg");
    device->SetRenderTarget(backTarg);
    device->Clear(Color::Black());
    SpriteTools::BeginPMAlpha();
    MapMgr::DrawBack(detailBloomTintEffect, 1, nullptr);
    SpriteTools::End();

    SpriteTools::BeginAlpha();
    if (SpriteTools::nullTex) SpriteTools::sprite->Draw(SpriteTools::nullTex, viewRect, Color{0.2f, 0.2f, 0.2f, 0.7f});
    // Drawn into the background here, so the menu is also in the image given to the water, and
    // drawn again over the finished frame.
    if (p) p->menuMgr.Draw(1, Rectangle{});
    DrawParticleList(ParticleManager::BACK_NORMAL);
    if (dots) dots->DrawBack();
    SpriteTools::End();

    SubtractivePass(ParticleManager::BACK_SUB);
    AdditivePass(ParticleManager::BACK_ADD);
    SpriteTools::BeginAlpha();
    DrawParticleList(ParticleManager::FORE_NORMAL);
    EndWithBlendPasses(ParticleManager::FORE_SUB, ParticleManager::FORE_ADD);

    WaterLine::Update(5, 5, map, p);
    // Has to run after backTarg is complete and before Water::Draw uses the result.
    Water::Prepare(backTarg);

    DrawTrace::Step("mainTarg");
    device->SetRenderTarget(mainTarg);
    device->Clear(Color::Black());
    SpriteTools::BeginOpaque();
    DrawTarg(backTarg);
    SpriteTools::End();
    Water::Draw();
    // The title hero and any other characters stand between the water and
    // the foreground layers, as in play.
    SpriteTools::BeginAlpha();
    CharMgr::Draw();
    SpriteTools::End();
    SpriteTools::BeginPMAlpha();
    MapMgr::DrawFore(detailBloomTintEffect, 1, nullptr);
    SpriteTools::End();
    SpriteTools::BeginAlpha();
    if (dots) dots->DrawFore();
    SpriteTools::End();

    DrawTrace::Step("sceneTarg");
    device->SetRenderTarget(sceneTarg);
    device->Clear(Color::Black());
    if (mainEffect) {
        LayerTintCatalog::PrepareMenuEffect(mainEffect);
        SpriteTools::BeginAlpha(mainEffect);
    } else {
        SpriteTools::BeginAlpha();
    }
    DrawTarg(mainTarg);
    SpriteTools::End();
    // Pairs with PrepareMenuEffect, so it runs under the same test.
    if (mainEffect) LayerTintCatalog::Finalize(1, 1, 1, nullptr);

    if (logo) LogoRender::Draw(auxTarg);

    BloomComponent::Draw(nullptr, sceneTarg, lightTarg);

    DrawTrace::Step("menu");
    SpriteTools::BeginAlpha();
    if (p) {
        p->menuMgr.Draw(1, Rectangle{});
        p->menuMgr.DrawVersionInfo();
    }
    // Darkens as quitFrame runs out: 0.25 left gives an alpha of 0.75.
    if (GSM::quitFrame > 0 && SpriteTools::nullTex)
        SpriteTools::sprite->Draw(SpriteTools::nullTex, viewRect, Color{0, 0, 0, 1 - GSM::quitFrame});
    SpriteTools::End();
}

// Composes one playing frame into goal. Each stage fills a target that a later one reads, so
// moving a step across a target switch puts it into the wrong image. p may be null, in which case
// the camera values fall back to outdoors and layer 0.
void Game1::DrawGame(Player* p, RenderTarget2D* goal) {
    MapBlood::ResetGrids();
    if (DebugMgr::simpleDraw) {
        DrawSimple(p, goal);
        return;
    }
    GraphicsDevice* device = Device();
    Vector2 view = ScrollManager::screenSize;
    Map* map = MapMgr::map;
    CamMgr* cam = p ? &p->camMgr : nullptr;
    float indoors = cam ? cam->indoors : 0;
    int curLayer = cam ? cam->curLayer : 0, prevLayer = cam ? cam->prevLayer : 0;
    // 1 means the change of layer is complete, so prevLayer has no weight in a blend such as the
    // glow's below.
    float transition = cam ? cam->layerTransitionFrame : 1;
    Effect* fx = detailBloomTintEffect;
    Player* coop = CoopPlayer();

    int64_t start = NowTicks();
    MapBlood::Prepare(p, fx);
    if (OrulStatueMgr::needsOrulStatue) OrulStatueMgr::ProcessOrulStatues(device);

    if (p && p->dialogMenu.active &&
        (p->dialogMenu.curLev == DialogMenuMgr::LEVEL_SKILL_TREE || p->dialogMenu.curLev == DialogMenuMgr::LEVEL_SKILL_TREE_CONFIRM))
        p->dialogMenu.PrepareSkillTree(device, p);
    if (coop) coop->dialogMenu.PrepareSkillTree(device, coop);
    CharSequenceMgr::Prepare(device);

    DrawTrace::Step("backTarg");
    device->SetRenderTarget(backTarg);
    device->Clear(Color::Black());
    SpriteTools::BeginAlpha();
    // The two sets cross-fade: at indoors 0.25 the outdoor layers draw at 0.75 and the indoor ones
    // at 0.25. At either end the unseen set is skipped.
    if (indoors < 1) MapMgr::DrawBack(fx, 1 - indoors, p);
    if (indoors > 0) MapMgr::DrawIndoorBack(fx, indoors, p);
    SpriteTools::End();

    MapBlood::Draw(curLayer, prevLayer, transition, 1);
    MapMgr::DrawBackAdditives(indoors);

    SpriteTools::BeginAlpha();
    AldreneMgr::DrawMapBack(indoors);
    if (cam) cam->dotsMgr.DrawBack();
    SpriteTools::End();
    // Particles count as indoors only once the fade is nearly over, and this must be set before
    // the particle lists are drawn.
    ParticleManager::indoors = indoors > 0.9f;

    MapBlood::Draw(curLayer, prevLayer, transition, 0);
    MapMgr::DrawForeAdditives(indoors);

    SpriteTools::BeginAlpha();
    if (MapMgr::map) {
        MapMgr::entityMgr.Draw(*MapMgr::map, Layer::O_MID, 1 - indoors);
        MapMgr::entityMgr.Draw(*MapMgr::map, Layer::I_MID, indoors);
    }
    AldreneMgr::Draw(indoors);
    DrawParticleList(ParticleManager::BACK_NORMAL);
    EndWithBlendPasses(ParticleManager::BACK_SUB, ParticleManager::BACK_ADD);

    // The refraction particles draw every frame (their draws may change them).
    RefractDraw::Begin(auxTarg);
    ParticleManager::Draw(ParticleManager::BACK_REFRACT);
    // From here on the scene is built in auxTarg: mainTarg is later filled from it, not from
    // backTarg.
    RefractDraw::Compose(auxTarg, backTarg);

    OrulStatueMgr::Draw();
    SpriteTools::BeginAlpha();
    SmashMgr::Draw();
    BottleMessageMgr::Draw();
    CharMgr::DrawAldreneChars();
    AldreneMgr::DrawFore(indoors);
    DrawTrace::Step("CharMgr.Draw");
    CharMgr::Draw();
    FinishForePasses(p, map);

    DrawTrace::Step("mainTarg");
    device->SetRenderTarget(mainTarg);
    device->Clear(Color::Black());
    SpriteTools::BeginOpaque();
    DrawTarg(auxTarg);
    SpriteTools::End();
    Water::Draw();
    SpriteTools::BeginPMAlpha();
    if (indoors < 1) MapMgr::DrawFore(fx, 1 - indoors, p);
    if (indoors > 0) MapMgr::DrawIndoorFore(fx, indoors, p);
    SpriteTools::End();
    SpriteTools::BeginAlpha();
    if (cam) cam->dotsMgr.DrawFore();
    if (map) {
        map->DrawCol();
        if (DebugMgr::showCol) map->DrawLayers();
    }
    SpriteTools::End();

    float prevLight = LayerTintCatalog::GetLightMap(prevLayer);
    // Blends the light of the two layers: 0.2 before, 0.8 now and a transition of 0.5 give 0.5. At
    // 0 the glow work is skipped, here and in the later stages.
    GlowMgr::alpha = prevLight + (LayerTintCatalog::GetLightMap(curLayer) - prevLight) * transition;
    if (GlowMgr::alpha > 0) GlowMgr::Prepare(Textures::Get(ParticleManager::spritesTexIdx), lightTarg);

    DrawTrace::Step("sceneTarg");
    device->SetRenderTarget(sceneTarg);
    device->Clear(Color::Black());
    if (mainEffect) {
        LayerTintCatalog::PrepareMainEffect(mainEffect, curLayer, prevLayer, transition, p);
        SpriteTools::BeginAlpha(mainEffect);
    } else {
        SpriteTools::BeginAlpha();
    }
    float rot = 0;
    Character* c = p ? CharMgr::Get(p->charIdx) : nullptr;
    // Falling takes priority over the ocean sway. A progress of 0.5 turns the view by -90 degrees;
    // the sway stays within 0.05 radians, about 3 degrees, either way.
    if (c != nullptr && c->exists && c->loc.Y > GSM::FALL_START_Y_49900)
        rot = -3.14159265f * GSM::FallProgress(c->loc.Y);
    else if (cam && cam->ocean)
        rot = std::cos(Map::delta) * 0.05f;
    if (mainTarg != nullptr) {
        Vector2 centre = view / 2;
        // Position and origin are both the centre, so the picture turns about the middle of the
        // view.
        SpriteTools::sprite->Draw(mainTarg, centre, nullptr, Color::White(), rot, centre, 1.f);
    }
    SpriteTools::End();

    if (GlowMgr::alpha > 0) GlowMgr::Draw(lightTarg);
    if (mainEffect) LayerTintCatalog::Finalize(curLayer, prevLayer, transition, p);

    // The banner's snapshot is taken in the first frame drawn here with the clock under 4, and
    // clearing the flag keeps later frames from replacing it. BossToast::Draw at the end waits for
    // this.
    if (BossToast::needsTarg && BossToast::frame < 4) {
        DrawTrace::Step("BossToast.snapshot");
        BloomComponent::Draw(BossToast::toastTarg, sceneTarg, lightTarg);
        if (GlowMgr::alpha > 0) GlowMgr::Draw(lightTarg);
        BossToast::needsTarg = false;
    }

    // auxTarg and backTarg are free for reuse here, as the scene already lives in sceneTarg. The
    // dying bosses go to auxTarg, the blast joins both into backTarg, and bloom reads that in
    // place of sceneTarg.
    if (CharEffects::dyingBossMode) {
        device->SetRenderTarget(auxTarg);
        device->Clear(Color::Black());
        SpriteTools::BeginAlpha();
        CharMgr::DrawDyingBosses();
        SpriteTools::End();
        device->SetRenderTarget(backTarg);
        CharEffects::DrawBlastTarg(CharEffects::dyingBossVal, sceneTarg, auxTarg);
        BloomComponent::Draw(goal, backTarg, lightTarg);
    } else {
        BloomComponent::Draw(goal, sceneTarg, lightTarg);
    }

    DrawTrace::Step("hud");
    // Chosen explicitly, since the passes above switch targets; the HUD goes over the bloom and is
    // not affected by it.
    device->SetRenderTarget(goal);
    SpriteTools::BeginAlpha();
    HUD::Draw(p);
    if (coop) HUD::Draw(coop);
    if (DebugMgr::layerWorkMode) LayerTintCatalog::DrawWorkingLayerTint();
    if (DebugMgr::perfMode) PerfMgr::Draw();
    if (DebugMgr::showFPS) PerfMgr::DrawFPS();
    SpriteTools::End();

    // Taken before the banner is drawn, so its cost is not in the figure.
    drawTicks = NowTicks() - start;
    if (BossToast::active && !BossToast::needsTarg) BossToast::Draw(mainEffect);
}

// The reduced path that DrawGame takes with simpleDraw: no layer effect, refraction, glow, tint or
// bloom. The scene is built in auxTarg alone and copied to goal, where the water, foreground and
// HUD go on top.
void Game1::DrawSimple(Player* p, RenderTarget2D* goal) {
    DrawTrace::Step("simple");
    GraphicsDevice* device = Device();
    Map* map = MapMgr::map;
    CamMgr* cam = p ? &p->camMgr : nullptr;
    float indoors = cam ? cam->indoors : 0;

    device->SetRenderTarget(auxTarg);
    device->Clear(Color::Black());
    SpriteTools::BeginPMAlpha();
    if (indoors < 1) MapMgr::DrawBack(nullptr, 1 - indoors, p);
    if (indoors > 0) MapMgr::DrawIndoorBack(nullptr, indoors, p);
    SpriteTools::End();
    SpriteTools::BeginAlpha();
    AldreneMgr::DrawMapBack(indoors);
    // The play plane itself, straight onto the scene (no blood layers here).
    if (indoors < 1) MapMgr::DrawBloodBack(5, 1 - indoors, nullptr, p);
    if (indoors > 0) MapMgr::DrawBloodBack(15, indoors, nullptr, p);
    SpriteTools::End();
    SpriteTools::BeginAlpha();
    if (cam) cam->dotsMgr.DrawBack();
    if (MapMgr::map) {
        MapMgr::entityMgr.Draw(*MapMgr::map, Layer::O_MID, 1 - indoors);
        MapMgr::entityMgr.Draw(*MapMgr::map, Layer::I_MID, indoors);
    }
    DrawParticleList(ParticleManager::BACK_NORMAL);
    SmashMgr::Draw();
    AldreneMgr::Draw(indoors);
    EndWithBlendPasses(ParticleManager::BACK_SUB, ParticleManager::BACK_ADD);
    SpriteTools::BeginAlpha();
    CharMgr::DrawAldreneChars();
    AldreneMgr::DrawFore(indoors);
    CharMgr::Draw();
    FinishForePasses(p, map);

    device->SetRenderTarget(goal);
    SpriteTools::BeginOpaque();
    // Copied before Water::Draw, as the water was prepared from auxTarg in FinishForePasses and
    // lies over this copy.
    DrawTarg(auxTarg);
    SpriteTools::End();
    Water::Draw();
    SpriteTools::BeginPMAlpha();
    if (indoors < 1) MapMgr::DrawFore(nullptr, 1 - indoors, p);
    if (indoors > 0) MapMgr::DrawIndoorFore(nullptr, indoors, p);
    SpriteTools::End();
    SpriteTools::BeginAlpha();
    if (cam) cam->dotsMgr.DrawFore();
    HUD::Draw(p);
    if (DebugMgr::perfMode) PerfMgr::Draw();
    if (DebugMgr::showFPS) PerfMgr::DrawFPS();
    SpriteTools::End();
}
