#include "platform/Content.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Platform.h"
#include "platform/VideoBackend.h"

// stb_image and stb_vorbis come compiled in Debian's libstb.
#include <stb_image.h>

ContentManager::~ContentManager() { Unload(); }

bool ContentManager::IsSafeAssetName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find('\0') != std::string::npos)
        return false;
    if (name.size() > 1 && name[1] == ':')
        return false;
    std::filesystem::path p(name);
    for (const auto& part : p)
        if (part == "..")
            return false;
    return name.find('\\') == std::string::npos;
}

std::string ContentManager::ResolvePath(const std::string& relative) const {
    if (!IsSafeAssetName(relative)) {
        Platform::Log("Refused asset name: " + relative);
        return "";
    }
    if (RootDirectory.empty())
        return relative;
    return RootDirectory + "/" + relative;
}

void DecodedPixelsFree::operator()(uint8_t* p) const { stbi_image_free(p); }

DecodedPixels DecodeImage(const std::string& path, int& width, int& height) {
    int channels = 0;
    return DecodedPixels(stbi_load(path.c_str(), &width, &height, &channels, 4));
}

std::unique_ptr<Texture2D> CreateTextureAnyThread(int width, int height, const uint8_t* rgba) {
    std::unique_ptr<Texture2D> tex;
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
    std::string path = ResolvePath(assetName + ".png");
    if (path.empty())
        return nullptr;
    int w = 0, h = 0;
    DecodedPixels pixels = DecodeImage(path, w, h);
    if (!pixels) {
        Platform::Log("Cannot load texture " + assetName);
        return nullptr;
    }
    auto tex = CreateTextureAnyThread(w, h, pixels.get());
    if (!tex) {
        Platform::Log("Cannot create texture " + assetName);
        return nullptr;
    }
    std::lock_guard guard(lock);
    auto& slot = textures[assetName];
    if (!slot)
        slot = std::move(tex);
    return slot.get();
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
    auto u32 = [&](size_t o) { uint32_t v; std::memcpy(&v, d.data() + o, 4); return v; };
    auto u16 = [&](size_t o) { uint16_t v; std::memcpy(&v, d.data() + o, 2); return v; };
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) || std::memcmp(d.data() + 8, "WAVE", 4))
        return false;
    size_t pos = 12;
    int bits = 0;
    channels = 0;
    while (pos + 8 <= d.size()) {
        uint32_t size = u32(pos + 4);
        size_t body = pos + 8;
        if (size > d.size() - body)
            return false;
        if (!std::memcmp(d.data() + pos, "fmt ", 4) && size >= 16) {
            if (u16(body) != 1)
                return false;
            channels = u16(body + 2);
            rate = static_cast<int>(u32(body + 4));
            bits = u16(body + 14);
        } else if (!std::memcmp(d.data() + pos, "data", 4)) {
            if (bits != 16 || channels < 1 || channels > 2)
                return false;
            samples.resize(size / 2);
            std::memcpy(samples.data(), d.data() + body, samples.size() * 2);
            return true;
        }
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
    std::lock_guard guard(lock);
    textures.clear();
    effects.clear();
    sounds.clear();
    songs.clear();
}
