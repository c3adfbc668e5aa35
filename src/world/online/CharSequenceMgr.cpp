/*
 * Shares a fixed array of slots between two uses: recording living player characters and playing
 * downloaded ghosts. A recorded character is bound through charRecordIdx and its samples become an
 * upload record at death; a download takes an idle, unbound slot, which waits on its marker before
 * the slot's own update can play it. Drawing takes two steps a frame: Prepare renders the playing
 * slots into small targets, then Draw composites those targets in the same order. Both work out
 * the list of playing slots anew, so no slot may change phase between them.
 */
#include "world/online/CharSequenceMgr.h"

#include <algorithm>

#include "world/character/CharCapeVertexBufferDraw.h"
#include "world/character/CharCols.h"
#include "world/character/CharMgr.h"
#include "world/character/CharRobeVertexBufferDraw.h"
#include "world/character/Character.h"
#include "core/GameConsole.h"
#include "gfx/SpriteTools.h"
#include "world/map/Map.h"
#include "world/map/MapMgr.h"
#include "gfx/ScrollManager.h"
#include "world/map/SmashMgr.h"
#include "onlineclient/DataConversion.h"
#include "world/online/OnlineServiceMgr.h"
#include "world/online/PropCharMgr.h"
#include "platform/Content.h"
#include "platform/Graphics.h"
#include "world/player/Player.h"
#include "core/DebugMgr.h"
#include "core/GameClock.h"

namespace {
EffectParameterRef alphaParam("a");
}

void CharSequenceMgr::Init(ContentManager* content) {
    charDrawEffect = content ? content->LoadEffect("fx/chardraw") : nullptr;
    for (CharSequence& s : charSequence) {
        s.Clear();
        if (!s.Init()) GameConsole::WriteLine("Ghost replays: no \"hero\" kind to play them with.");
    }
}

void CharSequenceMgr::Reset() {
    for (CharSequence& s : charSequence) {
        s.Clear();
        s.character.reset();
    }
    for (auto& t : charTarg) t.reset();
    charDrawEffect = nullptr;
    seenSequences.clear();
}

// Three passes, in this order: the slot already bound to the character, then giving back stale
// slots, then binding an idle one. The result is null when every slot is bound or busy with a
// replay, so callers must test it.
CharSequence* CharSequenceMgr::FindSlot(const Character& c) {
    for (CharSequence& s : charSequence)
        if (s.charRecordIdx == c.ID) return &s;
    // A slot bound to a pool number that no longer holds a player character is given back.
    for (CharSequence& s : charSequence) {
        if (s.charRecordIdx < 0) continue;
        const Character* bound = CharMgr::Get(s.charRecordIdx);
        if (!bound || !bound->exists || bound->playerIdx < 0) {
            s.charRecordIdx = -1;
            // The slot must go off as well, or the last pass would not find it idle. A replay's
            // phase is left as it is.
            if (s.phase == CharSequence::PHASE_BACKGROUND_RECORDING || s.phase == CharSequence::PHASE_AWAITING_SEND)
                s.phase = CharSequence::PHASE_OFF;
        }
    }
    // Only an idle slot is bound: a playing or waiting replay keeps its slot.
    for (CharSequence& s : charSequence)
        if (s.charRecordIdx < 0 && s.phase == CharSequence::PHASE_OFF) {
            s.charRecordIdx = c.ID;
            // The samples of the former owner are wiped so that a recording does not mix two
            // characters.
            s.sequenceStep.fill(SequenceStep{});
            s.frame = 0;
            return &s;
        }
    return nullptr;
}

void CharSequenceMgr::UpdatePlayerCharacterSequence(const Character& c) {
    CharSequence* s = FindSlot(c);
    if (s && s->phase == CharSequence::PHASE_OFF) {
        s->phase = CharSequence::PHASE_BACKGROUND_RECORDING;
        s->frame = 0;
    }
}

void CharSequenceMgr::SetDying(Character& c) {
    if (!MapMgr::map) return;
    const int layer = CharCols::GetLayer(c.loc);
    if (layer == Map::LAYER_SHIP_IN || layer == Map::LAYER_SHIP_OUT) return;
    // FindSlot would bind an empty slot here; this search accepts only a slot that has already
    // been recording the character.
    CharSequence* s = nullptr;
    for (CharSequence& q : charSequence)
        if (q.charRecordIdx == c.ID) s = &q;
    if (!s || s->phase != CharSequence::PHASE_BACKGROUND_RECORDING) return;
    // Leaving the recording phase also makes a second call for the same death do nothing.
    s->phase = CharSequence::PHASE_AWAITING_SEND;
    if (const Player* p = c.GetPlayer()) {
        // The highest creed index with a level wins: levels 0, 2, 0, 1 give creed 3. It is set
        // before Serialize, which packs the character's looks, and stays as it was when no creed
        // has a level.
        int highest = -1;
        for (int i = 0; i < Player::TOTAL_CREEDS && i < CharEquipment::TOTAL_CREEDS; i++)
            if (p->creedLevel[size_t(i)] > 0) highest = i;
        if (highest >= 0) c.equipment.propCreed = highest;
    }
    s->Serialize(c);
}

void CharSequenceMgr::AddSequence(const std::string& author, Vector2 loc) {
    std::array<int32_t, CharSequence::RECORD_LEN> rec{};
    std::copy_n(OnlineServiceMgr::sequenceBuffer.begin(), CharSequence::RECORD_LEN, rec.begin());
    const std::string appearance = DataConversion::IntArrayToString(rec, 2, CharSequence::EQUIP_LEN);
    // The author's prop character is set from the looks even when the replay itself is dropped
    // below.
    PropCharMgr::SetPropChar(author, loc, appearance.substr(0, CharEquipment::APPEARANCE_LENGTH));
    if (!MapMgr::map) return;
    // The recorded position identifies a replay. It is remembered once a slot has read the record,
    // so a replay that found no free slot or could not be read may be tried again at a later
    // download, while one without ground for its marker is not.
    const std::pair<int, int> key{rec[0], rec[1]};
    if (seenSequences.count(key) || CharCols::GetLayer(loc) == Map::LAYER_ALDRENE) return;
    for (CharSequence& s : charSequence) {
        if (s.phase != CharSequence::PHASE_OFF || s.charRecordIdx >= 0 || !s.character) continue;
        if (!s.Deserialize(rec)) {
            GameConsole::WriteLine("Skipped a replay by " + author + " that cannot be played.");
            return;
        }
        seenSequences.insert(key);
        s.phase = CharSequence::PHASE_AWAITING_PLAY;
        s.smashIdx = -1;
        if (!s.PlaceMarker()) s.phase = CharSequence::PHASE_OFF;
        return;
    }
}

void CharSequenceMgr::Update() {
    const float ft = GameClock::frameTime;
    for (CharSequence& s : charSequence) s.Update(ft);
}

bool CharSequenceMgr::GetAvailableRenderer() {
    int playing = 0;
    for (const CharSequence& s : charSequence)
        if (s.phase == CharSequence::PHASE_PLAYING) playing++;
    return playing < TOTAL_RENDER_TARGS;
}

// Packs the slot numbers to the front: with slots 2 and 5 playing the result is 2, 5, -1, -1.
// Target i therefore belongs to the i-th playing slot, not to slot i.
std::array<int, CharSequenceMgr::TOTAL_RENDER_TARGS> CharSequenceMgr::PlayingSlots() {
    std::array<int, TOTAL_RENDER_TARGS> out;
    out.fill(-1);
    int n = 0;
    for (const CharSequence& s : charSequence)
        if (s.phase == CharSequence::PHASE_PLAYING && n < TOTAL_RENDER_TARGS) out[size_t(n++)] = s.ID;
    return out;
}

void CharSequenceMgr::ReleaseMarker(int seqIdx, int smashIdx) {
    if (seqIdx < 0 || seqIdx >= TOTAL_CHAR_SEQUENCES) return;
    CharSequence& s = charSequence[size_t(seqIdx)];
    // The number must match, so a marker left from an earlier replay cannot release the present
    // one. The phase stays as it is.
    if (s.smashIdx == smashIdx) s.smashIdx = -1;
}

void CharSequenceMgr::DropMarker(int seqIdx, int smashIdx) {
    if (seqIdx < 0 || seqIdx >= TOTAL_CHAR_SEQUENCES) return;
    CharSequence& s = charSequence[size_t(seqIdx)];
    if (s.smashIdx != smashIdx) return;
    s.smashIdx = -1;
    if (s.phase == CharSequence::PHASE_AWAITING_PLAY) s.phase = CharSequence::PHASE_OFF;
}

void CharSequenceMgr::Prepare(GraphicsDevice* device) {
    if (!device) return;
    const std::array<int, TOTAL_RENDER_TARGS> playing = PlayingSlots();
    if (playing[0] < 0) return;
    const Vector2 size{float(TARG_SIZE), float(TARG_SIZE)};
    // Capes and robes carry their own projection, which has to fit the small square target while
    // the ghosts are rendered.
    CharCapeVertexBufferDraw::SetProjection(size);
    CharRobeVertexBufferDraw::SetProjection(size);
    for (int i = 0; i < TOTAL_RENDER_TARGS && playing[size_t(i)] >= 0; i++) {
        CharSequence& s = charSequence[size_t(playing[size_t(i)])];
        if (!charTarg[size_t(i)]) charTarg[size_t(i)] = std::make_unique<RenderTarget2D>(TARG_SIZE, TARG_SIZE);
        device->SetRenderTarget(charTarg[size_t(i)].get());
        device->Clear(Color{0, 0, 0, 0});
        if (s.frame > 0 && s.character && s.character->exists) {
            SpriteTools::BeginAlpha();
            s.character->draw.Draw(Vector2{TARG_SIZE / 2.0f, TARG_SIZE * 0.75f}, 1, false);
            SpriteTools::End();
        }
    }
    device->SetRenderTarget(nullptr);
    // Without this, capes and robes drawn later would still be projected for the small target.
    CharCapeVertexBufferDraw::SetProjection(ScrollManager::screenSize);
    CharRobeVertexBufferDraw::SetProjection(ScrollManager::screenSize);
}

void CharSequenceMgr::Draw() {
    if (DebugMgr::vidMode != DebugMgr::VID_MODE_OFF) return;   // the debug video mode hides the ghosts
    const std::array<int, TOTAL_RENDER_TARGS> playing = PlayingSlots();
    if (playing[0] < 0) return;
    const float scale = ScrollManager::GetSize(ScrollManager::PLAY_DEPTH);
    for (int i = 0; i < TOTAL_RENDER_TARGS && playing[size_t(i)] >= 0; i++) {
        RenderTarget2D* t = charTarg[size_t(i)].get();
        const CharSequence& s = charSequence[size_t(playing[size_t(i)])];
        if (!t || !s.character) continue;
        const float a = s.GetAlpha();
        // The shader's alpha is set before the pass with that effect begins.
        if (charDrawEffect) alphaParam.In(*charDrawEffect).SetValue(a);
        SpriteTools::End();
        SpriteTools::BeginAlpha(charDrawEffect);
        // The origin is the point of the target where Prepare put the character, 192 of 256 down.
        // Flipped vertically that point lies at 256 - 192 = 64, a quarter of the height, so both
        // cases land on the character's position.
        const bool flip = s.UpsideDown();
        SpriteTools::sprite->Draw(t, ScrollManager::GetScreenLoc(s.character->loc, ScrollManager::PLAY_DEPTH), nullptr,
                                  Color{1, 1, 1, a}, 0,
                                  flip ? Vector2{TARG_SIZE / 2.0f, TARG_SIZE / 4.0f}
                                       : Vector2{TARG_SIZE / 2.0f, TARG_SIZE * 0.75f},
                                  scale, flip ? SpriteEffects::FlipVertically : SpriteEffects::None);
        // Ends the ghost's own pass and opens a plain one again, since the caller goes on drawing
        // in an open alpha pass.
        SpriteTools::End();
        SpriteTools::BeginAlpha();
    }
}
