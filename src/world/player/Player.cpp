/*
 * Keeps one player's lasting record, separate from the Character in the world, which is reached
 * through charIdx. Saving runs from Write through ToSave into a PlayerSave; loading runs from Read
 * through FromSave, which calls Reset before filling the fields and then resolves the items.
 * CopyFrom duplicates the record directly. A new lasting field therefore has to be considered in
 * Reset, CopyFrom, ToSave and FromSave, or it will leak between characters or get lost. The
 * remaining methods change this record in play, mostly story flags, items, creeds and play time.
 */
#include "world/player/Player.h"

#include <algorithm>
#include <cmath>

#include "audio/Sound.h"
#include "world/character/CharMgr.h"
#include "content/LootCatalog.h"
#include "content/MonsterDef.h"
#include "content/Rings.h"
#include "core/GameConsole.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"
#include "input/InputMgr.h"
#include "world/map/AldreneMgr.h"
#include "world/map/AreaCatalog.h"
#include "world/map/MapMgr.h"
#include "world/player/LevelMgr.h"
#include "world/player/PlayClock.h"
#include "world/player/PlayerDraw.h"
#include "world/player/PlayerMgr.h"
#include "world/player/PlayerSave.h"
#include "world/game/GameStateManager.h"
#include "shell/StorageJobMgr.h"
#include "world/player/HUD.h"
#include "world/online/Achievements.h"

Player::Player(int id)
    : ID(id), stats(this), compareStats(this), playerInv(this), prompts(this), playerBeasts(this), challenge(this),
      dialogMenu(this), dialog(this) {
    // The links between the parts are made before Reset, which already resets the dialog and its
    // menu.
    dialog.menuMgr = &dialogMenu;
    camMgr.player = this;
    menuMgr.player = this;
    Reset();
}

// The slot is looked up anew on each call, and one whose character no longer exists counts as
// empty. Callers must expect null, for instance before a character has been spawned.
Character* Player::GetCharacter() const {
    Character* c = CharMgr::Get(charIdx);
    return c && c->exists ? c : nullptr;
}

// The equipment belongs to the character, so there is none without a living slot; both overloads
// then return null.
CharEquipment* Player::GetEquipment() {
    Character* c = GetCharacter();
    return c ? &c->equipment : nullptr;
}
const CharEquipment* Player::GetEquipment() const {
    const Character* c = GetCharacter();
    return c ? &c->equipment : nullptr;
}

void Player::Activate(int pad) {
    active = true;
    gamepadIdx = pad;
}

void Player::Deactivate() {
    active = false;
    hitVibration = 0;
    // Clearing the counter alone doesn't reach the device, so the motors are set to zero here too.
    // The pad index is kept, and -1 means there is no pad.
    if (gamepadIdx > -1)
        GamePad::SetVibration(gamepadIdx, 0, 0);
}

// Clears progress, money, flags and running events. Name, looks, stats, inventory and respawn
// places are not touched; FromSave overwrites those right afterwards, while other callers must set
// them themselves.
void Player::Reset() {
    kills = deaths = aldreneRestCount = corruption = challengeType = 0;
    expungedCount = 0;
    hardcore = false;
    statue = Statue{};
    prompts.Reset();
    dialog.Reset();
    dialogMenu.Reset();
    orulStatueVec = orulOwnerVec = Vector2{};
    lastOrulLoc = lastOrulLocReserve = Vector2{};
    orulTiedUp = 0;
    lastAldreneIdx = -1;
    elapsedTimeTicks = 0;
    // Counting starts now, so time that passed before the reset is not banked for the new
    // character.
    sessionStartTicks = PlayClock::Now();
    elapsedTimeStr.clear();
    playthroughNumber = orul = gold = 0;
    drawOrul = drawGold = 0;
    orulAddFrame = goldAddFrame = 0;
    drawOrulAdd = drawGoldAdd = 0;
    drawOrulAddFrame = drawGoldAddFrame = drawGoldOffset = 0;
    playerBeasts.Reset();
    auxPickerAlpha.fill(0);
    auxPickerFrame.fill(0);
    orulAdd.fill(OrulAdd{});
    runes.fill(false);
    creedStanding.fill(0);
    creedLevel.fill(0);
    for (auto& c : creedUnlocks) c.fill(0);
    aldreneCreed.fill(0);
    aldreneVisitCount.fill(0);
    for (auto& a : aldrenePilgrim) a.fill(0);
    npcStanding.fill(0);
    needsOrulStatue = false;
    createOrulStatueFrame = -1;
    // The flag list holds one EMPTY_FLAG entry after a reset, so it is not empty; don't take its
    // size for the number of flags earned.
    flags.assign(1, EMPTY_FLAG);
    latestBossStr.clear();
    // Every timed event ends with the old character.
    levelupFrame = 0;
    levelupCount = 0;
    runeGetFrame = 0;
    respawnFrame = fastTravelFrame = endGameFrame = namelessEndFrame = switchFrame = hitVibration = 0;
    zoneEnterFrame = 0;
    pickup.clear();
    hasPickup = false;
    pickupFrame = 0;
    usablePickerFrame = usablePickerAlpha = useRowFrame = consumableScroll = 0;
}

// Copies the lasting fields only. Frame timers, pickup notices and the character and data indices
// stay as they are in the target. Without copyID the target keeps its own ID, which lets one slot
// take over another's record.
void Player::CopyFrom(const Player& other, bool copyID) {
    if (copyID)
        ID = other.ID;
    name = other.name;
    hardcore = other.hardcore;
    kills = other.kills;
    deaths = other.deaths;
    aldreneRestCount = other.aldreneRestCount;
    corruption = other.corruption;
    challengeType = other.challengeType;
    elapsedTimeTicks = other.elapsedTimeTicks;
    sessionStartTicks = other.sessionStartTicks;
    elapsedTimeStr = other.elapsedTimeStr;
    playthroughNumber = other.playthroughNumber;
    lastAldreneIdx = other.lastAldreneIdx;
    currentCreedIdx = other.currentCreedIdx;
    respawnLoc = other.respawnLoc;
    aldreneRespawnLoc = other.aldreneRespawnLoc;
    stats.CopyFrom(other.stats);
    creedStanding = other.creedStanding;
    creedUnlocks = other.creedUnlocks;
    creedLevel = other.creedLevel;
    npcStanding = other.npcStanding;
    expungedCount = other.expungedCount;
    orul = other.orul;
    gold = other.gold;
    skinIdx = other.skinIdx;
    skinClass = other.skinClass;
    hair = other.hair;
    hairColor = other.hairColor;
    beard = other.beard;
    beardColor = other.beardColor;
    eyeColor = other.eyeColor;
    playerInv.CopyFrom(other.playerInv);
    playerBeasts.CopyFrom(other.playerBeasts);
    flags.clear();
    flags.insert(flags.end(), other.flags.begin(), other.flags.end());
    aldreneCreed = other.aldreneCreed;
    aldreneVisitCount = other.aldreneVisitCount;
    aldrenePilgrim = other.aldrenePilgrim;
    orulTiedUp = other.orulTiedUp;
    orulOwnerVec = other.orulOwnerVec;
    orulStatueVec = other.orulStatueVec;
    orulStatueAnim = other.orulStatueAnim;
    orulStatueKey = other.orulStatueKey;
    orulStatueFace = other.orulStatueFace;
    needsOrulStatue = other.needsOrulStatue;
    statue = other.statue;
    // The statue manager's request is the world's, raised when a game starts
    // from this record (not by a copy: a save job's copy must not change it).
}

// Changes nothing in the player. The play time goes over unbanked, as elapsed ticks together with
// the session start, so the time since then can still be added when the record is written.
void Player::ToSave(PlayerSave& s, const CharEquipment* equip) const {
    s.name = name;
    s.hardcore = hardcore;
    s.kills = kills;
    s.deaths = deaths;
    s.aldreneRestCount = aldreneRestCount;
    s.corruption = corruption;
    s.challengeType = challengeType;
    s.elapsedTimeTicks = elapsedTimeTicks;
    s.sessionStartTicks = sessionStartTicks;
    s.playthroughNumber = playthroughNumber;
    s.lastAldreneIdx = lastAldreneIdx;
    s.currentCreedIdx = currentCreedIdx;
    s.respawnLoc = respawnLoc;
    s.aldreneRespawnLoc = aldreneRespawnLoc;
    s.level = stats.level;
    s.itemClass = stats.itemClass;
    s.treeUnlocks = stats.treeUnlocks;
    s.classUnlocks = stats.classUnlocks;
    s.creedStanding = creedStanding;
    s.creedUnlocks = creedUnlocks;
    s.creedLevel = creedLevel;
    s.npcStanding = npcStanding;
    s.expungedCount = expungedCount;
    s.orul = orul;
    s.gold = gold;
    s.skinIdx = skinIdx;
    s.skinClass = skinClass;
    s.hair = hair;
    s.hairColor = hairColor;
    s.beard = beard;
    s.beardColor = beardColor;
    s.eyeColor = eyeColor;
    // Cleared first, so a null equip produces an empty equipment record.
    s.equipment = EquipRecord{};
    if (equip)
        s.equipment.CopyFrom(*equip);
    for (int i = 0; i < PlayerInv::TOTAL_SLOTS; i++)
        s.inventory[i] = playerInv.inventory[i];
    s.bestiary = playerBeasts.playerBeast;
    s.flags = flags;
    s.aldreneCreed = aldreneCreed;
    s.aldreneVisitCount = aldreneVisitCount;
    s.aldrenePilgrim = aldrenePilgrim;
    // There is no separate mark for a holder: an owner position of exactly (0, 0) stands for none,
    // and one nonzero coordinate is enough to count as one.
    s.holder = orulOwnerVec.X != 0 || orulOwnerVec.Y != 0;
    s.orulTiedUp = orulTiedUp;
    s.orulOwnerVec = orulOwnerVec;
    // A statue still waiting to be raised is kept too.
    s.statue = statue.exists || needsOrulStatue;
    s.orulStatueVec = orulStatueVec;
    s.orulStatueAnim = orulStatueAnim;
    s.orulStatueKey = orulStatueKey;
    s.orulStatueFace = orulStatueFace;
    s.statueOrul = statue.orul;
}

void Player::FromSave(const PlayerSave& s, CharEquipment* equip) {
    // A loaded character starts from a clean record: nothing of the character
    // this record held before (its holder, statue, timers) carries over.
    Reset();
    sessionStartTicks = PlayClock::Now();
    name = s.name;
    hardcore = s.hardcore;
    kills = s.kills;
    deaths = s.deaths;
    aldreneRestCount = s.aldreneRestCount;
    corruption = s.corruption;
    challengeType = s.challengeType;
    elapsedTimeTicks = s.elapsedTimeTicks;
    playthroughNumber = s.playthroughNumber;
    lastAldreneIdx = s.lastAldreneIdx;
    // A bad index is reported but kept, so code using lastAldreneIdx has to check its range
    // itself.
    if (lastAldreneIdx < -1 || lastAldreneIdx >= TOTAL_ALDRENES)
        GameConsole::WriteLine("Saved Aldrene index " + std::to_string(lastAldreneIdx) + " names no Aldrene");
    currentCreedIdx = s.currentCreedIdx;
    respawnLoc = s.respawnLoc;
    aldreneRespawnLoc = s.aldreneRespawnLoc;
    GetElapsedTimeStr();
    stats.level = s.level;
    stats.itemClass = s.itemClass;
    stats.treeUnlocks = s.treeUnlocks;
    stats.classUnlocks = s.classUnlocks;
    // Must come after the level, class and unlocks are in place, because the stats are updated
    // from what the record holds at that moment.
    stats.UpdateStats();
    creedStanding = s.creedStanding;
    creedUnlocks = s.creedUnlocks;
    creedLevel = s.creedLevel;
    npcStanding = s.npcStanding;
    expungedCount = s.expungedCount;
    orul = s.orul;
    gold = s.gold;
    skinIdx = s.skinIdx;
    skinClass = s.skinClass;
    hair = s.hair;
    hairColor = s.hairColor;
    beard = s.beard;
    beardColor = s.beardColor;
    eyeColor = s.eyeColor;
    if (equip) {
        // The saved equipment is copied first and the looks are laid over it, since the save keeps
        // them as fields of their own.
        s.equipment.CopyTo(*equip);
        equip->hair = hair;
        equip->hairColor = hairColor;
        equip->beard = beard;
        equip->beardColor = beardColor;
        equip->skinIdx = skinIdx;
        equip->skinClass = skinClass;
        equip->eyeColor = eyeColor;
    }
    for (int i = 0; i < PlayerInv::TOTAL_SLOTS; i++) {
        playerInv.inventory[i] = s.inventory[i];
        // Items come out of Read without a catalog index. Resolving them here gives the rune and
        // equipment updates below items that have their definitions.
        if (playerInv.inventory[i])
            playerInv.inventory[i]->Resolve();
    }
    playerInv.UpdateRunes(nullptr);
    playerInv.RefreshEquipped();
    playerBeasts.playerBeast = s.bestiary;
    namelessEndFrame = endGameFrame = respawnFrame = 0;
    flags = s.flags;
    aldreneCreed = s.aldreneCreed;
    aldreneVisitCount = s.aldreneVisitCount;
    aldrenePilgrim = s.aldrenePilgrim;
    // Holder data counts only with its mark. Without it both fields are zeroed, whatever numbers
    // the save contains.
    if (s.holder) {
        orulTiedUp = s.orulTiedUp;
        orulOwnerVec = s.orulOwnerVec;
    } else {
        orulTiedUp = 0;
        orulOwnerVec = Vector2{};
    }
    if (s.statue) {
        orulStatueVec = s.orulStatueVec;
        orulStatueAnim = s.orulStatueAnim;
        orulStatueKey = s.orulStatueKey;
        orulStatueFace = s.orulStatueFace;
        statue.orul = s.statueOrul;
        // The statue is only requested here, not raised. Until it stands, ToSave treats this
        // request as a statue, so saving again in between doesn't lose it.
        needsOrulStatue = true;
    } else {
        statue = Statue{};
        needsOrulStatue = false;
        orulStatueVec = Vector2{};
        orulStatueAnim = orulStatueKey = orulStatueFace = 0;
    }
    // Runs last because the flags have to be loaded first; it is the counterpart of WriteFlags at
    // the start of Write.
    challenge.ReadFlags();
}

int Player::ComputeCurrentCreed() const {
    // Searched from the top, so the highest index wins: with levels in creeds 2 and 5 the answer
    // is 5. Without a level in any creed it is -1.
    for (int i = TOTAL_CREEDS - 1; i >= 0; i--)
        if (creedLevel[i] > 0) return i;
    return -1;
}

void Player::BankPlayTime() {
    int64_t now = PlayClock::Now();
    // Adds the time since the session start and then moves that start to now, so a second call
    // right after adds next to nothing. Both steps use the same clock reading, which leaves no gap
    // between them.
    elapsedTimeTicks += now - sessionStartTicks;
    sessionStartTicks = now;
    GetElapsedTimeStr();
}

void Player::Write(RecordWriter& w, const CharEquipment& equip) {
    // Comes before ToSave copies the flags, so whatever the challenge stores there still gets into
    // this save.
    challenge.WriteFlags();
    PlayerSave s;
    ToSave(s, &equip);
    s.Write(w, PlayClock::Now());
    // The save record was written with the current clock reading. Taking these fields back keeps
    // the live player in step with what was stored, so play time is not counted twice.
    elapsedTimeTicks = s.elapsedTimeTicks;
    sessionStartTicks = s.sessionStartTicks;
    currentCreedIdx = s.currentCreedIdx;
    GetElapsedTimeStr();
}

bool Player::Read(RecordReader& r, CharEquipment& equip) {
    PlayerSave s;
    // Reading goes into a temporary record, so a failure leaves the player and the equipment
    // exactly as they were.
    if (!s.Read(r))
        return false;
    FromSave(s, &equip);
    return true;
}

void Player::WriteCharSave(Character* c) {
    StorageJobMgr::timeOut = StorageJobMgr::TIME_OUT_MAX;
    // Without a character the job gets no equipment.
    StorageJobMgr::AddSaveJob(ID, dataIdx, this, c ? &c->equipment : nullptr);
}

bool Player::HasFlag(const std::string& f) const { return std::find(flags.begin(), flags.end(), f) != flags.end(); }

void Player::SetFlag(const std::string& f) {
    // A flag already set ends here, so achievements and map reactions follow only the first time
    // it is set.
    if (HasFlag(f))
        return;
    if (f == "masterless_6_talk_2") Achievements::AwardAchievement(Achievements::ACHIEVEMENT_MASTERLESS);
    if (f == "4_desp_talk_3") Achievements::AwardAchievement(Achievements::ACHIEVEMENT_DESPONDENT);
    if (f == "3_choppy_talk_4") Achievements::AwardAchievement(Achievements::ACHIEVEMENT_CHOPPY);
    flags.push_back(f);
    // The flag is already in the list when the map is told, so its handling can find it. A co-op
    // player's flags are recorded without being passed to the map.
    if (ID != GameStateManager::coopPlayerIdx) {
        MapMgr::ProcessFlagSet(this);
    }
}

int Player::AddInvItem(const std::string& key) {
    InvLoot item;
    item.InitFromName(key);
    // A name the catalog does not know (its lookup has said so on the
    // console) gives nothing: without a definition the item would sit in the
    // bag as an empty, unusable slot.
    if (!item.GetDef())
        return -1;
    int slot = playerInv.Add(item, true, 1);
    // The notice is raised only once the item has a slot; a negative slot goes back to the caller
    // as failure.
    if (slot >= 0)
        PlayerDrawPickups::AddPickup(pickup, hasPickup, pickupFrame, slot, item.category, item.catalogIdx, 1);
    return slot;
}

bool Player::AddInvItemOrDrop(const std::string& key, int count) {
    // Adds single units until one fails and drops the rest as one pickup. With 5 wanted and room
    // for 2, two go into the bag and "key/3" lands on the ground. A count of zero or less succeeds
    // at once.
    int left = count;
    while (left > 0 && AddInvItem(key) >= 0) left--;
    if (left <= 0)
        return true;
    const std::string dropKey = left > 1 ? key + "/" + std::to_string(left) : key;
    Character* c = GetCharacter();
    // Just above the feet: a pickup placed in the floor would be pushed out of it.
    const int id = c ? MapMgr::pickupMgr.Drop({dropKey}, c->loc - Vector2{0, 20}, "") : -1;
    // Reached with -1 when there is no character to drop beside, too. False means that the
    // remainder is gone, while units already added stay in the bag.
    if (id < 0) {
        GameConsole::WriteLine("No room for " + dropKey + " in the inventory or on the ground");
        return false;
    }
    // Only this player may take it back: a co-op partner gets no copy.
    MapMgr::pickupMgr.pickup[size_t(id)].droppedByCharacter = true;
    GameConsole::WriteLine("Inventory full: " + dropKey + " left at the hero's feet");
    return true;
}

bool Player::CheckingInv() const {
    // Fast travel counts from above 2, the point where the cover drawn by HUD::Draw is fully
    // black.
    return playerInv.active || dialog.active || fastTravelFrame > 2.0f || HUD::IsDialogActive(ID);
}

bool Player::IsDarkMenuActive() const {
    // An open dialog decides alone: with its menu closed the answer is false even if the inventory
    // is open.
    if (dialog.active) return dialogMenu.active;
    return playerInv.active;
}

void Player::SetAldreneBonuses(int zone) {
    // Cleared before the exits below, so a zone without an Aldrene also ends the bonuses of the
    // previous one.
    ResetAldreneBonuses();
    int area = AreaCatalog::GetAreaIndexFromSpriteFlags(zone);
    int aldrene = -1;
    // Areas 0 to 16 share their number with their Aldrene, and the later ones are mapped one by
    // one: 18 leads to 17 and 20 to 26. Area 21 and unknown areas have none.
    if (area >= 0 && area <= 16) aldrene = area;
    else if (area == 17) aldrene = 0;
    else if (area == 18) aldrene = 17;
    else if (area == 19) aldrene = 22;
    else if (area == 20) aldrene = 26;
    else if (area == 22) aldrene = 31;
    if (aldrene < 0)
        return;
    int creed = aldreneCreed[aldrene];
    // The bonuses need a valid creed at that Aldrene in which this player holds a level; an
    // Aldrene of another creed gives nothing.
    if (creed <= 0 || creed >= TOTAL_CREEDS || creedLevel[creed] <= 0)
        return;
    if (const Aldrene* a = AldreneMgr::Get(aldrene)) {
        // Merchant kinds of 0 or less and kinds beyond the bonus array are skipped.
        for (int kind : a->merchant)
            if (kind > 0 && kind < int(aldreneBonus.size())) aldreneBonus[kind] = true;
    }
}

void Player::ResetAldrenes() {
    // Creeds and pilgrims go back to zero, but the visit counts stay.
    aldreneCreed.fill(0);
    for (auto& a : aldrenePilgrim) a.fill(0);
}

const std::string& Player::GetElapsedTimeStr() {
    // Works on banked ticks only, so the running session is missing until BankPlayTime or Write
    // adds it. 3725 seconds give "1:02:05"; hours are not padded, and a negative total shows as
    // zero.
    int64_t secs = std::max<int64_t>(0, elapsedTimeTicks / PlayClock::TICKS_PER_SECOND);
    int64_t h = secs / 3600, m = secs / 60 % 60, s = secs % 60;
    auto two = [](int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    elapsedTimeStr = std::to_string(h) + ":" + two(m) + ":" + two(s);
    return elapsedTimeStr;
}

// Hands back keys and runes that the story flags say were earned but the inventory lacks. An item
// already held is skipped, so running it again adds no second copy.
void Player::RepairCoopChar() {
    struct Row {
        const char* item;
        std::initializer_list<const char*> flags;
    };
    // One flag of a row is enough: rune_dash is due after any of its three.
    static const Row rows[] = {
        {"key_fortress", {"dread"}},
        {"key_aldr", {"key_aldr_5650"}},
        {"key_green", {"bull"}},
        {"key_bronze", {"trap_cave_key_bronze"}},
        {"key_dungeon", {"castle_dragon_key"}},
        {"key_forest", {"forest_alchemist_key"}},
        {"key_ship", {"pirate"}},
        {"rune_upside_down", {"jester_rune"}},
        {"rune_wall_jump", {"castlebridgedropf", "torturetree", "pirate", "4_desp_talk_3"}},
        {"key_cave", {"bluecave_key_cave_37705"}},
        {"rune_dash", {"ruinaxe", "lakewitch", "3_choppy_talk_4"}},
        {"rune_blue_ether", {"mummy"}},
    };
    for (const Row& row : rows) {
        bool earned = std::any_of(row.flags.begin(), row.flags.end(), [this](const char* f) { return HasFlag(f); });
        if (!earned || playerInv.HasInvItem(row.item))
            continue;
        InvLoot item;
        item.InitFromName(row.item);
        playerInv.Add(item, false, 1);
    }
}

// The drawing object is picked by ID, so a record whose ID was changed by CopyFrom draws through
// the other slot's.
void Player::Draw() { PlayerDraw::Get(ID).Draw(); }
