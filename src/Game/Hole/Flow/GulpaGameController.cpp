/*
 * Drives an attempt from loading to reward. Start waits a frame, loads configs and tables, then
 * LoadGame sets up level, UI and clock. An attempt ends through ClockTimeOut or
 * OnCollectablesCleared, which schedule the monster sequence; its completion event leads to the
 * reward, and later events load again. The four controller pointers are used without a check, so
 * they must be set before the start-up routine resumes.
 */
#include "Game/Hole/Flow/GulpaGameController.h"

#include <algorithm>

#include "Ads/AdsManager.h"
#include "Analytics/AnalyticsManager.h"
#include "Engine/Input/Input.h"
#include "Engine/Log/Debug.h"
#include "Engine/Loop/Application.h"
#include "Engine/Tween/Tweens.h"
#include "Game/Configurations/Configs.h"
#include "Game/Data/Profile.h"
#include "Game/DataLoader/MetaLoader.h"
#include "Game/Hole/Clock/ClockController.h"
#include "Game/Hole/Ground/HoleController.h"
#include "Game/Hole/Level/LevelController.h"
#include "Kit/Events/EventManager.h"
#include "UI/UiController.h"

namespace Gulpa {

using ZarnKit::Events::Action;
using ZarnKit::Events::EventManager;

void GulpaGameController::ApplyFrameRate() const {
    if (TargetFrameRate > 0)
        Engine::Application::SetTargetFrameRate(TargetFrameRate);
}

void GulpaGameController::Awake() {
    ApplyFrameRate();
}

void GulpaGameController::Start() {
    StartRoutine(StartAfterOneFrame());
}

Engine::Routine GulpaGameController::StartAfterOneFrame() {
    // Every listener of the meta tables and of the level load subscribes when its object becomes
    // active; one frame makes sure all of them have.
    co_await Engine::WaitForNextFrame();
    AnalyticsManager::LogFirstSessionEvent();
    // Must come before OnStart: the loading-complete event fired there makes the ground read its
    // outline from these configs, and without them it keeps the old one.
    LoadConfigs();
    OnStart();
}

void GulpaGameController::OnEnable() {
    EventManager::OnRestartLevel += Action<>(this, &GulpaGameController::RestartLevel);
    // Claiming and restarting share one handler, which takes no level; the profile's level at that
    // moment is what counts.
    EventManager::OnLevelTargetCompleted += Action<>(this, &GulpaGameController::RestartLevel);
    EventManager::OnCompletedMonsterSequence +=
        Action<>(this, &GulpaGameController::GiveAttemptReward);
    EventManager::OnGameCompleted += Action<>(this, &GulpaGameController::GameCompleted);
}

void GulpaGameController::OnDisable() {
    EventManager::OnRestartLevel -= Action<>(this, &GulpaGameController::RestartLevel);
    EventManager::OnLevelTargetCompleted -= Action<>(this, &GulpaGameController::RestartLevel);
    EventManager::OnCompletedMonsterSequence -=
        Action<>(this, &GulpaGameController::GiveAttemptReward);
    EventManager::OnGameCompleted -= Action<>(this, &GulpaGameController::GameCompleted);
}

void GulpaGameController::LoadConfigs() {
    ZarnKit::Configurations::Configs::LoadConfigs();
}

void GulpaGameController::OnStart() {
    ApplyFrameRate();
    Engine::Input::SetMultiTouchEnabled(false);
    Initialize();
    LoadGame();
    EventManager::DoFireStartConnectionUpdateEvent();
    // Ads are optional: with no manager the game starts without a banner.
    if (AdsManager* ads = AdsManager::Instance())
        ads->ShowBanner();
    _started = true;
}

void GulpaGameController::Initialize() {
    ZarnKit::DataLoader::MetaLoader::LoadData();
}

void GulpaGameController::LoadGame() {
    LevelController->Initialize(HoleController, this);
    LevelController->LoadLevel();
    UiController->LoadUi();
    // Hands over this object as the time-out handler and sets the time; the countdown itself waits
    // for the start-game event.
    ClockController->Initialize(this);
    // Fired after level, UI and clock are set up, because listeners such as the ground take their
    // outline and colour for the new level from it.
    EventManager::DoFireGameLoadingCompleteEvent();
    AnalyticsManager::GameLevelStarted(Profile::Level());
}

void GulpaGameController::StartMonsterSequenceAfterDelay() {
    const auto& config = ZarnKit::Configurations::Configs::GulpaGameConfigs;
    // Without configs the sequence follows with no delay. The call below captures nothing, so it
    // does not depend on this controller still being there.
    const float delay = config ? static_cast<float>(config->MonsterSequenceDelay) : 0.f;
    // Real time, and not cancelled by a restart: the hand-over always follows.
    Engine::Tweens::DelayedCall(delay, [] { EventManager::DoFireStartMonsterSequenceEvent(); });
}

void GulpaGameController::ClockTimeOut() {
    if (Profile::Level() == 0)
        return;  // the tutorial ends only when its ground is cleared
    HoleController->DisableInput();
    Engine::Debug::Log(" >>>>>>>>>>>>>>>> Clock Timer Up <<<<<<<<<<<<<<");
    // Time running out still counts as a success when the target has been reached, and then no
    // revive is offered.
    if (LevelController->DidCompleteLevelTarget()) {
        if (UiController->LevelCompleteUi)
            UiController->LevelCompleteUi->Show();
        StartMonsterSequenceAfterDelay();
        return;
    }
    const bool revived = LevelController->HasRevivedOnTimeUp();
    UiController->TimeUp(revived);
    // Before a revive has been used nothing is scheduled, since the clock may still get extra
    // seconds and run on. Once it has been used, the attempt ends here.
    if (revived)
        StartMonsterSequenceAfterDelay();
}

void GulpaGameController::OnCollectablesCleared() {
    HoleController->DisableInput();
    // Stopped first, so that the clock cannot run out as well and schedule a second monster
    // sequence. Setting it to zero does not report time-up, because only the countdown routine
    // does that.
    ClockController->PauseClock();
    ClockController->ResetTimers();
    if (UiController->LevelCompleteUi)
        UiController->LevelCompleteUi->Show();
    StartMonsterSequenceAfterDelay();
    if (Profile::Level() == 0)
        AnalyticsManager::LogTutorialCompleted();
}

AttemptReward GulpaGameController::ComputeReward(float score, float targetScore, int baseReward,
                                                 int extraReward, bool won) {
    AttemptReward r;
    r.Coins = baseReward;
    // With a score of 30 out of 40 and 50 extra coins, Progress is 0.75, Extra 37.5 and ExtraCoins
    // 37. A score of 60 gives a Progress of 1.5, while Extra stays capped at 50. A zero target
    // counts as no progress.
    r.Progress = targetScore != 0.f ? score / targetScore : 0.f;
    const float extraMax = static_cast<float>(extraReward);
    r.Extra = std::min(r.Progress * extraMax, extraMax);
    r.ExtraCoins = static_cast<int>(r.Extra);
    r.Gems = won ? kGemsOnWin : 0;
    r.Target = targetScore;
    return r;
}

void GulpaGameController::GiveAttemptReward() {
    const GulpaLevelDataRef& data = LevelController->CurrentLevelData();
    const bool won = EventManager::DoFireGetLevelWinStatusEvent();
    // Without level data coins and progress are zero, but the gems still follow the win status,
    // which the hub answers separately from the score.
    _lastReward = data ? ComputeReward(LevelController->CurrentScore(), data->TargetScore,
                                       data->BaseReward, data->ExtraReward, won)
                       : ComputeReward(0.f, 0.f, 0, 0, won);
    if (UiController->AttemptRewardUi)
        UiController->AttemptRewardUi->Show(_lastReward.Coins, _lastReward.ExtraCoins,
                                            _lastReward.Gems, _lastReward.Progress, *UiController);
    // The event carries the uncut extra amount, unlike the panel, which shows whole coins.
    EventManager::DoFireGiveAttemptRewardEvent(_lastReward.Extra, _lastReward.Target);
}

void GulpaGameController::RestartLevel() {
    // LoadGame reaches the clock only after the level and the UI, so the old countdown is stopped
    // here before it can tick or time out during loading.
    ClockController->PauseClock();
    ClockController->ResetTimers();
    LoadGame();
}

void GulpaGameController::GameCompleted() {
    // No separate stop is needed: the clock controller's Initialize stops the old clock itself.
    LoadGame();
}

}  // namespace Gulpa
