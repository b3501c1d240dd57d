/*
 * Connects the level clock to the event hub, the view and the time-out handler. Initialize builds
 * a fresh clock and gives it its time but does not start it; the start-game event does that. From
 * then on each tick pushes the remaining time to the view, and completion goes to the handler.
 * Boosters and the revive change the remaining time of the same clock.
 */
#include "Game/Hole/Clock/ClockController.h"

#include <cstdio>

#include "Engine/Core/GameObject.h"
#include "Game/Configurations/Configs.h"
#include "Game/Data/Profile.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

using ZarnKit::Events::Action;
using ZarnKit::Events::EventManager;
using ZarnKit::Events::Func;

std::string ClockController::ConvertToTimeFormat(int value) {
    const int minutes = value / 60;
    // What is left after the full minutes: 125 gives 2 minutes and 5 seconds, written "2:05".
    const int seconds = value - 60 * minutes;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", minutes, seconds);
    return text;
}

void ClockController::OnEnable() {
    EventManager::OnStartGame += Action<>(this, &ClockController::StartGame);
    EventManager::OnReviveFromTimeUp += Action<>(this, &ClockController::OnReviveFromTimeUp);
    EventManager::OnTimeBoosterApplied += Action<int>(this, &ClockController::OnTimeBoosterApplied);
    // Both booster events share one handler, so temporary seconds are added just like the others.
    EventManager::OnTempTimeBoosterApplied +=
        Action<int>(this, &ClockController::OnTimeBoosterApplied);
    EventManager::OnStartMonsterSequence +=
        Action<>(this, &ClockController::OnStartMonsterSequence);
    EventManager::OnGetRemainingLevelTime +=
        Func<float>(this, &ClockController::GetRemainingLevelTime);
}

// Mirrors OnEnable entry by entry; a handler left in the hub would still be called on a disabled
// controller.
void ClockController::OnDisable() {
    EventManager::OnStartGame -= Action<>(this, &ClockController::StartGame);
    EventManager::OnReviveFromTimeUp -= Action<>(this, &ClockController::OnReviveFromTimeUp);
    EventManager::OnTimeBoosterApplied -= Action<int>(this, &ClockController::OnTimeBoosterApplied);
    EventManager::OnTempTimeBoosterApplied -=
        Action<int>(this, &ClockController::OnTimeBoosterApplied);
    EventManager::OnStartMonsterSequence -=
        Action<>(this, &ClockController::OnStartMonsterSequence);
    EventManager::OnGetRemainingLevelTime -=
        Func<float>(this, &ClockController::GetRemainingLevelTime);
    // Deactivation stopped the countdown routine; the clock must know it is no longer running.
    if (_levelClock)
        _levelClock->StopClock();
}

void ClockController::Initialize(IClockTimeOutHandler* handler) {
    // The view subscribes to GetClockView in its own Initialize, so this must come before the
    // request below if it is to answer.
    if (_clockView)
        _clockView->Initialize();
    _clockTimeOutHandler = handler;
    if (_levelClock)
        _levelClock->StopClock();
    // A new clock begins at zero, stopped and without a warning, so nothing carries over from the
    // attempt before.
    _levelClock = std::make_unique<LevelClock>(
        *this, [this] { LevelTimeComplete(); }, [this] { UpdateClockView(); },
        [this](bool warning) { OnWarning(warning); });

    if (ClockView* answered = EventManager::DoFireGetClockViewEvent().ClockView.Get())
        _clockView = answered;
    // The monster sequence hides the view, so each attempt has to show it again.
    if (_clockView)
        _clockView->GetGameObject().SetActive(true);

    const int level = Profile::Level();
    const auto row = EventManager::DoFireGetLevelDataEvent(level);
    const float total = row ? row->TotalTime : 0.f;
    // Each part is cut to whole seconds before adding: a total of 90.9 counts as 90. Without a
    // level row only the booster seconds remain.
    const int time = static_cast<int>(total) +
                     static_cast<int>(Profile::AppliedBoosterReward_Get(BoosterType::Timer));
    SetTimerValue(time);
}

void ClockController::SetTimerValue(int time) {
    // The view measures its bar and colour limits against this value; AddSeconds leaves it as it
    // is.
    _timeForLevel = time;
    if (_levelClock)
        _levelClock->SetTimer(time);
    if (_clockView)
        _clockView->UpdateTime(ConvertToTimeFormat(time));
}

void ClockController::StartGame() {
    if (_levelClock)
        _levelClock->StartClock();
}

void ClockController::PauseClock() {
    if (_levelClock)
        _levelClock->StopClock();
}

void ClockController::ResetTimers() {
    if (_levelClock)
        _levelClock->ResetTime();
}

float ClockController::RemainingTime() const {
    return _levelClock ? static_cast<float>(_levelClock->RemainingTime()) : 0.f;
}

void ClockController::LevelTimeComplete() {
    if (_clockTimeOutHandler)
        _clockTimeOutHandler->ClockTimeOut();
}

void ClockController::UpdateClockView() {
    if (!_clockView || !_levelClock)
        return;
    const int remaining = _levelClock->RemainingTime();
    _clockView->UpdateClockView(ConvertToTimeFormat(remaining), remaining, _timeForLevel,
                                kWarningTime);
}

void ClockController::AddSeconds(int seconds) {
    if (!_levelClock)
        return;
    // A running countdown goes on from the new value at its next step; the view is refreshed now
    // rather than at the next tick.
    _levelClock->SetTimer(_levelClock->RemainingTime() + seconds);
    UpdateClockView();
}

void ClockController::OnReviveFromTimeUp() {
    if (!_levelClock)
        return;
    const auto& config = ZarnKit::Configurations::Configs::GulpaGameConfigs;
    // The seconds go in before the start, because a clock started at zero completes at once and
    // would report time-up again.
    AddSeconds(config ? config->ExtraTimeToGiveOnRevive : 0);
    _levelClock->StartClock();
}

void ClockController::OnTimeBoosterApplied(int seconds) {
    AddSeconds(seconds);
}

void ClockController::OnStartMonsterSequence() {
    if (_clockView)
        _clockView->GetGameObject().SetActive(false);
}

}  // namespace Gulpa
