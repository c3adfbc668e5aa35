#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "content/ScriptCommand.h"

// The keyword table of the keyframe scripts and the parse of one script line.
// The table is built once by Init() during game initialisation, before the
// content thread reads any character definition; afterwards it is only read.
class ScriptCommandParser {
public:
    static constexpr int TOTAL_COMMANDS = 120;

    static constexpr int COMMAND_JOYJUMP = 0;
    static constexpr int COMMAND_SETANIM = 1;
    static constexpr int COMMAND_GOTOFRAME = 2;
    static constexpr int COMMAND_SETJUMP = 3;
    static constexpr int COMMAND_SLIDE = 4;
    static constexpr int COMMAND_BACKUP = 5;
    static constexpr int COMMAND_SETATKGOTO = 6;
    static constexpr int COMMAND_SETLOWERGOTO = 7;
    static constexpr int COMMAND_SETUPPERGOTO = 8;
    static constexpr int COMMAND_CLEARGOTOS = 9;
    static constexpr int COMMAND_FLOAT = 10;
    static constexpr int COMMAND_KILLME = 11;
    static constexpr int COMMAND_ETHEREAL = 12;
    static constexpr int COMMAND_SOLID = 13;
    static constexpr int COMMAND_SETSTRONGGOTO = 14;
    static constexpr int COMMAND_QUAKE = 15;
    static constexpr int COMMAND_RUNJUMP = 16;
    static constexpr int COMMAND_CHARGE = 17;
    static constexpr int COMMAND_UNFLOAT = 18;
    static constexpr int COMMAND_IFUPGOTO = 19;
    static constexpr int COMMAND_IFDOWNGOTO = 20;
    static constexpr int COMMAND_ROLLBURN = 21;
    static constexpr int COMMAND_DODGEBURN = 22;
    static constexpr int COMMAND_JUMPBURN = 23;
    static constexpr int COMMAND_SHOWGRABBER = 24;
    static constexpr int COMMAND_OPENCHEST = 25;
    static constexpr int COMMAND_LADDERUP = 26;
    static constexpr int COMMAND_LADDERDOWN = 27;
    static constexpr int COMMAND_LADDER_UP_OFF = 28;
    static constexpr int COMMAND_LADDER_DOWN_OFF = 29;
    static constexpr int COMMAND_ONLADDERDOWN = 30;
    static constexpr int COMMAND_PLAY = 31;
    static constexpr int COMMAND_SNDMOVE = 32;
    static constexpr int COMMAND_SETFALL = 33;
    static constexpr int COMMAND_USEITEM = 34;
    static constexpr int COMMAND_START_CHANT = 35;
    static constexpr int COMMAND_FIRE_CHANT = 36;
    static constexpr int COMMAND_ACTIVATE_SWITCH = 37;
    static constexpr int COMMAND_VOX_JAB = 38;
    static constexpr int COMMAND_VOX_FIERCE = 39;
    static constexpr int COMMAND_VOX_HIT = 40;
    static constexpr int COMMAND_VOX_DIE = 41;
    static constexpr int COMMAND_VOX_LAUGH = 42;
    static constexpr int COMMAND_VOX_GROWL = 43;
    static constexpr int COMMAND_VOX_SCREAM = 44;
    static constexpr int COMMAND_READ_MESSAGE = 45;
    static constexpr int COMMAND_HIDE_BOTTLE = 46;
    static constexpr int COMMAND_SET_BUFF = 47;
    static constexpr int COMMAND_RESET_SWIPES = 48;
    static constexpr int COMMAND_SET_ITEM_GOTO = 49;
    static constexpr int COMMAND_WARP = 50;
    static constexpr int COMMAND_STARTWARP = 51;
    static constexpr int COMMAND_SORCER = 52;
    static constexpr int COMMAND_SET_REL_GOTO = 53;
    static constexpr int COMMAND_LEAP = 54;
    static constexpr int COMMAND_AIM_ON = 55;
    static constexpr int COMMAND_AIM_OFF = 56;
    static constexpr int COMMAND_SET_STRONG_ONLY_GOTO = 57;
    static constexpr int COMMAND_GROUND_SLIDE = 58;
    static constexpr int COMMAND_UPSIDE_DOWN = 59;
    static constexpr int COMMAND_SET_ATK_ONLY_GOTO = 60;
    static constexpr int COMMAND_SET_UPPER_ONLY_GOTO = 61;
    static constexpr int COMMAND_ROLL_ATK = 62;
    static constexpr int COMMAND_SELF_BUFF = 63;
    static constexpr int COMMAND_IF_BUFFED_GOTO = 64;
    static constexpr int COMMAND_KICK_RIPOSTE = 65;
    static constexpr int COMMAND_IF_R_25_GOTO = 66;
    static constexpr int COMMAND_IF_R_50_GOTO = 67;
    static constexpr int COMMAND_IF_R_75_GOTO = 68;
    static constexpr int COMMAND_SET_OFF_GOTO = 69;
    static constexpr int COMMAND_ATK_CHARGE = 70;
    static constexpr int COMMAND_STRONG_CHARGE = 71;
    static constexpr int COMMAND_IF_DOWNED_GOTO = 72;
    static constexpr int COMMAND_CAN_STOMP = 73;
    static constexpr int COMMAND_CANT_STOMP = 74;
    static constexpr int COMMAND_SWORD_WARP = 75;
    static constexpr int COMMAND_START_HANG = 76;
    static constexpr int COMMAND_END_HANG = 77;
    static constexpr int COMMAND_LIGHT_CANDLE = 78;
    static constexpr int COMMAND_IF_NO_TUNNEL = 79;
    static constexpr int COMMAND_KILL_DIALOG = 80;
    static constexpr int COMMAND_GOTO_OFF = 81;
    static constexpr int COMMAND_SWITCH_TO_GHOST = 82;
    static constexpr int COMMAND_IF_TARG_BELOW_GOTO = 83;
    static constexpr int COMMAND_AIR_COMBO = 84;
    static constexpr int COMMAND_IF_LIVING_GOTO = 85;
    static constexpr int COMMAND_DMG_GRABBER = 86;
    static constexpr int COMMAND_SET_STRONG_LIGHT_GOTO = 87;
    static constexpr int COMMAND_CANT_TURN = 88;
    static constexpr int COMMAND_CAN_TURN = 89;
    static constexpr int COMMAND_FRICTION_OFF = 90;
    static constexpr int COMMAND_FRICTION_ON = 91;
    static constexpr int COMMAND_CAPE_STEP = 92;
    static constexpr int COMMAND_MINI_CAPE_STEP = 93;
    static constexpr int COMMAND_POISON_GRABBER = 94;
    static constexpr int COMMAND_BLAST_GRABBER = 95;
    static constexpr int COMMAND_CLOAK_WARP = 96;
    static constexpr int COMMAND_START_CLOAK_WARP = 97;
    static constexpr int COMMAND_PLAY_SPELL_CHARGE = 98;
    static constexpr int COMMAND_SET_LOWER_ONLY_GOTO = 99;
    static constexpr int COMMAND_IF_PHASE_GOTO = 100;
    static constexpr int COMMAND_FACE_TARG = 101;
    static constexpr int COMMAND_SET_MASH_THRESH_GOTO = 102;
    static constexpr int COMMAND_ZOOM_BUMP = 103;
    static constexpr int COMMAND_RESET_HIT_SWIPE = 104;
    static constexpr int COMMAND_WEAP_SLIDE = 105;
    static constexpr int COMMAND_CAN_ROLL = 106;
    static constexpr int COMMAND_IF_CRAZE_GOTO = 107;
    static constexpr int COMMAND_SETSTRONGUPPERGOTO = 108;
    static constexpr int COMMAND_SETSTRONGLOWERGOTO = 109;
    static constexpr int COMMAND_DROP_GRABBER = 110;
    static constexpr int COMMAND_SET_JAMP_GOTO = 111;
    static constexpr int COMMAND_SKELEWARP = 112;
    static constexpr int COMMAND_IMPALE = 113;
    static constexpr int COMMAND_EXE_BARGE = 114;
    static constexpr int COMMAND_CRUSHIN = 115;
    static constexpr int COMMAND_HIDE_HELM = 116;
    static constexpr int COMMAND_FORCE_HELM_HAIR = 117;
    static constexpr int COMMAND_FORCE_HELM_BEARD = 118;
    static constexpr int COMMAND_FORCE_NAMELESS = 119;

    // Outcome of Parse().
    static constexpr int PARSE_OK = 0;         // a keyword matched and its parameter was read
    static constexpr int PARSE_NO_MATCH = 1;   // no keyword matched: the line has no command
    static constexpr int PARSE_BAD_PARAM = 2;  // a keyword matched but its parameter is missing or malformed

    inline static std::array<ScriptCommandDef, TOTAL_COMMANDS> command;

    static void Init();
    static void Reset();
    static bool IsReady() { return !command[0].text.empty(); }

    // The line's command, or none when no keyword matches or the parameter is bad.
    static std::optional<ScriptCommand> ParseString(std::string_view line);

    // Parses a line into `out`. Keywords are tried in table order and match as
    // a prefix of the line (case-sensitive; no keyword is a prefix of another).
    // A parameter follows the keyword after one separating character: text runs
    // to the end of the line as it stands, an integer is a signed decimal
    // number with optional surrounding white space. On PARSE_BAD_PARAM `error`
    // (when given) says what is wrong.
    static int Parse(std::string_view line, ScriptCommand& out, std::string* error = nullptr);

    // The keyword's index, or -1 when the text is not a keyword.
    static int FindKeyword(std::string_view keyword);
};
