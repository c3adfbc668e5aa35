#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "content/ScriptCommand.h"

// One keyframe of an animation: the pose it shows, for how long, whether
// drawing blends toward the next keyframe, and up to eight script lines with
// their parsed commands.
class KeyFrame {
public:
    static constexpr int MAX_SCRIPTS = 8;

    int32_t frameRef = -1;   // pose index in the definition; below 0 ends the animation
    int32_t duration = 0;    // in animation ticks (30 per second); a negative one in a file plays as 0
    bool lerp = false;

    // The script slots are allocated with the first line set (most keyframes
    // have none), then hold MAX_SCRIPTS entries; an empty line is an empty slot,
    // and so is a command of -1.
    std::vector<std::string> script;
    std::vector<ScriptCommand> scriptCommand;

    // Stores line idx and, when it is not empty, its parse. False (with
    // `error` set when given) for a slot outside 0-7 or a line whose keyword's
    // parameter is missing or malformed; a line that names no keyword is kept
    // with an empty command.
    bool SetScript(int idx, const std::string& text, std::string* error = nullptr);

    const std::string& GetScript(int idx) const;
    // The parsed command of slot idx; an empty command (-1) for an empty slot.
    const ScriptCommand& GetScriptCommand(int idx) const;
    // Every slot's command: empty when the keyframe has no script at all.
    std::span<const ScriptCommand> GetScriptCommandArray() const { return scriptCommand; }
    // One past the last slot that holds a line (0 when none).
    int ScriptLineCount() const;
};
