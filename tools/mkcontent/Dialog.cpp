// Dialogue trees: content-src/dialog/*.txt (read in name order) ->
// "dialog/data/dialog.zdx".
//
// One command per line, the first word naming it (leading blanks ignored,
// '#' lines skipped):
//   tree NAME                a new tree spoken by characters of that name
//   node NAME                a new node of the current tree
//   text LANG PAGE           one page of the node's text; LANG is en fr it de
//                            es pt ja; a language without pages speaks the English ones
//   option TARGET TEXT       an answer leading to node TARGET ("item|name" in
//                            TEXT asks for that item)
//   coop TARGET              the last option's node for the co-op player
//   precheck FLAG TARGET     with the flag set the node becomes TARGET (at most 4)
//   flag FLAG                set on the main player when the node runs
//   then NODE                the node that follows the pages
//   give ITEM                handed over when the pages end
//   store ENTRY              one entry of the node's store script (blanks kept)
//
// A tree that points nowhere is refused, naming the line: an option, coop,
// then, precheck or "returnlevel" naming a node the tree lacks; a give, "N:"
// or "flag|" entry, or a shop list's entry, naming an item the catalog lacks;
// a store script that begins with a directive (and so is a shop list) but
// names no item.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "content/DialogMgr.h"
#include "content/LootCatalog.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"
#include "menu/NPCStore.h"
#include "mkcontent/Catalogs.h"

using namespace catalogs;

namespace {

const char* const LANGS[] = {"en", "fr", "it", "de", "es", "pt", "ja"};

int LangIdx(const std::string& s) {
    for (int i = 0; i < 7; ++i)
        if (s == LANGS[i]) return i;
    return -1;
}

// Splits off the first word; the rest keeps its inner blanks.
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

// A name a line of the sources points at, checked once every tree is read.
struct Ref {
    std::string where;   // "file:line"
    size_t tree = 0;
    bool item = false;   // an item key, else a node of the tree
    std::string name;
};

// The item named by a store entry that offers or tests one ("N:name",
// "flag|name", or a bare name in a shop list), "" for none.
std::string StoreItem(const std::string& entry, bool shop) {
    if (entry.find(' ') != std::string::npos) return "";
    if (size_t colon = entry.find(':'); colon != std::string::npos) return entry.substr(colon + 1);
    if (size_t bar = entry.find('|'); bar != std::string::npos) return entry.substr(bar + 1);
    return shop ? entry : "";
}

// The store script's references, with the line of each entry.
void StoreRefs(const BuildContext& ctx, size_t tree, const DialogNode& node, const std::vector<std::string>& lines,
               std::vector<Ref>& refs) {
    if (node.storeScript.empty()) return;
    const bool shop = !NPCStore::IsKeyword(node.storeScript.front());
    bool anyItem = false;
    for (size_t i = 0; i < node.storeScript.size(); ++i) {
        const std::string& e = node.storeScript[i];
        if (std::string target = NPCStore::ReturnLevelTarget(e); !target.empty())
            refs.push_back({lines[i], tree, false, target});
        if (std::string item = StoreItem(e, shop); !item.empty()) {
            refs.push_back({lines[i], tree, true, item});
            anyItem = true;
        }
    }
    if (shop && !anyItem && node.storeScript.front().find(' ') != std::string::npos)
        ctx.Error(lines[0] + ": node \"" + node.name + "\" begins its store script with a directive, so it is a shop"
                  " list, and names no item (put the service keyword first)");
}

void FinishNode(DialogNode* node, std::array<std::vector<std::string>, 7>& pages) {
    if (!node) return;
    for (int l = 0; l < 7; ++l)
        node->text[l].text = pages[l].empty() ? pages[0] : pages[l];
    for (auto& p : pages) p.clear();
}

bool ParseFile(const BuildContext& ctx, const std::filesystem::path& file, std::vector<NPCDialog>& trees,
               std::vector<Ref>& refs) {
    std::ifstream in(file);
    if (!in) {
        ctx.Error("cannot read " + file.string());
        return false;
    }
    std::string line;
    int lineNo = 0;
    DialogNode* node = nullptr;
    std::array<std::vector<std::string>, 7> pages;
    int prechecks = 0;
    std::vector<std::string> storeLines;   // "file:line" of each store entry of the node
    auto where = [&] { return file.filename().string() + ":" + std::to_string(lineNo); };
    auto finish = [&] {
        if (node) StoreRefs(ctx, trees.size() - 1, *node, storeLines, refs);
        storeLines.clear();
        FinishNode(node, pages);
    };
    auto nodeRef = [&](const std::string& name) {
        if (!name.empty()) refs.push_back({where(), trees.size() - 1, false, name});
    };
    while (std::getline(in, line)) {
        ++lineNo;
        std::string rest = line;
        std::string cmd = Word(rest);
        if (cmd.empty() || cmd[0] == '#') continue;
        if (cmd == "tree") {
            finish();
            node = nullptr;
            trees.emplace_back().name = rest;
            continue;
        }
        if (trees.empty()) {
            ctx.Error(where() + ": a tree line comes first");
            return false;
        }
        if (cmd == "node") {
            finish();
            node = &trees.back().nodeList.emplace_back();
            node->name = rest;
            prechecks = 0;
            continue;
        }
        if (!node) {
            ctx.Error(where() + ": a node line comes before \"" + cmd + "\"");
            return false;
        }
        if (cmd == "text") {
            int l = LangIdx(Word(rest));
            if (l < 0) {
                ctx.Error(where() + ": text takes a language (en fr it de es pt ja) and a page");
                return false;
            }
            pages[l].push_back(Unescape(rest));
        } else if (cmd == "option") {
            if (node->option.size() >= DialogNode::TOTAL_NODE_OPTIONS) {
                ctx.Error(where() + ": more than 5 options");
                return false;
            }
            NodeOption& o = node->option.emplace_back();
            o.action = Word(rest);
            if (rest.empty()) {
                ctx.Error(where() + ": option takes a target node and a text");
                return false;
            }
            o.text.fill(rest);
            nodeRef(o.action);
        } else if (cmd == "coop") {
            if (node->option.empty()) {
                ctx.Error(where() + ": coop follows an option");
                return false;
            }
            node->option.back().coopAction = rest;
            nodeRef(rest);
        } else if (cmd == "precheck") {
            if (prechecks >= DialogNode::TOTAL_PRECHECKS) {
                ctx.Error(where() + ": more than 4 prechecks");
                return false;
            }
            node->precheckFlagStr[prechecks] = Word(rest);
            node->precheckFlagGoto[prechecks++] = rest;
            nodeRef(rest);
        } else if (cmd == "flag") {
            node->postSetFlagStr = rest;
        } else if (cmd == "then") {
            node->postGoto = rest;
            nodeRef(rest);
        } else if (cmd == "give") {
            node->giveScript.push_back(rest);
            if (!rest.empty()) refs.push_back({where(), trees.size() - 1, true, rest});
        } else if (cmd == "store") {
            node->storeScript.push_back(rest);
            storeLines.push_back(where());
        } else {
            ctx.Error(where() + ": unknown command \"" + cmd + "\"");
            return false;
        }
    }
    finish();
    return true;
}

// Every reference names a node of its tree or an item of the built catalog.
void CheckRefs(const BuildContext& ctx, const std::vector<NPCDialog>& trees, const std::vector<Ref>& refs) {
    LootCatalog loot;
    bool lootOk = false;
    {
        const std::string path = ctx.outDir + "/" + LootCatalog::LOOT_PATH;
        bool ok = false;
        RecordReader r(ReadFileBytes(path, ok), path);
        lootOk = ok && loot.Read(r);
    }
    for (const Ref& ref : refs) {
        const NPCDialog& tree = trees[ref.tree];
        if (!ref.item) {
            if (tree.GetNodeIdx(ref.name) < 0)
                ctx.Error(ref.where + ": tree \"" + tree.name + "\" has no node \"" + ref.name + "\"");
            continue;
        }
        int category = -1, idx = -1;
        if (!lootOk) {
            ctx.Error(ref.where + ": the item catalog cannot be read to find \"" + ref.name + "\"");
            return;
        }
        if (!loot.FindLoot(ref.name, category, idx))
            ctx.Error(ref.where + ": no item \"" + ref.name + "\" in the item catalog");
    }
}

}  // namespace

bool BuildDialog(const BuildContext& ctx) {
    std::filesystem::path dir = std::filesystem::path(ctx.sourceDir) / "dialog";
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().extension() == ".txt") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::vector<NPCDialog> trees;
    std::vector<Ref> refs;
    for (const auto& f : files)
        if (!ParseFile(ctx, f, trees, refs)) return false;
    CheckRefs(ctx, trees, refs);
    if (ctx.failed) return false;
    RecordWriter w;
    DialogMgr::WriteDialog(w, trees);
    return WriteContentFile(ctx, DialogMgr::DIALOG_PATH, w.Bytes());
}

namespace {

ContentDumper dialogDumper(
    "dialogue file", [](const std::string& path) { return EndsWith(path, "dialog/data/dialog.zdx"); },
    [](const std::string& path, std::string& out) {
        bool ok = false;
        RecordReader r(ReadFileBytes(path, ok), path);
        DialogMgr mgr;
        if (!ok || !mgr.ReadDialog(r)) {
            out += (ok ? mgr.loadError : path + ": cannot open the file") + "\n";
            return false;
        }
        for (const NPCDialog& t : mgr.dialogList) {
            out += "tree " + t.name + "\n";
            for (const DialogNode& n : t.nodeList) {
                out += "  node " + n.name + "\n";
                for (int l = 0; l < 7; ++l)
                    for (const std::string& page : n.text[l].text)
                        out += std::string("    text ") + LANGS[l] + " " + Escape(page) + "\n";
                for (const NodeOption& o : n.option) {
                    out += "    option " + o.action + " " + o.text[0] + "\n";
                    if (!o.coopAction.empty()) out += "    coop " + o.coopAction + "\n";
                }
                for (int k = 0; k < DialogNode::TOTAL_PRECHECKS; ++k)
                    if (!n.precheckFlagStr[k].empty() || !n.precheckFlagGoto[k].empty())
                        out += "    precheck " + n.precheckFlagStr[k] + " " + n.precheckFlagGoto[k] + "\n";
                if (!n.postSetFlagStr.empty()) out += "    flag " + n.postSetFlagStr + "\n";
                if (!n.postGoto.empty()) out += "    then " + n.postGoto + "\n";
                for (const std::string& g : n.giveScript) out += "    give " + g + "\n";
                for (const std::string& s : n.storeScript) out += "    store " + s + "\n";
            }
        }
        return true;
    });

}  // namespace
