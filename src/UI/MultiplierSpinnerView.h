#pragma once
// The multiplier dial of the attempt reward: a needle swings to and fro over zones of multipliers
// (an integer r runs 0 -> 180 -> 0 ... and the needle turns to -r about z); the zone under the
// needle gives CurrentMultiplier, and RewardText shows the reward times it.
//
// The needle's angle is read back as the engine reports it, in [0, 360): 0 at r = 0 and 360 - r
// otherwise, so the zones of a full swing lie between 180 and 360. SpinZones holds the zone
// boundaries in descending order; Multipliers[i] belongs to the zone between SpinZones[i] and
// SpinZones[i + 1]. An angle in no zone takes the last multiplier; without multipliers it is 1.
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Transform.h"
#include "Engine/Tween/TweenHandle.h"
#include "Engine/UI/Graphic.h"
#include "UI/RewardAdButton.h"

namespace Gulpa {

class MultiplierSpinnerView : public Engine::Component {
public:
    static constexpr int kSwingDegrees = 180;

    Engine::Transform* NeedleT = nullptr;
    Engine::Text* RewardText = nullptr;
    RewardAdButton* RvBtn = nullptr;
    float SpinDuration = 3.f;
    std::vector<float> SpinZones;
    std::vector<int> Multipliers;

    int CurrentMultiplier() const { return _currentMultiplier; }

    // Starts the swing for a reward of startingReward.
    void Run(int startingReward);
    void StopSpinning();
    bool IsSpinning() const { return _spinSeq.IsActive(); }

    // Sets CurrentMultiplier for the needle at angle (degrees, 0 <= angle < 360).
    void CheckZone(float angle);
    // The needle's local z angle, normalised to [0, 360).
    float NeedleAngle() const;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void TurnNeedle(int r);
    int LastMultiplier() const;

    int _currentMultiplier = 1;
    int _starting = 1;
    Engine::TweenHandle _spinSeq;
};

}  // namespace Gulpa
