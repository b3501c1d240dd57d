#pragma once
// Base of the permanent booster widgets: which table the widget reads, the values cached from the
// current level's row, the widget's texts, its advertisement badge and its two buttons. The
// current level is the stored booster level of the widget's own type (Profile), the current row
// that level's row of the widget's table.
#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/Selectable.h"
#include "Game/Data/BoosterDataModels.h"
#include "Kit/Types/SharedTypes.h"

namespace Gulpa {

class RewardAdButton;

class BoosterBase : public Engine::Component {
public:
    Gulpa::BoosterType boosterType = Gulpa::BoosterType::Timer;
    Gulpa::BoosterCostType boosterCostType = Gulpa::BoosterCostType::CoinBased;
    float boosterCost = 0.f;
    float boosterReward = 0.f;
    Engine::GameObject* boosterHolder = nullptr;
    Engine::Text* boosterInfoText = nullptr;
    Engine::Text* boosterRewardText = nullptr;
    Engine::Text* boosterCostText = nullptr;
    Engine::GameObject* adDisplay = nullptr;
    Engine::Button* boosterBtnTap = nullptr;
    RewardAdButton* adBoosterBtn = nullptr;

    // Payment flags: set while a purchase runs, cleared after it.
    bool isAdBased = false;
    bool isCoinBased = false;
    bool isGemBased = false;
    bool isPurchasable = false;

    virtual void ApplyBooster() {}
    virtual void InitilizeBooster() {}
    virtual void OnTap() {}

    void Initialize_Booster() { InitilizeBooster(); }

    // Refreshes the level caption, reward and price from the current row and caches its values.
    void UpdateBoosterUi();

    int CurrentLevel() const;
    Booster_DataModel CurrentRow() const;

protected:
    // "Timer LVL." and the like.
    virtual std::string LevelCaption() const = 0;
    // The reward as the widget shows it ("+5s", "x1.1").
    virtual std::string RewardText(float reward) const = 0;

    void RaiseLevel();
    // Sets one cost-type flag from boosterCostType, with its log line.
    void CheckCostType();
    void ClearCostTypeFlags();
    // The payment of the older speed and magnet widgets: the price is compared with the profile's
    // fixed coin count for coin and gem rows alike and nothing is taken; a purchasable row raises
    // the level before the booster is applied, any other row applies it as it is.
    void PayByStoredCount();

    // The level index and its attempt count, as analytics wants them.
    static int LevelIndex();
    static int LevelAttempts();
};

}  // namespace Gulpa
