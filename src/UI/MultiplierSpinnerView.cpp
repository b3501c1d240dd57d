/*
 * Swings a needle with an endless yoyo tween and turns its angle into a reward multiplier. Run
 * starts the tween, and its steps go through TurnNeedle, which sets the rotation, reads it back
 * normalised and lets CheckZone store the multiplier. Update rewrites the reward text from that
 * stored value, so the text keeps the last zone once StopSpinning has ended the swing.
 */
#include "UI/MultiplierSpinnerView.h"

#include <cmath>

#include "Engine/Text/Culture.h"
#include "Engine/Tween/Tweens.h"

namespace Gulpa {

namespace {

// Float noise of the engine's Euler read-back (359.99998 for a turn of -0.00002) is rounded
// away, so that a boundary angle lands in the zone it names.
constexpr float kAngleResolution = 1e-3f;

float Normalise360(float degrees) {
    // Rounding comes before the wrap: 359.99998 becomes 360 and then 0, whereas wrapping first
    // would leave it just under 360.
    float a = std::round(degrees / kAngleResolution) * kAngleResolution;
    a = std::fmod(a, 360.f);
    if (a < 0.f)
        a += 360.f;
    return a >= 360.f ? 0.f : a;
}

}  // namespace

void MultiplierSpinnerView::Run(int startingReward) {
    _starting = startingReward;
    if (NeedleT)
        NeedleT->SetEulerAngles({0.f, 0.f, SpinZones.empty() ? 0.f : SpinZones.front()});
    // Without this a second Run would leave two tweens turning one needle.
    _spinSeq.Kill();
    Engine::Ref<MultiplierSpinnerView> self(this);
    _spinSeq = Engine::Tweens::IntTo([] { return 0; },
                                     [self](int r) {
                                         if (self)
                                             self->TurnNeedle(r);
                                     },
                                     kSwingDegrees, SpinDuration, this)
                   .SetEase(Engine::Ease::Linear)
                   .SetLoops(-1, Engine::LoopType::Yoyo);
}

void MultiplierSpinnerView::StopSpinning() {
    _spinSeq.Kill();
}

void MultiplierSpinnerView::TurnNeedle(int r) {
    if (!NeedleT)
        return;
    NeedleT->SetLocalEulerAngles({0.f, 0.f, static_cast<float>(-r)});
    CheckZone(NeedleAngle());
}

float MultiplierSpinnerView::NeedleAngle() const {
    return NeedleT ? Normalise360(NeedleT->LocalEulerAngles().z) : 0.f;
}

void MultiplierSpinnerView::CheckZone(float angle) {
    for (std::size_t i = 0; i + 1 < SpinZones.size(); ++i) {
        // A boundary belongs to the zone below it: with boundaries 360, 300, 240, an angle of 300
        // fails at i = 0 and takes Multipliers[1].
        if (angle <= SpinZones[i] && angle > SpinZones[i + 1]) {
            // A zone without its multiplier (a short table) counts as no zone.
            _currentMultiplier = i < Multipliers.size() ? Multipliers[i] : LastMultiplier();
            return;
        }
    }
    // Angle 0, where the swing begins, ends up here when the boundaries run from 360 to 180.
    _currentMultiplier = LastMultiplier();
}

int MultiplierSpinnerView::LastMultiplier() const {
    return Multipliers.empty() ? 1 : Multipliers.back();
}

void MultiplierSpinnerView::Update() {
    if (RewardText)
        RewardText->SetText("+" + Engine::Culture::Current().FormatInt(
                                      static_cast<long long>(_currentMultiplier) * _starting));
}

void MultiplierSpinnerView::OnDestroy() {
    _spinSeq.Kill();
}

}  // namespace Gulpa
