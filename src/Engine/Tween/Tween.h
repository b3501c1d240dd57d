#pragma once
// The core of every tween: a timeline of an optional delay followed by one or more loops of a
// fixed duration, and the callbacks fired while it plays. Subclasses say what a point of the
// timeline looks like (a value between two ends, or the children of a sequence).
//
// The timeline is driven by absolute positions (seconds since the start, the delay included),
// so a sequence can seek its children forwards and backwards. Positions within 1e-6 s of a loop
// end or of the delay's end count as reaching it, since frame times are sums of many deltas.
//
// User code never holds a Tween: it holds a TweenHandle. Tweens are owned by the TweenManager.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Engine/Tween/Ease.h"
#include "Engine/Tween/TweenTarget.h"

namespace Engine {

class Sequence;
class TweenManager;
class TweenHandleCore;

enum class LoopType {
    Restart,  // every loop plays from the start
    Yoyo,     // odd loops play backwards
};

class Tween {
public:
    static constexpr double kTimeEpsilon = 1e-6;

    struct Callbacks {
        std::function<void()> OnStart, OnUpdate, OnStepComplete, OnComplete;
    };

    Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween() = default;

    // Delay plus all loops; infinite for infinite loops (inside a sequence they count as one).
    double FullDuration() const;
    float LoopDuration() const { return _duration; }
    const TweenTarget& Target() const { return _target; }
    bool IsKilled() const { return _killed; }
    bool IsMuted() const { return _muted; }
    bool IsComplete() const { return _complete; }

protected:
    // Called once, when the delay has passed and the tween first plays: capture start values.
    virtual void Startup() {}
    // Shows the point localTime (0..loop duration, already turned for yoyo) of a loop.
    virtual void Render(double localTime, bool fire);
    // Shows a value tween at eased progress (linear is the uneased one, for shapes like arcs).
    virtual void Apply(float /*eased*/, float /*linear*/) {}
    // A loop ended and the next one (index nextLoop) begins.
    virtual void OnLoopBoundary(std::int64_t /*nextLoop*/, bool /*fire*/) {}
    // Back to the state before playing (start values stay captured).
    virtual void ResetState();
    // Kills or mutes the tweens below this one (sequences).
    virtual void KillChildren() {}
    virtual void MuteChildren() {}
    // Adds the tweens directly below this one (sequences).
    virtual void AppendChildren(std::vector<Tween*>& /*out*/) const {}

    float _duration = 0.f;
    Ease _ease = Ease::OutQuad;
    TweenTarget _target;

private:
    friend class TweenManager;
    friend class Sequence;
    friend class TweenHandleCore;

    // Moves the playhead to position, rendering and (with fire) running callbacks as it passes
    // loop ends. Returns at once when a callback killed the tween.
    void Goto(double position, bool fire);
    void RenderLoop(std::int64_t loop, double local, bool fire);
    std::int64_t EffectiveLoops() const { return (_loops < 0 && _parent) ? 1 : _loops; }
    Callbacks& EditCallbacks();
    // Runs one callback; it may replace itself, kill this tween or create others.
    static void Fire(std::function<void()>& callback);
    void FireOf(std::function<void()> Callbacks::*which);

    // Setup.
    float _delay = 0.f;
    std::int64_t _loops = 1;  // < 0: infinite
    LoopType _loopType = LoopType::Restart;
    bool _ignoreTimeScale = false;
    bool _autoKill = true;
    std::unique_ptr<Callbacks> _callbacks;  // only when one is set: keeps tweens small

    // State.
    double _position = 0.0;
    std::int64_t _completedLoops = 0;
    std::uint64_t _startFrame = 0;  // the frame it was created (or restarted) in: no advance then
    Sequence* _parent = nullptr;
    std::uint32_t _slot = 0;
    bool _started = false;
    bool _playing = true;
    bool _complete = false;
    bool _killed = false;  // freed at the next sweep
    bool _muted = false;   // inside a sequence: no longer rendered, the sequence plays on
};

}  // namespace Engine
