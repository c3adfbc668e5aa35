#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/RecordReader.h"
#include "core/TimedLock.h"
#include "core/RecordWriter.h"
#include "gfx/XTexture.h"
#include "platform/Graphics.h"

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
    // False, with one console line and `initError` naming the file or the
    // sheet, when the catalog cannot be read or a sheet that loads at start
    // has no picture.
    static bool Init(ContentManager* content, const std::vector<std::string>& charDefNames = {});
    inline static std::string initError;
    // Stops the loader worker (pumping the main-thread queue it may wait on),
    // then drops the sheets. Main thread.
    static void Reset();
    // Stops the loader worker without dropping anything (at exit, and before
    // the storage worker is joined: a load may wait for a main-thread upload
    // while a storage job waits for that load). Sheets still queued go back
    // to not loading. A later request starts the worker again.
    static void WaitForLoaders();
    // Loader threads alive now: 0 or 1.
    static int LoaderThreads() { return workerAlive ? 1 : 0; }

    // The catalog asset, under the content root.
    static constexpr const char* CATALOG_PATH = "texturesheet/data/master.zcm";
    // Sheet names that load at start although their type loads on first use.
    static bool IsEagerNormalSheet(const std::string& name);
    // Queues one sheet for the loader worker, starting the worker when none
    // runs (from XTexture::IsLoaded). Sheets load one at a time, in order.
    static void StartLoader(XTexture* sheet);

    // Shared pages. A character draws body, armour, weapon and look cells and
    // the particle cells of its effects in one fixed order; on sheets of their
    // own every part would switch texture and cost a draw call. The sheets of
    // those kinds are therefore placed, as they load, on large shared pages,
    // each sheet as a region of its own size (its cells keep their rectangles
    // and pivots), with a transparent gutter around it.
    static constexpr int PAGE_SIZE = 4096;
    static constexpr int PAGE_GUTTER = 2;
    // The largest sheet a page takes, per side; larger ones keep their own texture.
    static constexpr int PAGE_MAX_SHEET = PAGE_SIZE / 2;
    // Sheets of the kinds characters draw from: body parts, whole characters,
    // variants, clothing, the item sheets that load on first use, and the
    // particle sheet "sprites".
    static bool SharesPage(const XTexture& sheet);
    // Loads the picture of a sheet: onto a shared page when the sheet shares
    // one and fits, else as a texture of its own. nullptr when it cannot be
    // read. Any thread (uploads run on the main thread).
    static Texture2D* LoadPicture(ContentManager* content, const XTexture& sheet);
    // Pages made so far.
    static int PageCount();
    static Texture2D* GetPage(int idx);

    // The sheet's index; 0 when no sheet has that name.
    static int GetTextureIdx(const std::string& name);
    static bool HasTexture(const std::string& name) { return textures.count(name) != 0; }
    static XTexture* Get(int idx) { return idx >= 0 && idx < int(tex.size()) ? tex[idx].get() : nullptr; }

    inline static std::vector<std::unique_ptr<XTexture>> tex;
    inline static std::map<std::string, int> textures;
    inline static ContentManager* StreamingContent = nullptr;
    inline static TimedLock textureSemaphore;
    inline static std::atomic<bool> loading{false};
    // Tests: a sheet first asked for on the main thread is loaded before the
    // call returns, so what a frame draws does not depend on the loader's pace.
    inline static bool loadOnRequest = false;

private:
    struct Shelf {
        int y = 0, height = 0, used = 0;
    };
    struct Page {
        std::unique_ptr<Texture2D> texture;
        std::vector<Shelf> shelves;
        int bottom = 0;   // the first row below the last shelf
    };
    // A free rectangle of w x h on a page (a new page when none has room);
    // false when no page can be made. Holds placeLock.
    static bool PlaceOnPage(int w, int h, Texture2D*& page, int& x, int& y);
    // One placement at a time, held across its uploads to the main thread;
    // pageLock only guards the lists, briefly, so the main thread may read
    // them while a placement waits for it.
    inline static std::mutex placeLock;
    inline static std::mutex pageLock;                  // guards pages and regions
    inline static std::vector<Page> pages;
    inline static std::vector<std::unique_ptr<Texture2D>> regions;

    static void WorkerLoop();
    static void LoadSheet(XTexture* sheet);
    // Sleeps up to ms, waking early when the worker is asked to stop; false then.
    static bool Nap(int ms);
    inline static std::mutex loaderLock;                // guards pending, stopWorker and worker
    inline static std::condition_variable loaderWake;
    inline static std::deque<XTexture*> pending;
    inline static bool stopWorker = false;
    inline static std::thread worker;
    inline static std::atomic<bool> workerAlive{false};
    inline static std::mutex unknownLock;               // guards unknownLogged (any thread may look up)
    inline static std::set<std::string> unknownLogged;
};
