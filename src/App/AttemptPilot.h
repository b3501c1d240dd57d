#pragma once
// The bot's hands for everything around the steering: before the first touch it buys a booster it
// can afford; during play it takes the temporary boosters that are offered; at time-up it takes
// the revive; in the boss fight it holds the fire buttons one after another; on the reward panel
// it takes the multiplier advertisement (or claims plainly once the claim button is there); it
// closes the tutorial and the dialogs that would cover the joystick. With habits below certainty
// it decides once per offer, on the game's random source, whether to take it.
#include <string>
#include <vector>

#include "Scenes/GameplayScene.h"

namespace Engine {
class Button;
}

namespace Gulpa::App {

// How readily the pilot takes what is offered: the chance of buying a permanent booster before
// the first touch, of taking each temporary booster, the revive and the multiplier advertisement.
// A chance of 1 takes every offer without a draw (the perfect bot's pilot), 0 none.
struct PilotHabits {
    double BuyBooster = 1.0;
    double TempBooster = 1.0;
    double Revive = 1.0;
    double MultiplierAd = 1.0;
};

class AttemptPilot {
public:
    AttemptPilot() = default;
    explicit AttemptPilot(const PilotHabits& habits) : _habits(habits) {}

    // Forgets what it did in the previous attempt.
    void BeginAttempt();
    // Acts on what the screen offers this frame.
    void Tick(const Scenes::GameplaySceneRefs& scene);
    // True while a panel, a dialog or the fight has the screen: the steering keeps its finger up.
    bool HasScreen(const Scenes::GameplaySceneRefs& scene) const;

    // Boosters bought or used in this attempt, by name, in order.
    const std::vector<std::string>& Boosters() const { return _boosters; }
    // Coins spent on boosters in this attempt (gems likewise).
    int CoinsSpent() const { return _coinsSpent; }
    int GemsSpent() const { return _gemsSpent; }
    // Lets go of a held fire button.
    void Release();

private:
    void BuyBooster(const Scenes::BoosterWidgetsRefs& boosters);
    void UseTempBoosters(const Scenes::BoosterWidgetsRefs& boosters);
    void TakeRevive(const Scenes::GamePanelsRefs& panels);
    void HoldFireButtons(const Scenes::BossFightRefs& boss);
    void ClaimReward(const Scenes::GamePanelsRefs& panels);
    void CloseCovers(const Scenes::GameplaySceneRefs& scene);

    PilotHabits _habits;
    std::vector<std::string> _boosters;
    int _coinsSpent = 0;
    int _gemsSpent = 0;
    bool _bought = false;
    bool _revived = false;
    bool _askedMultiplier = false;
    bool _declinedMultiplier = false;
    double _rewardShownAt = -1.0;
    std::vector<const void*> _usedTemp;  // temporary boosters taken or declined
    Engine::Button* _held = nullptr;
};

}  // namespace Gulpa::App
