#pragma once
// An ordered list of handlers, the way the event hub's own handler fields hold their
// subscribers: the same handler may be present more than once, a removal takes out its last
// occurrence, and a firing calls every entry in list order (returning the last entry's answer for
// a handler that returns one). The list is an immutable value replaced on every change, so a
// firing uses the list as it stood when it began. Main thread only; AtomicHandlerList replaces
// its list with a compare-and-swap so that subscriptions from other threads stay correct.
#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "Kit/Events/Handler.h"

namespace ZarnKit::Events {

namespace Detail {

template <class H>
using List = std::vector<H>;
template <class H>
using ListRef = std::shared_ptr<const List<H>>;

// The list with handler appended.
template <class H>
ListRef<H> Appended(const ListRef<H>& list, const H& handler) {
    auto next = list ? std::make_shared<List<H>>(*list) : std::make_shared<List<H>>();
    next->push_back(handler);
    return next;
}

// The list without the last occurrence of handler (an empty list becomes no list); the list
// itself when handler is absent.
template <class H>
ListRef<H> Removed(const ListRef<H>& list, const H& handler) {
    if (!list)
        return list;
    const auto last = std::find(list->rbegin(), list->rend(), handler);
    if (last == list->rend())
        return list;
    if (list->size() == 1)
        return nullptr;
    auto next = std::make_shared<List<H>>(*list);
    next->erase(next->begin() + (list->rend() - last - 1));
    return next;
}

}  // namespace Detail

// HandlerList<H> holds handlers of the handler type H, e.g. HandlerList<Action<float, bool>>.
template <class H>
class HandlerList;

template <class R, class... A>
class HandlerList<Handler<R(A...)>> {
public:
    using HandlerType = Handler<R(A...)>;
    // What a returning list answers: nothing when it has no entries.
    using Answer = std::conditional_t<std::is_void_v<R>, void, std::optional<R>>;

    constexpr HandlerList() = default;
    HandlerList(const HandlerList&) = delete;
    HandlerList& operator=(const HandlerList&) = delete;

    HandlerList& operator+=(const HandlerType& handler) {
        _list = Detail::Appended(_list, handler);
        return *this;
    }
    HandlerList& operator-=(const HandlerType& handler) {
        _list = Detail::Removed(_list, handler);
        return *this;
    }

    bool Empty() const { return !_list; }
    std::size_t Count() const { return _list ? _list->size() : 0; }
    void Clear() { _list.reset(); }

    // Calls every entry in order; a returning list answers with the last entry's result, or
    // nothing when the list is empty.
    Answer Invoke(A... args) const {
        const Detail::ListRef<HandlerType> list = _list;
        if constexpr (std::is_void_v<R>) {
            if (!list)
                return;
            for (const HandlerType& handler : *list)
                handler(args...);
        } else {
            if (!list)
                return std::nullopt;
            std::optional<R> answer;
            for (const HandlerType& handler : *list)
                answer = handler(args...);
            return answer;
        }
    }

private:
    Detail::ListRef<HandlerType> _list;
};

// A parameterless handler list whose list is replaced atomically: each change builds the new
// list from the one it read and installs it only if no other change intervened, else retries.
class AtomicHandlerList {
public:
    using HandlerType = Action<>;

    constexpr AtomicHandlerList() = default;
    AtomicHandlerList(const AtomicHandlerList&) = delete;
    AtomicHandlerList& operator=(const AtomicHandlerList&) = delete;

    void Subscribe(const HandlerType& handler) {
        Detail::ListRef<HandlerType> seen = _list.load();
        while (!_list.compare_exchange_weak(seen, Detail::Appended(seen, handler))) {
        }
    }
    void Unsubscribe(const HandlerType& handler) {
        Detail::ListRef<HandlerType> seen = _list.load();
        while (true) {
            Detail::ListRef<HandlerType> next = Detail::Removed(seen, handler);
            if (next == seen || _list.compare_exchange_weak(seen, next))
                return;
        }
    }
    AtomicHandlerList& operator+=(const HandlerType& handler) {
        Subscribe(handler);
        return *this;
    }
    AtomicHandlerList& operator-=(const HandlerType& handler) {
        Unsubscribe(handler);
        return *this;
    }

    std::size_t Count() const {
        const auto list = _list.load();
        return list ? list->size() : 0;
    }

private:
    friend class EventManager;

    void Invoke() const {
        const Detail::ListRef<HandlerType> list = _list.load();
        if (!list)
            return;
        for (const HandlerType& handler : *list)
            handler();
    }
    void Clear() { _list.store(nullptr); }

    std::atomic<Detail::ListRef<HandlerType>> _list;
};

}  // namespace ZarnKit::Events
