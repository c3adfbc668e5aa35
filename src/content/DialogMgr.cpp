/*
 * Loads the localised strings and the dialogue trees from their binary files, writes both formats
 * back and answers lookups by id or name. ReadLocText() and ReadMaster resolve a path, open a
 * reader on it and hand it to the parsing method. Parsing fills a local list and moves it into the
 * manager only after the whole file has read cleanly; a failure empties the manager's list and
 * leaves the message in loadError, which both formats share. The files carry no field names, so
 * readers and writers must keep the same field order.
 */
#include "content/DialogMgr.h"
#include "core/Settings.h"

#include <algorithm>

#include "content/CatalogReader.h"
#include "content/LocStrings.h"
#include "core/FileMgr.h"
#include "core/GameConsole.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"
#include "platform/Content.h"

bool DialogMgr::ReadLocText() {
    GameConsole::WriteLine("Reading loc text...");
    std::string path = FileMgr::ResolvePath(STRINGS_PATH);
    // A refused path gets a reader over no bytes that is marked as failed, so it goes through the
    // same error report as a damaged file.
    RecordReader reader = path.empty() ? RecordReader({}, STRINGS_PATH) : RecordReader::FromFile(path, STRINGS_PATH);
    if (path.empty())
        reader.Fail("refused file name");
    if (!ReadLocText(reader)) {
        GameConsole::WriteLine(loadError);
        return false;
    }
    GameConsole::WriteLine("Read loc text.");
    // Set last, after the list has been moved into place: a thread that sees true in this atomic
    // also sees the finished strings.
    locStringsLoaded = true;
    // The modal dialogs build their accept prompt themselves: no legend to set up here.
    return true;
}

bool DialogMgr::ReadLocText(RecordReader& reader) {
    CatalogReader in(reader);
    std::vector<LocPair> entries;
    // Each entry holds eight strings of at least one length byte each.
    int32_t count = in.Count("entry count", 8);
    // Lookups go by LocStrings id, so a shorter file would leave some ids without text; extra
    // entries are accepted.
    if (in.Ok() && count < LocStrings::TOTAL_STRINGS)
        in.Fail("entry count", "entry count " + std::to_string(count) + " is below the " +
                                   std::to_string(LocStrings::TOTAL_STRINGS) + " string ids");
    // Grown as entries are read, so a count that lies costs no memory up front.
    entries.reserve(static_cast<size_t>(std::min<int32_t>(count, LocStrings::TOTAL_STRINGS + 1024)));
    for (int32_t i = 0; i < count && in.Ok(); ++i) {
        in.Record("entry", i);
        LocPair& e = entries.emplace_back();
        e.orig = in.Key("orig");
        for (int l = 0; l < TranslationMgr::MAX_LANGUAGES; ++l)
            e.locStr[l] = in.Text("locStr", l);
    }
    // Entries read before the error are dropped, so lookups then give "" for every id and not a
    // mix of old and new texts.
    if (!in.Ok()) {
        loadError = in.Message();
        locStrings.clear();
        return false;
    }
    loadError.clear();
    locStrings = std::move(entries);
    return true;
}

void DialogMgr::WriteLocText(RecordWriter& w, const std::vector<LocPair>& entries) {
    w.WriteInt32(static_cast<int32_t>(entries.size()));
    for (const LocPair& e : entries) {
        w.WriteString(e.orig);
        for (const std::string& s : e.locStr)
            w.WriteString(s);
    }
}

const std::string& DialogMgr::GetLocStr(int id, int language) const {
    // Static, so the returned reference stays valid after the call. References into locStrings
    // hold only until the list is replaced.
    static const std::string empty;
    if (id < 0 || static_cast<size_t>(id) >= locStrings.size())
        return empty;
    return locStrings[id].locStr[TranslationMgr::Clamp(language)];
}

const std::string& DialogMgr::GetLocStr(int id) const { return GetLocStr(id, Locale::language); }

const std::string& DialogMgr::GetEnglishLocStr(int id) const {
    return GetLocStr(id, TranslationMgr::LANGUAGE_ENGLISH);
}

// ---- Dialogue trees -------------------------------------------------------


int NPCDialog::GetNodeIdx(const std::string& n) const {
    for (size_t i = 0; i < nodeList.size(); ++i)
        if (nodeList[i].name == n) return static_cast<int>(i);
    return -1;
}

// Cuts at each line feed and keeps empty pieces: "a\n\nb" gives "a", "" and "b", and "a\n" gives
// "a" and "". Empty text gives no lines at all, not one empty line.
std::vector<std::string> DialogMgr::SplitText(const std::string& stored) {
    std::vector<std::string> lines;
    if (stored.empty()) return lines;
    size_t start = 0;
    for (;;) {
        size_t lf = stored.find('\n', start);
        lines.push_back(stored.substr(start, lf == std::string::npos ? std::string::npos : lf - start));
        if (lf == std::string::npos) break;
        start = lf + 1;
    }
    return lines;
}

// Drops each carriage return before splitting, so a script stored with CR LF line ends gives lines
// without a trailing CR. Dialogue texts go straight to SplitText and keep theirs.
std::vector<std::string> DialogMgr::SplitScript(const std::string& stored) {
    if (stored.empty()) return {};
    std::string s;
    s.reserve(stored.size());
    for (char ch : stored)
        if (ch != '\r') s += ch;
    return SplitText(s);
}

bool DialogMgr::ReadMaster() {
    GameConsole::WriteLine("Reading dialogue trees...");
    std::string path = FileMgr::ResolvePath(DIALOG_PATH);
    RecordReader reader = path.empty() ? RecordReader({}, DIALOG_PATH) : RecordReader::FromFile(path, DIALOG_PATH);
    if (path.empty()) reader.Fail("refused file name");
    if (!ReadDialog(reader)) {
        GameConsole::WriteLine(loadError);
        return false;
    }
    GameConsole::WriteLine("Read " + std::to_string(dialogList.size()) + " dialogue trees.");
    return true;
}

bool DialogMgr::ReadDialog(RecordReader& reader) {
    CatalogReader in(reader);
    std::vector<NPCDialog> trees;
    // A tree is at least a name byte and a node count.
    int32_t count = in.Count("tree count", 5);
    for (int32_t t = 0; t < count && in.Ok(); ++t) {
        in.Record("tree", t);
        NPCDialog& tree = trees.emplace_back();
        tree.name = in.Key("name");
        // A node is at least 7 + 45 + 8 + 4 one-byte strings.
        int32_t nodes = in.Count("node count", 64);
        for (int32_t n = 0; n < nodes && in.Ok(); ++n) {
            in.Record("node", n);
            DialogNode& node = tree.nodeList.emplace_back();
            node.name = in.Key("name");
            for (int l = 0; l < TranslationMgr::MAX_LANGUAGES; ++l)
                node.text[l].text = SplitText(in.Text("text", l));
            for (int o = 0; o < DialogNode::TOTAL_NODE_OPTIONS; ++o) {
                // All nine strings are read even for an option that is dropped below, since the
                // next field starts right after them.
                NodeOption opt;
                for (int l = 0; l < TranslationMgr::MAX_LANGUAGES; ++l)
                    opt.text[l] = in.Text("option text", o);
                opt.action = in.Text("option action", o);
                opt.coopAction = in.Text("option coop action", o);
                // Options without English text are squeezed out, so an index in the list need not
                // be the stored position: with slots 0 and 2 filled, slot 2 becomes option[1].
                if (!opt.text[TranslationMgr::LANGUAGE_ENGLISH].empty()) node.option.push_back(std::move(opt));
            }
            for (int k = 0; k < DialogNode::TOTAL_PRECHECKS; ++k) {
                node.precheckFlagStr[k] = in.Text("precheck flag", k);
                node.precheckFlagGoto[k] = in.Text("precheck goto", k);
            }
            node.postSetFlagStr = in.Text("post flag");
            node.postGoto = in.Text("post goto");
            node.giveScript = SplitScript(in.Text("give script"));
            node.storeScript = SplitScript(in.Text("store script"));
        }
    }
    if (!in.Ok()) {
        loadError = in.Message();
        dialogList.clear();
        return false;
    }
    loadError.clear();
    dialogList = std::move(trees);
    return true;
}

// Reverses SplitText by putting a line feed between lines but not after the last: "a" and "b" give
// "a\nb". A list of one empty line is written as "" and reads back as no lines.
static std::string JoinLines(const std::vector<std::string>& lines) {
    std::string s;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) s += '\n';
        s += lines[i];
    }
    return s;
}

void DialogMgr::WriteDialog(RecordWriter& w, const std::vector<NPCDialog>& trees) {
    w.WriteInt32(static_cast<int32_t>(trees.size()));
    for (const NPCDialog& tree : trees) {
        w.WriteString(tree.name);
        w.WriteInt32(static_cast<int32_t>(tree.nodeList.size()));
        for (const DialogNode& node : tree.nodeList) {
            w.WriteString(node.name);
            for (const TextSeries& ts : node.text)
                w.WriteString(JoinLines(ts.text));
            // The file has a fixed five option slots per node, so missing ones are padded with
            // empty strings; options past the fifth are not written.
            for (int o = 0; o < DialogNode::TOTAL_NODE_OPTIONS; ++o) {
                static const NodeOption none;
                // Both branches are const objects of one type, so the reference binds without
                // copying an option.
                const NodeOption& opt = o < static_cast<int>(node.option.size()) ? node.option[o] : none;
                for (const std::string& t : opt.text)
                    w.WriteString(t);
                w.WriteString(opt.action);
                w.WriteString(opt.coopAction);
            }
            for (int k = 0; k < DialogNode::TOTAL_PRECHECKS; ++k) {
                w.WriteString(node.precheckFlagStr[k]);
                w.WriteString(node.precheckFlagGoto[k]);
            }
            w.WriteString(node.postSetFlagStr);
            w.WriteString(node.postGoto);
            w.WriteString(JoinLines(node.giveScript));
            w.WriteString(JoinLines(node.storeScript));
        }
    }
}

std::string DialogMgr::RoleName(int merchant) {
    // Slot 0 is a filler so that merchant numbers 1 to 8 index the table directly: 3 gives
    // "smith", while 0 and 9 give "".
    static const char* const names[] = {"", "priest", "merchant", "smith", "mage", "chemist", "guide", "leader",
                                        "sellsword"};
    return merchant >= 1 && merchant <= 8 ? names[merchant] : "";
}

int DialogMgr::GetDialogIdx(const std::string& n) const {
    for (size_t i = 0; i < dialogList.size(); ++i)
        if (dialogList[i].name == n) return static_cast<int>(i);
    return -1;
}

