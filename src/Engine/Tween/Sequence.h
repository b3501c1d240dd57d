#pragma once
// A tween of tweens: children placed on one timeline (appended one after another, joined to run
// with the last one added, or put in front), gaps, and inserted calls. The sequence's own ease
// (linear unless set) maps its playhead over the whole timeline; its loops replay the children.
//
// Children start lazily: each captures its start values when the playhead first reaches it, so
// two moves of one transform appended in a row chain. A child's own time scale setting, pausing
// and auto-kill do not apply; an infinite-loop child counts as one loop. Killing a child (by
// handle or target) mutes it: it stops being rendered while the sequence plays on.
#include <functional>
#include <vector>

#include "Engine/Tween/Tween.h"

namespace Engine {

class Sequence final : public Tween {
public:
    Sequence() { _ease = Ease::Linear; }

    // Each returns false (and changes nothing) when the child cannot be added: it is this
    // sequence, already in a sequence, killed, or has started playing; or this sequence has.
    bool Append(Tween& child);
    bool Join(Tween& child);
    bool Prepend(Tween& child);
    bool Insert(double time, Tween& child);
    bool AppendInterval(float seconds);
    bool PrependInterval(float seconds);
    // Calls are added as zero-length children (see SequenceHandle). False once it has started.
    bool CanChange() const { return !_started && !IsKilled(); }

protected:
    void Render(double localTime, bool fire) override;
    void OnLoopBoundary(std::int64_t nextLoop, bool fire) override;
    void ResetState() override;
    void KillChildren() override;
    void MuteChildren() override;
    void AppendChildren(std::vector<Tween*>& out) const override;

private:
    struct Child {
        Tween* Item;
        double Start;
    };

    bool CanAdopt(const Tween& child) const;
    void Place(Tween& child, double start, bool atFront);
    void Shift(double seconds);
    void Seek(double from, double to, bool fire);
    // False for a muted child, and for one whose target died (muting it).
    static bool Playable(Tween& child);

    std::vector<Child> _children;
    double _lastStart = 0.0;  // where Join puts the next child
    double _head = -1.0;      // sequence time last shown; < 0: nothing shown in this pass yet
};

}  // namespace Engine
