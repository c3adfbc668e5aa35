// The SDL2 + OpenGL 3.3 core video backend: one window, one GL context made
// and used on the main thread, sprites streamed through one ring vertex buffer
// with a static index buffer, render targets as framebuffer colour textures.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/GlShaders.h"
#include "platform/Platform.h"
#include "platform/Letterbox.h"
#include "platform/SdlInput.h"
#include "platform/VideoBackend.h"

#include <dlfcn.h>
#include <link.h>

namespace {

// Keeps every shared library loaded so far (SDL's EGL/GLX loader and the GL
// driver it pulled in) resident for the life of the process. Unloading the
// driver at each shutdown would cost its start-up again on the next one and
// strands the allocations its globals still hold.
void PinLoadedLibraries() {
    // The main program reports an empty name and is passed over. RTLD_NOLOAD loads nothing new, it
    // only finds a library that is already there, and RTLD_NODELETE marks it to stay. Returning 0
    // continues the walk.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0])
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

// Sprite i uses vertices 4i to 4i+3, so the last one, 16383, ends at vertex 65535, the largest
// 16-bit index. A higher limit would wrap the indices round to the first sprites.
constexpr int MAX_SPRITES_PER_DRAW = 16384;                  // 4 vertices each fit 16-bit indices
// The attributes set up in CreateGlObjects span 32 bytes; at that vertex size a full draw of 16384
// sprites takes 2 MiB, and four fit before the ring wraps. The ring must hold at least one full
// draw, because DrawSprites maps each batch in one piece.
constexpr GLsizeiptr SPRITE_RING_BYTES = 8 * 1024 * 1024;    // streamed sprite vertices
constexpr int SPRITE_VERTEX_BYTES = sizeof(SpriteBatch::Vertex);
constexpr int MAX_TEXTURE_UNITS = 8;

GLenum GlBlend(Blend b) {
    switch (b) {
    case Blend::Zero: return GL_ZERO;
    case Blend::One: return GL_ONE;
    case Blend::SourceColor: return GL_SRC_COLOR;
    case Blend::InverseSourceColor: return GL_ONE_MINUS_SRC_COLOR;
    case Blend::SourceAlpha: return GL_SRC_ALPHA;
    case Blend::InverseSourceAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case Blend::DestinationColor: return GL_DST_COLOR;
    case Blend::InverseDestinationColor: return GL_ONE_MINUS_DST_COLOR;
    case Blend::DestinationAlpha: return GL_DST_ALPHA;
    case Blend::InverseDestinationAlpha: return GL_ONE_MINUS_DST_ALPHA;
    }
    return GL_ONE;
}

GLenum GlBlendEquation(BlendFunction f) {
    switch (f) {
    case BlendFunction::Add: return GL_FUNC_ADD;
    case BlendFunction::Subtract: return GL_FUNC_SUBTRACT;
    case BlendFunction::ReverseSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    case BlendFunction::Min: return GL_MIN;
    case BlendFunction::Max: return GL_MAX;
    }
    return GL_FUNC_ADD;
}

// Returns a shader the caller has to delete, or 0 with the reason in `error`.
GLuint CompileShader(GLenum kind, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one byte, even when the driver reports no log. Assigning through c_str() stops
        // at the first zero byte, which drops the terminator counted in the reported length; an
        // empty log gets a general message, so a failure always has a text.
        std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = log.c_str();
        if (error.empty())
            error = "shader does not compile";
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Detaching right after linking frees the program from its shaders: the caller can delete the
// fragment shader at once, and the shared sprite vertex shader stays usable for the next effect.
// Returns 0 with `error` filled when linking fails.
GLuint LinkProgram(GLuint vs, GLuint fs, std::string& error) {
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDetachShader(p, vs);
    glDetachShader(p, fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
        glGetProgramInfoLog(p, len, nullptr, log.data());
        error = log.c_str();
        if (error.empty())
            error = "shader does not link";
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// One sprite program (the plain one or an effect's) and what it last received.
struct SpriteProgram {
    // `parameter` points into the Effect's own parameter table, so the Effect has to stay in place
    // as long as its program is in effectPrograms. `uploaded` starts at 0, so a parameter whose
    // version is still 0 is not sent and the uniform keeps the value it had after linking.
    struct Param {
        EffectParameter* parameter;
        GLint location;
        int unit;                 // texture unit for samplers, -1 otherwise
        uint32_t uploaded = 0;    // the parameter version last uploaded
    };
    GLuint program = 0;
    GLint locTransform = -1, locProj = -1;
    std::vector<Param> params;
    // The last values sent to this program. Uniforms belong to one program in GL, so each needs
    // its own record; `stateValid` is false until UseSpriteProgram has sent both once.
    float proj[4] = {0, 0, 0, 0};
    Matrix transform;
    bool stateValid = false;
};

// `fbo` is 0 for a plain texture and non-zero for a render target; SetRenderTarget and
// DeleteTextureNow tell them apart by it. Updates are checked against the size kept here, and
// ReadTexture takes its size from it.
struct TextureInfo {
    int width = 0, height = 0;
    GLuint fbo = 0;
};

}  // namespace

// Owns the window, the GL context and the GL objects made here. Methods that create, update or
// read a texture may be called from a worker: they hand themselves to the main thread and wait.
// Deleting from a worker only puts the name on a list. The draw calls do not check the thread and
// have to come from the main one. GL state is shadowed in the caches below, so code that changes a
// cached binding has to update its cache too.
class SdlGlVideo : public VideoBackend {
public:
    ~SdlGlVideo() override;
    bool Start();

    const char* Name() const override { return "sdl_gl"; }
    bool OpenWindow(const WindowSettings& settings) override;
    void ApplyWindow(const WindowSettings& settings) override;
    void SetBorder(int style) override;
    void SetWindowPosition(int x, int y) override;
    std::vector<DisplayMode> DisplayModes() override;
    int BackBufferWidth() const override { return backWidth; }
    int BackBufferHeight() const override { return backHeight; }
    bool IsActive() const override { return active; }
    bool PumpEvents() override;
    void Present() override;

    uint32_t CreateTexture(int width, int height, const uint8_t* rgba) override;
    void UpdateTexture(uint32_t handle, int width, int height, const uint8_t* rgba) override;
    void UpdateTextureRegion(uint32_t handle, int x, int y, int width, int height, const uint8_t* rgba) override;
    void Finish() override { glFinish(); }
    std::vector<uint8_t> ReadTexture(uint32_t handle, int width, int height) override;
    uint32_t CreateRenderTarget(int width, int height) override;
    void DestroyTexture(uint32_t handle) override;
    void SetRenderTarget(RenderTarget2D* target) override;
    void Clear(Color color) override;
    std::vector<uint8_t> ReadBackBuffer(int& width, int& height) override;

    bool CompileEffect(Effect& effect, std::string& error) override;
    void DestroyEffect(Effect& effect) override;

    void DrawSprites(const SpriteDrawCall& call) override;
    void DrawIndexed(const IndexedDrawCall& call) override;

private:
    bool CreateGlObjects(std::string& error);
    void BindTarget(GLuint fbo, int width, int height);
    void BindBackBuffer();
    // The drawable's size in pixels and the window's in points, as they really are.
    void MeasureDrawable();
    int drawableWidth = 0, drawableHeight = 0, windowWidth = 0, windowHeight = 0;
    void ApplyBlend(const BlendState& blend);
    void BindTexture(int unit, GLuint texture, const SamplerState& sampler);
    GLuint Sampler(const SamplerState& state);
    void UseSpriteProgram(SpriteProgram& p, const Matrix& transform);
    void UploadParameters(SpriteProgram& p, const SpriteDrawCall& call);
    void DeleteTextureNow(uint32_t handle);
    void RunDeferredDeletes();

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Each start flag is set once its step has succeeded, and the destructor undoes only those
    // steps. `closed` is never reset, so after a close request each later PumpEvents returns
    // false.
    bool sdlStarted = false, inputStarted = false;
    bool shown = false, active = true, closed = false;
    int backWidth = 1280, backHeight = 720;

    // Destination: 0 is the window. proj maps target pixels to clip space.
    GLuint currentFbo = 0;
    int targetWidth = 0, targetHeight = 0;   // of the bound render target
    float proj[4] = {0, 0, 0, 0};
    // 1 for the window, -1 for a render target; DrawIndexed passes it to the shader and picks the
    // front face by it.
    float flipY = 1;

    GLuint spriteVao = 0, spriteVbo = 0, spriteIbo = 0;
    GLintptr ringOffset = 0;
    GLuint basicVao = 0, basicVbo = 0, basicIbo = 0;
    GLuint spriteVertexShader = 0;
    SpriteProgram plainSprite;
    GLuint basicProgram = 0;
    GLint basicLocWvp = -1, basicLocFlip = -1, basicLocTexEnabled = -1, basicLocColorEnabled = -1;

    std::unordered_map<GLuint, SpriteProgram> effectPrograms;   // by GL program name
    std::unordered_map<uint32_t, TextureInfo> textures;         // by GL texture name
    GLuint samplers[3][3][3] = {};
    float maxAnisotropy = 0;
    GLint maxTextureSize = 2048;

    // State caches so a flush sets only what changed.
    bool blendKnown = false;
    BlendState currentBlend;
    // What this class last bound to each unit. A bind that went past these two arrays would make
    // BindTexture skip a call it needs.
    GLuint boundTexture[MAX_TEXTURE_UNITS] = {};
    GLuint boundSampler[MAX_TEXTURE_UNITS] = {};
    GLuint currentProgram = 0;

    // GL names released from other threads, deleted on the main thread.
    std::mutex deferredLock;
    std::vector<uint32_t> deferredTextures;
    std::vector<GLuint> deferredPrograms;
    bool warnedIndices = false;
};

VideoBackend* CreateSdlGlVideo() {
    auto* video = new SdlGlVideo();
    if (!video->Start()) {
        delete video;
        return nullptr;
    }
    return video;
}

// ---- start and stop --------------------------------------------------------

bool SdlGlVideo::Start() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0) {
        Platform::Log(std::string("SDL without controllers: ") + SDL_GetError());
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Platform::Log(std::string("Cannot start SDL video: ") + SDL_GetError());
            return false;
        }
    }
    sdlStarted = true;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    // Hidden until the game sets its size, so the window does not jump.
    window = SDL_CreateWindow("Aldrene", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, backWidth, backHeight,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        Platform::Log(std::string("Cannot open a window: ") + SDL_GetError());
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        Platform::Log(std::string("Cannot create an OpenGL 3.3 context: ") + SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    PinLoadedLibraries();
    // epoxy gives the version as major times ten plus minor, so 3.3 is 33. It asks the current
    // context, which is why SDL_GL_MakeCurrent comes first.
    if (epoxy_gl_version() < 33) {
        Platform::Log("OpenGL 3.3 is not available");
        return false;
    }
    // Adaptive vsync where the driver has it; otherwise none, and the
    // fixed-step loop paces the frames itself.
    if (SDL_GL_SetSwapInterval(-1) != 0)
        SDL_GL_SetSwapInterval(0);

    std::string error;
    if (!CreateGlObjects(error)) {
        Platform::Log("Cannot prepare OpenGL: " + error);
        return false;
    }
    SdlInput::Init();
    inputStarted = true;
    return true;
}

// Takes things down in order: input, GL objects, context, window, SDL. It also runs after a Start
// that failed part way, so the steps check that their part exists.
SdlGlVideo::~SdlGlVideo() {
    if (inputStarted)
        SdlInput::Shutdown();
    if (context) {
        // GL deletes act on the current context. The deferred names go first, which takes them out
        // of the maps and keeps the loops below from deleting them a second time.
        SDL_GL_MakeCurrent(window, context);
        RunDeferredDeletes();
        for (auto& [name, info] : textures) {
            if (info.fbo)
                glDeleteFramebuffers(1, &info.fbo);
            GLuint t = name;
            glDeleteTextures(1, &t);
        }
        for (auto& [name, p] : effectPrograms)
            glDeleteProgram(name);
        for (auto& a : samplers)
            for (auto& b : a)
                for (GLuint s : b)
                    if (s)
                        glDeleteSamplers(1, &s);
        if (plainSprite.program)
            glDeleteProgram(plainSprite.program);
        if (basicProgram)
            glDeleteProgram(basicProgram);
        if (spriteVertexShader)
            glDeleteShader(spriteVertexShader);
        // No checks are needed here: GL ignores the name 0 when it deletes buffers and vertex
        // arrays.
        GLuint buffers[] = {spriteVbo, spriteIbo, basicVbo, basicIbo};
        glDeleteBuffers(4, buffers);
        GLuint arrays[] = {spriteVao, basicVao};
        glDeleteVertexArrays(2, arrays);
        SDL_GL_DeleteContext(context);
    }
    if (window)
        SDL_DestroyWindow(window);
    if (sdlStarted)
        SDL_Quit();
}

bool SdlGlVideo::CreateGlObjects(std::string& error) {
    // Pixel rows have no padding on upload or read-back, which matches the width * height * 4
    // buffers used in this class.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
        epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy);

    // Sprites: the plain program, a ring vertex buffer, a static index buffer.
    spriteVertexShader = CompileShader(GL_VERTEX_SHADER, GlShaders::SPRITE_VERTEX, error);
    if (!spriteVertexShader)
        return false;
    // The plain program goes through CompileEffect like any effect, then its record moves from
    // effectPrograms to plainSprite. The parameter list is dropped because it points into this
    // local Effect, which ends with the function.
    Effect plain("sprite", GlShaders::SPRITE_FRAGMENT);
    if (!CompileEffect(plain, error))
        return false;
    plainSprite = effectPrograms[plain.program];
    plainSprite.params.clear();
    effectPrograms.erase(plain.program);
    // The program now belongs to plainSprite. With this flag cleared, DestroyEffect returns at
    // once for the local Effect and cannot delete it.
    plain.compiled = false;

    glGenVertexArrays(1, &spriteVao);
    // The vertex array records for each attribute the buffer bound when glVertexAttribPointer is
    // called, so spriteVbo has to be bound before. Per vertex there are two floats at byte 0, two
    // at 8 and four at 16.
    glBindVertexArray(spriteVao);
    glGenBuffers(1, &spriteVbo);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    glBufferData(GL_ARRAY_BUFFER, SPRITE_RING_BYTES, nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, SPRITE_VERTEX_BYTES, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, SPRITE_VERTEX_BYTES, reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, SPRITE_VERTEX_BYTES, reinterpret_cast<void*>(16));
    // The pattern never changes, so one buffer of 16384 * 6 = 98304 indices serves all sprite
    // draws. Sprite 2 starts at vertex 8, and its six indices are 8, 9, 10, 8, 10, 11.
    std::vector<uint16_t> indices(size_t(MAX_SPRITES_PER_DRAW) * 6);
    for (int i = 0; i < MAX_SPRITES_PER_DRAW; ++i) {
        // Corners come clockwise from top-left: two triangles 0-1-2, 0-2-3.
        uint16_t v = static_cast<uint16_t>(i * 4);
        uint16_t* q = &indices[size_t(i) * 6];
        q[0] = v; q[1] = v + 1; q[2] = v + 2;
        q[3] = v; q[4] = v + 2; q[5] = v + 3;
    }
    glGenBuffers(1, &spriteIbo);
    // The index buffer binding is part of the vertex array, so binding it while spriteVao is bound
    // ties the two together. DrawSprites then gets the indices by binding the array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);

    // The basic effect: its own program and buffers, refilled per draw.
    GLuint bvs = CompileShader(GL_VERTEX_SHADER, GlShaders::BASIC_VERTEX, error);
    if (!bvs)
        return false;
    GLuint bfs = CompileShader(GL_FRAGMENT_SHADER, GlShaders::BASIC_FRAGMENT, error);
    if (!bfs) {
        glDeleteShader(bvs);
        return false;
    }
    basicProgram = LinkProgram(bvs, bfs, error);
    glDeleteShader(bvs);
    glDeleteShader(bfs);
    if (!basicProgram)
        return false;
    basicLocWvp = glGetUniformLocation(basicProgram, "uWorldViewProj");
    basicLocFlip = glGetUniformLocation(basicProgram, "uFlipY");
    basicLocTexEnabled = glGetUniformLocation(basicProgram, "uTextureEnabled");
    basicLocColorEnabled = glGetUniformLocation(basicProgram, "uVertexColorEnabled");
    // Uniforms are set on the program in use. The sampler stays on unit 0, where DrawIndexed binds
    // its texture, so this is done once.
    glUseProgram(basicProgram);
    glUniform1i(glGetUniformLocation(basicProgram, "Texture"), 0);
    currentProgram = basicProgram;

    glGenVertexArrays(1, &basicVao);
    glBindVertexArray(basicVao);
    glGenBuffers(1, &basicVbo);
    glBindBuffer(GL_ARRAY_BUFFER, basicVbo);
    constexpr GLsizei stride = sizeof(VertexPositionColorTexture);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(VertexPositionColorTexture, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(VertexPositionColorTexture, Col)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(VertexPositionColorTexture, TextureCoordinate)));
    glGenBuffers(1, &basicIbo);
    // Stored in basicVao in the same way. The buffer has no storage yet; DrawIndexed fills it
    // while basicVao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, basicIbo);

    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    BindBackBuffer();
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(e);
        return false;
    }
    return true;
}

// ---- window ------------------------------------------------------------------

bool QueryGlxDrawableSize(int& width, int& height);   // SdlGlVideoDrawable.cpp

bool SdlGlVideo::OpenWindow(const WindowSettings& settings) {
    SDL_SetWindowTitle(window, settings.title.c_str());
    ApplyWindow(settings);
    return true;
}

void SdlGlVideo::ApplyWindow(const WindowSettings& settings) {
    // At least 1, because BindBackBuffer divides by both sizes.
    backWidth = std::max(1, settings.width);
    backHeight = std::max(1, settings.height);
    if (settings.fullScreen) {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, backWidth, backHeight);
    }
    if (!shown) {
        SDL_ShowWindow(window);
        shown = true;
    }
    MeasureDrawable();
    // With a render target bound the viewport is left alone; the new size takes effect when
    // BindBackBuffer next runs.
    if (currentFbo == 0)
        BindBackBuffer();
}

void SdlGlVideo::SetBorder(int style) { SDL_SetWindowBordered(window, style == 0 ? SDL_FALSE : SDL_TRUE); }

void SdlGlVideo::SetWindowPosition(int x, int y) { SDL_SetWindowPosition(window, x, y); }

std::vector<DisplayMode> SdlGlVideo::DisplayModes() {
    std::vector<DisplayMode> modes;
    // SDL returns a negative index on failure, which becomes display 0. A negative mode count
    // skips the loop and leaves the list empty.
    int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(display, i, &m) != 0)
            continue;
        DisplayMode d{m.w, m.h};
        // SDL can list a size several times, for instance once per refresh rate. Only the size is
        // kept here, so repeats are dropped. The sort puts the widest first and the taller of
        // equal widths ahead: 1920x1200, 1920x1080, 1280x720.
        if (std::find(modes.begin(), modes.end(), d) == modes.end())
            modes.push_back(d);
    }
    std::sort(modes.begin(), modes.end(), [](const DisplayMode& a, const DisplayMode& b) {
        return a.Width != b.Width ? a.Width > b.Width : a.Height > b.Height;
    });
    return modes;
}

bool SdlGlVideo::PumpEvents() {
    // Names released by workers are really deleted here and in Present, where the GL context is at
    // hand.
    RunDeferredDeletes();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        SdlInput::HandleEvent(e);
        if (e.type == SDL_QUIT) {
            closed = true;
        } else if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE: closed = true; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: active = true; break;
            case SDL_WINDOWEVENT_FOCUS_LOST: active = false; break;
            // Comes for changes made by the user and by SDL calls alike, so viewport, bars and
            // mouse mapping follow both.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                MeasureDrawable();
                if (currentFbo == 0)
                    BindBackBuffer();
                break;
            default: break;
            }
        }
    }
    return !closed;
}

void SdlGlVideo::Present() {
    if (!shown) {
        SDL_ShowWindow(window);
        shown = true;
    }
    SDL_GL_SwapWindow(window);
    // The drawable may change size between any two frames.
    MeasureDrawable();
    // The bars around a letterboxed back buffer stay black.
    glDisable(GL_SCISSOR_TEST);
    // Bound without touching currentFbo, so the test below still knows what the game had bound.
    // The back buffer's contents are undefined after a swap, and with the scissor off this clear
    // reaches the bars too.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // BindBackBuffer also restores the scissor and picks up the size just measured. For a render
    // target the framebuffer alone is enough: its viewport was not changed and its scissor is off
    // anyway.
    if (currentFbo == 0)
        BindBackBuffer();
    else
        glBindFramebuffer(GL_FRAMEBUFFER, currentFbo);
    RunDeferredDeletes();
}

// ---- destinations ---------------------------------------------------------------

void SdlGlVideo::BindTarget(GLuint fbo, int width, int height) {
    // The scissor goes off because one left on for the window's bars would cut into the target.
    currentFbo = fbo;
    targetWidth = width;
    targetHeight = height;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    // Row 0 of a render target's texture is the top of what was drawn, as in
    // an uploaded picture: pixel y = 0 goes to clip y = -1 (GL's first row).
    proj[0] = 2.f / float(width);
    // Positive, unlike the window's: in a target 200 high, y = 0 gives -1 and y = 200 gives 1.
    proj[1] = 2.f / float(height);
    proj[2] = -1;
    proj[3] = -1;
    flipY = -1;
}

void SdlGlVideo::MeasureDrawable() {
    int dw = backWidth, dh = backHeight, ww = backWidth, wh = backHeight;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    SDL_GetWindowSize(window, &ww, &wh);
    // SDL reports the size it asked for: full screen that no window manager
    // honoured leaves the window at its old size while SDL reports the
    // screen's. The window system knows the drawable's real size (on X11 a
    // point is a pixel).
    int rw = 0, rh = 0;
    // When the window system's answer differs, it replaces the window size too. With 1920x1080
    // reported and 1280x720 real, all four values become 1280x720, so picture and mouse use the
    // same scale.
    if (QueryGlxDrawableSize(rw, rh) && (rw != dw || rh != dh)) {
        dw = ww = rw;
        dh = wh = rh;
    }
    drawableWidth = dw;
    drawableHeight = dh;
    windowWidth = ww;
    windowHeight = wh;
}

void SdlGlVideo::BindBackBuffer() {
    currentFbo = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The back buffer keeps its own size; a window of another size (full
    // screen on the desktop, a window manager's choice, a HiDPI screen)
    // shows it scaled to fit, centred, and the mouse is mapped the same way.
    // The drawable is measured once a frame and on window events.
    if (drawableWidth <= 0 || drawableHeight <= 0)
        MeasureDrawable();
    int dw = drawableWidth, dh = drawableHeight, ww = windowWidth, wh = windowHeight;
    Letterbox box = Letterbox::Fit(backWidth, backHeight, dw, dh, ww, wh);
    glViewport(box.viewX, box.viewY, box.viewWidth, box.viewHeight);
    glScissor(box.viewX, box.viewY, box.viewWidth, box.viewHeight);
    // glClear ignores the viewport but obeys the scissor, so when there are bars the scissor keeps
    // Clear from painting over them.
    if (box.viewWidth != dw || box.viewHeight != dh)
        glEnable(GL_SCISSOR_TEST);
    else
        glDisable(GL_SCISSOR_TEST);
    SdlInput::SetMouseTransform(box.mouseScaleX, box.mouseScaleY, box.mouseOffsetX, box.mouseOffsetY);
    proj[0] = 2.f / float(backWidth);
    // Negative, as pixel rows count down and clip space counts up: with 720 rows, y = 0 gives 1
    // and y = 720 gives -1. It uses the back buffer's size and not the drawable's, so the game
    // draws in its own pixels whatever the window's size; the viewport does the scaling.
    proj[1] = -2.f / float(backHeight);
    proj[2] = -1;
    proj[3] = 1;
    flipY = 1;
}

void SdlGlVideo::SetRenderTarget(RenderTarget2D* target) {
    if (!target) {
        BindBackBuffer();
        return;
    }
    auto it = textures.find(target->Handle());
    // An unknown handle, or one of a plain texture that has no framebuffer, sends the drawing to
    // the window.
    if (it == textures.end() || !it->second.fbo) {
        Platform::Log("Not a render target; drawing to the screen");
        BindBackBuffer();
        return;
    }
    BindTarget(it->second.fbo, it->second.width, it->second.height);
}

void SdlGlVideo::Clear(Color c) {
    glClearColor(c.R, c.G, c.B, c.A);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Reads what is in the window now, so it has to be called before Present, which clears it to
// black. The picture has the viewport's size, not backWidth by backHeight: a 1280x720 back buffer
// filling a 2560x1440 drawable gives 2560x1440 pixels. A call from another thread is not queued;
// it returns an empty vector and a size of 0 by 0.
std::vector<uint8_t> SdlGlVideo::ReadBackBuffer(int& width, int& height) {
    width = height = 0;
    std::vector<uint8_t> out;
    if (!Platform::IsMainThread())
        return out;
    GLuint target = currentFbo;
    int targetW = targetWidth, targetH = targetHeight;
    if (target != 0)
        BindBackBuffer();
    GLint vp[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, vp);
    width = vp[2];
    height = vp[3];
    out.resize(size_t(width) * size_t(height) * 4);
    glReadPixels(vp[0], vp[1], width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    // The window's rows come bottom-up; hand them out top row first.
    size_t row = size_t(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from the outside in, and an odd middle row stays. With 5 rows, 0 and 4 change
    // places, then 1 and 3.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = out.data() + size_t(y) * row;
        uint8_t* b = out.data() + size_t(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    if (target != 0)
        BindTarget(target, targetW, targetH);
    return out;
}

// ---- textures -------------------------------------------------------------------

uint32_t SdlGlVideo::CreateTexture(int width, int height, const uint8_t* rgba) {
    // A worker runs the same call on the main thread and sleeps until it is over, which is why the
    // lambda may refer to its locals. When the platform shuts down first, the handle stays 0, the
    // value for failure.
    if (!Platform::IsMainThread()) {
        uint32_t handle = 0;
        Platform::RunOnMainThread([&] { handle = CreateTexture(width, height, rgba); });
        return handle;
    }
    if (width <= 0 || height <= 0 || width > maxTextureSize || height > maxTextureSize) {
        Platform::Log("Texture size " + std::to_string(width) + "x" + std::to_string(height) +
                               " is beyond what the GPU takes");
        return 0;
    }
    GLuint t = 0;
    glGenTextures(1, &t);
    // Creating binds to unit 0, so that unit's cache entry changes with it; otherwise the next
    // BindTexture could skip a bind and draw with this texture.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t);
    boundTexture[0] = t;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (!rgba) {
        // Fresh textures start transparent black, not with leftover memory:
        // cleared where they lie, through a framebuffer, rather than sent a
        // block of zeros (a shared sheet page is 64 MB).
        GLuint fbo = 0;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t, 0);
        const bool cleared = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (cleared) {
            // glClear depends on the clear colour, the write mask and the scissor. All three are
            // saved, set for a full clear and put back, so the caller's state survives.
            GLfloat clearColor[4];
            GLboolean colorMask[4];
            glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
            glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
            const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
            glDisable(GL_SCISSOR_TEST);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
            glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
            glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
            if (scissor)
                glEnable(GL_SCISSOR_TEST);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, currentFbo);
        glDeleteFramebuffers(1, &fbo);
        if (!cleared) {
            // Where the texture cannot be attached to a framebuffer, the zeros are uploaded after
            // all.
            std::vector<uint8_t> zero(size_t(width) * size_t(height) * 4, 0);
            glBindTexture(GL_TEXTURE_2D, t);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, zero.data());
        }
    }
    textures[t] = TextureInfo{width, height, 0};
    return t;
}

void SdlGlVideo::UpdateTexture(uint32_t handle, int width, int height, const uint8_t* rgba) {
    if (!Platform::IsMainThread()) {
        Platform::RunOnMainThread([&] { UpdateTexture(handle, width, height, rgba); });
        return;
    }
    auto it = textures.find(handle);
    // Only a full replacement at the recorded size is taken; anything else is dropped without a
    // message. UpdateTextureRegion is for parts.
    if (it == textures.end() || !rgba || width != it->second.width || height != it->second.height)
        return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, handle);
    boundTexture[0] = handle;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void SdlGlVideo::UpdateTextureRegion(uint32_t handle, int x, int y, int width, int height, const uint8_t* rgba) {
    if (!Platform::IsMainThread()) {
        Platform::RunOnMainThread([&] { UpdateTextureRegion(handle, x, y, width, height, rgba); });
        return;
    }
    auto it = textures.find(handle);
    // The limit is written as a subtraction so that a large x plus width cannot overflow an int;
    // width is known to be positive by then. For a 256-wide texture and a 64-wide region, x = 192
    // passes and 193 does not.
    if (it == textures.end() || !rgba || width <= 0 || height <= 0 || x < 0 || y < 0 ||
        x > it->second.width - width || y > it->second.height - height)
        return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, handle);
    boundTexture[0] = handle;
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

// The size arguments are ignored in favour of the recorded size, which is what glGetTexImage
// writes. An unknown handle, or a shutdown before the work ran, gives an empty vector.
std::vector<uint8_t> SdlGlVideo::ReadTexture(uint32_t handle, int, int) {
    std::vector<uint8_t> out;
    if (!Platform::IsMainThread()) {
        Platform::RunOnMainThread([&] { out = ReadTexture(handle, 0, 0); });
        return out;
    }
    auto it = textures.find(handle);
    if (it == textures.end())
        return out;
    // Textures and render targets alike keep the top row first in memory.
    out.resize(size_t(it->second.width) * size_t(it->second.height) * 4);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, handle);
    boundTexture[0] = handle;
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

uint32_t SdlGlVideo::CreateRenderTarget(int width, int height) {
    if (!Platform::IsMainThread()) {
        uint32_t handle = 0;
        Platform::RunOnMainThread([&] { handle = CreateRenderTarget(width, height); });
        return handle;
    }
    uint32_t t = CreateTexture(width, height, nullptr);
    if (!t)
        return 0;
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t, 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, currentFbo);
    // The texture's record still has fbo 0 here, so DeleteTextureNow removes the texture alone and
    // the framebuffer is deleted separately.
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Platform::Log("Cannot make a render target of " + std::to_string(width) + "x" +
                               std::to_string(height));
        glDeleteFramebuffers(1, &fbo);
        DeleteTextureNow(t);
        return 0;
    }
    // From here the record counts as a render target, and the framebuffer is deleted together with
    // the texture.
    textures[t].fbo = fbo;
    return t;
}

void SdlGlVideo::DestroyTexture(uint32_t handle) {
    if (!Platform::IsMainThread()) {
        // Deleting never waits on the main thread: the name goes on a list.
        std::lock_guard guard(deferredLock);
        deferredTextures.push_back(handle);
        return;
    }
    DeleteTextureNow(handle);
}

void SdlGlVideo::DeleteTextureNow(uint32_t handle) {
    auto it = textures.find(handle);
    if (it == textures.end())
        return;
    if (it->second.fbo) {
        // Deleting the bound framebuffer makes GL fall back to the window while viewport and
        // projection still fit the target, so the window is set up properly first.
        if (currentFbo == it->second.fbo)
            BindBackBuffer();
        glDeleteFramebuffers(1, &it->second.fbo);
    }
    GLuint t = handle;
    glDeleteTextures(1, &t);
    // GL may give a deleted name to a new texture. A stale entry would then look like a match, and
    // the new texture would not be bound. GL itself resets the current context's units to 0, which
    // is what the cache now says.
    for (GLuint& b : boundTexture)
        if (b == t)
            b = 0;
    textures.erase(it);
}

void SdlGlVideo::RunDeferredDeletes() {
    std::vector<uint32_t> tex;
    std::vector<GLuint> progs;
    {
        // The lists are swapped out and the lock released before GL is called, so a worker that
        // adds a name does not wait for the deletes.
        std::lock_guard guard(deferredLock);
        if (deferredTextures.empty() && deferredPrograms.empty())
            return;
        tex.swap(deferredTextures);
        progs.swap(deferredPrograms);
    }
    for (uint32_t t : tex)
        DeleteTextureNow(t);
    for (GLuint p : progs) {
        effectPrograms.erase(p);
        if (currentProgram == p)
            currentProgram = 0;
        glDeleteProgram(p);
    }
}

// ---- states ---------------------------------------------------------------------

void SdlGlVideo::ApplyBlend(const BlendState& b) {
    if (blendKnown && b == currentBlend)
        return;
    blendKnown = true;
    currentBlend = b;
    // Opaque turns blending off and leaves the old factors in GL. The next state that is not
    // opaque differs from the cached one, so it sets factors and equations again.
    if (b == BlendState::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GlBlend(b.ColorSourceBlend), GlBlend(b.ColorDestinationBlend), GlBlend(b.AlphaSourceBlend),
                        GlBlend(b.AlphaDestinationBlend));
    glBlendEquationSeparate(GlBlendEquation(b.ColorBlendFunction), GlBlendEquation(b.AlphaBlendFunction));
}

GLuint SdlGlVideo::Sampler(const SamplerState& s) {
    // Clamped so that an unexpected enum value cannot index outside the table. `slot` below is a
    // reference into it, so glGenSamplers writes the new name straight into the cache.
    int f = std::clamp(static_cast<int>(s.Filter), 0, 2);
    int u = std::clamp(static_cast<int>(s.AddressU), 0, 2);
    int v = std::clamp(static_cast<int>(s.AddressV), 0, 2);
    GLuint& slot = samplers[f][u][v];
    if (slot)
        return slot;
    auto wrap = [](int mode) {
        switch (static_cast<TextureAddressMode>(mode)) {
        case TextureAddressMode::Wrap: return GL_REPEAT;
        case TextureAddressMode::Mirror: return GL_MIRRORED_REPEAT;
        default: return GL_CLAMP_TO_EDGE;
        }
    };
    glGenSamplers(1, &slot);
    GLint filter = static_cast<TextureFilter>(f) == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
    glSamplerParameteri(slot, GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(slot, GL_TEXTURE_MAG_FILTER, filter);
    glSamplerParameteri(slot, GL_TEXTURE_WRAP_S, wrap(u));
    glSamplerParameteri(slot, GL_TEXTURE_WRAP_T, wrap(v));
    if (static_cast<TextureFilter>(f) == TextureFilter::Anisotropic && maxAnisotropy > 1)
        glSamplerParameterf(slot, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(maxAnisotropy, 16.f));
    return slot;
}

// Sampler objects override the filter and wrap settings stored in a texture, so one texture can be
// drawn with different settings without being changed. The two are cached apart, since either can
// change alone. `unit` has to be below MAX_TEXTURE_UNITS, the length of both arrays.
void SdlGlVideo::BindTexture(int unit, GLuint texture, const SamplerState& state) {
    GLuint sampler = Sampler(state);
    if (boundTexture[unit] != texture) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, texture);
        boundTexture[unit] = texture;
    }
    if (boundSampler[unit] != sampler) {
        glBindSampler(GLuint(unit), sampler);
        boundSampler[unit] = sampler;
    }
}

// ---- effects --------------------------------------------------------------------

bool SdlGlVideo::CompileEffect(Effect& effect, std::string& error) {
    // A worker passes the whole compile to the main thread and waits. If the job is cancelled,
    // `ok` is still false and `error` gets its own text, because the compile never ran to fill it.
    if (!Platform::IsMainThread() && Platform::IsInitialised()) {
        bool ok = false;
        if (!Platform::RunOnMainThread([&] { ok = CompileEffect(effect, error); }))
            error = "the platform shut down";
        return ok;
    }
    // The asset may carry its own #version line or declare Texture itself;
    // the prelude supplies both, so those lines become comments.
    std::string body;
    body.reserve(effect.source.size());
    // Copies line by line and keeps the number of lines the same. Together with the #line
    // directive after the prelude, this keeps the line numbers in compile errors those of the
    // asset. A last line without a newline ends at the source's size and stops the loop.
    for (size_t i = 0; i < effect.source.size();) {
        size_t end = effect.source.find('\n', i);
        if (end == std::string::npos)
            end = effect.source.size();
        std::string_view line(effect.source.data() + i, end - i);
        size_t p = line.find_first_not_of(" \t");
        // Blanks are allowed before and after the #, so `#version 330` and `  #  version 330` are
        // both caught.
        if (p != std::string_view::npos && line[p] == '#') {
            size_t q = line.find_first_not_of(" \t", p + 1);
            if (q != std::string_view::npos && line.substr(q, 7) == "version")
                line = "// (version set by the loader)";
        }
        body.append(line);
        if (end < effect.source.size())
            body += '\n';
        i = end + 1;
    }
    bool declaresTexture = effect.HasParameter("Texture");
    std::string source = GlShaders::EFFECT_PRELUDE;
    if (!declaresTexture)
        source += GlShaders::EFFECT_TEXTURE_DECL;
    source += "#line 1\n";
    source += body;

    GLuint fs = CompileShader(GL_FRAGMENT_SHADER, source, error);
    if (!fs)
        return false;
    GLuint program = LinkProgram(spriteVertexShader, fs, error);
    glDeleteShader(fs);
    if (!program)
        return false;

    // Done only after the new source has compiled and linked, so a source with errors leaves the
    // effect drawing with its old program.
    if (effect.compiled)
        DestroyEffect(effect);
    SpriteProgram info;
    info.program = program;
    info.locTransform = glGetUniformLocation(program, "uTransform");
    info.locProj = glGetUniformLocation(program, "uProj");
    glUseProgram(program);
    currentProgram = program;
    glUniform1i(glGetUniformLocation(program, "Texture"), 0);
    // Unit 0 holds the sprite's own picture. Further textures get units 3 to 7, five in all; a
    // sixth would be given 8 and is refused below, which leaves the effect not compiled, so
    // DrawSprites uses the plain program for it.
    int nextUnit = 3;   // units 1 and 2 are the device's slots
    for (auto& [name, p] : effect.parameters) {
        if (!p.Exists)
            continue;
        GLint loc = glGetUniformLocation(program, name.c_str());
        if (loc < 0)
            continue;   // declared but unused: the compiler dropped it
        int unit = -1;
        if (p.ParameterType == EffectParameterType::Texture) {
            if (name == "Texture")
                continue;
            unit = name == "Texture1" ? 1 : name == "Texture2" ? 2 : nextUnit++;
            if (unit >= MAX_TEXTURE_UNITS) {
                error = "too many textures in " + effect.name;
                glDeleteProgram(program);
                currentProgram = 0;
                return false;
            }
            glUniform1i(loc, unit);
        }
        info.params.push_back({&p, loc, unit, 0});
    }
    effect.program = program;
    effect.compiled = true;
    effectPrograms[program] = std::move(info);
    return true;
}

void SdlGlVideo::DestroyEffect(Effect& effect) {
    if (!effect.compiled)
        return;
    // The effect lets go of the program at once on whichever thread this is, so DrawSprites no
    // longer looks for it. The map entry and the GL name are touched on the main thread only, and
    // a worker just queues the name.
    GLuint program = effect.program;
    effect.program = 0;
    effect.compiled = false;
    if (!Platform::IsMainThread()) {
        std::lock_guard guard(deferredLock);
        deferredPrograms.push_back(program);
        return;
    }
    effectPrograms.erase(program);
    if (currentProgram == program)
        currentProgram = 0;
    glDeleteProgram(program);
}

void SdlGlVideo::UseSpriteProgram(SpriteProgram& p, const Matrix& transform) {
    if (currentProgram != p.program) {
        glUseProgram(p.program);
        currentProgram = p.program;
    }
    // The projection changes with the bound target and the transform with the caller, so each is
    // compared with what this program last received. The program has to be in use by now, because
    // glUniform calls go to the current one.
    if (!p.stateValid || std::memcmp(p.proj, proj, sizeof proj) != 0) {
        std::memcpy(p.proj, proj, sizeof proj);
        glUniform4fv(p.locProj, 1, proj);
    }
    if (!p.stateValid || !(p.transform == transform)) {
        p.transform = transform;
        // Row-vector matrices sent as they are read as their transpose, so
        // the shader's `M * v` is the game's `v * M`.
        glUniformMatrix4fv(p.locTransform, 1, GL_FALSE, &transform.M[0][0]);
    }
    p.stateValid = true;
}

void SdlGlVideo::UploadParameters(SpriteProgram& p, const SpriteDrawCall& call) {
    for (auto& q : p.params) {
        EffectParameter& e = *q.parameter;
        if (q.unit >= 0) {
            Texture2D* tex = e.texture;
            // Units 1 and 2 take the effect's own texture if it has one and the device slot's
            // otherwise, but the slot's sampler in both cases. Higher units have only the
            // parameter's texture, read with LinearClamp. Without a texture, name 0 is bound.
            SamplerState sampler = SamplerState::LinearClamp;
            if (q.unit <= 2) {
                if (!tex)
                    tex = call.slots[size_t(q.unit)];
                sampler = call.slotSamplers[size_t(q.unit)];
            }
            BindTexture(q.unit, tex ? tex->Handle() : 0, sampler);
            continue;
        }
        // Values stay in the program between draws, so they are sent only when the version has
        // changed. The textures above go through BindTexture on each draw, as other programs share
        // the units.
        if (e.version == q.uploaded || e.values.empty())
            continue;
        q.uploaded = e.version;
        const float* v = e.values.data();
        int n = static_cast<int>(e.values.size());
        // Counts whole elements, limited by the declared array length, or by 1 for a parameter
        // that is not an array. Ten floats for an array of four Vector4 give 10 / 4 = 2 elements;
        // three floats for a single Vector4 give 0, and nothing is sent.
        auto count = [&](int components) {
            int c = n / components;
            return e.Elements > 0 ? std::min(c, e.Elements) : std::min(c, 1);
        };
        switch (e.ParameterType) {
        case EffectParameterType::Bool: {
            // Values are held as floats and turned into 0 or 1 here. At most 64 fit the local
            // buffer, and later elements are not sent.
            int c = count(1);
            int ints[64];
            c = std::min(c, 64);
            for (int i = 0; i < c; ++i)
                ints[i] = v[i] != 0;
            glUniform1iv(q.location, c, ints);
            break;
        }
        case EffectParameterType::Float: glUniform1fv(q.location, count(1), v); break;
        case EffectParameterType::Vector2: glUniform2fv(q.location, count(2), v); break;
        case EffectParameterType::Vector3: glUniform3fv(q.location, count(3), v); break;
        case EffectParameterType::Vector4: glUniform4fv(q.location, count(4), v); break;
        case EffectParameterType::Matrix: glUniformMatrix4fv(q.location, count(16), GL_FALSE, v); break;
        default: break;
        }
    }
}

// ---- drawing --------------------------------------------------------------------

void SdlGlVideo::DrawSprites(const SpriteDrawCall& call) {
    if (call.spriteCount <= 0 || !call.vertices || !call.texture)
        return;
    SpriteProgram* program = &plainSprite;
    // An effect that is not compiled, or whose program has no record, is drawn with the plain
    // program and not skipped.
    if (call.effect && call.effect->compiled) {
        auto it = effectPrograms.find(call.effect->program);
        if (it != effectPrograms.end())
            program = &it->second;
    }
    UseSpriteProgram(*program, call.transform);
    ApplyBlend(call.blend);
    BindTexture(0, call.texture->Handle(), call.sampler);
    UploadParameters(*program, call);

    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    // 40000 sprites go out as 16384, 16384 and 7232, in order, so later sprites still cover
    // earlier ones.
    for (int first = 0; first < call.spriteCount; first += MAX_SPRITES_PER_DRAW) {
        int n = std::min(MAX_SPRITES_PER_DRAW, call.spriteCount - first);
        GLsizeiptr bytes = GLsizeiptr(n) * 4 * SPRITE_VERTEX_BYTES;
        if (ringOffset + bytes > SPRITE_RING_BYTES) {
            // Wrap: hand the driver a fresh store so the GPU may still read the old one.
            glBufferData(GL_ARRAY_BUFFER, SPRITE_RING_BYTES, nullptr, GL_STREAM_DRAW);
            ringOffset = 0;
        }
        // Unsynchronized mapping does not wait for the GPU. This works because each range is
        // written once per store: ringOffset only moves forward, and a wrap gets a new store.
        // Mapping at an offset already used could change sprites not yet drawn.
        void* dst = glMapBufferRange(GL_ARRAY_BUFFER, ringOffset, bytes,
                                     GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
        if (!dst)
            return;
        std::memcpy(dst, call.vertices + size_t(first) * 4, size_t(bytes));
        glUnmapBuffer(GL_ARRAY_BUFFER);
        // The index buffer counts from vertex 0, and the base vertex moves it to this batch. With
        // 100 sprites already in the ring the base is 400, so index 0 reads vertex 400. The
        // division is exact because ringOffset grows by whole sprites.
        glDrawElementsBaseVertex(GL_TRIANGLES, n * 6, GL_UNSIGNED_SHORT, nullptr,
                                 GLint(ringOffset / SPRITE_VERTEX_BYTES));
        ringOffset += bytes;
    }
}

void SdlGlVideo::DrawIndexed(const IndexedDrawCall& call) {
    const BasicEffect* fx = call.effect;
    if (!fx || !call.vertices || !call.indices || call.vertexCount <= 0 || call.primitiveCount <= 0)
        return;
    int indexCount = call.primitiveCount * 3;
    // The indices are checked before GL is touched, because reading past the vertex buffer is
    // undefined there. One bad index drops the whole list, and the message comes only once per
    // backend.
    for (int i = 0; i < indexCount; ++i) {
        if (call.indices[i] >= call.vertexCount) {
            if (!warnedIndices)
                Platform::Log("Triangle list with an index past its vertices; not drawn");
            warnedIndices = true;
            return;
        }
    }
    if (currentProgram != basicProgram) {
        glUseProgram(basicProgram);
        currentProgram = basicProgram;
    }
    // World comes first and projection last, because the game multiplies row vectors from the
    // left.
    Matrix wvp = fx->World * fx->View * fx->Projection;
    glUniformMatrix4fv(basicLocWvp, 1, GL_FALSE, &wvp.M[0][0]);
    glUniform1f(basicLocFlip, flipY);
    bool textured = fx->TextureEnabled && fx->Texture;
    glUniform1i(basicLocTexEnabled, textured ? 1 : 0);
    glUniform1i(basicLocColorEnabled, fx->VertexColorEnabled ? 1 : 0);
    if (textured)
        BindTexture(0, fx->Texture->Handle(), fx->sampler);
    ApplyBlend(fx->blend);

    glBindVertexArray(basicVao);
    glBindBuffer(GL_ARRAY_BUFFER, basicVbo);
    // Each draw gets fresh storage sized to its data, so the GPU can still read the previous
    // draw's. The index call below fills basicIbo because basicVao is bound.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(call.vertexCount) * GLsizeiptr(sizeof(VertexPositionColorTexture)),
                 call.vertices, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCount) * 2, call.indices, GL_STREAM_DRAW);
    // Triangles counter-clockwise as seen on the picture are not drawn. A
    // render target is drawn upside down in window space (its first row is
    // the picture's top), which reverses the winding GL sees there.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(flipY > 0 ? GL_CW : GL_CCW);
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
    // Sprites are drawn with culling off: a mirrored one has its corners the other way round and
    // would vanish.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
}
