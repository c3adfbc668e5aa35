#pragma once
#include <array>
#include <atomic>
#include <string>
#include <vector>

#include "content/TranslationMgr.h"
#include "core/Settings.h"

class Character;
class RecordReader;
class RecordWriter;

// A node's lines in one language; no lines when the stored text was empty.
struct TextSeries {
    std::vector<std::string> text;
};

// One answer of a question node. An English text holding "|" offers an item.
struct NodeOption {
    std::array<std::string, TranslationMgr::MAX_LANGUAGES> text;
    std::string action;
    std::string coopAction;
};

// One node of a dialogue tree.
struct DialogNode {
    static constexpr int TOTAL_PRECHECKS = 4, TOTAL_NODE_OPTIONS = 5;
    std::string name;
    std::array<TextSeries, TranslationMgr::MAX_LANGUAGES> text;
    std::vector<NodeOption> option;   // only those whose English text is not empty
    std::array<std::string, TOTAL_PRECHECKS> precheckFlagStr;
    std::array<std::string, TOTAL_PRECHECKS> precheckFlagGoto;
    std::string postSetFlagStr;
    std::string postGoto;
    std::vector<std::string> giveScript;
    std::vector<std::string> storeScript;
};

// One speaker's tree.
struct NPCDialog {
    std::string name;
    std::vector<DialogNode> nodeList;
    // The first node of exactly that name, or -1.
    int GetNodeIdx(const std::string& name) const;
};

// One localised string: its source key (kept in the file, unused at run time)
// and its text in each language.
struct LocPair {
    std::string orig;
    std::array<std::string, TranslationMgr::MAX_LANGUAGES> locStr;
};

// Holds the localised strings ("dialog/data/strings.ztx"), indexed by the
// LocStrings ids in file order.
//
// File: int32 entry count, then per entry `orig` and the seven texts
// (languages 0 to 6), all strings with a 7-bit-encoded length and UTF-8.
class DialogMgr {
public:
    static constexpr const char* STRINGS_PATH = "dialog/data/strings.ztx";

    DialogMgr() = default;

    // Reads the file under the content root, replacing the list, then sets
    // locStringsLoaded. False (with one console line naming the file, entry
    // and field) when the file is missing or damaged; the list is then left empty.
    bool ReadLocText();
    // Reads entries from a reader (the file, or bytes built by a test). On
    // failure `loadError` holds the message and the list is emptied.
    bool ReadLocText(RecordReader& reader);
    static void WriteLocText(RecordWriter& writer, const std::vector<LocPair>& entries);

    // ---- Dialogue trees ("dialog/data/dialog.zdx") ----
    // File: int32 tree count; per tree its name, an int32 node count, then per
    // node: name, 7 texts (lines split at line feeds), 5 options of 9 strings
    // (7 texts, action, coop action), 4 prechecks (flag, node), the flag to
    // set, the follow-up node, the give script and the store script.
    static constexpr const char* DIALOG_PATH = "dialog/data/dialog.zdx";
    std::vector<NPCDialog> dialogList;

    // Reads the trees under the content root; false (with one console line
    // naming the file) when it is missing or damaged.
    bool ReadMaster();
    bool ReadDialog(RecordReader& reader);
    static void WriteDialog(RecordWriter& writer, const std::vector<NPCDialog>& trees);
    // The first tree of exactly that name, or -1.
    int GetDialogIdx(const std::string& name) const;
    // The name a shrine resident's tree is looked up by: role plus the creed's
    // suffix (`Creeds::Suffix`).
    static std::string RoleName(int merchant);
    // Splitting rules of the stored texts and scripts.
    static std::vector<std::string> SplitText(const std::string& stored);
    static std::vector<std::string> SplitScript(const std::string& stored);

    // Texts by id; "" for an id outside the list.
    const std::string& GetLocStr(int id) const;   // current language (Locale::language)
    std::string GetLocString(int id) const { return GetLocStr(id); }
    const std::string& GetEnglishLocStr(int id) const;
    const std::string& GetLocStr(int id, int language) const;

    std::vector<LocPair> locStrings;
    // Set by the content thread once the list is read; the loading screen polls it.
    std::atomic<bool> locStringsLoaded{false};
    std::string loadError;
};
