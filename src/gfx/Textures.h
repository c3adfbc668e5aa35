#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/RecordReader.h"
#include "core/RecordWriter.h"
#include "gfx/XTexture.h"

class ContentManager;

// The catalog of texture sheets, read from "texturesheet/data/master.zcm".
class Textures {
public:
    // The catalog file as records, shared by the reader, the writer and the content tool.
    struct SheetRecord {
        std::string name;
        int type = XTexture::TYPE_NORMAL;
        std::vector<XTexture::Cell> cells;
    };
    static bool ReadCatalog(RecordReader& reader, std::vector<SheetRecord>& sheets);
    static void WriteCatalog(RecordWriter& writer, const std::vector<SheetRecord>& sheets);

    // Reads the catalog, loads the sheets that load at start, and adds the
    // "chars" sheet (one cell per character definition) at the end.
    // False, with one console line, when the catalog cannot be read.
    static bool Init(ContentManager* content, const std::vector<std::string>& charDefNames = {});
    // Waits for every loader thread (pumping the main-thread queue they may
    // wait on), then drops the sheets. Main thread.
    static void Reset();
    // Waits for the loader threads without dropping anything (at exit).
    static void WaitForLoaders();

    // The catalog asset, under the content root.
    static constexpr const char* CATALOG_PATH = "texturesheet/data/master.zcm";
    // Sheet names that load at start although their type loads on first use.
    static bool IsEagerNormalSheet(const std::string& name);
    // Starts the loader thread of one sheet (from XTexture::IsLoaded).
    static void StartLoader(XTexture* sheet);

    // The sheet's index; 0 when no sheet has that name.
    static int GetTextureIdx(const std::string& name);
    static bool HasTexture(const std::string& name) { return textures.count(name) != 0; }
    static XTexture* Get(int idx) { return idx >= 0 && idx < int(tex.size()) ? tex[idx].get() : nullptr; }

    inline static std::vector<std::unique_ptr<XTexture>> tex;
    inline static std::map<std::string, int> textures;
    inline static ContentManager* StreamingContent = nullptr;
    inline static std::timed_mutex textureSemaphore;
    inline static std::atomic<bool> loading{false};

private:
    static void LoaderThread(XTexture* sheet);
    inline static std::mutex loaderLock;                // guards loaders
    inline static std::vector<std::jthread> loaders;   // joined at the latest when the program ends
    inline static std::atomic<int> runningLoaders{0};
    inline static std::mutex unknownLock;               // guards unknownLogged (any thread may look up)
    inline static std::set<std::string> unknownLogged;
};
