/*
 * Checks a built content folder against lists of the things it has to contain and sorts the
 * findings into a Report. CheckFolder reads the lists with ReadContract and passes the entries to
 * Check, which runs them one by one through a single Checker. The Checker works out what an entry
 * asks for, while Content loads the data behind it on first use and keeps it for later entries.
 * Unmet demands go through Missing, which drops repeats and separates the waived ones. Finish has
 * to come after the last entry, because damaged files and unused waivers are not fully known
 * before then.
 */
#include "mkcontent/Contract.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include <stb_image.h>

#include "audio/SoundBank.h"
#include "content/CharDef.h"
#include "content/CharDefMgr.h"
#include "content/DialogMgr.h"
#include "content/KindNames.h"
#include "content/GlyphData.h"
#include "content/LocStrings.h"
#include "content/LootCatalog.h"
#include "content/LootDef.h"
#include "content/MonsterCatalog.h"
#include "content/ScriptCommandParser.h"
#include "content/SmashCatalog.h"
#include "world/map/MapFile.h"
#include "world/map/Seg.h"
#include "core/RecordReader.h"
#include "gfx/Textures.h"

namespace contract {

namespace fs = std::filesystem;

namespace {

// The position of a word is its category number, which later indexes the loot catalog, so the
// order has to follow LootCatalog's numbering. A category added there without a word here would
// leave a null pointer for CategoryIdx to compare with.
const char* const CATEGORY_NAMES[LootCatalog::TOTAL_CATEGORIES] = {
    "weapon", "shield", "armor", "ring", "consumable", "magic", "keys", "materials"};

// Needs an exact match. Run treats -1 as a malformed entry, not as missing content.
int CategoryIdx(const std::string& name) {
    for (int c = 0; c < LootCatalog::TOTAL_CATEGORIES; ++c)
        if (name == CATEGORY_NAMES[c])
            return c;
    return -1;
}

// Accepts whole numbers from 0 to 65535 and nothing after the digits. The upper limit also catches
// overflow, because strtol then returns the largest long. On failure out is left alone.
bool ToIndex(const std::string& s, int& out) {
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end || v < 0 || v > 65535)
        return false;
    out = int(v);
    return true;
}

// Puts exactly one blank between words, so a waiver typed with extra blanks still equals the text
// that the Checker builds: "cell  a   4" becomes "cell a 4".
std::string Join(const std::vector<std::string>& words) {
    std::string s;
    for (const std::string& w : words)
        s += (s.empty() ? "" : " ") + w;
    return s;
}

// The built folder, read lazily through the game's readers, each file once.
class Content {
public:
    explicit Content(std::string dir) : dir(std::move(dir)) {}

    // Only joins the two parts and checks nothing. Exists is where names that lead out of the
    // folder are turned down.
    std::string Path(const std::string& relative) const { return dir + "/" + relative; }
    // Names come from tables: only plain relative paths inside the folder count.
    static bool Inside(const std::string& relative) {
        // Refuses ".." anywhere in the text, which also rules out a file name such as "a..b".
        return !relative.empty() && relative[0] != '/' && relative.find("..") == std::string::npos;
    }
    // A directory does not count. With the error code version, a path that cannot be examined
    // counts as absent instead of throwing.
    bool Exists(const std::string& relative) const {
        std::error_code ec;
        return Inside(relative) && fs::is_regular_file(Path(relative), ec);
    }

    // Problems met while reading a file (damaged, unreadable), reported once each.
    std::vector<std::string> damaged;

    // Gives the sheet catalog, or null when it could not be read. The flag is set before the
    // attempt, so a broken catalog is read and reported once and later calls just return null.
    const std::vector<Textures::SheetRecord>* Sheets() {
        if (!sheetsRead) {
            sheetsRead = true;
            RecordReader r = RecordReader::FromFile(Path(Textures::CATALOG_PATH), Textures::CATALOG_PATH);
            if (r.Ok() && Textures::ReadCatalog(r, sheetList) && r.Ok()) {
                // The map points into sheetList, which must not change after this. If two records
                // share a name, the first one is found.
                for (const auto& s : sheetList)
                    sheetByName.emplace(s.name, &s);
                sheetsOk = true;
            } else {
                damaged.push_back("damaged " + std::string(Textures::CATALOG_PATH) + ": " + r.Error());
            }
        }
        return sheetsOk ? &sheetList : nullptr;
    }
    // Null means either that the name is unknown or that the whole catalog is unreadable.
    const Textures::SheetRecord* Sheet(const std::string& name) {
        if (!Sheets())
            return nullptr;
        auto it = sheetByName.find(name);
        return it == sheetByName.end() ? nullptr : it->second;
    }
    // The size of a picture; false when it is missing or no picture.
    bool PictureSize(const std::string& relative, int& w, int& h) {
        auto it = pictures.find(relative);
        if (it == pictures.end()) {
            int x = 0, y = 0, comp = 0;
            // stbi_info gets the size from the picture's header without decoding the pixels.
            bool ok = Exists(relative) && stbi_info(Path(relative).c_str(), &x, &y, &comp) == 1;
            // Failures are stored too, as -1 by -1, so a bad picture is not opened again. The
            // caller then gets -1 for both sizes along with false.
            it = pictures.emplace(relative, ok ? std::make_pair(x, y) : std::make_pair(-1, -1)).first;
        }
        w = it->second.first;
        h = it->second.second;
        return w > 0;
    }

    LootCatalog* Loot() {
        return ReadOnce(loot, lootRead, LootCatalog::LOOT_PATH, [](LootCatalog& c, RecordReader& r) { return c.Read(r); });
    }
    MonsterCatalog* Kinds() {
        return ReadOnce(kinds, kindsRead, MonsterCatalog::MONSTERS_PATH,
                        [](MonsterCatalog& c, RecordReader& r) { return c.Read(r); });
    }
    SoundManager* Sounds() {
        return ReadOnce(sounds, soundsRead, SoundManager::PATH, [](SoundManager& c, RecordReader& r) { return c.Read(r); });
    }
    // The cue names of the music manifest.
    const std::set<std::string>& MusicCues() {
        // A cue counts only if its line also names a file that exists under sfx/. Without a
        // manifest the set stays empty, and every music entry is then reported as missing.
        if (!musicRead) {
            musicRead = true;
            std::ifstream in(Path("sfx/music.txt"));
            std::string line;
            while (std::getline(in, line)) {
                std::istringstream words(line);
                std::string name, file;
                if (words >> name >> file && name[0] != '#' && Exists("sfx/" + file)) musicCues.insert(name);
            }
        }
        return musicCues;
    }
    DialogMgr* Strings() {
        return ReadOnce(strings, stringsRead, DialogMgr::STRINGS_PATH,
                        [](DialogMgr& c, RecordReader& r) { return c.ReadLocText(r); });
    }
    // The result is kept under its name even when it is null, so each file is tried once. An
    // absent file gives null without a note, leaving the report to the caller, while a file that
    // exists but does not parse is also noted as damaged.
    CharDef* Def(const std::string& name) {
        auto it = defs.find(name);
        if (it != defs.end())
            return it->second.get();
        std::unique_ptr<CharDef> def;
        std::string relative = "character/data/" + name + ".zsx";
        if (Exists(relative)) {
            ScriptCommandParser::Init();
            RecordReader r = RecordReader::FromFile(Path(relative), relative);
            def = std::make_unique<CharDef>();
            if (!r.Ok() || !def->Read(r)) {
                damaged.push_back("damaged " + relative + ": " + r.Error());
                def.reset();
            }
        }
        return defs.emplace(name, std::move(def)).first->second.get();
    }

    const MapFile* Map(const std::string& name) {
        auto it = maps.find(name);
        if (it != maps.end())
            return it->second.get();
        std::unique_ptr<MapFile> map;
        std::string relative = "map/data/" + name + ".zax";
        // Reading a map needs the sheet records for its lookup. Without a catalog the result is
        // null, as it is for an absent or damaged map.
        const auto* sheets = Sheets();
        if (sheets && Exists(relative)) {
            RecordReader r = RecordReader::FromFile(Path(relative), relative);
            RecordSheetLookup lookup(*sheets);
            map = std::make_unique<MapFile>();
            if (!r.Ok() || !MapFile::Read(r, lookup, *map)) {
                damaged.push_back("damaged " + relative + ": " + r.Error());
                map.reset();
            }
        }
        return maps.emplace(name, std::move(map)).first->second.get();
    }

    // Reads a data file whose format the game knows; true when it reads cleanly
    // (or is of no format read here).
    bool ReadsBack(const std::string& relative) {
        // Nothing read here is kept except picture sizes, so a second call would read the file and
        // note its damage again. The path is not checked here: File calls Exists first.
        RecordReader r = RecordReader::FromFile(Path(relative), relative);
        bool ok = r.Ok();
        if (ok && relative == GlyphData::GLYPH_PATH) {
            GlyphData g;
            ok = g.Read(r);
        } else if (ok && relative == SmashCatalog::SMASH_PATH) {
            SmashCatalog s;
            ok = s.Read(r);
        } else if (ok && relative.ends_with(".zax")) {
            const auto* sheets = Sheets();
            // The map cannot be judged without the catalog. No message is added for it, since
            // Sheets has already noted the catalog as damaged.
            if (!sheets)
                return false;
            RecordSheetLookup lookup(*sheets);
            MapFile map;
            ok = MapFile::Read(r, lookup, map);
        } else if (ok && relative.ends_with(".png")) {
            int w = 0, h = 0;
            ok = PictureSize(relative, w, h);
        }
        if (!ok)
            damaged.push_back("damaged " + relative + (r.Error().empty() ? "" : ": " + r.Error()));
        return ok;
    }

private:
    // Shared by the catalogs that exist once per folder. The flag is set before reading and the
    // slot is filled only on success, so a failed read is noted once and gives null from then on.
    // An absent file also counts as damaged here. Callers have to expect null.
    template <class T, class Fn>
    T* ReadOnce(std::unique_ptr<T>& slot, bool& read, const char* relative, Fn fn) {
        if (!read) {
            read = true;
            RecordReader r = RecordReader::FromFile(Path(relative), relative);
            auto c = std::make_unique<T>();
            if (r.Ok() && fn(*c, r))
                slot = std::move(c);
            else
                damaged.push_back("damaged " + std::string(relative) + (r.Error().empty() ? "" : ": " + r.Error()));
        }
        return slot.get();
    }

    std::string dir;
    // Two flags, because "already tried" and "usable" are different states after a failed read.
    bool sheetsRead = false, sheetsOk = false;
    std::vector<Textures::SheetRecord> sheetList;
    std::map<std::string, const Textures::SheetRecord*> sheetByName;
    // Width and height by relative path, with -1 for both when there is no readable picture.
    std::map<std::string, std::pair<int, int>> pictures;
    std::unique_ptr<LootCatalog> loot;
    bool lootRead = false;
    std::unique_ptr<MonsterCatalog> kinds;
    bool kindsRead = false;
    std::unique_ptr<DialogMgr> strings;
    bool stringsRead = false;
    std::unique_ptr<SoundManager> sounds;
    bool soundsRead = false;
    std::set<std::string> musicCues;
    bool musicRead = false;
    // A null pointer under a name means that it was tried and could not be loaded. A name that is
    // not in the map has not been tried yet.
    std::map<std::string, std::unique_ptr<CharDef>> defs;
    std::map<std::string, std::unique_ptr<MapFile>> maps;
};

// Holds the state of one check run. It keeps references to the waivers and the report, so both
// have to outlive it.
class Checker {
public:
    Checker(const std::string& dir, const std::set<std::string>& waived, Report& report)
        : content(dir), waived(waived), report(report) {}

    // Checks one entry. The first word selects the kind, and the word count is tested before other
    // words are used. The entry needs at least one word, which ReadContract ensures by skipping
    // blank lines.
    void Run(const Entry& e) {
        const std::vector<std::string>& w = e.words;
        const std::string& kind = w[0];
        // A malformed entry is an error in the lists, so it goes to errors and cannot be waived.
        // The lambda returns nothing, which lets Run report and leave in one statement.
        auto bad = [&](const char* form) { report.errors.push_back(e.where + ": expected \"" + form + "\""); };
        if (kind == "file") {
            if (w.size() != 2) return bad("file PATH");
            File(w[1]);
        } else if (kind == "sheet") {
            if (w.size() != 2) return bad("sheet NAME");
            SheetPresent(w[1], "");
        } else if (kind == "cell") {
            int idx = 0;
            if (w.size() != 3 || !ToIndex(w[2], idx)) return bad("cell SHEET INDEX");
            CellPresent(w[1], idx, "");
        } else if (kind == "worn") {
            int part = 0;
            if (w.size() != 3 || !ToIndex(w[2], part)) return bad("worn SHEET BODYCELL");
            WornPresent(w[1], part);
        } else if (kind == "chardef") {
            if (w.size() != 2) return bad("chardef NAME");
            // "*" stands for every definition in the game's own table, so the list need not repeat
            // the names.
            if (w[1] == "*") {
                for (std::string_view n : CharDefMgr::defName)
                    DefPresent(std::string(n), "");
            } else {
                DefPresent(w[1], "");
            }
        } else if (kind == "anim") {
            if (w.size() != 3) return bad("anim DEF NAME");
            if (CharDef* d = DefPresent(w[1], "")) {
                if (!d->GetHasAnimation(w[2]))
                    Missing("anim " + w[1] + " " + w[2], "");
            }
        } else if (kind == "kind") {
            if (w.size() != 2) return bad("kind NAME");
            MonsterCatalog* k = content.Kinds();
            if (w[1] == "*") {
                // If the kinds catalog could not be read, every one of these names is reported, in
                // addition to the note about the damaged file.
                for (const char* n : KindNames::ADDED_IN_PLAY)
                    if (!k || k->GetIdxFromString(n) < 0)
                        Missing("kind " + std::string(n), "the game adds it by name");
            } else if (!k || k->GetIdxFromString(w[1]) < 0) {
                Missing("kind " + w[1], "");
            }
        } else if (kind == "item") {
            // A wrong word count and an unknown category both end up as -1, so one test covers
            // both.
            int c = w.size() == 3 ? CategoryIdx(w[1]) : -1;
            if (c < 0) return bad("item CATEGORY NAME");
            LootCatalog* l = content.Loot();
            if (!l || l->GetLootIdx(c, w[2]) < 0)
                Missing("item " + w[1] + " " + w[2], "");
        } else if (kind == "string") {
            if (w.size() != 2) return bad("string STR_NAME");
            if (w[1] == "*") {
                for (int id = 0; id < LocStrings::TOTAL_STRINGS; ++id)
                    StringPresent(id);
            } else {
                int id = LocStrings::GetIdFromName(w[1]);
                // An id that the game does not define is a mistake in the list and not a gap in
                // the content, so it goes to errors.
                if (id < 0) return report.errors.push_back(e.where + ": no string id " + w[1]);
                StringPresent(id);
            }
        } else if (kind == "cue") {
            if (w.size() != 3 || (w[1] != "sfx" && w[1] != "vox")) return bad("cue sfx|vox NAME");
            CuePresent(w[1], w[2], "");
        } else if (kind == "music") {
            if (w.size() != 2) return bad("music NAME");
            if (!content.MusicCues().count(w[1]))
                Missing("music " + w[1], "");
        } else if (kind == "each") {
            static const std::set<std::string> RULES = {"sheet",    "item-art",  "item-path",
                                                             "kind-def", "kind-anim", "kind-drop", "kind-sound"};
            // The two map rules take a map name as a third word. The other rules take none.
            bool mapRule = w.size() == 3 && (w[1] == "map-cell" || w[1] == "map-kind");
            // Refuses unknown rules here, so the final else of the chain below can only be one of
            // the two map rules.
            if (!mapRule && (w.size() != 2 || !RULES.count(w[1])))
                return bad("each sheet|item-art|item-path|kind-def|kind-anim|kind-drop|kind-sound|map-cell MAP|map-kind MAP");
            if (w[1] == "sheet")
                AllSheets();
            else if (w[1] == "item-art")
                ItemArt();
            else if (w[1] == "item-path")
                ItemPaths();
            else if (w[1] == "kind-def")
                KindDefs();
            else if (w[1] == "kind-anim")
                KindAnims();
            else if (w[1] == "kind-drop")
                KindDrops();
            else if (w[1] == "kind-sound")
                KindSounds();
            else
                MapNames(w[2], w[1] == "map-cell");
        } else {
            report.errors.push_back(e.where + ": unknown kind \"" + kind + "\"");
        }
    }

    // Call once, after the last Run. Damage notes skip Missing, so a waiver does not cover them. A
    // waiver is stale when its text was never reported during the run.
    void Finish() {
        for (const std::string& d : content.damaged)
            report.missing.push_back(d);
        for (const std::string& w : waived)
            if (!reported.count(w))
                report.stale.push_back(w);
    }

private:
    // The name doubles as the key, both for dropping repeats and for matching waivers. When
    // several rules miss the same thing, it is listed once, with the reason of the first. The
    // reason is not part of the key, so a waiver for "cell a 4" applies whichever rule asked for
    // it.
    void Missing(const std::string& name, const std::string& why) {
        if (!reported.insert(name).second)
            return;
        if (waived.count(name))
            report.waived.push_back(name);
        else
            report.missing.push_back(why.empty() ? name : name + "   (" + why + ")");
    }

    void File(const std::string& relative) {
        if (!content.Exists(relative))
            Missing("file " + relative, "");
        else
            content.ReadsBack(relative);
    }

    // Returns the record only if both the sheet and its picture are there. Otherwise it reports
    // the problem and gives null, so callers need no report of their own for that case.
    const Textures::SheetRecord* SheetPresent(const std::string& name, const std::string& why) {
        const Textures::SheetRecord* s = content.Sheet(name);
        if (!s) {
            Missing("sheet " + name, why);
            return nullptr;
        }
        int w = 0, h = 0;
        if (!content.PictureSize("gfx/" + name + ".png", w, h)) {
            // Reported as a missing file and not as a missing sheet, so a waiver for it has to be
            // written "file gfx/NAME.png".
            Missing("file gfx/" + name + ".png", "picture of sheet " + name);
            return nullptr;
        }
        // Many entries lead to the same sheet, so its cell rectangles are tested on the first
        // visit only.
        if (checkedCells.insert(name).second) {
            for (size_t i = 0; i < s->cells.size(); ++i) {
                const Rectangle& r = s->cells[i].srcRect;
                // A cell may touch the picture's edge: with X 96 and width 32 it ends at 128,
                // which fits a picture 128 wide, while X 97 does not. Such findings go straight to
                // the report, cannot be waived, and do not make the sheet count as absent.
                if (s->cells[i].present && (r.X < 0 || r.Y < 0 || r.X + r.Width > w || r.Y + r.Height > h))
                    report.missing.push_back("cell " + name + " " + std::to_string(i) + " lies outside its " +
                                             std::to_string(w) + "x" + std::to_string(h) + " picture");
            }
        }
        return s;
    }

    void CellPresent(const std::string& sheet, int idx, const std::string& why) {
        const Textures::SheetRecord* s = SheetPresent(sheet, why);
        // A null sheet has already been reported. The size test guards the lookup after it.
        if (s && (idx >= int(s->cells.size()) || !s->cells[idx].present))
            Missing("cell " + sheet + " " + std::to_string(idx), why);
    }

    // A present cell of an armour sheet whose flags name the body cell it is worn on.
    void WornPresent(const std::string& sheet, int part) {
        const Textures::SheetRecord* s = SheetPresent(sheet, "");
        if (!s)
            return;
        // One match is enough. The body cell number is compared with the cell's flags, not with
        // its position in the sheet.
        for (const XTexture::Cell& c : s->cells)
            if (c.present && c.flags == part)
                return;
        Missing("worn " + sheet + " " + std::to_string(part), "");
    }

    CharDef* DefPresent(const std::string& name, const std::string& why) {
        CharDef* d = content.Def(name);
        if (!d)
            Missing("chardef " + name, why);
        return d;
    }

    void StringPresent(int id) {
        DialogMgr* s = content.Strings();
        // A string that exists but has an empty English text counts as missing too.
        if (!s || s->GetEnglishLocStr(id).empty())
            Missing("string " + std::string(LocStrings::GetName(id)), "");
    }

    void ItemArt() {
        LootCatalog* l = content.Loot();
        if (!l) return;
        for (int c = 0; c < LootCatalog::TOTAL_CATEGORIES; ++c) {
            for (const LootDef& d : l->category[c].loot) {
                std::string why = "item " + d.name;
                CellPresent(d.texture, d.img, why);
                // Such armour needs a second sheet whose name ends in "2", for example "robe" and
                // "robe2". Only the sheet and its picture are required, not the same cell in it.
                if (c == LootCatalog::CATEGORY_ARMOR && LootDef::IsFem2Flag(d.flags))
                    SheetPresent(d.texture + "2", why);
            }
        }
    }

    // Every sheet of the catalog has its picture, and its cells lie inside it.
    void AllSheets() {
        if (const auto* sheets = content.Sheets())
            for (const Textures::SheetRecord& s : *sheets)
                SheetPresent(s.name, "");
    }

    // The items an upgrade or transmutation consumes and makes.
    void ItemPaths() {
        LootCatalog* l = content.Loot();
        if (!l) return;
        for (int c = 0; c < LootCatalog::TOTAL_CATEGORIES; ++c)
            for (const LootDef& d : l->category[c].loot)
                for (const UpgradePath& p : d.upgradePath)
                    for (const std::string* key : {&p.reqLoot, &p.outLoot}) {
                        // Both numbers are only there to receive FindLoot's results, since all
                        // that matters is whether the key is found. An empty key means that
                        // nothing is asked for.
                        int fc = 0, idx = 0;
                        if (!key->empty() && !l->FindLoot(*key, fc, idx))
                            Missing("item " + *key, "upgrade path of item " + d.name);
                    }
    }

    void KindDefs() {
        MonsterCatalog* k = content.Kinds();
        if (!k) return;
        for (const MonsterDef& m : k->catalog)
            DefPresent(m.def, "kind " + m.name);
    }

    // The animations a kind that is not an NPC plays in place of the generic names.
    void KindAnims() {
        MonsterCatalog* k = content.Kinds();
        if (!k) return;
        for (const MonsterDef& m : k->catalog) {
            // NPC kinds are left out of this rule, though KindDefs still checks that they have a
            // definition.
            if (m.type == MonsterDef::TYPE_NPC)
                continue;
            CharDef* d = DefPresent(m.def, "kind " + m.name);
            if (!d)
                continue;
            for (const std::string* a : {&m.attackAnim, &m.strongAnim, &m.specialAnim, &m.idleAnim, &m.runAnim,
                                         &m.runStartAnim, &m.runEndAnim, &m.blockAnim, &m.blockInAnim, &m.blockOutAnim,
                                         &m.blockAdvAnim, &m.blockRetAnim, &m.blockAbsAnim})
                if (!a->empty() && !d->GetHasAnimation(*a))
                    Missing("anim " + m.def + " " + *a, "kind " + m.name);
        }
    }

    // Every item key a kind drops.
    // A cue of a bank whose every sound plays a wave that is in the folder.
    void CuePresent(const std::string& bankName, const std::string& name, const std::string& why) {
        SoundManager* m = content.Sounds();
        MgrSoundBank* bank = m ? m->GetSoundBank(bankName) : nullptr;
        BankCue* cue = bank ? bank->GetCue(name) : nullptr;
        // A cue without any sounds is treated like one that does not exist.
        if (!cue || cue->bankSnd.empty()) {
            Missing("cue " + bankName + " " + name, why);
            return;
        }
        // Has to run before the loops below, which read the sound indices of the cue and the
        // resolved waves of the bank.
        m->Resolve(*bank, *cue);
        for (int idx : cue->sndIdx) {
            if (idx < 0) {
                Missing("cue " + bankName + " " + name, "a sound it names is not in the bank");
                // Stopping at the first problem loses nothing, because Missing would drop a second
                // report under the same cue name.
                return;
            }
            for (const auto& pair : bank->bankSound[static_cast<size_t>(idx)].resolved) {
                BankWave* wave = m->GetWave(pair);
                if (!wave || !content.Exists(BankWave::AssetName(wave->path) + ".wav")) {
                    Missing("cue " + bankName + " " + name, "a wave it plays is missing");
                    return;
                }
            }
        }
    }

    // Every kind's step sound in "sfx" and its voices in "vox".
    void KindSounds() {
        MonsterCatalog* k = content.Kinds();
        if (!k) return;
        for (const MonsterDef& m : k->catalog) {
            if (!m.stepSnd.empty()) CuePresent("sfx", m.stepSnd, "step sound of kind " + m.name);
            for (const std::string* v : {&m.jabSnd, &m.fierceSnd, &m.hitSnd, &m.growlSnd, &m.laughSnd, &m.dieSnd,
                                         &m.screamSnd})
                if (!v->empty()) CuePresent("vox", *v, "voice of kind " + m.name);
        }
    }

    void KindDrops() {
        MonsterCatalog* k = content.Kinds();
        LootCatalog* l = content.Loot();
        // Drops can only be checked with both catalogs. If one is unreadable, the rule does
        // nothing more, since reading it has already left a damage note.
        if (!k || !l) return;
        for (const MonsterDef& m : k->catalog)
            for (const MonsterDrop& drop : m.monsterDrop) {
                int c = 0, idx = 0;
                if (!drop.dropLoot.empty() && !l->FindLoot(drop.dropLoot, c, idx))
                    Missing("item " + drop.dropLoot, "drop of kind " + m.name);
            }
    }

    // Every placed sprite's cell (map-cell) or every entity's kind (map-kind) of a map.
    void MapNames(const std::string& name, bool cells) {
        const MapFile* map = content.Map(name);
        // Covers an absent map, a damaged one and an unreadable sheet catalog alike.
        if (!map) {
            Missing("file map/data/" + name + ".zax", "");
            return;
        }
        if (!cells) {
            MonsterCatalog* k = content.Kinds();
            // The last layer holds the entities, and there the texture field carries the name of a
            // kind. "deadprop" is the one name exempt from the lookup.
            for (const Seg& s : map->layers[MapFile::LAYERS - 1])
                if (s.texture != "deadprop" && (!k || k->GetIdxFromString(s.texture) < 0))
                    Missing("kind " + s.texture, "entity of map " + name);
            return;
        }
        // The layers before the last hold sprites, whose texture and idx name a sheet and a cell.
        for (int L = 0; L < MapFile::LAYERS - 1; ++L)
            for (const Seg& s : map->layers[L])
                CellPresent(s.texture, s.idx, "map " + name + " layer " + std::to_string(L));
    }

    Content content;
    const std::set<std::string>& waived;
    Report& report;
    // Every name passed to Missing, waived or not. Finish compares the waivers with this set.
    std::set<std::string> reported;
    std::set<std::string> checkedCells;
};

}  // namespace

// Gives one line per finding, the list errors first. Waived and stale names are printed as well,
// so the text is empty only when all four lists are.
std::string Report::Message() const {
    std::ostringstream out;
    for (const std::string& e : errors)
        out << "contract: " << e << "\n";
    for (const std::string& m : missing)
        out << "missing: " << m << "\n";
    for (const std::string& m : waived)
        out << "missing (waived): " << m << "\n";
    for (const std::string& m : stale)
        out << "waived but not missing (remove it from waived.txt): " << m << "\n";
    return out.str();
}

// Appends to the three outputs without clearing them. Lines of waived.txt become waivers, and
// lines of the other .txt files become entries.
void ReadContract(const std::string& contractDir, std::vector<Entry>& entries, std::set<std::string>& waived,
                  std::vector<std::string>& errors) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(contractDir, ec))
        if (f.path().extension() == ".txt")
            files.push_back(f.path());
    // A folder that cannot be opened and one without lists are both an error, so that an empty
    // contract does not pass unnoticed.
    if (ec || files.empty()) {
        errors.push_back("no contract lists in " + contractDir);
        return;
    }
    // Directory order is not specified, so the files are sorted to give the report the same order
    // on each run.
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files) {
        std::ifstream in(p);
        if (!in) {
            errors.push_back("cannot read " + p.string());
            continue;
        }
        bool isWaived = p.filename() == "waived.txt";
        int lineNo = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNo;
            // Cuts the line at the first '#', wherever it stands. Without one, find returns npos
            // and the whole line is kept.
            std::istringstream words(line.substr(0, line.find('#')));
            Entry e;
            for (std::string w; words >> w;)
                e.words.push_back(w);
            if (e.words.empty())
                continue;
            if (isWaived) {
                // Joined again with single blanks to match the names that Missing receives.
                waived.insert(Join(e.words));
                continue;
            }
            // Line numbers count blank and comment lines too, so the place matches what an editor
            // shows.
            e.where = p.filename().string() + ":" + std::to_string(lineNo);
            entries.push_back(std::move(e));
        }
    }
}

// Uses one Checker for all entries, so loaded files and names already reported are shared between
// them.
Report Check(const std::string& contentDir, const std::vector<Entry>& entries, const std::set<std::string>& waived) {
    Report report;
    Checker checker(contentDir, waived, report);
    for (const Entry& e : entries)
        checker.Run(e);
    checker.Finish();
    return report;
}

// Problems with the lists do not stop the check: the entries that could be read are still run, and
// the reading errors are put in front of those found later.
Report CheckFolder(const std::string& contractDir, const std::string& contentDir) {
    std::vector<Entry> entries;
    std::set<std::string> waived;
    std::vector<std::string> errors;
    ReadContract(contractDir, entries, waived, errors);
    Report report = Check(contentDir, entries, waived);
    report.errors.insert(report.errors.begin(), errors.begin(), errors.end());
    return report;
}

}  // namespace contract
