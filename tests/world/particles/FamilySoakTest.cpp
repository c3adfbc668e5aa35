/*
 * Asks for three particles of every listed type in each pool, drawing their arguments from small
 * tables of ordinary and extreme values, then steps and draws all the pools together for 600
 * frames. One running counter picks every value, so the mix is the same on each run, and a change
 * to the type list or a table shifts what the later particles receive. The sheet and the batch
 * must be ready before the first draw, and sprites are counted through the null video backend when
 * there is one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FamilyFixture.h"
#include "gfx/SpriteTools.h"
#include "gfx/Textures.h"
#include "platform/Content.h"
#include "platform/NullVideo.h"

using namespace fixture;

namespace {

// The hit, missile, spell, gore, fire, lightning, casting, sorcery, conjured-weapon, smoke, water and
// glow families, every one of them.
constexpr int FAMILY[] = {
    PC::SLASH, PC::WOOSH, PC::ARROW_TRAIL, PC::TENDENCY_BIT, PC::ELEMENTAL_BIT, PC::ELEMENTAL_DECAY,
    PC::MEGA_SMASH_FARM, PC::MEGA_SMASH_BIT, PC::MEGA_SMASH_FARM_SHORT, PC::TAIL_SMASH_FARM, PC::MEGA_SMASH_FARM_FAST,
    PC::MEGA_SMASH_FARM_TALL, PC::FAST_MEGA_SMASH_BIT, PC::HIT_NUMBER, PC::HANG_IDEA, PC::TORTURE_SMASH,
    PC::TORTURE_SMASH_BIT, PC::ARROW, PC::BOLT, PC::DAGGER, PC::FLINT_SHOT, PC::FIREPOT, PC::WATERPOT, PC::BLOOD_POT,
    PC::POTS_FIRE, PC::POTS_POISON, PC::POTS_AUX, PC::EGG, PC::HOOK, PC::AXE_LOB, PC::LAVA_BARF, PC::GRENADO,
    PC::WATER_HIT, PC::BLOOD_HIT, PC::GRENADO_HIT, PC::POISON_BARF, PC::POTS_AUX_GAS, PC::POTS_FIRE_CHASERS,
    PC::MAGIC_SPELL, PC::BLOOD_SPELL, PC::MAGIC_BUILD, PC::BLOOD_BUILD, PC::MAGIC_SPRAY, PC::BLOOD_MAGIC_TRAIL,
    PC::SPELL_BLADE,
    // gore
    PC::BLOOD_ARC, PC::SPURT_SUB, PC::SPLASH_NORM, PC::GLOB_SUB, PC::DEMON_SPURT, PC::DEMON_SPLASH, PC::DEMON_GLOB,
    PC::GOO_SPURT, PC::GOO_SPLASH, PC::GOO_GLOB, PC::METAL_SPURT, PC::BLOOD_SPRAY, PC::DEMON_BLOOD_SPRAY,
    PC::REFRACT_SPRAY, PC::REFRACT_ARC_SPRAY, PC::BRAIN_BIT, PC::BLOOD_TRAIL, PC::DEMON_BLOOD_TRAIL,
    // fire
    PC::BODYFIRE, PC::FLAME_TRAIL, PC::GRENADO_TRAIL, PC::SPARK_FARM, PC::SPARK_GLOW, PC::GLOW_SPARK, PC::DRAGON_FIRE,
    PC::FLAME_JET, PC::POISON_FIRE, PC::DRAGON_FIRE_BIT, PC::GOLEM_FIRE, PC::GOLEM_SPARK, PC::BLOCK_GLOW,
    PC::SMASH_SPARK,
    // lightning
    PC::SPARK, PC::ZAP, PC::ZAP_ARC, PC::NOVA_SOURCE, PC::NOVA_BLAST, PC::NOVA_BOLT, PC::LIT_BALL_ZAP, PC::BLUENOVA,
    PC::BLUENOVA_TRAIL, PC::BLUENOVA_EXPLODE, PC::BLUEZAP_BUILD, PC::BLUEZAP_ZAP,
    // casting auras
    PC::MAGIC_AURA, PC::HEAL_AURA, PC::SPELL_FIRE, PC::SPELL_SMOKE,
    // aura farms
    PC::AURA_FARM, PC::AURA_FARM_BIT, PC::WILD_FIRE, PC::STARFALL_FARM, PC::HOLY_CONE_FARM, PC::HOLY_CONE_FARM_BIT,
    PC::HOLY_CONE_BIT,
    // sorcery and traps
    PC::SORCEROR_BOLT, PC::SORCEROR_TRAIL, PC::SORCERORY, PC::SORCERY_RUNE, PC::SORCERY_RUNE_BOLT, PC::BUILD_GLOW,
    PC::BUILD_GLOW_BIT, PC::BUILD_GLOW_BLAST, PC::FLAME_BLADE_TRAP, PC::PRIEST_TRAP_FARM, PC::PRIEST_TRAP,
    PC::CLOAK_BLADE_FARM, PC::CLOAK_BLADE,
    // guns and conjured weapons
    PC::BLUNDER_SHOT, PC::BLUNDER_BIT, PC::MUZZLE_FLASH, PC::BLUNDER_RAIN_FARM, PC::SCYTHE, PC::SCYTHE_TRAIL,
    PC::NAMEBLADE, PC::NAME_VOID_FARM, PC::NAME_VOID_BIT, PC::NAME_VOID_ZAP, PC::SWORD_RUNE_CIRCLE, PC::SWORD_RUNE,
    PC::SWORD_RUNE_GLOW, PC::GAS_BLAST_FARM, PC::GAS_BLAST_BIT,
    // smoke, dust and rubble; water; glows, pickups and gold
    PC::SMOKE, PC::DUST, PC::BONE_DUST, PC::WISP, PC::ASH, PC::SMASH_BIT, PC::SMASH_SMOKE, PC::SMASH_DUST, PC::DUST_FARM,
    PC::BACK_SLIDE_CRASH, PC::BACK_BACK_SLIDE_CRASH, PC::STATUE_WISP, PC::POISON, PC::FACEBREATH, PC::ROT_WOOD_BIT,
    PC::CANDLE, PC::AIR_WOOSH, PC::ROTAT_AIR_WOOSH, PC::BOULDER, PC::HEAL_GLOW, PC::REFRACT_SMOKE,
    PC::REFRACT_ALDREN_WATER, PC::ALDREN_WATER, PC::REFRACT_HOLY_WATER, PC::HOLY_WATER, PC::REFRACT_CAVE_TRICKLE,
    PC::WATER_SPLASH, PC::WATER_SPLASH_BIT, PC::END_WATER_SPLASH, PC::END_WATER_SPLASH_BIT, PC::PICKUP_GLOW,
    PC::PICKUP_SMOKE, PC::DOOR_GLOW, PC::ALDRENE_GLOW, PC::ALDRENE_BEAM, PC::GOLD, PC::OBELISK_GLOW, PC::GOLD_GLOW,
    PC::RUNE_GLOW, PC::JUMP_GLOW, PC::DESECRATION_GLOW, PC::DESECRATION_BIT, PC::EYE_GLOW, PC::NIGHTMARESCREAM_FARM,
    PC::NIGHTMARESCREAM_BIT, PC::SPELL_WORD, PC::SPELL_WORD_FARM, PC::GUIDE_DOOR, PC::GUIDE_DOOR_BIT, PC::UPGRADE_AURA,
};

// Every member in every pool, owned by nobody, by a live hero or soldier, by a
// free slot and by an index out of range, with odd flags, aux, sizes and
// rotations (NaN, infinity, 1e9);
// 600 frames of update and draw. Nothing faults and every position stays finite.
TEST_F(FamilyTest, TheFamiliesSurviveEveryPoolOwnerAndOddValueForTenSeconds) {
    // Ties the list to a fixed count, so that a member dropped by accident shows up; adding or
    // removing a type means changing this number too.
    EXPECT_EQ(std::size(FAMILY), 178u);
    World();
    Character& s = Soldier({9 * 64.f, FLOOR_Y});
    s.charAI.targetIdx = Hero().ID;
    // Past 128, which the owner table already uses as an index out of range. Code that follows an
    // owner's target thus meets a live one through the soldier and an impossible one through the
    // hero.
    Hero().charAI.targetIdx = 300;
    // Picked by (k + o) % 6, so a type's three copies take entries 0, 2 and 4 in one pool and 3, 5
    // and 1 in the next: nobody, the soldier and 128, then 77, -5 and the hero.
    const int owners[] = {-1, Hero().ID, s.ID, 77, 128, -5};
    const int flags[] = {-7, 0, 1, 2, 6, 7, 8, 9, 12, 19, 31, 38, 41, 62, 69, 94, 143, 96, 100000};
    const int auxes[] = {-3, 0, 1, 2, 9, 1 << 30};
    const float sizes[] = {0, 1, -2, 1e9f, NAN};
    const float rotations[] = {0.3f, 1e9f, NAN, -1e9f, INFINITY, 2.5f, -0.7f};
    int k = 0;
    for (int type : FAMILY)
        for (int list = 0; list < PM::TOTAL_LISTS; list++)
            for (int o = 0; o < 3; o++, k++) {
                // Spread over columns 0 to 14, left of the wall, and 40 to 248 units above the
                // raised floor's height. For example, k = 16 gives x = 64 * 1 + 13 = 77 and y =
                // 384 - 40 - 208 = 136.
                const Vector2 at{64.f * (k % 15) + 13, FLOOR_Y - 40 - 13.f * (k % 17)};
                const Vector2 v{-700.f + 97 * (k % 15), -400.f + 61 * (k % 13)};
                // The table lengths 5, 7 and 19 share no factor, so sizes, rotations and flags
                // keep falling into new combinations instead of repeating in step. Even k also
                // scales the rotation: k = 8 takes 1e9 and passes 8e9, while k = 9 passes NaN as
                // it stands. Every ninth particle starts at rest.
                const int idx = PM::AddParticle(list, type, at, k % 9 == 0 ? Vector2{} : v, sizes[k % 5],
                                                rotations[k % std::size(rotations)] * (k % 2 ? 1 : k),
                                                flags[k % std::size(flags)],
                                                owners[(k + o) % std::size(owners)]);
                // AddParticle takes no aux, so the odd value goes in after the spawn, over
                // whatever was set there; a spawn that yields no particle is skipped.
                if (Particle* p = PM::GetParticle(list, idx)) p->aux = auxes[k % std::size(auxes)];
            }
    // The built particle sheet, so that every draw reaches the batch.
    ContentManager content("Content");
    ASSERT_TRUE(Textures::Init(&content));
    PM::spritesTexIdx = Textures::GetTextureIdx("sprites");
    ASSERT_NE(Textures::Get(PM::spritesTexIdx), nullptr);
    // The answer is dropped. The call comes before the wait so that any load it starts is finished
    // before the first draw.
    Textures::Get(PM::spritesTexIdx)->IsLoaded();
    Textures::WaitForLoaders();
    if (SpriteTools::sprite == nullptr) SpriteTools::Init();
    // Only an expectation, so without a batch the test fails but the updates and position checks
    // still run.
    const bool batch = SpriteTools::sprite != nullptr;
    EXPECT_TRUE(batch);
    long long drawn = 0;
    for (int frame = 0; frame < 600; frame++) {
        Step();
        // Clears the grace a hit leaves, so that both bodies can be hit again on the next step.
        s.etherealFrame = 0;
        Hero().etherealFrame = 0;
        for (int list = 0; list < PM::TOTAL_LISTS; list++) {
            if (batch) SpriteTools::BeginAlpha();
            // The counter runs on across pools and frames, so only the difference is added. It is
            // read again after End, to include sprites the batch hands over only then.
            const long long before = GetNullVideo() ? GetNullVideo()->spriteCount : 0;
            ParticleManager::Draw(list);
            if (batch) SpriteTools::End();
            if (GetNullVideo()) drawn += GetNullVideo()->spriteCount - before;
        }
        // Checked every frame, so a failure names the first frame on which a live particle's
        // position went bad.
        for (const ParticleList& l : PM::particleList)
            for (const Particle& p : l.particle)
                if (p.exists && !(std::isfinite(p.loc.X) && std::isfinite(p.loc.Y)))
                    FAIL() << "type " << p.type << " at frame " << frame << " in pool " << l.type;
    }
    // Without this, a run whose draws never reached the batch would pass.
    EXPECT_GT(drawn, 0);
    // The fixture's TearDown does not clear the textures, so they are dropped here.
    Textures::Reset();
}

}  // namespace
