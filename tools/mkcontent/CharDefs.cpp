// Character animation definitions: builds the 103 files under
// "character/data/" from the text sources in content-src/chardefs/ and prints
// a definition file back in the same text form.
//
// Source format (one file per definition, "<name>.def"; a definition without
// its own file is built from "default.def"). Blank lines and lines starting
// with '#' are ignored; fields are separated by blanks.
//
//   tex NAME                       body-part texture sheet of the definition;
//                                  "{name}" stands for the definition's own name
//   spectex N                      the texture value stored with it
//   cell IDX W H R G B             a body-part cell of the sheet: size and colour of its picture
//   frame N                        starts pose N (poses not named stay absent)
//   part IDX X Y ROT SX SY FLIP PARENT [OX OY OROT]
//                                  the next part of the pose; IDX is a number or
//                                  trigger:NAME, weapon:N, shield:N, grab:N; the
//                                  parent offsets follow when PARENT is not -1
//   anim NAME                      starts the next animation
//   key FRAME TICKS [lerp]         the next keyframe of the animation
//   script TEXT                    the next script line of the keyframe (up to 8)
//   bone, pose, trig, swoosh, grab a skeletal rig whose poses become frames (mkcontent/Rig.h)

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "content/CharDef.h"
#include "content/CharDefMgr.h"
#include "content/ScriptCommandParser.h"
#include "content/Triggers.h"
#include "mkcontent/Rig.h"
#include "mkcontent/Tool.h"
#include "core/RecordReader.h"
#include "core/RecordWriter.h"
#include "gfx/XTexture.h"

namespace {

// Size and colour of one body-part picture, with defaults for fields that are not given. The field
// order matters: ParseSource fills this struct by position, as width, height, red, green, blue,
// name.
struct CellSource {
    int w = 32, h = 32;
    uint8_t r = 200, g = 200, b = 200;
    std::string name;   // a rig bone's name; empty for a plain cell
};

// What one source file parses to. The cells stay apart from the definition because they end up in
// a texture sheet that several definitions can share. The map is sorted by cell index, and
// WriteSheet relies on that to find the highest one.
struct DefSource {
    CharDef def;
    std::map<int, CellSource> cells;
};

// Accepts a string only when all of it is one decimal integer, so "12x" and "" fail. errno is
// cleared first because strtol sets it on overflow but does not reset it. The explicit range test
// matters where long is wider than int. On failure v keeps its old value.
bool ParseInt(const std::string& s, int& v) {
    char* end = nullptr;
    errno = 0;
    long x = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end || errno || x < INT32_MIN || x > INT32_MAX)
        return false;
    v = int(x);
    return true;
}

// Like ParseInt, the whole string has to be used up. "nan", "inf" and numbers too large for a
// float are refused by isfinite, so they cannot get into a pose. Unlike ParseInt, v is overwritten
// even when the result is false.
bool ParseFloat(const std::string& s, float& v) {
    char* end = nullptr;
    v = std::strtof(s.c_str(), &end);
    return !s.empty() && !*end && std::isfinite(v);
}

// Turns a part's index field into the single number space that CharDef uses, where each kind of
// part starts at its own base. For example "weapon:3" gives WEAP_IDX + 3, and a number past the
// end of its range fails instead of running into the next kind. PartIdxText does the reverse.
bool ParsePartIdx(const std::string& s, int& idx) {
    auto prefixed = [&](const char* prefix, int base, int limit) {
        size_t n = std::strlen(prefix);
        if (s.compare(0, n, prefix) != 0)
            return false;
        int v;
        if (!ParseInt(s.substr(n), v) || v < 0 || v >= limit)
            return false;
        idx = base + v;
        return true;
    };
    // The 8 is the length of "trigger:". A negative id means the name is unknown, and that fails
    // the line.
    if (s.rfind("trigger:", 0) == 0) {
        int id = Triggers::GetId(s.substr(8));
        if (id < 0)
            return false;
        idx = CharDef::TRIGGER_IDX + id;
        return true;
    }
    if (s.rfind("weapon:", 0) == 0)
        return prefixed("weapon:", CharDef::WEAP_IDX, CharDef::WEAP_MAX - CharDef::WEAP_IDX);
    if (s.rfind("shield:", 0) == 0)
        return prefixed("shield:", CharDef::SHIELD_IDX, CharDef::SHIELD_MAX - CharDef::SHIELD_IDX);
    if (s.rfind("grab:", 0) == 0)
        return prefixed("grab:", CharDef::ACTOR_IDX, 1 << 20);
    return ParseInt(s, idx);
}

// Reads one source file into `out`. False with a build error naming file and line.
bool ParseSource(const BuildContext& ctx, const std::string& file, const std::string& name, DefSource& out) {
    std::ifstream in(file);
    if (!in) {
        ctx.Error("cannot read " + file);
        return false;
    }
    CharDef& def = out.def;
    def.path = name;
    Animation* anim = nullptr;
    KeyFrame* key = nullptr;
    Frame* pose = nullptr;
    // Slots are handed out in file order from 0, so moving an anim block in the source changes its
    // slot number.
    int animSlot = 0;
    RigBuilder rig;
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        // Files with CRLF line ends leave a '\r' here. Splitting into words would drop it as a
        // blank, but a script line is taken raw and would keep it.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Returns false so that a caller can report and leave in one statement with "return
        // fail(...)".
        auto fail = [&](const std::string& what) {
            ctx.Error(file + ":" + std::to_string(lineNo) + ": " + what);
            return false;
        };
        std::istringstream ls(line);
        std::string word;
        if (!(ls >> word) || word[0] == '#')
            continue;
        std::vector<std::string> f;
        for (std::string t; ls >> t;)
            f.push_back(t);

        if (word == "tex") {
            if (f.size() != 1)
                return fail("tex takes one sheet name");
            def.texName = f[0];
            // The 6 is the length of "{name}". Since default.def serves many definitions, this is
            // how each of them can still get a sheet of its own.
            for (size_t at; (at = def.texName.find("{name}")) != std::string::npos;)
                def.texName.replace(at, 6, name);
        } else if (word == "spectex") {
            if (f.size() != 1 || !ParseInt(f[0], def.specTex))
                return fail("spectex takes one integer");
        } else if (word == "cell") {
            int v[6];
            if (f.size() != 6)
                return fail("cell takes IDX W H R G B");
            for (int i = 0; i < 6; ++i)
                if (!ParseInt(f[i], v[i]))
                    return fail("cell field " + std::to_string(i + 1) + " is not an integer");
            if (v[0] < 0 || v[0] >= CharDef::BODY_MAX || v[1] < 1 || v[1] > 256 || v[2] < 1 || v[2] > 256)
                return fail("cell index must be 0-255 and its size 1-256");
            // Sizes out of range are refused above, but colours are clamped, so 300 becomes 255. A
            // second line for the same index replaces the first.
            out.cells[v[0]] = CellSource{v[1], v[2], uint8_t(std::clamp(v[3], 0, 255)),
                                         uint8_t(std::clamp(v[4], 0, 255)), uint8_t(std::clamp(v[5], 0, 255)), {}};
        } else if (word == "frame") {
            int n;
            if (f.size() != 1 || !ParseInt(f[0], n) || n < 0 || n > 100000)
                return fail("frame takes one index 0-100000");
            // The size test has to come first, because it guards the lookup in the vector.
            if (n < def.FrameCount() && def.frame[n])
                return fail("frame " + std::to_string(n) + " is given twice");
            // Frames may come in any order. Starting with "frame 5" makes six entries, of which 0
            // to 4 stay null and count as absent. Growing the vector moves the owning pointers but
            // not the frames they own.
            if (n >= def.FrameCount())
                def.frame.resize(n + 1);
            def.frame[n] = std::make_unique<Frame>();
            pose = def.frame[n].get();
        } else if (word == "part") {
            if (!pose)
                return fail("part before any frame");
            if (pose->parts >= Frame::MAX_PARTS)
                return fail("more than " + std::to_string(Frame::MAX_PARTS) + " parts in a frame");
            if (f.size() != 8 && f.size() != 11)
                return fail("part takes IDX X Y ROT SX SY FLIP PARENT [OX OY OROT]");
            // The part is filled in place, but the count goes up only after all its fields have
            // passed, so the parent test below still sees the number of earlier parts.
            Part& p = pose->part[pose->parts];
            if (!ParsePartIdx(f[0], p.idx))
                return fail("part index \"" + f[0] + "\" is not a number or a known trigger:, weapon:, shield: or grab: name");
            if (!ParseFloat(f[1], p.location.X) || !ParseFloat(f[2], p.location.Y) || !ParseFloat(f[3], p.rotation) ||
                !ParseFloat(f[4], p.scaling.X) || !ParseFloat(f[5], p.scaling.Y))
                return fail("part location, rotation and scaling must be numbers");
            if (!ParseInt(f[6], p.flip) || !ParseInt(f[7], p.parent))
                return fail("part flip and parent must be integers");
            // For the third part of a frame the count is 2, so its parent may be -1, 0 or 1. A
            // part therefore cannot hang from itself or from a later one, and parent chains have
            // no loops.
            if (p.parent < -1 || p.parent >= pose->parts)
                return fail("part parent must be -1 or an earlier part of the frame");
            // Ties the field count to the parent: 11 fields exactly when there is a parent, 8 when
            // there is none.
            if ((p.parent > -1) != (f.size() == 11))
                return fail("a part with a parent takes its three offsets, one without takes none");
            if (f.size() == 11 && (!ParseFloat(f[8], p.parentLocOffset.X) || !ParseFloat(f[9], p.parentLocOffset.Y) ||
                                   !ParseFloat(f[10], p.parentRotationOffset)))
                return fail("part offsets must be numbers");
            ++pose->parts;
        } else if (word == "anim") {
            if (f.size() != 1)
                return fail("anim takes one name");
            if (animSlot >= CharDef::ANIM_MAX)
                return fail("more than " + std::to_string(CharDef::ANIM_MAX) + " animations");
            def.animation[animSlot] = std::make_unique<Animation>();
            anim = def.animation[animSlot++].get();
            anim->name = f[0];
            // Without this reset, a script line placed before the new animation's first key would
            // be added to the last keyframe of the previous animation.
            key = nullptr;
        } else if (word == "key") {
            if (!anim)
                return fail("key before any anim");
            if (anim->keyFrames >= Animation::MAX_KEYFRAMES)
                return fail("more than " + std::to_string(Animation::MAX_KEYFRAMES) + " keyframes in an animation");
            key = &anim->keyFrame[anim->keyFrames++];
            // The count is tested before the fields are read, so f[0] and f[1] exist by the time
            // they are parsed.
            if ((f.size() != 2 && f.size() != 3) || !ParseInt(f[0], key->frameRef) || !ParseInt(f[1], key->duration) ||
                (f.size() == 3 && f[2] != "lerp"))
                return fail("key takes FRAME TICKS [lerp]");
            key->lerp = f.size() == 3;
        } else if (word == "script") {
            if (!key)
                return fail("script before any key");
            int slot = key->ScriptLineCount();
            if (slot >= KeyFrame::MAX_SCRIPTS)
                return fail("more than " + std::to_string(KeyFrame::MAX_SCRIPTS) + " script lines in a keyframe");
            // Takes the text from the raw line, not from the split words, so that blanks inside it
            // survive. 6 is the length of "script", and one separator is removed after it: "script
            // a  b" gives "a  b".
            std::string text = line.substr(line.find("script") + 6);
            if (!text.empty())
                text.erase(0, 1);
            std::string error;
            if (text.empty())
                return fail("script takes a line of text");
            if (!key->SetScript(slot, text, &error))
                return fail(error);
        } else if (RigBuilder::Handles(word)) {
            // The rig works directly on the definition and hands back the cells its line calls
            // for. It is passed the sheet name as known at this point, so a tex line has to come
            // before the rig lines that depend on it.
            std::vector<RigBuilder::Cell> cells;
            std::string error;
            if (!rig.Line(word, f, def, def.texName, cells, error))
                return fail(error);
            for (const RigBuilder::Cell& c : cells)
                out.cells[c.idx] = CellSource{c.w, c.h, c.r, c.g, c.b, c.name};
            // A part line after a rig line is refused until a new frame line says which pose it
            // belongs to.
            pose = nullptr;
        } else {
            return fail("unknown word \"" + word + "\"");
        }
    }
    return true;
}

void DrawCell(Image& img, const Rectangle& rc, const CellSource& c) {
    // A filled ellipse with a darker rim, so the part's outline reads at any rotation.
    float cx = rc.X + rc.Width / 2.f, cy = rc.Y + rc.Height / 2.f;
    // Distances are scaled by the half sizes, so d is 1 on the ellipse's edge whatever the cell's
    // shape. Sampling at pixel centres (+0.5) keeps it symmetric: in a 32 wide cell the first
    // column gives dx = (0.5 - 16) / 16, about -0.97, and the last about 0.97.
    float rx = rc.Width / 2.f, ry = rc.Height / 2.f;
    for (int y = rc.Y; y < rc.Bottom(); ++y)
        for (int x = rc.X; x < rc.Right(); ++x) {
            float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            float d = dx * dx + dy * dy;
            // Pixels outside the ellipse are not written and keep what the image held.
            if (d > 1)
                continue;
            // The rim starts at d = 0.75, about 87% of the way out. A colour value of 200 stays
            // 200 at the centre, fades slightly outwards and drops to 110 on the rim.
            float shade = d > 0.75f ? 0.55f : 1.f - 0.2f * d;
            uint8_t* p = img.At(x, y);
            p[0] = uint8_t(c.r * shade);
            p[1] = uint8_t(c.g * shade);
            p[2] = uint8_t(c.b * shade);
            p[3] = 255;
        }
}

// Draws the body-part sheet `name` from its cells and adds it to the texture catalog.
bool WriteSheet(const BuildContext& ctx, const std::string& name, const std::map<int, CellSource>& cells) {
    const int columns = 8;
    // The map is sorted, so its last key is the highest index. With no cells this is -1, and the
    // rest still works out to one row and an empty cell list.
    int maxIdx = cells.empty() ? -1 : cells.rbegin()->first;
    int cellW = 1, cellH = 1;
    // Every slot of the grid takes the largest width and the largest height found, so cells of
    // different sizes cannot overlap.
    for (const auto& [idx, c] : cells) {
        cellW = std::max(cellW, c.w);
        cellH = std::max(cellH, c.h);
    }
    // Rounds up to whole rows: a highest index of 7 gives 15 / 8 = 1 row, and 8 gives 16 / 8 = 2.
    int rows = std::max(1, (maxIdx + columns) / columns);
    Image img(columns * cellW, rows * cellH);
    Textures::SheetRecord sheet;
    sheet.name = name;
    sheet.type = XTexture::TYPE_CHAR;
    // The list is indexed by cell number, so gaps in the numbering get an entry too, but only
    // cells with a source are marked present.
    sheet.cells.resize(maxIdx + 1);
    for (const auto& [idx, c] : cells) {
        XTexture::Cell& cell = sheet.cells[idx];
        cell.present = true;
        // Rig cells carry their bone's name (the head's starts with "head").
        cell.name = c.name.empty() ? name + "_" + std::to_string(idx) : c.name;
        // Index 10 lands in column 2 of row 1. The rectangle has the cell's own size, not that of
        // its slot.
        cell.srcRect = Rectangle{(idx % columns) * cellW, (idx / columns) * cellH, c.w, c.h};
        // The origin is the middle of the picture, given in sheet coordinates and not relative to
        // the cell.
        cell.origin = Vector2(cell.srcRect.X + c.w / 2.f, cell.srcRect.Y + c.h / 2.f);
        // The plain ellipse is the fallback for a cell that the rig painter does not draw.
        if (!PaintRigCell(name, idx, img, cell.srcRect.X, cell.srcRect.Y, c.w, c.h))
            DrawCell(img, cell.srcRect, c);
    }
    SheetCatalog().push_back(std::move(sheet));
    return WritePng(ctx, "gfx/" + name + ".png", img);
}

}  // namespace

// Handles the definitions one at a time: parse, write to bytes, read those bytes back, then store
// the file. Cells are only collected on the way, and the sheets are drawn after the last
// definition. The first failure ends the build, and files written before it stay in place.
bool BuildCharDefs(const BuildContext& ctx) {
    ScriptCommandParser::Init();
    std::string dir = ctx.sourceDir + "/chardefs";
    // Keyed by sheet name, so definitions that name the same sheet add their cells to one picture.
    std::map<std::string, std::map<int, CellSource>> sheets;
    for (int i = 0; i < CharDefMgr::TOTAL_DEFS; ++i) {
        std::string name(CharDefMgr::defName[i]);
        std::string file = dir + "/" + name + ".def";
        // Only the file changes here. The definition keeps its own name, which ParseSource stores
        // as its path and puts in place of "{name}".
        if (!std::filesystem::exists(file))
            file = dir + "/default.def";
        DefSource src;
        if (!ParseSource(ctx, file, name, src))
            return false;
        RecordWriter w;
        std::string error;
        if (!src.def.Write(w, &error)) {
            ctx.Error(file + ": " + error);
            return false;
        }
        // Read the bytes back exactly as the game will, so a definition the
        // game would refuse never reaches the content folder.
        std::string out = CharDefMgr::FileName(i);
        RecordReader r(w.Bytes(), out);
        CharDef check;
        if (!check.Read(r)) {
            ctx.Error(file + ": " + r.Error());
            return false;
        }
        if (!src.def.texName.empty()) {
            auto& cells = sheets[src.def.texName];
            // emplace leaves an existing entry alone, so when two definitions give the same cell
            // of a shared sheet, the one earlier in the defName table wins.
            for (const auto& [idx, c] : src.cells)
                cells.emplace(idx, c);
        }
        if (!WriteContentFile(ctx, out, w.Bytes()))
            return false;
    }
    // This has to wait for the loop above to end, since a later definition may still add cells to
    // a sheet and the size of its grid depends on all of them.
    for (const auto& [name, cells] : sheets)
        if (!WriteSheet(ctx, name, cells))
            return false;
    return true;
}

namespace {

// %g drops trailing zeros and keeps six significant digits, so 1 prints as "1" and 123.4567 as
// "123.457".
std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// The reverse of ParsePartIdx. The first two tests have no upper limit, so the order decides: grab
// indices have to be taken out before the trigger test sees them.
std::string PartIdxText(int idx) {
    if (idx >= CharDef::ACTOR_IDX)
        return "grab:" + std::to_string(idx - CharDef::ACTOR_IDX);
    if (idx >= CharDef::TRIGGER_IDX) {
        std::string_view n = Triggers::GetName(idx - CharDef::TRIGGER_IDX);
        // Drops a leading "TRIGGER_" of 8 characters, which would only repeat the "trigger:" in
        // front.
        if (!n.empty())
            return "trigger:" + std::string(n.substr(n.rfind("TRIGGER_", 0) == 0 ? 8 : 0));
        // A trigger id without a name is printed as the plain index, which ParsePartIdx accepts as
        // it is.
        return std::to_string(idx);
    }
    if (idx >= CharDef::SHIELD_IDX && idx < CharDef::SHIELD_MAX)
        return "shield:" + std::to_string(idx - CharDef::SHIELD_IDX);
    if (idx >= CharDef::WEAP_IDX && idx < CharDef::WEAP_MAX)
        return "weapon:" + std::to_string(idx - CharDef::WEAP_IDX);
    return std::to_string(idx);
}

// Describes what a script line was parsed into, so that a dump shows the result beside the text.
// An empty command returns before its number is used as an index into the command table. Only
// integer and string parameters are printed.
std::string CommandText(const ScriptCommand& c) {
    if (c.IsEmpty())
        return "no command";
    const ScriptCommandDef& d = ScriptCommandParser::command[c.command];
    std::string s = d.text + " (" + std::to_string(c.command) + ")";
    if (d.paramType == ParamType::Int)
        s += " integer " + std::to_string(c.iParam);
    else if (d.paramType == ParamType::String)
        s += " text \"" + c.sParam + "\"";
    return s;
}

// Prints a definition file in the source form, with what each line parses to.
bool DumpCharDef(const std::string& path, std::string& out) {
    ScriptCommandParser::Init();
    RecordReader r = RecordReader::FromFile(path);
    CharDef def;
    if (!def.Read(r)) {
        out += "# " + r.Error() + "\n";
        return false;
    }
    out += "# path " + def.path + "\n";
    out += "tex " + def.texName + "\nspectex " + std::to_string(def.specTex) + "\n";
    // Empty slots are skipped. The slot number is printed as a comment because the source form has
    // no field for it and ParseSource numbers animations by their order.
    for (int s = 0; s < CharDef::ANIM_MAX; ++s) {
        const Animation* a = def.animation[s].get();
        if (!a)
            continue;
        out += "\n# slot " + std::to_string(s) + "\nanim " + a->name + "\n";
        for (int k = 0; k < a->keyFrames; ++k) {
            const KeyFrame& kf = a->keyFrame[k];
            out += "key " + std::to_string(kf.frameRef) + " " + std::to_string(kf.duration) + (kf.lerp ? " lerp" : "") + "\n";
            for (int i = 0; i < kf.ScriptLineCount(); ++i)
                out += "script " + kf.GetScript(i) + "\n    # " + CommandText(kf.GetScriptCommand(i)) + "\n";
        }
    }
    for (int f = 0; f < def.FrameCount(); ++f) {
        if (!def.HasFrame(f)) {
            // Written as a comment, so ParseSource would skip it and the frame would stay absent.
            out += "\n# frame " + std::to_string(f) + " absent\n";
            continue;
        }
        const Frame& pose = def.GetFrame(f);
        out += "\nframe " + std::to_string(f) + "\n";
        for (int i = 0; i < pose.parts; ++i) {
            const Part& p = pose.part[i];
            out += "part " + PartIdxText(p.idx) + " " + Num(p.location.X) + " " + Num(p.location.Y) + " " +
                   Num(p.rotation) + " " + Num(p.scaling.X) + " " + Num(p.scaling.Y) + " " + std::to_string(p.flip) +
                   " " + std::to_string(p.parent);
            // Offsets are printed under the same condition that ParseSource sets for reading them.
            if (p.parent > -1)
                out += " " + Num(p.parentLocOffset.X) + " " + Num(p.parentLocOffset.Y) + " " +
                       Num(p.parentRotationOffset);
            out += "\n";
        }
    }
    return true;
}

// Pairs a test on the path with the function that prints such a file. Both the folder and the
// ".zsx" ending have to match.
ContentDumper dumper(
    "character definition",
    [](const std::string& path) { return path.find("character/data/") != std::string::npos && EndsWith(path, ".zsx"); },
    DumpCharDef);

}  // namespace
