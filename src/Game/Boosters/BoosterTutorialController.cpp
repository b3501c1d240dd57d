/*
 * Walks the player through three free booster grants, one per tap. OnEnable either shows the time
 * highlight or switches the object off; OnClick finds the visible highlight and runs its grant,
 * which moves on to the next one or ends the tutorial. The grants read the current row before
 * raising the level, then refresh the matching widget if it is set.
 */
#include "Game/Boosters/BoosterTutorialController.h"

#include "Audio/SoundsController.h"
#include "Game/Boosters/BoosterController.h"
#include "Game/Boosters/PowerBooster.h"
#include "Game/Boosters/SizeBooster.h"
#include "Game/Boosters/TimeBooster.h"
#include "Game/Data/Profile.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

using ZarnKit::Events::EventManager;

namespace {

bool Visible(const Engine::GameObject* highlight) {
    // A null highlight counts as hidden, so OnClick passes over its step.
    return highlight && highlight->ActiveSelf();
}

void SetVisible(Engine::GameObject* highlight, bool visible) {
    if (highlight)
        highlight->SetActive(visible);
}

// The row of the booster's current level.
Booster_DataModel CurrentRow(BoosterType type) {
    return BoosterController::GetBoosterData(type, Profile::CurrentBoosterLevel_Get(type));
}

void RaiseLevel(BoosterType type) {
    Profile::CurrentBoosterLevel_Set(type, Profile::CurrentBoosterLevel_Get(type) + 1);
}

}  // namespace

void BoosterTutorialController::OnEnable() {
    // Once GrantTime has raised the timer level from 1 to 2, a later enable ends here, even if
    // size and power were not tapped yet.
    if (Profile::Level() != kTutorialLevelIndex ||
        Profile::CurrentBoosterLevel_Get(BoosterType::Timer) != 1) {
        GetGameObject().SetActive(false);
        return;
    }
    SetVisible(Tut_TimeBooster, true);
    SetVisible(Tut_SizeBooster, false);
    SetVisible(Tut_PowerBooster, false);
}

void BoosterTutorialController::OnClick() {
    // The else-if chain keeps it to one grant per tap: each grant shows the next highlight, so
    // separate ifs would run all three at once.
    if (Visible(Tut_TimeBooster))
        GrantTime();
    else if (Visible(Tut_SizeBooster))
        GrantSize();
    else if (Visible(Tut_PowerBooster))
        GrantPower();
}

void BoosterTutorialController::GrantTime() {
    SetVisible(Tut_TimeBooster, false);
    SetVisible(Tut_SizeBooster, true);
    SoundsController::PlaySound(SoundType::Booster_Time);
    // Read before RaiseLevel, since CurrentRow follows the stored level and would return the next
    // row afterwards.
    const float reward = CurrentRow(BoosterType::Timer).Reward;
    Profile::AppliedBoosterReward_Set(
        BoosterType::Timer, Profile::AppliedBoosterReward_Get(BoosterType::Timer) + reward);
    RaiseLevel(BoosterType::Timer);
    if (TimeBooster_)
        TimeBooster_->UpdateBoosterUi();
    // The cast drops any fraction: a reward of 7.5 is added to the profile as 7.5 but sent as 7.
    EventManager::DoFireApplyTimeBoosterEvent(static_cast<int>(reward));
    EventManager::DoFireOnBoosterTapUpdateEvent();
}

void BoosterTutorialController::GrantSize() {
    SetVisible(Tut_SizeBooster, false);
    SetVisible(Tut_PowerBooster, true);
    SoundsController::PlaySound(SoundType::Booster_Size);
    // Taken before RaiseLevel: at level 1 the camera event carries 1, and level 2 is stored
    // afterwards.
    const int level = Profile::CurrentBoosterLevel_Get(BoosterType::Size);
    EventManager::DoFireApplySizeBoosterEvent(CurrentRow(BoosterType::Size).Reward, false);
    EventManager::DoFireUpdateBoosterCamScale(level, true);
    RaiseLevel(BoosterType::Size);
    if (SizeBooster_)
        SizeBooster_->UpdateBoosterUi();
    EventManager::DoFireOnBoosterTapUpdateEvent();
}

void BoosterTutorialController::GrantPower() {
    SoundsController::PlaySound(SoundType::Booster_Power);
    const float reward = CurrentRow(BoosterType::Power).Reward;
    // Stored before the event, so a listener that reads the profile finds the new total, such as
    // 10 + 5 = 15.
    Profile::SetPower(Profile::Power() + reward);
    EventManager::DoFireApplyPowerBoosterEvent(reward);
    RaiseLevel(BoosterType::Power);
    if (PowerBooster_)
        PowerBooster_->UpdateBoosterUi();
    EventManager::DoFireOnBoosterTapUpdateEvent();
    SetVisible(Tut_PowerBooster, false);
    GetGameObject().SetActive(false);
}

}  // namespace Gulpa
