#pragma once
// A list of listeners that a widget invokes (click, value changed, finished, ...). Listeners are
// called in the order they were added; one added during an invocation is first called by the next
// invocation, one removed during an invocation is not called any more. AddListener returns an id
// for RemoveListener, since functions cannot be compared.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener listener) {
        const int id = _nextId++;
        _listeners.push_back({id, std::make_shared<Listener>(std::move(listener))});
        return id;
    }
    // False when no listener has this id.
    bool RemoveListener(int id) {
        return std::erase_if(_listeners, [id](const Entry& e) { return e.Id == id; }) > 0;
    }
    void RemoveAllListeners() { _listeners.clear(); }
    std::size_t ListenerCount() const { return _listeners.size(); }

    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = _listeners;
        for (const Entry& e : snapshot) {
            const bool stillThere =
                std::any_of(_listeners.begin(), _listeners.end(),
                            [&](const Entry& live) { return live.Call == e.Call; });
            if (stillThere && *e.Call)
                (*e.Call)(args...);
        }
    }

private:
    struct Entry {
        int Id;
        std::shared_ptr<Listener> Call;
    };
    std::vector<Entry> _listeners;
    int _nextId = 1;
};

}  // namespace Engine
