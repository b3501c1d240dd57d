#pragma once
// Stand-in of the ad-network SDK's application-state notifier: tells its handlers, on the
// delivery worker thread, when the application goes to the background or comes back to the
// foreground. The front-end reports pauses and resumes (the same moments as
// World::SetApplicationPaused) through ApplicationPaused, on the main thread.
#include <atomic>
#include <memory>

#include "Engine/Loop/DeliverySchedule.h"
#include "Platform/Common/SdkEvent.h"

namespace Platform {

enum class AppState { Foreground, Background };

class AppStateNotifier {
public:
    explicit AppStateNotifier(std::shared_ptr<Engine::DeliverySchedule> schedule);
    ~AppStateNotifier();

    // Delivered at the next delivery time (the next frame in simulated runs); repeats of the same
    // state are not reported again.
    void ApplicationPaused(bool paused);

    SdkEvent<AppState>& StateChanged() { return _state->Changed; }

private:
    struct State {
        SdkEvent<AppState> Changed;
        std::atomic<bool> Closed{false};
    };
    std::shared_ptr<State> _state;
    Engine::DeliveryChannel _channel;
    AppState _last = AppState::Foreground;
};

}  // namespace Platform
