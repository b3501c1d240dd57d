/*
 * Drives routines from their start through their waits to their destruction, and fires delayed
 * calls by game time. Start and the two frame stages hand a task to Resume, which runs it until it
 * suspends again; on the way a wait reports itself through SetWait, and IsDue later tests what was
 * stored. Ended tasks lose their coroutine at once but stay in the list until Sweep, so the stage
 * loops survive routines that start or stop others.
 */
#include "Engine/Routines/RoutineScheduler.h"

#include <algorithm>

#include "Engine/Time/Time.h"

namespace Engine {

namespace {
// Frame times are sums of many deltas; a wait that is due "at" a time must not miss it by an ulp.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle top = routine.Release();
    if (!top)
        return {};
    auto task = std::make_unique<RoutineTask>();
    task->Id = _nextId++;
    task->Scheduler = this;
    task->Owner = &owner;
    task->Top = top;
    task->Current = top;
    top.promise().task = task.get();
    RoutineTask& ref = *task;
    _tasks.push_back(std::move(task));
    Resume(ref);  // runs until its first wait, like a direct call
    return {ref.Id};
}

void RoutineScheduler::Resume(RoutineTask& task) {
    // The old wait is cleared first, because the body stores its next one through SetWait while
    // resume() is still running.
    task.Wait = WaitKind::None;
    task.Condition = nullptr;
    task.Running = true;
    task.Current.resume();
    task.Running = false;
    // Stop only marks a running task, so its frames are freed here, once control is back outside
    // them.
    if (task.Finished || task.Stopped)
        Destroy(task);
}

void RoutineScheduler::Destroy(RoutineTask& task) {
    if (!task.Top)
        return;
    // Top is emptied before the frames go: destructors of the routine's locals may call back into
    // the scheduler, and a second Destroy then returns early.
    Routine::Handle top = task.Top;
    task.Top = {};
    task.Current = {};
    task.Stopped = true;
    _needsSweep = true;
    top.destroy();
}

void RoutineScheduler::SetWait(RoutineTask& task, WaitKind kind, double seconds,
                               std::function<bool()> condition) {
    task.Wait = kind;
    task.SuspendedFrame = _time.FrameCount;
    task.Condition = std::move(condition);
    if (kind == WaitKind::GameSeconds)
        task.Until = _time.GameTime + seconds;
    if (kind == WaitKind::RealSeconds)
        task.Until = _time.UnscaledTime + seconds;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& task : _tasks) {
        if (task->Id != handle.Id)
            continue;
        task->Stopped = true;
        if (!task->Running)
            Destroy(*task);
        return;
    }
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (std::size_t i = 0; i < _tasks.size(); ++i) {
        RoutineTask& task = *_tasks[i];
        if (task.Owner != &owner || !task.Top)
            continue;
        task.Stopped = true;
        if (!task.Running)
            Destroy(task);
    }
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(
        _tasks.begin(), _tasks.end(), [](const auto& t) { return t->Top && !t->Stopped; }));
}

std::size_t RoutineScheduler::RunningCount(const Component& owner) const {
    return static_cast<std::size_t>(std::count_if(_tasks.begin(), _tasks.end(), [&](const auto& t) {
        return t->Owner == &owner && t->Top && !t->Stopped;
    }));
}

bool RoutineScheduler::IsDue(const RoutineTask& task) const {
    if (!task.Top || task.Running || task.Stopped)
        return false;
    // At this stage nothing resumes in the frame it suspended in, so a wait of zero seconds or a
    // condition that already holds still takes until the next frame.
    if (task.SuspendedFrame >= _time.FrameCount)
        return false;
    switch (task.Wait) {
        case WaitKind::GameSeconds:
            return _time.GameTime + kTimeEpsilon >= task.Until;
        case WaitKind::RealSeconds:
            return _time.UnscaledTime + kTimeEpsilon >= task.Until;
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Condition:
            return !task.Condition || task.Condition();
        // End-of-frame waits are picked up by ResumeEndOfFrame instead.
        case WaitKind::EndOfFrame:
        case WaitKind::None:
            return false;
    }
    return false;
}

void RoutineScheduler::ResumeAfterUpdate() {
    RunDelayedCalls();
    // Tasks started during the loop lie past this count and have already run to their first wait.
    const std::size_t count = _tasks.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineTask& task = *_tasks[i];
        if (IsDue(task))
            Resume(task);
    }
    Sweep();
}

void RoutineScheduler::ResumeEndOfFrame() {
    std::vector<RoutineTask*> waiting;
    for (auto& task : _tasks)
        if (task->Top && !task->Stopped && task->Wait == WaitKind::EndOfFrame)
            waiting.push_back(task.get());
    // Tested again because a routine resumed earlier in this loop may have stopped a later one.
    for (RoutineTask* task : waiting)
        if (task->Top && !task->Stopped && task->Wait == WaitKind::EndOfFrame)
            Resume(*task);
    Sweep();
}

void RoutineScheduler::Sweep() {
    if (!_needsSweep)
        return;
    _needsSweep = false;
    std::erase_if(_tasks, [](const auto& t) { return !t->Top; });
}

void RoutineScheduler::Clear() {
    for (auto& task : _tasks)
        Destroy(*task);
    _tasks.clear();
    _calls.clear();
    _needsSweep = false;
}

void RoutineScheduler::Invoke(Component& owner, std::string name, double delay, double repeatRate,
                              std::function<void()> call) {
    _calls.push_back({&owner, std::move(name), _time.GameTime + std::max(0.0, delay), repeatRate,
                      std::move(call)});
}

void RoutineScheduler::CancelInvoke(const Component& owner, const std::string* name) {
    // Only marked, since this may run from inside a call while RunDelayedCalls steps through the
    // list by index.
    for (auto& c : _calls)
        if (c.Owner == &owner && (!name || c.Name == *name))
            c.Cancelled = true;
}

bool RoutineScheduler::IsInvoking(const Component& owner, const std::string* name) const {
    return std::any_of(_calls.begin(), _calls.end(), [&](const DelayedCall& c) {
        return !c.Cancelled && c.Owner == &owner && (!name || c.Name == *name);
    });
}

void RoutineScheduler::RunDelayedCalls() {
    const std::size_t count = _calls.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_calls[i].Cancelled || _time.GameTime + kTimeEpsilon < _calls[i].Due)
            continue;
        const bool repeating = _calls[i].RepeatRate >= 0.0;
        if (repeating && _time.TimeScale == 0.f)
            continue;  // repeating calls never fire when paused
        // Stepping from the old due time keeps the rhythm: due at 2.0 with a rate of 0.5 and run
        // at 2.1, the next is due at 2.5, not 2.6. A call fires at most once per pass, so a long
        // frame is caught up over later ones. The floor of 1e-4 makes a rate of 0 advance too.
        if (repeating)
            _calls[i].Due += std::max(_calls[i].RepeatRate, 1e-4);
        else
            _calls[i].Cancelled = true;
        std::function<void()> call = _calls[i].Call;  // the list may grow while it runs
        call();
    }
    std::erase_if(_calls, [](const DelayedCall& c) { return c.Cancelled; });
}

}  // namespace Engine
