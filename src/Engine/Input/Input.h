#pragma once
// The input model: pointers (mouse and touch) and keys, as the game sees them during one frame.
//
// Front-ends (the desktop window, the autoplay bot, tests) queue raw events at any time; the
// world's input stage applies them at the start of the next frame (install it with
// Input::Install), so that every component sees the same state for the whole frame. A pointer
// that goes down and up before a frame is applied over two frames (down, then up), and likewise a
// key pressed and released between two frames: no press is ever lost. A flood of presses waiting
// for later frames (more than a few dozen events) is seen as its last press of each pointer and
// key, so that input never lags behind by more than a frame or two.
//
// Screen coordinates are pixels with the origin at the bottom-left corner and y pointing up (the
// UI's and the cameras' convention). Windowing systems with the origin at the top-left flip y
// with ScreenPointFromTopLeft. The screen size is Device's.
//
// Multi-touch is on unless switched off (the game switches it off at start-up). With it off only
// the first pointer to go down counts: every other pointer that goes down while it is held is
// ignored, with all its moves, until it is lifted.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Engine/Math/Vector.h"

namespace Engine {

class World;

// clang-format off
enum class KeyCode : std::uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Space, Return, Escape, Backspace, Tab, Delete,
    LeftShift, RightShift, LeftControl, RightControl,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
// clang-format on

// The mouse is one pointer with this id; touches use their finger ids (0 and up).
inline constexpr int MousePointerId = -1;

enum class PointerPhase { Began, Moved, Stationary, Ended, Canceled };

// A pointer in this frame. A pointer that ended (or was cancelled) is still listed in the frame
// it ended in, with its last position.
struct Pointer {
    int Id = 0;
    Vector2 Position{0.f};
    Vector2 PressPosition{0.f};  // where it went down
    Vector2 Delta{0.f};          // moved since the last frame
    PointerPhase Phase = PointerPhase::Began;

    bool DownThisFrame() const { return Phase == PointerPhase::Began; }
    bool UpThisFrame() const {
        return Phase == PointerPhase::Ended || Phase == PointerPhase::Canceled;
    }
    bool Held() const { return !UpThisFrame(); }
};

enum class InputEventType {
    PointerDown,
    PointerMove,
    PointerUp,
    PointerCancel,  // the system took the pointer away (focus lost): up, but never a click
    KeyDown,
    KeyUp,
    Text,        // typed text (UTF-8), for input fields
    ReleaseAll,  // every pointer and key held when it is applied is cancelled or lifted
};

struct InputEvent {
    InputEventType Type = InputEventType::PointerMove;
    int PointerId = MousePointerId;
    Vector2 Position{0.f};
    KeyCode Key = KeyCode::None;
    std::string Text;
};

// Four keys that make a direction (see Input::KeyAxis).
struct KeyAxisKeys {
    KeyCode Up, Left, Down, Right;
    static constexpr KeyAxisKeys Wasd() { return {KeyCode::W, KeyCode::A, KeyCode::S, KeyCode::D}; }
    static constexpr KeyAxisKeys Arrows() {
        return {KeyCode::UpArrow, KeyCode::LeftArrow, KeyCode::DownArrow, KeyCode::RightArrow};
    }
};

class Input {
public:
    // ---- front-end side (any thread) ----
    static void QueueEvent(InputEvent event);
    static void QueuePointerDown(int pointerId, Vector2 position);
    static void QueuePointerMove(int pointerId, Vector2 position);
    static void QueuePointerUp(int pointerId, Vector2 position);
    static void QueuePointerCancel(int pointerId);
    static void QueueKeyDown(KeyCode key);
    static void QueueKeyUp(KeyCode key);
    static void QueueText(std::string utf8);
    // Lifts every pointer and key held once the events queued before it are applied (as cancels
    // and key-ups), e.g. when the window loses focus; a pointer ignored beside the first finger
    // is forgotten too.
    static void QueueReleaseAll();
    static Vector2 ScreenPointFromTopLeft(Vector2 topLeftPoint, int screenHeight);

    // ---- frame side (main thread) ----
    // Makes the world's input stage run pump (the front-end's event polling, may be empty), then
    // BeginFrame. Replaces any input stage the world had.
    static void Install(World& world, std::function<void()> pump = {});
    // Applies the queued events and then calls the frame listeners (the UI's event system).
    static void BeginFrame();
    // Called after every BeginFrame, in the order added; returns an id for RemoveFrameListener.
    static int AddFrameListener(std::function<void()> listener);
    static void RemoveFrameListener(int id);

    // ---- queries (stable within a frame) ----
    static std::size_t PointerCount();
    static const Pointer& GetPointer(std::size_t index);
    static const std::vector<Pointer>& Pointers();
    // The first listed pointer (the oldest held one), if any.
    static const Pointer* PrimaryPointer();
    // Any pointer went down / is held / went up this frame.
    static bool GetPointerDown();
    static bool GetPointerHeld();
    static bool GetPointerUp();
    // The primary pointer's position, or the mouse's last known position (also when hovering).
    static Vector2 PointerPosition();

    static bool GetKey(KeyCode key);      // held
    static bool GetKeyDown(KeyCode key);  // went down this frame
    static bool GetKeyUp(KeyCode key);    // went up this frame
    static bool AnyKey();
    // Text typed this frame.
    static const std::string& TextThisFrame();

    // Sum of the unit vectors of the held keys (up (0, 1), left (-1, 0), down (0, -1), right
    // (1, 0)), normalised when longer than 0.00001; zero when none is held or they cancel out.
    static Vector2 KeyAxis(KeyAxisKeys keys = KeyAxisKeys::Wasd());

    static Vector2 ScreenSize();

    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    // Clears state, queue and listeners (a live event system routes nothing until it is enabled
    // again); multi-touch back on.
    static void Reset();
};

}  // namespace Engine
