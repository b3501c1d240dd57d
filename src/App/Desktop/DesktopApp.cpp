/*
 * Runs the game in an SDL window with an OpenGL context, either for a player or as a simulated run
 * that writes a screenshot or prints frame figures. RunDesktop builds the window, the world and a
 * Session, then registers the Session's Pump and Render as stages of the world, so the loops here
 * only call World::Step and present the result. Pump and Render share the advertisement layout:
 * presses are tested against the layout made by the last Render. The window has to exist before
 * the Session and outlive it, because the Session keeps a reference to it and draws through its
 * context.
 */
#include "App/Desktop/DesktopApp.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include <SDL.h>
#include <epoxy/gl.h>
#include <nlohmann/json.hpp>

#include "App/AttemptPilot.h"
#include "App/Autoplay.h"
#include "App/Desktop/AdOverlay.h"
#include "App/Desktop/DesktopOpener.h"
#include "App/Desktop/FrameStats.h"
#include "App/Desktop/GlyphAtlas.h"
#include "App/Desktop/HeapRetention.h"
#include "App/Desktop/InputTranslator.h"
#include "App/Desktop/Png.h"
#include "App/Desktop/RedrawCheck.h"
#include "App/Desktop/Renderer2D.h"
#include "App/Desktop/Renderer3D.h"
#include "App/Desktop/SdlAudio.h"
#include "App/Desktop/UiMesher.h"
#include "App/Services.h"
#include "Engine/Device/Device.h"
#include "Engine/Input/Input.h"
#include "Engine/Log/Debug.h"
#include "Engine/Loop/World.h"
#include "Engine/Render/SceneDrawList.h"
#include "Engine/Render/UiDrawList.h"
#include "Engine/UI/Selectable.h"
#include "Game/Configurations/Configs.h"
#include "Game/Data/Profile.h"
#include "Game/Hole/Flow/GulpaGameController.h"
#include "Kit/Events/EventManager.h"
#include "Platform/Ads/AdScreen.h"
#include "Platform/Store/StorePage.h"
#include "Scenes/GameplayScene.h"
#include "Scenes/LoadingScene.h"
#include "UI/TutorialView.h"

namespace Gulpa::App {

namespace {

using Clock = std::chrono::steady_clock;

void NoWindow(const std::string& why) {
    std::cerr << "gulpa: cannot open the game window (" << why
              << "); run 'gulpa --headless' to play without one" << std::endl;
}

// A variable that is set but empty counts as not set.
bool Set(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// An X or Wayland display to open the window on (or a video driver the user chose).
bool HasDesktopDisplay() {
    return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("SDL_VIDEODRIVER");
}

// Unless the user chose a video driver, only the desktops that are named are tried: when none of
// them answers, SDL would otherwise fall back to a driver that shows nothing.
void LimitVideoDriversToTheNamedDesktops() {
    // This has to run before SDL_Init, which is when SDL picks its driver. With both variables set
    // the list is "x11,wayland", tried in that order; with only WAYLAND_DISPLAY it is "wayland",
    // without a leading comma.
    if (Set("SDL_VIDEODRIVER"))
        return;
    std::string drivers;
    if (Set("DISPLAY"))
        drivers = "x11";
    if (Set("WAYLAND_DISPLAY"))
        drivers += drivers.empty() ? "wayland" : ",wayland";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// Why no named desktop answered, for the one line of NoWindow.
std::string NoDesktopAnswered() {
    // With DISPLAY=:0 and WAYLAND_DISPLAY=wayland-0 the text ends in "answers at DISPLAY=:0 or
    // WAYLAND_DISPLAY=wayland-0". When neither is set, the user's own driver choice failed, and
    // SDL's message is the only reason there is to give.
    std::string named;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (Set(variable))
            named +=
                std::string(named.empty() ? "" : " or ") + variable + "=" + std::getenv(variable);
    return "no display: " +
           (named.empty() ? std::string(SDL_GetError()) : "no display server answers at " + named);
}

// The SDL window and its OpenGL context; empty when either could not be made.
class Window {
public:
    // Each failure fills error and returns rather than throwing, so the object is still
    // constructed and its destructor still runs. Callers must ask Ok() before using the window.
    Window(int width, int height, std::string& error) {
        // SDL would fall back to the console's framebuffer; a game window needs a desktop.
        if (!HasDesktopDisplay()) {
            error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
            return;
        }
        // Without this hint SDL also reports a touch as a mouse event, and one tap could count as
        // two presses.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
        LimitVideoDriversToTheNamedDesktops();
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = NoDesktopAnswered();
            return;
        }
        // The context attributes must be set before the window is created, since SDL chooses the
        // window's pixel format from them.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // the pit is drawn only where the ground is
        _window = SDL_CreateWindow("Gulpa", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
        if (!_window) {
            error = SDL_GetError();
            return;
        }
        _context = SDL_GL_CreateContext(_window);
        // Epoxy reports the version as ten times the major number plus the minor one, so 3.3 is
        // 33. The query needs a current context, which SDL_GL_CreateContext has just provided; the
        // null test therefore comes first, here and in Ok().
        if (!_context || epoxy_gl_version() < 33) {
            error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
            return;
        }
        // With interval 0 a buffer swap does not wait for the display, so bench figures are not
        // rounded up to its refresh.
        SDL_GL_SetSwapInterval(0);  // the world paces the frames
    }
    ~Window() {
        // Teardown runs in reverse order of creation: the context, its window, then SDL itself.
        // Each step is guarded because the constructor may have stopped at any point.
        if (_context)
            SDL_GL_DeleteContext(_context);
        if (_window)
            SDL_DestroyWindow(_window);
        // Called with 0, SDL_WasInit returns a mask of the running subsystems, so SDL_Quit is
        // skipped when SDL_Init was never reached or failed.
        if (SDL_WasInit(0))
            SDL_Quit();
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool Ok() const { return _window && _context && epoxy_gl_version() >= 33; }
    SDL_Window* Get() const { return _window; }
    void DrawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(_window, &w, &h); }

private:
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
};

// Everything that runs while the window is open.
class Session {
public:
    Session(Window& window, const DesktopOptions& options)
        : _window(window), _options(options), _atlas(GlyphAtlas::DefaultFont()) {
        // The first size is read here because no resize event need arrive before the first frame.
        UpdateSize();
    }

    // The input stage: SDL's events into the engine's input queue.
    void Pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (InputTranslator::AsksToQuit(e)) {
                _quit = true;
                continue;
            }
            if (e.type == SDL_WINDOWEVENT) {
                HandleWindowEvent(e.window);
                continue;
            }
            // One SDL event can become several engine events, and each is filtered on its own.
            for (const Engine::InputEvent& event : _input.Translate(e, _width, _height)) {
                // The advertisement gets the first look at a press. A press it claims is dropped
                // here, so the same click cannot also act on the game beneath.
                if (event.Type == Engine::InputEventType::PointerDown &&
                    HandleAdPress(_ads, event.Position))
                    continue;
                // Releases still pass while a full-screen advertisement is up. A finger or key
                // that was down when it appeared would otherwise stay held in the game.
                if (_ads.BlocksGame && event.Type != Engine::InputEventType::PointerUp &&
                    event.Type != Engine::InputEventType::KeyUp)
                    continue;
                Engine::Input::QueueEvent(event);
            }
        }
    }

    // The render stage: the scene, the UI, the advertisements.
    void Render() {
        // This comes before the early return, so keep-awake requests are followed even while
        // drawing is switched off.
        ApplyKeepAwake();
        // Cleared first, so that each early return below leaves DrewFrame() false and Play
        // presents nothing.
        _drewFrame = false;
        if (!_rendering)
            return;
        const auto start = Clock::now();
        const Engine::Vector2 screen{static_cast<float>(_width), static_cast<float>(_height)};
        Engine::CollectScene(screen, _scene);
        _vertices.clear();
        AppendUiItems(Engine::CollectUi(screen).Items, _atlas, _vertices);
        // The layout is refreshed before the still-frame test, so Pump has current click areas
        // even when the frame is then skipped. Its items are appended after the UI's and so follow
        // them in the vertex list.
        _ads = LayoutAds(Platform::AdScreen::FullScreen(), Platform::AdScreen::Banners(), screen);
        AppendUiItems(_ads.Items, _atlas, _vertices);
        if (_skipStillFrames) {
            const double now = std::chrono::duration<double>(start.time_since_epoch()).count();
            // The size is part of the comparison along with the scene and vertices, and the time
            // lets the check apply the minimum interval. Drawn records what the next frame is
            // compared with.
            if (!_redraw.NeedsDrawing(_scene, _vertices, _width, _height, now))
                return;
            _redraw.Drawn(_scene, _vertices, _width, _height, now);
        }
        glViewport(0, 0, _width, _height);
        _drawCalls = _renderer3d.Draw(_scene);
        _drawCalls += _renderer2d.Draw(_vertices, _atlas, _width, _height);
        // Waiting for the GPU here makes the time below cover the actual drawing and not just the
        // issuing of commands.
        glFinish();
        _drewFrame = true;
        _renderMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

    // Play: a frame that would show what is on screen already is neither drawn nor presented,
    // and frames are drawn no more often than the display refreshes.
    void SkipStillFrames() {
        _skipStillFrames = true;
        SDL_DisplayMode mode;
        // A 60 Hz display gives a minimum interval of about 0.0167 seconds. A refresh rate of 0
        // means SDL does not know it; no interval is set then, which also avoids dividing by zero.
        if (SDL_GetWindowDisplayMode(_window.Get(), &mode) == 0 && mode.refresh_rate > 0)
            _redraw.SetMinimumInterval(1.0 / mode.refresh_rate);
    }
    // Whether the last render stage drew a frame to present.
    bool DrewFrame() const { return _drewFrame; }

    // Reads the back buffer, so it must be called after Render and before the swap, which leaves
    // that buffer's contents undefined.
    RgbaImage ReadFrame() const {
        RgbaImage image(_width, _height);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels.data());
        // OpenGL returns the bottom row first, while an image file starts at the top.
        image.FlipRows();
        // Blending can leave partial alpha in the framebuffer; every fourth byte is set to 255 so
        // the picture is opaque.
        for (std::size_t i = 3; i < image.Pixels.size(); i += 4)
            image.Pixels[i] = 255;
        return image;
    }

    // Off: frames run without being drawn (a screenshot run catching up on simulated time).
    void SetRendering(bool rendering) { _rendering = rendering; }
    bool QuitRequested() const { return _quit; }
    int DrawCalls() const { return _drawCalls; }
    // Wall time of the last frame's drawing (collection, both passes, the GPU's work).
    double RenderMs() const { return _renderMs; }
    std::size_t Instances() const { return _scene.InstanceCount(); }

private:
    // The screen saver stays off while the game asks to keep the screen on.
    void ApplyKeepAwake() {
        const bool keepOn = Engine::Device::KeepScreenOn();
        // Calls SDL only when the wish changes. The optional starts empty and equals neither
        // value, so the first frame always applies the game's choice, whatever state SDL began in.
        if (_keepingAwake == keepOn)
            return;
        _keepingAwake = keepOn;
        if (keepOn)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
    void UpdateSize() {
        // The size is taken in drawable pixels, the unit the viewport, the read-back and the UI
        // layout use, and the engine's device is kept in step with it.
        _window.DrawableSize(_width, _height);
        Engine::Device::SetScreenSize(_width, _height);
    }
    void HandleWindowEvent(const SDL_WindowEvent& w) {
        if (w.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            UpdateSize();
        else if (w.event == SDL_WINDOWEVENT_EXPOSED || w.event == SDL_WINDOWEVENT_RESTORED)
            _redraw.Invalidate();
        else if (w.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Once focus is gone the key releases go to another window, so everything held is
            // released now and the translator forgets it too.
            Engine::Input::QueueReleaseAll();
            _input.ForgetHeld();
        }
    }

    Window& _window;
    const DesktopOptions& _options;
    InputTranslator _input;
    GlyphAtlas _atlas;
    Renderer3D _renderer3d;
    Renderer2D _renderer2d;
    Engine::SceneDrawList _scene;
    std::vector<Vertex2D> _vertices;
    AdOverlay _ads;
    RedrawCheck _redraw;
    int _width = 0, _height = 0;
    int _drawCalls = 0;
    double _renderMs = 0.0;
    bool _quit = false;
    bool _rendering = true;
    bool _skipStillFrames = false;
    bool _drewFrame = false;
    // Empty until the first Render has applied a state.
    std::optional<bool> _keepingAwake;
};

// Steps until the gameplay scene's flow has started (its first level is loaded).
const Scenes::GameplaySceneRefs* WaitForGameplay(Engine::World& world, Session& session) {
    // The limit of 6000 steps keeps a run from hanging when the flow never starts. Null then means
    // that the limit was reached or the user quit, and callers must allow for it.
    for (int i = 0; i < 6000 && !session.QuitRequested(); ++i) {
        // Looked up again on each pass, because a step may load the scene.
        const Scenes::GameplaySceneRefs& refs = Scenes::LastGameplayScene();
        if (refs.Flow && refs.Flow->HasStarted())
            return &refs;
        world.Step();
    }
    return nullptr;
}

void GoToLargestLevel(Engine::World& world) {
    const auto& config = ZarnKit::Configurations::Configs::GulpaGameConfigs;
    if (!config || config->LevelData.empty())
        return;
    // The level is the index of the last entry, so 20 entries give 19. The restart event follows
    // the change so that the new level is the one loaded, and one step lets the world act on it.
    // Without configuration the current level stays.
    Profile::SetLevel(static_cast<int>(config->LevelData.size()) - 1);
    ZarnKit::Events::EventManager::DoFireResetartLevelEvent();
    world.Step();
}

int Play(Engine::World& world, Session& session, Window& window) {
    session.SkipStillFrames();
    while (!session.QuitRequested() && !world.QuitRequested()) {
        world.Step();
        // Swapping without a new drawing would present a back buffer with undefined contents, so
        // still frames leave the screen alone.
        if (session.DrewFrame())
            SDL_GL_SwapWindow(window.Get());
    }
    world.Quit();
    return 0;
}

int Screenshot(Engine::World& world, Session& session, Window& window,
               const DesktopOptions& options) {
    // Simulated time can be stepped through faster when nothing is drawn; only the last frame
    // needs a picture.
    session.SetRendering(false);
    const Scenes::GameplaySceneRefs* scene = WaitForGameplay(world, session);
    AutoplayBot bot;
    AttemptPilot pilot;
    // The end is set after the wait, so Seconds counts from the start of gameplay and not from
    // loading. With the clock at 4.5 and Seconds at 3.0 the loop runs until 7.5.
    const double end = world.GetClock().Now() + options.Seconds;
    while (world.GetClock().Now() < end && !session.QuitRequested()) {
        if (scene && options.Autoplay > 0) {
            // The bot plays as in headless runs: panels, boosters and the fight by the pilot,
            // the joystick while nothing else has the screen.
            PlayFrame(*scene, pilot, bot);
        }
        world.Step();
    }
    // One more step with drawing on produces the frame to save. It must be read before the swap
    // that follows.
    session.SetRendering(true);
    world.Step();
    const RgbaImage frame = session.ReadFrame();
    SDL_GL_SwapWindow(window.Get());
    std::string error;
    if (!WritePng(*options.Screenshot, frame, error)) {
        std::cerr << "gulpa: " << error << std::endl;
        return 1;
    }
    return 0;
}

int Bench(Engine::World& world, Session& session, Window& window, const DesktopOptions& options) {
    // Still frames are not skipped in this run, so every step draws and each sample measures a
    // full frame.
    const Scenes::GameplaySceneRefs* scene = WaitForGameplay(world, session);
    GoToLargestLevel(world);
    AutoplayBot bot;
    std::vector<double> frames, drawing;
    // Space is reserved up front so that growing the sample lists does not add time or page faults
    // to the measured frames.
    drawing.reserve(static_cast<std::size_t>(options.BenchFrames));
    frames.reserve(static_cast<std::size_t>(options.BenchFrames));
    int drawCalls = 0;
    std::size_t instances = 0;
    // Page faults are counted after the first second, once buffers have reached their size.
    const int warmUpFrames = static_cast<int>(std::lround(1.0 / world.FrameInterval()));
    long faultsAfterWarmUp = MinorPageFaults();
    for (int i = 0; i < options.BenchFrames && !session.QuitRequested(); ++i) {
        // Restarts the fault count once warm-up is over. At a frame interval of 1/60 second that
        // is frame 60.
        if (i == warmUpFrames)
            faultsAfterWarmUp = MinorPageFaults();
        const auto start = Clock::now();
        if (scene)
            bot.Tick(*scene);
        world.Step();
        SDL_GL_SwapWindow(window.Get());
        // The sample ends only when the GPU has finished, so its work is charged to this frame and
        // not to a later one.
        glFinish();
        frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        drawing.push_back(session.RenderMs());
        // The largest counts of the run are kept, since the busiest frame is the one of interest.
        drawCalls = std::max(drawCalls, session.DrawCalls());
        instances = std::max(instances, session.Instances());
    }
    const FrameFigures f = SummariseFrames(frames);
    // With 300 samples and 60 warm-up frames, 240 are counted. A run of 40 frames gives 40 - 40 =
    // 0, and the figure is then reported as 0.0 instead of dividing by zero.
    const int countedFrames =
        static_cast<int>(frames.size()) - std::min(warmUpFrames, static_cast<int>(frames.size()));
    nlohmann::ordered_json j;
    j["frames"] = frames.size();
    j["level"] = Profile::Level();
    j["median_ms"] = f.MedianMs;
    j["p99_ms"] = f.P99Ms;
    j["max_ms"] = f.MaxMs;
    j["draw_median_ms"] = SummariseFrames(drawing).MedianMs;
    j["draw_calls"] = drawCalls;
    j["instances"] = instances;
    j["page_faults_per_frame"] =
        countedFrames > 0
            ? static_cast<double>(MinorPageFaults() - faultsAfterWarmUp) / countedFrames
            : 0.0;
    j["renderer"] = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::cout << j.dump() << std::endl;
    return 0;
}

}  // namespace

int RunDesktop(const DesktopOptions& options) {
    // Done first, before the window and the game begin to allocate.
    KeepFreedHeapForReuse();
    std::string error;
    Window window(options.Width, options.Height, error);
    if (!window.Ok()) {
        NoWindow(error);
        return 2;
    }
    const bool simulated = options.Screenshot || options.BenchFrames > 0;
    // Screenshot and bench runs use a simulated clock, and play follows the system's. The first
    // branch names the base pointer type so that both branches convert to it.
    Engine::World world(
        simulated ? std::unique_ptr<Engine::Clock>(std::make_unique<Engine::SimulatedClock>())
                  : std::make_unique<Engine::SystemClock>());
    // Declared after the window and therefore destroyed before it, so the renderers go while the
    // context still exists.
    Session session(window, options);
    // Both stages hold a reference to the session, so the world must not be stepped once this
    // function returns.
    Engine::Input::Install(world, [&session] { session.Pump(); });
    world.SetRenderStage([&session] { session.Render(); });
    SdlAudio audio;
    StartGame();
    int code = 0;
    // A screenshot takes precedence when bench frames are requested as well.
    if (options.Screenshot)
        code = Screenshot(world, session, window, options);
    else if (options.BenchFrames > 0)
        code = Bench(world, session, window, options);
    else {
        // Only interactive play installs the opener, and it is removed again once play ends.
        Platform::StorePage::SetOpener([](const std::string& link) { OpenWithDesktop(link); });
        code = Play(world, session, window);
        Platform::StorePage::SetOpener(nullptr);
    }
    // Runs while the audio, the session and the world are still alive; they are destroyed on
    // return.
    StopServices();
    return code;
}

}  // namespace Gulpa::App
