#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Graphics.h"

class VideoBackend;
class AudioBackend;
class ContentManager;

// Which machine services stand behind the platform layer.
//  SdlGl: SDL2 window and input, OpenGL 3.3 drawing, OpenAL sound.
//  Null:  no window, GPU or sound device; textures keep their sizes, draws are
//         counted, sounds are accepted silently, input is fed by tests.
enum class BackendKind { SdlGl, Null };

class Platform {
public:
    // Where the platform layer's messages go, one line each: the game hands
    // in its console. Without a sink they go to standard error.
    using LogSink = void (*)(std::string_view line);
    static void SetLogSink(LogSink sink) { logSink = sink; }
    static void Log(std::string_view line);

    // Starts the chosen backend; the calling thread becomes the main thread.
    // SdlGl falls back to silence when no sound device opens. False when the
    // video backend cannot start.
    static bool Init(BackendKind kind);
    static void Shutdown();
    static bool IsInitialised() { return video != nullptr; }
    static BackendKind Kind() { return kind; }

    static VideoBackend& Video() { return *video; }
    static AudioBackend& Audio() { return *audio; }
    static GraphicsDevice& Device() { return *device; }

    // True on the thread that called Init.
    static bool IsMainThread();

    // Runs `work` on the main thread and waits for it: at once when called
    // there, otherwise queued until the main loop drains the queue. False when
    // the platform shuts down before the work ran.
    static bool RunOnMainThread(const std::function<void()>& work);
    // Runs the queued work; the game loop calls it once per frame.
    static void DrainMainThreadQueue();
    // Runs queued work as it arrives until the deadline: the game loop waits
    // for its next step this way, so a worker's upload (a loading picture or
    // shader) costs no frame of waiting.
    static void ServeMainThreadUntil(std::chrono::steady_clock::time_point deadline);

    // The folder of the running executable ("/.../bin/"), so the game finds
    // Content, config and savedata wherever it is started from.
    static std::string ExecutableDir();

    // The kind the program itself runs on: ALDRENE_VIDEO=null selects the null
    // backend, anything else the real one.
    static BackendKind KindFromEnvironment();

private:
    inline static LogSink logSink = nullptr;
    inline static BackendKind kind = BackendKind::Null;
    inline static VideoBackend* video = nullptr;
    inline static AudioBackend* audio = nullptr;
    inline static GraphicsDevice* device = nullptr;
};
