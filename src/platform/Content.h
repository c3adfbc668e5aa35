#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/Audio.h"
#include "platform/Graphics.h"

// Loads assets by name under a root folder ("Content"), once each:
//   textures     "gfx/name"  -> <root>/gfx/name.png   (stb_image)
//   effects      "fx/name"   -> <root>/fx/name.glsl
//   sound effects "sfx/name" -> <root>/sfx/name.wav
//   songs        "music/name"-> <root>/music/name.ogg (stb_vorbis)
// An asset name that is absolute or climbs out of the root with ".." is refused.
// A load on a worker thread decodes there and hands the GPU upload to the main
// thread (Platform::RunOnMainThread), waiting for it. A failed load returns
// nullptr and writes one console line naming the asset.
class ContentManager {
public:
    explicit ContentManager(std::string root = "Content") : RootDirectory(std::move(root)) {}
    ~ContentManager();

    Texture2D* LoadTexture(const std::string& assetName);
    Effect* LoadEffect(const std::string& assetName);
    SoundEffect* LoadSoundEffect(const std::string& assetName);
    Song* LoadSong(const std::string& assetName);

    // The file path of an asset or data file under the root, or "" when the
    // name is refused (absolute, or climbing out with "..").
    std::string ResolvePath(const std::string& relative) const;
    static bool IsSafeAssetName(const std::string& name);

    // Drops every loaded asset (main thread).
    void Unload();

    std::string RootDirectory;   // absolute, or relative to the working folder

private:
    std::mutex lock;
    std::map<std::string, std::unique_ptr<Texture2D>> textures;
    std::map<std::string, std::unique_ptr<Effect>> effects;
    std::map<std::string, std::unique_ptr<SoundEffect>> sounds;
    std::map<std::string, std::unique_ptr<Song>> songs;
};

// Pixels as the decoder made them, freed by the decoder's own call.
struct DecodedPixelsFree {
    void operator()(uint8_t* p) const;
};
using DecodedPixels = std::unique_ptr<uint8_t, DecodedPixelsFree>;

// Decodes a PNG (or any format stb_image reads) to RGBA8, handing over the
// decoder's buffer as it is. Empty when it cannot.
DecodedPixels DecodeImage(const std::string& path, int& width, int& height);
// Makes a texture from RGBA8 pixels; from a worker thread the upload runs on the main thread.
std::unique_ptr<Texture2D> CreateTextureAnyThread(int width, int height, const uint8_t* rgba);
