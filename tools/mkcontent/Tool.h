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
