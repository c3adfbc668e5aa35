#pragma once
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Audio.h"
#include "platform/Graphics.h"

// Pixels as the decoder made them, freed by the decoder's own call.
struct DecodedPixelsFree {
    bool fromStb = true;   // else from malloc
    void operator()(uint8_t* p) const;
};
using DecodedPixels = std::unique_ptr<uint8_t, DecodedPixelsFree>;

// A picture decoded to RGBA8, `width` x `height`.
struct DecodedImage {
    DecodedPixels pixels;
    int width = 0, height = 0;
    explicit operator bool() const { return pixels != nullptr; }
};

// Loads assets by name under a root folder ("Content"), once each:
//   textures     "gfx/name"  -> <root>/gfx/name.png   (libpng; stb_image for what it refuses)
//   effects      "fx/name"   -> <root>/fx/name.glsl
//   sound effects "sfx/name" -> <root>/sfx/name.wav
//   songs        "music/name"-> <root>/music/name.ogg (stb_vorbis)
// An asset name that is absolute or climbs out of the root with ".." is refused.
// A load on a worker thread decodes there and hands the GPU upload to the main
// thread (Platform::RunOnMainThread), waiting for it. A failed load returns
// nullptr and writes one console line naming the asset.
//
// Pictures a caller will load next can be decoded ahead, side by side on
// worker threads (PrefetchPictures); the load that follows takes the decoded
// pixels instead of reading the file again, so the order in which textures
// are made, and become visible, stays the caller's.
class ContentManager {
public:
    explicit ContentManager(std::string root = "Content") : RootDirectory(std::move(root)) {}
    ~ContentManager();

    Texture2D* LoadTexture(const std::string& assetName);
    // Makes the texture of an asset from pixels decoded already (DecodePicture).
    Texture2D* LoadTexture(const std::string& assetName, DecodedImage image);
    Effect* LoadEffect(const std::string& assetName);
    SoundEffect* LoadSoundEffect(const std::string& assetName);
    Song* LoadSong(const std::string& assetName);

    // The file path of an asset or data file under the root, or "" when the
    // name is refused (absolute, or climbing out with "..").
    std::string ResolvePath(const std::string& relative) const;
    static bool IsSafeAssetName(const std::string& name);

    // Drops every loaded asset (main thread).
    void Unload();

    // Queues pictures ("gfx/name") to be decoded ahead on worker threads, in
    // this order, while at most PREFETCH_BYTES of decoded pixels wait to be
    // taken. Any thread.
    void PrefetchPictures(const std::vector<std::string>& assetNames);
    // The decoded picture of a texture asset: taken from the prefetch (waiting
    // for its decode) when queued there, else read now. Empty when it cannot
    // be read; the caller says so. Any thread.
    DecodedImage DecodePicture(const std::string& assetName);
    // Stops the prefetch workers and drops what they decoded and no one took.
    void StopPrefetch();
    static constexpr size_t PREFETCH_BYTES = size_t(128) << 20;
    // Decoding threads: one per core this process may run on, at most 8.
    static int PrefetchThreads();

    std::string RootDirectory;   // absolute, or relative to the working folder

private:
    std::mutex lock;
    std::map<std::string, std::unique_ptr<Texture2D>> textures;
    std::map<std::string, std::unique_ptr<Effect>> effects;
    std::map<std::string, std::unique_ptr<SoundEffect>> sounds;
    std::map<std::string, std::unique_ptr<Song>> songs;

    // One picture of the prefetch: queued, then decoding, then ready.
    struct Prefetched {
        bool decoding = false, ready = false;
        DecodedImage image;
    };
    void PrefetchWorker();
    std::mutex prefetchLock;                     // guards everything below
    std::condition_variable prefetchChanged;
    std::deque<std::string> prefetchQueue;       // not started yet, in order
    std::map<std::string, Prefetched> prefetched;
    size_t readyBytes = 0;                       // decoded and not taken
    bool stopPrefetch = false;
    std::vector<std::thread> prefetchWorkers;
};

// Decodes a PNG (or any format stb_image reads) to RGBA8, handing over the
// decoder's buffer as it is. Empty when it cannot.
DecodedPixels DecodeImage(const std::string& path, int& width, int& height);
DecodedImage DecodeImageFile(const std::string& path);
// Makes a texture from RGBA8 pixels; from a worker thread the upload runs on the main thread.
std::unique_ptr<Texture2D> CreateTextureAnyThread(int width, int height, const uint8_t* rgba);
