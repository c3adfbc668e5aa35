#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

class ContentManager;
class GraphicsDevice;
class Texture2D;

// The start-up screens shown while the content thread loads, and the
// content thread's list of loading steps.
class Loader {
public:
    static constexpr int LOAD_TENVIK = 0, LOAD_ESRB = 1, LOAD_SAVE_WARN = 2, TOTAL_SCREENS = 3;
    static constexpr float SCREEN_TIME = 5;

    // Set by the content thread as its very last act.
    inline static std::atomic<bool> loaded{false};
    // Set by the content thread when a step fails; `failMessage` is written
    // before it and read only after it.
    inline static std::atomic<bool> failed{false};
    inline static std::string failMessage;
    // Asks the content thread to stop between steps (exit during loading).
    inline static std::atomic<bool> abortRequested{false};
    // The content thread has returned (successfully or not).
    inline static std::atomic<bool> threadDone{false};

    inline static float frame = 0, outFrame = 0;
    inline static int loadScreen = LOAD_TENVIK;
    inline static Texture2D* tenvikLogo = nullptr;
    inline static Texture2D* tenvikLogoBlur = nullptr;
    inline static Texture2D* circles = nullptr;
    inline static Texture2D* wexLogo = nullptr;
    inline static std::vector<std::string> saveWarnStr;
    inline static bool saveWarnBuilt = false;
    inline static ContentManager* content = nullptr;
    inline static GraphicsDevice* device = nullptr;

    // One step of the content thread: a name for the log and a function that
    // returns false (after calling Fail) when a required asset is missing; a
    // null function is a subsystem still to be built (AWAITS: its step fills
    // the function in).
    struct LoadStep {
        const char* name;
        bool (*fn)();
    };
    static std::vector<LoadStep>& Steps();
    // Marks a step as not to be run (a test without that content); Reset restores the list.
    static void SkipStep(const std::string& name);

    // Loads the start-up screens' pictures (main thread). False when one is missing.
    static bool Init(GraphicsDevice* device, ContentManager* content);
    static void Reset();
    // The content thread's body: every step in order, then `loaded`.
    static void Run();
    // Records a failed step; the main thread ends start-up with the message.
    static void Fail(const std::string& message);
    // Passes `ok` through; when false, fails start-up naming `what` as missing or damaged.
    static bool Check(bool ok, const std::string& what);

    static void Update();
    static void Draw();

    // Loads a required texture or effect, failing start-up with its name when missing.
    static Texture2D* RequireTexture(const std::string& name);
};
