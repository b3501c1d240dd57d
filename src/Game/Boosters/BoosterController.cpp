#include "Game/Boosters/BoosterController.h"

#include <set>
#include <string>
#include <utility>

#include "Engine/Core/GameObject.h"
#include "Engine/Log/Debug.h"
#include "Game/Boosters/BoosterTutorialController.h"
#include "Game/Boosters/PowerBooster.h"
#include "Game/Boosters/SizeBooster.h"
#include "Game/Boosters/TimeBooster.h"
#include "Game/Data/Profile.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

namespace {

std::map<BoosterType, BoosterController::BoosterDataList>& Tables() {
    static std::map<BoosterType, BoosterController::BoosterDataList> tables;
    return tables;
}

// The faulty lookups reported so far: each is reported once, however often the widgets ask.
std::set<std::pair<BoosterType, int>>& Reported() {
    static std::set<std::pair<BoosterType, int>> reported;
    return reported;
}

// Why a level is missing: past the end of a table that lacks its top row, or just outside it.
std::string WhatIsWrong(const BoosterController::BoosterDataList* rows, int level) {
    const std::size_t count = rows ? rows->size() : 0;
    if (count > 0 && static_cast<std::size_t>(level) > count && rows->back().Cost != -1)
        return "(its table of " + std::to_string(count) +
               " rows does not end with a top row of cost -1)";
    return "(its table has " + std::to_string(count) + " rows)";
}

}  // namespace

void BoosterController::AddBoosterData(BoosterType type, Booster_DataModel data) {
    Tables()[type].push_back(data);
}

Booster_DataModel BoosterController::GetBoosterData(BoosterType type, int level) {
    const auto it = Tables().find(type);
    const std::int32_t count =
        it == Tables().end() ? 0 : static_cast<std::int32_t>(it->second.size());
    if (level < 1 || level > count) {
        if (Reported().insert({type, level}).second)
            Engine::Debug::LogError(
                "BoosterController: booster '" + ToString(type) + "' has no level " +
                std::to_string(level) + " " +
                WhatIsWrong(it == Tables().end() ? nullptr : &it->second, level) +
                "; answering a top row (MAX)");
        return Booster_DataModel(BoosterCostType::CoinBased, -1, 0.f);
    }
    return it->second[static_cast<std::size_t>(level - 1)];
}

std::int32_t BoosterController::GetNoLevels(BoosterType type) {
    const auto it = Tables().find(type);
    return it == Tables().end() ? 0 : static_cast<std::int32_t>(it->second.size());
}

const std::map<BoosterType, BoosterController::BoosterDataList>&
BoosterController::Dictionary_BoosterDataList() {
    return Tables();
}

void BoosterController::ClearBoosterData() {
    Tables().clear();
    Reported().clear();
}

void BoosterController::OnEnable() {
    ZarnKit::Events::EventManager::OnGameLoadingComplete +=
        ZarnKit::Events::Action<>(this, &BoosterController::OnGameLoadingComplete);
}

void BoosterController::OnDisable() {
    ZarnKit::Events::EventManager::OnGameLoadingComplete -=
        ZarnKit::Events::Action<>(this, &BoosterController::OnGameLoadingComplete);
}

void BoosterController::OnGameLoadingComplete() {
    const bool show = Profile::Level() != 0;
    for (Engine::Component* widget : std::initializer_list<Engine::Component*>{
             timeBooster, sizeBooster, powerBooster, boosterTutorialController})
        if (widget)
            widget->GetGameObject().SetActive(show);
    if (!show)
        return;
    if (timeBooster)
        timeBooster->Initialize_Booster();
    if (sizeBooster)
        sizeBooster->Initialize_Booster();
    if (powerBooster)
        powerBooster->Initialize_Booster();
}

}  // namespace Gulpa
