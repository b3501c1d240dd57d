#pragma once
// An event of an outside-service stand-in: handlers added by the game's adapters, called by the
// stand-in on its delivery worker thread (never on the main thread), in the order they were added.
// Add and Remove may be called from any thread; once Remove has returned, the handler is not
// running and will not be called again (unless Remove was called from inside that very handler,
// which then finishes).
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace Platform {

template <class... Args>
class SdkEvent {
public:
    using Handler = std::function<void(const Args&...)>;
    using Token = std::uint64_t;

    Token Add(Handler handler) {
        std::lock_guard lock(_listMutex);
        _handlers.emplace_back(++_lastToken, std::move(handler));
        return _lastToken;
    }
    void Remove(Token token) {
        std::lock_guard calling(_callMutex);  // waits for a call in progress on another thread
        std::lock_guard lock(_listMutex);
        std::erase_if(_handlers, [&](const auto& h) { return h.first == token; });
    }
    void Clear() {
        std::lock_guard calling(_callMutex);
        std::lock_guard lock(_listMutex);
        _handlers.clear();
    }
    std::size_t Count() const {
        std::lock_guard lock(_listMutex);
        return _handlers.size();
    }
    // Called by the stand-in on its worker thread.
    void Invoke(const Args&... args) {
        std::lock_guard calling(_callMutex);
        std::vector<std::pair<Token, Handler>> handlers;
        {
            std::lock_guard lock(_listMutex);
            handlers = _handlers;
        }
        for (auto& [token, handler] : handlers)
            if (StillAdded(token))
                handler(args...);
    }

private:
    bool StillAdded(Token token) const {
        std::lock_guard lock(_listMutex);
        for (const auto& h : _handlers)
            if (h.first == token)
                return true;
        return false;
    }

    std::recursive_mutex _callMutex;
    mutable std::mutex _listMutex;
    std::vector<std::pair<Token, Handler>> _handlers;
    Token _lastToken = 0;
};

}  // namespace Platform
