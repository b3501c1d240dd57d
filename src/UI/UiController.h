#pragma once
// The gameplay UI: the HUD (level and attempt texts, the running score with its progress bar and
// markers, restart and zoom buttons, the drag hint, a pop-up per swallowed collectable) and the
// references to the gameplay panels, switched at the moments the game flow announces.
//
// The time-up, attempt-reward and tutorial panels are separate components reached through
// UiPanels.h. Without a time-up panel a time-out that would offer the revive is taken as
// declined (the boss fight starts at once), so an attempt never stalls.
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Kit/Types/SharedTypes.h"
#include "UI/GameplayUiRefs.h"
#include "UI/LevelCompleteUi.h"
#include "UI/ScorePopupRefs.h"
#include "UI/UiPanels.h"

namespace Gulpa {

class RewardAnimatorView;

class UiController : public Engine::Component {
public:
    static constexpr float kMarkerMinX = 15.f;

    GameplayUiRefs* GameplayUi = nullptr;
    ITimeUpPanel* TimeUpUi = nullptr;
    Gulpa::LevelCompleteUi* LevelCompleteUi = nullptr;
    IAttemptRewardPanel* AttemptRewardUi = nullptr;
    ScorePopupRefs* ScorePopupUi = nullptr;
    RewardAnimatorView* RewardAnimUi = nullptr;
    ITutorialPanel* TutorialUi = nullptr;
    Engine::GameObject* bossPanelSeq = nullptr;

    // Every level load: panels hidden, HUD set up for the profile's level.
    void LoadUi();
    void TimeUp(bool hasRevivedOnTimeUp);

    // Hub handlers.
    void UpdateScoreForCollectable(CollectableType type, float score);
    void OnStartMonsterSequence();
    void ShowHideDragTutorial(bool show);

    float TargetScore() const { return _targetScore; }
    float CurrentScore() const { return _currentScore; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetupHud();
    void UpdateLevelTexts(int levelIndex);
    float MarkerX(float score) const;

    float _targetScore = 0.f;
    float _currentScore = 0.f;
    bool _hasPlayedLevelBarVfx = false;
    int _restartListener = 0;
    int _zoomListener = 0;
};

}  // namespace Gulpa
