/*
 * Flies a batch of coins from a start point to the coin counter and makes the counter run up as
 * they land. AnimateReward stores the two balances, creates the coins and gives each its own tween
 * sequence through Fly; the sequence ends in CoinArrived, which starts a count-up. The coins are
 * tracked by weak references in _liveCoins, so those destroyed by their timer simply read as gone,
 * and OnDisable can remove the rest.
 */
#include "UI/RewardAnimatorView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Audio/SoundsController.h"
#include "Engine/Random/Random.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/UiTweens.h"
#include "Kit/Events/EventManager.h"
#include "Kit/Utility/Utility.h"

namespace Gulpa {

namespace {

// A uniformly distributed point inside the unit disc.
Engine::Vector2 InsideUnitCircle() {
    // The square root keeps the points from crowding the centre: a quarter of the draws fall below
    // 0.25 and land within radius 0.5, which is a quarter of the disc's area.
    const float radius = std::sqrt(Engine::Random::Value());
    const float angle = Engine::Random::Value() * 2.f * std::numbers::pi_v<float>;
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace

// The balances are shared by all flights: a coin still in the air when this is called again counts
// with the new values. With n at 0 or below no coin flies, so the counter does not run and no
// currency event fires.
void RewardAnimatorView::AnimateReward(int n, int startVal, int EndVal) {
    _rewardStart = startVal;
    _rewardEnd = EndVal;
    std::erase_if(_liveCoins, [](const auto& coin) { return !coin; });
    RewardIconsToAnimate.clear();
    for (int i = 0; i < n; ++i)
        if (Engine::GameObject* coin = CreateCoin())
            RewardIconsToAnimate.push_back(coin);
    randomPoss.clear();
    for (std::size_t i = 0; i < RewardIconsToAnimate.size(); ++i)
        randomPoss.push_back(PointOf(AnimStartPoint) + InsideUnitCircle() * ExpandRadiusMax);
    for (std::size_t i = RewardIconsToAnimate.size(); i-- > 0;)
        Fly(*RewardIconsToAnimate[i], randomPoss[i]);
    for (Engine::GameObject* coin : RewardIconsToAnimate) {
        // The timer runs from here and includes StartDelay. With the default durations a flight
        // takes at most 1.005 s, but a StartDelay of 3 s would remove the coins before they
        // arrive.
        Engine::Destroy(coin, kCoinLifetime);
        _liveCoins.emplace_back(coin);
    }
    RewardIconsToAnimate.clear();
}

Engine::GameObject* RewardAnimatorView::CreateCoin() {
    Engine::GameObject* coin = Engine::Instantiate(CoinIconPrefab, &GetTransform());
    // Fly dereferences this component without a check, so every coin must have one.
    if (!coin->GetComponent<Engine::RectTransform>())
        coin->AddComponent<Engine::RectTransform>();
    return coin;
}

void RewardAnimatorView::Fly(Engine::GameObject& coin, Engine::Vector2 spreadTarget) {
    Engine::Transform& t = coin.GetTransform();
    auto& rect = *coin.GetComponent<Engine::RectTransform>();
    Engine::Tweens::Kill(t);
    Engine::Tweens::Kill(rect);
    // With ScaleWhileExpand the coin grows from nothing during the first 90% of the spread;
    // otherwise it has its full size from the start.
    t.SetLocalScale(Engine::Vector3(ScaleWhileExpand ? 0.f : ScaleOnExpand));
    rect.SetAnchoredPosition(PointOf(AnimStartPoint));
    const float spread = Engine::Random::Range(MoveDurExpandMin, MoveDurExpandMax);
    const float pause = Engine::Random::Range(MoveToTargetDelayMin, MoveToTargetDelayMax);
    coin.SetActive(true);
    Engine::Ref<RewardAnimatorView> self(this);
    Engine::Ref<Engine::GameObject> coinRef(&coin);
    Engine::Tweens::NewSequence()
        .AppendInterval(StartDelay)
        .Append(Engine::Tweens::Scale(t, ScaleOnExpand, 0.9f * spread))
        .Join(Engine::Tweens::AnchorPos(rect, spreadTarget, spread))
        .AppendInterval(pause)
        .Append(Engine::Tweens::Scale(t, ScaleOnExpand, 0.9f * MoveTargetDur))
        .Join(Engine::Tweens::AnchorPos(rect, PointOf(AnimEndPoint), MoveTargetDur))
        .AppendCallback([self, coinRef] {
            if (self && coinRef)
                self->CoinArrived(*coinRef);
        })
        .SetTarget(&coin);
}

void RewardAnimatorView::CoinArrived(Engine::GameObject& coin) {
    // The coin is only shrunk out of sight; it stays alive, and counted by LiveCoinCount, until
    // its timer or DestroyCoins removes it.
    coin.GetTransform().SetLocalScale(Engine::Vector3(0.f));
    if (Engine::Random::Value() < kCoinSoundChance)
        SoundsController::PlaySound(SoundType::CoinCollect);
    StartCountUp();
}

// Every arrival starts a new count from the old balance without stopping earlier ones, so
// overlapping counts write to the same text until the last one finishes.
void RewardAnimatorView::StartCountUp() {
    Engine::Ref<RewardAnimatorView> self(this);
    const int start = _rewardStart;
    Engine::Tweens::IntTo(
        [start] { return start; },
        [self](int value) {
            if (self && self->CoinView && self->CoinView->ViewText)
                self->CoinView->ViewText->SetText(
                    ZarnKit::Utility::ConvertToMetricPrefixNotation(static_cast<float>(value)));
        },
        _rewardEnd, kCountUpSeconds, this)
        .SetEase(Engine::Ease::Linear)
        .OnComplete(
            [] { ZarnKit::Events::EventManager::DoFireUpdateCurrencyEvent(Currency::Coins); });
}

Engine::Vector2 RewardAnimatorView::PointOf(const Engine::RectTransform* rect) const {
    return rect ? rect->AnchoredPosition() : Engine::Vector2(0.f);
}

void RewardAnimatorView::DestroyCoins() {
    for (const auto& coin : _liveCoins)
        if (coin)
            Engine::Destroy(coin.Get());
    _liveCoins.clear();
}

std::size_t RewardAnimatorView::LiveCoinCount() const {
    return static_cast<std::size_t>(std::count_if(_liveCoins.begin(), _liveCoins.end(),
                                                  [](const auto& coin) { return bool(coin); }));
}

void RewardAnimatorView::OnDisable() {
    DestroyCoins();
}

}  // namespace Gulpa
