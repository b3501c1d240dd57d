/*
 * Turns an absolute playhead position into a loop index and a time within that loop, shows that
 * point and fires the callbacks passed on the way. Goto does this work: it calls RenderLoop, which
 * mirrors odd yoyo loops, then Render, which eases the progress and hands it to Apply.
 * _completedLoops remembers how far the last call came, so each Goto plays only the loop ends in
 * between. Because a callback may kill the tween, _killed is tested again after callbacks run.
 */
#include "Engine/Tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

double Tween::FullDuration() const {
    const std::int64_t loops = EffectiveLoops();
    // Infinity keeps Goto from ever finding such a tween finished.
    if (loops < 0)
        return std::numeric_limits<double>::infinity();
    return static_cast<double>(_delay) +
           static_cast<double>(_duration) * static_cast<double>(loops);
}

Tween::Callbacks& Tween::EditCallbacks() {
    if (!_callbacks)
        _callbacks = std::make_unique<Callbacks>();
    return *_callbacks;
}

void Tween::Fire(std::function<void()>& callback) {
    if (!callback)
        return;
    // Run a moved-out copy: the callback may assign a new one to the same slot.
    std::function<void()> call = std::move(callback);
    callback = nullptr;
    call();
    // A callback assigned during the call wins; otherwise the old one goes back for the next loop
    // or update.
    if (!callback)
        callback = std::move(call);
}

void Tween::FireOf(std::function<void()> Callbacks::*which) {
    if (_callbacks)
        Fire((*_callbacks).*which);
}

// _started stays set here, so playing again does not repeat Startup or OnStart.
void Tween::ResetState() {
    _position = 0.0;
    _completedLoops = 0;
    _complete = false;
}

void Tween::Render(double localTime, bool /*fire*/) {
    // A zero duration shows the end at once instead of dividing by zero.
    const float linear = _duration > 0.f ? static_cast<float>(localTime / _duration) : 1.f;
    Apply(Evaluate(_ease, linear), linear);
}

void Tween::RenderLoop(std::int64_t loop, double local, bool fire) {
    // In a 1 s yoyo, loop 1 at local 0.2 shows the point 0.8.
    const bool backwards = _loopType == LoopType::Yoyo && (loop & 1) != 0;
    Render(backwards ? _duration - local : local, fire);
}

void Tween::Goto(double position, bool fire) {
    if (_killed)
        return;
    const double full = FullDuration();
    position = std::max(position, 0.0);
    if (position + kTimeEpsilon >= full)
        position = full;
    if (position < full) {
        _complete = false;
    } else if (_complete) {
        return;  // already shown at its end
    }
    _position = position;
    if (position + kTimeEpsilon < _delay) {
        if (_started)
            RenderLoop(0, 0.0, fire);  // a sequence moved back into the delay
        return;
    }
    if (!_started) {
        _started = true;
        Startup();
        if (fire)
            FireOf(&Callbacks::OnStart);
        if (_killed)
            return;
    }

    const std::int64_t loops = EffectiveLoops();
    const bool finished = position >= full;
    std::int64_t loop;
    double local;
    if (finished) {
        // The index is one past the last loop, so the loop below renders the final end itself.
        loop = loops;
        local = _duration;
    } else if (_duration <= 0.f) {
        loop = _completedLoops + 1;  // an infinite zero-length loop: one per update
        local = 0.0;
    } else {
        const double t = std::max(0.0, position - _delay);
        // With delay 1, duration 0.5 and position 2.2, t is 1.2, whole is 2 and local is 0.2. The
        // epsilon can round t up into the next loop and make the difference slightly negative,
        // hence the clamp.
        const double whole = std::floor((t + kTimeEpsilon) / _duration);
        constexpr double kMaxLoop = 1e15;
        loop = static_cast<std::int64_t>(std::min(whole, kMaxLoop));
        local = std::clamp(t - whole * _duration, 0.0, static_cast<double>(_duration));
    }

    if (loop < _completedLoops)
        _completedLoops = loop;  // moved backwards, inside a sequence
    // A long step goes through every loop end it crosses, so no OnStepComplete is skipped when
    // firing.
    while (_completedLoops < loop) {
        RenderLoop(_completedLoops, _duration, fire);  // the end of the loop being left
        if (_killed)
            return;
        ++_completedLoops;
        // The last loop's OnStepComplete waits until after OnUpdate, further down.
        if (finished && _completedLoops == loop)
            break;
        if (fire)
            FireOf(&Callbacks::OnStepComplete);
        if (_killed)
            return;
        OnLoopBoundary(_completedLoops, fire);
        if (_killed)
            return;
    }
    if (!finished)
        RenderLoop(loop, local, fire);
    if (_killed)
        return;
    if (fire)
        FireOf(&Callbacks::OnUpdate);
    if (_killed || !finished)
        return;
    // Set before the final callbacks, so that they already see the tween as complete.
    _complete = true;
    if (!fire)
        return;
    FireOf(&Callbacks::OnStepComplete);
    if (_killed)
        return;
    FireOf(&Callbacks::OnComplete);
}

}  // namespace Engine
