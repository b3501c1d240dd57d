/*
 * Gives user code access to tweens through a manager, a slot and a generation instead of a
 * pointer. Every query and command first goes through Get, which yields null once the tween is
 * gone, and then falls back to a neutral answer or does nothing. Kill and Restart are passed to
 * the manager, while simple settings are written straight into the tween. The sequence methods
 * resolve both handles, let the Sequence accept or refuse the child, and report a refusal as a
 * warning.
 */
#include "Engine/Tween/TweenHandle.h"

#include <algorithm>
#include <string>

#include "Engine/Log/Debug.h"
#include "Engine/Tween/Sequence.h"
#include "Engine/Tween/TweenManager.h"
#include "Engine/Tween/ValueTween.h"

namespace Engine {

Tween* TweenHandleCore::Get() const {
    // Resolve rejects a slot whose generation has moved on. A killed tween stays in its slot until
    // the next sweep and a muted child stays with its sequence, so both are filtered out here.
    Tween* t = _manager ? _manager->Resolve(_slot, _generation) : nullptr;
    return t && !t->IsKilled() && !t->IsMuted() ? t : nullptr;
}

bool TweenHandleCore::IsActive() const {
    return Get() != nullptr;
}

bool TweenHandleCore::IsPlaying() const {
    const Tween* t = Get();
    if (!t || t->_complete)
        return false;
    // Only the root's _playing flag counts, since Pause and Play leave children alone.
    while (t->_parent)
        t = t->_parent;
    return t->_playing && !t->_complete;
}

bool TweenHandleCore::IsComplete() const {
    const Tween* t = Get();
    return t && t->_complete;
}

double TweenHandleCore::Elapsed() const {
    const Tween* t = Get();
    // _position includes the delay: 0.4 s into a 1 s delay gives -0.6, reported as 0.
    return t ? std::max(0.0, t->_position - t->_delay) : 0.0;
}

std::int64_t TweenHandleCore::CompletedLoops() const {
    const Tween* t = Get();
    return t ? t->_completedLoops : 0;
}

double TweenHandleCore::FullDuration() const {
    const Tween* t = Get();
    return t ? t->FullDuration() : 0.0;
}

void TweenHandleCore::Pause() const {
    if (Tween* t = Get(); t && !t->_parent)
        t->_playing = false;
}

void TweenHandleCore::Play() const {
    if (Tween* t = Get(); t && !t->_parent)
        t->_playing = true;
}

void TweenHandleCore::Restart() const {
    // A non-null result from Get implies that _manager is set.
    if (Tween* t = Get())
        _manager->Restart(*t);
}

void TweenHandleCore::Kill(bool complete) const {
    if (Tween* t = Get())
        _manager->Kill(*t, complete);
}

// The layout of a sequence depends on its children's delays and loops: fixed once added.
void TweenHandleCore::SetDelayTo(float seconds) const {
    if (Tween* t = Get(); t && !t->_parent)
        t->_delay = std::max(0.f, seconds);
}

// Allowed on children too, because the ease does not alter a tween's length.
void TweenHandleCore::SetEaseTo(Ease ease) const {
    if (Tween* t = Get())
        t->_ease = ease;
}

void TweenHandleCore::SetLoopsTo(int count, LoopType type) const {
    Tween* t = Get();
    if (!t || t->_parent)
        return;
    // Any negative count is stored as -1 and 0 becomes 1, so a tween has at least one loop.
    t->_loops = count < 0 ? -1 : std::max(count, 1);
    t->_loopType = type;
}

void TweenHandleCore::SetIgnoreTimeScaleTo(bool ignore) const {
    // The manager reads this flag when it steps a root tween.
    if (Tween* t = Get())
        t->_ignoreTimeScale = ignore;
}

void TweenHandleCore::SetTargetTo(TweenTarget target) const {
    if (Tween* t = Get())
        t->_target = std::move(target);
}

void TweenHandleCore::SetAutoKillTo(bool autoKill) const {
    if (Tween* t = Get())
        t->_autoKill = autoKill;
}

void TweenHandleCore::SetCallback(std::function<void()> Tween::Callbacks::*which,
                                  std::function<void()> call) const {
    // Replaces the callback set before in that slot. This may happen from inside the very callback
    // being replaced, which Fire allows for.
    if (Tween* t = Get())
        t->EditCallbacks().*which = std::move(call);
}

// ---- sequences ----------------------------------------------------------------------------------

Sequence* SequenceHandle::GetSequence() const {
    // Null both for an inactive handle and for a tween that is not a sequence; the callers treat
    // the two alike.
    return dynamic_cast<Sequence*>(Get());
}

// Returns the handle even after a refusal, so a chain of calls carries on with the next item.
SequenceHandle SequenceHandle::Report(bool added, const char* what) const {
    if (!added)
        Debug::LogWarning(std::string("Sequence: ") + what +
                          " ignored (the sequence or the tween has started, or the tween is "
                          "inactive or already in a sequence)");
    return *this;
}

SequenceHandle SequenceHandle::Append(const TweenHandleCore& tween) const {
    Sequence* s = GetSequence();
    // Slot numbers mean something only within their own manager, so a tween from another one
    // counts as missing and is refused.
    Tween* child = tween._manager == _manager ? tween.Get() : nullptr;
    return Report(s && child && s->Append(*child), "Append");
}

SequenceHandle SequenceHandle::Join(const TweenHandleCore& tween) const {
    Sequence* s = GetSequence();
    Tween* child = tween._manager == _manager ? tween.Get() : nullptr;
    return Report(s && child && s->Join(*child), "Join");
}

SequenceHandle SequenceHandle::Prepend(const TweenHandleCore& tween) const {
    Sequence* s = GetSequence();
    Tween* child = tween._manager == _manager ? tween.Get() : nullptr;
    return Report(s && child && s->Prepend(*child), "Prepend");
}

SequenceHandle SequenceHandle::Insert(double time, const TweenHandleCore& tween) const {
    Sequence* s = GetSequence();
    Tween* child = tween._manager == _manager ? tween.Get() : nullptr;
    return Report(s && child && s->Insert(time, *child), "Insert");
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
    Sequence* s = GetSequence();
    return Report(s && s->AppendInterval(seconds), "AppendInterval");
}

SequenceHandle SequenceHandle::PrependInterval(float seconds) const {
    Sequence* s = GetSequence();
    return Report(s && s->PrependInterval(seconds), "PrependInterval");
}

SequenceHandle SequenceHandle::AppendCallback(std::function<void()> call) const {
    Sequence* s = GetSequence();
    // Tested before the tween is created: a refused WaitTween would stay behind as a root tween,
    // and the manager would play it and run the call on its own.
    if (!s || !s->CanChange())
        return Report(false, "AppendCallback");
    // The call becomes the OnComplete of a zero-length tween, so it takes no time in the sequence
    // and runs when the playhead passes it.
    return Append(_manager->Create<WaitTween>(0.f).OnComplete(std::move(call)));
}

SequenceHandle SequenceHandle::JoinCallback(std::function<void()> call) const {
    Sequence* s = GetSequence();
    if (!s || !s->CanChange())
        return Report(false, "JoinCallback");
    return Join(_manager->Create<WaitTween>(0.f).OnComplete(std::move(call)));
}

SequenceHandle SequenceHandle::InsertCallback(double time, std::function<void()> call) const {
    Sequence* s = GetSequence();
    if (!s || !s->CanChange())
        return Report(false, "InsertCallback");
    // Create makes the tween a root first; Insert then hands it to the sequence.
    return Insert(time, _manager->Create<WaitTween>(0.f).OnComplete(std::move(call)));
}

}  // namespace Engine
