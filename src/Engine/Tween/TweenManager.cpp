/*
 * Owns the tweens in reusable slots and advances the root ones once per Update. Kill only marks a
 * tween; Sweep later frees the marked ones with their children and raises the slot's generation,
 * which cuts off old handles. _busy counts the running operations that may call user code, and
 * while it is above zero nothing is freed or removed from _roots, so pointers and indices survive
 * whatever a callback does. New tweens all start in _roots, and those given a parent are skipped
 * there until a sweep drops them.
 */
#include "Engine/Tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "Engine/Loop/World.h"
#include "Engine/Tween/Sequence.h"
#include "Engine/Tween/ValueTween.h"

namespace Engine {

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() {
    Clear();
}

std::uint64_t TweenManager::CurrentFrame() {
    // Without a world each frame counts as 0.
    return World::Exists() ? World::Current().GetTime().FrameCount : 0;
}

TweenHandle TweenManager::Adopt(std::unique_ptr<Tween> tween) {
    std::uint32_t index;
    if (!_freeSlots.empty()) {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Tween* raw = tween.get();
    raw->_slot = index;
    raw->_startFrame = CurrentFrame();
    // The slot owns the tween through a pointer, so raw stays valid when _slots grows.
    _slots[index].Item = std::move(tween);
    _roots.push_back(raw);
    return TweenHandle(this, index, _slots[index].Generation);
}

SequenceHandle TweenManager::CreateSequence() {
    return SequenceHandle(Create<Sequence>());
}

TweenHandle TweenManager::DelayedCall(float delay, std::function<void()> call,
                                      bool ignoreTimeScale) {
    TweenHandle handle = Create<WaitTween>(std::max(0.f, delay));
    handle.SetIgnoreTimeScale(ignoreTimeScale).OnComplete(std::move(call));
    return handle;
}

Tween* TweenManager::Resolve(std::uint32_t slot, std::uint32_t generation) const {
    // A reused slot has a higher generation, so a handle to its former tween gets null.
    if (slot >= _slots.size() || _slots[slot].Generation != generation)
        return nullptr;
    return _slots[slot].Item.get();
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    const std::uint64_t frame = CurrentFrame();
    ++_busy;
    // By index: callbacks may add tweens (they start now, with elapsed 0).
    for (std::size_t i = 0; i < _roots.size(); ++i) {
        // Refers to the tween and not to the element of _roots, so it survives a callback that
        // makes the vector grow.
        Tween& t = *_roots[i];
        if (t._killed || t._parent || !t._playing || t._complete)
            continue;
        // Tested before Goto, so nothing is written to a target that has died.
        if (t._target.IsDead()) {
            Kill(t, false);
            continue;
        }
        const double step =
            t._startFrame == frame ? 0.0 : (t._ignoreTimeScale ? unscaledDeltaTime : deltaTime);
        // With a zero step a started tween has nothing new to show, but one not yet started still
        // goes on, so its first values appear in the frame it was created.
        if (step <= 0.0 && t._started)
            continue;
        t.Goto(t._position + step, true);
        if (t._complete && t._autoKill)
            Kill(t, false);
    }
    --_busy;
    Sweep();
}

void TweenManager::Kill(Tween& tween, bool complete) {
    if (tween._killed)
        return;
    // A child keeps its place in the sequence and is only muted, whatever complete says.
    if (tween._parent) {
        tween._muted = true;
        tween.MuteChildren();
        return;
    }
    if (complete && !tween._complete) {
        ++_busy;
        // An infinite tween ends with the loop it is in.
        if (tween._loops < 0)
            tween._loops = tween._completedLoops + 1;
        tween._playing = true;
        // Finite by now, even for an endless tween: after 3 completed loops _loops is 4, so a
        // delay of 1 and a duration of 2 give 9.
        tween.Goto(tween.FullDuration(), true);
        --_busy;
    }
    tween._killed = true;
    tween.KillChildren();
    _needsSweep = true;
}

int TweenManager::Kill(const TweenTarget& target, bool complete) {
    // Without this, an empty Id would match every tween that has no target.
    if (!target.Id)
        return 0;
    int count = 0;
    ++_busy;
    for (std::size_t i = 0; i < _slots.size(); ++i) {  // by index: completion may add tweens
        Tween* t = _slots[i].Item.get();
        // Slots hold children as well as roots, so children with this target are muted and counted
        // too.
        if (!t || t->_killed || t->_muted || t->_target.Id != target.Id)
            continue;
        Kill(*t, complete);
        ++count;
    }
    --_busy;
    return count;
}

void TweenManager::KillAll(bool complete) {
    ++_busy;
    const std::size_t count = _roots.size();  // not the ones completion callbacks create
    for (std::size_t i = 0; i < count; ++i)
        if (!_roots[i]->_parent)
            Kill(*_roots[i], complete);
    --_busy;
}

bool TweenManager::IsTweening(const TweenTarget& target) const {
    if (!target.Id)
        return false;
    return std::any_of(_slots.begin(), _slots.end(), [&](const Slot& s) {
        const Tween* t = s.Item.get();
        // Unlike Kill by target, this leaves out completed tweens that are kept without auto-kill.
        return t && t->_target.Id == target.Id && !t->_killed && !t->_muted && !t->_complete;
    });
}

std::size_t TweenManager::ActiveCount() const {
    // Paused and completed tweens count as long as they are not killed.
    return static_cast<std::size_t>(std::count_if(
        _roots.begin(), _roots.end(), [](const Tween* t) { return !t->_killed && !t->_parent; }));
}

void TweenManager::Restart(Tween& tween) {
    if (tween._killed || tween._parent)
        return;
    ++_busy;
    if (tween._started)
        tween.Goto(0.0, false);  // shows the start again (children last first)
    // Has to follow Goto, which returns early inside a delay and leaves _completedLoops as it was.
    tween.ResetState();
    tween._playing = true;
    tween._startFrame = CurrentFrame();
    --_busy;
}

void TweenManager::Sweep() {
    if (!_needsSweep || _busy > 0)
        return;
    _needsSweep = false;
    std::vector<Tween*> dead;
    std::erase_if(_roots, [&](Tween* t) {
        // Tested before _killed, so a killed child is not listed here and again through its
        // sequence.
        if (t->_parent)
            return true;  // its sequence owns it now (and frees it with itself)
        if (t->_killed)
            dead.push_back(t);
        return t->_killed;
    });
    // dead grows during the loop, so sequences nested in sequences are reached as well.
    for (std::size_t i = 0; i < dead.size(); ++i)
        dead[i]->AppendChildren(dead);
    for (Tween* t : dead) {
        Slot& slot = _slots[t->_slot];
        ++slot.Generation;
        _freeSlots.push_back(t->_slot);
        // Destroys the tween, so t->_slot has to be read before this.
        slot.Item.reset();
    }
}

void TweenManager::Clear() {
    if (_busy > 0) {  // from a callback: kill now, free after the update
        for (Slot& s : _slots)
            if (s.Item)
                s.Item->_killed = true;
        _needsSweep = true;
        return;
    }
    _roots.clear();
    _freeSlots.clear();
    // The slots are kept and not erased, since their generations must outlive the tweens:
    // restarted numbers could match an old handle. An empty slot had its generation raised when it
    // was freed.
    for (std::uint32_t i = 0; i < _slots.size(); ++i) {
        if (_slots[i].Item)
            ++_slots[i].Generation;
        _slots[i].Item.reset();
        _freeSlots.push_back(i);
    }
    _needsSweep = false;
}

}  // namespace Engine
