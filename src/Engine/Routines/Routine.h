#pragma once
// Routines: C++20 coroutines that a component starts and the frame loop resumes. A routine body
// is a function returning Routine that co_awaits the waits below, or another Routine (which then
// runs as part of it until it ends):
//
//     Routine Blink() {
//         co_await WaitForSeconds(0.5f);        // game time: stretched by the time scale
//         co_await WaitForSecondsRealtime(1);   // real time
//         co_await WaitUntil([this] { return _ready; });
//     }
//     StartRoutine(Blink());
#include <coroutine>
#include <cstdint>
#include <functional>

namespace Engine {

struct RoutineTask;

enum class WaitKind { None, GameSeconds, RealSeconds, EndOfFrame, NextFrame, Condition };

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it inside the awaiting one; the awaiter goes on when it ends.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    Handle Release() {
        Handle h = _handle;
        _handle = {};
        return h;
    }

private:
    explicit Routine(Handle h) : _handle(h) {}
    Handle _handle;
};

// Base of the waits: stores what the routine waits for in its task.
struct WaitAwaiter {
    WaitKind Kind;
    double Seconds = 0.0;
    std::function<bool()> Condition;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Game-time seconds: ends on the first frame whose game time is at least the wait's length past
// the frame it started in. Never ends while the time scale is 0.
inline WaitAwaiter WaitForSeconds(double seconds) {
    return {WaitKind::GameSeconds, seconds, {}};
}
// Real-time seconds, independent of the time scale.
inline WaitAwaiter WaitForSecondsRealtime(double seconds) {
    return {WaitKind::RealSeconds, seconds, {}};
}
// Resumes after this frame has been rendered.
inline WaitAwaiter WaitForEndOfFrame() {
    return {WaitKind::EndOfFrame, 0.0, {}};
}
// Resumes in the next frame, after its updates.
inline WaitAwaiter WaitForNextFrame() {
    return {WaitKind::NextFrame, 0.0, {}};
}
// Checked every frame from the next one on, after the updates and before the late updates.
inline WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {WaitKind::Condition, 0.0, std::move(condition)};
}
inline WaitAwaiter WaitWhile(std::function<bool()> condition) {
    return {WaitKind::Condition, 0.0, [c = std::move(condition)] { return !c(); }};
}

// Identifies a started routine, for StopRoutine. Zero means none.
struct RoutineHandle {
    std::uint64_t Id = 0;
    explicit operator bool() const { return Id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

}  // namespace Engine
