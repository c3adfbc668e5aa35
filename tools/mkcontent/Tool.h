#pragma once
#include <functional>
#include <string>
#include <vector>

// The content tool's plug-in points. Each content area adds its own source
// file with a build step (writes its part of the content folder), declared
// below and entered in the table of steps in main.cpp, and may register a
// dumper (prints one data file it knows in readable form):
//
//   bool BuildTextures(const BuildContext& ctx) { ... return true; }
//   static ContentDumper dumper("texture catalog", [](const std::string& path) { return ends_with(...); },
//                               [](const std::string& path, std::string& out) { ... return true; });

struct BuildContext {
    std::string sourceDir;   // content-src/
    std::string outDir;      // the Content folder being written
    // Fails the build with a message naming what is wrong.
    void Error(const std::string& message) const;
    mutable bool failed = false;
};

// The build steps, in the order main.cpp runs them. Each returns false, or
// reports through ctx.Error, when its part cannot be built.
bool BuildStrings(const BuildContext& ctx);         // Strings.cpp
bool BuildItems(const BuildContext& ctx);           // Loot.cpp
bool BuildMonsters(const BuildContext& ctx);        // Monster.cpp
bool BuildFont(const BuildContext& ctx);            // Font.cpp
bool CopyEffects(const BuildContext& ctx);          // ShellFiles.cpp
bool BuildProps(const BuildContext& ctx);           // Smash.cpp
bool CopyReleaseNotes(const BuildContext& ctx);     // ShellFiles.cpp
bool BuildDialog(const BuildContext& ctx);          // Dialog.cpp
bool BuildSkillTree(const BuildContext& ctx);       // SkillTreeStep.cpp
bool BuildShellArt(const BuildContext& ctx);        // ShellArtStep.cpp
bool BuildSounds(const BuildContext& ctx);          // Sfx.cpp
bool BuildParchment(const BuildContext& ctx);       // ItemArtPages.cpp
bool BuildWorldMap(const BuildContext& ctx);        // ItemArtPages.cpp
bool BuildScreenArt(const BuildContext& ctx);       // ScreenArt.cpp
bool BuildMusic(const BuildContext& ctx);           // MusicStep.cpp
bool BuildCharDefs(const BuildContext& ctx);        // CharDefs.cpp
bool BuildAldreneArt(const BuildContext& ctx);      // AldreneArt.cpp
bool BuildItemArt(const BuildContext& ctx);         // ItemArt.cpp
bool BuildLooks(const BuildContext& ctx);           // Looks.cpp
bool BuildWorld(const BuildContext& ctx);           // World.cpp
bool WriteTextureCatalog(const BuildContext& ctx);  // Tool.cpp
bool CheckContract(const BuildContext& ctx);        // ContractStep.cpp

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
// "texture catalog", after them, writes "texturesheet/data/master.zcm" from it.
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
