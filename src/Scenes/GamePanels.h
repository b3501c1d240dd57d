#pragma once
// The gameplay panels the UI controller opens: time-up and revive, the attempt reward with the
// multiplier dial and the coin flight, the tutorial view, and the currency bar.
//
// Layout on the 1080x1920 canvas: the coin and gem counters under the HUD's level bar (left and
// right); the time-up, reward and tutorial panels cover the screen with a dark overlay and a
// centred card; the coin flight runs above the reward card to the coin counter. The panels start
// hidden; the currency bar is visible (hidden on the tutorial level until the first reward).
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/UI/Selectable.h"

namespace Gulpa {
class AttemptRewardUi;
class CurrencyUi;
class CurrencyView;
class MultiplierSpinnerView;
class RewardAdButton;
class RewardAnimatorView;
class TimeUpUi;
class TutorialView;
class UiController;
}  // namespace Gulpa

namespace Gulpa::Scenes {

inline constexpr const char* kRevivePlacement = "revive";
inline constexpr const char* kMultiplierPlacement = "attempt_reward_multiplier";

struct GamePanelsRefs {
    // Time-up: the revive offer's advertisement button and the decline button.
    TimeUpUi* TimeUp = nullptr;
    RewardAdButton* ReviveAdButton = nullptr;
    Engine::Button* ReviveDeclineButton = nullptr;

    // Attempt reward: the dial with its advertisement button, and the plain claim button.
    AttemptRewardUi* AttemptReward = nullptr;
    MultiplierSpinnerView* Spinner = nullptr;
    RewardAdButton* MultiplierAdButton = nullptr;
    Engine::Button* ClaimButton = nullptr;
    RewardAnimatorView* RewardAnimator = nullptr;

    CurrencyUi* CurrencyBar = nullptr;
    CurrencyView* CoinsView = nullptr;
    CurrencyView* GemsView = nullptr;

    TutorialView* Tutorial = nullptr;
    Engine::Button* TutorialOkButton = nullptr;
};

// Builds the panels under the HUD canvas and hands them to the UI controller.
GamePanelsRefs BuildGamePanels(Engine::Transform& canvas, UiController& ui);

}  // namespace Gulpa::Scenes
