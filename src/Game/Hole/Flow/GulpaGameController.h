#pragma once
// Strings one attempt at a level together: prepares the scene once, loads a level, reacts when
// the level clock runs out or the ground is cleared, hands over to the boss fight, pays the
// attempt reward once the fight is over, and loads the next (or the same) level when the reward
// is claimed or restart is pressed. The rules themselves live in the controllers it holds.
#include "Engine/Core/Component.h"
#include "Engine/Routines/Routine.h"
#include "Game/Hole/Clock/IClockTimeOutHandler.h"
#include "Game/Hole/Level/ICollectablesCleared.h"

namespace Gulpa {

class UiController;
class LevelController;
class ClockController;
class HoleController;

// The attempt reward as computed for the reward panel.
struct AttemptReward {
    int Coins = 0;
    int ExtraCoins = 0;
    int Gems = 0;
    float Progress = 0.f;
    float Extra = 0.f;  // untruncated extra coins
    float Target = 0.f;
};

class GulpaGameController : public Engine::Component,
                            public IClockTimeOutHandler,
                            public ICollectablesCleared {
public:
    static constexpr int kGemsOnWin = 2;

    Gulpa::UiController* UiController = nullptr;
    Gulpa::LevelController* LevelController = nullptr;
    Gulpa::ClockController* ClockController = nullptr;
    Gulpa::HoleController* HoleController = nullptr;
    // Frames per second asked of the application at start (0: leave it as it is).
    int TargetFrameRate = 59;

    void LoadConfigs();
    void OnStart();
    void Initialize();
    void LoadGame();
    void RestartLevel();
    void GameCompleted();
    void GiveAttemptReward();
    void ClockTimeOut() override;
    void OnCollectablesCleared() override;

    // True once the start-up routine has run OnStart.
    bool HasStarted() const { return _started; }
    const AttemptReward& LastReward() const { return _lastReward; }
    static AttemptReward ComputeReward(float score, float targetScore, int baseReward,
                                       int extraReward, bool won);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine StartAfterOneFrame();
    void ApplyFrameRate() const;
    static void StartMonsterSequenceAfterDelay();

    bool _started = false;
    AttemptReward _lastReward;
};

}  // namespace Gulpa
