/*
 * Records a character's recent movement, packs parts of it into an integer record for the online
 * board, and replays a downloaded record as a private character. Recording keeps the newest sample
 * in slot 0; Serialize and Deserialize reverse that order, so playback moves forward through the
 * slots. Only the slots inside the STEP_RANGE windows travel in the record. Update drives the
 * phases: recording, a single send, waiting for the marker to go, and playing until the last
 * window ends.
 */
#include "world/online/CharSequence.h"

#include <algorithm>
#include <cmath>

#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "world/combat/CharEquipment.h"
#include "world/combat/CharBuffs.h"
#include "content/Animation.h"
#include "content/CharDef.h"
#include "core/Rand.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "world/map/SmashMgr.h"
#include "world/online/CharSequenceMgr.h"
#include "onlineclient/DataConversion.h"
#include "world/online/OnlineServiceMgr.h"
#include "world/particles/ParticleCatalog.h"
#include "world/particles/ParticleManager.h"
#include "world/player/Player.h"
#include "content/KindNames.h"

namespace {
constexpr float SAMPLE_TIME = 1.0f / CharSequence::FRAME_RATE;     // 0.05 s
constexpr float STEP_TIME = 1.0f / CharSequence::PLAYBACK_RATE;    // 0.25 s
// Heights above the grid a player can reach with a jump; lower is off the map.
constexpr float ABOVE_MAP = 640;

// Only the low byte of each unit is kept, so text passes through ToBytes and ToUnits unchanged as
// long as its units stay below 256.
std::string ToBytes(const std::u16string& s) {
    std::string out;
    for (char16_t ch : s) out.push_back(static_cast<char>(static_cast<uint8_t>(ch)));
    return out;
}

std::u16string ToUnits(std::string_view s) {
    std::u16string out;
    for (char ch : s) out.push_back(static_cast<char16_t>(static_cast<uint8_t>(ch)));
    return out;
}

// Without a map no position counts as valid, so Deserialize then rejects every record.
bool OnMap(Vector2 p) {
    const Map* m = MapMgr::map;
    if (!m || !std::isfinite(p.X) || !std::isfinite(p.Y)) return false;
    return p.X >= 0 && p.X < float(m->xUnits) * CharCols::CELL_W && p.Y >= -ABOVE_MAP &&
           p.Y < float(m->yUnits) * CharCols::CELL_H;
}

bool ShipOrShrine(int layer) {
    return layer == Map::LAYER_ALDRENE || layer == Map::LAYER_SHIP_IN || layer == Map::LAYER_SHIP_OUT;
}
}  // namespace

CharSequence::CharSequence(int id) : ID(id) {}
// These are defaulted here, where Character is a complete type, because unique_ptr needs that to
// delete it.
CharSequence::~CharSequence() = default;
CharSequence::CharSequence(CharSequence&&) noexcept = default;
CharSequence& CharSequence::operator=(CharSequence&&) noexcept = default;

bool CharSequence::Init() {
    if (!character) character = std::make_unique<Character>(CharMgr::MAX_CHARS - 1);
    character->Init(KindNames::HERO, Vector2{0, 0}, Character::FACE_RIGHT, -1, Character::TEAM_GOOD_GUYS);
    if (!character->exists) return false;
    // A private character: never in the pool, drawn only by its slot.
    character->ID = CharMgr::MAX_CHARS - 1;
    character->state = Character::STATE_AIR;
    character->anim.SetAnimation("idle");
    return true;
}

// The character and the ID survive, so the slot can be used again without building a new
// character.
void CharSequence::Clear() {
    phase = PHASE_OFF;
    charRecordIdx = -1;
    smashIdx = -1;
    frame = 0;
    step = 0;
    sequenceStep.fill(SequenceStep{});
    sequenceString.clear();
    equipmentString.clear();
    record.fill(0);
}

// Creeds without a case share kind 8, as does creed 0, which PlaceMarker passes when there is no
// character.
int CharSequence::MarkerKindForCreed(int creed) {
    switch (creed) {
    case 1: return 12;
    case 2: return 11;
    case 3: return 10;
    case 4: return 9;
    case 5: return 22;
    case 8: return 13;
    default: return 8;
    }
}

// Maps a position in the packed record to its slot. With windows [0, 3) and [10, 12), entry 4
// passes the first window, becomes 1 and lands in slot 11; entry 5 gives -1. Callers use the
// result as an index unchecked, so TOTAL_SERIALIZED_STEPS must not exceed the windows' combined
// length.
int CharSequence::SlotOfEntry(int k) {
    for (int r = 0; r < STEP_PAIRS; r++) {
        const int n = STEP_RANGE_MAX[r] - STEP_RANGE_MIN[r];
        if (k < n) return STEP_RANGE_MIN[r] + k;
        k -= n;
    }
    return -1;
}

int CharSequence::RangeOf(int s) {
    for (int r = 0; r < STEP_PAIRS; r++)
        if (s >= STEP_RANGE_MIN[r] && s < STEP_RANGE_MAX[r]) return r;
    return -1;
}

// The last slot of a window is its own successor, so playback holds still there instead of sliding
// across the gap to the next window.
int CharSequence::NextStep(int s) {
    const int r = RangeOf(s);
    return r >= 0 && s == STEP_RANGE_MAX[r] - 1 ? s : s + 1;
}

void CharSequence::Record(float frameTime) {
    const Character* c = CharMgr::Get(charRecordIdx);
    frame += frameTime;
    // Takes at most one sample per call and carries the surplus over: 0.04 + 0.016 gives 0.056,
    // which leaves 0.006 for the next sample.
    if (frame <= SAMPLE_TIME || !c) return;
    // Shifting must run from the oldest slot down; the other way round would copy slot 0 into all
    // of them.
    for (int i = TOTAL_STEPS - 1; i > 0; i--) sequenceStep[size_t(i)] = sequenceStep[size_t(i - 1)];
    SequenceStep& s = sequenceStep[0];
    s.locX = c->loc.X;
    s.locY = c->loc.Y;
    s.face = c->face;
    s.upsideDown = c->UpsideDown();
    s.anim = c->anim.anim;
    // States outside the range a step can hold are pulled to its nearest end.
    s.state = std::clamp(c->state, 0, int(SequenceStep::STATE_HOVER));
    frame -= SAMPLE_TIME;
}

void CharSequence::Serialize(const Character& c) {
    sequenceString.clear();
    for (int r = 0; r < STEP_PAIRS; r++)
        for (int i = STEP_RANGE_MIN[r]; i < STEP_RANGE_MAX[r]; i++)
            sequenceString = sequenceStep[size_t(i)].ToString() + sequenceString;
    equipmentString = ToBytes(c.equipment.SerializeToString());
    record.fill(0);
    const SequenceStep& oldest = sequenceStep[TOTAL_STEPS - 1];
    // The record opens with the oldest sample's position, cut to whole numbers; Deserialize does
    // not read these two back.
    record[0] = static_cast<int32_t>(oldest.locX);
    record[1] = static_cast<int32_t>(oldest.locY);
    DataConversion::StringToIntArray(equipmentString, record, 2, EQUIP_LEN);
    DataConversion::StringToIntArray(sequenceString, record, 2 + EQUIP_LEN, SEQUENCE_LEN);
}

bool CharSequence::Deserialize(const std::array<int32_t, RECORD_LEN>& rec) {
    equipmentString = DataConversion::IntArrayToString(rec, 2, EQUIP_LEN);
    sequenceString = DataConversion::IntArrayToString(rec, 2 + EQUIP_LEN, SEQUENCE_LEN);
    if (sequenceString.size() < size_t(TOTAL_SERIALIZED_STEPS * SequenceStep::TOTAL_CHARS)) return false;
    // Steps are parsed into a local array first, so one unreadable or off-map step rejects the
    // record without disturbing sequenceStep. The two strings have been replaced by then.
    std::array<SequenceStep, TOTAL_SERIALIZED_STEPS> steps{};
    for (int k = 0; k < TOTAL_SERIALIZED_STEPS; k++) {
        if (!SequenceStep::FromString(sequenceString, k * SequenceStep::TOTAL_CHARS, steps[size_t(k)])) return false;
        if (!OnMap({steps[size_t(k)].locX, steps[size_t(k)].locY})) return false;
    }
    for (int k = 0; k < TOTAL_SERIALIZED_STEPS; k++) sequenceStep[size_t(SlotOfEntry(k))] = steps[size_t(k)];
    if (character) {
        CharEquipment& eq = character->equipment;
        // A short or damaged string leaves the plain look; every field is bounded by the reader.
        eq.Reset();
        eq.InitFromString(ToUnits(equipmentString.substr(0, CharEquipment::APPEARANCE_LENGTH)));
        eq.SetTwoHandeds();
        eq.active = true;
    }
    return true;
}

// Picks the earliest step that has ground 4 px below it, is not on a blink cell and lies outside
// the ship and shrine layers. Finding such a spot counts as success even if AddSmashable gives no
// index; smashIdx is then negative, and PHASE_AWAITING_PLAY has no marker to wait for.
bool CharSequence::PlaceMarker() {
    for (int k = 0; k < TOTAL_SERIALIZED_STEPS; k++) {
        const SequenceStep& s = sequenceStep[size_t(SlotOfEntry(k))];
        const Vector2 p{s.locX, s.locY};
        if (ShipOrShrine(CharCols::GetLayer(p + Vector2{0, -4}))) continue;
        if (!CharCols::TestCol(p + Vector2{0, 4}, true, 0)) continue;
        if (CharCols::IsBlink(CharCols::GetCol(p + Vector2{0, 4}))) continue;
        const int creed = character ? character->equipment.propCreed : 0;
        smashIdx = SmashMgr::AddSmashable(p + Vector2{0, 4}, MarkerKindForCreed(creed));
        if (smashIdx >= 0) {
            Smashable& m = SmashMgr::smashable[size_t(smashIdx)];
            m.seqIdx = ID;
            m.drawAlpha = 0;   // fades in while the area is calm
        }
        return true;
    }
    return false;
}

void CharSequence::Update(float frameTime) {
    switch (phase) {
    case PHASE_BACKGROUND_RECORDING: Record(frameTime); break;
    case PHASE_AWAITING_SEND: {
        // The phase is cleared before the request, so a record is offered once, whether or not its
        // character still belongs to a player.
        phase = PHASE_OFF;
        const Character* c = CharMgr::Get(charRecordIdx);
        if (c && c->playerIdx >= 0)
            OnlineServiceMgr::GetLeaderboard("SEQ_" + OnlineServiceMgr::GetLeaderboardAreaName(),
                                             OnlineServiceMgr::LEADER_STATE_FINDING_SEQ_FOR_WRITE, record.data(),
                                             RECORD_LEN);
        frame = 0;
        break;
    }
    case PHASE_AWAITING_PLAY:
        // Both conditions are tried again on each update: the marker must be gone and a renderer
        // free.
        if (smashIdx < 0 && CharSequenceMgr::GetAvailableRenderer()) {
            phase = PHASE_PLAYING;
            step = 0;
            frame = 0;
            SetStepAnim(0);
        }
        break;
    case PHASE_PLAYING: Play(frameTime); break;
    default: break;
    }
}

void CharSequence::SetStepAnim(int s) {
    if (!character) return;
    const SequenceStep& st = sequenceStep[size_t(s)];
    // Anything other than FACE_RIGHT counts as left, so a downloaded value cannot bring in a third
    // facing.
    character->face = st.face == Character::FACE_RIGHT ? Character::FACE_RIGHT : Character::FACE_LEFT;
    CharDef* def = character->anim.GetDef();
    // A downloaded index that names no animation of the definition plays animation 0.
    int a = st.anim;
    if (!def || a < 0 || a >= CharDef::ANIM_MAX || !def->GetAnimation(a)) a = 0;
    // Consecutive steps often share an animation; returning here lets it run on instead of
    // restarting at key 0 with every step.
    if (a == character->anim.anim && !character->anim.animName.empty()) return;
    character->anim.anim = a;
    const Animation* an = def ? def->GetAnimation(a) : nullptr;
    character->anim.animName = an ? an->name : std::string();
    character->anim.key = 0;
    character->anim.frame = 0;
}

void CharSequence::Play(float frameTime) {
    const int before = step;
    const int thirtiethsBefore = int(frame * 30);
    frame += frameTime;
    if (frame >= MAX_FRAME) {
        phase = PHASE_OFF;
        return;
    }
    // Moves on by at most one step and keeps the rest: 0.24 + 0.03 gives 0.27, so the next step
    // starts at 0.02.
    if (frame > STEP_TIME) {
        step++;
        frame -= STEP_TIME;
    }
    // Reaching the end of a window jumps to the start of the next: with [0, 3) and [10, 12), step
    // 3 becomes 10.
    for (int r = 0; r < STEP_PAIRS - 1; r++)
        if (step == STEP_RANGE_MAX[r]) step = STEP_RANGE_MIN[r + 1];
    if (step >= STEP_RANGE_MAX[STEP_PAIRS - 1]) {
        phase = PHASE_OFF;
        return;
    }
    const SequenceStep& a = sequenceStep[size_t(step)];
    const SequenceStep& b = sequenceStep[size_t(NextStep(step))];
    // Clamped because a long frame can leave more than one STEP_TIME after the single subtraction.
    // At 0.1 s, t is 0.4, so a move from x 100 to 120 shows 108.
    const float t = std::clamp(frame / STEP_TIME, 0.0f, 1.0f);
    if (!character) return;
    Character& g = *character;
    g.loc = Vector2{a.locX + (b.locX - a.locX) * t, a.locY + (b.locY - a.locY) * t};
    g.anim.UpdateEyesAndMouth(frameTime);
    if (g.draw.HasCloth()) g.draw.UpdateCloth(a.state == SequenceStep::STATE_GROUND ? g.loc.Y : 0, frameTime);
    if (step != before) SetStepAnim(step);
    // Comparing whole thirtieths of a second spaces the particles evenly at high frame rates; a
    // call adds at most one ash and one wisp.
    if (int(frame * 30) != thirtiethsBefore) {
        const Vector2 ashAt = g.loc + Rand::GetRandomVec2(-30, 30, -80, -10);
        const Vector2 ashTraj = Rand::GetRandomVec2(-50, 50, -200, 0);
        ParticleManager::AddSubtractiveParticle(ParticleCatalog::ASH, ashAt, ashTraj,
                                                Rand::GetRandomFloat(0.125f, 0.25f), 0, 0, -1);
        const Vector2 wispAt = g.loc + Rand::GetRandomVec2(-30, 30, -80, -10);
        const Vector2 wispTraj = Rand::GetRandomVec2(-50, 50, -200, 0);
        ParticleManager::AddAdditiveParticle(ParticleCatalog::STATUE_WISP, wispAt, wispTraj,
                                             Rand::GetRandomFloat(0.125f, 1), 0, 0, -1);
    }
    // Five times slower than life: 0.05 s samples shown for 0.25 s.
    if (g.anim.GetAnimation()) g.anim.Update(frameTime * 0.2f, true);
    if (g.anim.key < 0 || g.anim.key >= Animation::MAX_KEYFRAMES) g.anim.key = 0;
}

// Each window fades in over its first step and out over its last, which hides the jump between
// windows. At 0.1 s into a step the alpha is 0.4 in the first and 0.6 in the last. A step outside
// every window is fully opaque.
float CharSequence::GetAlpha() const {
    const int r = RangeOf(step);
    if (r < 0) return 1;
    const float t = std::clamp(frame / STEP_TIME, 0.0f, 1.0f);
    if (step == STEP_RANGE_MIN[r]) return t;
    if (step == STEP_RANGE_MAX[r] - 1) return 1 - t;
    return 1;
}

// The bounds check matters after playback, when step is left just past the last window.
bool CharSequence::UpsideDown() const {
    return step >= 0 && step < TOTAL_STEPS && sequenceStep[size_t(step)].upsideDown;
}
