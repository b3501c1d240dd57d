#pragma once
// Typed event channels. A channel holds a set of handlers and calls them when it is fired; it
// accepts only the kind of handler its ObserverType names and refuses others with a warning.
//
//   Observable<>         parameterless handlers; Fire() notifies them all
//   Observable<T>        handlers taking a T (Fire(t) notifies them all) and functions returning
//                        a T (Fire() asks the first one; the default T when there is none)
//   Observable2<T1, T2>  handlers taking a T1 and a T2; Fire(a, b) notifies them all
//   Observable<P, R>     functions taking a P and returning an R; Fire(p) asks the first one
//
// Subscribing: channel += handler (or channel + handler, which returns the same channel);
// unsubscribing: channel -= handler. Adding a present handler or removing an absent one changes
// nothing. A notifying fire of Observable<> and Observable<T> calls the set as it stood when the
// fire began (a packed list shared between firings, see FiringList), so handlers may subscribe,
// unsubscribe and fire the same channel while it runs: a handler removed meanwhile is still
// called in this firing, one added is first called by the next fire (a nested one included).
// Observable2 walks the live set: its handlers must not change that channel while it fires (doing
// so throws std::logic_error once the changing handler returns). A handler that throws ends the
// firing and the exception reaches the caller. Main thread only.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "Kit/Events/FiringList.h"
#include "Kit/Events/Handler.h"
#include "Kit/Events/HandlerSet.h"

namespace ZarnKit::Events {

enum class ObserverType : std::int32_t {
    Default = 0,               // a parameterless channel
    Callback = 1,              // a function channel: handlers return a value
    Parameter = 2,             // a notification channel with parameters
    CallbackAndParameter = 3,  // no channel uses it; one that did would refuse every handler
};

// "Default", "Callback", ...; a value outside the enumeration gives its number.
std::string ToString(ObserverType type);

template <class... T>
class Observable;

template <>
class Observable<> {
public:
    constexpr explicit Observable(ObserverType type) : ObserverType_(type) {}
    Observable(const Observable&) = delete;
    Observable& operator=(const Observable&) = delete;

    ObserverType GetObserverType() const { return ObserverType_; }

    void Fire() {
        if (_actions.Empty())
            return;
        const FiringList<Action<>>::Walk walk(_firing, _actions);
        const Action<>* const end = walk.end();
        for (const Action<>* action = walk.begin(); action != end;)
            action = action->CallRun(end);
    }

    // Parameterless handlers are accepted whatever the channel's type.
    Observable& operator+(const Action<>& action) {
        AddObserver(action);
        return *this;
    }
    Observable& operator-(const Action<>& action) {
        RemoveObserver(action);
        return *this;
    }
    Observable& operator+=(const Action<>& action) { return *this + action; }
    Observable& operator-=(const Action<>& action) { return *this - action; }

    std::size_t ActionCount() const { return _actions.Count(); }
    // Drops every subscription (resets between tests).
    void Clear() { _actions.Clear(); }

protected:
    // True when type is the channel's own; otherwise logs the refusal warning.
    bool Validate(ObserverType type) const {
        if (type == ObserverType_)
            return true;
        LogWarning(type);
        return false;
    }

private:
    void AddObserver(const Action<>& action) { _actions.Add(action); }
    void RemoveObserver(const Action<>& action) { _actions.Remove(action); }
    void LogWarning(ObserverType type) const;

    HandlerSet<Action<>> _actions;
    FiringList<Action<>> _firing;
    ObserverType ObserverType_;
};

template <class T>
class Observable<T> : public Observable<> {
public:
    constexpr explicit Observable(ObserverType type) : Observable<>(type) {}

    // Notifies every one-parameter handler.
    void Fire(T param) {
        if (_actions.Empty())
            return;
        const typename FiringList<Action<T>>::Walk walk(_firing, _actions);
        const Action<T>* const end = walk.end();
        for (const Action<T>* action = walk.begin(); action != end;)
            action = action->CallRun(end, param);
    }
    // The answer of the first function handler, or the default T.
    T Fire() {
        const Func<T>* first = _functions.First();
        if (!first)
            return T{};
        const Func<T> function = *first;
        return function();
    }

    Observable& operator+(const Action<T>& action) {
        if (Validate(ObserverType::Parameter))
            AddObserver(action);
        return *this;
    }
    Observable& operator-(const Action<T>& action) {
        if (Validate(ObserverType::Parameter))
            RemoveObserver(action);
        return *this;
    }
    Observable& operator+(const Func<T>& function) {
        if (Validate(ObserverType::Callback))
            AddObserver(function);
        return *this;
    }
    Observable& operator-(const Func<T>& function) {
        if (Validate(ObserverType::Callback))
            RemoveObserver(function);
        return *this;
    }
    Observable& operator+=(const Action<T>& action) { return *this + action; }
    Observable& operator-=(const Action<T>& action) { return *this - action; }
    Observable& operator+=(const Func<T>& function) { return *this + function; }
    Observable& operator-=(const Func<T>& function) { return *this - function; }

    std::size_t ActionCount() const { return _actions.Count(); }
    std::size_t FunctionCount() const { return _functions.Count(); }
    void Clear() {
        Observable<>::Clear();
        _actions.Clear();
        _functions.Clear();
    }

private:
    void AddObserver(const Action<T>& action) { _actions.Add(action); }
    void RemoveObserver(const Action<T>& action) { _actions.Remove(action); }
    void AddObserver(const Func<T>& function) { _functions.Add(function); }
    void RemoveObserver(const Func<T>& function) { _functions.Remove(function); }

    HandlerSet<Func<T>> _functions;
    HandlerSet<Action<T>> _actions;
    FiringList<Action<T>> _firing;
};

// A function channel: handlers take a ParameterType and return a ReturnType. Subscriptions are
// not validated.
template <class ParameterType, class ReturnType>
class Observable<ParameterType, ReturnType> : public Observable<> {
public:
    using Function = Func<ReturnType, ParameterType>;

    constexpr explicit Observable(ObserverType type) : Observable<>(type) {}

    // The answer of the first handler given param, or the default ReturnType.
    ReturnType Fire(ParameterType param) {
        const Function* first = _actions.First();
        if (!first)
            return ReturnType{};
        const Function function = *first;
        return function(param);
    }

    Observable& operator+(const Function& function) {
        AddObserver(function);
        return *this;
    }
    Observable& operator-(const Function& function) {
        RemoveObserver(function);
        return *this;
    }
    Observable& operator+=(const Function& function) { return *this + function; }
    Observable& operator-=(const Function& function) { return *this - function; }

    std::size_t FunctionCount() const { return _actions.Count(); }
    void Clear() {
        Observable<>::Clear();
        _actions.Clear();
    }

private:
    void AddObserver(const Function& function) { _actions.Add(function); }
    void RemoveObserver(const Function& function) { _actions.Remove(function); }

    HandlerSet<Function> _actions;
};

template <class T1, class T2>
class Observable2 : public Observable<> {
public:
    constexpr explicit Observable2(ObserverType type) : Observable<>(type) {}

    // Notifies every handler, walking the live set without a copy.
    void Fire(T1 param1, T2 param2) {
        const std::uint64_t version = _actions.Version();
        for (std::size_t i = 0; i < _actions.SlotCount(); ++i) {
            const Action<T1, T2>* action = _actions.SlotAt(i);
            if (!action)
                continue;
            const Action<T1, T2> call = *action;
            call(param1, param2);
            // The walk cannot go on over a set that changed under it.
            if (_actions.Version() != version)
                throw std::logic_error("Observable2: a handler changed the channel while it fired");
        }
    }

    Observable2& operator+(const Action<T1, T2>& action) {
        if (Validate(ObserverType::Parameter))
            AddObserver(action);
        return *this;
    }
    Observable2& operator-(const Action<T1, T2>& action) {
        if (Validate(ObserverType::Parameter))
            RemoveObserver(action);
        return *this;
    }
    Observable2& operator+=(const Action<T1, T2>& action) { return *this + action; }
    Observable2& operator-=(const Action<T1, T2>& action) { return *this - action; }

    std::size_t ActionCount() const { return _actions.Count(); }
    void Clear() {
        Observable<>::Clear();
        _actions.Clear();
    }

private:
    void AddObserver(const Action<T1, T2>& action) { _actions.Add(action); }
    void RemoveObserver(const Action<T1, T2>& action) { _actions.Remove(action); }

    HandlerSet<Action<T1, T2>> _actions;
};

}  // namespace ZarnKit::Events
