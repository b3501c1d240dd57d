#pragma once
// The coin flight of a claimed attempt reward: n coins spread around a start point, fly to the
// coin counter, and each arriving coin counts the counter up from the old to the new balance (the
// last count-up to finish fires the coin refresh, so the stored balance stays on screen). Every
// coin is destroyed 3 s after the flight starts, also one still on its way (it then counts
// nothing). Coins never outlive the view's object: they go when it becomes inactive.
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/Template.h"
#include "Engine/Math/Vector.h"
#include "Engine/UI/RectTransform.h"
#include "UI/CurrencyView.h"

namespace Gulpa {

class RewardAnimatorView : public Engine::Component {
public:
    static constexpr float kCoinLifetime = 3.f;
    static constexpr float kCountUpSeconds = 0.5f;
    static constexpr float kCoinSoundChance = 0.6f;

    CurrencyView* CoinView = nullptr;
    Engine::Template CoinIconPrefab;
    Engine::RectTransform* AnimStartPoint = nullptr;
    Engine::RectTransform* AnimEndPoint = nullptr;
    float StartDelay = 0.f;
    float MoveDurExpandMin = 0.1f;
    float MoveDurExpandMax = 0.5f;
    float MoveToTargetDelayMin = 0.001f;
    float MoveToTargetDelayMax = 0.005f;
    float ExpandRadiusMax = 1.f;
    float MoveTargetDur = 0.5f;
    float ScaleOnExpand = 0.8f;
    bool ScaleWhileExpand = false;
    std::vector<Engine::Vector2> randomPoss;
    std::vector<Engine::GameObject*> RewardIconsToAnimate;

    // Flies n coins and counts the coin counter from startVal to EndVal.
    void AnimateReward(int n, int startVal, int EndVal);
    // Destroys every coin still alive at once.
    void DestroyCoins();
    // Coins of earlier flights that are still alive.
    std::size_t LiveCoinCount() const;

protected:
    void OnDisable() override;

private:
    Engine::GameObject* CreateCoin();
    void Fly(Engine::GameObject& coin, Engine::Vector2 spreadTarget);
    void CoinArrived(Engine::GameObject& coin);
    void StartCountUp();
    Engine::Vector2 PointOf(const Engine::RectTransform* rect) const;

    int _rewardStart = 0;
    int _rewardEnd = 0;
    std::vector<Engine::Ref<Engine::GameObject>> _liveCoins;
};

}  // namespace Gulpa
