#pragma once
// Runs the routines and the delayed calls by name of all components, at the stages of the frame
// loop that the World calls.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Routines/Routine.h"

namespace Engine {

class Component;

class RoutineScheduler;

struct RoutineTask {
    std::uint64_t Id = 0;
    RoutineScheduler* Scheduler = nullptr;
    Component* Owner = nullptr;
    Routine::Handle Top;              // owns the whole chain of frames
    std::coroutine_handle<> Current;  // the innermost coroutine, resumed next
    WaitKind Wait = WaitKind::None;
    double Until = 0.0;
    std::function<bool()> Condition;
    std::uint64_t SuspendedFrame = 0;
    bool Running = false;
    bool Stopped = false;
    bool Finished = false;
};

struct TimeState;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState& time) : _time(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    std::size_t RunningCount() const;
    std::size_t RunningCount(const Component& owner) const;

    void Invoke(Component& owner, std::string name, double delay, double repeatRate,
                std::function<void()> call);
    void CancelInvoke(const Component& owner, const std::string* name);
    bool IsInvoking(const Component& owner, const std::string* name) const;

    // Frame stages.
    void ResumeAfterUpdate();  // game/real-time waits, next frame, conditions, then delayed calls
    void ResumeEndOfFrame();
    void Clear();

    void SetWait(RoutineTask& task, WaitKind kind, double seconds, std::function<bool()> condition);

private:
    struct DelayedCall {
        Component* Owner;
        std::string Name;
        double Due;
        double RepeatRate;  // < 0: one-shot
        std::function<void()> Call;
        bool Cancelled = false;
    };

    void Resume(RoutineTask& task);
    void Destroy(RoutineTask& task);
    bool IsDue(const RoutineTask& task) const;
    void Sweep();
    void RunDelayedCalls();

    const TimeState& _time;
    std::vector<std::unique_ptr<RoutineTask>> _tasks;
    std::vector<DelayedCall> _calls;
    std::uint64_t _nextId = 1;
    bool _needsSweep = false;
};

}  // namespace Engine
