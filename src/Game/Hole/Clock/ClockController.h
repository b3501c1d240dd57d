#pragma once
// Sets up the level clock for each attempt and wires it to the hub: the clock starts with the
// player's first touch, takes extra seconds from boosters and the revive, shows every tick on the
// clock view and tells the game flow when the time is up.
#include <memory>
#include <string>

#include "Engine/Core/Component.h"
#include "Game/Hole/Clock/Clock.h"
#include "Game/Hole/Clock/ClockView.h"
#include "Game/Hole/Clock/IClockTimeOutHandler.h"

namespace Gulpa {

class ClockController : public Engine::Component {
public:
    static constexpr int kWarningTime = 5;

    ClockView* _clockView = nullptr;  // replaced by the hub's answer at every Initialize

    // "m:ss": 90 -> "1:30", 59 -> "0:59", 600 -> "10:00".
    static std::string ConvertToTimeFormat(int value);

    void Initialize(IClockTimeOutHandler* handler);
    void StartGame();
    void PauseClock();
    void ResetTimers();
    void SetTimerValue(int time);

    float RemainingTime() const;
    float TotalTimeForLevel() const { return static_cast<float>(_timeForLevel); }
    LevelClock* CurrentClock() const { return _levelClock.get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void LevelTimeComplete();
    void UpdateClockView();
    void OnWarning(bool /*warning*/) {}
    void OnReviveFromTimeUp();
    void OnTimeBoosterApplied(int seconds);
    void OnStartMonsterSequence();
    float GetRemainingLevelTime() { return RemainingTime(); }
    void AddSeconds(int seconds);

    int _timeForLevel = 0;
    IClockTimeOutHandler* _clockTimeOutHandler = nullptr;
    std::unique_ptr<LevelClock> _levelClock;
};

}  // namespace Gulpa
