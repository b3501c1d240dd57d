#pragma once
// Owns and advances every tween of the world (World::Current().Tweens()); Engine/Tween/Tweens.h
// has the shortcuts that create them.
//
// Timing: a tween created during frame f (or between frame f and f+1) starts at the tween stage
// of frame f with elapsed 0 and advances by the delta of each later frame (game delta, or the
// unscaled delta when it ignores the time scale). Its delay passes first; its start values are
// captured when the delay has passed. So a 1 s tween created at game time T shows its end value
// and completes at the first frame whose game time is >= T + 1 (within 1e-6 s). At time scale 0
// game-time tweens stand still; real-time ones play on.
//
// Each update, in creation order: a root tween whose target object was destroyed is killed
// silently (its target is not touched); the others advance, rendering their value, then running
// their update, loop and completion callbacks. Callbacks may create, kill or complete any tween,
// this one included: killed tweens are only marked, and freed after the update.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "Engine/Tween/Tween.h"
#include "Engine/Tween/TweenHandle.h"
#include "Engine/Tween/TweenTarget.h"

namespace Engine {

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The tween stage of the frame.
    void Update(float deltaTime, float unscaledDeltaTime);
    // Kills everything without callbacks (world teardown).
    void Clear();

    // Registers a new tween of type T (a Tween) built from args, playing.
    template <class T, class... Args>
    TweenHandle Create(Args&&... args) {
        return Adopt(std::make_unique<T>(std::forward<Args>(args)...));
    }
    TweenHandle Adopt(std::unique_ptr<Tween> tween);
    SequenceHandle CreateSequence();
    // Calls call after delay seconds: real time unless ignoreTimeScale is false.
    TweenHandle DelayedCall(float delay, std::function<void()> call, bool ignoreTimeScale = true);

    // Kills every tween (sequence children included) whose target has this identity; returns how
    // many. With complete, root tweens first jump to their end and run their callbacks.
    int Kill(const TweenTarget& target, bool complete = false);
    void KillAll(bool complete = false);
    void Kill(Tween& tween, bool complete);
    bool IsTweening(const TweenTarget& target) const;
    // Root tweens and sequences alive (playing or paused).
    std::size_t ActiveCount() const;

    Tween* Resolve(std::uint32_t slot, std::uint32_t generation) const;
    void Restart(Tween& tween);

private:
    struct Slot {
        std::unique_ptr<Tween> Item;
        std::uint32_t Generation = 1;
    };

    static std::uint64_t CurrentFrame();
    void Sweep();

    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _freeSlots;
    std::vector<Tween*> _roots;  // in creation order; children of sequences leave it
    int _busy = 0;               // > 0 while callbacks may run: nothing is freed then
    bool _needsSweep = false;
};

}  // namespace Engine
