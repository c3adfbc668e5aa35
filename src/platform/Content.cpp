/*
 * Loads textures, effects, sounds and songs by asset name and caches them, handing out bare
 * pointers that last until Unload. Textures, effects and sounds follow one path: look in the cache
 * under `lock`, read and decode without it, create the object on the main thread, then store it
 * under `lock`, where the first to arrive wins. Worker threads can decode pictures ahead of time,
 * and LoadTexture collects their results through DecodePicture. The prefetch queue and records
 * have their own prefetchLock, which is not nested with `lock`.
 */
#include "platform/Content.h"

#include <sched.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Platform.h"
#include "platform/VideoBackend.h"

// stb_image and stb_vorbis come compiled in Debian's libstb.
#include <png.h>
#include <stb_image.h>

ContentManager::~ContentManager() {
    // The workers use this object's members, so they are joined before anything is torn down.
    StopPrefetch();
    Unload();
}

bool ContentManager::IsSafeAssetName(const std::string& name) {
    // An embedded NUL is refused because C file functions would end the path there.
    if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find('\0') != std::string::npos)
        return false;
    if (name.size() > 1 && name[1] == ':')
        return false;
    std::filesystem::path p(name);
    // Compares whole path components: "a/../b" is refused while "a..b" passes.
    for (const auto& part : p)
        if (part == "..")
            return false;
    // Where a backslash is no separator, "..\x" is a single component and slips past the loop, so
    // a backslash anywhere is refused.
    return name.find('\\') == std::string::npos;
}

std::string ContentManager::ResolvePath(const std::string& relative) const {
    // A refusal returns an empty string, which the loaders test for before opening a file.
    if (!IsSafeAssetName(relative)) {
        Platform::Log("Refused asset name: " + relative);
        return "";
    }
    if (RootDirectory.empty())
        return relative;
    return RootDirectory + "/" + relative;
}

void DecodedPixelsFree::operator()(uint8_t* p) const {
    // A block must go back to the allocator it came from.
    if (fromStb)
        stbi_image_free(p);
    else
        std::free(p);
}

namespace {

// Decodes a PNG file with libpng, whose inflate is several times faster than
// stb_image's on the large, mostly empty sheets of the content. The same
// conversions as stb_image's to RGBA8: palette and grey expanded, 16-bit
// channels cut to their high byte, a missing alpha opaque, transparency
// chunks made alpha; checksums are not checked (stb_image does not either).
// Empty when libpng refuses the file; the caller then asks stb_image.
// libpng's own messages would go to the standard error: a file it refuses is
// said once by the caller, and stb_image gets its turn first.
void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

DecodedImage DecodePng(std::FILE* file) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!png)
        return {};
    png_infop info = png_create_info_struct(png);
    // Plain pointers only between setjmp and a longjmp from libpng.
    uint8_t* volatile pixels = nullptr;
    // Both pointers change after setjmp and are read after a longjmp; without volatile their
    // values would then be indeterminate.
    png_bytep* volatile rows = nullptr;
    png_uint_32 width = 0, height = 0;
    // setjmp returns 0 at first. A later libpng error jumps back here with 1, and this branch
    // frees whatever was allocated by then; free accepts the null pointers.
    if (!info || setjmp(png_jmpbuf(png))) {
        std::free(pixels);
        std::free(rows);
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return {};
    }
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    // stb_image's own bound on a side.
    png_set_user_limits(png, 1u << 24, 1u << 24);
    png_init_io(png, file);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Applies the conversions requested above to the image info, so the row size read below is
    // that of the converted pixels.
    png_read_update_info(png, info);
    const size_t rowBytes = size_t(width) * 4;
    // Accepts only rows of exactly four bytes per pixel and at most 2^31 bytes in total. Dividing
    // avoids an overflowing product: a width of 2^24 makes 2^26 bytes a row, so at most 32 rows
    // pass.
    if (width == 0 || height == 0 || png_get_rowbytes(png, info) != rowBytes ||
        size_t(height) > (size_t(1) << 31) / rowBytes) {
        png_destroy_read_struct(&png, &info, nullptr);
        return {};
    }
    pixels = static_cast<uint8_t*>(std::malloc(rowBytes * height));
    rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
    // Jumps to the setjmp branch, which frees the one block that may have succeeded.
    if (!pixels || !rows)
        png_error(png, "out of memory");
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = pixels + size_t(y) * rowBytes;
    // Takes all row pointers at once, so the passes of an interlaced file are merged in this call.
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::free(rows);
    DecodedImage out;
    out.pixels = DecodedPixels(pixels, DecodedPixelsFree{false});
    out.width = int(width);
    out.height = int(height);
    return out;
}

}  // namespace

DecodedImage DecodeImageFile(const std::string& path) {
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        uint8_t sig[8] = {};
        const bool isPng = std::fread(sig, 1, 8, f) == 8 && png_sig_cmp(sig, 0, 8) == 0;
        DecodedImage image;
        if (isPng) {
            // The signature test consumed eight bytes, and DecodePng expects the file from its
            // start.
            std::rewind(f);
            image = DecodePng(f);
        }
        std::fclose(f);
        if (image)
            return image;
    }
    DecodedImage image;
    int channels = 0;
    // Reached for other formats and for a PNG that libpng refused. The 4 asks for RGBA whatever
    // the file holds.
    image.pixels = DecodedPixels(stbi_load(path.c_str(), &image.width, &image.height, &channels, 4));
    return image;
}

DecodedPixels DecodeImage(const std::string& path, int& width, int& height) {
    DecodedImage image = DecodeImageFile(path);
    width = image.width;
    height = image.height;
    return std::move(image.pixels);
}

std::unique_ptr<Texture2D> CreateTextureAnyThread(int width, int height, const uint8_t* rgba) {
    std::unique_ptr<Texture2D> tex;
    // The lambda refers to locals and to the caller's pixels, so the work must be finished when
    // this returns. A job that did not run and a zero handle both give nullptr.
    bool ran = Platform::RunOnMainThread([&] {
        uint32_t handle = Platform::Video().CreateTexture(width, height, rgba);
        if (handle)
            tex = std::make_unique<Texture2D>(width, height, handle);
    });
    if (!ran)
        return nullptr;
    return tex;
}

Texture2D* ContentManager::LoadTexture(const std::string& assetName) {
    {
        std::lock_guard guard(lock);
        auto it = textures.find(assetName);
        if (it != textures.end())
            return it->second.get();
    }
    // A refused name ends here with only ResolvePath's message, before any decoding.
    if (ResolvePath(assetName + ".png").empty())
        return nullptr;
    // Called without `lock`, as decoding may be slow or wait for a worker.
    return LoadTexture(assetName, DecodePicture(assetName));
}

Texture2D* ContentManager::LoadTexture(const std::string& assetName, DecodedImage image) {
    {
        // Looked up again, because another thread may have stored the texture during the decode.
        // The spare image then frees itself.
        std::lock_guard guard(lock);
        auto it = textures.find(assetName);
        if (it != textures.end())
            return it->second.get();
    }
    if (!image) {
        Platform::Log("Cannot load texture " + assetName);
        return nullptr;
    }
    // The backend takes the decoded block (one that keeps pixels keeps it).
    std::unique_ptr<Texture2D> tex;
    const int width = image.width, height = image.height;
    // The backend takes a plain function pointer, so the matching free is chosen here, while the
    // deleter still belongs to the pixels.
    void (*release)(uint8_t*) = image.pixels.get_deleter().fromStb ? [](uint8_t* p) { stbi_image_free(p); }
                                                                     : [](uint8_t* p) { std::free(p); };
    uint8_t* pixels = image.pixels.release();
    Platform::RunOnMainThread([&] {
        uint32_t handle = Platform::Video().CreateTextureTaking(width, height, pixels, release);
        // Marks the block as handed over. It stays non-null only when the job never ran, and then
        // it is released below.
        pixels = nullptr;
        if (handle)
            tex = std::make_unique<Texture2D>(width, height, handle);
    });
    if (pixels)
        release(pixels);   // the main thread no longer takes work
    if (!tex) {
        Platform::Log("Cannot create texture " + assetName);
        return nullptr;
    }
    std::lock_guard guard(lock);
    auto& slot = textures[assetName];
    // If another thread stored its texture first, that one is kept, since its pointer may already
    // be in use.
    if (!slot)
        slot = std::move(tex);
    return slot.get();
}

int ContentManager::PrefetchThreads() {
    cpu_set_t set;
    // Counts the cores this process may run on, which can be fewer than the machine has. If both
    // queries give 0 the clamp still returns 1, and 12 cores give 8.
    int cores = sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 0;
    if (cores <= 0)
        cores = int(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, 8);
}

void ContentManager::PrefetchPictures(const std::vector<std::string>& assetNames) {
    std::vector<std::string> wanted;
    {
        std::lock_guard guard(lock);
        for (const std::string& name : assetNames)
            if (!textures.count(name))
                wanted.push_back(name);
    }
    std::lock_guard guard(prefetchLock);
    // Requests made while StopPrefetch is joining the workers are dropped.
    if (stopPrefetch)
        return;
    for (const std::string& name : wanted)
        if (prefetched.emplace(name, Prefetched{}).second)
            prefetchQueue.push_back(name);
    // Starts no more workers than there are queued names: 3 names on 8 cores give 3 threads.
    // Workers stay for later calls and wait when the queue is empty.
    while (int(prefetchWorkers.size()) < PrefetchThreads() && prefetchWorkers.size() < prefetchQueue.size())
        prefetchWorkers.emplace_back([this] { PrefetchWorker(); });
    prefetchChanged.notify_all();
}

void ContentManager::PrefetchWorker() {
    std::unique_lock guard(prefetchLock);
    for (;;) {
        // A new decode starts only while the pixels waiting to be taken stay
        // within bounds (always when none wait).
        prefetchChanged.wait(guard, [this] {
            // The bound is tested before a decode starts, so pictures already being decoded can
            // carry readyBytes past it.
            return stopPrefetch || (!prefetchQueue.empty() && readyBytes < PREFETCH_BYTES);
        });
        if (stopPrefetch)
            return;
        std::string name = prefetchQueue.front();
        prefetchQueue.pop_front();
        // Set under the same lock as the pop, so DecodePicture sees a picture either as queued or
        // as being decoded.
        prefetched[name].decoding = true;
        guard.unlock();
        std::string path = ResolvePath(name + ".png");
        DecodedImage image = path.empty() ? DecodedImage{} : DecodeImageFile(path);
        guard.lock();
        // Searched again because the map may have changed while the lock was released.
        auto it = prefetched.find(name);
        if (it == prefetched.end())
            continue;
        readyBytes += size_t(image.width) * size_t(image.height) * 4;
        it->second.image = std::move(image);
        // Set for a failed decode too, so a thread waiting in DecodePicture wakes and gets the
        // empty image.
        it->second.ready = true;
        prefetchChanged.notify_all();
    }
}

DecodedImage ContentManager::DecodePicture(const std::string& assetName) {
    {
        std::unique_lock guard(prefetchLock);
        auto it = prefetched.find(assetName);
        if (it != prefetched.end() && !it->second.decoding) {
            // Not started: decode it here rather than wait behind the queue.
            auto queued = std::find(prefetchQueue.begin(), prefetchQueue.end(), assetName);
            // Taken off the queue so that no worker decodes the same picture again.
            if (queued != prefetchQueue.end())
                prefetchQueue.erase(queued);
            prefetched.erase(it);
        } else if (it != prefetched.end()) {
            // Waits for the worker to finish or for another caller to take the record. Each test
            // searches anew, since an erase would leave the old iterator invalid.
            prefetchChanged.wait(guard, [&] {
                auto p = prefetched.find(assetName);
                return p == prefetched.end() || p->second.ready;
            });
            it = prefetched.find(assetName);
            if (it != prefetched.end()) {
                DecodedImage image = std::move(it->second.image);
                // Takes off what the worker added, for example 2 MiB for 1024 x 512. The notify
                // below lets workers held back by the bound go on.
                readyBytes -= size_t(image.width) * size_t(image.height) * 4;
                prefetched.erase(it);
                prefetchChanged.notify_all();
                return image;
            }
        }
    }
    // Reached when the picture was not prefetched, had not been started, or went to another
    // caller.
    std::string path = ResolvePath(assetName + ".png");
    return path.empty() ? DecodedImage{} : DecodeImageFile(path);
}

void ContentManager::StopPrefetch() {
    std::vector<std::thread> workers;
    {
        std::lock_guard guard(prefetchLock);
        stopPrefetch = true;
        // Moved out so the joins happen without the lock; workers need it to finish, and holding
        // it here would deadlock.
        workers.swap(prefetchWorkers);
    }
    prefetchChanged.notify_all();
    for (std::thread& t : workers)
        t.join();
    std::lock_guard guard(prefetchLock);
    // Cleared only after the joins, when no worker can still write a result. Lowering the flag
    // last lets prefetching start again later.
    prefetchQueue.clear();
    prefetched.clear();
    readyBytes = 0;
    stopPrefetch = false;
}

Effect* ContentManager::LoadEffect(const std::string& assetName) {
    {
        std::lock_guard guard(lock);
        auto it = effects.find(assetName);
        if (it != effects.end())
            return it->second.get();
    }
    std::string path = ResolvePath(assetName + ".glsl");
    if (path.empty())
        return nullptr;
    std::ifstream in(path);
    if (!in) {
        Platform::Log("Cannot load effect " + assetName);
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto effect = std::make_unique<Effect>(assetName, ss.str());
    std::string error;
    bool ok = false;
    // ok stays false when the job does not run, which is then logged like a compile error.
    Platform::RunOnMainThread([&] { ok = Platform::Video().CompileEffect(*effect, error); });
    if (!ok) {
        Platform::Log("Cannot compile effect " + assetName + ": " + error);
        return nullptr;
    }
    std::lock_guard guard(lock);
    auto& slot = effects[assetName];
    if (!slot)
        slot = std::move(effect);
    return slot.get();
}

// Reads a RIFF WAVE file of 16-bit PCM (mono or stereo).
static bool ReadWave(const std::string& path, std::vector<int16_t>& samples, int& channels, int& rate) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::vector<char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // memcpy allows fields at unaligned offsets. The bytes are taken in the machine's own order,
    // so this relies on a little-endian host.
    auto u32 = [&](size_t o) { uint32_t v; std::memcpy(&v, d.data() + o, 4); return v; };
    auto u16 = [&](size_t o) { uint16_t v; std::memcpy(&v, d.data() + o, 2); return v; };
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) || std::memcmp(d.data() + 8, "WAVE", 4))
        return false;
    size_t pos = 12;
    int bits = 0;
    channels = 0;
    // Walks the chunks, each an 8-byte header followed by its body, until the samples are found.
    while (pos + 8 <= d.size()) {
        uint32_t size = u32(pos + 4);
        size_t body = pos + 8;
        // Compared with the bytes left rather than added to an offset, so a huge size cannot wrap
        // around.
        if (size > d.size() - body)
            return false;
        if (!std::memcmp(d.data() + pos, "fmt ", 4) && size >= 16) {
            // Format tag 1 is plain PCM; other encodings are refused.
            if (u16(body) != 1)
                return false;
            channels = u16(body + 2);
            rate = static_cast<int>(u32(body + 4));
            bits = u16(body + 14);
        } else if (!std::memcmp(d.data() + pos, "data", 4)) {
            // bits is still 0 until a format chunk was read, so sample data that comes first is
            // refused as well.
            if (bits != 16 || channels < 1 || channels > 2)
                return false;
            // An odd last byte is dropped: 7 bytes give 3 samples.
            samples.resize(size / 2);
            std::memcpy(samples.data(), d.data() + body, samples.size() * 2);
            return true;
        }
        // Chunks are padded to an even length. A body at 20 with size 5 puts the next header at
        // 26.
        pos = body + size + (size & 1);
    }
    return false;
}

SoundEffect* ContentManager::LoadSoundEffect(const std::string& assetName) {
    {
        std::lock_guard guard(lock);
        auto it = sounds.find(assetName);
        if (it != sounds.end())
            return it->second.get();
    }
    std::string path = ResolvePath(assetName + ".wav");
    if (path.empty())
        return nullptr;
    std::vector<int16_t> samples;
    int channels = 1, rate = 44100;
    if (!ReadWave(path, samples, channels, rate)) {
        Platform::Log("Cannot load sound " + assetName);
        return nullptr;
    }
    std::unique_ptr<SoundEffect> sound;
    // The constructor creates the backend buffer, so it runs on the main thread. sound stays null
    // when the job does not run.
    Platform::RunOnMainThread([&] { sound = std::make_unique<SoundEffect>(std::move(samples), channels, rate); });
    if (!sound)
        return nullptr;
    std::lock_guard guard(lock);
    auto& slot = sounds[assetName];
    if (!slot)
        slot = std::move(sound);
    return slot.get();
}

Song* ContentManager::LoadSong(const std::string& assetName) {
    // Held throughout, since only the file's existence is checked here; the music itself is opened
    // when the song is played.
    std::lock_guard guard(lock);
    auto it = songs.find(assetName);
    if (it != songs.end())
        return it->second.get();
    std::string path = ResolvePath(assetName + ".ogg");
    if (path.empty() || !std::filesystem::exists(path)) {
        Platform::Log("Cannot load song " + assetName);
        return nullptr;
    }
    auto& slot = songs[assetName];
    slot = std::make_unique<Song>(path);
    return slot.get();
}

void ContentManager::Unload() {
    // Every pointer handed out earlier is invalid after this, including the effects that sound
    // instances refer to.
    std::lock_guard guard(lock);
    textures.clear();
    effects.clear();
    sounds.clear();
    songs.clear();
}
