#pragma once
#include <cstdint>
#include <string>

// How a script keyword takes its parameter.
enum class ParamType : int32_t { None = 0, String = 1, Int = 2 };

// One keyword of the keyframe script language.
struct ScriptCommandDef {
    std::string text;
    ParamType paramType = ParamType::None;
};

// One parsed keyframe script line: the keyword's index in the keyword table
// and its integer or text parameter. A command of -1 is an empty slot (a line
// that named no keyword, or no line at all).
struct ScriptCommand {
    int32_t command = -1;
    int32_t iParam = -1;
    std::string sParam;

    bool IsEmpty() const { return command < 0; }
    bool operator==(const ScriptCommand&) const = default;
};
