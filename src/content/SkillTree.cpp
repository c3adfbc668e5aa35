/*
 * Loads the skill tree from its binary file, checks it and writes it back in the same layout. Read
 * fills local lists and replaces the shared static nodes and imgs only after the last field has
 * been read, then builds the titles for the current language. Node indices serve as identities:
 * parent links refer to them, so the order of nodes in the file matters.
 */
#include "content/SkillTree.h"

#include "content/CatalogReader.h"
#include "core/FileMgr.h"
#include "core/GameConsole.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"
#include "core/Settings.h"

namespace {
// Name, 21 texts, 6 int32, 2 floats, img: at least this many bytes a node.
constexpr size_t MIN_NODE_BYTES = 22 + 6 * 4 + 2 * 4 + 4;
// The exact size of an image record, 24 bytes: img and five floats.
constexpr size_t IMG_BYTES = 4 + 5 * 4;
}  // namespace

// The Reset covers failures in which Read is not reached, so nodes of an earlier load do not
// remain.
bool SkillTree::Init() {
    bool ok = FileMgr::ReadWith(TREE_PATH, loadError, [](RecordReader& r) { return Read(r); });
    if (!ok) Reset();
    return ok;
}

bool SkillTree::Read(RecordReader& reader) {
    CatalogReader in(reader);
    std::vector<SkillNode> read;
    int32_t count = in.Count("node count", MIN_NODE_BYTES);
    // Reserves for at most 1024 nodes whatever the count says; a larger list still loads, growing
    // as nodes arrive.
    read.reserve(static_cast<size_t>(std::min<int32_t>(count, 1024)));
    for (int32_t i = 0; i < count && in.Ok(); ++i) {
        in.Record("node", i);
        SkillNode& n = read.emplace_back();
        // Not stored in the file; it equals the index that GetNode takes.
        n.ID = i;
        n.name = in.Key("name");
        for (auto& t : n.title) t = in.Text("title");
        for (auto& t : n.desc) t = in.Text("desc");
        for (auto& t : n.baseDesc) t = in.Text("baseDesc");
        n.type = in.Int("type");
        n.value = in.Int("value");
        n.cost = in.Int("cost");
        n.parent[0] = in.Int("parent", 0);
        n.parent[1] = in.Int("parent", 1);
        n.loc.X = in.Float("loc", 0);
        n.loc.Y = in.Float("loc", 1);
        n.img = in.Int("img");
        // Derived, so it must follow the reading of type and cost: TYPE_STR at cost 1 gives 5, at
        // cost 2 gives 1.
        n.max = SkillNode::MaxFor(n.type, n.cost);
    }
    std::vector<SkillImg> images;
    // After a failed node no image count is read, and 0 skips the loop below.
    int32_t imgCount = in.Ok() ? in.Count("image count", IMG_BYTES) : 0;
    images.reserve(static_cast<size_t>(std::min<int32_t>(imgCount, 1024)));
    for (int32_t i = 0; i < imgCount && in.Ok(); ++i) {
        in.Record("image", i);
        SkillImg& m = images.emplace_back();
        m.img = in.Int("img");
        m.loc.X = in.Float("loc", 0);
        m.loc.Y = in.Float("loc", 1);
        m.rotation = in.Float("rotation");
        m.scale.X = in.Float("scale", 0);
        m.scale.Y = in.Float("scale", 1);
    }
    // A failed read drops the previous tree too, so nodes and imgs are either both from one good
    // file or both empty.
    if (!in.Ok()) {
        loadError = in.Message();
        nodes.clear();
        imgs.clear();
        return false;
    }
    // A parent that names no node reads as none.
    const int total = static_cast<int>(read.size());
    // Links are checked only now because a node may name a later one. With 10 nodes, -1 to 9 stay,
    // while 10 and -2 become -1.
    int badParents = 0;
    for (SkillNode& n : read)
        for (int& p : n.parent)
            if (p < -1 || p >= total) {
                p = -1;
                badParents++;
            }
    if (badParents > 0)
        GameConsole::WriteLine(std::string(TREE_PATH) + ": " + std::to_string(badParents) +
                               " parent link(s) name no node and are read as none");
    // Only a warning: the surplus nodes stay in the tree.
    if (total > SkillTree::MAX_TREE_UNLOCKS)
        GameConsole::WriteLine(std::string(TREE_PATH) + ": nodes past " + std::to_string(SkillTree::MAX_TREE_UNLOCKS) +
                               " cannot be unlocked");
    loadError.clear();
    nodes = std::move(read);
    imgs = std::move(images);
    // Works on the shared nodes, so it has to come after the move.
    RefreshTitles();
    return true;
}

// Field order must match Read exactly. ID, max and titleStr are left out because loading derives
// them again.
void SkillTree::Write(RecordWriter& w) {
    w.WriteInt32(static_cast<int32_t>(nodes.size()));
    for (const SkillNode& n : nodes) {
        w.WriteString(n.name);
        for (const auto& t : n.title) w.WriteString(t);
        for (const auto& t : n.desc) w.WriteString(t);
        for (const auto& t : n.baseDesc) w.WriteString(t);
        w.WriteInt32(n.type);
        w.WriteInt32(n.value);
        w.WriteInt32(n.cost);
        w.WriteInt32(n.parent[0]);
        w.WriteInt32(n.parent[1]);
        w.WriteSingle(n.loc.X);
        w.WriteSingle(n.loc.Y);
        w.WriteInt32(n.img);
    }
    w.WriteInt32(static_cast<int32_t>(imgs.size()));
    for (const SkillImg& m : imgs) {
        w.WriteInt32(m.img);
        w.WriteSingle(m.loc.X);
        w.WriteSingle(m.loc.Y);
        w.WriteSingle(m.rotation);
        w.WriteSingle(m.scale.X);
        w.WriteSingle(m.scale.Y);
    }
}

void SkillTree::RefreshTitles() {
    // A language outside 0 to 6 falls back to 0, as does a node whose title in the chosen language
    // is empty.
    const int lang = Locale::language >= 0 && Locale::language < SkillNode::LANGUAGES ? Locale::language : 0;
    for (SkillNode& n : nodes) n.titleStr = n.title[lang].empty() ? n.title[0] : n.title[lang];
}

