#include "Game/Boosters/TempBoosterController.h"

#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Log/Debug.h"
#include "Game/Boosters/TempMagnetBooster.h"
#include "Game/Boosters/TempSpeedBooster.h"
#include "Game/Boosters/TempTimeBooster.h"
#include "Game/Data/Profile.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

namespace {

std::map<TempBoosterType, TempBooster_DataModel>& Table() {
    static std::map<TempBoosterType, TempBooster_DataModel> table;
    return table;
}

}  // namespace

void TempBoosterController::AddTempBoosterData(TempBooster_DataModel data) {
    Table()[data.TempBoosterType] = data;
}

TempBooster_DataModel TempBoosterController::GetTempBoosterData(TempBoosterType type) {
    const auto it = Table().find(type);
    if (it != Table().end())
        return it->second;
    Engine::Debug::LogError("TempBoosterController: temporary booster '" + ToString(type) +
                            "' has no row; answering reward 0");
    return TempBooster_DataModel(type, BoosterCostType::AdBased, 0.f);
}

bool TempBoosterController::HasTempBoosterData(TempBoosterType type) {
    return Table().contains(type);
}

const std::map<TempBoosterType, TempBooster_DataModel>&
TempBoosterController::Dictionary_TempBoosterDataList() {
    return Table();
}

void TempBoosterController::Reset() {
    Table().clear();
}

void TempBoosterController::OnEnable() {
    ZarnKit::Events::EventManager::OnGameLoadingComplete +=
        ZarnKit::Events::Action<>(this, &TempBoosterController::OnGameLoadingComplete);
}

void TempBoosterController::OnDisable() {
    ZarnKit::Events::EventManager::OnGameLoadingComplete -=
        ZarnKit::Events::Action<>(this, &TempBoosterController::OnGameLoadingComplete);
}

void TempBoosterController::OnGameLoadingComplete() {
    const std::initializer_list<TempBoosterBase*> boosters{tempMagnetBooster, tempSpeedBooster,
                                                           tempTimeBooster};
    const bool tutorialLevel = Profile::Level() == 0;
    for (TempBoosterBase* booster : boosters) {
        if (!booster)
            continue;
        if (tutorialLevel)
            booster->GetGameObject().SetActive(false);
        else
            booster->Initialize_Booster();
    }
}

}  // namespace Gulpa
