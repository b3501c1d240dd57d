#pragma once
// Animation state machines driven by named triggers and parameters.
//
// An AnimatorController (shared data, built in code or read from JSON) lists states — a name, the
// length of its motion in seconds, whether the motion loops, a playback speed — the default state
// and transitions. A transition goes from one state (or from any state) to another when all its
// conditions hold: a trigger is set, a bool is true / false, a float is above / below a threshold,
// and, with an exit time, once the state has played that fraction of its length. Transitions are
// instant; the renderer shows the motion named by the current state at NormalizedTime.
//
// The Animator evaluates once a frame in LateUpdate (after every Update, so a trigger set in any
// Update acts in the same frame), on game time times Speed: first the time in the state advances,
// then the any-state transitions are checked in order, then those of the current state; at most
// one is taken per frame. Taking a transition consumes the triggers among its conditions. A
// trigger that no transition takes stays set until one does or ResetTrigger clears it. An
// any-state transition may re-enter the current state (it starts again) unless told not to.
// Disabling the animator (or deactivating its object) returns it to the default state, with the
// bool and float parameters kept and the triggers cleared.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Engine/Core/Component.h"
#include "Engine/UI/UiEvent.h"

namespace Engine {

enum class AnimatorConditionMode { Trigger, IsTrue, IsFalse, Greater, Less };

struct AnimatorCondition {
    AnimatorConditionMode Mode = AnimatorConditionMode::Trigger;
    std::string Parameter;
    float Threshold = 0.f;
};

struct AnimatorState {
    std::string Name;
    float Length = 1.f;  // seconds of motion at speed 1
    bool Loop = true;
    float Speed = 1.f;
};

struct AnimatorTransition {
    std::string From;  // empty: any state
    std::string To;
    std::vector<AnimatorCondition> Conditions;
    std::optional<float> ExitTime;  // normalised time of From (1: when its motion has played once)
    bool CanTransitionToSelf = true;  // any-state transitions only
};

class AnimatorController {
public:
    // The first state added is the default unless SetDefaultState names another.
    AnimatorController& AddState(std::string name, float length = 1.f, bool loop = true,
                                 float speed = 1.f);
    AnimatorController& SetDefaultState(std::string name);
    // On trigger from a state / from any state.
    AnimatorController& AddTransition(std::string from, std::string to, std::string trigger);
    AnimatorController& AddAnyStateTransition(std::string to, std::string trigger);
    // When from has played exitTime of its length (and the conditions hold).
    AnimatorController& AddExitTransition(std::string from, std::string to, float exitTime = 1.f,
                                          std::vector<AnimatorCondition> conditions = {});
    AnimatorController& AddTransition(AnimatorTransition transition);

    const std::vector<AnimatorState>& States() const { return _states; }
    const std::vector<AnimatorTransition>& Transitions() const { return _transitions; }
    const std::string& DefaultState() const { return _default; }
    const AnimatorState* FindState(const std::string& name) const;

    // Checks that the default state and every transition's states exist; the first problem, or
    // an empty string.
    std::string Validate() const;

    // From JSON:
    //   {"default": "Idle",
    //    "states": [{"name": "Idle", "length": 1, "loop": true, "speed": 1}, ...],
    //    "transitions": [{"from": "Idle", "to": "Warning", "trigger": "Warning"},
    //                    {"from": "*", "to": "Idle", "trigger": "Idle"},
    //                    {"from": "Land", "to": "Walk", "exitTime": 1,
    //                     "conditions": [{"bool": "moving", "value": true},
    //                                    {"float": "speed", "greater": 0.1}]}]}
    // "from" "*" or absent: any state. Nullopt with a message naming the place of the fault.
    static std::optional<AnimatorController> FromJson(const nlohmann::json& json,
                                                      std::string& error);

private:
    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _transitions;
    std::string _default;
};

class Animator : public Component {
public:
    const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }
    // Enters the controller's default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;

    // Empty without a controller.
    const std::string& CurrentStateName() const { return _state; }
    bool IsInState(const std::string& name) const { return _state == name; }
    // Seconds (of game time times the speeds) since the current state was entered.
    // Seconds in the current state (double: a state may last a day of play and keep its pace).
    double TimeInState() const { return _timeInState; }
    // Time in the state over its length (looping motions keep counting past 1).
    double NormalizedTime() const;
    // How many states have been entered (re-entries included): tells a renderer to restart.
    std::uint64_t StateEntries() const { return _entries; }

    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    // Enters a state now, whatever the transitions; false when it does not exist.
    bool Play(const std::string& state);
    // Evaluates the transitions now without advancing time (LateUpdate does both).
    void Evaluate();

    // After a state is entered, with its name.
    UiEvent<const std::string&>& OnStateEntered() { return _onStateEntered; }

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    bool ConditionsHold(const AnimatorTransition& t) const;
    void Enter(const std::string& state);

    std::shared_ptr<const AnimatorController> _controller;
    std::unordered_map<std::string, bool> _bools;
    std::unordered_map<std::string, float> _floats;
    std::unordered_map<std::string, bool> _triggers;
    std::string _state;
    double _timeInState = 0.0;
    float _speed = 1.f;
    std::uint64_t _entries = 0;
    UiEvent<const std::string&> _onStateEntered;
};

}  // namespace Engine
