/*
 * Turns one line of keyframe script text into a command number and its parameter. A constant
 * keyword table is copied by Init into the parser's own command table, which FindKeyword and Parse
 * search, so both find nothing before Init or after Reset. Parse matches a keyword at the start of
 * the line, then reads the rest as that keyword's parameter type demands. ParseString wraps Parse
 * for callers that need no reason for a failure.
 */
#include "content/ScriptCommandParser.h"

#include <cstdint>

namespace {

// A row's position in the table below is its command number, so rows must not be reordered on
// their own. The row count must equal TOTAL_COMMANDS: too many rows do not compile, while too few
// leave null texts at the end, from which Init would build a std::string, which is undefined
// behaviour.
struct BuiltinKeyword {
    const char* text;
    ParamType paramType;
};

// Indexed by the COMMAND_* constants.
constexpr BuiltinKeyword kKeywords[ScriptCommandParser::TOTAL_COMMANDS] = {
    {"joyjump", ParamType::None},
    {"setanim", ParamType::String},
    {"gotoframe", ParamType::Int},
    {"setjump", ParamType::Int},
    {"slide", ParamType::Int},
    {"backup", ParamType::Int},
    {"setatkgoto", ParamType::Int},
    {"setlowergoto", ParamType::Int},
    {"setuppergoto", ParamType::Int},
    {"cleargotos", ParamType::None},
    {"float", ParamType::None},
    {"killme", ParamType::None},
    {"ethereal", ParamType::None},
    {"solid", ParamType::None},
    {"setstronggoto", ParamType::Int},
    {"quake", ParamType::Int},
    {"runjump", ParamType::None},
    {"charge", ParamType::Int},
    {"unfloat", ParamType::None},
    {"ifupgoto", ParamType::Int},
    {"ifdowngoto", ParamType::Int},
    {"rollburn", ParamType::None},
    {"dodgeburn", ParamType::None},
    {"jumpburn", ParamType::None},
    {"showgrabber", ParamType::String},
    {"openchest", ParamType::None},
    {"ladderup", ParamType::None},
    {"ladderdown", ParamType::None},
    {"ladderoffup", ParamType::None},
    {"ladderoffdown", ParamType::None},
    {"onladderdown", ParamType::None},
    {"play", ParamType::String},
    {"sndmove", ParamType::None},
    {"setfall", ParamType::Int},
    {"useitem", ParamType::None},
    {"startchant", ParamType::None},
    {"firechant", ParamType::None},
    {"activateswitch", ParamType::None},
    {"voxjab", ParamType::None},
    {"voxfierce", ParamType::None},
    {"voxhit", ParamType::None},
    {"voxdie", ParamType::None},
    {"voxlaugh", ParamType::None},
    {"voxgrowl", ParamType::None},
    {"voxscream", ParamType::None},
    {"readmessage", ParamType::None},
    {"hidebottle", ParamType::None},
    {"setbuff", ParamType::None},
    {"resetswipes", ParamType::None},
    {"setitemgoto", ParamType::Int},
    {"warp", ParamType::None},
    {"startwarp", ParamType::None},
    {"sorcer", ParamType::None},
    {"setrelgoto", ParamType::Int},
    {"leap", ParamType::None},
    {"aimon", ParamType::None},
    {"aimoff", ParamType::None},
    {"setstrongonlygoto", ParamType::Int},
    {"groundslide", ParamType::Int},
    {"upsidedown", ParamType::None},
    {"setatkonlygoto", ParamType::Int},
    {"setupperonlygoto", ParamType::Int},
    {"rollatk", ParamType::None},
    {"selfbuff", ParamType::None},
    {"ifbuffedgoto", ParamType::Int},
    {"kickriposte", ParamType::None},
    {"ifr25goto", ParamType::Int},
    {"ifr50goto", ParamType::Int},
    {"ifr75goto", ParamType::Int},
    {"setoffgoto", ParamType::Int},
    {"atkcharge", ParamType::None},
    {"strongcharge", ParamType::None},
    {"ifdownedgoto", ParamType::Int},
    {"canstomp", ParamType::None},
    {"cantstomp", ParamType::None},
    {"swordwarp", ParamType::None},
    {"starthang", ParamType::None},
    {"endhang", ParamType::None},
    {"lightcandle", ParamType::None},
    {"ifnotunnelgoto", ParamType::Int},
    {"killdialog", ParamType::None},
    {"gotooff", ParamType::None},
    {"switchtoghost", ParamType::None},
    {"iftargbelowgoto", ParamType::Int},
    {"aircombo", ParamType::None},
    {"iflivinggoto", ParamType::Int},
    {"dmggrabber", ParamType::Int},
    {"setstronglightgoto", ParamType::Int},
    {"cantturn", ParamType::None},
    {"canturn", ParamType::None},
    {"frictionoff", ParamType::None},
    {"frictionon", ParamType::None},
    {"capestep", ParamType::None},
    {"minicapestep", ParamType::None},
    {"poisongrabber", ParamType::Int},
    {"blastgrabber", ParamType::String},
    {"cloakwarp", ParamType::None},
    {"startcloakwarp", ParamType::None},
    {"sndspellcharge", ParamType::None},
    {"setloweronlygoto", ParamType::Int},
    {"ifphasegoto", ParamType::Int},
    {"facetarg", ParamType::None},
    {"setmashthreshgoto", ParamType::Int},
    {"zoombump", ParamType::Int},
    {"resethitswipe", ParamType::None},
    {"weapslide", ParamType::Int},
    {"canroll", ParamType::None},
    {"ifcrazegoto", ParamType::Int},
    {"setstronguppergoto", ParamType::Int},
    {"setstronglowergoto", ParamType::Int},
    {"dropgrabber", ParamType::String},
    {"setjampgoto", ParamType::Int},
    {"skelewarp", ParamType::None},
    {"impale", ParamType::None},
    {"exebarge", ParamType::None},
    {"crushin", ParamType::None},
    {"hidehelm", ParamType::None},
    {"forcehelmhair", ParamType::None},
    {"forcehelmbeard", ParamType::None},
    {"forcenameless", ParamType::None},
};

// Compares against a fixed set, so the result does not depend on the locale, and a negative char
// is harmless, which it would not be if passed straight to isspace.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// A signed decimal int32 with optional white space around it; false for
// anything else (no digits, stray characters, out of range).
bool ParseDecimal(std::string_view s, int32_t& value) {
    size_t i = 0, n = s.size();
    while (i < n && IsBlank(s[i]))
        ++i;
    // The bound is i rather than 0, so a string of blanks ends with n equal to i and is rejected
    // below as having no digits.
    while (n > i && IsBlank(s[n - 1]))
        --n;
    bool negative = false;
    if (i < n && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        ++i;
    }
    // Catches empty text, blanks alone and a sign with nothing after it.
    if (i >= n)
        return false;
    // The magnitude is gathered as a positive number in 64 bits, because that of INT32_MIN,
    // 2147483648, does not fit in an int32.
    int64_t v = 0;
    for (; i < n; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        v = v * 10 + (s[i] - '0');
        // Tested after each digit, so v is at most 2147483648 before the next step and v * 10 + 9
        // cannot overflow 64 bits, however long the digit string is.
        if (v > int64_t(INT32_MAX) + 1)
            return false;
    }
    if (negative)
        v = -v;
    // The loop lets 2147483648 through for both signs; here "-2147483648" passes and "2147483648"
    // fails.
    if (v > INT32_MAX || v < INT32_MIN)
        return false;
    // Written only on success; a failed parse leaves the caller's value as it was.
    value = static_cast<int32_t>(v);
    return true;
}

}  // namespace

// Overwrites each slot, so calling it again restores the built-in table.
void ScriptCommandParser::Init() {
    for (int i = 0; i < TOTAL_COMMANDS; ++i)
        command[i] = ScriptCommandDef{kKeywords[i].text, kKeywords[i].paramType};
}

// Empties the texts instead of removing slots; both searches skip an empty text, which would
// otherwise match the start of any line in Parse.
void ScriptCommandParser::Reset() {
    for (auto& c : command)
        c = ScriptCommandDef{};
}

// Needs the whole keyword to be equal, case included, unlike Parse: "gotoframe 12" gives -1 here,
// while "gotoframe" gives its index.
int ScriptCommandParser::FindKeyword(std::string_view keyword) {
    for (int i = 0; i < TOTAL_COMMANDS; ++i)
        if (!command[i].text.empty() && command[i].text == keyword)
            return i;
    return -1;
}

// The first keyword in table order that begins the line decides the result, and a bad parameter
// ends the search at once. A keyword that starts with an earlier one is therefore out of reach: a
// new "setfallfast" placed after "setfall" would be taken as "setfall" with a bad number. The
// error text is set only for PARSE_BAD_PARAM and only if a string was passed.
int ScriptCommandParser::Parse(std::string_view line, ScriptCommand& out, std::string* error) {
    // Cleared first, and the command is set only once its parameter is accepted, so any result but
    // PARSE_OK leaves an empty slot in out.
    out = ScriptCommand{};
    for (int i = 0; i < TOTAL_COMMANDS; ++i) {
        const std::string& kw = command[i].text;
        // The size test comes before the compare so that a line shorter than the keyword is passed
        // over.
        if (kw.empty() || line.size() < kw.size() || line.compare(0, kw.size(), kw) != 0)
            continue;
        // The parameter starts after the keyword and one separating character.
        std::string_view rest = line.size() > kw.size() ? line.substr(kw.size() + 1) : std::string_view();
        // For "gotoframe 12" the keyword has 9 characters, so rest starts at position 10 and holds
        // "12".
        switch (command[i].paramType) {
            case ParamType::None:
                // Text after a keyword without a parameter is ignored, not reported.
                out.command = i;
                return PARSE_OK;
            case ParamType::String:
                if (rest.empty()) {
                    if (error)
                        *error = "\"" + kw + "\" needs a text parameter";
                    return PARSE_BAD_PARAM;
                }
                out.command = i;
                // Kept exactly as written, further blanks included, whereas ParseDecimal trims
                // them.
                out.sParam = std::string(rest);
                return PARSE_OK;
            case ParamType::Int: {
                int32_t v = 0;
                if (!ParseDecimal(rest, v)) {
                    if (error)
                        *error = "\"" + kw + "\" needs a decimal integer parameter";
                    return PARSE_BAD_PARAM;
                }
                out.command = i;
                out.iParam = v;
                return PARSE_OK;
            }
        }
    }
    // Also the result for an empty line, since the keywords in use are longer than it.
    return PARSE_NO_MATCH;
}

// Folds "no keyword" and "bad parameter" into one nullopt; call Parse where the two must be told
// apart.
std::optional<ScriptCommand> ScriptCommandParser::ParseString(std::string_view line) {
    ScriptCommand c;
    if (Parse(line, c) != PARSE_OK)
        return std::nullopt;
    return c;
}
