#pragma once
// The attempt reward panel's widgets; set in the scene, no logic.
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/Selectable.h"
#include "UI/MultiplierSpinnerView.h"

namespace Gulpa {

class AttemptRewardUiRefs : public Engine::Component {
public:
    Engine::GameObject* RewardGemsView = nullptr;  // the gems line
    Engine::Text* BaseCoinRewardText = nullptr;
    Engine::Text* DamageProgressText = nullptr;
    Engine::Text* ExtraCoinRewardText = nullptr;
    Engine::Text* GemRewardText = nullptr;
    MultiplierSpinnerView* MultiplierView = nullptr;
    Engine::Button* ClaimRewardBtn_NoAd = nullptr;  // its parent object pops in
};

}  // namespace Gulpa
