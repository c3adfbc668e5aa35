/*
 * Loads, saves and looks up the table of character kinds. One field list drives both directions: a
 * small adapter over the reader fills each kind, and another over the writer stores it. Reading
 * builds a fresh vector, swaps it in only on full success and then rebuilds the name index;
 * binding to the character definitions is a later step, which ReadMaster runs itself. Indices are
 * positions in the catalog, so the name index is valid only for the catalog it was built from.
 */
#include "content/MonsterCatalog.h"

#include <algorithm>

#include "content/CatalogReader.h"
#include "content/CharDefMgr.h"
#include "core/FileMgr.h"
#include "core/GameConsole.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"

namespace {
// The fewest bytes a kind can take: 50 strings of one length byte, 23 int32,
// 25 float32 and 5 one-byte booleans.
constexpr size_t MIN_KIND_BYTES = 50 + 23 * 4 + 25 * 4 + 5;

// Fields in the order the file stores them; one table serves reader and writer.
template <class Io, class Def>
void Fields(Io& io, Def& m) {
    // The sequence of calls is the file format, so moving, adding or dropping one makes existing
    // files unreadable. A change here must also be carried into MIN_KIND_BYTES, now 50 + 92 + 100
    // + 5 = 247. The members defIdx, canJump and scale are not listed and so are not saved.
    io.Key("name", m.name);
    for (int l = 0; l < TranslationMgr::MAX_LANGUAGES; ++l)
        io.Text("title", m.title[l], l);
    for (int l = 0; l < TranslationMgr::MAX_LANGUAGES; ++l)
        io.Text("desc", m.desc[l], l);
    io.IntFloat("boxWidth", m.boxWidth);
    io.IntFloat("boxHeight", m.boxHeight);
    io.Float("phaseThresh", m.phaseThresh);
    io.Float("crazeThresh", m.crazeThresh);
    io.Text("def", m.def);
    io.Text("texture", m.texture);
    io.Text("helm", m.helm);
    io.Text("armor", m.armor);
    io.Text("gloves", m.gloves);
    io.Text("boots", m.boots);
    io.Text("weapon", m.weapon);
    io.Text("shield", m.shield);
    io.Text("stepSnd", m.stepSnd);
    io.Text("jabSnd", m.jabSnd);
    io.Text("fierceSnd", m.fierceSnd);
    io.Text("hitSnd", m.hitSnd);
    io.Text("growlSnd", m.growlSnd);
    io.Text("laughSnd", m.laughSnd);
    io.Text("dieSnd", m.dieSnd);
    io.Text("screamSnd", m.screamSnd);
    io.Int("hair", m.hair);
    io.Int("hairColor", m.hairColor);
    io.Int("beard", m.beard);
    io.Int("beardColor", m.beardColor);
    io.Int("skinIdx", m.skinIdx);
    io.Int("skinClass", m.skinClass);
    io.Int("eyes", m.eyes);
    io.Float("hp", m.hp);
    io.Float("attack", m.attack);
    io.Float("defense", m.defense);
    io.Float("poise", m.poise);
    io.Float("stamina", m.stamina);
    io.Float("poiseAttack", m.poiseAttack);
    io.Float("blockReduce", m.blockReduce);
    io.Float("blockDeflect", m.blockDeflect);
    io.Float("blockDmgReduce", m.blockDmgReduce);
    io.Float("blockMagReduce", m.blockMagReduce);
    io.Float("runSpeed", m.runSpeed);
    io.Float("fireDef", m.fireDef);
    io.Float("litDef", m.litDef);
    io.Float("bladedDef", m.bladedDef);
    io.Float("poisonDef", m.poisonDef);
    io.Float("holyDef", m.holyDef);
    io.Float("darkDef", m.darkDef);
    io.Int("orul", m.orul);
    io.Int("ai", m.ai);
    io.Int("type", m.type);
    io.Int("flags", m.flags);
    io.Bool("giant", m.giant);
    io.Bool("hover", m.hover);
    io.Int("creature", m.creature);
    io.Bool("slowBack", m.slowBack);
    io.Bool("bestiary", m.bestiary);
    io.Bool("fadeLayer", m.fadeLayer);
    io.Text("attackAnim", m.attackAnim);
    io.Text("strongAnim", m.strongAnim);
    io.Text("specialAnim", m.specialAnim);
    io.Int("attackReach", m.attackReach);
    io.Int("strongReach", m.strongReach);
    io.Int("specialReach", m.specialReach);
    io.Text("idleAnim", m.idleAnim);
    io.Text("runAnim", m.runAnim);
    io.Text("runStartAnim", m.runStartAnim);
    io.Text("runEndAnim", m.runEndAnim);
    io.Text("blockAnim", m.blockAnim);
    io.Text("blockInAnim", m.blockInAnim);
    io.Text("blockOutAnim", m.blockOutAnim);
    io.Text("blockAdvAnim", m.blockAdvAnim);
    io.Text("blockRetAnim", m.blockRetAnim);
    io.Text("blockAbsAnim", m.blockAbsAnim);
    // All six slots are stored, empty ones included, which keeps the number of fields per kind
    // fixed. The slot number goes along as the sub-index, as the language does for titles and
    // descriptions.
    for (int d = 0; d < MonsterDef::TOTAL_MONSTER_DROPS; ++d) {
        io.Float("dropRate", m.monsterDrop[d].dropRate, d);
        io.Text("dropLoot", m.monsterDrop[d].dropLoot, d);
        io.Int("dropCount", m.monsterDrop[d].dropCount, d);
    }
}

// Reading side of Fields: each call assigns the next value from the file to the member. Fields has
// no early exit, so after a bad value the rest of that kind's calls still run, and Read checks for
// failure between kinds.
struct In {
    CatalogReader& r;
    void Key(const char* f, std::string& v) { v = r.Key(f); }
    void Text(const char* f, std::string& v, int sub = -1) { v = r.Text(f, sub); }
    void Int(const char* f, int& v, int sub = -1) { v = r.Int(f, sub); }
    void IntFloat(const char* f, float& v) { v = static_cast<float>(r.Int(f)); }
    void Float(const char* f, float& v, int sub = -1) { v = r.Float(f, sub); }
    void Bool(const char* f, bool& v) { v = r.Bool(f); }
};

// Writing side of Fields, with the same method names and argument positions as In so that the
// template accepts either. Field names and sub-indices are ignored, since only the values reach
// the file. Values are taken by value or const reference because Write passes const kinds.
struct Out {
    RecordWriter& w;
    void Key(const char*, const std::string& v) { w.WriteString(v); }
    void Text(const char*, const std::string& v, int = -1) { w.WriteString(v); }
    void Int(const char*, int v, int = -1) { w.WriteInt32(v); }
    // The box is whole pixels in the file; a value past the int32 range is clamped.
    void IntFloat(const char*, float v) {
        // NaN is the one value unequal to itself and becomes 0. The clamp comes before the cast
        // because converting an out-of-range value to int32 is undefined, and it works in double
        // because 2147483647 has no exact float. The cast drops the fraction, so 47.9 is stored as
        // 47.
        double d = v != v ? 0.0 : static_cast<double>(v);
        d = d < -2147483648.0 ? -2147483648.0 : d > 2147483647.0 ? 2147483647.0 : d;
        w.WriteInt32(static_cast<int32_t>(d));
    }
    void Float(const char*, float v, int = -1) { w.WriteSingle(v); }
    void Bool(const char*, bool v) { w.WriteBoolean(v); }
};
}  // namespace

bool MonsterCatalog::ReadMaster() {
    if (!FileMgr::ReadWith(MONSTERS_PATH, loadError, [this](RecordReader& r) { return Read(r); }))
        return false;
    // Binding waits for a successful read, as Read leaves freshly loaded kinds at definition 0
    // with no jump.
    Bind();
    return true;
}

bool MonsterCatalog::Read(RecordReader& reader) {
    CatalogReader in(reader);
    In io{in};
    std::vector<MonsterDef> read;
    int32_t count = in.Count("kind count", MIN_KIND_BYTES);
    // Grown as kinds are read, so a count that lies costs no memory up front.
    read.reserve(static_cast<size_t>(std::min<int32_t>(count, 1024)));
    for (int32_t i = 0; i < count && in.Ok(); ++i) {
        in.Record("kind", i);
        // The kind is appended before its fields are read, so a failure leaves a partly filled
        // last entry; it is discarded along with the local vector.
        Fields(io, read.emplace_back());
    }
    if (!in.Ok()) {
        loadError = in.Message();
        // The previous catalog is dropped too, and the index is rebuilt from the empty one so that
        // no name still leads to a removed kind.
        catalog.clear();
        BuildIndex();
        return false;
    }
    loadError.clear();
    // Pointers obtained earlier from Get are invalid after this replacement.
    catalog = std::move(read);
    BuildIndex();
    return true;
}

void MonsterCatalog::Write(RecordWriter& writer) const {
    Out io{writer};
    writer.WriteInt32(static_cast<int32_t>(catalog.size()));
    for (const MonsterDef& m : catalog)
        Fields(io, m);
}

void MonsterCatalog::BuildIndex() {
    // The map holds its own copies of the names, so renaming, adding or reordering kinds in the
    // public catalog does not show in lookups until this runs again.
    byName.clear();
    byName.reserve(catalog.size());
    for (int i = 0; i < static_cast<int>(catalog.size()); ++i)
        byName.emplace(catalog[i].name, i);   // keeps the lowest index of a repeated name
}

void MonsterCatalog::Bind() {
    std::vector<std::string> paths;
    std::vector<bool> hasJump;
    // Both vectors are filled in list order, so a position in them is the definition's index.
    for (const CharDef& d : CharDefMgr::charDefList) {
        paths.push_back(d.path);
        hasJump.push_back(d.GetHasAnimation("jump"));
    }
    Bind(paths, hasJump);
}

void MonsterCatalog::Bind(const std::vector<std::string>& defPaths, const std::vector<bool>& defHasJump) {
    for (MonsterDef& m : catalog) {
        // Reset first, so that binding a second time leaves nothing behind from an earlier match.
        m.defIdx = 0;
        m.canJump = false;
        if (m.def.empty())   // a kind without a definition name matches no definition
            continue;
        for (size_t i = 0; i < defPaths.size(); ++i) {
            if (defPaths[i] != m.def)
                continue;
            // The loop goes on after a match: with paths "a", "b", "a" and def "a", defIdx ends as
            // 2. canJump is overwritten together with it and is false when defHasJump is too short
            // to cover the index.
            m.defIdx = static_cast<int>(i);
            m.canJump = i < defHasJump.size() && defHasJump[i];
        }
    }
}

int MonsterCatalog::GetIdxFromString(std::string_view name) const {
    // KeyHash and std::equal_to<> are both transparent, so the string_view is looked up without
    // building a std::string.
    auto it = byName.find(name);
    return it == byName.end() ? -1 : it->second;
}
