/*
 * Links nested coroutines into one chain that runs as a single task. Awaiting a Routine points the
 * task's Current at the child, and the child's end points it back at the parent, so the scheduler
 * resumes the innermost frame. Control passes by returned handles rather than by nested resume
 * calls.
 */
#include "Engine/Routines/Routine.h"

#include <exception>
#include <string>

#include "Engine/Log/Debug.h"
#include "Engine/Routines/RoutineScheduler.h"

namespace Engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // A stopped task must not go on into its parent; the noop handle gives control back to the
    // scheduler's Resume, which then destroys the chain.
    if (p.continuation && !(p.task && p.task->Stopped)) {
        if (p.task)
            p.task->Current = p.continuation;
        return p.continuation;
    }
    if (p.task)
        p.task->Finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // A failing routine ends (with its awaiting parents); the failure is logged, play goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Routine failed: ") + e.what());
    } catch (...) {
        Debug::LogError("Routine failed");
    }
    // Set before final suspension, so that FinalAwaiter skips the waiting parents.
    if (task)
        task->Stopped = true;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle)
            _handle.destroy();
        _handle = other._handle;
        other._handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (_handle)
        _handle.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = _handle.promise();
    child.continuation = parent;
    child.task = parent.promise().task;
    if (child.task)
        child.task->Current = _handle;
    return _handle;
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineTask* task = h.promise().task;
    if (!task)
        return;  // not run by the scheduler: stays suspended
    task->Scheduler->SetWait(*task, Kind, Seconds, std::move(Condition));
}

}  // namespace Engine
