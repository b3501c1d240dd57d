/*
 * Builds and checks state machine descriptions, then runs one of them for a component. AddState
 * and AddTransition fill a controller, either from code or from FromJson, which also runs Validate
 * before handing the result out. The Animator holds its own state name, time and parameters and
 * looks states up in the shared controller by name. Each LateUpdate advances the time and calls
 * Evaluate, which tests transitions with ConditionsHold and passes the chosen target to Enter. An
 * empty state name means that nothing is running, and both LateUpdate and Evaluate then return
 * early.
 */
#include "Engine/Animation/Animator.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "Engine/Time/Time.h"

namespace Engine {

// ---- AnimatorController -------------------------------------------------------------------------

AnimatorController& AnimatorController::AddState(std::string name, float length, bool loop,
                                                 float speed) {
    // Copies the name before the move below empties it. A default already chosen through
    // SetDefaultState is not empty, so it is kept.
    if (_default.empty())
        _default = name;
    _states.push_back({std::move(name), length, loop, speed});
    return *this;
}

// The name is not checked here, so the default may be set before its state is added; Validate
// reports a name that never appears.
AnimatorController& AnimatorController::SetDefaultState(std::string name) {
    _default = std::move(name);
    return *this;
}

AnimatorController& AnimatorController::AddTransition(std::string from, std::string to,
                                                      std::string trigger) {
    AnimatorTransition t;
    t.From = std::move(from);
    t.To = std::move(to);
    t.Conditions.push_back({AnimatorConditionMode::Trigger, std::move(trigger), 0.f});
    return AddTransition(std::move(t));
}

// Any-state transitions are stored with an empty From, which Evaluate and Validate both test for.
AnimatorController& AnimatorController::AddAnyStateTransition(std::string to, std::string trigger) {
    return AddTransition({}, std::move(to), std::move(trigger));
}

// With no conditions the exit time alone decides: for a state 2 s long and exitTime 0.75, the
// transition can be taken from 1.5 s on.
AnimatorController& AnimatorController::AddExitTransition(
    std::string from, std::string to, float exitTime, std::vector<AnimatorCondition> conditions) {
    AnimatorTransition t;
    t.From = std::move(from);
    t.To = std::move(to);
    t.Conditions = std::move(conditions);
    t.ExitTime = exitTime;
    return AddTransition(std::move(t));
}

AnimatorController& AnimatorController::AddTransition(AnimatorTransition transition) {
    _transitions.push_back(std::move(transition));
    return *this;
}

// The pointer refers into _states, so a later AddState can invalidate it. When names are
// duplicated, the first state added is the one found.
const AnimatorState* AnimatorController::FindState(const std::string& name) const {
    for (const AnimatorState& s : _states)
        if (s.Name == name)
            return &s;
    return nullptr;
}

// Returns at the first problem, and numbers transitions from 0 in the order they were added.
std::string AnimatorController::Validate() const {
    if (_states.empty())
        return "no states";
    if (!FindState(_default))
        return "default state '" + _default + "' does not exist";
    for (std::size_t i = 0; i < _transitions.size(); ++i) {
        const AnimatorTransition& t = _transitions[i];
        const std::string where = "transition " + std::to_string(i);
        if (!t.From.empty() && !FindState(t.From))
            return where + ": state '" + t.From + "' does not exist";
        if (!FindState(t.To))
            return where + ": state '" + t.To + "' does not exist";
        // ConditionsHold returns true for a transition with neither, so it would be taken at the
        // first evaluation that reached it.
        if (t.Conditions.empty() && !t.ExitTime)
            return where + ": needs a condition or an exit time";
    }
    return {};
}

namespace {

// Reads an optional number or bool member; false (with error set) when it has the wrong type.
template <class T>
bool Read(const nlohmann::json& object, const char* key, T& value, const std::string& where,
          std::string& error) {
    // An absent key counts as success and leaves value untouched, so whatever default the caller
    // put there survives.
    const auto it = object.find(key);
    if (it == object.end())
        return true;
    // is_number accepts integers as well as fractions, so "length": 1 is valid for a float.
    const bool ok = std::is_same_v<T, bool>          ? it->is_boolean()
                    : std::is_same_v<T, std::string> ? it->is_string()
                                                     : it->is_number();
    if (!ok) {
        error = where + ": '" + key + "' has the wrong type";
        return false;
    }
    value = it->get<T>();
    return true;
}

// The keys are tried in the order trigger, bool, float, and the first one present decides the kind
// of condition; the others are then ignored.
bool ReadCondition(const nlohmann::json& j, const std::string& where, AnimatorCondition& c,
                   std::string& error) {
    if (!j.is_object()) {
        error = where + ": not an object";
        return false;
    }
    if (j.contains("trigger")) {
        c.Mode = AnimatorConditionMode::Trigger;
        return Read(j, "trigger", c.Parameter, where, error);
    }
    if (j.contains("bool")) {
        // Stays true when "value" is absent, so {"bool": "moving"} alone means that moving must be
        // true.
        bool value = true;
        if (!Read(j, "bool", c.Parameter, where, error) || !Read(j, "value", value, where, error))
            return false;
        c.Mode = value ? AnimatorConditionMode::IsTrue : AnimatorConditionMode::IsFalse;
        return true;
    }
    if (j.contains("float")) {
        if (!Read(j, "float", c.Parameter, where, error))
            return false;
        // When both "greater" and "less" are given, "greater" wins. A range needs two separate
        // conditions.
        if (j.contains("greater")) {
            c.Mode = AnimatorConditionMode::Greater;
            return Read(j, "greater", c.Threshold, where, error);
        }
        if (j.contains("less")) {
            c.Mode = AnimatorConditionMode::Less;
            return Read(j, "less", c.Threshold, where, error);
        }
        error = where + ": a float condition needs 'greater' or 'less'";
        return false;
    }
    error = where + ": needs 'trigger', 'bool' or 'float'";
    return false;
}

}  // namespace

// Stops at the first fault and returns nothing, so a caller never receives a partly filled
// controller. Names are checked only at the end, which lets the default and the transitions refer
// to states in any order.
std::optional<AnimatorController> AnimatorController::FromJson(const nlohmann::json& json,
                                                               std::string& error) {
    error.clear();
    if (!json.is_object()) {
        error = "animator: not an object";
        return std::nullopt;
    }
    AnimatorController controller;
    const auto states = json.find("states");
    if (states == json.end() || !states->is_array()) {
        error = "animator: 'states' must be an array";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < states->size(); ++i) {
        const nlohmann::json& s = (*states)[i];
        const std::string where = "animator: states[" + std::to_string(i) + "]";
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
            error = where + ": needs a 'name'";
            return std::nullopt;
        }
        // Only the name is given here; length, loop and speed start from the defaults of
        // AnimatorState and are overwritten only by keys that are present.
        AnimatorState state{s["name"].get<std::string>()};
        if (!Read(s, "length", state.Length, where, error) ||
            !Read(s, "loop", state.Loop, where, error) ||
            !Read(s, "speed", state.Speed, where, error))
            return std::nullopt;
        controller.AddState(state.Name, state.Length, state.Loop, state.Speed);
    }
    if (const auto d = json.find("default"); d != json.end()) {
        if (!d->is_string()) {
            error = "animator: 'default' must be a string";
            return std::nullopt;
        }
        controller.SetDefaultState(d->get<std::string>());
    }
    if (const auto transitions = json.find("transitions"); transitions != json.end()) {
        if (!transitions->is_array()) {
            error = "animator: 'transitions' must be an array";
            return std::nullopt;
        }
        for (std::size_t i = 0; i < transitions->size(); ++i) {
            const nlohmann::json& t = (*transitions)[i];
            const std::string where = "animator: transitions[" + std::to_string(i) + "]";
            if (!t.is_object()) {
                error = where + ": not an object";
                return std::nullopt;
            }
            AnimatorTransition transition;
            // A negative value stands for "no exit time". A negative number in the JSON therefore
            // acts like an absent key, while 0 is kept as a real exit time.
            float exitTime = -1.f;
            if (!Read(t, "from", transition.From, where, error) ||
                !Read(t, "to", transition.To, where, error) ||
                !Read(t, "exitTime", exitTime, where, error) ||
                !Read(t, "canTransitionToSelf", transition.CanTransitionToSelf, where, error))
                return std::nullopt;
            // Must happen before Validate, which would otherwise look for a state called "*".
            if (transition.From == "*")
                transition.From.clear();
            if (exitTime >= 0.f)
                transition.ExitTime = exitTime;
            // The short form puts the trigger directly on the transition. It adds to the
            // "conditions" array rather than replacing it, so with both present all of them must
            // hold.
            if (t.contains("trigger")) {
                AnimatorCondition c;
                if (!ReadCondition(t, where, c, error))
                    return std::nullopt;
                transition.Conditions.push_back(std::move(c));
            }
            if (const auto conditions = t.find("conditions"); conditions != t.end()) {
                if (!conditions->is_array()) {
                    error = where + ": 'conditions' must be an array";
                    return std::nullopt;
                }
                for (std::size_t k = 0; k < conditions->size(); ++k) {
                    AnimatorCondition c;
                    if (!ReadCondition((*conditions)[k],
                                       where + ".conditions[" + std::to_string(k) + "]", c, error))
                        return std::nullopt;
                    transition.Conditions.push_back(std::move(c));
                }
            }
            controller.AddTransition(std::move(transition));
        }
    }
    // Catches what the per-field checks cannot see, such as an unknown state name or a transition
    // that would need nothing to fire.
    if (std::string problem = controller.Validate(); !problem.empty()) {
        error = "animator: " + problem;
        return std::nullopt;
    }
    return controller;
}

// ---- Animator -----------------------------------------------------------------------------------

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    // Triggers set for the previous controller must not fire in the new one. Bools and floats are
    // kept.
    _triggers.clear();
    // Leaves the animator idle if the controller is null or its default state does not exist.
    _state.clear();
    if (_controller && _controller->FindState(_controller->DefaultState()))
        Enter(_controller->DefaultState());
}

void Animator::SetTrigger(const std::string& name) {
    // Only the presence of the key matters, which is why clearing a trigger erases it instead of
    // storing false.
    _triggers[name] = true;
}
void Animator::ResetTrigger(const std::string& name) {
    _triggers.erase(name);
}
bool Animator::IsTriggerSet(const std::string& name) const {
    return _triggers.contains(name);
}
void Animator::SetBool(const std::string& name, bool value) {
    _bools[name] = value;
}
// A bool that was never set reads as false, so an IsFalse condition on it holds.
bool Animator::GetBool(const std::string& name) const {
    const auto it = _bools.find(name);
    return it != _bools.end() && it->second;
}
void Animator::SetFloat(const std::string& name, float value) {
    _floats[name] = value;
}
// A float that was never set reads as 0, so a Less condition with threshold 0.5 holds on it.
float Animator::GetFloat(const std::string& name) const {
    const auto it = _floats.find(name);
    return it != _floats.end() ? it->second : 0.f;
}

// Without a state, or with a length of zero or less, this reports 1 and avoids the division. At 3
// s into a 2 s motion it gives 1.5 if the state loops and 1.0 if not.
double Animator::NormalizedTime() const {
    const AnimatorState* s = _controller ? _controller->FindState(_state) : nullptr;
    if (!s || s->Length <= 0.f)
        return 1.0;
    const double t = _timeInState / s->Length;
    return s->Loop ? t : std::min(t, 1.0);
}

// Goes through Enter, so playing the current state restarts it. Triggers that are set stay set.
bool Animator::Play(const std::string& state) {
    if (!_controller || !_controller->FindState(state))
        return false;
    Enter(state);
    return true;
}

// Callers must make sure there is a controller, since it is used here unchecked.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    if (t.ExitTime) {
        const AnimatorState* s = _controller->FindState(_state);
        const float length = s ? s->Length : 0.f;
        // The small tolerance keeps rounding in the summed frame times from delaying the exit by a
        // frame. Time is not wrapped for loops, so an exit time of 2 means two full passes; a
        // state without length passes at once.
        if (length > 0.f && _timeInState + 1e-6 < static_cast<double>(*t.ExitTime) * length)
            return false;
    }
    for (const AnimatorCondition& c : t.Conditions) {
        switch (c.Mode) {
            case AnimatorConditionMode::Trigger:
                if (!IsTriggerSet(c.Parameter))
                    return false;
                break;
            case AnimatorConditionMode::IsTrue:
                if (!GetBool(c.Parameter))
                    return false;
                break;
            case AnimatorConditionMode::IsFalse:
                if (GetBool(c.Parameter))
                    return false;
                break;
            case AnimatorConditionMode::Greater:
                // Written as a negated comparison so that NaN fails the condition. A value equal
                // to the threshold satisfies neither Greater nor Less.
                if (!(GetFloat(c.Parameter) > c.Threshold))
                    return false;
                break;
            case AnimatorConditionMode::Less:
                if (!(GetFloat(c.Parameter) < c.Threshold))
                    return false;
                break;
        }
    }
    return true;
}

void Animator::Evaluate() {
    if (!_controller || _state.empty())
        return;
    const AnimatorTransition* taken = nullptr;
    for (const AnimatorTransition& t : _controller->Transitions()) {
        // The self check compares with the current state, so a trigger held for such a transition
        // is not consumed while its target is already playing.
        if (!t.From.empty() || (!t.CanTransitionToSelf && t.To == _state))
            continue;
        if (ConditionsHold(t)) {
            taken = &t;
            break;
        }
    }
    // Reached only when no any-state transition applies, which gives those priority. Within each
    // group the order of adding decides.
    if (!taken)
        for (const AnimatorTransition& t : _controller->Transitions())
            if (t.From == _state && ConditionsHold(t)) {
                taken = &t;
                break;
            }
    if (!taken)
        return;
    // Consumed before Enter, so a trigger that an OnStateEntered handler sets again is kept for
    // the next evaluation.
    for (const AnimatorCondition& c : taken->Conditions)
        if (c.Mode == AnimatorConditionMode::Trigger)
            _triggers.erase(c.Parameter);
    Enter(taken->To);
}

// The event comes last so that handlers already see the new state, zero time and the raised entry
// count.
void Animator::Enter(const std::string& state) {
    _state = state;
    _timeInState = 0.0;
    ++_entries;
    _onStateEntered.Invoke(_state);
}

void Animator::LateUpdate() {
    if (!_controller || _state.empty())
        return;
    const AnimatorState* s = _controller->FindState(_state);
    // The two speeds multiply: 2 on the animator and 0.5 on the state give normal pace. Time past
    // an exit point is not carried over, because Enter starts the next state at 0.
    _timeInState += Time::DeltaSeconds() * static_cast<double>(_speed * (s ? s->Speed : 1.f));
    Evaluate();
}

void Animator::OnDisable() {
    _triggers.clear();
    if (_controller && _controller->FindState(_controller->DefaultState())) {
        // Set directly rather than through Enter, so disabling neither raises OnStateEntered nor
        // changes the entry count.
        _state = _controller->DefaultState();
        _timeInState = 0.0;
    }
}

}  // namespace Engine
