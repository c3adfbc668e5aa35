// Skeletal rig of the character-definition sources: expands bones and joint-
// angle poses into frames, and paints the bones' body-part cells (shaded,
// tapered limbs with a dark rim and painterly noise, drawn at twice the size
// they are shown, since bodies draw their sprites at half scale).

#include "mkcontent/Rig.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "content/Triggers.h"
#include "mkcontent/Paint.h"

namespace {

constexpr float PI = 3.14159265f;
constexpr float SHEET_SCALE = 2;   // cell pixels per pose pixel

enum Shape {
    SHAPE_NONE,
    SHAPE_LIMB,
    SHAPE_TORSO,
    SHAPE_HEAD,
    SHAPE_HAND,
    SHAPE_FOOT,
    // Beasts: a furred trunk, a long-snouted head with an ear, a paw, and a bat's
    // wing: the arm with the skin growing deeper toward the wrist, the hand with
    // the skin between its fingers, scalloped, ending in a point.
    SHAPE_BEAST,
    SHAPE_MUZZLE,
    SHAPE_PAW,
    SHAPE_WING,
    SHAPE_WINGTIP,
    // Men at arms: a head under a steel cap, a sword painted on the body's own
    // sheet (grip, guard and blade along the bone), a round buckler.
    SHAPE_HELM,
    SHAPE_BLADE,
    SHAPE_BUCKLER,
};

struct CellStyle {
    Shape shape = SHAPE_LIMB;
    float tx = 0, ty = 0, r0 = 4, r1 = 4;
    float r = 0.5f, g = 0.5f, b = 0.5f;
    float seed = 0;
    bool lashes = false;   // heads: a heavier lash line over the eye
};

std::map<std::string, std::map<int, CellStyle>>& Styles() {
    static std::map<std::string, std::map<int, CellStyle>> styles;
    return styles;
}

bool ToFloat(const std::string& s, float& v) {
    char* end = nullptr;
    errno = 0;
    v = std::strtof(s.c_str(), &end);
    return !s.empty() && !*end && !errno && std::isfinite(v) && std::fabs(v) < 100000;
}

bool ToInt(const std::string& s, int& v) {
    char* end = nullptr;
    errno = 0;
    long x = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end || errno || x < -1000000 || x > 1000000)
        return false;
    v = int(x);
    return true;
}

Vector2 Rotate(float x, float y, float r) {
    float c = std::cos(r), s = std::sin(r);
    return Vector2(x * c - y * s, x * s + y * c);
}

float Rad(float degrees) { return degrees * PI / 180.f; }

// Distance to a capsule from a to b whose radius tapers from ra to rb.
float Taper(float px, float py, float ax, float ay, float bx, float by, float ra, float rb) {
    float dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    float t = l2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / l2, 0.f, 1.f) : 0.f;
    return std::hypot(px - ax - dx * t, py - ay - dy * t) - paint::Mix(ra, rb, t);
}

// Depth of a wing's skin below its bone at t (0 at the joint, 1 at the tip):
// the arm's grows from R0 to R1; the hand's bulges from R0 to R1 and closes to
// the point, three scallops cut between the fingers.
float WingDepth(const CellStyle& st, float t) {
    t = std::clamp(t, 0.f, 1.f);
    if (st.shape == SHAPE_WING)
        return paint::Mix(st.r0, st.r1, t) * (1 - 0.18f * std::sin(PI * t));
    float bulge = paint::Mix(st.r0, st.r1, std::min(1.f, t * 2.2f)) * std::sqrt(std::max(0.f, 1 - t * t * t));
    return bulge * (1 - 0.22f * std::fabs(std::sin(PI * 3 * t)));
}

// The beast shapes in the bone's own frame: `a` pixels along the bone from its
// joint, `c` pixels across it (positive on the bone's upper side when it points
// forward, its front when it hangs down). Returns the signed distance.
float BeastDistance(const CellStyle& st, float len, float a, float c) {
    const float r = std::max(st.r0, 0.5f), r1 = std::max(st.r1, 0.5f);
    switch (st.shape) {
    case SHAPE_MUZZLE: {
        // Skull behind, a long snout to the tip, one ear laid back over the skull.
        float skull = std::hypot(a - r * 0.9f, c - r * 0.1f) - r;
        float snout = Taper(a, c, r * 0.9f, -r * 0.15f, len - r1, -r1 * 0.15f, r * 0.62f, r1);
        float ear = Taper(a, c, r * 0.8f, r * 0.5f, r * 0.05f, r * 1.75f, r * 0.55f, r * 0.14f);
        return std::min({skull, snout, ear});
    }
    case SHAPE_PAW: {
        // The foot hangs down the bone; the toes spread forward at its end, the sole flat.
        float leg = Taper(a, c, 0, 0, len, 0, st.r0, r1);
        float toes = (std::hypot((a - len) / (r1 * 0.85f), (c - r1 * 0.7f) / (r1 * 1.35f)) - 1) * r1;
        return std::max(std::min(leg, toes), a - (len + r1 * 0.75f));
    }
    case SHAPE_WING:
    case SHAPE_WINGTIP: {
        // The bone is the leading edge; the skin hangs from it on its lower side
        // (across > 0) down to a trailing edge scalloped between the fingers.
        float t = len > 0 ? a / len : 0;
        float depth = WingDepth(st, t);
        float skin = std::max({-c, c - depth, -a, a - len});
        float edge = Taper(a, c, 0, 0, len, 0, 1.2f, st.shape == SHAPE_WINGTIP ? 0.5f : 1.f);
        return std::min(skin, edge);
    }
    case SHAPE_BLADE: {
        // Pommel and grip at the joint, the guard across, the blade to its point.
        float guard = len * 0.16f;
        float grip = Taper(a, c, 0, 0, guard, 0, 1.6f, 1.6f);
        float pommel = std::hypot(a + 1.5f, c) - 2.2f;
        float cross = Taper(a, c, guard, -r1, guard, r1, 1.3f, 1.3f);
        float blade = Taper(a, c, guard + 1, 0, len, 0, r, 0.3f);
        return std::min({grip, pommel, cross, blade});
    }
    case SHAPE_BUCKLER: return std::hypot(a - len * 0.5f, c) - r;
    default: return 0;
    }
}

}  // namespace

bool RigBuilder::Handles(const std::string& word) {
    return word == "bone" || word == "order" || word == "pose" || word == "trig" || word == "swoosh" ||
           word == "raglock" || word == "grab";
}

int RigBuilder::Find(const std::string& name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name)
            return int(i);
    return -1;
}

bool RigBuilder::Line(const std::string& word, const std::vector<std::string>& f, CharDef& def,
                      const std::string& texName, std::vector<Cell>& cells, std::string& error) {
    if (word == "bone") {
        if (f.size() != 13) {
            error = "bone takes NAME IDX PARENT AX AY TX TY SHAPE R0 R1 R G B";
            return false;
        }
        if (pose || !order.empty()) {
            error = "bones must come before the order and the first pose";
            return false;
        }
        Bone b;
        b.name = f[0];
        if (Find(b.name) >= 0) {
            error = "bone \"" + b.name + "\" is given twice";
            return false;
        }
        int weapon = -1, shield = -1;
        if (f[1].rfind("weapon:", 0) == 0 && ToInt(f[1].substr(7), weapon) && weapon >= 0 &&
            weapon < CharDef::WEAP_MAX - CharDef::WEAP_IDX)
            b.idx = CharDef::WEAP_IDX + weapon;
        else if (f[1].rfind("shield:", 0) == 0 && ToInt(f[1].substr(7), shield) && shield >= 0 &&
                 shield < CharDef::SHIELD_MAX - CharDef::SHIELD_IDX)
            b.idx = CharDef::SHIELD_IDX + shield;
        else if (!ToInt(f[1], b.idx) || b.idx < 0 || b.idx >= CharDef::BODY_MAX) {
            error = "bone index \"" + f[1] + "\" is not a body cell 0-255, weapon:N or shield:N";
            return false;
        }
        if (f[2] != "-") {
            b.parent = Find(f[2]);
            if (b.parent < 0) {
                error = "bone parent \"" + f[2] + "\" is not an earlier bone";
                return false;
            }
        } else if (!bones.empty()) {
            error = "only the first bone is the root";
            return false;
        }
        float v[4], rad[2];
        for (int i = 0; i < 4; ++i)
            if (!ToFloat(f[3 + i], v[i])) {
                error = "bone joint and tip must be numbers";
                return false;
            }
        b.ax = v[0], b.ay = v[1], b.tx = v[2], b.ty = v[3];
        static const std::map<std::string, Shape> shapes = {{"none", SHAPE_NONE}, {"limb", SHAPE_LIMB},
                                                            {"torso", SHAPE_TORSO}, {"head", SHAPE_HEAD},
                                                            {"hand", SHAPE_HAND}, {"foot", SHAPE_FOOT},
                                                            {"beast", SHAPE_BEAST}, {"muzzle", SHAPE_MUZZLE},
                                                            {"paw", SHAPE_PAW}, {"wing", SHAPE_WING},
                                                            {"wingtip", SHAPE_WINGTIP}, {"helm", SHAPE_HELM},
                                                            {"blade", SHAPE_BLADE}, {"buckler", SHAPE_BUCKLER}};
        auto shape = shapes.find(f[7]);
        if (shape == shapes.end()) {
            error = "bone shape must be none, limb, torso, head, hand, foot, beast, muzzle, paw, wing, wingtip, helm, blade or buckler";
            return false;
        }
        if (!ToFloat(f[8], rad[0]) || !ToFloat(f[9], rad[1]) || rad[0] < 0 || rad[1] < 0 || rad[0] > 60 ||
            rad[1] > 60) {
            error = "bone half-widths must be numbers 0-60";
            return false;
        }
        int rgb[3];
        for (int i = 0; i < 3; ++i)
            if (!ToInt(f[10 + i], rgb[i]) || rgb[i] < 0 || rgb[i] > 255) {
                error = "bone colour must be three integers 0-255";
                return false;
            }
        b.drawn = shape->second != SHAPE_NONE;
        for (const Bone& other : bones)
            if (other.idx == b.idx && b.idx < CharDef::BODY_MAX) {
                error = "bones \"" + other.name + "\" and \"" + b.name + "\" share a body cell";
                return false;
            }
        if (b.drawn && b.idx >= CharDef::BODY_MAX) {
            error = "an attachment bone has the shape none";
            return false;
        }
        if (b.drawn) {
            // Room for what a shape adds around its bone: the head's jaw and nose, the
            // heel, the beast's ear, the paw's toes.
            float extra = shape->second == SHAPE_HEAD || shape->second == SHAPE_HELM
                              ? std::max(rad[0], rad[1]) * 0.5f + 1
                          : shape->second == SHAPE_FOOT   ? rad[0] * 0.6f + 1
                          : shape->second == SHAPE_MUZZLE ? rad[0] * 1.1f + 1
                          : shape->second == SHAPE_PAW    ? rad[1] * 1.3f + 1
                                                          : 0.f;
            float reach = std::max(rad[0], rad[1]) + 1 + extra;
            Cell c;
            c.idx = b.idx;
            c.name = b.name;
            c.w = int(std::ceil((std::fabs(b.tx) + 2 * reach) * SHEET_SCALE));
            c.h = int(std::ceil((std::fabs(b.ty) + 2 * reach) * SHEET_SCALE));
            if (c.w > 256 || c.h > 256) {
                error = "bone \"" + b.name + "\" is too large for a body cell";
                return false;
            }
            c.r = uint8_t(rgb[0]), c.g = uint8_t(rgb[1]), c.b = uint8_t(rgb[2]);
            cells.push_back(c);
            CellStyle s;
            s.shape = shape->second;
            s.tx = b.tx, s.ty = b.ty, s.r0 = rad[0], s.r1 = rad[1];
            s.r = rgb[0] / 255.f, s.g = rgb[1] / 255.f, s.b = rgb[2] / 255.f;
            s.seed = float(b.idx) * 1.37f + 3;
            Styles()[texName][b.idx] = s;
        }
        bones.push_back(b);
        return true;
    }

    if (word == "order") {
        if (pose || !order.empty() || f.size() != bones.size()) {
            error = "order lists every bone once, after the bones and before the first pose";
            return false;
        }
        for (const std::string& name : f) {
            int b = Find(name);
            if (b < 0 || std::find(order.begin(), order.end(), b) != order.end()) {
                error = "order lists every bone once, after the bones and before the first pose";
                return false;
            }
            order.push_back(b);
        }
        return true;
    }

    if (word == "raglock") {
        if (pose || f.size() != 2 || Find(f[0]) < 0 || Find(f[1]) < 0) {
            error = "raglock names two bones, before the first pose";
            return false;
        }
        lockFirst = Find(f[0]);
        lockLast = Find(f[1]);
        return true;
    }

    if (word == "pose") {
        if (bones.empty()) {
            error = "pose before any bone";
            return false;
        }
        int n;
        if (f.empty() || !ToInt(f[0], n) || n < 0 || n > 100000) {
            error = "pose takes an index 0-100000 first";
            return false;
        }
        if (int(bones.size()) + (lockFirst >= 0 ? 2 : 0) > Frame::MAX_PARTS) {
            error = "more than " + std::to_string(Frame::MAX_PARTS) + " bones";
            return false;
        }
        if (n < def.FrameCount() && def.frame[n]) {
            error = "frame " + std::to_string(n) + " is given twice";
            return false;
        }
        std::vector<float> angle(bones.size(), 0.f);
        std::vector<bool> absolute(bones.size(), false), off(bones.size(), false);
        float rootX = bones[0].ax, rootY = bones[0].ay;
        for (size_t i = 1; i < f.size(); ++i) {
            size_t eq = f[i].find('=');
            if (eq == std::string::npos) {
                error = "pose field \"" + f[i] + "\" is not NAME=DEGREES or at=X,Y";
                return false;
            }
            std::string key = f[i].substr(0, eq), val = f[i].substr(eq + 1);
            if (key == "at") {
                size_t comma = val.find(',');
                if (comma == std::string::npos || !ToFloat(val.substr(0, comma), rootX) ||
                    !ToFloat(val.substr(comma + 1), rootY)) {
                    error = "at takes X,Y";
                    return false;
                }
                continue;
            }
            int b = Find(key);
            if (b >= 0 && val == "off") {
                off[b] = true;
                continue;
            }
            if (b >= 0 && !val.empty() && val[0] == '@') {
                absolute[b] = true;
                val.erase(0, 1);
            }
            if (b < 0 || !ToFloat(val, angle[b])) {
                error = "pose field \"" + f[i] + "\" names no bone or its angle is not a number";
                return false;
            }
        }
        if (n >= def.FrameCount())
            def.frame.resize(n + 1);
        def.frame[n] = std::make_unique<Frame>();
        pose = def.frame[n].get();
        placed.assign(bones.size(), Placed{});
        for (size_t i = 0; i < bones.size(); ++i) {
            const Bone& b = bones[i];
            Placed& p = placed[i];
            if (b.parent < 0) {
                p.jx = rootX, p.jy = rootY;
                p.rot = Rad(angle[i]);
            } else {
                const Placed& q = placed[b.parent];
                Vector2 j = Rotate(b.ax, b.ay, q.rot);
                p.jx = q.jx + j.X, p.jy = q.jy + j.Y;
                p.rot = absolute[i] ? Rad(angle[i]) : q.rot + Rad(angle[i]);
            }
        }
        // Parts in drawing order; each hangs from its nearest ancestor drawn before it.
        std::vector<int> slotOf(bones.size(), -1);
        int slot = 0;
        for (size_t s = 0; s < bones.size(); ++s) {
            int i = order.empty() ? int(s) : order[s];
            if (off[i])
                continue;
            const Bone& b = bones[i];
            const Placed& p = placed[i];
            if (i == lockFirst)
                pose->part[slot++].idx = CharDef::TRIGGER_IDX + Triggers::RAG_LOCK_START;
            slotOf[i] = slot;
            Part& part = pose->part[slot++];
            Vector2 mid = Rotate(b.tx / 2, b.ty / 2, p.rot);
            part.idx = b.idx;
            part.location = Vector2(p.jx + mid.X, p.jy + mid.Y);
            part.rotation = p.rot;
            int up = b.parent;
            while (up >= 0 && slotOf[up] < 0)
                up = bones[up].parent;
            part.parent = up >= 0 ? slotOf[up] : -1;
            if (part.parent >= 0) {
                const Part& pp = pose->part[part.parent];
                part.parentLocOffset = Rotate(part.location.X - pp.location.X, part.location.Y - pp.location.Y,
                                              -pp.rotation);
                part.parentRotationOffset = part.rotation - pp.rotation;
            }
            if (i == lockLast)
                pose->part[slot++].idx = CharDef::TRIGGER_IDX + Triggers::RAG_LOCK_END;
        }
        pose->parts = slot;
        return true;
    }

    // trig / swoosh / grab
    if (!pose) {
        error = word + " before any pose";
        return false;
    }
    if (word == "grab") {
        // grab FRAME X Y: the holder of this body stands there (feet, pixels
        // from this body's feet) in its own pose FRAME, drawn behind the body.
        // grab FRAME X Y FLIP: the character this body holds, placed there in
        // its pose FRAME after the body's parts, mirrored when FLIP is 1.
        int n, flip = 0;
        float x, y;
        if ((f.size() != 3 && f.size() != 4) || !ToInt(f[0], n) || n < 0 || n >= CharDef::ACTOR_IDX ||
            !ToFloat(f[1], x) || !ToFloat(f[2], y) || (f.size() == 4 && (!ToInt(f[3], flip) || (flip != 0 && flip != 1)))) {
            error = "grab takes FRAME X Y [FLIP]";
            return false;
        }
        if (pose->parts >= Frame::MAX_PARTS) {
            error = "more than " + std::to_string(Frame::MAX_PARTS) + " parts in a pose";
            return false;
        }
        if (f.size() == 4) {
            Part& part = pose->part[pose->parts++];
            part.idx = CharDef::ACTOR_IDX + n;
            part.location = Vector2(x, y);
            part.flip = flip;
            return true;
        }
        for (int i = pose->parts; i > 0; --i) {
            pose->part[i] = pose->part[i - 1];
            if (pose->part[i].parent >= 0) pose->part[i].parent++;
        }
        pose->part[0] = Part{};
        pose->part[0].idx = CharDef::ACTOR_IDX + n;
        pose->part[0].location = Vector2(x, y);
        pose->parts++;
        return true;
    }
    if (f.size() != 7) {
        error = word + " takes NAME BONE DX DY DEGREES SX SY";
        return false;
    }
    int idx;
    if (word == "trig") {
        int id = Triggers::GetId(f[0]);
        if (id < 0) {
            error = "\"" + f[0] + "\" is not a trigger name";
            return false;
        }
        idx = CharDef::TRIGGER_IDX + id;
    } else {
        int n;
        if (!ToInt(f[0], n) || n < 0 || n >= CharDef::TOTAL_SWOOSHES) {
            error = "swoosh takes a trail number 0-3";
            return false;
        }
        idx = CharDef::WEAP_IDX + CharDef::SWOOSH_IDX + n;
    }
    return AddPoint(f, idx, error);
}

bool RigBuilder::AddPoint(const std::vector<std::string>& f, int idx, std::string& error) {
    if (pose->parts >= Frame::MAX_PARTS) {
        error = "more than " + std::to_string(Frame::MAX_PARTS) + " parts in a pose";
        return false;
    }
    int b = Find(f[1]);
    float v[5];
    for (int i = 0; i < 5; ++i)
        if (!ToFloat(f[2 + i], v[i])) {
            error = "point offset, rotation and scaling must be numbers";
            return false;
        }
    if (b < 0) {
        error = "\"" + f[1] + "\" is not a bone";
        return false;
    }
    const Placed& p = placed[b];
    Vector2 at = Rotate(v[0], v[1], p.rot);
    Part& part = pose->part[pose->parts++];
    part.idx = idx;
    part.location = Vector2(p.jx + at.X, p.jy + at.Y);
    part.rotation = Rad(v[2]);
    part.scaling = Vector2(v[3], v[4]);
    return true;
}

// ---- painting ------------------------------------------------------------

bool RepaintRigSheet(const std::string& from, const std::string& to, const RigRepaint& how) {
    auto s = Styles().find(from);
    if (s == Styles().end() || s->second.empty())
        return false;
    std::map<int, CellStyle> cells = s->second;
    for (auto& [idx, st] : cells) {
        if (auto t = how.tint.find(idx); t != how.tint.end()) {
            st.r = std::clamp(st.r * t->second[0], 0.f, 1.f);
            st.g = std::clamp(st.g * t->second[1], 0.f, 1.f);
            st.b = std::clamp(st.b * t->second[2], 0.f, 1.f);
        }
        if (auto k = how.slim.find(idx); k != how.slim.end()) {
            float f = std::clamp(k->second, 0.5f, 1.f);
            st.r0 *= f;
            st.r1 *= f;
        }
        st.lashes = how.lashes;
    }
    Styles()[to] = std::move(cells);
    return true;
}

bool PaintRigCell(const std::string& sheet, int idx, Image& img, int x0, int y0, int w, int h) {
    auto s = Styles().find(sheet);
    if (s == Styles().end())
        return false;
    auto it = s->second.find(idx);
    if (it == s->second.end())
        return false;
    const CellStyle& st = it->second;
    using paint::RGBA;
    paint::Canvas canvas(w, h);
    const float len = std::hypot(st.tx, st.ty);
    const float ux = len > 0 ? st.tx / len : 0, uy = len > 0 ? st.ty / len : 1;
    // Light comes from the upper left of the picture, as on the world's props.
    const float lx = -0.55f, ly = -0.83f;
    canvas.Paint(0, 0, w, h, [&](float px, float py) -> RGBA {
        // Pose pixels from the joint, in the bone's unrotated frame.
        float x = (px - w / 2.f) / SHEET_SCALE + st.tx / 2, y = (py - h / 2.f) / SHEET_SCALE + st.ty / 2;
        float along = len > 0 ? std::clamp((x * ux + y * uy) / len, 0.f, 1.f) : 0.f;
        float across = x * -uy + y * ux;   // signed distance from the bone's line
        float radius = paint::Mix(st.r0, st.r1, along);
        float d = paint::SegmentDistance(x, y, 0, 0, st.tx, st.ty) - radius;
        float nx = 0, ny = 0;   // surface normal in the picture plane, for the shading
        switch (st.shape) {
        case SHAPE_HEAD:
        case SHAPE_HELM: {
            // A skull round at the crown, with a jaw and a nose toward the front (-x).
            float cx = st.tx * 0.5f, cy = st.ty * 0.55f, r = std::max(st.r0, st.r1);
            float skull = std::hypot(x - cx, (y - cy) * 0.92f) - r;
            float jaw = paint::SegmentDistance(x, y, cx + r * 0.1f, cy + r * 0.2f, cx - r * 0.55f, cy + r * 0.75f) -
                        r * 0.45f;
            float nose = std::hypot(x - (cx - r * 0.98f), y - (cy + r * 0.12f)) - r * 0.2f;
            d = std::min({skull, jaw, nose});
            nx = (x - cx) / r, ny = (y - cy) / r;
            break;
        }
        case SHAPE_FOOT: {
            // A boot: heel under the ankle, sole flat along the tip's direction.
            float heel = std::hypot(x - st.tx * 0.1f, y - st.ty * 0.1f - st.r0 * 0.3f) - st.r0;
            d = std::min(d, heel);
            nx = -uy * across / std::max(radius, 1.f), ny = ux * across / std::max(radius, 1.f);
            break;
        }
        case SHAPE_MUZZLE:
        case SHAPE_PAW:
        case SHAPE_WING:
        case SHAPE_WINGTIP:
        case SHAPE_BLADE:
        case SHAPE_BUCKLER: {
            // The outline from the shape's distance; the normal from its slope,
            // tilting out toward the edge.
            auto at = [&](float qx, float qy) {
                return BeastDistance(st, len, qx * ux + qy * uy, qx * -uy + qy * ux);
            };
            d = at(x, y);
            float gx = at(x + 0.5f, y) - at(x - 0.5f, y), gy = at(x, y + 0.5f) - at(x, y - 0.5f);
            float gl = std::max(std::hypot(gx, gy), 1e-4f);
            // Wing skin lies flat to the eye; only its bone is rounded.
            bool skin = (st.shape == SHAPE_WING || st.shape == SHAPE_WINGTIP) && d < -0.3f &&
                        Taper(x * ux + y * uy, x * -uy + y * ux, 0, 0, len, 0, 1.2f, 1.f) > 0;
            float thick = std::max(st.r0, st.r1) * 0.8f;
            float m = skin ? 0.f : paint::Clamp01(1 + d / thick);
            nx = gx / gl * m, ny = gy / gl * m;
            break;
        }
        default:
            nx = -uy * across / std::max(radius, 1.f), ny = ux * across / std::max(radius, 1.f);
            break;
        }
        if (d > 0.75f)
            return RGBA{};
        float alpha = paint::Clamp01(0.75f - d);
        float nz = std::sqrt(std::max(0.f, 1 - std::min(1.f, nx * nx + ny * ny)));
        float lit = std::clamp(0.35f + 0.55f * (-(nx * lx + ny * ly) * 0.6f + nz * 0.6f), 0.15f, 1.1f);
        float grain = paint::Fbm(x * 0.18f, y * 0.18f, st.seed) * 0.12f + paint::Fbm(x * 0.6f, y * 0.6f, st.seed + 7, 2) * 0.06f;
        float shade = lit + grain;
        RGBA c{st.r * shade, st.g * shade, st.b * shade, alpha};
        if (st.shape == SHAPE_HEAD) {
            // A bare head: hair, brows, the iris and the mouth are drawn over it
            // from the looks sheets. Here the ear, a shaded brow ridge and the
            // white of the eye under a dark upper lid.
            float cx = st.tx * 0.5f, cy = st.ty * 0.55f, r = std::max(st.r0, st.r1);
            float ear = std::hypot((x - (cx + r * 0.12f)) * 1.3f, y - (cy + r * 0.15f));
            if (ear < r * 0.26f)
                c = paint::Mix(c, RGBA{st.r * 0.62f, st.g * 0.55f, st.b * 0.52f, alpha},
                               paint::Smooth(r * 0.12f, r * 0.24f, ear));
            float ex = cx - r * 0.7f, ey = cy - r * 0.05f;   // the eye's middle
            float brow = std::hypot((x - ex) * 0.7f, (y - (ey - r * 0.22f)) * 1.5f);
            if (brow < r * 0.38f)
                c = paint::Mix(c, RGBA{st.r * 0.7f, st.g * 0.62f, st.b * 0.6f, alpha},
                               0.35f * (1 - brow / (r * 0.38f)));
            float eye = std::hypot((x - ex) / 1.35f, (y - ey) * 1.05f);
            if (eye < r * 0.13f) {
                c = paint::Mix(c, RGBA{0.93f, 0.91f, 0.88f, alpha}, paint::Smooth(r * 0.13f, r * 0.08f, eye));
                if (y < ey - r * 0.02f && eye > r * 0.075f)   // the upper lid's rim
                    c = paint::Mix(c, RGBA{0.1f, 0.06f, 0.05f, alpha}, st.lashes ? 0.95f : 0.7f);
            }
            if (st.lashes) {
                // A flick of lashes past the eye's front corner.
                float flick = paint::SegmentDistance(x, y, ex - r * 0.14f, ey - r * 0.07f, ex - r * 0.26f, ey - r * 0.14f);
                if (flick < 0.45f)
                    c = paint::Mix(c, RGBA{0.08f, 0.05f, 0.04f, alpha}, 0.85f);
            }
        } else if (st.shape == SHAPE_HELM) {
            // A steel cap over the crown and the back of the head, its rim riveted,
            // a nasal down over the nose; the eye shadowed under it.
            float cx = st.tx * 0.5f, cy = st.ty * 0.55f, r = std::max(st.r0, st.r1);
            float cap = (y - cy) + (x - cx) * -0.2f + r * 0.05f;
            float nasal = std::fabs(x - (cx - r * 0.9f)) < r * 0.13f && y > cy - r * 0.4f && y < cy + r * 0.3f;
            if ((cap < 0 && std::hypot(x - cx, y - cy) < r * 1.08f) || nasal) {
                float sheen = paint::Clamp01(1 - std::hypot(x - (cx - r * 0.35f), y - (cy - r * 0.55f)) / r);
                c = RGBA{0.42f + 0.4f * sheen, 0.44f + 0.4f * sheen, 0.48f + 0.4f * sheen, alpha};
                if (cap > -r * 0.16f)
                    c = paint::Mix(c, RGBA{0.16f, 0.16f, 0.18f, alpha}, 0.6f);
            }
            float eye = std::hypot(x - (cx - r * 0.58f), (y - (cy + r * 0.05f)) * 1.6f);
            if (eye < r * 0.22f)
                c = paint::Mix(c, RGBA{0.06f, 0.04f, 0.04f, alpha}, 0.85f);
        } else if (st.shape == SHAPE_BLADE) {
            // Steel with a fuller down the blade and a bright edge; a leather grip,
            // an iron guard and pommel.
            float a = x * ux + y * uy, guard = len * 0.16f;
            if (a < guard - 1.2f)
                c = RGBA{0.28f * shade, 0.18f * shade, 0.1f * shade, alpha};
            else if (a < guard + 1.4f || a < -0.2f)
                c = RGBA{0.36f * shade, 0.33f * shade, 0.3f * shade, alpha};
            else if (std::fabs(across) < 0.45f)
                c = paint::Mix(c, RGBA{st.r * 0.55f, st.g * 0.55f, st.b * 0.6f, alpha}, 0.7f);
            else if (across < 0 && d > -1.1f)
                c = RGBA{0.95f, 0.95f, 0.97f, alpha};
            if (a < -0.2f)
                c = RGBA{0.36f * shade, 0.33f * shade, 0.3f * shade, alpha};
        } else if (st.shape == SHAPE_BUCKLER) {
            // A wooden face in an iron rim, six rivets and a bright boss.
            float a = x * ux + y * uy, r = std::max(st.r0, 0.5f);
            float rr = std::hypot(a - len * 0.5f, across), ang = std::atan2(across, a - len * 0.5f);
            if (rr > r - 2)
                c = RGBA{0.3f * shade, 0.3f * shade, 0.33f * shade, alpha};
            else if (std::fabs(rr - r * 0.72f) < 1.1f && std::fabs(std::sin(ang * 3)) < 0.12f)
                c = RGBA{0.7f * shade, 0.68f * shade, 0.62f * shade, alpha};
            else if (rr < r * 0.32f) {
                float sheen = paint::Clamp01(1 - std::hypot(a - len * 0.5f + r * 0.1f, across - r * 0.1f) / (r * 0.32f));
                c = RGBA{0.45f + 0.5f * sheen, 0.45f + 0.5f * sheen, 0.5f + 0.45f * sheen, alpha};
            } else if (std::fabs(std::fmod(across + 100, r * 0.5f)) < 0.4f)
                c = paint::Mix(c, RGBA{st.r * 0.4f, st.g * 0.35f, st.b * 0.3f, alpha}, 0.6f);
        } else if (st.shape == SHAPE_FOOT) {
            // A darker sole along the underside.
            if (across * (st.tx < 0 ? -1.f : 1.f) > radius * 0.45f)
                c = paint::Mix(c, RGBA{0.08f, 0.06f, 0.05f, alpha}, 0.6f);
        } else if (st.shape == SHAPE_BEAST) {
            // A darker saddle along the back, a paler belly, streaks of fur along the bone.
            float side = across / std::max(radius, 1.f);
            if (side > 0.25f)
                c = paint::Mix(c, RGBA{st.r * 0.45f, st.g * 0.42f, st.b * 0.4f, alpha}, paint::Clamp01((side - 0.25f) * 1.6f));
            if (side < -0.35f)
                c = paint::Mix(c, RGBA{std::min(1.f, st.r * 1.35f), std::min(1.f, st.g * 1.3f), std::min(1.f, st.b * 1.2f), alpha},
                               paint::Clamp01((-side - 0.35f) * 1.8f) * 0.8f);
            float a = x * ux + y * uy;
            float fur = paint::Fbm(a * 0.08f, across * 0.9f, st.seed + 3, 2);
            if (fur > 0.25f)
                c = paint::Mix(c, RGBA{st.r * 0.55f, st.g * 0.5f, st.b * 0.48f, alpha}, 0.45f);
        } else if (st.shape == SHAPE_MUZZLE) {
            // An eye with a glint, a wet black nose, the lip line and the teeth of the
            // upper jaw, the ear's dark inside.
            float r = std::max(st.r0, 0.5f), r1 = std::max(st.r1, 0.5f);
            float a = x * ux + y * uy;
            float eye = std::hypot(a - r * 1.3f, across - r * 0.38f);
            if (eye < r * 0.2f)
                c = paint::Mix(c, RGBA{0.05f, 0.03f, 0.02f, alpha}, 0.9f);
            if (std::hypot(a - r * 1.25f, across - r * 0.44f) < r * 0.07f)
                c = RGBA{0.85f, 0.7f, 0.35f, alpha};
            if (std::hypot(a - (len - r1 * 0.5f), across - r1 * 0.05f) < r1 * 0.9f)
                c = paint::Mix(c, RGBA{0.04f, 0.03f, 0.03f, alpha}, 0.85f);
            if (std::fabs(across + r1 * 0.45f) < 0.6f && a > r * 1.4f && a < len - r1)
                c = paint::Mix(c, RGBA{0.05f, 0.03f, 0.03f, alpha}, 0.7f);
            if (d > -1.5f && across < -r1 * 0.4f && a > len * 0.5f && a < len - r1 * 0.6f &&
                std::sin(a * 1.7f) > 0.1f)
                c = RGBA{0.9f, 0.86f, 0.74f, alpha};
            float earIn = Taper(a, across, r * 0.75f, r * 0.65f, r * 0.2f, r * 1.5f, r * 0.28f, r * 0.06f);
            if (earIn < 0)
                c = paint::Mix(c, RGBA{st.r * 0.35f, st.g * 0.25f, st.b * 0.25f, alpha}, 0.7f);
        } else if (st.shape == SHAPE_PAW) {
            // Dark claws at the toes' front.
            float r1 = std::max(st.r1, 0.5f), a = x * ux + y * uy;
            if (across > r1 * 1.4f && a > len - r1 * 0.2f)
                c = paint::Mix(c, RGBA{0.08f, 0.06f, 0.05f, alpha}, 0.75f);
        } else if (st.shape == SHAPE_WING || st.shape == SHAPE_WINGTIP) {
            // A dark bone along the leading edge, the hand's fingers running from the
            // wrist to the scallops' points, thin veins, the skin thinner (lighter)
            // toward its trailing edge.
            float a = x * ux + y * uy, t = len > 0 ? a / len : 0;
            float depth = std::max(WingDepth(st, t), 0.5f);
            if (across < 1.4f)
                c = paint::Mix(c, RGBA{st.r * 0.3f, st.g * 0.25f, st.b * 0.25f, alpha}, 0.85f);
            if (st.shape == SHAPE_WINGTIP)
                for (float tip : {1.f / 3, 2.f / 3, 1.f}) {
                    float ex = tip * len, ey = WingDepth(st, tip) * (tip < 1 ? 0.78f : 0.f);
                    if (paint::SegmentDistance(a, across, 0, 0, ex, ey) < 0.6f)
                        c = paint::Mix(c, RGBA{st.r * 0.3f, st.g * 0.25f, st.b * 0.25f, alpha}, 0.8f);
                }
            float thin = paint::Clamp01(across / depth);
            c = paint::Mix(c, RGBA{std::min(1.f, c.r * 1.35f), std::min(1.f, c.g * 1.2f), std::min(1.f, c.b * 1.2f), alpha},
                           thin * 0.5f);
            float vein = std::fabs(paint::Fbm(a * 0.3f, across * 0.3f, st.seed + 11, 3));
            if (vein < 0.035f && across > 1.4f)
                c = paint::Mix(c, RGBA{st.r * 0.5f, st.g * 0.32f, st.b * 0.32f, alpha}, 0.6f);
        } else if (st.shape == SHAPE_TORSO) {
            // A belt at the hips and a seam down the front.
            if (along < 0.14f && along > 0.05f)
                c = paint::Mix(c, RGBA{0.16f, 0.11f, 0.07f, alpha}, 0.8f);
            if (std::fabs(across + radius * 0.55f) < 0.5f)
                c = paint::Mix(c, RGBA{0.1f, 0.08f, 0.07f, alpha}, 0.4f);
        }
        // A dark rim so the part reads against the world at any rotation.
        float rim = paint::Smooth(-2.2f, -0.6f, d);
        c = paint::Mix(c, RGBA{st.r * 0.22f, st.g * 0.2f, st.b * 0.2f, alpha}, rim * 0.85f);
        c.a = alpha;
        return c;
    });
    Image part = canvas.ToImage();
    for (int y = 0; y < h && y0 + y < img.height; ++y)
        for (int x = 0; x < w && x0 + x < img.width; ++x) {
            const uint8_t* src = &part.rgba[(size_t(y) * w + x) * 4];
            std::copy(src, src + 4, img.At(x0 + x, y0 + y));
        }
    return true;
}
