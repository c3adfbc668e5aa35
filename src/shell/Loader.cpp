/*
 * Loads the game's shared content step by step while splash screens show, then hands over to the
 * menu intro. Loader::Init stores the device and content manager and loads the splash pictures, so
 * it has to come before Run and Draw. Run walks the step table in order, and several steps use
 * what earlier ones built. Its result travels to Update and Draw through the shared flags loaded,
 * failed and failMessage. Errors go through Loader::Fail, and Update turns a recorded one into the
 * end of the program.
 */
#include "shell/Loader.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "world/character/CharCapeVertexBufferDraw.h"
#include "world/character/CharCols.h"
#include "world/character/CharRobeVertexBufferDraw.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "content/CharDefMgr.h"
#include "content/Consumables.h"
#include "content/DialogMgr.h"
#include "content/LocStrings.h"
#include "content/LootCatalog.h"
#include "content/MonsterCatalog.h"
#include "world/map/AreaCatalog.h"
#include "world/map/LayerTintCatalog.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "world/map/OrulStatueMgr.h"
#include "gfx/ScrollManager.h"
#include "world/map/Creeds.h"
#include "world/map/NPCMgr.h"
#include "world/map/SmashMgr.h"
#include "content/BeardCatalog.h"
#include "content/ClassCatalog.h"
#include "content/SkillTree.h"
#include "content/EyeCatalog.h"
#include "content/HairCatalog.h"
#include "content/SkinCatalog.h"
#include "content/SuppliesCatalog.h"
#include "menu/CharSaveList.h"
#include "menu/InvPicker.h"
#include "world/online/CharSequenceMgr.h"
#include "world/online/PropCharMgr.h"
#include "world/particles/ParticleManager.h"
#include "platform/Content.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "world/player/LevelMgr.h"
#include "world/player/PlayerMgr.h"
#include "gfx/BloomComponent.h"
#include "gfx/CharEffects.h"
#include "shell/Game1.h"
#include "core/GameConsole.h"
#include "world/game/GameStateManager.h"
#include "world/player/HUD.h"
#include "ui/InterfaceRender.h"
#include "world/game/LogoRender.h"
#include "world/map/MapBlood.h"
#include "audio/Music.h"
#include "shell/PerfMgr.h"
#include "core/Rand.h"
#include "gfx/RefractDraw.h"
#include "audio/Sound.h"
#include "gfx/SpriteTools.h"
#include "ui/Text.h"
#include "gfx/Textures.h"
#include "gfx/Water.h"
#include "ui/WordWrap.h"
#include "world/online/RuneMessage.h"
#include "core/GameClock.h"
#include "content/Catalogs.h"

namespace {

// A null result has already been reported with the asset's name, so the caller just returns false
// and Run keeps that message.
Effect* RequireEffect(const char* name) {
    Effect* e = Loader::content->LoadEffect(name);
    if (e == nullptr) Loader::Fail(std::string("missing asset \"") + name + "\"");
    return e;
}

// Stops at the first missing required effect and leaves the ones after it unset.
bool LoadEffects() {
    // The grading shader may be missing: the scene then draws plain alpha passes.
    Game1::mainEffect = Loader::content->LoadEffect("fx/main");
    if ((Game1::coopCircleEffect = RequireEffect("fx/coopcircle")) == nullptr) return false;
    if ((Game1::detailBloomTintEffect = RequireEffect("fx/bloomtintgrain")) == nullptr) return false;
    // Switched on after the bloom tint effect is known to exist. If a later effect here is missing
    // the flag stays on, but the false result ends the load.
    SpriteTools::detailRenderMode = true;
    if ((Game1::pmaEffect = RequireEffect("fx/pma")) == nullptr) return false;
    if ((Game1::pmaDetailEffect = RequireEffect("fx/pmagrain")) == nullptr) return false;
    return true;
}

// interfaceTex is looked at after Init has succeeded. Both tests report the same asset name, so
// the message does not tell which one failed.
bool InitInterface() {
    if (!InterfaceRender::Init(Loader::content) || InterfaceRender::interfaceTex == nullptr) {
        Loader::Fail("missing asset \"gfx/interface\"");
        return false;
    }
    return true;
}

// Catalogs::dialog is not created here, unlike the loot and monster catalogs, so it must exist
// before Run starts. ReadDialogTrees later fills the same object.
bool ReadStrings() {
    if (!Catalogs::dialog->ReadLocText()) {
        Loader::Fail(std::string("missing or damaged \"") + DialogMgr::STRINGS_PATH + "\"");
        return false;
    }
    return true;
}

bool InitCharDefs() {
    if (!CharDefMgr::Init()) {
        Loader::Fail("missing or damaged character definitions under \"character/data/\"");
        return false;
    }
    return true;
}

// An empty initError returns false without a message; Run then reports the step by its name,
// "bloom".
bool InitBloom() {
    if (BloomComponent::Init(Loader::content)) return true;
    if (!BloomComponent::initError.empty()) Loader::Fail(BloomComponent::initError);
    return false;
}

bool InitTextures() {
    // The "chars" sheet is built from the character definitions when they are read.
    std::vector<std::string> defNames;
    // If the definitions are not loaded, the name list stays empty and the sheets are still
    // initialised. This is why the character definitions step stands before this one in the table.
    if (CharDefMgr::loaded) defNames = CharDefMgr::GetPaths();
    if (!Textures::Init(Loader::content, defNames)) {
        Loader::Fail(Textures::initError);
        return false;
    }
    // The sky is the next picture the steps load: decoded while the catalogs are read.
    Loader::content->PrefetchPictures({"gfx/mapback0", "gfx/mapback1", "gfx/mapback2"});
    return true;
}

bool InitLogo() {
    if (!LogoRender::Init(Loader::content)) {
        Loader::Fail("missing asset \"fx/invert\"");
        return false;
    }
    return true;
}

// Both pointers name the same texture, so its lifetime has to cover the sprites as well as the
// performance bars.
bool LoadWhiteTexture() {
    Texture2D* t = Loader::RequireTexture("gfx/1x1");
    if (t == nullptr) return false;
    SpriteTools::nullTex = t;
    PerfMgr::barTex = t;
    return true;
}

// The catalog is published before it is read, so a non-null Catalogs::lootCatalog does not prove
// that its data is there. A failed read leaves the pointer set.
bool ReadLootCatalog() {
    Catalogs::lootCatalog = new LootCatalog();
    if (!Catalogs::lootCatalog->ReadMaster()) {
        Loader::Fail(std::string("missing or damaged \"") + LootCatalog::LOOT_PATH + "\"");
        return false;
    }
    return true;
}

bool ReadMonsterCatalog() {
    Catalogs::monsterCatalog = new MonsterCatalog();
    if (!Catalogs::monsterCatalog->ReadMaster()) {
        Loader::Fail(std::string("missing or damaged \"") + MonsterCatalog::MONSTERS_PATH + "\"");
        return false;
    }
    return true;
}

bool ReadDialogTrees() {
    if (!Catalogs::dialog->ReadMaster()) {
        Loader::Fail(std::string("missing or damaged \"") + DialogMgr::DIALOG_PATH + "\"");
        return false;
    }
    return true;
}

bool InitMapMgr() {
    MapMgr::Init(Loader::content);
    return true;
}

// LoadContent gives one result for all three pictures, so the message has to list them all.
// InitTextures has already asked for their decoding.
bool LoadSky() {
    if (!MapMgr::LoadContent(Loader::content)) {
        Loader::Fail("missing asset \"gfx/mapback0\", \"gfx/mapback1\" or \"gfx/mapback2\"");
        return false;
    }
    return true;
}

bool InitPlayers() {
    PlayerMgr::Init();
    CharSaveList::instance = new CharSaveList();
    return true;
}

// The title scene: player 0 plays on gamepad 0 behind the title. Its hero,
// equipment and the map's entities join here with the characters.
bool ReadWorld() {
    if (!MapMgr::LoadWorld()) {
        Loader::Fail(std::string("missing or damaged world map \"map/data/") + MapMgr::WORLD_NAME + ".zax\"");
        return false;
    }
    return true;
}

// The hero behind the title: dropped in at (700, -700) onto the ground below,
// in the kit the title shows, bound to player 0 with its respawn at the hero.
void AddTitleHero(Player* p) {
    // The local slot is the character's index in CharMgr. If no living entry comes back for it,
    // the function returns early and the title scene goes on without a hero.
    int slot = CharMgr::AddCharacter("hero", Vector2{700, -700}, Character::FACE_RIGHT, 0, Character::TEAM_GOOD_GUYS);
    Character* c = CharMgr::Get(slot);
    if (!c || !c->exists)
        return;
    if (MapMgr::map) {
        // The ground is accepted only above the map's bottom edge, yUnits * CELL_H. Otherwise, or
        // without a map, the hero keeps Y at -700.
        float ground = CharCols::GetGround(c->loc);
        if (ground < float(MapMgr::map->yUnits * Map::CELL_H))
            c->loc.Y = ground;
    }
    c->state = Character::STATE_GROUND;
    // Copied after Y has been moved to the ground, so the remembered place is the landing spot and
    // not the drop point. The respawn place below relies on the same order.
    c->update.lastGroundedLoc = c->loc;
    c->SetPlayerIdx(0);
    c->anim.SetAnimation("idle", true, true);
    CharEquipment& e = c->equipment;
    // The slot parameter hides the character index of the same name; inside the lambda it is the
    // equipment slot to fill.
    auto wear = [&](CharEquipment::EquippedLoot& slot, int category, const char* name) {
        slot.SetAndAddToInventory(category, name, c, false);
    };
    wear(e.boots, LootCatalog::CATEGORY_ARMOR, "cleric_boots");
    wear(e.armor, LootCatalog::CATEGORY_ARMOR, "knight_armor");
    wear(e.gloves, LootCatalog::CATEGORY_ARMOR, "shroud_gloves");
    wear(e.loadout[0][CharEquipment::LOADOUT_WEAPON], LootCatalog::CATEGORY_WEAPON, "sword");
    wear(e.loadout[1][CharEquipment::LOADOUT_WEAPON], LootCatalog::CATEGORY_WEAPON, "halberd");
    wear(e.loadout[0][CharEquipment::LOADOUT_SHIELD], LootCatalog::CATEGORY_SHIELD, "shield_tower");
    wear(e.consumable[0], LootCatalog::CATEGORY_CONSUMABLE, "orul1");
    wear(e.consumable[1], LootCatalog::CATEGORY_CONSUMABLE, "orul2");
    wear(e.consumable[2], LootCatalog::CATEGORY_CONSUMABLE, "icon_three");
    // Called once both loadouts hold their weapons and the shield, so it works on the finished
    // kit.
    e.SetTwoHandeds();
    // The looks live in the player record; drawing copies them to the body.
    if (p) {
        p->hair = 3;
        p->hairColor = 0;
        p->skinIdx = 2;
        p->skinClass = 1;
        p->eyeColor = 2;
        p->respawnLoc = c->loc;
    }
    // The stats are refreshed after the kit is worn and before the maximums are read, so health,
    // magic and stamina start full for this equipment.
    if (p) p->stats.UpdateStats();
    c->hp = c->stats.GetMaxHP();
    c->mp = c->stats.GetMaxMP();
    c->stamina = c->stats.GetMaxSP();
    ScrollManager::scroll = c->loc;
}

// Needs InitPlayers and the world map step to have run. The hero is added before the map's
// entities are processed, so it asks for its character slot first.
bool SetUpTitleScene() {
    Player* p = PlayerMgr::Get(0);
    p->Activate(0);
    AddTitleHero(p);
    MapMgr::ProcessEntities();
    return true;
}

// The content thread's steps in loading order. Each later subsystem fills its
// entry in place; an entry without a function is skipped with a console line.
const std::vector<Loader::LoadStep> LOAD_STEPS = {
    {"localised strings", ReadStrings},
    {"effects", LoadEffects},
    {"interface art", InitInterface},
    {"bitmap text", [] { return Loader::Check(Text::Init(Loader::content), "\"hud/glyph.zgx\""); }},
    {"sound", [] { Sound::Init(Loader::content); return true; }},
    {"music", [] { Music::Init(Loader::content); return true; }},
    {"refraction", [] { RefractDraw::Init(Loader::content); return true; }},
    {"map blood", [] { MapBlood::Init(Loader::content); return true; }},
    {"colour grading", [] { LayerTintCatalog::Init(Loader::content); return true; }},
    {"bloom", InitBloom},
    {"water", [] { Water::Init(Loader::content); return true; }},
    {"character effects", [] { CharEffects::Init(Loader::content); return true; }},
    {"orul statues", [] { OrulStatueMgr::Init(Loader::content); return true; }},
    {"character definitions", InitCharDefs},
    {"texture sheets", InitTextures},
    {"robe vertex buffers", [] { CharRobeVertexBufferDraw::Init(&Platform::Device()); return true; }},
    {"cape vertex buffers", [] { CharCapeVertexBufferDraw::Init(&Platform::Device()); return true; }},
    {"character pool", [] { CharMgr::Init(); return true; }},
    {"creeds", [] { Creeds::Init(); return true; }},
    {"map manager", InitMapMgr},
    {"particles", [] { ParticleManager::Init(); return true; }},
    {"breakable props", [] { return Loader::Check(SmashMgr::Init(), "\"smash/data/master.zsx\""); }},
    {"title logo", InitLogo},
    {"skill tree", [] { return Loader::Check(SkillTree::Init(), "\"skilltree/data/skilltree.zsx\""); }},
    {"hair catalog", [] { HairCatalog::Init(); return true; }},
    {"beard catalog", [] { BeardCatalog::Init(); return true; }},
    {"class catalog", [] { ClassCatalog::Init(); return true; }},
    {"skin catalog", [] { SkinCatalog::Init(); return true; }},
    {"areas", [] { AreaCatalog::Init(); return true; }},
    {"eye catalog", [] { EyeCatalog::Init(); return true; }},
    {"supplies catalog", [] { SuppliesCatalog::Init(); return true; }},
    {"consumables", [] { Consumables::Init(); return true; }},
    {"inventory picker", [] { InvPicker::Init(); return true; }},
    {"level costs", [] { LevelMgr::Init(); return true; }},
    {"player stats", [] { PlayerStats::Init(); return true; }},
    {"rune messages", [] { RuneMessage::Init(); return true; }},
    {"NPCs", [] { NPCMgr::Init(); return true; }},
    {"item catalog", ReadLootCatalog},
    {"monster catalog", ReadMonsterCatalog},
    {"dialogue trees", ReadDialogTrees},
    {"sky textures", LoadSky},
    {"white texture", LoadWhiteTexture},
    {"players and save list", InitPlayers},
    {"ghost replays", [] { CharSequenceMgr::Init(Loader::content); return true; }},
    {"fallen-body props", [] { PropCharMgr::Init(); return true; }},
    {"world map", ReadWorld},
    {"title scene", SetUpTitleScene},
};

}  // namespace

// Hands out a working copy made on the first call, so SkipStep can change entries while LOAD_STEPS
// stays intact for Reset. The first call must not come from another file's static initialisation,
// when LOAD_STEPS may not be built yet.
std::vector<Loader::LoadStep>& Loader::Steps() {
    static std::vector<LoadStep> steps = LOAD_STEPS;
    return steps;
}

// Clears the function but keeps the entry, so the order stands and Init can still log the name.
// The name must match the table exactly, as in "world map"; an unknown one changes nothing. Call
// it before Run, which reads the same list.
void Loader::SkipStep(const std::string& name) {
    for (LoadStep& s : Steps())
        if (name == s.name) s.fn = nullptr;
}

Texture2D* Loader::RequireTexture(const std::string& name) {
    Texture2D* t = content->LoadTexture(name);
    if (t == nullptr) Fail("missing asset \"" + name + "\"");
    return t;
}

bool Loader::Init(GraphicsDevice* dev, ContentManager* cm) {
    device = dev;
    content = cm;
    for (const LoadStep& s : Steps())
        if (s.fn == nullptr) GameConsole::WriteLine(std::string("Loading: ") + s.name + " is not built yet");
    // Each picture is tried only if the one before it loaded, so a non-null wexLogo proves that
    // all four are there. If "gfx/circles" is missing, wexLogo stays null, Init returns false and
    // the message names the circles.
    tenvikLogo = RequireTexture("gfx/tenviklogo");
    tenvikLogoBlur = tenvikLogo ? RequireTexture("gfx/tenviklogoblur") : nullptr;
    circles = tenvikLogoBlur ? RequireTexture("gfx/circles") : nullptr;
    wexLogo = circles ? RequireTexture("gfx/wexlogo") : nullptr;
    return wexLogo != nullptr;
}

// Must not run while Run is still walking the steps, since the assignment overwrites the list in
// use. Skipped steps get their functions back, and the texture pointers are dropped without being
// released here.
void Loader::Reset() {
    Steps() = LOAD_STEPS;
    loaded = false;
    failed = false;
    failMessage.clear();
    abortRequested = false;
    threadDone = false;
    frame = outFrame = 0;
    loadScreen = LOAD_TENVIK;
    tenvikLogo = tenvikLogoBlur = circles = wexLogo = nullptr;
    saveWarnStr.clear();
    saveWarnBuilt = false;
    content = nullptr;
    device = nullptr;
}

void Loader::Fail(const std::string& message) {
    // The first failure wins: after "missing asset" has been recorded, Run's general step message
    // cannot replace it.
    if (failed) return;
    // The text is stored before the flag is raised, because Update reads the text as soon as it
    // sees the flag.
    failMessage = message;
    failed = true;
}

// Passes ok through, so a table entry can report and return in one expression. The caller puts the
// quotes into what.
bool Loader::Check(bool ok, const std::string& what) {
    if (!ok) Fail("missing or damaged " + what);
    return ok;
}

// Ends in one of three states: loaded, failed, or neither when an abort was requested. threadDone
// alone therefore does not mean success.
void Loader::Run() {
    GameConsole::WriteLine("Beginning load...");
    // The large pictures of the interface and text steps are decoded on
    // worker threads while the strings and effects load; each step still
    // makes its textures in its turn. The sheets do the same for theirs.
    if (content && !failed)
        content->PrefetchPictures({"gfx/interface", "gfx/items", "gfx/fasttravel", "gfx/parchment", "gfx/text"});
    if (!failed) {
        for (const LoadStep& s : Steps()) {
            // The abort is noticed between steps, so whoever waits for the thread waits for the
            // current step to finish.
            if (abortRequested) break;
            if (s.fn == nullptr) continue;
            bool ok = false;
            // A library the step calls may throw (out of memory, a bad file
            // system call): start-up then ends with its text, not a hang.
            try {
                // A throw leaves ok false, so it takes the same way out as a step that returned
                // false.
                ok = s.fn();
            } catch (const std::exception& e) {
                Fail(std::string("loading step \"") + s.name + "\" failed: " + e.what());
            } catch (...) {
                Fail(std::string("loading step \"") + s.name + "\" failed: unknown error");
            }
            if (!ok) {
                if (!failed) Fail(std::string("loading step \"") + s.name + "\" failed");
                break;
            }
        }
    }
    // No decoding outlives the load (a failed or stopped one leaves some).
    if (content) content->StopPrefetch();
    // failed is tested again because a step could call Fail and still return true, which would not
    // stop the loop.
    if (!failed && !abortRequested) {
        GameConsole::WriteLine("Done");
        loaded = true;
    }
    // Set last, after loaded and after decoding has stopped, so the outcome is settled when it
    // turns true.
    threadDone = true;
}

void Loader::Update() {
    if (failed) {
        GameConsole::WriteLine("Start-up failed: " + failMessage);
        Game1::Fail();
        return;
    }
    float ft = GameClock::frameTime;
    frame += ft;
    // A screen stays until frame passes 4, and the save warning also waits for loaded. With a
    // frame time of 0.5, the ninth update reaches 4.5 and starts the fade, and the tenth brings
    // outFrame to 1 and changes the screen.
    bool mayFade = frame > 4 && (loadScreen != LOAD_SAVE_WARN || loaded);
    if (mayFade) {
        outFrame += ft;
        if (outFrame >= 1) {
            frame = outFrame = 0;
            loadScreen++;
            if (loadScreen >= TOTAL_SCREENS) {
                // Keeps loadScreen a valid number for Draw after the last screen has faded out.
                loadScreen = TOTAL_SCREENS - 1;
                GameStateManager::gameState = GameStateManager::GAME_STATE_MENU_INTRO;
            }
        }
    }
}

void Loader::Draw() {
    device->SetRenderTarget(nullptr);
    device->Clear(Color::Black());
    // Opacity rises with frame from 0 to 1, holds, then falls with outFrame: frame 0.25 gives
    // 0.25, and frame 4.6 with outFrame 0.6 gives 0.4.
    float a = std::min(frame, 1.f) - outFrame;
    if (a < 0) return;
    Vector2 c = ScrollManager::screenSize / 2;
    // The origin is half the picture's size, so rotation and scale work around the screen's
    // centre.
    auto centred = [&](Texture2D* t, float alpha, float rot, float scale) {
        if (t == nullptr) return;
        SpriteTools::sprite->Draw(t, c, nullptr, Color{1, 1, 1, alpha}, rot, Vector2{t->Width / 2.f, t->Height / 2.f},
                                  scale);
    };
    switch (loadScreen) {
        case LOAD_TENVIK: {
            struct Ring {
                float alpha, rate, scale;
            };
            // A negative rate turns a ring the other way. The angle is frame * rate, so at frame 2
            // the first ring stands at -1.4.
            static constexpr Ring RINGS[] = {{0.35f, -0.7f, 0.75f}, {0.35f, 0.6f, 1}, {0.5f, -0.25f, 1.35f},
                                             {0.2f, 0.2f, 2}, {0.1f, -0.1f, 2.5f}};
            SpriteTools::BeginAdditive();
            centred(tenvikLogo, a * 0.45f * Rand::GetRandomFloat(0.9f, 1), 0, 1);
            // The sine term swings the glow between 0.5 and 1; the random factor, drawn anew for
            // each call, adds a slight flicker.
            centred(tenvikLogoBlur, a * (0.75f + 0.25f * std::sin(1.5f * frame)) * Rand::GetRandomFloat(0.9f, 1), 0, 1);
            for (const Ring& r : RINGS)
                centred(circles, a * r.alpha * Rand::GetRandomFloat(0.9f, 1), frame * r.rate, r.scale);
            SpriteTools::End();
            break;
        }
        case LOAD_ESRB:
            SpriteTools::BeginAlpha();
            centred(wexLogo, a, 0, 1);
            SpriteTools::End();
            break;
        default: {
            // The strings arrive from the content thread while this screen may already be showing,
            // so the text is wrapped on the first draw that finds them and kept for later frames.
            if (!saveWarnBuilt && Game1::StringsLoaded()) {
                saveWarnStr = WordWrap::Wrap(
                    LocStrings::GetLocString(LocStrings::STR_SAVE_WARN_1) + "\r\n\r\n" +
                        LocStrings::GetLocString(LocStrings::STR_SAVE_WARN_PC), 50);
                saveWarnBuilt = true;
            }
            if (Text::loaded && saveWarnBuilt) {
                SpriteTools::BeginAlpha();
                // Line i sits at -32 * (lines - i) - 50 from the centre, so the block grows upward
                // and its last line stays at -82. Three lines give -146, -114 and -82.
                float lines = static_cast<float>(saveWarnStr.size());
                for (size_t i = 0; i < saveWarnStr.size(); i++)
                    Text::DrawText(saveWarnStr[i], c + Vector2{0, -32 * lines - 50 + 32.f * i}, Color{1, 1, 1, a},
                                   0.65f, Text::ALIGN_CENTER);
                SpriteTools::End();
            }
            // Tested apart from the text, so the saving sign can appear before the warning is
            // ready.
            if (InterfaceRender::loaded) HUD::DrawSaving(frame, c, a);
            break;
        }
    }
}
