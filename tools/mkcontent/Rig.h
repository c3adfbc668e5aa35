#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "content/CharDef.h"
#include "mkcontent/Tool.h"

// Skeletal rig directives of the character-definition sources: a skeleton of
// bones and poses given as joint angles, expanded into the definition's frames
// (part locations, rotations and parent offsets worked out by forward
// kinematics), plus the painted body-part cells of the bones.
//
//   bone NAME IDX PARENT AX AY TX TY SHAPE R0 R1 R G B
//       IDX: body cell number, or weapon:N / shield:N for an attachment (SHAPE none).
//       PARENT: an earlier bone, or "-" for the root. AX AY: the joint in the
//       parent's frame (from the parent's joint, parent unrotated); for the root
//       its default place above the feet. TX TY: the bone's tip from its joint at
//       rest. SHAPE: limb, torso, head, hand, foot or none; for beasts beast (a
//       furred trunk), muzzle (a snouted head with an ear), paw, wing (a bat's arm
//       with its skin) and wingtip (its fingered hand); for men at arms helm (a
//       head under a steel cap), blade (a sword from its grip) and buckler. R0 R1:
//       half-widths at joint and tip (a wing's skin depth, a blade's width and its
//       guard, a buckler's radius); R G B: base colour of the painted cell.
//   order NAME ...
//       the drawing order of all bones (default: as declared); a part hangs from
//       its nearest ancestor drawn before it, or from nothing.
//   pose N [at=X,Y] [BONE=DEGREES ...]
//       pose N from the skeleton: the root joint at (X, Y) from the feet, each bone
//       turned by DEGREES from its parent (clockwise on screen, 0 when left out;
//       @DEGREES sets its rotation outright, whatever its parent does; "off"
//       leaves the bone out of the pose, as a weapon put away).
//   trig NAME BONE DX DY DEGREES SX SY
//       a trigger point in the last pose, at (DX, DY) in the bone's frame from its
//       joint; its rotation DEGREES and scaling (SX, SY) as stored.
//   raglock FIRST LAST
//       after the order, before the first pose: every pose brackets the bones
//       drawn from FIRST to LAST with the RAG_LOCK_START and RAG_LOCK_END
//       points, so a burst body keeps them.
//   swoosh N BONE DX DY DEGREES SX SY
//       a swing trail (weapon cell 32 + N) in the last pose, placed like a trigger.
//   grab FRAME X Y [FLIP]
//       a grabbed character's place in the last pose (part 2000 + FRAME): it
//       stands with its feet at (X, Y) from this body's feet in its own pose
//       FRAME. Without FLIP it is put first, drawn behind the body; with FLIP
//       it is put after the body's parts, facing this body's way, or the
//       other way with FLIP 1.
class RigBuilder {
public:
    struct Cell {
        int idx = 0, w = 1, h = 1;
        uint8_t r = 0, g = 0, b = 0;
        std::string name;   // the bone's name: the body cell is named after it
    };

    static bool Handles(const std::string& word);
    // Reads one directive. `texName` is the definition's sheet (for the painted cells).
    // False with `error` set when the line is wrong.
    bool Line(const std::string& word, const std::vector<std::string>& f, CharDef& def, const std::string& texName,
              std::vector<Cell>& cells, std::string& error);

private:
    struct Bone {
        std::string name;
        int idx = 0;
        int parent = -1;
        float ax = 0, ay = 0, tx = 0, ty = 0;
        bool drawn = true;
    };
    struct Placed {
        float jx = 0, jy = 0, rot = 0;   // world joint and rotation of each bone in the last pose
    };
    std::vector<Bone> bones;
    std::vector<Placed> placed;
    std::vector<int> order;   // bones in drawing order; empty: as declared
    int lockFirst = -1, lockLast = -1;   // the rag-locked stretch of bones, -1 none
    Frame* pose = nullptr;

    int Find(const std::string& name) const;
    bool AddPoint(const std::vector<std::string>& f, int idx, std::string& error);
};

// Paints cell `idx` of the sheet `sheet` when a rig bone declared it; false otherwise.
bool PaintRigCell(const std::string& sheet, int idx, Image& img, int x0, int y0, int w, int h);

// Another sheet painted from a rig sheet's cells: the same shapes, each cell's
// colour multiplied per channel (a skin tone), some cells slimmer (a body
// shape; factors of 1 or less, so every shape still fits its cell), and the
// head's eye with a lash line.
struct RigRepaint {
    std::map<int, std::array<float, 3>> tint;   // body cell -> colour factors
    std::map<int, float> slim;                  // body cell -> half-width factor, 0.5 to 1
    bool lashes = false;
};
// Registers the cells of sheet `to` as those of `from` changed by `how`; false
// when `from` has no painted cells.
bool RepaintRigSheet(const std::string& from, const std::string& to, const RigRepaint& how);
