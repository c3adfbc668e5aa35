/*
 * Keeps a keyframe's script lines beside their parsed commands, in two vectors that go from empty
 * to MAX_SCRIPTS entries together. The getters answer a shared empty value for a slot that is not
 * there.
 */
#include "content/KeyFrame.h"

#include "content/ScriptCommandParser.h"

namespace {
const std::string kNoLine;
const ScriptCommand kNoCommand;
}  // namespace

bool KeyFrame::SetScript(int idx, const std::string& text, std::string* error) {
    if (idx < 0 || idx >= MAX_SCRIPTS) {
        if (error)
            *error = "script slot " + std::to_string(idx) + " is outside 0-7";
        return false;
    }
    if (script.empty()) {
        if (text.empty())
            return true;
        script.resize(MAX_SCRIPTS);
        scriptCommand.resize(MAX_SCRIPTS);
    }
    script[idx] = text;
    // Clears the old command first, so none outlives its line. The text stays stored even when
    // parsing fails.
    scriptCommand[idx] = ScriptCommand{};
    if (text.empty())
        return true;
    return ScriptCommandParser::Parse(text, scriptCommand[idx], error) != ScriptCommandParser::PARSE_BAD_PARAM;
}

const std::string& KeyFrame::GetScript(int idx) const {
    return idx >= 0 && idx < int(script.size()) ? script[idx] : kNoLine;
}

const ScriptCommand& KeyFrame::GetScriptCommand(int idx) const {
    return idx >= 0 && idx < int(scriptCommand.size()) ? scriptCommand[idx] : kNoCommand;
}

int KeyFrame::ScriptLineCount() const {
    // Gaps count: lines in slots 0 and 3 give 4.
    for (int i = int(script.size()); i > 0; --i)
        if (!script[i - 1].empty())
            return i;
    return 0;
}
