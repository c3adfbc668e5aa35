#include "gfx/Textures.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>

#include "platform/Content.h"
#include "platform/Platform.h"
#include "core/FileMgr.h"
#include "core/GameConsole.h"
#include "core/Rand.h"
#include "core/StorageState.h"

namespace {

// Sanity bounds far above any real catalog: a count past these is damage.
constexpr int32_t MAX_SHEETS = 100000;
constexpr int32_t MAX_CELLS = 1000000;

bool HasCharRef(int type) { return type == XTexture::TYPE_CLOTHES; }
bool HasFlags(int type) {
    return type == XTexture::TYPE_CLOTHES || type == XTexture::TYPE_MAP || type == XTexture::TYPE_CHAR;
}

}  // namespace

bool Textures::ReadCatalog(RecordReader& r, std::vector<SheetRecord>& sheets) {
    sheets.clear();
    // Smallest sheet record: an empty name (1), type (4) and cell count (4).
    int32_t n = r.ReadCount("sheet count", 9);
    if (!r.Ok())
        return false;
    if (n > MAX_SHEETS) {
        r.Fail("absurd sheet count " + std::to_string(n));
        return false;
    }
    sheets.resize(n);
    for (SheetRecord& s : sheets) {
        s.name = r.ReadString();
        s.type = r.ReadInt32();
        int32_t cells = r.ReadCount("cell count", 1);   // an absent cell is one byte
        if (!r.Ok())
            return false;
        if (cells > MAX_CELLS) {
            r.Fail("absurd cell count " + std::to_string(cells));
            return false;
        }
        s.cells.resize(cells);
        for (XTexture::Cell& c : s.cells) {
            c.present = r.ReadBoolean();
            if (!c.present)
                continue;
            c.name = r.ReadString();
            c.srcRect.X = r.ReadInt32();
            c.srcRect.Y = r.ReadInt32();
            c.srcRect.Width = r.ReadInt32();
            c.srcRect.Height = r.ReadInt32();
            c.origin.X = r.ReadSingle();
            c.origin.Y = r.ReadSingle();
            if (HasCharRef(s.type))
                c.char_ref = r.ReadInt32();
            if (HasFlags(s.type))
                c.flags = r.ReadInt32();
            if (!r.Ok())
                return false;
            if (c.srcRect.Width < 0 || c.srcRect.Height < 0) {
                r.Fail("negative cell size in sheet " + s.name);
                return false;
            }
        }
    }
    return r.Ok();
}

void Textures::WriteCatalog(RecordWriter& w, const std::vector<SheetRecord>& sheets) {
    w.WriteInt32(static_cast<int32_t>(sheets.size()));
    for (const SheetRecord& s : sheets) {
        w.WriteString(s.name);
        w.WriteInt32(s.type);
        w.WriteInt32(static_cast<int32_t>(s.cells.size()));
        for (const XTexture::Cell& c : s.cells) {
            w.WriteBoolean(c.present);
            if (!c.present)
                continue;
            w.WriteString(c.name);
            w.WriteInt32(c.srcRect.X);
            w.WriteInt32(c.srcRect.Y);
            w.WriteInt32(c.srcRect.Width);
            w.WriteInt32(c.srcRect.Height);
            w.WriteSingle(c.origin.X);
            w.WriteSingle(c.origin.Y);
            if (HasCharRef(s.type))
                w.WriteInt32(c.char_ref);
            if (HasFlags(s.type))
                w.WriteInt32(c.flags);
        }
    }
}

bool Textures::IsEagerNormalSheet(const std::string& name) {
    return name == "sprites" || name == "swooshes" || name == "logosegs" || name == "smashables" ||
           name == "smashbits";
}

bool Textures::Init(ContentManager* content, const std::vector<std::string>& charDefNames) {
    Reset();
    StreamingContent = content;

    std::string path = content ? content->ResolvePath(CATALOG_PATH) : std::string(CATALOG_PATH);
    std::error_code ec;
    std::string absolute = std::filesystem::absolute(path, ec).string();
    FileMgr::Open(ec ? path : absolute);
    std::vector<SheetRecord> records;
    bool ok = ReadCatalog(FileMgr::reader, records);
    std::string error = FileMgr::reader.Error();
    FileMgr::Close();
    initError.clear();
    if (!ok) {
        GameConsole::WriteLine("Cannot read texture catalog: " + error);
        initError = "missing or damaged texture catalog \"" + std::string(CATALOG_PATH) + "\"";
        records.clear();
    }

    // The pictures of the sheets that load at start, decoded side by side
    // ahead of the loop below, which makes them in catalog order.
    auto loadsAtStart = [](const std::string& name, int type) {
        return type == XTexture::TYPE_MAP || type == XTexture::TYPE_CHARACTER || type == XTexture::TYPE_CHAR_VAR ||
               type < XTexture::TYPE_NORMAL || type > XTexture::TYPE_CHAR_VAR ||
               (type == XTexture::TYPE_NORMAL && IsEagerNormalSheet(name));
    };
    if (content) {
        std::vector<std::string> ahead;
        std::set<std::string> named;
        for (const SheetRecord& rec : records)
            if (loadsAtStart(rec.name, rec.type) && named.insert(rec.name).second)
                ahead.push_back("gfx/" + rec.name);
        content->PrefetchPictures(ahead);
    }

    tex.reserve(records.size() + 1);
    for (SheetRecord& rec : records) {
        auto sheet = std::make_unique<XTexture>();
        sheet->name = rec.name;
        sheet->type = rec.type;
        sheet->cell = std::move(rec.cells);
        int idx = static_cast<int>(tex.size());
        if (!textures.emplace(sheet->name, idx).second)
            GameConsole::WriteLine("Texture sheet listed twice, the first one is used: " + sheet->name);

        if (loadsAtStart(sheet->name, sheet->type)) {
            Texture2D* t = content ? LoadPicture(content, *sheet) : nullptr;
            if (t) {
                sheet->texture = t;
                sheet->isLoaded = true;
            } else {
                sheet->failed = true;
                // A sheet that loads at start is drawn from the first frame: without it the game cannot run.
                if (initError.empty()) initError = "missing texture sheet picture \"gfx/" + sheet->name + "\"";
                ok = false;
            }
        }
        tex.push_back(std::move(sheet));
    }

    // One cell per character definition; no picture, never drawn or loaded.
    auto chars = std::make_unique<XTexture>();
    chars->name = "chars";
    chars->type = XTexture::TYPE_CHARACTER;
    chars->failed = true;
    chars->cell.resize(charDefNames.size());
    for (size_t i = 0; i < charDefNames.size(); ++i) {
        XTexture::Cell& c = chars->cell[i];
        c.present = true;
        c.name = charDefNames[i];
        c.srcRect = {0, 0, 200, 400};
        c.origin = {100, 380};
    }
    textures["chars"] = static_cast<int>(tex.size());
    tex.push_back(std::move(chars));
    return ok;
}

void Textures::WaitForLoaders() {
    {
        std::lock_guard guard(loaderLock);
        stopWorker = true;
    }
    loaderWake.notify_all();
    // The worker may be waiting for the main thread to upload its picture.
    while (workerAlive) {
        if (Platform::IsInitialised() && Platform::IsMainThread())
            Platform::DrainMainThreadQueue();
        TimedLock::SleepMs(1);
    }
    std::thread done;
    {
        std::lock_guard guard(loaderLock);
        done.swap(worker);
        for (XTexture* sheet : pending)
            sheet->isLoading = false;
        pending.clear();
        stopWorker = false;
    }
    if (done.joinable())
        done.join();
}

void Textures::Reset() {
    WaitForLoaders();
    tex.clear();
    textures.clear();
    {
        std::lock_guard guard(pageLock);
        regions.clear();
        pages.clear();
    }
    {
        std::lock_guard guard(unknownLock);
        unknownLogged.clear();
    }
    StreamingContent = nullptr;
    loading = false;
}

bool Textures::SharesPage(const XTexture& sheet) {
    switch (sheet.type) {
    case XTexture::TYPE_CLOTHES:
    case XTexture::TYPE_CHARACTER:
    case XTexture::TYPE_CHAR:
    case XTexture::TYPE_CHAR_VAR:
        return true;
    case XTexture::TYPE_NORMAL:
        return sheet.name == "sprites" || !IsEagerNormalSheet(sheet.name);
    default:
        return false;
    }
}

int Textures::PageCount() {
    std::lock_guard guard(pageLock);
    return static_cast<int>(pages.size());
}

Texture2D* Textures::GetPage(int idx) {
    std::lock_guard guard(pageLock);
    return idx >= 0 && idx < int(pages.size()) ? pages[idx].texture.get() : nullptr;
}

bool Textures::PlaceOnPage(int w, int h, Texture2D*& page, int& x, int& y) {
    // Shelves: the lowest shelf tall enough with room left, else a new shelf
    // under the last one, else a new page. Only placements change the
    // shelves, and they hold placeLock.
    std::unique_lock guard(pageLock);
    for (Page& p : pages) {
        Shelf* best = nullptr;
        for (Shelf& s : p.shelves)
            if (s.height >= h && PAGE_SIZE - s.used >= w && (!best || s.height < best->height))
                best = &s;
        if (!best && PAGE_SIZE - p.bottom >= h) {
            p.shelves.push_back(Shelf{p.bottom, h, 0});
            p.bottom += h;
            best = &p.shelves.back();
        }
        if (best) {
            page = p.texture.get();
            x = best->used;
            y = best->y;
            best->used += w;
            return true;
        }
    }
    guard.unlock();
    std::unique_ptr<Texture2D> fresh = CreateTextureAnyThread(PAGE_SIZE, PAGE_SIZE, nullptr);
    if (!fresh)
        return false;
    guard.lock();
    Page& p = pages.emplace_back();
    p.texture = std::move(fresh);
    p.shelves.push_back(Shelf{0, h, w});
    p.bottom = h;
    page = p.texture.get();
    x = y = 0;
    return true;
}

Texture2D* Textures::LoadPicture(ContentManager* content, const XTexture& sheet) {
    const std::string asset = "gfx/" + sheet.name;
    if (!content)
        return nullptr;
    if (!SharesPage(sheet))
        return content->LoadTexture(asset);
    if (content->ResolvePath(asset + ".png").empty())
        return nullptr;
    DecodedImage image = content->DecodePicture(asset);
    if (!image) {
        Platform::Log("Cannot load texture " + asset);
        return nullptr;
    }
    const int w = image.width, h = image.height;
    // Too large for a page: a texture of its own, from the pixels read already.
    if (w <= 0 || h <= 0 || w + 2 * PAGE_GUTTER > PAGE_MAX_SHEET || h + 2 * PAGE_GUTTER > PAGE_MAX_SHEET)
        return content->LoadTexture(asset, std::move(image));

    // The region keeps a transparent gutter around the picture, so that
    // filtering at its edges never reaches a neighbour: a page starts
    // transparent and no other sheet is ever put there, so only the picture
    // itself is sent.
    const int gw = w + 2 * PAGE_GUTTER, gh = h + 2 * PAGE_GUTTER;
    std::lock_guard placing(placeLock);
    Texture2D* page = nullptr;
    int x = 0, y = 0;
    if (!PlaceOnPage(gw, gh, page, x, y))
        return content->LoadTexture(asset, std::move(image));
    bool ran = Platform::RunOnMainThread(
        [&] { page->SetData(Rectangle{x + PAGE_GUTTER, y + PAGE_GUTTER, w, h}, image.pixels.get()); });
    if (!ran)
        return nullptr;
    std::lock_guard guard(pageLock);
    regions.push_back(std::make_unique<Texture2D>(page, Rectangle{x + PAGE_GUTTER, y + PAGE_GUTTER, w, h}));
    return regions.back().get();
}

int Textures::GetTextureIdx(const std::string& name) {
    auto it = textures.find(name);
    if (it != textures.end())
        return it->second;
    bool first;
    {
        std::lock_guard guard(unknownLock);
        first = unknownLogged.insert(name).second;
    }
    if (first)
        GameConsole::WriteLine("Unknown texture sheet: " + RecordReader::OneLine(name, 100));
    return 0;
}

void Textures::StartLoader(XTexture* sheet) {
    std::thread old;
    {
        std::lock_guard guard(loaderLock);
        pending.push_back(sheet);
        if (!workerAlive) {
            // A worker that ran out of work has returned: join it before starting anew.
            old.swap(worker);
            workerAlive = true;
            worker = std::thread(WorkerLoop);
        }
    }
    loaderWake.notify_one();
    if (old.joinable())
        old.join();
}

bool Textures::Nap(int ms) {
    std::unique_lock guard(loaderLock);
    return !loaderWake.wait_for(guard, std::chrono::milliseconds(ms), [] { return stopWorker; });
}

void Textures::WorkerLoop() {
    for (;;) {
        XTexture* sheet = nullptr;
        {
            std::unique_lock guard(loaderLock);
            // Idle for a while before returning, so a burst of requests shares one thread.
            loaderWake.wait_for(guard, std::chrono::seconds(2), [] { return stopWorker || !pending.empty(); });
            if (stopWorker || pending.empty()) {
                workerAlive = false;
                return;
            }
            sheet = pending.front();
            pending.pop_front();
        }
        LoadSheet(sheet);
    }
}

namespace {

// The loader's wait while another load or a file job runs, 100-999 ms. It
// draws from a generator of the loader thread's own: the shared one belongs to
// the game thread, whose run of draws must neither race with the loader nor
// shift with its timing.
int LoaderBackOffMs() {
    thread_local std::minstd_rand gen{std::random_device{}()};
    return std::uniform_int_distribution<int>(100, 999)(gen);
}

}  // namespace

void Textures::LoadSheet(XTexture* sheet) {
    while (true) {
        // Another load and a storage job's file work each hold the sheet back.
        while (loading || StorageState::jobWorking) {
            if (!Nap(LoaderBackOffMs())) {
                sheet->isLoading = false;
                return;
            }
        }
        if (!textureSemaphore.try_lock_for(std::chrono::milliseconds(1000))) {
            sheet->isLoading = false;   // the next IsLoaded starts a new attempt
            return;
        }
        // Raise our flag, then look at the storage job's (it does the same in turn).
        loading = true;
        if (!StorageState::jobWorking)
            break;
        loading = false;
        textureSemaphore.unlock();
    }

    ContentManager* content = StreamingContent;
    Texture2D* t = content ? LoadPicture(content, *sheet) : nullptr;
    if (t) {
        sheet->texture = t;
        sheet->isLoaded = true;
    } else {
        sheet->failed = true;   // drawn as nothing and never retried
    }
    sheet->isLoading = false;
    loading = false;
    textureSemaphore.unlock();
}
