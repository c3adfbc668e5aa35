/*
 * Draws characters on the null video backend, which records the sprites sent to it, and checks the
 * recorded quads: how many came from each sheet, where they landed and in which colour.
 * CharDrawFixture builds what a draw needs in shared static state: sheets in Textures, a small
 * body in CharDefMgr, monster and loot catalogs. TearDown takes that state down again, so that one
 * test does not leak into the next. Spawn places a character, DrawOnce records one draw of it, and
 * Centres, Count and Quads reduce the record to something comparable. Some tests need no body and
 * call static helpers such as SteppedProgress, CharmPoint and AimAngle directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "world/character/CharDraw.h"
#include "world/character/CharDrawCosmetics.h"
#include "world/character/CharMgr.h"
#include "world/character/CharTorch.h"
#include "world/character/Character.h"
#include "content/BeardCatalog.h"
#include "content/CharDefMgr.h"
#include "content/EyeCatalog.h"
#include "content/HairCatalog.h"
#include "content/LootCatalog.h"
#include "content/LootDef.h"
#include "content/MonsterCatalog.h"
#include "content/SkinCatalog.h"
#include "content/Rings.h"
#include "core/Rand.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"
#include "gfx/CharEffects.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "gfx/ScrollManager.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "platform/Content.h"
#include "platform/NullVideo.h"
#include "platform/Platform.h"
#include "world/game/GameStateManager.h"
#include "ui/InterfaceRender.h"
#include "content/Catalogs.h"

namespace {

constexpr int DEF = 0;   // the definition slot the fixture's bodies use

// A two-pose body: a root torso (cell 0) with a head (cell 1) hanging from
// it, a weapon in the hand and a swing trail; pose 1 moves the torso 8 px
// forward. Animation "idle" blends pose 0 into pose 1 over `duration` ticks.
CharDef MakeDef(int duration) {
    CharDef d;
    d.path = "skin";
    d.frame.resize(3);
    for (int f = 0; f < 3; ++f) {
        d.frame[f] = std::make_unique<Frame>();
        Frame& fr = *d.frame[f];
        Part& torso = fr.part[0];
        torso.idx = 0;
        // X is -20 in poses 0 and 2 and -28 in pose 1, so a blend half way from pose 0 to pose 1
        // stands at -24, the number the blending tests look for.
        torso.location = {-20.0f - 8 * (f == 1), -60};
        torso.rotation = 0.3f;
        Part& head = fr.part[1];
        head.idx = 1;
        head.parent = 0;
        head.location = torso.location + Vector2(0, -30);
        // The same 30 px step as in location, stated relative to the parent, so that the head can
        // be placed from wherever the torso is drawn.
        head.parentLocOffset = {0, -30};
        Part& weapon = fr.part[2];
        weapon.idx = CharDef::WEAP_IDX;
        weapon.location = {-40, -50};
        Part& swoosh = fr.part[3];
        swoosh.idx = CharDef::WEAP_IDX + CharDef::SWOOSH_1;
        swoosh.location = {-50, -60};
        fr.parts = 4;
    }
    // Pose 2 holds the holder of a grabbed character.
    d.frame[2]->part[4].idx = CharDef::ACTOR_IDX + 0;
    // The offset of the partner from the character being drawn: with that one at (1000, 2000), the
    // tests expect the partner at (970, 1990).
    d.frame[2]->part[4].location = {-30, -10};
    d.frame[2]->parts = 5;
    // Both keyframes get the same length and the second always shows pose 1; the animations differ
    // in their first pose and in whether it blends into the second.
    auto add = [&](int slot, const char* name, int frameRef, int dur, bool lerp) {
        d.animation[slot] = std::make_unique<Animation>();
        Animation& a = *d.animation[slot];
        a.name = name;
        a.keyFrame[0].frameRef = frameRef;
        a.keyFrame[0].duration = dur;
        a.keyFrame[0].lerp = lerp;
        a.keyFrame[1].frameRef = 1;
        a.keyFrame[1].duration = dur;
        a.keyFrames = 2;
    };
    add(0, "idle", 0, duration, true);
    add(1, "grabbed", 2, duration, false);
    return d;
}

struct CharDrawFixture : ::testing::Test {
    NullVideo* video = nullptr;
    // Catalogs::monsterCatalog and Catalogs::lootCatalog point at these two members, so TearDown
    // has to null those pointers before the fixture is destroyed.
    MonsterCatalog kinds;
    LootCatalog loot;
    // Owns the textures. Each XTexture keeps only a raw pointer into this list, so an entry must
    // live as long as its sheet is registered.
    std::vector<std::unique_ptr<Texture2D>> pictures;
    int bodySheet = -1, swordSheet = -1, armorSheet = -1;

    // Registers a sheet of 16 x 32 cells laid side by side and returns its index in Textures::tex.
    // For clothes, a cell's flag is the body cell the piece is worn over; cells past the end of
    // the list get 0.
    int AddSheet(const std::string& name, int cells, int type, const std::vector<int>& flags = {}) {
        auto t = std::make_unique<XTexture>();
        t->name = name;
        t->type = type;
        t->cell.resize(cells);
        for (int i = 0; i < cells; ++i) {
            t->cell[i].present = true;
            t->cell[i].srcRect = {i * 16, 0, 16, 32};
            // The pivot is the middle of the cell in sheet coordinates: cell 2 covers x 32 to 48
            // and pivots at (40, 16). A quad's centre therefore lands where its part is placed.
            t->cell[i].origin = {i * 16 + 8.0f, 16};
            t->cell[i].flags = i < int(flags.size()) ? flags[i] : 0;
        }
        std::vector<uint8_t> px(size_t(16 * cells) * 32 * 4, 255);
        pictures.push_back(CreateTextureAnyThread(16 * cells, 32, px.data()));
        t->texture = pictures.back().get();
        // Nothing loads these sheets, so they are marked as loaded by hand; the tests with wisps
        // switch this off again for one sheet at a time.
        t->isLoaded = true;
        // Read before the push, the size is already the index the new sheet is about to get, the
        // same one the return value gives.
        Textures::textures[name] = int(Textures::tex.size());
        Textures::tex.push_back(std::move(t));
        return int(Textures::tex.size()) - 1;
    }

    void SetUp() override {
        // The platform comes first, because the video pointer, the device for ScrollManager and
        // the textures made by AddSheet all come from it.
        ASSERT_TRUE(Platform::Init(BackendKind::Null));
        video = GetNullVideo();
        SpriteTools::Init();
        ScrollManager::Init(&Platform::Device(), {1280, 720});
        AddSheet("none", 1, XTexture::TYPE_NORMAL);
        ParticleManager::spritesTexIdx = AddSheet("sprites", 160, XTexture::TYPE_NORMAL);
        ParticleManager::swooshesTexIdx = AddSheet("swooshes", 4, XTexture::TYPE_NORMAL);
        bodySheet = AddSheet("body", 2, XTexture::TYPE_CHAR);
        swordSheet = AddSheet("sword", 5, XTexture::TYPE_CLOTHES);
        // Armour: its icon (worn on nothing) and a piece worn over body cell 0.
        armorSheet = AddSheet("plate", 2, XTexture::TYPE_CLOTHES, {-1, 0});

        MonsterCatalog src;
        // The kinds share one body and one sheet and differ only in name, flags and creature, so a
        // difference in drawing comes from those.
        auto kind = [&](const char* name, int type, int flags) {
            MonsterDef m;
            m.name = name;
            m.def = "skin";
            m.texture = "body";
            m.type = type;
            m.flags = flags;
            m.hp = 80;
            m.boxWidth = 100;
            m.boxHeight = 100;
            src.catalog.push_back(m);
        };
        kind("soldier", MonsterDef::TYPE_MONSTER, MonsterDef::FLAGS_NONE);
        kind("horsehead", MonsterDef::TYPE_MONSTER, MonsterDef::FLAGS_HORSEHEAD);
        kind("ghost", MonsterDef::TYPE_MONSTER, MonsterDef::FLAGS_NONE);
        // Changes the entry pushed last, so it has to stay directly after the ghost's line.
        src.catalog.back().creature = MonsterDef::CREATURE_GHOST;
        RecordWriter kw;
        src.Write(kw);
        // The kinds are written to a record and read back, so the tests draw with definitions that
        // have passed through Read rather than with the hand-built ones.
        RecordReader kr(kw.Bytes(), "kinds");
        ASSERT_TRUE(kinds.Read(kr));
        // Set on the kinds that were read, not on the source: all of them use the body stored in
        // slot DEF further down.
        for (MonsterDef& m : kinds.catalog)
            m.defIdx = DEF;

        LootCatalog items;
        auto item = [&](int category, const char* name, int type, const char* texture) {
            LootDef d;
            d.name = name;
            d.category = category;
            d.type = type;
            d.texture = texture;
            d.img = 4;
            d.SizeForCategory();
            items.category[category].loot.push_back(d);
        };
        // The order fixes the indexes the tests rely on: the sword is weapon 0 and the plate is
        // armour 0, the entries that Arm puts on.
        item(LootCatalog::CATEGORY_WEAPON, "sword", LootDef::WEAP_TYPE_SWORD, "sword");
        item(LootCatalog::CATEGORY_WEAPON, "torch", LootDef::WEAP_TYPE_TORCH, "sword");
        item(LootCatalog::CATEGORY_ARMOR, "plate", LootDef::ARMOR_TYPE_ARMOR, "plate");
        // Only the first colour layer of the swing trail gets alpha and size, which is why an
        // armed draw is expected to send exactly one quad from the swoosh sheet.
        items.category[LootCatalog::CATEGORY_WEAPON].loot[0].values[LootDef::WEAP_SWOOSH_1_ALPHA] = 1;
        items.category[LootCatalog::CATEGORY_WEAPON].loot[0].values[LootDef::WEAP_SWOOSH_1_SIZE] = 1;
        RecordWriter lw;
        items.Write(lw);
        RecordReader lr(lw.Bytes(), "loot");
        ASSERT_TRUE(loot.Read(lr));
        // Comes after the AddSheet calls, since the loot refers to its sheets by the names
        // registered there.
        loot.BindTextures();

        Catalogs::monsterCatalog = &kinds;
        Catalogs::lootCatalog = &loot;
        // Six ticks a keyframe is the measure behind the frame values in the tests: frame 3 is
        // half way.
        CharDefMgr::charDefList[DEF] = MakeDef(6);
        CharMgr::Reset();
        // Removing and culling characters off screen happens only during play, so the tests of
        // that need this state.
        GameStateManager::gameState = GameStateManager::GAME_STATE_PLAYING;
    }

    void TearDown() override {
        CharMgr::Reset();
        CharDefMgr::charDefList[DEF] = CharDef();
        Catalogs::monsterCatalog = nullptr;
        Catalogs::lootCatalog = nullptr;
        GameStateManager::gameState = GameStateManager::GAME_STATE_LOADING;
        CharEffects::Reset();
        ParticleManager::ClearAll();
        // The sheets go before the pictures they point into, and the pictures go before the
        // platform is shut down.
        Textures::Reset();
        pictures.clear();
        SpriteTools::Reset();
        ScrollManager::Reset();
        Platform::Shutdown();
    }

    // Places a character in the given slot and sets its animation fields directly instead of
    // calling SetAnimation, so each test begins exactly at pose 0, frame 0. Two characters in one
    // test need different slots, or the second replaces the first.
    Character& Spawn(int slot, const char* kind, Vector2 loc, int face) {
        Character& c = CharMgr::character[slot];
        c.Init(kind, loc, face, -1, Character::TEAM_BAD_GUYS);
        c.anim.anim = 0;
        c.anim.animName = "idle";
        c.anim.key = 0;
        c.anim.frame = 0;
        return c;
    }

    // Draws one character at screen position `at` and returns the sprites sent.
    std::vector<NullVideo::RecordedDraw> DrawOnce(Character& c, Vector2 at = {640, 500}) {
        // The record is emptied first, so the result holds this draw alone, and recording stops
        // only after End, so that sprites the batch hands over at its end are still counted.
        video->record.clear();
        video->recording = true;
        SpriteTools::BeginAlpha();
        // The screen position is passed in and does not follow from c.loc, so a test can move the
        // character in the world and on the screen separately.
        c.draw.Draw(at, 1, false);
        SpriteTools::End();
        video->recording = false;
        std::vector<NullVideo::RecordedDraw> out;
        for (auto& r : video->record)
            if (r.kind == NullVideo::RecordedDraw::Sprites)
                out.push_back(r);
        return out;
    }

    // The record names textures by handle, so this is how a recorded draw is matched to a sheet.
    uint32_t Handle(int sheet) { return Textures::tex[sheet]->texture->Handle(); }

    // Centres of the quads drawn from one sheet.
    std::vector<Vector2> Centres(const std::vector<NullVideo::RecordedDraw>& draws, int sheet) {
        std::vector<Vector2> out;
        for (const auto& r : draws) {
            if (r.texture != Handle(sheet))
                continue;
            // Each sprite is four vertices. Adding 3 to the index, rather than taking 3 from the
            // unsigned size, keeps an empty list from wrapping round.
            for (size_t q = 0; q + 3 < r.vertices.size(); q += 4) {
                Vector2 c;
                for (int k = 0; k < 4; ++k)
                    c += Vector2(r.vertices[q + k].x, r.vertices[q + k].y);
                // The mean of the four corners stays the same point when a quad is turned or
                // mirrored, so centres can be compared between poses.
                out.push_back(c * 0.25f);
            }
        }
        return out;
    }
    int Count(const std::vector<NullVideo::RecordedDraw>& draws, int sheet) { return int(Centres(draws, sheet).size()); }

    // Makes the equipment count as in use and puts on weapon 0 and armour 0, the sword and the
    // plate. Without it a character draws no weapon.
    void Arm(Character& c) {
        c.equipment.active = true;
        c.equipment.loadout[0][0] = {0, LootCatalog::CATEGORY_WEAPON, -1};
        c.equipment.armor = {0, LootCatalog::CATEGORY_ARMOR, -1};
    }
};

TEST_F(CharDrawFixture, FacingRightMirrorsThePose) {
    Character& left = Spawn(1, "soldier", {0, 0}, Character::FACE_LEFT);
    std::vector<Vector2> l = Centres(DrawOnce(left), bodySheet);
    Character& right = Spawn(2, "soldier", {0, 0}, Character::FACE_RIGHT);
    std::vector<Vector2> r = Centres(DrawOnce(right), bodySheet);
    ASSERT_EQ(l.size(), 2u);
    ASSERT_EQ(r.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        // The mirror line is the screen x of 640: a part at 620 when facing left has to be at 660
        // when facing right, at the same height.
        EXPECT_NEAR(l[i].X - 640, -(r[i].X - 640), 0.01f) << "part " << i;
        EXPECT_NEAR(l[i].Y, r[i].Y, 0.01f) << "part " << i;
    }
    // Drawing writes drawLoc and drawRotation into the frame of the shared definition, so they
    // tell of the last character drawn with it, not of a particular one.
    Frame& f = CharDefMgr::charDefList[DEF].GetFrame(0);
    EXPECT_NEAR(f.part[0].drawRotation, -0.3f, 1e-5f);   // the last drawn (facing right) negates rotations
    // The head hangs from the mirrored torso: left of it facing left, right of it facing right.
    EXPECT_LT(l[0].X, 640);
    EXPECT_GT(r[0].X, 640);
}

TEST(CharDrawStepping, InterpolationMovesInWholeSteps) {
    // In the charging row 5.5 / 10 of twelve steps is 6.6, cut to 6, so 0.5; without the charge
    // the two-tick rule would cut 5.5 / 2 to 2 of 5 steps, or 0.4. A frame past the end is held at
    // 1, and a frame that is not a number counts as 0.
    struct Case {
        float cFrame;
        int duration;
        bool stepped, charging;
        float t;
    } cases[] = {
        {2.7f, 4, true, false, 0.5f},        // whole ticks
        {3.9f, 8, true, false, 3.0f / 8},    // still whole ticks at 8
        {3.9f, 10, true, false, 0.2f},       // two-tick steps above 8: floor(3.9 / 2) / 5
        {5.5f, 10, true, true, 0.5f},        // twelve steps while a charge is held: floor(6.6) / 12
        {2.7f, 4, false, false, 0.675f},     // traps and slides stay smooth
        {9.0f, 4, true, false, 1.0f},        // never past the next pose
        {NAN, 4, true, false, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CharDraw::SteppedProgress(c.cFrame, c.duration, c.stepped, c.charging), c.t, 1e-5f)
            << c.cFrame << " of " << c.duration;
}

TEST_F(CharDrawFixture, SkeletonBlendsTowardTheNextPoseInWholeTicks) {
    Character& c = Spawn(1, "soldier", {0, 0}, Character::FACE_LEFT);
    c.anim.frame = 3.9f;   // of 6 ticks: 3 whole ticks, half way
    DrawOnce(c);
    // Three of six ticks from -20 towards -28 give -24. Without the cut to whole ticks, 3.9 / 6
    // would give -25.2.
    EXPECT_NEAR(CharDefMgr::charDefList[DEF].GetFrame(0).part[0].drawLoc.X, -24, 1e-4f);
}

TEST_F(CharDrawFixture, HitFlashShowsForExactlyOneFrame) {
    std::string error;
    CharEffects::hitTintEffect = new Effect("fx/hittint", "uniform float r;\nuniform float g;\nuniform float b;\n"
                                                          "uniform float p;\nvoid main() { fragColor = vColor; }\n");
    ASSERT_TRUE(Platform::Video().CompileEffect(*CharEffects::hitTintEffect, error)) << error;
    std::unique_ptr<Effect> own(CharEffects::hitTintEffect);
    Character& c = Spawn(1, "soldier", {0, 0}, Character::FACE_LEFT);
    c.update.hitR = c.update.hitG = c.update.hitB = c.update.hitP = 1;
    // A draw counts as tinted only when it uses both the body sheet and the tint effect, so other
    // sprites of the character do not matter.
    auto tinted = [&](const std::vector<NullVideo::RecordedDraw>& draws) {
        for (const auto& r : draws)
            if (r.texture == Handle(bodySheet) && r.effect == "fx/hittint")
                return true;
        return false;
    };
    EXPECT_TRUE(tinted(DrawOnce(c)));
    // The draw itself clears the flash, so it lasts one drawn frame whatever the length of that
    // frame.
    EXPECT_EQ(c.update.hitP, 0);
    EXPECT_FALSE(tinted(DrawOnce(c)));
    // The effect is deleted by own when the test ends, so the shared pointer is cleared before
    // that.
    CharEffects::hitTintEffect = nullptr;
}

TEST_F(CharDrawFixture, HeldCharacterIsPlacedByThePoseAndReleasedWithout) {
    Character& victim = Spawn(1, "soldier", {1000, 2000}, Character::FACE_LEFT);
    Character& holder = Spawn(2, "soldier", {0, 0}, Character::FACE_LEFT);
    victim.grabbedBy = holder.ID;
    holder.grabbing = victim.ID;
    victim.anim.anim = 1;   // pose 2 carries the holder's part
    victim.anim.animName = "grabbed";
    auto draws = DrawOnce(victim);
    // Drawing the held character moves its partner in the world, not only on the screen: 1000 - 30
    // and 2000 - 10.
    EXPECT_EQ(holder.loc.X, 1000 - 30);
    EXPECT_EQ(holder.loc.Y, 2000 - 10);
    // One draw of the victim also draws the holder: two body parts each make four quads.
    EXPECT_EQ(Count(draws, bodySheet), 4);   // both bodies
    EXPECT_EQ(victim.grabbedBy, holder.ID);

    // A blending keyframe poses the holder toward its next frame with this
    // animation's timing: half way through six ticks its torso is at -24.
    CharDefMgr::charDefList[DEF].animation[1]->keyFrame[0].lerp = true;
    // Only the victim's frame is moved on; the holder's own still stands at 0. The -24 read from
    // pose 0 can therefore come only from the victim's timing.
    victim.anim.frame = 3;
    DrawOnce(victim);
    EXPECT_FLOAT_EQ(CharDefMgr::charDefList[DEF].GetFrame(0).part[0].drawLoc.X, -24);
    CharDefMgr::charDefList[DEF].animation[1]->keyFrame[0].lerp = false;

    victim.anim.anim = 0;   // a pose with no place for the holder: let go
    // A speed and a state that the release has to change, so that the zero speed and the airborne
    // state below cannot be left over from before.
    holder.traj = {300, 300};
    holder.state = Character::STATE_GROUND;
    DrawOnce(victim);
    EXPECT_EQ(victim.grabbedBy, -1);
    EXPECT_EQ(holder.grabbing, -1);
    EXPECT_EQ(holder.state, Character::STATE_AIR);
    EXPECT_EQ(holder.traj.X, 0);
    EXPECT_EQ(holder.traj.Y, 0);
}

TEST_F(CharDrawFixture, ProtectionDrawsSevenRingsAboutEachBodyPart) {
    Character& c = Spawn(1, "soldier", {1000, 2000}, Character::FACE_LEFT);
    // The character may draw other sprites from this sheet, so a count without any buff is taken
    // first and subtracted below.
    const int plain = Count(DrawOnce(c), ParticleManager::spritesTexIdx);
    struct Case {
        int buff;
        float value;
        int rings;   // per body part
    } cases[] = {{CharBuffs::CHAR_BUFF_INVINCIBLE, 1, 7}, {CharBuffs::CHAR_BUFF_MAG_DEF, 50, 7},
                 {CharBuffs::CHAR_BUFF_PHYS_DEF, 50, 7}, {CharBuffs::CHAR_BUFF_TORCH, 1, 0}};
    for (const Case& t : cases) {
        SCOPED_TRACE(t.buff);
        c.buffs.charbuffs[t.buff].totalVal = t.value;
        // Seven rings for each of the two body parts make 14 more sprites. The torch buff adds
        // none, so not every active buff counts as protection.
        EXPECT_EQ(Count(DrawOnce(c), ParticleManager::spritesTexIdx) - plain, 2 * t.rings);   // torso and head
        // Cleared after each case, or the rings of one buff would be counted in the next.
        c.buffs.charbuffs[t.buff].totalVal = 0;
    }
}

TEST_F(CharDrawFixture, ACharmGlowsWhileAttackingTheDyingCharmWhenLowAndTheLanternAlways) {
    Character& c = Spawn(1, "soldier", {1000, 2000}, Character::FACE_LEFT);
    CharDrawCosmetics& cos = c.draw.charDrawCosmetics;
    // Set by hand because CharmGlowKind is called here without a draw before it.
    cos.c = &c;
    const float max = c.stats.GetMaxHealth();
    struct Case {
        int flags;
        bool attacking;
        // The dying charm is dark at half health and lit at a quarter, so its limit lies somewhere
        // between the two.
        float hp;   // fraction of the maximum
        int kind;
    } cases[] = {
        {Rings::CHARM_LIT, false, 1, -1},
        {Rings::CHARM_LIT, true, 1, Rings::CHARM_LIT},
        {Rings::CHARM_LANTERN, false, 1, Rings::CHARM_LANTERN},
        {Rings::CHARM_DYING_OVERKILL, false, 0.5f, -1},
        {Rings::CHARM_DYING_OVERKILL, false, 0.25f, Rings::CHARM_DYING_OVERKILL},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.flags);
        // Only the name is changed. The test body has no "attack" animation, and the index still
        // points at idle, so the glow must go by the name.
        c.anim.animName = t.attacking ? "attack" : "idle";
        c.hp = t.hp * max;
        EXPECT_EQ(cos.CharmGlowKind(t.flags), t.kind);
    }
}

TEST_F(CharDrawFixture, ACellCutAtALineShowsNothingBelowIt) {
    // The sword sheet's cells are 16 x 32 with the pivot at their middle.
    auto lowest = [&](float cutY, float rotation) {
        video->record.clear();
        video->recording = true;
        SpriteTools::BeginAlpha();
        CharDrawCosmetics::DrawCell(Textures::tex[swordSheet].get(), 1, {100, 100}, {1, 1}, rotation,
                                    Color(1, 1, 1, 1), false, {}, cutY);
        SpriteTools::End();
        video->recording = false;
        // Keeps this value when no vertex was recorded, which is how the last check below
        // recognises that nothing was drawn.
        float y = -1e9f;
        for (const auto& r : video->record)
            for (const auto& v : r.vertices) y = std::max(y, v.y);
        return y;
    };
    // With the pivot at y 100 and a cell 32 px high, the cell reaches from 84 to 116, and y grows
    // downward.
    EXPECT_NEAR(lowest(CharDrawCosmetics::NO_CUT, 0), 116, 0.01);
    EXPECT_NEAR(lowest(110, 0), 110, 0.01);
    // A corner 8 px to the side of the pivot may hang 8 * sin(0.3), about 2.4 px, below the line,
    // so the limit is about 112.4 rather than 110.
    EXPECT_LE(lowest(110, 0.3f), 110 + 8 * std::sin(0.3f) + 0.01);   // a tilted cell is cut along its own rows
    // The top of the cell is at 84, already below a cut at 80.
    EXPECT_EQ(lowest(80, 0), -1e9f) << "wholly below the line: nothing drawn";
}

TEST_F(CharDrawFixture, FlaggedNpcDisappearsOnceOffScreen) {
    Character& c = Spawn(1, "soldier", {0, 0}, Character::FACE_LEFT);
    // The control: it goes equally far off the screen but carries no removal flag.
    Character& other = Spawn(2, "soldier", {0, 0}, Character::FACE_LEFT);
    c.flagForNPCRemoval = true;
    DrawOnce(c, {640, 500});
    EXPECT_TRUE(c.exists);
    // Culling and removal happen in the same draw: no body quad is sent and the character stops
    // existing at once.
    EXPECT_EQ(Count(DrawOnce(c, {-300, 500}), bodySheet), 0);
    EXPECT_FALSE(c.exists);
    DrawOnce(other, {-300, 500});
    EXPECT_TRUE(other.exists);   // off screen but not flagged: only culled
    // Outside play (the title, menus) nothing is culled or removed.
    GameStateManager::gameState = GameStateManager::GAME_STATE_MENU;
    // The draw during play removed the character, so it is brought back before the same position
    // is tried in the menu.
    c.exists = true;
    EXPECT_EQ(Count(DrawOnce(c, {-300, 500}), bodySheet), 2);
    EXPECT_TRUE(c.exists);
}

TEST_F(CharDrawFixture, PlayerFallingIntoTheAbyssTumbles) {
    // DrawOnce keeps the screen position fixed, so any turn seen in this test follows from the
    // depth loc.Y in the world.
    Character& c = Spawn(1, "soldier", {0, 49000}, Character::FACE_LEFT);
    c.playerIdx = 0;
    Frame& f = CharDefMgr::charDefList[DEF].GetFrame(0);
    DrawOnce(c);
    // The rotation of the pose itself serves as the base; the other depths are compared with it
    // instead of with a fixed angle.
    float standing = f.part[0].drawRotation;
    c.loc.Y = 49950;   // just below the line: not yet turning
    DrawOnce(c);
    EXPECT_NEAR(f.part[0].drawRotation, standing, 1e-5f);
    c.loc.Y = 52000;
    DrawOnce(c);
    // At a depth of 52000 the body has made exactly half a turn, pi, against its standing pose.
    EXPECT_NEAR(f.part[0].drawRotation, standing - 3.1415927f, 1e-4f);
    // The depth stays at 52000 and only the player index goes, so the missing turn is due to that
    // alone.
    c.playerIdx = -1;   // monsters fall straight
    DrawOnce(c);
    EXPECT_NEAR(f.part[0].drawRotation, standing, 1e-5f);
}

TEST_F(CharDrawFixture, SpawningInCharacterIsNotDrawnExceptHorseHeads) {
    Character& c = Spawn(1, "soldier", {0, 0}, Character::FACE_LEFT);
    c.spawnin = 1.5f;
    int sprites = 0;
    // Counts sprites from every sheet, not only the body's, so a stray shadow or effect would be
    // noticed as well.
    for (const auto& r : DrawOnce(c))
        sprites += r.spriteCount;
    EXPECT_EQ(sprites, 0);   // not even its shadow
    Character& h = Spawn(2, "horsehead", {0, 0}, Character::FACE_LEFT);
    h.spawnin = 1.5f;
    EXPECT_EQ(Count(DrawOnce(h), bodySheet), 2);
    c.spawnin = 0.25f;   // fading in
    auto draws = DrawOnce(c);
    ASSERT_EQ(Count(draws, bodySheet), 2);
    for (const auto& r : draws)
        if (r.texture == Handle(bodySheet)) {
            // With a quarter of a second of spawnin left, the opacity is 1 - 0.25. At 1.5 the
            // character is not shown at all.
            EXPECT_NEAR(r.vertices[0].a, 0.75f, 1e-3f);
        }
}

TEST_F(CharDrawFixture, ArmedHumanDrawsWeaponTrailAndArmourPieces) {
    Character& c = Spawn(1, "soldier", {0, 0}, Character::FACE_LEFT);
    EXPECT_EQ(Count(DrawOnce(c), swordSheet), 0);   // no equipment: no weapon
    Arm(c);
    auto draws = DrawOnce(c);
    EXPECT_EQ(Count(draws, swordSheet), 1);
    EXPECT_EQ(Count(draws, ParticleManager::swooshesTexIdx), 1);   // one colour layer has alpha
    // The draw leaves this flag raised for MakeSwooshDraws, which takes it down again on the next
    // update.
    EXPECT_TRUE(c.draw.swooshDraw);
    std::vector<Vector2> piece = Centres(draws, armorSheet);
    std::vector<Vector2> body = Centres(draws, bodySheet);
    ASSERT_EQ(piece.size(), 1u);   // the piece worn over body cell 0 only, never the icon
    EXPECT_NEAR(piece[0].X, body[0].X, 0.01f);
    EXPECT_NEAR(piece[0].Y, body[0].Y, 0.01f);
}

TEST_F(CharDrawFixture, MissingCellsAndNanPosesDrawSafely) {
    Character& c = Spawn(1, "soldier", {0, 0}, Character::FACE_LEFT);
    Arm(c);
    Frame& f = CharDefMgr::charDefList[DEF].GetFrame(0);
    // The torso is the root the head hangs from, so a bad value here could spread to other parts.
    // That is why every vertex of the draw is checked below.
    f.part[0].location = {NAN, NAN};
    f.part[0].rotation = NAN;
    f.part[2].idx = CharDef::WEAP_IDX + 40;   // no such weapon cell
    f.part[3].idx = 200;                       // no such body cell
    f.part[4].idx = 511;                       // no such shield cell, and no shield
    auto draws = DrawOnce(c, {640, 500});
    EXPECT_EQ(Count(draws, swordSheet), 0);
    for (const auto& r : draws)
        for (const auto& v : r.vertices) {
            EXPECT_TRUE(std::isfinite(v.x));
            EXPECT_TRUE(std::isfinite(v.y));
        }
    std::vector<Vector2> body = Centres(draws, bodySheet);
    ASSERT_FALSE(body.empty());
    EXPECT_NEAR(body[0].X, 640, 0.01f);   // the torso drawn at the feet
    c.equipment.loadout[0][0] = {9999, LootCatalog::CATEGORY_WEAPON, -1};   // beyond the catalog
    c.equipment.armor = {-5, LootCatalog::CATEGORY_ARMOR, -1};
    EXPECT_NO_FATAL_FAILURE(DrawOnce(c));
}

TEST_F(CharDrawFixture, HealthBarLengths) {
    Character& c = Spawn(1, "soldier", {0, 0}, Character::FACE_LEFT);   // 80 health
    c.hp = 20;
    c.update.gHP = 60;
    c.update.dmgVal = 0.2f;
    CharDraw::HPBars bars = c.draw.GetHPBars();
    // Bars are percentages of the 80 maximum health: 20 gives 25 and the trailing 60 gives 75. A
    // value of -1 marks a bar this character does not have.
    EXPECT_FLOAT_EQ(bars.hp, 25);
    EXPECT_FLOAT_EQ(bars.trail, 75);
    EXPECT_EQ(bars.stamina, -1);
    EXPECT_EQ(bars.attack, -1);
    EXPECT_EQ(bars.damage, 1);   // at least 1
    c.hp = 500;                  // healed beyond the maximum: a full bar, not a longer one
    c.update.gHP = NAN;
    // 500 of 80 would be 625 percent and is held at 100, while a trail that is not a number
    // becomes an empty one.
    bars = c.draw.GetHPBars();
    EXPECT_FLOAT_EQ(bars.hp, 100);
    EXPECT_FLOAT_EQ(bars.trail, 0);
}

TEST_F(CharDrawFixture, TheHealthBarFillsItsHundredPixelsByHealth) {
    Character& c = Spawn(1, "soldier", {0, 0}, Character::FACE_LEFT);   // 80 health
    std::vector<uint8_t> px(size_t(1024) * 1024 * 4, 255);
    pictures.push_back(CreateTextureAnyThread(1024, 1024, px.data()));
    InterfaceRender::interfaceTex = pictures.back().get();
    // The red fill's width on screen, from the quads tinted in the bar's red.
    auto redWidth = [&]() {
        // Finds the fill by its colour, since the frame and the other parts of the bar come from
        // the same texture, and measures from its leftmost to its rightmost vertex.
        video->record.clear();
        video->recording = true;
        SpriteTools::BeginAlpha();
        c.draw.DrawHP();
        SpriteTools::End();
        video->recording = false;
        float lo = 1e9f, hi = -1e9f;
        for (const auto& r : video->record)
            for (const auto& v : r.vertices)
                if (std::fabs(v.r - 0.9f) < 0.01f && std::fabs(v.g - 0.2f) < 0.01f && v.a > 0.5f) {
                    lo = std::min(lo, v.x);
                    hi = std::max(hi, v.x);
                }
        // When nothing matched, lo is still above hi, and the width is reported as 0 instead of a
        // huge negative number.
        return hi > lo ? hi - lo : 0.f;
    };
    c.update.hpAlpha = 1;
    // The trailing health is set to the same value, so no trail is left showing beside the fill.
    // 40 of 80 health is half of the bar.
    c.hp = c.update.gHP = 40;
    EXPECT_NEAR(redWidth(), 50 + 2, 1.5f);   // half of the 100 px bar (the caps reach 2 px further)
    c.hp = c.update.gHP = 80;
    EXPECT_NEAR(redWidth(), 100 + 2, 1.5f);
    // The texture belongs to pictures, which TearDown clears, so the shared pointer must not
    // outlive the test.
    InterfaceRender::interfaceTex = nullptr;
}

TEST(CharDrawCharm, HangingPointsByWeapon) {
    // CharmPoint reports through its result whether the weapon has such a hanging point and writes
    // the point here. Which numbers are valid depends on the weapon: 2 works for the greatsword
    // but not for the whip, and 12 works for the greatscissor while 9 is too high for the sword.
    // The bow and the staff refuse even point 0.
    Vector2 p;
    ASSERT_TRUE(CharDrawCosmetics::CharmPoint(LootDef::WEAP_TYPE_GREATSWORD, 0, 0, 0, p));
    EXPECT_NEAR(p.X, 15.5f * 1.15f, 1e-4f);
    EXPECT_NEAR(p.Y, 0, 1e-4f);
    ASSERT_TRUE(CharDrawCosmetics::CharmPoint(LootDef::WEAP_TYPE_GREATSWORD, 2, 0, 0, p));
    EXPECT_NEAR(p.Y, -6.2f * 1.15f, 1e-4f);
    EXPECT_FALSE(CharDrawCosmetics::CharmPoint(LootDef::WEAP_TYPE_BOW, 0, 0, 0, p));
    EXPECT_FALSE(CharDrawCosmetics::CharmPoint(LootDef::WEAP_TYPE_STAFF, 0, 0, 0, p));
    EXPECT_FALSE(CharDrawCosmetics::CharmPoint(LootDef::WEAP_TYPE_SWORD, 9, 0, 0, p));
    EXPECT_FALSE(CharDrawCosmetics::CharmPoint(LootDef::WEAP_TYPE_WHIP, 2, 0, 0, p));
    EXPECT_TRUE(CharDrawCosmetics::CharmPoint(LootDef::WEAP_TYPE_GREATSCISSOR, 12, 0, 0, p));
    EXPECT_FALSE(CharDrawCosmetics::CharmPoint(LootDef::WEAP_TYPE_SWORD, -1, 0, 0, p));
}

TEST(CharTorchTrail, StopsWhenHeldAwayAndRestartsFromTheFlame) {
    // A fixed seed makes any random flicker of the trail the same on every run.
    Rand::Seed(7);
    CharTorch t(nullptr);
    t.Set({100, 100});
    for (int i = 0; i < 10; ++i) {
        t.Update(1 / 60.0f);
        // Each update is followed by a new flame position, and these calls are what keep the trail
        // alive.
        t.Set({100 + 10.0f * i, 100});
    }
    EXPECT_TRUE(t.active);
    for (int i = 0; i < 70; ++i)
        t.Update(1 / 60.0f);   // no flame for over a second
    EXPECT_FALSE(t.active);
    Rand::Reset();
    // The trail last stood at x 190. Every node has to start from the new flame, or a streak would
    // stretch across from the old place.
    t.Set({500, 500});
    EXPECT_TRUE(t.active);
    for (const CharTorch::TorchNode& n : t.node) {
        EXPECT_EQ(n.loc.X, 500);
        EXPECT_EQ(n.loc.Y, 500);
    }
}

}  // namespace

TEST(CharDrawAim, ReticleAngleStaysOutOfTheVerticalBands) {
    // Angles grow downward from the right. {0.2, 1} points at about 1.37, too steep, and is
    // brought back to 1.1; {-0.2, -1} is brought to pi + 1.1 in the same way. Exactly vertical
    // input has to lean to one side: down goes to the left slant and up to the right one. A look
    // stick that is pushed wins over the move stick.
    struct Case {
        Vector2 look, move;
        bool aims;
        float angle;
    } cases[] = {
        {{1, 0}, {0, 0}, true, 0},
        {{0, 0}, {-1, 0}, true, 3.1415927f},          // the move stick when the look stick rests
        {{0, 1}, {1, 0}, true, 3.1415927f - 1.1f},    // straight down: the nearest slant
        {{0.2f, 1}, {0, 0}, true, 1.1f},
        {{0, -1}, {0, 0}, true, 2 * 3.1415927f - 1.1f},
        {{-0.2f, -1}, {0, 0}, true, 3.1415927f + 1.1f},
        {{0.5f, 0.4f}, {0.3f, 0.3f}, false, 0},       // neither pushed far enough
    };
    for (const Case& c : cases) {
        float a = -1;
        EXPECT_EQ(CharDraw::AimAngle(c.look, c.move, a), c.aims) << c.look.X << ", " << c.look.Y;
        // Without an aim there is no angle worth comparing, so only the result is checked.
        if (c.aims) {
            EXPECT_NEAR(a, c.angle, 1e-4f) << c.look.X << ", " << c.look.Y;
        }
    }
}

namespace {

TEST_F(CharDrawFixture, WeaponImbueGlowFadesInAndOut) {
    Character& c = Spawn(1, "soldier", {0, 0}, Character::FACE_LEFT);
    c.buffs.charbuffs[CharBuffs::CHAR_BUFF_FLAME].totalVal = 30;
    c.buffs.Update(0.1f);
    EXPECT_EQ(c.draw.weaponElemType, CharBuffs::CHAR_BUFF_FLAME);
    // A tenth of a second brings 0.4, so the glow rises by 4 a second. Five more steps would reach
    // 2.4 but are held at 1.
    EXPECT_NEAR(c.draw.weaponElem, 0.4f, 1e-4f);
    for (int i = 0; i < 5; ++i)
        c.buffs.Update(0.1f);
    EXPECT_NEAR(c.draw.weaponElem, 1, 1e-4f);
    c.buffs.charbuffs[CharBuffs::CHAR_BUFF_FLAME].totalVal = 0.5f;   // its last second
    // An update without time, so that the remaining 0.5 is not worn down first and the glow can be
    // read as exactly that.
    c.buffs.Update(0.0f);
    EXPECT_NEAR(c.draw.weaponElem, 0.5f, 1e-4f);
    c.buffs.charbuffs[CharBuffs::CHAR_BUFF_FLAME].totalVal = 0;
    c.buffs.Update(0.25f);
    EXPECT_EQ(c.draw.weaponElemType, 0);
    // The buff has ended, and a quarter of a second takes the glow from 0.5 to 0.25. It fades out
    // from where it stood, although the element type is already 0.
    EXPECT_NEAR(c.draw.weaponElem, 0.25f, 1e-4f);
}

}  // namespace

namespace {

TEST_F(CharDrawFixture, ArmedHumanWaitsForItsWholeKitBehindWisps) {
    Character& c = Spawn(1, "soldier", {0, 0}, Character::FACE_LEFT);
    Arm(c);
    for (int sheet : {bodySheet, swordSheet}) {
        Textures::tex[sheet]->isLoaded = false;   // still loading: no armour floats without it
        auto draws = DrawOnce(c);
        EXPECT_EQ(Count(draws, armorSheet), 0) << Textures::tex[sheet]->name;
        EXPECT_EQ(Count(draws, bodySheet), 0) << Textures::tex[sheet]->name;
        EXPECT_EQ(Count(draws, ParticleManager::spritesTexIdx), 4) << "four wisps (in the air: no shadow)";
        // Loaded again before the next sheet is tried, so that each pass shows that a single
        // missing sheet is enough to hold the character back.
        Textures::tex[sheet]->isLoaded = true;
    }
    EXPECT_EQ(Count(DrawOnce(c), armorSheet), 1);
}

}  // namespace

namespace {

TEST_F(CharDrawFixture, GhostsShowOnlyToAPlayerWithVision) {
    Character& ghost = Spawn(1, "ghost", {0, 0}, Character::FACE_LEFT);
    Character& player = Spawn(2, "soldier", {0, 0}, Character::FACE_LEFT);
    player.playerIdx = 0;
    // Makes the character count cover slots 0 to 2, the player's slot among them.
    CharMgr::maxChars = 3;
    EXPECT_EQ(Count(DrawOnce(ghost), bodySheet), 0);
    // The strength of the vision is also the ghost's opacity: at 0.5 its body quads carry an alpha
    // of 0.5.
    player.buffs.vision = 0.5f;
    auto draws = DrawOnce(ghost);
    EXPECT_EQ(Count(draws, bodySheet), 2);
    for (const auto& r : draws)
        if (r.texture == Handle(bodySheet)) {
            EXPECT_NEAR(r.vertices[0].a, 0.5f, 1e-3f);
        }
}

}  // namespace

TEST_F(CharDrawFixture, HairAndBeardChoicesDrawOverTheHeadInTheirColours) {
    // Each sheet holds one piece worn over body cell 0.
    int hair = AddSheet("hair_test", 1, XTexture::TYPE_CLOTHES, {0});
    int beard = AddSheet("beard_test", 1, XTexture::TYPE_CLOTHES, {0});
    HairCatalog::hairType[2] = {"messy", hair, -1, -1};
    BeardCatalog::beardType[1] = {"beard", beard, beard};
    HairCatalog::hairColor[7] = {"auburn", Color(0.5f, 0.25f, 0.1f)};
    Character& c = Spawn(1, "soldier", {0, 0}, Character::FACE_LEFT);
    Arm(c);
    // The plate's piece is also worn over cell 0, so the armour is taken off again, leaving the
    // hair and the beard as the clothes drawn there.
    c.equipment.armor = {};

    struct Case {
        int hair, beard, hairCount, beardCount;
    } cases[] = {{2, 1, 1, 1}, {HairCatalog::HAIR_BALD, BeardCatalog::BEARD_NONE, 0, 0}, {99, -3, 0, 0}};
    for (const Case& k : cases) {
        c.equipment.hair = k.hair;
        c.equipment.beard = k.beard;
        c.equipment.hairColor = 7;
        auto draws = DrawOnce(c);
        EXPECT_EQ(Count(draws, hair), k.hairCount) << k.hair;
        EXPECT_EQ(Count(draws, beard), k.beardCount) << k.beard;
        // Without a hair quad the list h below would be empty and its first element must not be
        // read.
        if (k.hairCount == 0)
            continue;
        std::vector<Vector2> h = Centres(draws, hair), body = Centres(draws, bodySheet);
        EXPECT_NEAR(h[0].X, body[0].X, 0.01f);
        EXPECT_NEAR(h[0].Y, body[0].Y, 0.01f);
    }
    // The fixture's TearDown does not reset these two catalogs, and their entries hold indexes of
    // sheets that are about to go.
    HairCatalog::Reset();
    BeardCatalog::Reset();
}

namespace {

// One quad drawn from a fixture sheet: which cell (the sheet's cells are 16 px
// wide side by side), where its middle landed, its size and its colour.
struct Quad {
    // Stays -1 in a Quad that was never filled, which lets a caller see that the cell it searched
    // for was not drawn.
    int cell = -1;
    Vector2 centre;
    float width = 0, height = 0;
    float r = 0, g = 0, b = 0;
};

// Adds a face to the armed body: an eye sheet, a brow sheet and one known entry each for skin,
// hair colour and eye colour. Human wears these entries, so a test changes only the one it is
// about.
struct FaceFixture : CharDrawFixture {
    int eyes = -1, brows = -1;
    static constexpr int SKIN = 3;

    void SetUp() override {
        CharDrawFixture::SetUp();
        eyes = AddSheet("eyes_test", 45, XTexture::TYPE_CLOTHES);
        // The brow sheet: a brow over face part 0 and one over part 1.
        brows = AddSheet("brows_test", 2, XTexture::TYPE_CLOTHES, {0, 1});
        // One entry for each body shape, picked by skinClass; here both shapes share the same eye
        // sheet.
        SkinCatalog::skin[SKIN].eyeTextureIdx = {eyes, eyes};
        SkinCatalog::skin[SKIN].eyebrows = true;
        HairCatalog::eyebrowTexIdx = brows;
        HairCatalog::hairColor[4] = {"blonde", Color(1, 0.9f, 0.4f)};
        EyeCatalog::eyeColor[2] = {"blue", Color(0.5f, 0.6f, 1, 1)};
    }
    void TearDown() override {
        // The catalogs go first, because they hold sheet indexes that lose their meaning once the
        // base class resets Textures.
        SkinCatalog::Reset();
        HairCatalog::Reset();
        EyeCatalog::Reset();
        CharDrawFixture::TearDown();
    }

    // Turns each quad of a sheet back into the cell it shows. Width and height are those of the
    // upright box around the quad, so a rotated quad measures larger than its cell.
    std::vector<Quad> Quads(const std::vector<NullVideo::RecordedDraw>& draws, int sheet) {
        std::vector<Quad> out;
        float texW = float(Textures::tex[sheet]->CellCount() * 16);
        for (const auto& r : draws) {
            if (r.texture != Handle(sheet))
                continue;
            for (size_t q = 0; q + 3 < r.vertices.size(); q += 4) {
                Quad k;
                float minU = 1, minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
                for (int i = 0; i < 4; ++i) {
                    const auto& v = r.vertices[q + i];
                    minU = std::min(minU, v.u);
                    minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
                    minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
                    k.centre += Vector2(v.x, v.y) * 0.25f;
                }
                // The left edge in the texture gives the cell: on the 45-cell eye sheet, 720 px
                // wide, a smallest u of 0.7778 is 560 px, or cell 35. Taking the smallest u works
                // for mirrored quads too, and rounding absorbs float error.
                k.cell = int(std::lround(minU * texW / 16));
                k.width = maxX - minX, k.height = maxY - minY;
                k.r = r.vertices[q].r, k.g = r.vertices[q].g, k.b = r.vertices[q].b;
                out.push_back(k);
            }
        }
        return out;
    }
    // Sorted, so that the expected lists do not depend on the order in which the face is drawn.
    static std::vector<int> Cells(const std::vector<Quad>& quads) {
        std::vector<int> out;
        for (const Quad& q : quads)
            out.push_back(q.cell);
        std::sort(out.begin(), out.end());
        return out;
    }

    Character& Human() {
        Character& c = Spawn(1, "soldier", {0, 0}, Character::FACE_LEFT);
        Arm(c);
        c.equipment.armor = {};
        c.equipment.skinIdx = SKIN;
        c.equipment.skinClass = 0;
        c.equipment.eyeColor = 2;
        c.equipment.hairColor = 4;
        // Keeps the eyes open: the lids appear only when this value is close to 0, as the blink
        // cases show.
        c.anim.blinkFrame = 2;
        return c;
    }
};

TEST_F(FaceFixture, FaceDrawsMouthEyeLidAndBrowOfEachFacePart) {
    // The fixture's body has face parts 0 (torso cell) and 1 (head cell).
    Character& c = Human();
    c.anim.eyePos = 2;
    c.anim.mouth = CharAnim::MOUTH_SMILE;
    // Eye position 2 gives cells 2 + 0 and 2 + 3 for the two face parts. The smile counts as 2, so
    // its mouths are 32 + 6 + 0 and 32 + 6 + 1. Lids come in pairs from 24 on, two for each part:
    // 24 and 26 half shut, 25 and 27 shut.
    struct Case {
        float blink;
        std::vector<int> eyeCells;
    } cases[] = {
        {2.0f, {2, 5, 38, 39}},                // open: eye cells eyePos + 3 part, mouth 32 + 3 mouth + part
        {0.12f, {2, 5, 24, 26, 38, 39}},       // lids half shut
        {0.07f, {2, 5, 25, 27, 38, 39}},       // shut in the middle of the blink
        {0.02f, {2, 5, 24, 26, 38, 39}},
    };
    for (const Case& k : cases) {
        c.anim.blinkFrame = k.blink;
        auto draws = DrawOnce(c);
        auto quads = Quads(draws, eyes);
        EXPECT_EQ(Cells(quads), k.eyeCells) << k.blink;
        // The brows are expected in every phase of the blink.
        EXPECT_EQ(Cells(Quads(draws, brows)), (std::vector<int>{0, 1}));
        for (const Quad& q : quads) {
            if (q.cell < 24) {   // the iris in the eye colour, lids and lips as drawn
                EXPECT_NEAR(q.b, 1.0f, 1e-3f);
                EXPECT_NEAR(q.r, 0.5f, 1e-3f);
            } else {
                EXPECT_NEAR(q.r, 1.0f, 1e-3f);
            }
        }
        for (const Quad& q : Quads(draws, brows))
            EXPECT_NEAR(q.b, 0.4f, 1e-3f) << "brows in the hair colour";
    }
}

TEST_F(FaceFixture, OutOfRangeLooksDrawNoFaceAndColoursFallBackToPlain) {
    Character& c = Human();
    // Only two body shapes exist, 0 and 1, so classes 2 and -1 miss on either side, as skins 99
    // and -1 do. An unknown colour does not hide anything: the four eye quads are two irises and
    // two mouths, and the two brows remain.
    struct Case {
        int skinIdx, skinClass, eyeColor, hairColor;
        int eyeQuads, browQuads;
    } cases[] = {
        {99, 0, 2, 4, 0, 0},
        {-1, 0, 2, 4, 0, 0},
        {SKIN, 2, 2, 4, 0, 0},
        {SKIN, -1, 2, 4, 0, 0},
        {SKIN, 0, 55, -7, 4, 2},   // unknown colours: the plain iris and brows
    };
    for (const Case& k : cases) {
        c.equipment.skinIdx = k.skinIdx;
        c.equipment.skinClass = k.skinClass;
        c.equipment.eyeColor = k.eyeColor;
        c.equipment.hairColor = k.hairColor;
        auto draws = DrawOnce(c);
        auto quads = Quads(draws, eyes), browQuads = Quads(draws, brows);
        EXPECT_EQ(int(quads.size()), k.eyeQuads) << k.skinIdx << " " << k.skinClass;
        EXPECT_EQ(int(browQuads.size()), k.browQuads) << k.skinIdx << " " << k.skinClass;
        for (const Quad& q : quads)
            EXPECT_NEAR(q.b, 1.0f, 1e-3f);
        for (const Quad& q : browQuads)
            EXPECT_NEAR(q.b, 1.0f, 1e-3f);
    }
    // A skin without eyebrows draws none.
    c.equipment.skinIdx = SKIN;
    c.equipment.skinClass = 0;
    SkinCatalog::skin[SKIN].eyebrows = false;
    EXPECT_TRUE(Quads(DrawOnce(c), brows).empty());
}

TEST_F(FaceFixture, MouthShapesShrinkTheMouthInPlace) {
    Character& c = Human();
    c.anim.mouth = CharAnim::MOUTH_SAY;
    // The fixture's cells pivot at their middle: move the mouth's pivot off
    // it, as on a real eye sheet where every cell pivots at the head's middle.
    XTexture::Cell& mouth = Textures::tex[eyes]->cell[35];
    // Scaling about a pivot 30 px off the middle would shift a half-size mouth by 15 px. With this
    // offset the comparison of centres really shows that the mouth shrinks in place.
    mouth.origin += Vector2(30, -12);
    auto mouthOf = [&](int shape) {
        // Returns the first quad of cell 35, the saying mouth of face part 0 (32 + 3 * 1 + 0), or
        // an unfilled Quad when it is not drawn.
        c.anim.mouthShape = shape;
        for (const Quad& q : Quads(DrawOnce(c), eyes))
            if (q.cell == 35)
                return q;
        return Quad{};
    };
    const Quad normal = mouthOf(CharAnim::MOUTHSHAPE_NORMAL);
    ASSERT_EQ(normal.cell, 35);
    struct Case {
        int shape;
        float w, h;
    } cases[] = {{CharAnim::MOUTHSHAPE_SMALL, 0.5f, 0.5f},
                 {CharAnim::MOUTHSHAPE_TALL, 0.5f, 1},
                 {CharAnim::MOUTHSHAPE_WIDE, 1, 0.5f},
                 {CharAnim::MOUTHSHAPE_MEDIUM, 0.75f, 0.75f}};
    for (int face : {Character::FACE_LEFT, Character::FACE_RIGHT}) {
        c.face = face;
        // Measured anew for each facing, because the mirrored mouth lies elsewhere on the screen.
        const Quad base = mouthOf(CharAnim::MOUTHSHAPE_NORMAL);
        for (const Case& k : cases) {
            Quad q = mouthOf(k.shape);
            ASSERT_EQ(q.cell, 35) << k.shape;
            EXPECT_NEAR(q.centre.X, base.centre.X, 0.05f) << k.shape << " face " << face;
            EXPECT_NEAR(q.centre.Y, base.centre.Y, 0.05f) << k.shape << " face " << face;
        }
    }
    c.face = Character::FACE_LEFT;
    // The fixture body is upright for these sizes: part rotation 0.3 spreads
    // the box, so compare on an unrotated pose.
    for (int f = 0; f < CharDefMgr::charDefList[DEF].FrameCount(); ++f)
        CharDefMgr::charDefList[DEF].frame[f]->part[0].rotation = 0;
    // Taken again after the rotation was removed; the earlier measurements belong to the tilted
    // pose and would not compare.
    const Quad flat = mouthOf(CharAnim::MOUTHSHAPE_NORMAL);
    for (const Case& k : cases) {
        Quad q = mouthOf(k.shape);
        EXPECT_NEAR(q.width, flat.width * k.w, 0.05f) << k.shape;
        EXPECT_NEAR(q.height, flat.height * k.h, 0.05f) << k.shape;
    }
}

TEST_F(FaceFixture, SkinChoiceDrawsTheBodyFromItsOriginsSheet) {
    // Origin SKIN has a sheet per body shape; an unknown origin or shape keeps the kind's own.
    int male = AddSheet("skin_male", 2, XTexture::TYPE_CHAR), female = AddSheet("skin_female", 2, XTexture::TYPE_CHAR);
    // Indexed by skinClass, so class 0 picks the first sheet and class 1 the second; class 5 lies
    // past the end and falls back to the kind's own sheet.
    SkinCatalog::skin[SKIN].skinTextureIdx = {male, female};
    Character& c = Human();
    struct Case {
        int skinIdx, skinClass, sheet;
    } cases[] = {{SKIN, 0, male}, {SKIN, 1, female}, {SKIN, 5, bodySheet}, {40, 0, bodySheet}, {-2, 1, bodySheet}};
    for (const Case& k : cases) {
        c.equipment.skinIdx = k.skinIdx;
        c.equipment.skinClass = k.skinClass;
        auto draws = DrawOnce(c);
        // All three sheets are counted every time: the chosen one must give the torso and the
        // head, and the other two nothing, so the body is not drawn twice.
        for (int sheet : {male, female, bodySheet})
            EXPECT_EQ(Count(draws, sheet), sheet == k.sheet ? 2 : 0)
                << Textures::tex[sheet]->name << " for " << k.skinIdx << "/" << k.skinClass;
    }
}

TEST_F(FaceFixture, HumanWaitsBehindWispsForItsHairBeardAndBrowSheets) {
    int hair = AddSheet("hair_test", 1, XTexture::TYPE_CLOTHES, {0});
    int beard = AddSheet("beard_test", 1, XTexture::TYPE_CLOTHES, {0});
    HairCatalog::hairType[2] = {"messy", hair, -1, -1};
    BeardCatalog::beardType[1] = {"beard", beard, beard};
    Character& c = Human();
    c.equipment.hair = 2;
    c.equipment.beard = 1;
    // Each sheet is held back alone, and each one is enough to replace the whole body with the
    // four wisps.
    for (int sheet : {hair, beard, brows}) {
        Textures::tex[sheet]->isLoaded = false;
        auto draws = DrawOnce(c);
        EXPECT_EQ(Count(draws, bodySheet), 0) << Textures::tex[sheet]->name;
        EXPECT_EQ(Count(draws, ParticleManager::spritesTexIdx), 4) << Textures::tex[sheet]->name;
        Textures::tex[sheet]->isLoaded = true;
    }
    auto draws = DrawOnce(c);
    EXPECT_EQ(Count(draws, bodySheet), 2);
    EXPECT_EQ(Count(draws, hair), 1);
    EXPECT_EQ(Count(draws, beard), 1);
    // FaceFixture resets the skin, hair and eye catalogs but not the beards, so this test has to
    // clear its own entry.
    BeardCatalog::Reset();
}

}  // namespace

// A swing drawn with an elemental weapon leaves sparks along its arc on the
// next update, once; a plain weapon leaves none.
TEST_F(CharDrawFixture, ElementalSwingsShedBitsAlongTheirArc) {
    // The fixture's SetUp leaves particles alone, so the particle definitions and the lists are
    // prepared here.
    ParticleCatalog::Init();
    ParticleManager::Init();
    Character& c = Spawn(1, "soldier", {0, 0}, Character::FACE_LEFT);
    Arm(c);
    auto bits = [] {
        int n = 0;
        // Counts only live bits that carry the fire flag, so other particles in the same list do
        // not disturb the result.
        for (const Particle& p : ParticleManager::particleList[ParticleManager::FORE_ADD].particle)
            n += p.exists && p.type == ParticleCatalog::ELEMENTAL_BIT && p.flags == LootDef::WEAP_FLAG_FIRE ? 1 : 0;
        return n;
    };
    DrawOnce(c);
    ASSERT_TRUE(c.draw.swooshDraw);
    c.update.MakeSwooshDraws();
    EXPECT_FALSE(c.draw.swooshDraw);
    EXPECT_EQ(bits(), 0);

    // The loadout holds the index of the sword, not a copy, so a change in the catalog reaches the
    // armed character without arming it again.
    loot.category[LootCatalog::CATEGORY_WEAPON].loot[0].flags = LootDef::WEAP_FLAG_FIRE;
    DrawOnce(c);
    ASSERT_EQ(c.draw.swooshIdx, 0);
    c.update.MakeSwooshDraws();
    // The first arc's points after its first, each a bit of the weapon's fire.
    EXPECT_EQ(bits(), int(ParticleManager::GetSwoosh(ParticleManager::SWOOSH_FIRST_KIND)->size()) - 1);
    c.update.MakeSwooshDraws();   // nothing pending: nothing more
    EXPECT_EQ(bits(), int(ParticleManager::GetSwoosh(ParticleManager::SWOOSH_FIRST_KIND)->size()) - 1);
}
