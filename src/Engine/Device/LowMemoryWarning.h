#pragma once
// The device's low-memory warning. The world polls it once a frame; at most every
// "Engine.LowMemory.PollSeconds" (default 2) of the world's clock it reads the kernel's available
// memory (Device::AvailableMemoryKb, overridable in tests) and warns its subscribers when the
// reading has fallen under "Engine.LowMemory.ThresholdMb" (default 150). It warns once per
// crossing: a reading at or above the threshold arms it again, an unreadable reading changes
// nothing. Handlers run on the main thread, in the order they subscribed. Main thread only.
#include <cstdint>
#include <functional>
#include <vector>

namespace Engine {

class LowMemoryWarning {
public:
    using Handler = std::function<void()>;
    using Token = std::uint64_t;

    Token Subscribe(Handler handler);
    // Unknown or already removed tokens are ignored; safe inside a handler.
    void Unsubscribe(Token token);
    std::size_t SubscriberCount() const { return _handlers.size(); }

    // now: seconds of the world's clock.
    void Poll(double now);

private:
    struct Entry {
        Token Id;
        Handler Run;
    };

    void Warn();

    std::vector<Entry> _handlers;
    Token _nextToken = 1;
    double _lastPoll = 0.0;
    bool _polled = false;
    bool _low = false;
};

}  // namespace Engine
