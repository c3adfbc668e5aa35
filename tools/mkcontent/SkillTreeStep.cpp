// The skill tree: content-src/skilltree/*.txt (read in name order) ->
// "skilltree/data/skilltree.zsx", written through the game's own writer.
//
// One command per line, the first word naming it ('#' lines skipped):
//   node INDEX NAME       a new node at that index (indices nobody names
//                         become hidden nodes that give nothing)
//   type TYPE             sword axe_dep mace dagger spear_dep shield
//                         greatsword_dep greataxe_dep greathammer whip staff bow
//                         crossbow pistol_dep poleaxe halberd_dep armor str dex
//                         mag wis end will health_pot mana_pot prayer magic wand
//                         light_armor
//   value N / cost N      the class level given (or the amount), the pearls asked
//   parents NAME [NAME]   the nodes it links to (at most two)
//   at X Y                its place in tree space
//   icon N                its icon cell (-1 hides it)
//   title LANG TEXT / desc LANG TEXT / base LANG TEXT
//                         texts; LANG is en fr it de es pt ja (missing ones
//                         show the English text)
//   image CELL X Y ROTATION SCALEX SCALEY
//                         a decorative logo-segment image behind the nodes
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "content/SkillTree.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"
#include "mkcontent/Catalogs.h"

using namespace catalogs;

namespace {

// The position here is the slot in the title, desc and baseDesc arrays. English must stay first,
// because BuildSkillTree fills missing texts from slot 0.
const char* const LANGS[] = {"en", "fr", "it", "de", "es", "pt", "ja"};
// A name's position is the number stored in SkillNode::type: "sword" gives 0 and "shield" gives 5.
// ParseFile searches this table and TypeName goes the other way, so moving an entry changes what
// numbers already written mean.
const char* const TYPES[SkillNode::TOTAL_CLASSES] = {
    "sword", "axe_dep", "mace", "dagger", "spear_dep", "shield", "greatsword_dep", "greataxe_dep", "greathammer",
    "whip", "staff", "bow", "crossbow", "pistol_dep", "poleaxe", "halberd_dep", "armor", "str", "dex", "mag", "wis",
    "end", "will", "health_pot", "mana_pot", "prayer", "magic", "wand", "light_armor"};

int LangIdx(const std::string& s) {
    for (int i = 0; i < 7; ++i)
        if (s == LANGS[i]) return i;
    return -1;
}

// A number outside the table is printed as it is, so the dumper can still show a node whose type
// has no name here.
std::string TypeName(int t) {
    return t >= 0 && t < SkillNode::TOTAL_CLASSES ? TYPES[t] : std::to_string(t);
}

// A node as its text gives it. Parents stay names because they may point to a node further down or
// in a later file; BuildSkillTree turns them into indices once everything is read. The where field
// keeps the file and line of the node line, for errors found after parsing.
struct Source {
    SkillNode node;
    std::vector<std::string> parents;
    std::string where;
};

// Takes the first word off rest and returns it; "at 10 20" returns "at" and leaves "10 20".
// Spacing inside the remainder is kept, which matters for texts, while blanks and a carriage
// return at its end are dropped. An empty result means that no word was left.
std::string Word(std::string& rest) {
    size_t a = rest.find_first_not_of(" \t");
    if (a == std::string::npos) {
        rest.clear();
        return "";
    }
    size_t b = rest.find_first_of(" \t", a);
    std::string w = rest.substr(a, b == std::string::npos ? std::string::npos : b - a);
    size_t c = b == std::string::npos ? std::string::npos : rest.find_first_not_of(" \t", b);
    rest = c == std::string::npos ? "" : rest.substr(c);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.pop_back();
    return w;
}

// The whole string has to be a number: "12" reads up to the end and passes, "12x" stops early and
// fails the eof test, and an empty string fails the read itself.
bool Num(const std::string& s, float& out) {
    std::istringstream in(s);
    in >> out;
    return !in.fail() && in.eof();
}

// Adds one file's nodes and images to collections shared by all files, so an index used in two
// files is caught. The current node is local, however, so each file needs its own node line before
// commands that describe a node. The first bad line is reported and ends the parse.
bool ParseFile(const BuildContext& ctx, const std::filesystem::path& file, std::map<int, Source>& nodes,
               std::vector<SkillImg>& imgs) {
    std::ifstream in(file);
    if (!in) {
        ctx.Error("cannot read " + file.string());
        return false;
    }
    std::string line;
    int lineNo = 0;
    Source* cur = nullptr;
    auto where = [&] { return file.filename().string() + ":" + std::to_string(lineNo); };
    auto fail = [&](const std::string& what) {
        ctx.Error(where() + ": " + what);
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        std::string rest = line;
        std::string cmd = Word(rest);
        if (cmd.empty() || cmd[0] == '#') continue;
        std::vector<float> nums;
        // Reads exactly n numbers into nums, working on a copy so that rest stays whole. Too few
        // words, a word that is no number or anything left over gives false: "at 3 4 5" asks for
        // two and fails because "5" remains.
        auto numbers = [&](size_t n) {
            nums.clear();
            std::string r = rest;
            for (size_t i = 0; i < n; ++i) {
                float f = 0;
                if (!Num(Word(r), f)) return false;
                nums.push_back(f);
            }
            return r.empty();
        };
        if (cmd == "node") {
            float idx = 0;
            std::string name;
            std::string r = rest;
            // The tests run from left to right, and each Word call eats from r, so the index must
            // be read before the name. The upper bound also limits the node vector in
            // BuildSkillTree to 4097 entries.
            if (!Num(Word(r), idx) || idx < 0 || idx > 4096 || (name = Word(r)).empty())
                return fail("node takes an index (0 to 4096) and a name");
            // Must come before the [] lookup below, which would return the existing node and let
            // this line rename it.
            if (nodes.count(static_cast<int>(idx))) return fail("node index " + std::to_string(int(idx)) + " used twice");
            cur = &nodes[static_cast<int>(idx)];
            cur->node.name = name;
            cur->where = where();
            continue;
        }
        // Handled before the test for a current node, so an image line may stand anywhere. It
        // leaves cur alone, and node commands after it still apply to the same node.
        if (cmd == "image") {
            if (!numbers(6)) return fail("image takes CELL X Y ROTATION SCALEX SCALEY");
            SkillImg& m = imgs.emplace_back();
            m.img = static_cast<int>(nums[0]);
            m.loc = Vector2{nums[1], nums[2]};
            m.rotation = nums[3];
            m.scale = Vector2{nums[4], nums[5]};
            continue;
        }
        if (!cur) return fail("a node line comes before \"" + cmd + "\"");
        SkillNode& n = cur->node;
        if (cmd == "type") {
            // Compares everything after the command, so a second word on the line makes the type
            // unknown.
            auto it = std::find(std::begin(TYPES), std::end(TYPES), rest);
            if (it == std::end(TYPES)) return fail("unknown node type \"" + rest + "\"");
            n.type = static_cast<int>(it - std::begin(TYPES));
        } else if (cmd == "value" || cmd == "cost" || cmd == "icon") {
            if (!numbers(1)) return fail(cmd + " takes a number");
            (cmd == "value" ? n.value : cmd == "cost" ? n.cost : n.img) = static_cast<int>(nums[0]);
        } else if (cmd == "at") {
            if (!numbers(2)) return fail("at takes X Y");
            n.loc = Vector2{nums[0], nums[1]};
        } else if (cmd == "parents") {
            std::string r = rest;
            // A second parents line replaces the first rather than adding to it.
            cur->parents.clear();
            for (std::string w = Word(r); !w.empty(); w = Word(r)) cur->parents.push_back(w);
            // BuildSkillTree copies these into the parent array of the node without a further
            // check, so the limit has to hold here.
            if (cur->parents.size() > SkillNode::MAX_PARENTS) return fail("at most two parents");
        } else if (cmd == "title" || cmd == "desc" || cmd == "base") {
            // Word works on rest itself this time, so that only the text is left for Unescape
            // below.
            int l = LangIdx(Word(rest));
            if (l < 0) return fail(cmd + " takes a language (en fr it de es pt ja) and a text");
            auto& texts = cmd == "title" ? n.title : cmd == "desc" ? n.desc : n.baseDesc;
            texts[l] = Unescape(rest);
        } else {
            return fail("unknown command \"" + cmd + "\"");
        }
    }
    return true;
}

}  // namespace

// Works in two passes: all files are parsed first, then the nodes are laid out by index and their
// parent names resolved. That is why a node may name a parent defined after it.
bool BuildSkillTree(const BuildContext& ctx) {
    std::filesystem::path dir = std::filesystem::path(ctx.sourceDir) / "skilltree";
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().extension() == ".txt") files.push_back(e.path());
    // Node order comes from the indices, but images are appended as they are read, so the file
    // order decides their order in the list.
    std::sort(files.begin(), files.end());
    std::map<int, Source> sources;
    std::vector<SkillImg> imgs;
    for (const auto& f : files)
        if (!ParseFile(ctx, f, sources, imgs)) return false;
    if (sources.empty()) {
        ctx.Error("content-src/skilltree holds no node");
        return false;
    }
    // The map is sorted by index, so its last key is the highest. Indices 0, 1 and 5 give a total
    // of 6, and slots 2, 3 and 4 become hidden nodes.
    const int total = sources.rbegin()->first + 1;
    std::map<std::string, int> byName;
    for (const auto& [i, s] : sources) {
        // Parents are looked up by name alone, so two nodes with one name would make a link
        // ambiguous.
        if (byName.count(s.node.name)) {
            ctx.Error(s.where + ": node name \"" + s.node.name + "\" used twice");
            return false;
        }
        byName[s.node.name] = i;
    }
    std::vector<SkillNode> nodes(static_cast<size_t>(total));
    for (int i = 0; i < total; ++i) {
        SkillNode& n = nodes[i];
        auto it = sources.find(i);
        if (it == sources.end()) {
            // Fills the gap so that later nodes keep the index their text gives them, which parent
            // links rely on.
            n.name = "hidden_" + std::to_string(i);
            n.type = SkillNode::TYPE_STR;
            n.value = 0;
            n.cost = 1;
            n.img = -1;
            continue;
        }
        n = it->second.node;
        // Starts at 1 because slot 0 is the English text being copied. If that is missing too, the
        // text stays empty.
        for (int l = 1; l < 7; ++l) {
            if (n.title[l].empty()) n.title[l] = n.title[0];
            if (n.desc[l].empty()) n.desc[l] = n.desc[0];
            if (n.baseDesc[l].empty()) n.baseDesc[l] = n.baseDesc[0];
        }
        // The lookup covers only nodes from the sources, so a filler node cannot be named as a
        // parent.
        for (size_t k = 0; k < it->second.parents.size(); ++k) {
            auto p = byName.find(it->second.parents[k]);
            if (p == byName.end()) {
                ctx.Error(it->second.where + ": parent \"" + it->second.parents[k] + "\" names no node");
                return false;
            }
            n.parent[k] = p->second;
        }
    }
    // Write is handed only the writer and takes the tree from these static members, so they must
    // be set before the call. Reset has to wait until w holds the bytes.
    SkillTree::nodes = std::move(nodes);
    SkillTree::imgs = std::move(imgs);
    RecordWriter w;
    SkillTree::Write(w);
    SkillTree::Reset();
    return WriteContentFile(ctx, SkillTree::TREE_PATH, w.Bytes());
}

namespace {

ContentDumper skillTreeDumper(
    "skill tree file", [](const std::string& path) { return EndsWith(path, "skilltree/data/skilltree.zsx"); },
    [](const std::string& path, std::string& out) {
        bool ok = false;
        RecordReader r(ReadFileBytes(path, ok), path);
        // Testing ok first means Read is not tried on a file that could not be opened; loadError
        // is used only when Read itself failed.
        if (!ok || !SkillTree::Read(r)) {
            out += (ok ? SkillTree::loadError : path + ": cannot open the file") + "\n";
            return false;
        }
        int hidden = 0;
        for (const SkillNode& n : SkillTree::nodes) {
            // Goes by the icon, not the name, so a node given "icon -1" in the sources is counted
            // here as well as the fillers.
            if (n.img < 0) {
                hidden++;
                continue;
            }
            out += "node " + std::to_string(n.ID) + " " + n.name + "\n";
            out += "  type " + TypeName(n.type) + "  value " + std::to_string(n.value) + "  cost " +
                   std::to_string(n.cost) + "  max " + std::to_string(n.max) + "  icon " + std::to_string(n.img) + "\n";
            out += "  at " + FloatText(n.loc.X) + " " + FloatText(n.loc.Y) + "  parents";
            for (int p : n.parent) {
                // A parent value that matches no node gives null and is shown as "-".
                const SkillNode* pn = SkillTree::GetNode(p);
                out += " " + (pn ? pn->name : std::string("-"));
            }
            out += "\n" + LanguageLines("  ", n.title, n.desc);
            // The build copies English into missing languages, so a base text equal to the English
            // one is left out. The English line itself is printed whenever it is not empty.
            for (int l = 0; l < 7; ++l)
                if (!n.baseDesc[l].empty() && (l == 0 || n.baseDesc[l] != n.baseDesc[0]))
                    out += std::string("  base ") + LANGS[l] + " " + Escape(n.baseDesc[l]) + "\n";
        }
        out += std::to_string(hidden) + " hidden nodes\n";
        for (const SkillImg& m : SkillTree::imgs)
            out += "image " + std::to_string(m.img) + " " + FloatText(m.loc.X) + " " + FloatText(m.loc.Y) + " " +
                   FloatText(m.rotation) + " " + FloatText(m.scale.X) + " " + FloatText(m.scale.Y) + "\n";
        SkillTree::Reset();
        return true;
    });

}  // namespace
