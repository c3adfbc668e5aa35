/*
 * Lends a small pool of character renderers to map-placed bodies, so that a few full characters
 * can dress many props. A queued author waits until Update finds both a free renderer and an
 * undressed body near the screen; the body then takes that renderer, counts down its time and
 * hands it back. The link is kept on both sides, pcdIdx in the body and pcIdx in the renderer, and
 * the two must change together. Init has to run before bodies are added, since poses are looked up
 * through the first renderer's character.
 */
#include "world/online/PropCharMgr.h"

#include <algorithm>

#include "world/character/CharMgr.h"
#include "world/character/Character.h"
#include "world/combat/CharEquipment.h"
#include "content/Animation.h"
#include "content/CharDef.h"
#include "content/LootCatalog.h"
#include "content/LootDef.h"
#include "core/GameConsole.h"
#include "gfx/ScrollManager.h"
#include "world/map/Seg.h"
#include "core/GameClock.h"
#include "content/KindNames.h"

namespace {
// Widens byte by byte without decoding. The step through uint8_t stops sign extension where char
// is signed: byte 0xE9 becomes 0x00E9, not 0xFFE9.
std::u16string ToUnits(std::string_view s) {
    std::u16string out;
    for (char ch : s) out.push_back(static_cast<char16_t>(static_cast<uint8_t>(ch)));
    return out;
}
constexpr float NEAR_SCREEN = 100;
}  // namespace

// These are defined here because the header only declares Character, and unique_ptr needs the
// complete type to delete it.
PropCharDraw::PropCharDraw() = default;
PropCharDraw::~PropCharDraw() = default;
PropCharDraw::PropCharDraw(PropCharDraw&&) noexcept = default;
PropCharDraw& PropCharDraw::operator=(PropCharDraw&&) noexcept = default;

// Keeps a character made earlier and initialises it again. On false the renderer stays unusable,
// because the searches for a free one also test exists.
bool PropCharDraw::Init() {
    pcIdx = -1;
    if (!character) character = std::make_unique<Character>(CharMgr::MAX_CHARS - 1);
    character->Init(KindNames::DEAD_PROP, Vector2{0, 0}, Character::FACE_RIGHT, -1, Character::TEAM_GOOD_GUYS);
    if (!character->exists) return false;
    character->ID = CharMgr::MAX_CHARS - 1;
    character->state = Character::STATE_AIR;   // no shadow under a lying body
    return true;
}

// ---- one body ----------------------------------------------------------------

Vector2 PropChar::ScreenLoc() const { return ScrollManager::GetScreenLoc(loc, ScrollManager::PLAY_DEPTH); }

void PropChar::Init(const std::string& author, const std::string& equipment) {
    name = author;
    pcdIdx = -1;
    // The renderer's ID doubles as its index in the array, so it can be stored as pcdIdx. With
    // none free the body keeps the new name but stays undressed.
    for (PropCharDraw& d : PropCharMgr::propCharDraw)
        if (d.pcIdx < 0 && d.character && d.character->exists) {
            pcdIdx = d.ID;
            break;
        }
    if (pcdIdx < 0) return;
    PropCharDraw& d = PropCharMgr::propCharDraw[size_t(pcdIdx)];
    d.pcIdx = ID;
    Character& c = *d.character;
    CharEquipment& eq = c.equipment;
    eq.Reset();
    eq.InitFromString(ToUnits(equipment));
    // A torch in the first loadout's off hand is not laid beside a body.
    CharEquipment::EquippedLoot& off = eq.loadout[0][CharEquipment::LOADOUT_SHIELD];
    // Off-hand indices from this base upward mean weapons, and the rest is the weapon's catalog
    // index: base + 3 looks up weapon 3.
    if (off.catalogIdx >= CharEquipment::LOADOUT_OFFHAND_WEAP_IDX) {
        const LootDef* w = CharEquipment::GetDef(LootCatalog::CATEGORY_WEAPON,
                                                 off.catalogIdx - CharEquipment::LOADOUT_OFFHAND_WEAP_IDX);
        if (w && w->type == LootDef::WEAP_TYPE_TORCH) off.catalogIdx = -1;
    }
    eq.SetTwoHandeds();
    eq.active = true;
    c.face = face;
    c.loc = loc;
    c.anim.anim = anim;
    const Animation* a = c.anim.GetAnimation();
    c.anim.animName = a ? a->name : std::string();
    c.anim.key = 0;
    c.anim.frame = 0;
    frame = FRAME_TOTAL;
}

// Harmless on a body that is already undressed. The name stays behind, but the author check in the
// manager's Update skips undressed bodies.
void PropChar::Undress() {
    if (pcdIdx >= 0 && pcdIdx < PropCharMgr::TOTAL_PROP_CHAR_DRAWS) PropCharMgr::propCharDraw[size_t(pcdIdx)].pcIdx = -1;
    pcdIdx = -1;
}

void PropChar::Update(float frameTime) {
    if (!Dressed()) return;
    Character& c = *PropCharMgr::propCharDraw[size_t(pcdIdx)].character;
    if (c.anim.GetAnimation()) c.anim.Update(frameTime, true);
    if (c.draw.HasCloth()) c.draw.UpdateCloth(loc.Y, frameTime);
    // The timer runs from 23.5 down to 0. In view, a value between 3 and 11.75 is lifted back to
    // 11.75, so the body stays; at 3 or less it runs out even in view.
    frame -= frameTime;
    const Vector2 s = ScreenLoc();
    const Vector2 view = ScrollManager::screenSize;
    const bool inView = s.X >= 0 && s.X <= view.X && s.Y >= 0 && s.Y <= view.Y;
    // A body in view does not fade away.
    if (frame > 3 && frame < FRAME_HOLD && inView) frame = FRAME_HOLD;
    if (frame <= 0) Undress();
}

void PropChar::Draw() {
    if (!Dressed()) return;
    if (!PropCharMgr::NearScreen(ScreenLoc())) {
        // Off screen the renderer is normally kept until the timer ends; a long queue frees it
        // early for a waiting author.
        if (PropCharMgr::totalPropCharDataQueueItems > PropCharMgr::LONG_QUEUE) Undress();
        return;
    }
    Character& c = *PropCharMgr::propCharDraw[size_t(pcdIdx)].character;
    float alpha = 1;
    // Fades in over the first unit of the timer and out over the last: 23.2 gives an alpha of
    // about 0.3, and 0.4 gives 0.4.
    if (frame > FRAME_TOTAL - 1) alpha = FRAME_TOTAL - frame;
    else if (frame < 1) alpha = frame;
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    c.spawnin = 1 - alpha;
    c.draw.heldConsumableImage = -1;
    c.loc = loc;
    c.face = face;
    c.draw.Draw(ScreenLoc(), ScrollManager::GetSize(ScrollManager::PLAY_DEPTH), false);
}

// ---- the manager ---------------------------------------------------------------

void PropCharMgr::Init() {
    totalPropChars = 0;
    totalPropCharDataQueueItems = 0;
    for (PropChar& p : propChar) {
        // The link is cleared directly rather than through Undress, as the loop below frees the
        // renderers anyway.
        p.pcdIdx = -1;
        p.name.clear();
    }
    bool ok = true;
    // The call stands left of && so that one failure does not keep the remaining renderers from
    // being initialised.
    for (PropCharDraw& d : propCharDraw) ok = d.Init() && ok;
    if (!ok) GameConsole::WriteLine("Fallen bodies: no \"deadprop\" kind to dress them with.");
}

// Bodies let go of their renderers before the characters are destroyed. Afterwards no renderer
// counts as free until Init makes new characters.
void PropCharMgr::Reset() {
    ResetBodies();
    for (PropCharDraw& d : propCharDraw) {
        d.pcIdx = -1;
        d.character.reset();
    }
    totalPropCharDataQueueItems = 0;
    for (auto& q : propCharDataQueueItem) q = PropCharDataQueueItem{};
}

void PropCharMgr::ResetBodies() {
    for (PropChar& p : propChar) p.Undress();
    totalPropChars = 0;
}

void PropCharMgr::AddPropChar(const Seg& seg) {
    if (totalPropChars >= TOTAL_PROP_CHARS) return;
    const std::string& s = seg.strFlag;
    if (s.rfind("deadprop", 0) != 0) return;
    const size_t blank = s.find(' ');
    if (blank == std::string::npos) return;
    std::string pose = s.substr(blank + 1);
    // The pose ends at the next blank or line end, so "deadprop pose1 extra" yields "pose1";
    // without one the whole rest is taken.
    pose = pose.substr(0, pose.find_first_of(" \r\n"));
    if (pose.empty()) return;
    int animIdx = 0;
    // Borrows the first renderer's character to turn the pose name into an animation index, which
    // PropChar::Init later copies to whichever renderer serves the body. Without a character the
    // index stays 0.
    if (Character* c = propCharDraw[0].character.get(); c && c->exists) {
        c->anim.anim = 0;
        c->anim.animName.clear();
        c->anim.SetAnimation(pose, true, false);
        animIdx = c->anim.anim;
    }
    PropChar& p = propChar[size_t(totalPropChars++)];
    p.Undress();
    p.loc = seg.loc;
    p.face = seg.intFlag;
    p.anim = animIdx;
    p.frame = 0;
    p.name.clear();
}

void PropCharMgr::SetPropChar(const std::string& author, Vector2 loc, const std::string& equipment) {
    if (totalPropCharDataQueueItems >= TOTAL_PROP_CHAR_DATA_QUEUE_ITEMS) return;
    // Shifts from the back so that no entry is overwritten before it has moved. The count is below
    // 32 here, so the highest index written is 31.
    for (int i = totalPropCharDataQueueItems; i > 0; i--)
        propCharDataQueueItem[size_t(i)] = std::move(propCharDataQueueItem[size_t(i - 1)]);
    propCharDataQueueItem[0] = PropCharDataQueueItem{loc, author, equipment};
    totalPropCharDataQueueItems++;
}

bool PropCharMgr::NearScreen(Vector2 s) {
    const Vector2 view = ScrollManager::screenSize;
    return s.X > -NEAR_SCREEN && s.X < view.X + NEAR_SCREEN && s.Y > -NEAR_SCREEN && s.Y < view.Y + NEAR_SCREEN;
}

void PropCharMgr::Update() {
    // With every renderer busy the queued authors wait for one to be freed.
    bool rendererFree = false;
    for (const PropCharDraw& d : propCharDraw) rendererFree = rendererFree || (d.pcIdx < 0 && d.character && d.character->exists);
    if (totalPropCharDataQueueItems > 0 && rendererFree) {
        bool assigned = false;
        // Dresses at most one body per call, trying the newest author first and bodies in
        // placement order. An author who fits no body keeps the place in the queue for a later
        // call.
        for (int q = 0; q < totalPropCharDataQueueItems && !assigned; q++) {
            const PropCharDataQueueItem& item = propCharDataQueueItem[size_t(q)];
            for (int b = 0; b < totalPropChars && !assigned; b++) {
                PropChar& body = propChar[size_t(b)];
                if (body.Dressed() || !NearScreen(body.ScreenLoc())) continue;
                bool tooClose = false;
                for (int o = 0; o < totalPropChars && !tooClose; o++) {
                    const PropChar& other = propChar[size_t(o)];
                    if (!other.Dressed() || other.name != item.author) continue;
                    // Compares squared distances, which saves a root; the limit is about 316
                    // units. Offsets of 300 and 90 give 98100, too close, while 300 and 100 give
                    // exactly 100000 and pass.
                    const Vector2 d = other.loc - body.loc;
                    tooClose = d.X * d.X + d.Y * d.Y < SAME_AUTHOR_DIST_SQ;
                }
                if (tooClose) continue;
                // Must come before the shift below, because item refers to the queue slot that the
                // shift overwrites.
                body.Init(item.author, item.equipment);
                for (int i = q; i < totalPropCharDataQueueItems - 1; i++)
                    propCharDataQueueItem[size_t(i)] = std::move(propCharDataQueueItem[size_t(i + 1)]);
                totalPropCharDataQueueItems--;
                propCharDataQueueItem[size_t(totalPropCharDataQueueItems)] = PropCharDataQueueItem{};
                assigned = true;
            }
        }
    }
    const float ft = GameClock::frameTime;
    for (int b = 0; b < totalPropChars; b++) propChar[size_t(b)].Update(ft);
}

void PropCharMgr::Draw() {
    for (int b = 0; b < totalPropChars; b++) propChar[size_t(b)].Draw();
}
