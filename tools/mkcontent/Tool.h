#pragma once
#include <functional>
#include <string>
#include <vector>

// The content tool's plug-in points. Each content area adds its own source
// file that registers a build step (writes its part of the content folder)
// and a dumper (prints one data file it knows in readable form):
//
//   static ContentStep step("textures", 10, [](const BuildContext& c) { ... return true; });
//   static ContentDumper dumper("texture catalog", [](const std::string& path) { return ends_with(...); },
//                               [](const std::string& path, std::string& out) { ... return true; });

struct BuildContext {
    std::string sourceDir;   // content-src/
    std::string outDir;      // the Content folder being written
    // Fails the build with a message naming what is wrong.
    void Error(const std::string& message) const;
    mutable bool failed = false;
};

struct ContentStep {
    using Fn = std::function<bool(const BuildContext&)>;
    ContentStep(std::string name, int order, Fn fn);
    static std::vector<ContentStep*>& All();
    std::string name;
    int order;   // steps run in ascending order
    Fn fn;
};

struct ContentDumper {
    using Match = std::function<bool(const std::string& path)>;
    using Fn = std::function<bool(const std::string& path, std::string& out)>;
    ContentDumper(std::string name, Match match, Fn fn);
    static std::vector<ContentDumper*>& All();
    std::string name;
    Match match;
    Fn fn;
};

bool EndsWith(const std::string& s, const std::string& suffix);

// ---- shared output of the steps ----------------------------------------

#include <cstdint>
#include <memory>
#include "gfx/Textures.h"

namespace paint { class Canvas; }

// The texture-sheet catalog is one file fed by several areas (interface art,
// map scenery, body parts): each step appends its sheets here, and the step
// "texture catalog" (order 900) writes "texturesheet/data/master.zcm" from it.
std::vector<Textures::SheetRecord>& SheetCatalog();

// A cell that one step paints into a sheet another step builds (the item
// sheets): registered before that step runs, which places it below its own
// cells and enters it under its index.
struct SheetExtraCell {
    std::string sheet;
    int index = 0;
    std::string name;
    std::shared_ptr<paint::Canvas> art;
    float pivotX = 0.5f, pivotY = 0.5f;   // the pivot as a fraction of the cell
};
std::vector<SheetExtraCell>& SheetExtraCells();

// An RGBA8 picture being drawn by a step.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4, 0) {}
    uint8_t* At(int x, int y) { return &rgba[(size_t(y) * width + x) * 4]; }
};

// Writes a PNG under the content folder (creating folders); false with a build error when it cannot.
bool WritePng(const BuildContext& ctx, const std::string& relativePath, const Image& image);
// Writes bytes under the content folder through a temporary file and a rename.
bool WriteContentFile(const BuildContext& ctx, const std::string& relativePath, const std::vector<uint8_t>& bytes);
