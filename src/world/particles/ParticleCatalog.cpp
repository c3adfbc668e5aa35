/*
 * Links type ids to behaviours. The objects below live at file scope, Init stores their addresses
 * in the particle table under their ids, and the families then add theirs through Register. A
 * record holds just its id, so many live particles run through the same object and state of a
 * single particle belongs in its record. The singlePointHit table stands apart: it is fixed at
 * compile time and does not depend on Init.
 */
#include "world/particles/ParticleCatalog.h"

#include <initializer_list>

#include "world/particles/BaseParticle.h"
#include "world/particles/aura/AuraFarm.h"
#include "world/particles/aura/CastingAura.h"
#include "world/particles/fire/Fire.h"
#include "world/particles/fire/Flames.h"
#include "world/particles/fire/TorchSpark.h"
#include "world/particles/glow/AldreneBeam.h"
#include "world/particles/gore/Gore.h"
#include "world/particles/glow/AldreneGlow.h"
#include "world/particles/glow/Glows.h"
#include "world/particles/gold/Gold.h"
#include "world/particles/hit/ElementalBit.h"
#include "world/particles/hit/HangIdea.h"
#include "world/particles/hit/Hit.h"
#include "world/particles/hit/HitNumber.h"
#include "world/particles/hit/SmashFarm.h"
#include "world/particles/hit/SwingMarks.h"
#include "world/particles/hit/TortureSmash.h"
#include "world/particles/magic/BloodSpell.h"
#include "world/particles/magic/MagicSpell.h"
#include "world/particles/magic/SpellEffects.h"
#include "world/particles/proj/Arrow.h"
#include "world/particles/proj/Clouds.h"
#include "world/particles/proj/Dagger.h"
#include "world/particles/proj/PotVariants.h"
#include "world/particles/proj/SplashCarriers.h"
#include "world/particles/proj/ThrownPot.h"
#include "world/particles/smoke/Smoke.h"
#include "world/particles/guns/Guns.h"
#include "world/particles/sorcery/Sorcery.h"
#include "world/particles/water/WaterFx.h"
#include "world/particles/zap/Lightning.h"

namespace {
// These objects have static storage, so the addresses Init hands out stay valid for the whole run
// and nobody frees them. A new type here needs both an object and a line in Init; with the object
// alone its id stays without a behaviour.
Hit hit;
Fire fire;
TorchSpark torchSpark;
AldreneGlow aldreneGlow;
AldreneBeam aldreneBeam;
// Hits
Slash slash;
Woosh woosh;
ArrowTrail arrowTrail;
TendencyBit tendencyBit;
ElementalBit elementalBit;
ElementalDecay elementalDecay;
MegaSmashFarm megaSmashFarm;
MegaSmashBit megaSmashBit;
MegaSmashFarmShort megaSmashFarmShort;
TailSmashFarm tailSmashFarm;
MegaSmashFarmFast megaSmashFarmFast;
MegaSmashFarmTall megaSmashFarmTall;
FastMegaSmashBit fastMegaSmashBit;
HitNumber hitNumber;
HangIdea hangIdea;
TortureSmash tortureSmash;
TortureSmashBit tortureSmashBit;
// Missiles
Arrow arrow;
Bolt bolt;
Dagger dagger;
Flintshot flintshot;
Firepot firepot;
Waterpot waterpot;
BloodPot bloodPot;
PotsFire potsFire;
PotsPoison potsPoison;
PotsAux potsAux;
Egg egg;
Hook hook;
AxeLob axeLob;
LavaBarf lavaBarf;
Grenado grenado;
WaterHit waterHit;
BloodHit bloodHit;
GrenadoHit grenadoHit;
PoisonBarf poisonBarf;
PotsAuxGas potsAuxGas;
PotsFireChasers potsFireChasers;
// Spells
MagicSpell magicSpell;
BloodSpell bloodSpell;
MagicBuild magicBuild;
BloodBuild bloodBuild;
MagicSpray magicSpray;
BloodMagicTrail bloodMagicTrail;
SpellBlade spellBlade;

// A per-type flag table with the flag set on the listed types.
constexpr std::array<bool, ParticleCatalog::TOTAL_PARTICLES> FlagTable(std::initializer_list<int> types) {
    // The empty braces start the table at false throughout, which the ids not listed rely on.
    std::array<bool, ParticleCatalog::TOTAL_PARTICLES> t{};
    // The table is constinit, so this loop runs while compiling: an id outside the table fails the
    // build instead of writing past the array. An id listed twice just sets the same flag again.
    for (int type : types) t[size_t(type)] = true;
    return t;
}
}  // namespace

// The hit shape of these is the single point of their location; the others
// are probes, rings, circles or hit nothing.
constinit const std::array<bool, ParticleCatalog::TOTAL_PARTICLES> ParticleCatalog::singlePointHit = FlagTable({
    ARROW, MAGIC_SPELL, BLOOD_SPELL, NOVA_SOURCE, NOVA_BOLT, SWORD_RUNE, AXE_LOB, FIREPOT, GRENADO_HIT, DAGGER,
    WATERPOT, WATER_HIT, LIT_BALL_ZAP, SORCEROR_BOLT, SORCERY_RUNE_BOLT, MEGA_SMASH_BIT, DRAGON_FIRE,
    HOLY_CONE_BIT, SCYTHE, POTS_FIRE_CHASERS, HOOK, FLAME_JET, BUILD_GLOW_BLAST, AURA_FARM_BIT, WILD_FIRE,
    BLUNDER_SHOT, POISON_FIRE, LAVA_BARF, BOLT, FLAME_BLADE_TRAP, FLINT_SHOT, BLUEZAP_ZAP, NAME_VOID_ZAP,
    CLOAK_BLADE, SPELL_WORD, FAST_MEGA_SMASH_BIT, BLOOD_POT, BLOOD_HIT, TORTURE_SMASH
});

void ParticleCatalog::Init() {
    // Must come before the assignments and the Register calls, since it wipes the table. An id
    // that none of them fills stays null, and the pools answer -1 to an add of a type without a
    // behaviour.
    particle.fill(nullptr);
    // Entries are written by id, so the order of these lines has no effect unless an id is set
    // twice; then the later line wins.
    particle[HIT] = &hit;
    particle[FIRE] = &fire;
    particle[TORCH_SPARK] = &torchSpark;
    particle[ALDRENE_GLOW] = &aldreneGlow;
    particle[ALDRENE_BEAM] = &aldreneBeam;

    particle[SLASH] = &slash;
    particle[WOOSH] = &woosh;
    particle[ARROW_TRAIL] = &arrowTrail;
    particle[TENDENCY_BIT] = &tendencyBit;
    particle[ELEMENTAL_BIT] = &elementalBit;
    particle[ELEMENTAL_DECAY] = &elementalDecay;
    particle[MEGA_SMASH_FARM] = &megaSmashFarm;
    particle[MEGA_SMASH_BIT] = &megaSmashBit;
    particle[MEGA_SMASH_FARM_SHORT] = &megaSmashFarmShort;
    particle[TAIL_SMASH_FARM] = &tailSmashFarm;
    particle[MEGA_SMASH_FARM_FAST] = &megaSmashFarmFast;
    particle[MEGA_SMASH_FARM_TALL] = &megaSmashFarmTall;
    particle[FAST_MEGA_SMASH_BIT] = &fastMegaSmashBit;
    particle[HIT_NUMBER] = &hitNumber;
    particle[HANG_IDEA] = &hangIdea;
    particle[TORTURE_SMASH] = &tortureSmash;
    particle[TORTURE_SMASH_BIT] = &tortureSmashBit;

    particle[ARROW] = &arrow;
    particle[BOLT] = &bolt;
    particle[DAGGER] = &dagger;
    particle[FLINT_SHOT] = &flintshot;
    particle[FIREPOT] = &firepot;
    particle[WATERPOT] = &waterpot;
    particle[BLOOD_POT] = &bloodPot;
    particle[POTS_FIRE] = &potsFire;
    particle[POTS_POISON] = &potsPoison;
    particle[POTS_AUX] = &potsAux;
    particle[EGG] = &egg;
    particle[HOOK] = &hook;
    particle[AXE_LOB] = &axeLob;
    particle[LAVA_BARF] = &lavaBarf;
    particle[GRENADO] = &grenado;
    particle[WATER_HIT] = &waterHit;
    particle[BLOOD_HIT] = &bloodHit;
    particle[GRENADO_HIT] = &grenadoHit;
    particle[POISON_BARF] = &poisonBarf;
    particle[POTS_AUX_GAS] = &potsAuxGas;
    particle[POTS_FIRE_CHASERS] = &potsFireChasers;

    particle[MAGIC_SPELL] = &magicSpell;
    particle[BLOOD_SPELL] = &bloodSpell;
    particle[MAGIC_BUILD] = &magicBuild;
    particle[BLOOD_BUILD] = &bloodBuild;
    particle[MAGIC_SPRAY] = &magicSpray;
    particle[BLOOD_MAGIC_TRAIL] = &bloodMagicTrail;
    particle[SPELL_BLADE] = &spellBlade;

    // The families write their ids straight into the table through the bare pointer. No size goes
    // with it, so the ids must lie inside the table, and an id already set above would be replaced
    // silently. farms::Register, for one, fills seven entries.
    gore::Register(particle.data());
    flames::Register(particle.data());
    lightning::Register(particle.data());
    auras::Register(particle.data());
    farms::Register(particle.data());
    sorcery::Register(particle.data());
    guns::Register(particle.data());
    smoke::Register(particle.data());
    waterfx::Register(particle.data());
    glows::Register(particle.data());
    gold::Register(particle.data());
}

