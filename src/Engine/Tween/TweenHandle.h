#pragma once
// Small copyable references to tweens. A handle stays safe after its tween ended or was killed
// (or the manager was cleared): queries then report "not active" and commands do nothing.
// Setters return the handle, so set-up chains: Tweens::Move(t, end, 1.f).SetEase(Ease::Linear).
// Set a tween up in the frame it is created; a tween in a sequence must be set up before it is
// added (the sequence places it by its duration at that moment).
#include <cstdint>
#include <functional>

#include "Engine/Tween/Ease.h"
#include "Engine/Tween/Tween.h"
#include "Engine/Tween/TweenTarget.h"

namespace Engine {

class TweenManager;

class TweenHandleCore {
public:
    TweenHandleCore() = default;
    TweenHandleCore(TweenManager* manager, std::uint32_t slot, std::uint32_t generation)
        : _manager(manager), _slot(slot), _generation(generation) {}

    // Alive: not killed, not completed and auto-killed; for a child of a sequence, not muted.
    bool IsActive() const;
    // Active, not paused and not complete (a child plays while its sequence does).
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds played since the delay ended, all loops together.
    double Elapsed() const;
    std::int64_t CompletedLoops() const;
    // Delay plus all loops (infinite for infinite loops); 0 when not active.
    double FullDuration() const;

    // Root tweens only; a child of a sequence follows its sequence.
    void Pause() const;
    void Play() const;
    // Back to the start of its delay (start values stay captured), playing.
    void Restart() const;
    // Without complete, the completion callback does not run; with it, the tween first jumps to
    // its end and runs its remaining callbacks. A killed child of a sequence is muted.
    void Kill(bool complete = false) const;
    void Complete() const { Kill(true); }

    friend bool operator==(const TweenHandleCore& a, const TweenHandleCore& b) {
        return a._manager == b._manager && a._slot == b._slot && a._generation == b._generation;
    }

protected:
    Tween* Get() const;
    void SetDelayTo(float seconds) const;
    void SetEaseTo(Ease ease) const;
    void SetLoopsTo(int count, LoopType type) const;
    void SetIgnoreTimeScaleTo(bool ignore) const;
    void SetTargetTo(TweenTarget target) const;
    void SetAutoKillTo(bool autoKill) const;
    void SetCallback(std::function<void()> Tween::Callbacks::*which,
                     std::function<void()> call) const;

    TweenManager* _manager = nullptr;
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;

    friend class TweenManager;
    friend class SequenceHandle;
};

template <class Self>
class TweenHandleBase : public TweenHandleCore {
public:
    using TweenHandleCore::TweenHandleCore;
    TweenHandleBase() = default;
    explicit TweenHandleBase(const TweenHandleCore& core) : TweenHandleCore(core) {}

    // Seconds before the first loop (start values are captured when it ends).
    Self SetDelay(float seconds) const {
        this->SetDelayTo(seconds);
        return Self(*this);
    }
    Self SetEase(Ease ease) const {
        this->SetEaseTo(ease);
        return Self(*this);
    }
    // count < 0: infinite.
    Self SetLoops(int count, LoopType type = LoopType::Restart) const {
        SetLoopsTo(count, type);
        return Self(*this);
    }
    // Plays in real time, unaffected by the time scale.
    Self SetIgnoreTimeScale(bool ignore = true) const {
        this->SetIgnoreTimeScaleTo(ignore);
        return Self(*this);
    }
    Self SetTarget(TweenTarget target) const {
        this->SetTargetTo(std::move(target));
        return Self(*this);
    }
    // Without auto-kill a completed tween stays (at its end) until killed, and can restart.
    Self SetAutoKill(bool autoKill) const {
        this->SetAutoKillTo(autoKill);
        return Self(*this);
    }
    // When it first plays (after the delay).
    Self OnStart(std::function<void()> call) const {
        return Callback(&Tween::Callbacks::OnStart, std::move(call));
    }
    // After every update that moved it.
    Self OnUpdate(std::function<void()> call) const {
        return Callback(&Tween::Callbacks::OnUpdate, std::move(call));
    }
    // After each loop, the last included.
    Self OnStepComplete(std::function<void()> call) const {
        return Callback(&Tween::Callbacks::OnStepComplete, std::move(call));
    }
    // After the last loop.
    Self OnComplete(std::function<void()> call) const {
        return Callback(&Tween::Callbacks::OnComplete, std::move(call));
    }

private:
    Self Callback(std::function<void()> Tween::Callbacks::*which,
                  std::function<void()> call) const {
        SetCallback(which, std::move(call));
        return Self(*this);
    }
};

class TweenHandle final : public TweenHandleBase<TweenHandle> {
public:
    using TweenHandleBase::TweenHandleBase;
    TweenHandle() = default;
    explicit TweenHandle(const TweenHandleCore& core) : TweenHandleBase(core) {}
};

// A sequence under construction or playing. Adding fails (returns false, logs a warning) once the
// sequence has started, or for a tween that has started, is in a sequence or is not active.
class SequenceHandle final : public TweenHandleBase<SequenceHandle> {
public:
    using TweenHandleBase::TweenHandleBase;
    SequenceHandle() = default;
    explicit SequenceHandle(const TweenHandleCore& core) : TweenHandleBase(core) {}
    // Through the core: clang would take TweenHandle(*this) as a call of this very operator.
    operator TweenHandle() const {  // NOLINT
        return TweenHandle(static_cast<const TweenHandleCore&>(*this));
    }

    // After everything added so far.
    SequenceHandle Append(const TweenHandleCore& tween) const;
    // At the start of the last thing appended (tween, interval or call).
    SequenceHandle Join(const TweenHandleCore& tween) const;
    // At the start; everything else moves later by its duration.
    SequenceHandle Prepend(const TweenHandleCore& tween) const;
    SequenceHandle Insert(double time, const TweenHandleCore& tween) const;
    SequenceHandle AppendInterval(float seconds) const;
    SequenceHandle PrependInterval(float seconds) const;
    SequenceHandle AppendCallback(std::function<void()> call) const;
    SequenceHandle JoinCallback(std::function<void()> call) const;
    SequenceHandle InsertCallback(double time, std::function<void()> call) const;

private:
    class Sequence* GetSequence() const;
    SequenceHandle Report(bool added, const char* what) const;
};

}  // namespace Engine
