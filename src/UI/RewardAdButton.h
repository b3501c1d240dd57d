#pragma once
// The one widget through which the game offers rewarded advertisements (the multiplier
// claim, the revive, the permanent boosters' free upgrade, the temporary boosters). It asks once a
// second of real time whether a rewarded advertisement is loaded and shows itself available (normal
// colours) or unavailable (greyed out, loading indicator). A tap on the available button asks the
// ads manager for the advertisement and runs RewardAction when the ads manager reports back,
// whatever the result; a tap on the unavailable one only shakes it (when Shake is on).
//
// Owners add their handler to RewardAction when they become active and remove it when they become
// inactive; several owners may share one button. The button does not lock itself after a tap.
#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Math/Color.h"
#include "Engine/Tween/TweenHandle.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/Selectable.h"
#include "Kit/Events/Handler.h"
#include "Kit/Events/HandlerList.h"

namespace Gulpa {

class RewardAdButton : public Engine::Component {
public:
    static constexpr float kPollSeconds = 1.f;

    std::string placement;
    bool Shake = false;
    Engine::Button* AdButton = nullptr;
    Engine::GameObject* LoadingIndicator = nullptr;
    std::vector<Engine::Image*> ImagesToGrayOut;
    std::vector<Engine::Text*> TextsToGrayOut;
    Engine::Color GrayedOutColor{0.5f, 0.5f, 0.5f, 1.f};
    ZarnKit::Events::HandlerList<ZarnKit::Events::Action<>> RewardAction;

    bool ShouldUpdate() const { return _shouldUpdate; }
    void SetShouldUpdate(bool shouldUpdate) { _shouldUpdate = shouldUpdate; }

    // Stops this button's routines, sets ShouldUpdate and polls again from now.
    void StartUpdater();
    // Clears ShouldUpdate, stops the routines and shows the available state.
    void StopUpdater();
    void SetRewardAvailableState(bool available);

    // What the last shown state was (the first frame shows the real one, unless the owner has
    // stopped the polling before).
    bool ShowsAvailable() const { return _showsAvailable; }
    // How many advertisement requests the button has made (for tests and the bot).
    int Requests() const { return _requests; }

protected:
    void OnEnable() override;
    void Start() override;

private:
    Engine::Routine Poll();
    static bool IsAdLoaded();
    void RequestAd();
    void ShakeButton();

    bool _shouldUpdate = true;
    bool _showsAvailable = true;
    int _requests = 0;
    Engine::Transform* _boosterRect = nullptr;  // the button's own transform; the shake turns it
    Engine::SequenceHandle _s;
};

}  // namespace Gulpa
