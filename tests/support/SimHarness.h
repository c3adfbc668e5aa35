#pragma once
// The headless simulation harness: the built sample content, a world from
// ASCII rows (or the sample world), a hero bound to player 0, a timeline of
// key flags by frame range, the game stepped at 60 frames a second on the
// null backend with the shared generator seeded, and one record per frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "content/CharDefMgr.h"
#include "content/LootCatalog.h"
#include "content/ScriptCommandParser.h"
#include "content/MonsterCatalog.h"
#include "core/FileMgr.h"
#include "core/Rand.h"
#include "world/map/BlinkPlatMgr.h"
#include "world/map/Map.h"
#include "gfx/ScrollManager.h"
#include "gfx/SpriteTools.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "world/player/PlayerMgr.h"
#include "shell/Game1.h"
#include "world/game/GameStateManager.h"
#include "support/SimWorld.h"
#include "core/GameClock.h"
#include "content/Catalogs.h"

namespace sim {

// Key flags of a timeline entry. Held keys hold for the whole range; a press
// is pressed on the range's first frame only.
enum Key : unsigned {
    RUN_LEFT = 1u << 0,
    RUN_RIGHT = 1u << 1,
    WALK_LEFT = 1u << 2,
    WALK_RIGHT = 1u << 3,
    UP = 1u << 4,
    DOWN = 1u << 5,
    ATTACK = 1u << 6,    // press, with its hold
    STRONG = 1u << 7,    // press, with its hold
    JUMP = 1u << 8,      // press
    USE = 1u << 9,       // press, with its hold
    ROLL = 1u << 10,     // press
    BLOCK = 1u << 11,    // hold, with the off-hand press
    TOGGLE = 1u << 12,   // press
    ITEM = 1u << 13,     // press: the use-item key
};

struct Span {
    int from, to;   // frames [from, to)
    unsigned keys;
};

struct FrameRecord {
    int frame = 0;
    Vector2 loc, traj;
    int state = 0, face = 0;
    std::string anim;
    float hp = 0, stamina = 0;
    bool exists = false;
    // Hit probes of the hero alive after the characters' update, and where the first one is.
    int probes = 0;
    Vector2 probeAt;
    bool operator==(const FrameRecord&) const = default;
};

class SimHarness {
public:
    static constexpr float FRAME = 1.0f / 60.0f;

    // Loads the catalogs and definitions the content tool built beside the
    // tests; again whenever another fixture has put its own in their place or
    // put the shared state back to its start (Game1::Reset) and dropped them.
    static void LoadContent() {
        static MonsterCatalog* loaded = nullptr;
        // A fixture that ran before may have shut the platform down.
        if (!Platform::IsInitialised()) Platform::Init(BackendKind::Null);
        FileMgr::content = nullptr;   // data files under "Content" beside the tests
        if (!ScriptCommandParser::IsReady()) ScriptCommandParser::Init();
        const bool ours = loaded && Catalogs::monsterCatalog == loaded && Catalogs::lootCatalog;
        if (!ours || !CharDefMgr::loaded) { ASSERT_TRUE(CharDefMgr::Init()); }
        if (!ours) {
            Catalogs::lootCatalog = new LootCatalog();
            ASSERT_TRUE(Catalogs::lootCatalog->ReadMaster());
            Catalogs::monsterCatalog = new MonsterCatalog();
            ASSERT_TRUE(Catalogs::monsterCatalog->ReadMaster());
            loaded = Catalogs::monsterCatalog;
        }
        if (!PlayerMgr::inited) PlayerMgr::Init();
        CharMgr::Init();
        ParticleCatalog::Init();
        ParticleManager::Init();
    }

    // A world from rows; the hero stands at `heroAt` (feet) facing right.
    SimHarness(const std::vector<std::string>& rows, Vector2 heroAt, uint64_t seed = 1)
        : world(std::make_unique<SimWorld>(rows)) {
        Start(heroAt, seed);
    }
    // The world already installed as MapMgr::map (the sample world).
    SimHarness(Vector2 heroAt, uint64_t seed) { Start(heroAt, seed); }

    ~SimHarness() {
        CharMgr::Reset();
        // Fresh player records for what runs next, too: a player's menus keep
        // render targets made on this backend, which a later test's platform
        // does not know.
        PlayerMgr::Reset();
        PlayerMgr::Init();
        GameStateManager::Reset();
        InputState::Reset();
        BlinkPlatMgr::Reset();
        ParticleManager::Reset();
        Rand::Reset();
    }

    Character& Hero() { return CharMgr::character[heroIdx]; }
    Player& ThePlayer() { return *PlayerMgr::Get(0); }

    // Adds a character of a kind (AI, team 1) standing at `at`.
    int Add(const std::string& kind, Vector2 at, int face = Character::FACE_LEFT) {
        int i = CharMgr::AddCharacter(kind, at, face, -1, Character::TEAM_BAD_GUYS);
        if (Character* c = CharMgr::Get(i)) c->state = Character::STATE_GROUND;
        return i;
    }

    // Runs frames [frame, frame + n) with the timeline's keys; returns the records of those frames.
    std::vector<FrameRecord> Run(int n, const std::vector<Span>& timeline = {}) {
        std::vector<FrameRecord> out;
        for (int i = 0; i < n; i++) {
            unsigned held = 0, pressed = 0;
            for (const Span& s : timeline) {
                if (frame < s.from || frame >= s.to) continue;
                held |= s.keys;
                if (frame == s.from) pressed |= s.keys;
            }
            Step(held, pressed);
            out.push_back(Record());
        }
        return out;
    }

    FrameRecord Record() {
        Character& h = Hero();
        FrameRecord r;
        r.frame = frame - 1;
        r.loc = h.loc;
        r.traj = h.traj;
        r.state = h.state;
        r.face = h.face;
        r.anim = h.anim.animName;
        r.hp = h.hp;
        r.stamina = h.stamina;
        r.exists = h.exists;
        r.probes = probes;
        r.probeAt = probeAt;
        return r;
    }

    int frame = 0;
    int heroIdx = -1;
    int probes = 0;
    Vector2 probeAt;
    std::vector<bool> probeSeen[2];
    std::unique_ptr<SimWorld> world;

private:
    void Start(Vector2 heroAt, uint64_t seed) {
        LoadContent();
        CharMgr::Reset();
        GameStateManager::Reset();
        GameStateManager::gameState = GameStateManager::GAME_STATE_PLAYING;
        GameStateManager::mainPlayerIdx = 0;
        GameStateManager::coopPlayerIdx = -1;
        InputState::Reset();
        BlinkPlatMgr::Reset();
        ParticleManager::Reset();
        Rand::Seed(seed);
        GameClock::frameTime = GameClock::realTime = FRAME;
        Map::delta = Map::pDelta = 0;
        // A real view of 1280 x 720 whatever an earlier fixture left: the
        // drawing culls characters off the screen, as in play.
        ScrollManager::Init(nullptr, {1280, 720});
        // Every run starts from fresh player records: an earlier run's rests,
        // deaths and standing would change how the world treats the hero.
        PlayerMgr::Reset();
        PlayerMgr::Init();
        Player& p = *PlayerMgr::Get(0);
        p.active = true;
        p.gamepadIdx = 0;
        p.charIdx = -1;
        p.orul = p.gold = p.orulTiedUp = 0;
        p.respawnLoc = heroAt;
        heroIdx = CharMgr::AddCharacter("hero", heroAt, Character::FACE_RIGHT, 0, Character::TEAM_GOOD_GUYS);
        ASSERT_GE(heroIdx, 0);
        Hero().SetPlayerIdx(0);
        Hero().state = Character::STATE_GROUND;
        Hero().stamina = Hero().update.MaxStamina();
        Hero().anim.SetAnimation("idle", true, true);
    }

    // Presses and holds the keys on pad 0 and on the hero's flags alike.
    void Step(unsigned held, unsigned pressed) {
        GamePadState pad;
        pad.IsConnected = true;
        auto button = [](bool on) { return on ? ButtonState::Pressed : ButtonState::Released; };
        pad.ThumbSticks.Left.X = (held & RUN_RIGHT) ? 1.f : (held & RUN_LEFT) ? -1.f
                                 : (held & WALK_RIGHT) ? 0.4f : (held & WALK_LEFT) ? -0.4f : 0.f;
        pad.ThumbSticks.Left.Y = (held & UP) ? 1.f : (held & DOWN) ? -1.f : 0.f;
        pad.Buttons.X = button(held & ATTACK);
        pad.Buttons.Y = button(held & STRONG);
        pad.Buttons.A = button(held & JUMP);
        pad.Buttons.B = button(held & USE);
        pad.Buttons.LeftShoulder = button(held & TOGGLE);
        pad.Buttons.RightShoulder = button(held & ITEM);
        pad.Triggers.Right = (held & ROLL) ? 1.f : 0.f;
        pad.Triggers.Left = (held & BLOCK) ? 1.f : 0.f;
        InputState::pads[0] = pad;

        CharKeys& k = Hero().keys;
        k.Clear();
        k.keyLeftRun = held & RUN_LEFT;
        k.keyRightRun = held & RUN_RIGHT;
        k.keyLeftWalk = held & WALK_LEFT;
        k.keyRightWalk = held & WALK_RIGHT;
        k.keyUp = held & UP;
        k.keyDown = held & DOWN;
        k.keyAttack = pressed & ATTACK;
        k.keyHoldX = held & ATTACK;
        k.keyStrong = pressed & STRONG;
        k.keyHoldY = held & STRONG;
        k.keyJump = pressed & JUMP;
        k.keyUse = pressed & USE;
        k.keyHoldB = held & USE;
        k.keyRoll = pressed & ROLL;
        k.keyBlock = held & BLOCK;
        k.keyOff = pressed & BLOCK;
        k.keyToggleWeapon = pressed & TOGGLE;
        k.keyItem = pressed & ITEM;

        GameClock::frameTime = GameClock::realTime = FRAME;
        Map::UpdateDelta(FRAME);
        GameStateManager::Update();
        CharMgr::Update(FRAME);
        CountProbes();
        // The camera looks at the hero as the player's camera does.
        ScrollManager::scroll = Hero().loc + Vector2{0, -100};
        // Inside a pass, as the game draws them: the characters' drawing ends
        // and begins passes of its own, and would leave one open.
        SpriteTools::BeginAlpha();
        CharMgr::Draw();
        SpriteTools::End();
        frame++;
    }

    // Counts the hero's hit probes that appeared since the last frame. The
    // harness does not run the particle pools, so a probe stays until a test
    // takes it away.
    void CountProbes() {
        probes = 0;
        int k = 0;
        for (int pool : {ParticleManager::FORE_NORMAL, ParticleManager::FORE_ADD}) {
            ParticleList& list = ParticleManager::particleList[pool];
            auto& seen = probeSeen[k++];
            seen.resize(size_t(list.Size()), false);
            for (int i = 0; i < list.Size(); i++) {
                const Particle* p = list.Get(i);
                const bool probe = p->exists && p->type == ParticleCatalog::HIT && p->owner == heroIdx;
                if (probe && !seen[size_t(i)] && probes++ == 0) probeAt = p->loc;
                seen[size_t(i)] = probe;
            }
        }
    }
};

}  // namespace sim
