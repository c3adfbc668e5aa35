// The world step: reads the text source of the world map (content-src/world/),
// paints the map sheets it names, appends them to the texture catalog, and
// writes "map/data/fortress.zax". Also the dumper of map files.
#include <cctype>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "world/map/Map.h"
#include "world/map/MapFlags.h"
#include "world/map/WorldWriter.h"
#include "mkcontent/DropCheck.h"
#include "mkcontent/LadderCheck.h"
#include "mkcontent/ReachCheck.h"
#include "shell/NewGameManager.h"
#include "world/character/Character.h"
#include "mkcontent/Tool.h"
#include "mkcontent/WorldArt.h"
#include "core/RecordReader.h"

namespace {

// One character per cell of the collision grid.
int ColOfChar(char c) {
    switch (c) {
    case '.': case ' ': return Map::COL_NONE;
    case '#': return Map::COL_FULL;
    case '/': return Map::COL_RISE;
    case '\\': return Map::COL_FALL;
    case '^': return Map::COL_SPIKES;
    case '=': return Map::COL_LEDGE;
    case '{': return Map::COL_LEDGE_RISE;
    case '}': return Map::COL_LEDGE_FALL;
    case '(': return Map::COL_TRAPDOOR_RISE;
    case ')': return Map::COL_TRAPDOOR_FALL;
    case 'H': return Map::COL_LADDER_RIGHT;
    case 'h': return Map::COL_LADDER_LEFT;
    case 'T': return Map::COL_PLAT_TOP_LIMIT;
    case 'B': return Map::COL_PLAT_BOTTOM_LIMIT;
    case '~': return Map::COL_POISON;
    case 'O': return Map::COL_OBELISK_LIMIT;
    case 'U': return Map::COL_PIPE_UP;
    case 'V': return Map::COL_PIPE_DOWN;
    case '>': return Map::COL_PIPE_RIGHT;
    case '<': return Map::COL_PIPE_LEFT;
    default: return -1;
    }
}

char CharOfCol(int c) {
    static const std::string chars = ".#/\\^={}()HhTB~OUV><";
    for (char ch : chars)
        if (ColOfChar(ch) == c)
            return ch;
    return '?';
}

// Area kinds by letter in area blocks: 'a' is kind 0 up to 'z' 25, '*' 26.
int AreaOfChar(char c) {
    if (c >= 'a' && c <= 'z')
        return c - 'a';
    if (c == '*')
        return 26;
    return -1;
}

const char* AREA_NAMES[Map::TOTAL_LAYERS] = {
    "outside", "dungeon", "aldrene", "fortress", "forest", "village", "ship_in", "ship_out", "dark_cave",
    "red_dungeon", "blue_cave", "swamp", "stormy", "dome", "ruins", "lake", "darkwoods", "pyramid", "mine", "lab",
    "tomb", "palace", "inner_palace", "well", "inner_dungeon", "rescued", "starry"};

struct CellPaint {
    std::string painter;
    int seed = 0;
};

struct Parser {
    Parser(const BuildContext& c, std::string f) : ctx(c), file(std::move(f)) {}
    const BuildContext& ctx;
    std::string file;
    int lineNo = 0;
    WorldDesc world;
    std::map<std::string, std::vector<CellPaint>> paint;
    std::map<std::string, std::pair<int, int>> labels;
    // Markers that name the sequence they fire: layer, segment, name, line.
    struct SequenceRef {
        int layer, seg;
        std::string name;
        std::string file;
        int line;
    };
    std::vector<SequenceRef> sequenceRefs;

    // Gives each marker that names a sequence that sequence's index.
    void ResolveSequenceRefs() {
        for (const SequenceRef& r : sequenceRefs) {
            int found = -1;
            for (size_t i = 0; i < world.map.sequences.size(); i++)
                if (world.map.sequences[i].name == r.name)
                    found = int(i);
            if (found < 0) {
                file = r.file;
                lineNo = r.line;
                return Error("no sequence named " + r.name);
            }
            world.map.layers[r.layer][r.seg].intFlag = found;
        }
    }
    bool ok = true;
    // The named places, for the check of what a walker reaches.
    std::vector<reach::Place> places;

    // The picture of a breakable prop kind, from the prop source.
    std::map<std::string, int> propImages;
    bool PropImage(const std::string& kind, int& image) {
        if (propImages.empty()) {
            std::ifstream in(ctx.sourceDir + "/props/props.txt");
            std::string l;
            while (std::getline(in, l)) {
                std::istringstream ws(l);
                std::string head, name;
                int img = 0;
                if (ws >> head >> name >> img && head == "prop" && !propImages.count(name))
                    propImages[name] = img;
            }
        }
        auto it = propImages.find(kind);
        if (it == propImages.end())
            return false;
        image = it->second;
        return true;
    }

    void Error(const std::string& what) {
        ctx.Error(file + ":" + std::to_string(lineNo) + ": " + what);
        ok = false;
    }

    // Splits a line into words; "quoted text" is one word, with \n for a new line.
    static std::vector<std::string> Words(const std::string& line) {
        std::vector<std::string> out;
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && std::isspace((unsigned char)line[i]))
                i++;
            if (i >= line.size())
                break;
            std::string w;
            if (line[i] == '"') {
                i++;
                while (i < line.size() && line[i] != '"') {
                    if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'n') {
                        w += '\n';
                        i += 2;
                        continue;
                    }
                    w += line[i++];
                }
                i++;
            } else {
                while (i < line.size() && !std::isspace((unsigned char)line[i]))
                    w += line[i++];
            }
            out.push_back(w);
        }
        return out;
    }

    bool Num(const std::string& s, float& v) {
        try {
            size_t used = 0;
            v = std::stof(s, &used);
            if (used == s.size())
                return true;
        } catch (...) {
        }
        Error("not a number: \"" + s + "\"");
        return false;
    }
    bool Int(const std::string& s, int& v) {
        float f = 0;
        if (!Num(s, f))
            return false;
        v = int(f);
        return true;
    }

    int Cell(const std::string& sheet, const std::string& cell) {
        int idx = world.CellIndex(sheet, cell);
        if (idx < 0)
            Error("no cell \"" + cell + "\" in sheet \"" + sheet + "\"");
        return idx;
    }

    bool InGrid(int x, int y) const { return x >= 0 && y >= 0 && x < world.map.xUnits && y < world.map.yUnits; }

    Seg* AddSeg(int layer, const std::string& sheet, const std::string& cell, float x, float y) {
        if (layer < 0 || layer > 18) {
            Error("layer " + std::to_string(layer) + " is not a drawn layer (0-18)");
            return nullptr;
        }
        int idx = Cell(sheet, cell);
        if (idx < 0)
            return nullptr;
        // The drawing visits segments by the culling chunk of their origin
        // (truncated toward zero); one outside the chunks is never drawn.
        int cx = int(x / MapGrid::CHUNK_W), cy = int(y / MapGrid::CHUNK_H);
        if (cx < 0 || cy < 0 || cx > world.map.xUnits / MapGrid::GRID_WIDTH ||
            cy > world.map.yUnits / MapGrid::GRID_HEIGHT) {
            Error(sheet + " " + cell + " at (" + std::to_string(int(x)) + ", " + std::to_string(int(y)) +
                  ") lies outside the drawn chunks of the grid");
            return nullptr;
        }
        Seg s;
        s.texture = sheet;
        s.idx = idx;
        s.loc = {x, y};
        world.map.layers[layer].push_back(s);
        return &world.map.layers[layer].back();
    }

    // The cell that tops solid ground on the indoor play layer, when it differs
    // from the outdoor one (dresstop SHEET CELL, before dress).
    int indoorTop = -1;
    // A large cell that stands for a whole block of BLOCK_W x BLOCK_H solid cells
    // (dressblock SHEET CELL, before dress), so deep rock takes few sprites.
    static constexpr int BLOCK_W = 4, BLOCK_H = 8;
    int blockFill = -1;
    // The cell drawn over spike cells (dressspikes SHEET CELL, before dress); none draws them bare.
    int spikeCell = -1;

    // The last dress command, which redress repeats over a block of cells.
    std::vector<std::string> lastDress;

    // redress X Y W H: a block that a later file carved or filled is dressed
    // again as the last dress command dressed the whole grid: that sheet's
    // ground sprites standing in the block are dropped and the block is dressed anew.
    void Redress(int bx, int by, int bw, int bh) {
        if (lastDress.empty())
            return Error("redress needs an earlier dress");
        const std::string& sheet = lastDress[1];
        // Only the dress's own cells go: a door, plate or torch of that sheet stays.
        std::set<int> cells{blockFill, indoorTop};
        for (size_t i = 2; i < lastDress.size(); i++)
            cells.insert(world.CellIndex(sheet, lastDress[i]));
        auto dropped = [&](const Seg& s) {
            int x = int(std::floor(s.loc.X / Map::ICELL)), y = int(std::floor(s.loc.Y / Map::CELL_H));
            return s.texture == sheet && cells.count(s.idx) && x >= bx && x < bx + bw && y >= by && y < by + bh;
        };
        for (int layer : {int(Layer::O_MID), int(Layer::I_MID)}) {
            auto& segs = world.map.layers[size_t(layer)];
            // Markers and labels name segments by their place in the layer: they follow the shift.
            std::vector<int> newIdx(segs.size(), -1);
            int kept = 0;
            for (size_t i = 0; i < segs.size(); i++)
                if (!dropped(segs[i])) newIdx[i] = kept++;
            for (SequenceRef& r : sequenceRefs)
                if (r.layer == layer) r.seg = newIdx[size_t(r.seg)];
            for (auto& [name, at] : labels)
                if (at.first == layer) at.second = newIdx[size_t(at.second)];
            for (Sequence& q : world.map.sequences)
                for (SequenceState& st : q.states)
                    for (SequenceSeg& m : st.layer[size_t(layer)].seg)
                        if (m.ID >= 0 && m.ID < int(newIdx.size())) m.ID = newIdx[size_t(m.ID)];
            segs.erase(std::remove_if(segs.begin(), segs.end(), dropped), segs.end());
        }
        Dress(lastDress, bx, by, bw, bh);
    }

    void Dress(const std::vector<std::string>& w, int rx = 0, int ry = 0, int rw = 1 << 30, int rh = 1 << 30) {
        // dress SHEET TOP RISE FALL LEDGE LADDER FILL...
        lastDress = w;
        auto inRegion = [&](int x, int y) { return x >= rx && y >= ry && x - rx < rw && y - ry < rh; };
        if (w.size() < 8)
            return Error("dress needs a sheet, top, rise, fall, ledge, ladder and fill cells");
        const std::string& sheet = w[1];
        std::vector<int> fills;
        for (size_t i = 7; i < w.size(); i++)
            fills.push_back(Cell(sheet, w[i]));
        int top = Cell(sheet, w[2]), rise = Cell(sheet, w[3]), fall = Cell(sheet, w[4]), ledge = Cell(sheet, w[5]),
            ladder = Cell(sheet, w[6]);
        if (!ok)
            return;
        auto put = [&](int idx, int x, int y) {
            Seg s;
            s.texture = sheet;
            s.idx = idx;
            s.loc = {float(x * Map::ICELL), float(y * Map::CELL_H)};
            world.map.layers[Layer::O_MID].push_back(s);
            if (idx == top && indoorTop >= 0)
                s.idx = indoorTop;
            world.map.layers[Layer::I_MID].push_back(s);
        };
        const MapFile& m = world.map;
        auto solid = [&](int x, int y) { return InGrid(x, y) && m.At(x, y).col == Map::COL_FULL; };
        // Stone first: whole solid blocks as one large cell, the rest cell by
        // cell; then the surfaces drawn over it.
        std::vector<bool> covered(size_t(m.xUnits) * m.yUnits, false);
        if (blockFill >= 0)
            for (int bx = 0; bx + BLOCK_W <= m.xUnits; bx += BLOCK_W)
                for (int by = 0; by + BLOCK_H <= m.yUnits; by += BLOCK_H) {
                    bool full = true;
                    for (int x = bx; x < bx + BLOCK_W && full; x++)
                        for (int y = by; y < by + BLOCK_H && full; y++)
                            full = solid(x, y);
                    if (!full || !inRegion(bx, by) || !inRegion(bx + BLOCK_W - 1, by + BLOCK_H - 1))
                        continue;
                    put(blockFill, bx, by);
                    for (int x = bx; x < bx + BLOCK_W; x++)
                        for (int y = by; y < by + BLOCK_H; y++)
                            covered[size_t(y) * m.xUnits + x] = true;
                }
        for (int x = 0; x < m.xUnits; x++)
            for (int y = 0; y < m.yUnits; y++)
                if (solid(x, y) && inRegion(x, y) && !covered[size_t(y) * m.xUnits + x])
                    put(fills[(unsigned(x * 7 + y * 13)) % fills.size()], x, y);
        for (int x = 0; x < m.xUnits; x++)
            for (int y = 0; y < m.yUnits; y++) {
                if (!inRegion(x, y))
                    continue;
                int c = m.At(x, y).col;
                if (c == Map::COL_FULL && y > 0 && !solid(x, y - 1) && m.At(x, y - 1).col != Map::COL_RISE &&
                    m.At(x, y - 1).col != Map::COL_FALL)
                    put(top, x, y);
                else if (c == Map::COL_RISE)
                    put(rise, x, y);
                else if (c == Map::COL_FALL)
                    put(fall, x, y);
                else if (c == Map::COL_LEDGE)
                    put(ledge, x, y);
                else if (c == Map::COL_LADDER_LEFT || c == Map::COL_LADDER_RIGHT)
                    put(ladder, x, y);
                else if (c == Map::COL_SPIKES && spikeCell >= 0)
                    put(spikeCell, x, y);
            }
    }

    void Parse(std::istream& in) {
        std::string line;
        while (ok && std::getline(in, line)) {
            lineNo++;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            auto w = Words(line);
            if (w.empty() || w[0][0] == '#')
                continue;
            const std::string& d = w[0];
            auto need = [&](size_t n) {
                if (w.size() < n)
                    Error("\"" + d + "\" needs " + std::to_string(n - 1) + " values");
                return w.size() >= n;
            };
            if (d == "size") {
                int xu = 0, yu = 0;
                if (need(3) && Int(w[1], xu) && Int(w[2], yu)) {
                    if (xu < 1 || yu < 1 || xu > MapFile::MAX_UNITS || yu > MapFile::MAX_UNITS)
                        return Error("grid size out of range");
                    world.SetGridSize(xu, yu);
                }
            } else if (d == "area" || d == "fill") {
                int x, y, ww, hh;
                if (!need(6) || !Int(w[1], x) || !Int(w[2], y) || !Int(w[3], ww) || !Int(w[4], hh))
                    return;
                int v = -1;
                if (d == "fill") {
                    v = w[5].size() == 1 ? ColOfChar(w[5][0]) : -1;
                } else {
                    for (int k = 0; k < Map::TOTAL_LAYERS; k++)
                        if (w[5] == AREA_NAMES[k])
                            v = k;
                }
                if (v < 0)
                    return Error("unknown " + std::string(d == "fill" ? "cell character" : "area kind") + " \"" +
                                 w[5] + "\"");
                for (int i = x; i < x + ww; i++)
                    for (int j = y; j < y + hh; j++) {
                        if (!InGrid(i, j))
                            return Error("cell (" + std::to_string(i) + ", " + std::to_string(j) + ") is outside the grid");
                        (d == "fill" ? world.map.At(i, j).col : world.map.At(i, j).layer) = v;
                    }
            } else if (d == "grid" || d == "areagrid") {
                int x0, y0;
                if (!need(3) || !Int(w[1], x0) || !Int(w[2], y0))
                    return;
                int row = 0;
                while (std::getline(in, line)) {
                    lineNo++;
                    if (!line.empty() && line.back() == '\r')
                        line.pop_back();
                    if (line == "end")
                        break;
                    for (size_t i = 0; i < line.size(); i++) {
                        int v = d == "grid" ? ColOfChar(line[i]) : AreaOfChar(line[i]);
                        if (v < 0)
                            return Error(std::string("unknown cell character '") + line[i] + "'");
                        int cx = x0 + int(i), cy = y0 + row;
                        if (!InGrid(cx, cy))
                            return Error("cell (" + std::to_string(cx) + ", " + std::to_string(cy) + ") is outside the grid");
                        (d == "grid" ? world.map.At(cx, cy).col : world.map.At(cx, cy).layer) = v;
                    }
                    row++;
                }
            } else if (d == "sheet") {
                int width = 0;
                if (!need(3) || !Int(w[2], width))
                    return;
                WorldSheetDesc s;
                s.name = w[1];
                s.width = std::clamp(width, 64, 4096);
                world.sheets.push_back(s);
            } else if (d == "cell") {
                int cw, ch, flag, seed;
                float px, py;
                if (world.sheets.empty())
                    return Error("cell before any sheet");
                if (!need(9) || !Int(w[2], cw) || !Int(w[3], ch) || !Num(w[4], px) || !Num(w[5], py) ||
                    !Int(w[6], flag) || !Int(w[8], seed))
                    return;
                if (cw < 1 || ch < 1 || cw > 4096 || ch > 4096 || flag < 0 || flag >= MapFlags::MAP_FLAGS_TOTAL)
                    return Error("cell size or flag out of range");
                auto& sheet = world.sheets.back();
                sheet.cells.push_back(WorldCellDesc{w[1], cw, ch, {px, py}, flag});
                paint[sheet.name].push_back(CellPaint{w[7], seed});
            } else if (d == "seg" || d == "marker") {
                // seg LAYER SHEET CELL X Y [ROT SX SY] [@label]
                // marker LAYER SHEET CELL X Y INT|SEQUENCE "STR" [ROT SX SY]
                std::vector<std::string> v = w;
                std::string label;
                if (v.back()[0] == '@') {
                    label = v.back();
                    v.pop_back();
                }
                size_t base = d == "marker" ? 8 : 6;
                int layer;
                float x, y;
                if (!need(base) || !Int(v[1], layer) || !Num(v[4], x) || !Num(v[5], y))
                    return;
                Seg* s = AddSeg(layer, v[2], v[3], x, y);
                if (!s)
                    return;
                if (d == "marker") {
                    // A number, or the name of the sequence the marker fires
                    // (looked up once every sequence is read).
                    bool number = !v[6].empty() && (std::isdigit(static_cast<unsigned char>(v[6][0])) || v[6][0] == '-');
                    if (number) {
                        if (!Int(v[6], s->intFlag))
                            return;
                    } else {
                        sequenceRefs.push_back({layer, int(world.map.layers[layer].size()) - 1, v[6], file, lineNo});
                    }
                    s->strFlag = v[7];
                }
                if (v.size() >= base + 3 &&
                    (!Num(v[base], s->rotation) || !Num(v[base + 1], s->scaling.X) || !Num(v[base + 2], s->scaling.Y)))
                    return;
                if (!label.empty())
                    labels[label] = {layer, int(world.map.layers[layer].size()) - 1};
            } else if (d == "scatter") {
                // scatter LAYER SHEET CELL X0 X1 STEP Y SMIN SMAX SEED
                int layer, seed;
                float x0, x1, step, y, smin, smax;
                if (!need(11) || !Int(w[1], layer) || !Num(w[4], x0) || !Num(w[5], x1) || !Num(w[6], step) ||
                    !Num(w[7], y) || !Num(w[8], smin) || !Num(w[9], smax) || !Int(w[10], seed))
                    return;
                if (step < 16)
                    return Error("scatter step below 16");
                int k = 0;
                for (float x = x0; x <= x1; x += step, k++) {
                    unsigned h = unsigned(seed * 7919 + k * 104729);
                    h = (h ^ (h >> 11)) * 2654435761u;
                    float r1 = float(h % 1000) / 1000.f, r2 = float((h / 1000) % 1000) / 1000.f;
                    Seg* s = AddSeg(layer, w[2], w[3], x + (r1 - 0.5f) * step * 0.5f, y);
                    if (!s)
                        return;
                    float sc = smin + (smax - smin) * r2;
                    s->scaling = {r1 < 0.5f ? sc : -sc, sc};   // some copies mirrored
                }
            } else if (d == "dresstop") {
                if (need(3))
                    indoorTop = Cell(w[1], w[2]);
            } else if (d == "dressspikes") {
                if (need(3))
                    spikeCell = Cell(w[1], w[2]);
            } else if (d == "dressblock") {
                if (need(3))
                    blockFill = Cell(w[1], w[2]);
            } else if (d == "stack") {
                // stack LAYER SHEET CELL X Y0 Y1 STEP: a column of copies, Y0 down to Y1.
                int layer;
                float x, y0, y1, step;
                if (!need(8) || !Int(w[1], layer) || !Num(w[4], x) || !Num(w[5], y0) || !Num(w[6], y1) ||
                    !Num(w[7], step))
                    return;
                if (step < 16)
                    return Error("stack step below 16");
                for (float y = y0; y <= y1; y += step)
                    if (!AddSeg(layer, w[2], w[3], x, y))
                        return;
            } else if (d == "prop") {
                // prop LAYER KIND X Y: a breakable prop of a kind of props/props.txt, marked by
                // its picture in the "smashables" sheet on a play layer (5 or 15).
                int layer, image = -1;
                float x, y;
                if (!need(5) || !Int(w[1], layer) || !Num(w[3], x) || !Num(w[4], y))
                    return;
                if (layer != Layer::O_MID && layer != Layer::I_MID)
                    return Error("a prop stands on layer 5 or 15");
                if (!PropImage(w[2], image))
                    return Error("no prop kind \"" + w[2] + "\" in props/props.txt");
                Seg s;
                s.texture = "smashables";
                s.idx = image;
                s.loc = {x, y};
                world.map.layers[layer].push_back(s);
            } else if (d == "place") {
                // place NAME X Y [W H]: a named block of cells for tests and readers of
                // the source to find; it changes nothing in the world.
                int x, y, pw = 1, ph = 1;
                if (!need(4) || !Int(w[2], x) || !Int(w[3], y) || (w.size() >= 6 && (!Int(w[4], pw) || !Int(w[5], ph))))
                    return;
                if (x < 0 || y < 0 || pw < 1 || ph < 1 || x + pw > world.map.xUnits || y + ph > world.map.yUnits)
                    return Error("place " + w[1] + " lies outside the grid");
                places.push_back({w[1], x, y, pw, ph});
            } else if (d == "dress") {
                Dress(w);
            } else if (d == "redress") {
                int x, y, rw, rh;
                if (!need(5) || !Int(w[1], x) || !Int(w[2], y) || !Int(w[3], rw) || !Int(w[4], rh))
                    return;
                Redress(x, y, rw, rh);
            } else if (d == "entity") {
                // entity KIND X Y FACE "SCRIPT"
                int face;
                float x, y;
                if (!need(6) || !Num(w[2], x) || !Num(w[3], y) || !Int(w[4], face))
                    return;
                Seg s;
                s.texture = w[1];
                s.loc = {x, y};
                s.intFlag = face;
                s.strFlag = w[5];
                world.map.layers[Layer::LAYER_ENTITIES].push_back(s);
            } else if (d == "sequence") {
                ParseSequence(in, w);
            } else {
                Error("unknown directive \"" + d + "\"");
            }
        }
    }

    // sequence NAME "SCRIPT" / move LAYER @label X0 Y0 R0 X1 Y1 R1 / patch X Y W H START END / end
    // "node" starts a further node; the moves and the patch after it belong to it. START and END
    // are one cell character for the whole patch, or w x h of them column by column.
    void ParseSequence(std::istream& in, const std::vector<std::string>& head) {
        if (head.size() < 2)
            return Error("sequence needs a name");
        Sequence seq;
        seq.name = head[1];
        if (head.size() >= 3) {
            std::stringstream lines(head[2]);
            std::string l;
            while (std::getline(lines, l))
                seq.script.lines.push_back(SequenceScriptLine::Parse(l));
        }
        seq.states.resize(2);
        size_t base = 0;
        std::string line;
        while (std::getline(in, line)) {
            lineNo++;
            auto w = Words(line);
            if (w.empty() || w[0][0] == '#')
                continue;
            if (w[0] == "end")
                break;
            if (w[0] == "node") {
                base = seq.states.size();
                seq.states.resize(base + 2);
            } else if (w[0] == "move" && w.size() >= 9) {
                auto it = labels.find(w[2]);
                if (it == labels.end())
                    return Error("no segment labelled " + w[2]);
                int layer = it->second.first;
                float v[6];
                for (int i = 0; i < 6; i++)
                    if (!Num(w[3 + i], v[i]))
                        return;
                const Seg& s = world.map.layers[layer][it->second.second];
                for (size_t st = 0; st < 2; st++) {
                    seq.states[base + st].hasLayer[layer] = true;
                    seq.states[base + st].layer[layer].seg.push_back(
                        SequenceSeg{it->second.second, {v[st * 3], v[st * 3 + 1]}, s.scaling, v[st * 3 + 2]});
                }
            } else if (w[0] == "patch" && w.size() >= 7) {
                int x, y, ww, hh;
                if (!Int(w[1], x) || !Int(w[2], y) || !Int(w[3], ww) || !Int(w[4], hh))
                    return;
                if (ww < 0 || hh < 0 || ww * hh > 4096)
                    return Error("patch size out of range");
                for (size_t st = 0; st < 2; st++) {
                    const std::string& cells = w[5 + st];
                    auto& s = seq.states[base + st];
                    s.colX = x;
                    s.colY = y;
                    s.w = ww;
                    s.h = hh;
                    s.col.assign(size_t(ww) * hh, -1);
                    for (size_t i = 0; i < s.col.size(); i++) {
                        char ch = cells.size() == s.col.size() ? cells[i] : cells.size() == 1 ? cells[0] : '-';
                        s.col[i] = ch == '-' ? -1 : ColOfChar(ch);
                    }
                }
            } else {
                return Error("unknown sequence line \"" + w[0] + "\"");
            }
        }
        seq.ApplyScript();
        seq.ComputeCenter();
        world.map.sequences.push_back(seq);
    }
};

// The world is fortress.world followed by every other "*.world" file of the
// folder in name order, read as one source: a feature's cells, scenery and
// characters can live in a file of their own, and later commands overwrite
// the cells earlier ones set.
std::vector<std::string> WorldSources(const std::string& sourceDir) {
    std::string dir = sourceDir + "/world";
    std::vector<std::string> files{dir + "/fortress.world"};
    std::vector<std::string> more;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().extension() == ".world" && e.path().filename() != "fortress.world")
            more.push_back(e.path().string());
    std::sort(more.begin(), more.end());
    files.insert(files.end(), more.begin(), more.end());
    return files;
}

// Each character kind's type (npc, chest, switch, monster ...), from the
// monster sources.
std::map<std::string, std::string> KindTypes(const std::string& sourceDir) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(sourceDir + "/monsters", ec))
        if (e.path().extension() == ".txt") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    std::map<std::string, std::string> out;
    for (const std::string& f : files) {
        std::ifstream in(f);
        std::stringstream text;
        text << in.rdbuf();
        out.merge(reach::ReadKindTypes(text.str()));
    }
    return out;
}

// A list beside the world's sources read whole into `text`; false, and said,
// when it cannot be read.
bool ReadListText(const BuildContext& ctx, const std::string& path, std::string& text) {
    std::ifstream in(path);
    if (!in) {
        ctx.Error("cannot read " + path);
        return false;
    }
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

}  // namespace

bool BuildWorld(const BuildContext& ctx) {
    std::string src = ctx.sourceDir + "/world/fortress.world";
    Parser p(ctx, src);
    for (const std::string& f : WorldSources(ctx.sourceDir)) {
        std::ifstream in(f);
        if (!in) {
            ctx.Error("cannot read " + f);
            return false;
        }
        p.file = f;
        p.lineNo = 0;
        p.Parse(in);
        if (!p.ok)
            return false;
    }
    p.ResolveSequenceRefs();
    if (!p.ok)
        return false;

    std::vector<int> heights;
    auto catalog = WorldWriter::BuildCatalog(p.world, &heights);
    for (size_t i = 0; i < catalog.size(); i++) {
        const auto& sd = p.world.sheets[i];
        Image img(sd.width, heights[i]);
        const auto& paints = p.paint[sd.name];
        for (size_t c = 0; c < catalog[i].cells.size(); c++) {
            const Rectangle& r = catalog[i].cells[c].srcRect;
            if (!PaintWorldCell(img, CellArea{r.X, r.Y, r.Width, r.Height}, paints[c].painter, paints[c].seed)) {
                ctx.Error(src + ": sheet " + sd.name + ", cell " + sd.cells[c].name + ": unknown painter \"" +
                          paints[c].painter + "\"");
                return false;
            }
        }
        if (!WritePng(ctx, "gfx/" + sd.name + ".png", img))
            return false;
        SheetCatalog().push_back(catalog[i]);
    }
    for (int k = 0; k < 3; k++)
        if (!WritePng(ctx, "gfx/mapback" + std::to_string(k) + ".png", PaintMapBack(k, 640, 360)))
            return false;

    // Read the bytes back before writing them: the world must load as the game loads it.
    std::vector<uint8_t> bytes = WorldWriter::WriteMap(p.world);
    RecordReader check(bytes, "map/data/fortress.zax");
    RecordSheetLookup sheets(catalog);
    MapFile back;
    if (!MapFile::Read(check, sheets, back)) {
        ctx.Error(check.Error());
        return false;
    }
    // Every ladder climbs both ways, as the world starts and once its
    // sequences (a ladder kicked down, say) have played.
    std::set<std::string> ladderFaults;
    const MapFile played = ladders::AfterSequences(back);
    for (const std::string& f : ladders::Check(back, true)) ladderFaults.insert(f);
    for (const std::string& f : ladders::Check(played)) ladderFaults.insert(f);
    for (const std::string& f : ladderFaults) ctx.Error("the world's " + f);
    if (!ladderFaults.empty())
        return false;
    // No floor edge drops a walker to his death, onto spikes or out of the
    // world, but those the list beside the world's sources keeps by design.
    const std::string dropList = ctx.sourceDir + "/world/drops-by-design.txt";
    std::string listText;
    if (!ReadListText(ctx, dropList, listText))
        return false;
    std::vector<std::string> listErrors;
    const std::vector<drops::Kept> kept = drops::ReadList(listText, listErrors);
    for (const std::string& e : listErrors) ctx.Error(dropList + ": " + e);
    const std::vector<std::string> dropFaults = drops::Check({&back, &played}, kept, int(Character::FALL_DEATH));
    for (const std::string& f : dropFaults) ctx.Error("the world's " + f);
    if (!listErrors.empty() || !dropFaults.empty())
        return false;
    // Everything a player is meant to find lies within a walker's reach from
    // where a new game starts, but what the list beside the world's sources
    // keeps out of it by design.
    const std::string reachList = ctx.sourceDir + "/world/reach-by-design.txt";
    std::string reachText;
    if (!ReadListText(ctx, reachList, reachText))
        return false;
    std::vector<std::string> reachErrors;
    const std::vector<reach::Kept> reachKept = reach::ReadList(reachText, reachErrors);
    for (const std::string& e : reachErrors) ctx.Error(reachList + ": " + e);
    reach::World walked;
    walked.grid = &back;
    walked.markers = reach::Markers(back, catalog);
    walked.places = p.places;
    walked.kindTypes = KindTypes(ctx.sourceDir);
    walked.startX = NewGameManager::NEW_GAME_LOC.X;
    walked.startY = NewGameManager::NEW_GAME_LOC.Y;
    std::string movesError;
    if (!reach::ReadHeroMoves(ctx.outDir, walked.moves, movesError)) {
        ctx.Error("the reach check: " + movesError);
        return false;
    }
    const std::vector<std::string> reachFaults = reach::Check(walked, reachKept);
    for (const std::string& f : reachFaults) ctx.Error("the world's " + f);
    if (!reachErrors.empty() || !reachFaults.empty())
        return false;
    return WriteContentFile(ctx, "map/data/fortress.zax", bytes);
}

namespace {

// Prints a map file: grid size, segments per layer, entities, both grids as
// characters and the sequences. The texture catalog is read from the content
// folder the map lies in.
bool DumpMap(const std::string& path, std::string& out) {
    std::filesystem::path root = std::filesystem::path(path).parent_path().parent_path().parent_path();
    std::string catPath = (root / "texturesheet/data/master.zcm").string();
    RecordReader cr = RecordReader::FromFile(catPath);
    std::vector<Textures::SheetRecord> catalog;
    if (!cr.Ok() || !Textures::ReadCatalog(cr, catalog)) {
        out += "cannot read the texture catalog " + catPath + "\n";
        return false;
    }
    RecordReader r = RecordReader::FromFile(path);
    RecordSheetLookup sheets(catalog);
    MapFile m;
    if (!MapFile::Read(r, sheets, m)) {
        out += r.Error() + "\n";
        return false;
    }
    std::ostringstream o;
    o << "grid " << m.xUnits << " x " << m.yUnits << "\n";
    for (int L = 0; L < MapFile::LAYERS; L++) {
        o << "layer " << L << ": " << m.layers[L].size() << " segments\n";
        for (const Seg& s : m.layers[L]) {
            o << "  " << s.texture << " " << s.idx << " at (" << s.loc.X << ", " << s.loc.Y << ") rot " << s.rotation
              << " scale (" << s.scaling.X << ", " << s.scaling.Y << ")";
            if (s.intFlag || !s.strFlag.empty())
                o << " int " << s.intFlag << " str \"" << s.strFlag << "\"";
            o << "\n";
        }
    }
    o << "collision grid (columns across):\n";
    for (int y = 0; y < m.yUnits; y++) {
        std::string row;
        for (int x = 0; x < m.xUnits; x++)
            row += CharOfCol(m.At(x, y).col);
        o << row << "\n";
    }
    o << "area grid:\n";
    for (int y = 0; y < m.yUnits; y++) {
        std::string row;
        for (int x = 0; x < m.xUnits; x++) {
            int k = m.At(x, y).layer;
            row += k == 26 ? '*' : char('a' + k);
        }
        o << row << "\n";
    }
    for (const Sequence& s : m.sequences) {
        o << "sequence \"" << s.name << "\": " << s.states.size() << " states, duration " << s.duration << ", type "
          << s.sequenceType << (s.taper ? ", taper" : "") << ", centre (" << s.center.X << ", " << s.center.Y << ")\n";
        for (const auto& l : s.script.lines)
            o << "  " << l.text << "\n";
    }
    out += o.str();
    return true;
}

ContentDumper mapDumper("map file", [](const std::string& path) { return EndsWith(path, ".zax"); }, DumpMap);

}  // namespace
