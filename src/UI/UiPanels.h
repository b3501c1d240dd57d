#pragma once
// What the gameplay UI needs of the panels that are built separately: the time-up and revive
// panel, the attempt reward panel and the first-level tutorial. Each of those panels implements
// its interface; the UI controller works without them (see UiController).
namespace Gulpa {

class UiController;

class ITimeUpPanel {
public:
    virtual ~ITimeUpPanel() = default;
    // Offers the one revive of the attempt unless hasRevivedOnTimeUp; declining or letting the
    // offer run out fires OnStartMonsterSequence.
    virtual void Show(bool hasRevivedOnTimeUp) = 0;
    virtual void Hide() = 0;
};

class IAttemptRewardPanel {
public:
    virtual ~IAttemptRewardPanel() = default;
    virtual void Show(int coins, int extraCoins, int gems, float progress, UiController& ui) = 0;
    virtual void Hide() = 0;
};

class ITutorialPanel {
public:
    virtual ~ITutorialPanel() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

}  // namespace Gulpa
