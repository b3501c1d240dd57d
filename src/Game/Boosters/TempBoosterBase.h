#pragma once
// Base of the temporary booster buttons: each is used once per showing by watching a rewarded
// advertisement. When the advertisement flow reports back (the button's RewardAction, listened to
// while the booster's object is active) the booster logs its line, applies its effect on the hub
// with an analytics event, refreshes its text and hides its own object.
#include "Engine/Core/Component.h"
#include "Engine/UI/Graphic.h"
#include "Game/Data/BoosterDataModels.h"

namespace Gulpa {

class RewardAdButton;

class TempBoosterBase : public Engine::Component {
public:
    Engine::Text* inGameBoosterRewardText = nullptr;
    RewardAdButton* tempBoosterBtn = nullptr;

    virtual void ApplyTempBooster() {}
    virtual void InitilizeBooster() {}
    virtual void OnTap() {}

    void Initialize_Booster() { InitilizeBooster(); }
    void DisableThisButton();
    virtual void EnableThisButton();

protected:
    void OnEnable() override;
    void OnDisable() override;

    // The log line of a use, the first step of OnTap.
    virtual const char* FiredLogLine() const = 0;
    // OnTap of the three: log, apply, refresh the text, hide.
    void Use();
    // The level index and its attempt count, as analytics wants them.
    static int LevelIndex();
    static int LevelAttempts();
};

}  // namespace Gulpa
