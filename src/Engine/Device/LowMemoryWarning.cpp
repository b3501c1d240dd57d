/*
 * Runs the subscribed handlers when available memory falls below a threshold, once per fall. Poll
 * takes samples at a limited rate and compares each with the last state in _low; on a change to
 * low it calls Warn.
 */
#include "Engine/Device/LowMemoryWarning.h"

#include <algorithm>

#include "Engine/Device/Device.h"
#include "Engine/Resources/Settings.h"

namespace Engine {

namespace {
constexpr double kDefaultPollSeconds = 2.0;
constexpr double kDefaultThresholdMb = 150.0;
}  // namespace

LowMemoryWarning::Token LowMemoryWarning::Subscribe(Handler handler) {
    const Token id = _nextToken++;
    _handlers.push_back({id, std::move(handler)});
    return id;
}

void LowMemoryWarning::Unsubscribe(Token token) {
    std::erase_if(_handlers, [token](const Entry& e) { return e.Id == token; });
}

void LowMemoryWarning::Poll(double now) {
    const double interval =
        Settings::GetDouble("Engine.LowMemory.PollSeconds", kDefaultPollSeconds);
    // _polled lets the first call through, whatever its time.
    if (_polled && now - _lastPoll < interval)
        return;
    _polled = true;
    _lastPoll = now;
    const std::optional<long long> kb = Device::AvailableMemoryKb();
    // An unreadable sample leaves _low as it was, and the next try still waits out the interval.
    if (!kb)
        return;
    const double thresholdMb =
        Settings::GetDouble("Engine.LowMemory.ThresholdMb", kDefaultThresholdMb);
    const bool low = static_cast<double>(*kb) / 1024.0 < thresholdMb;
    // With a threshold of 150, samples of 200, 140, 130, 160 and 140 MB warn at both 140s only.
    const bool crossed = low && !_low;
    _low = low;
    if (crossed)
        Warn();
}

void LowMemoryWarning::Warn() {
    // A handler may subscribe or unsubscribe: run the ones present now that are still there.
    std::vector<Token> ids;
    ids.reserve(_handlers.size());
    for (const Entry& e : _handlers)
        ids.push_back(e.Id);
    for (Token id : ids) {
        auto it = std::find_if(_handlers.begin(), _handlers.end(),
                               [id](const Entry& e) { return e.Id == id; });
        if (it == _handlers.end())
            continue;
        Handler run = it->Run;  // a copy: the handler may unsubscribe itself
        run();
    }
}

}  // namespace Engine
