/*
 * Builds a timeline of child tweens and plays it by moving a head over it. The adding methods work
 * until the sequence starts and keep two running values: the total duration and the start that
 * Join uses. Render maps local time through the ease and passes the old and new head to Seek,
 * which sends each child in reach to its own local time. Loop boundaries and resets put the head
 * back so the next pass begins correctly.
 */
#include "Engine/Tween/Sequence.h"

#include <algorithm>

namespace Engine {

bool Sequence::CanAdopt(const Tween& child) const {
    return CanChange() && &child != this && !child._parent && !child._killed && !child._started;
}

void Sequence::Place(Tween& child, double start, bool atFront) {
    child._parent = this;  // before FullDuration: an infinite child counts as one loop
    const Child entry{&child, start};
    if (atFront)
        _children.insert(_children.begin(), entry);
    else
        _children.push_back(entry);
    _duration = std::max(_duration, static_cast<float>(start + child.FullDuration()));
}

void Sequence::Shift(double seconds) {
    for (Child& c : _children)
        c.Start += seconds;
    _lastStart += seconds;
    _duration += static_cast<float>(seconds);
}

bool Sequence::Append(Tween& child) {
    if (!CanAdopt(child))
        return false;
    // Taken before Place, which extends the duration by the new child.
    _lastStart = _duration;
    Place(child, _lastStart, false);
    return true;
}

bool Sequence::Join(Tween& child) {
    if (!CanAdopt(child))
        return false;
    Place(child, _lastStart, false);
    return true;
}

bool Sequence::Prepend(Tween& child) {
    if (!CanAdopt(child))
        return false;
    // Set ahead of Place because FullDuration is already needed for the shift. With children at 0
    // and 2, prepending one of length 1.5 moves them to 1.5 and 3.5.
    child._parent = this;
    Shift(child.FullDuration());
    _lastStart = 0.0;
    Place(child, 0.0, true);
    return true;
}

bool Sequence::Insert(double time, Tween& child) {
    if (!CanAdopt(child))
        return false;
    // The join start is left alone, so a later Join still lines up with the last appended or
    // prepended item.
    Place(child, std::max(0.0, time), false);
    return true;
}

bool Sequence::AppendInterval(float seconds) {
    if (!CanChange())
        return false;
    // The gap counts as the last item: a Join after it starts where the gap starts.
    _lastStart = _duration;
    _duration += std::max(0.f, seconds);
    return true;
}

bool Sequence::PrependInterval(float seconds) {
    if (!CanChange())
        return false;
    Shift(std::max(0.f, seconds));
    _lastStart = 0.0;
    return true;
}

bool Sequence::Playable(Tween& child) {
    if (child._muted || child._killed)
        return false;
    if (child._target.IsDead()) {
        child._muted = true;
        child.MuteChildren();
        return false;
    }
    return true;
}

void Sequence::Render(double localTime, bool fire) {
    double to = localTime;
    if (_ease != Ease::Linear && _duration > 0.f)
        to = static_cast<double>(Evaluate(_ease, static_cast<float>(localTime / _duration))) *
             _duration;
    // The head is kept in eased time, the same scale as the child starts. An ease that overshoots
    // can move it backwards within a forward pass.
    const double from = _head;
    _head = to;
    Seek(from, to, fire);
}

void Sequence::Seek(double from, double to, bool fire) {
    if (to >= from) {
        // Forwards, in order: a child reached for the first time captures its start values after
        // the ones before it have been shown.
        for (std::size_t i = 0; i < _children.size(); ++i) {
            const Child c = _children[i];
            if (!Playable(*c.Item))
                continue;
            if (to + kTimeEpsilon < c.Start)
                continue;  // not reached yet
            // A negative head means nothing has been shown in this pass, so even children that the
            // first step jumps right over are still rendered, in order.
            if (from >= 0.0 && c.Start + c.Item->FullDuration() < from)
                continue;  // long done
            c.Item->Goto(to - c.Start, fire);
            // Rendering a child can end with this sequence killed, so the loop stops before
            // touching the next one.
            if (IsKilled())
                return;
        }
        return;
    }
    for (std::size_t i = _children.size(); i-- > 0;) {  // backwards, in reverse order
        const Child c = _children[i];
        // A child that never started has nothing to play back.
        if (!Playable(*c.Item) || !c.Item->_started)
            continue;
        if (c.Start > from + kTimeEpsilon)
            continue;
        // Children that end before the new head were complete before and stay so.
        if (c.Start + c.Item->FullDuration() + kTimeEpsilon < to)
            continue;
        c.Item->Goto(to - c.Start, fire);
        if (IsKilled())
            return;
    }
}

void Sequence::OnLoopBoundary(std::int64_t nextLoop, bool fire) {
    if (_loopType == LoopType::Yoyo && (nextLoop & 1) != 0) {
        _head = _duration;  // turns at the end and plays back
        return;
    }
    if (_loopType == LoopType::Restart) {
        // Show every started child at its start again, last first, then replay from scratch.
        for (std::size_t i = _children.size(); i-- > 0;) {
            Tween& child = *_children[i].Item;
            if (!Playable(child) || !child._started)
                continue;
            child.RenderLoop(0, 0.0, false);
            if (IsKilled())
                return;
        }
    }
    (void)fire;
    // Also reached by the forward passes of a yoyo. The reset children and the negative head make
    // Seek treat the whole timeline as not yet shown.
    for (Child& c : _children)
        c.Item->ResetState();
    _head = -1.0;
}

void Sequence::ResetState() {
    Tween::ResetState();
    for (Child& c : _children)
        c.Item->ResetState();
    _head = -1.0;
}

void Sequence::KillChildren() {
    for (Child& c : _children) {
        // The flag is set directly, and the virtual call carries it down into nested sequences.
        c.Item->_killed = true;
        c.Item->KillChildren();
    }
}

void Sequence::AppendChildren(std::vector<Tween*>& out) const {
    for (const Child& c : _children)
        out.push_back(c.Item);
}

void Sequence::MuteChildren() {
    for (Child& c : _children) {
        c.Item->_muted = true;
        c.Item->MuteChildren();
    }
}

}  // namespace Engine
