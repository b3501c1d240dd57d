/*
 * Keeps the score of the running attempt and mirrors it in the HUD. LoadUi starts a level: it
 * hides the panels, fetches the target score and resets the HUD. Each collectable event then adds
 * to the score, raises the stored highscore and moves the bar and marker, until the monster
 * sequence hides the HUD and shows the boss panel. The hub subscriptions last while the component
 * is enabled, and missing panels or widgets are skipped.
 */
#include "UI/UiController.h"

#include <algorithm>

#include "Engine/Text/Culture.h"
#include "Game/Data/Profile.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

using ZarnKit::Events::Action;
using ZarnKit::Events::CollectableCollectedEvent;
using ZarnKit::Events::EventManager;

namespace {

const std::string kScoreSprite = "  <sprite=0>";

// Shown to the player, so it follows the current culture: 12.5 may appear as 12.5 or 12,5.
std::string OneDecimal(float value) {
    return Engine::Culture::Current().FormatFixed(value, 1);
}

}  // namespace

void UiController::OnEnable() {
    EventManager::OnCollectableCollected +=
        CollectableCollectedEvent(this, &UiController::UpdateScoreForCollectable);
    EventManager::OnStartMonsterSequence += Action<>(this, &UiController::OnStartMonsterSequence);
    EventManager::OnShowHideDragTutorial += Action<bool>(this, &UiController::ShowHideDragTutorial);
    // The hub handlers are already subscribed here, so the score and highscore are kept even
    // without a HUD.
    if (!GameplayUi)
        return;
    if (GameplayUi->RestartBtn)
        _restartListener = GameplayUi->RestartBtn->OnClick().AddListener(
            [] { EventManager::DoFireResetartLevelEvent(); });
    if (GameplayUi->ZoomBtn)
        _zoomListener = GameplayUi->ZoomBtn->OnClick().AddListener(
            [] { EventManager::DoFireZoomCameraEvent(true); });
}

void UiController::OnDisable() {
    // Handlers are matched by object and method, so each removal has to name the same pair as its
    // addition in OnEnable.
    EventManager::OnCollectableCollected -=
        CollectableCollectedEvent(this, &UiController::UpdateScoreForCollectable);
    EventManager::OnStartMonsterSequence -= Action<>(this, &UiController::OnStartMonsterSequence);
    EventManager::OnShowHideDragTutorial -= Action<bool>(this, &UiController::ShowHideDragTutorial);
    if (!GameplayUi)
        return;
    if (GameplayUi->RestartBtn)
        GameplayUi->RestartBtn->OnClick().RemoveListener(_restartListener);
    if (GameplayUi->ZoomBtn)
        GameplayUi->ZoomBtn->OnClick().RemoveListener(_zoomListener);
}

void UiController::LoadUi() {
    if (TimeUpUi)
        TimeUpUi->Hide();
    if (LevelCompleteUi)
        LevelCompleteUi->Hide();
    if (AttemptRewardUi)
        AttemptRewardUi->Hide();
    SetupHud();
}

void UiController::TimeUp(bool hasRevivedOnTimeUp) {
    if (TimeUpUi) {
        TimeUpUi->Show(hasRevivedOnTimeUp);
        return;
    }
    // No panel to take the revive offer: the offer counts as declined.
    if (!hasRevivedOnTimeUp)
        EventManager::DoFireStartMonsterSequenceEvent();
}

// Needs GameplayUi; the callers check it. With a width of 600 and a target of 200, a score of 50
// gives 15 + 0.25 * 600 = 165, while a score of 200 gives 615 and is held at 600.
float UiController::MarkerX(float score) const {
    const float width = GameplayUi->FillWidth;
    // A level row without a target leaves the marker at the start rather than at NaN.
    const float x = _targetScore > 0.f ? kMarkerMinX + score / _targetScore * width : kMarkerMinX;
    // The upper bound is raised to at least kMarkerMinX because std::clamp requires low <= high,
    // which a width under 15 would break.
    return std::clamp(x, kMarkerMinX, std::max(kMarkerMinX, width));
}

void UiController::SetupHud() {
    const int level = Profile::Level();
    const GulpaLevelDataRef data = EventManager::DoFireGetLevelDataEvent(level);
    // Set before any marker is placed, since MarkerX divides by it. Without level data it becomes
    // 0 and the markers stay at the start.
    _targetScore = data ? data->TargetScore : 0.f;
    _currentScore = 0.f;
    if (!GameplayUi)
        return;
    GameplayUiRefs& ui = *GameplayUi;
    // Level 0 is the tutorial level: it hides restart and zoom and shows the tutorial panel.
    const bool tutorial = level == 0;
    if (ui.RestartBtn)
        ui.RestartBtn->GetGameObject().SetActive(!tutorial);
    if (ui.ZoomBtn)
        ui.ZoomBtn->GetGameObject().SetActive(!tutorial);
    if (TutorialUi) {
        if (tutorial)
            TutorialUi->Show();
        else
            TutorialUi->Hide();
    }
    if (ui.LevelProgressFillImage)
        ui.LevelProgressFillImage->SetFillAmount(0.f);
    if (ui.CurrentScoreText)
        ui.CurrentScoreText->SetText(OneDecimal(0.f) + kScoreSprite);
    if (ui.CurrentScoreMsg)
        ui.CurrentScoreMsg->SetAnchoredPosition({0.f, 0.f});
    const float highscore = Profile::Highscore();
    if (ui.HighScoreMsg) {
        // A player without a highscore gets no marker, rather than one sitting at the start of the
        // bar.
        ui.HighScoreMsg->GetGameObject().SetActive(highscore != 0.f);
        ui.HighScoreMsg->SetAnchoredPosition({MarkerX(highscore), 0.f});
    }
    if (ui.HighscoreText)
        ui.HighscoreText->SetText(OneDecimal(highscore));
    // Attempts are counted under the data row's own index, which may differ from the profile's
    // level; the level text shows the latter. This also replaces a "COMPLETED!" left by the
    // previous attempt.
    UpdateLevelTexts(data ? data->LevelIndex : level);
    if (ui.LevelBarAnim)
        ui.LevelBarAnim->SetTrigger("Idle");
    // Arms the win effect again for the new attempt.
    _hasPlayedLevelBarVfx = false;
    // OnStartMonsterSequence switched the HUD off, so each load has to switch it back on.
    ui.GetGameObject().SetActive(true);
    EventManager::DoFireUpdateCurrencyEvent(Currency::Coins);
    EventManager::DoFireUpdateCurrencyEvent(Currency::Gems);
}

void UiController::UpdateLevelTexts(int levelIndex) {
    const Engine::Culture& culture = Engine::Culture::Current();
    if (GameplayUi->LevelNoText)
        GameplayUi->LevelNoText->SetText(culture.FormatInt(Profile::Level()));
    if (GameplayUi->AttemptText)
        GameplayUi->AttemptText->SetText(
            "ATTEMPT: " + culture.FormatInt(Profile::AttemptsCount_Get(levelIndex) + 1));
}

void UiController::UpdateScoreForCollectable(CollectableType /*type*/, float score) {
    _currentScore += score;
    // From the moment the record is reached, each further collectable stores a new one. The
    // highscore marker and text are not touched here; they keep the value from the level load.
    if (_currentScore >= Profile::Highscore())
        Profile::Highscore_Set(_currentScore);
    if (GameplayUi) {
        GameplayUiRefs& ui = *GameplayUi;
        if (ui.CurrentScoreText)
            ui.CurrentScoreText->SetText(OneDecimal(_currentScore) + kScoreSprite);
        if (ui.LevelProgressFillImage)
            ui.LevelProgressFillImage->SetFillAmount(_currentScore / _targetScore);
        if (ui.CurrentScoreMsg)
            ui.CurrentScoreMsg->SetAnchoredPosition({MarkerX(_currentScore), 0.f});
        if (_currentScore >= _targetScore) {
            if (ui.AttemptText)
                ui.AttemptText->SetText("COMPLETED!");
            // This branch runs again for each collectable after the target is reached, so the flag
            // limits the animation and effect to once per load.
            if (!_hasPlayedLevelBarVfx) {
                if (ui.LevelBarAnim)
                    ui.LevelBarAnim->SetTrigger("Win");
                if (ui.LevelBarVfx)
                    ui.LevelBarVfx->Play();
                _hasPlayedLevelBarVfx = true;
            }
        }
    }
    // The pop-up gets the points of this collectable, not the running total.
    if (ScorePopupUi)
        ScorePopupUi->ShowScoreEffect(score);
}

void UiController::OnStartMonsterSequence() {
    if (GameplayUi)
        GameplayUi->GetGameObject().SetActive(false);
    if (LevelCompleteUi)
        LevelCompleteUi->Hide();
    if (TimeUpUi)
        TimeUpUi->Hide();
    if (bossPanelSeq)
        bossPanelSeq->SetActive(true);
}

void UiController::ShowHideDragTutorial(bool show) {
    if (GameplayUi && GameplayUi->DragTut)
        GameplayUi->DragTut->SetActive(show);
}

}  // namespace Gulpa
