/*
 * Turns pause reports into state events on a delivery channel, dropping a report that repeats the
 * last state.
 */
#include "Platform/Ads/AppStateNotifier.h"

namespace Platform {

AppStateNotifier::AppStateNotifier(std::shared_ptr<Engine::DeliverySchedule> schedule)
    : _state(std::make_shared<State>()) {
    if (schedule)
        _channel = schedule->OpenChannel();
}

AppStateNotifier::~AppStateNotifier() {
    _state->Closed = true;
}

void AppStateNotifier::ApplicationPaused(bool paused) {
    const AppState state = paused ? AppState::Background : AppState::Foreground;
    if (state == _last)
        return;
    _last = state;
    // The closure shares ownership of the state, so Closed can still be read after the notifier is
    // gone.
    _channel.Post(0.0, [s = _state, state] {
        if (!s->Closed)
            s->Changed.Invoke(state);
    });
}

}  // namespace Platform
